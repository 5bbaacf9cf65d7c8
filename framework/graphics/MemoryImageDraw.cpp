// Software fills, lines and blits on the 32-bit bits of memory images.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/LineWalk.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/SourceRows.h"
#include "framework/graphics/PixelOps.h"

namespace Brio {

using namespace PixelOps;
using namespace Kernels;

namespace {

constexpr int kNormal = 0;
constexpr int kAdditive = 1;

bool IsOpaqueWhite(const Color& c) { return c == Color::White; }

// Whether every pixel of the source rectangle is opaque, read from the source's alpha
// run table (made from its pixels, not its flags), a few runs a row.
bool OpaqueInRect(MemoryImage* src, const Rect& r)
{
    const uint8_t* runs = src->GetAlphaRunTable();
    const uint32_t* table = src->GetColorTable();
    const uint8_t* indices = src->GetColorIndices();
    const uint32_t* bits = table && indices ? nullptr : src->GetBits();
    if (!runs || (!bits && !(table && indices)))
        return false;
    const size_t stride = static_cast<size_t>(src->mWidth);
    for (int row = 0; row < r.mHeight; ++row) {
        const size_t start = (static_cast<size_t>(r.mY) + static_cast<size_t>(row)) * stride + static_cast<size_t>(r.mX);
        for (int i = 0; i < r.mWidth; i += runs[start + static_cast<size_t>(i)]) {
            const size_t at = start + static_cast<size_t>(i);
            if (((bits ? bits[at] : table[indices[at]]) >> 24) != 255)
                return false;
        }
    }
    return true;
}

// The rectangle cut to the image; callers clip already, this keeps stray callers safe.
Rect ClipToImage(const Rect& r, int width, int height) { return r.Intersection(Rect(0, 0, width, height)); }

} // namespace

// ---------------------------------------------------------------------------
// Fills

void MemoryImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    uint32_t* bits = GetBits();
    Rect r = ClipToImage(rect, mWidth, mHeight);
    if (bits && r.mWidth > 0 && r.mHeight > 0 && Channel(color.mAlpha) > 0) {
        const PixelView v = PixelView::OfMemory(bits, mWidth, mHeight);
        if (drawMode == kNormal)
            FillRectNormal(v, r, color);
        else if (drawMode == kAdditive) // the same amounts and clamping as the additive line
            FillRectAdditive(v, r, color, AddTables{}, nullptr);
    }
    BitsChanged();
}

void MemoryImage::ClearRect(const Rect& rect)
{
    uint32_t* bits = GetBits();
    Rect r = ClipToImage(rect, mWidth, mHeight);
    if (bits && r.mWidth > 0)
        for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
            uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(r.mX);
            std::fill(row, row + r.mWidth, 0u);
        }
    BitsChanged();
}

// ---------------------------------------------------------------------------
// Straight lines


void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (y1 == y2) {
        int x = TruncToInt(std::min(x1, x2));
        FillRect(Rect(x, TruncToInt(y1), TruncToInt(std::max(x1, x2)) - x + 1, TruncToInt(y2 - y1 + 1.0)), color,
            drawMode);
        return;
    }
    if (x1 == x2) {
        int y = TruncToInt(std::min(y1, y2));
        FillRect(Rect(TruncToInt(x1), y, TruncToInt(x2 - x1 + 1.0), TruncToInt(std::max(y1, y2)) - y + 1), color,
            drawMode);
        return;
    }
    if (drawMode == kNormal)
        NormalDrawLine(x1, y1, x2, y2, color);
    else if (drawMode == kAdditive)
        AdditiveDrawLine(x1, y1, x2, y2, color);
    else {
        GetBits();
        BitsChanged();
    }
}

void MemoryImage::NormalDrawLine(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    uint32_t a = Channel(color.mAlpha);
    uint32_t c[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
    uint32_t opaque = 0xFF000000u;
    uint32_t premul[3];
    for (int i = 0; i < 3; ++i) {
        opaque |= ((c[i] * 255 + 127) >> 8) << (16 - 8 * i);
        premul[i] = ((((c[i] * a + 128) >> 8) * 255) + 127) >> 8;
    }
    int w = mWidth, h = mHeight;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint32_t& d = bits[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        if (a == 255) {
            d = opaque;
            return;
        }
        uint32_t out = 0xFF000000u;
        for (int i = 0; i < 3; ++i) {
            int shift = 16 - 8 * i;
            uint32_t dc = (d >> shift) & 0xFF;
            out |= ((((dc * (256 - a) + 127) >> 8) + premul[i]) & 0xFF) << shift;
        }
        d = out;
    });
    BitsChanged();
}

void MemoryImage::AdditiveDrawLine(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    const uint8_t* clamp = ClampTable();
    uint32_t a = Channel(color.mAlpha);
    uint32_t kr = Channel(color.mRed) * a / 255, kg = Channel(color.mGreen) * a / 255,
             kb = Channel(color.mBlue) * a / 255;
    int w = mWidth, h = mHeight;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint32_t& d = bits[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        d = 0xFF000000u | (uint32_t(clamp[((d >> 16) & 0xFF) + kr]) << 16)
            | (uint32_t(clamp[((d >> 8) & 0xFF) + kg]) << 8) | clamp[(d & 0xFF) + kb];
    });
    BitsChanged();
}

void MemoryImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (y1 == y2 || x1 == x2) {
        DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (drawMode == kNormal) {
        NormalDrawLineAA(x1, y1, x2, y2, color);
        return;
    }
    GetBits();
    BitsChanged();
}

void MemoryImage::NormalDrawLineAA(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    uint32_t a = Channel(color.mAlpha);
    uint32_t s = Pack(color);
    int w = mWidth, h = mHeight;
    auto plot = [&](int x, int y, uint32_t wt) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        if (a < 255)
            wt = (wt * (a + 1)) >> 8;
        uint32_t& d = bits[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        d = ComposeSum(d, s, wt);
    };

    WalkLineAA(x1, y1, x2, y2, h, plot);
    BitsChanged();
}

// ---------------------------------------------------------------------------
// Blits

void MemoryImage::Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (drawMode == kNormal)
        NormalBlt(image, x, y, srcRect, color);
    else if (drawMode == kAdditive)
        AdditiveBlt(image, x, y, srcRect, color);
}

void MemoryImage::BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode)
{
    BltRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

namespace {
// A blit of an image into itself reads a copy of the source rectangle.
std::unique_ptr<MemoryImage> SnapshotOf(MemoryImage* src, const Rect& r)
{
    auto copy = MemoryImage::MemoryImageForApp(src->GetApp());
    std::vector<uint32_t> pixels(static_cast<size_t>(r.mWidth) * static_cast<size_t>(r.mHeight));
    const uint32_t* bits = src->GetBits();
    for (int row = 0; row < r.mHeight; ++row)
        std::memcpy(&pixels[static_cast<size_t>(row) * static_cast<size_t>(r.mWidth)],
            bits + (static_cast<size_t>(r.mY) + static_cast<size_t>(row)) * static_cast<size_t>(src->mWidth) + static_cast<size_t>(r.mX),
            static_cast<size_t>(r.mWidth) * sizeof(uint32_t));
    copy->SetBits(pixels.data(), r.mWidth, r.mHeight, true);
    return copy;
}

// What a blit reads: the prepared source, or for an image drawn into itself a copy of
// the source rectangle (held in `snapshot`, with sr moved to its origin), so that the
// blit reads the old pixels.
MemoryImage* ReadableSource(MemoryImage* src, const MemoryImage* target, Rect& sr, std::unique_ptr<MemoryImage>& snapshot)
{
    if (!src || src != target)
        return src;
    snapshot = SnapshotOf(src, sr);
    sr = Rect(0, 0, sr.mWidth, sr.mHeight);
    return snapshot.get();
}
} // namespace

// Inlined into the blit: a small sprite's copy costs little more than its set-up.
[[gnu::always_inline]] inline bool MemoryImage::CopyOpaqueRect(MemoryImage* src, int x, int y, const Rect& r, const Color& color)
{
    if (src == this || mFlagsGuessed || !mBits || mHasTrans || mHasAlpha || !IsOpaqueWhite(color) || !src->mBits
        || (src->GetColorTable() && src->GetColorIndices()))
        return false;
    if (src->mBitsChanged) // the analysis does nothing unless it is pending
        src->CommitBits();
    // Flags read from the pixels are trusted as the display trusts them; a picture whose
    // pixels a loader handed over has never had them read, so its run table is asked.
    if (src->HasTransparency() || src->HasPartialAlpha() || !(src->mBitsChangedCount > 0 && !src->mFlagsGuessed))
        return false;
    const size_t stride = static_cast<size_t>(src->mWidth), destStride = static_cast<size_t>(mWidth);
    CopyWordRect(mBits.get() + static_cast<size_t>(y) * destStride + static_cast<size_t>(x), destStride,
        src->mBits.get() + static_cast<size_t>(r.mY) * stride + static_cast<size_t>(r.mX), stride, r.mWidth, r.mHeight);
    BitsChanged();
    return true;
}

void MemoryImage::NormalBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* prepared = PrepareSource(image, x, y, srcRect);
    if (!prepared || CopyOpaqueRect(prepared, x, y, srcRect, color))
        return;
    std::unique_ptr<MemoryImage> snapshot;
    Rect sr = srcRect;
    MemoryImage* src = ReadableSource(prepared, this, sr, snapshot);
    // An image made with Create and then written has flags that say nothing yet.
    if (mFlagsGuessed && mBits)
        CommitBits();
    uint32_t* bits = mBits ? mBits.get() : GetBits();
    const int w = sr.mWidth;
    const PixelView v = PixelView::OfMemory(bits, mWidth, mHeight);
    if (!mHasTrans && !mHasAlpha && IsOpaqueWhite(color)) {
        // Over opaque pixels, by the kernels that draw on the display, a rectangle a
        // call: an opaque rectangle is copied; otherwise groups of opaque source pixels
        // are copied, transparent ones skipped, the rest blended.
        src->CommitBits();
        // Flags read from the pixels are trusted as the display trusts them; a picture
        // whose pixels a loader handed over has never had them read, so its run table
        // is asked instead.
        const bool opaque = !src->HasTransparency() && !src->HasPartialAlpha()
            && (src->mBitsChangedCount > 0 && !src->mFlagsGuessed ? true : OpaqueInRect(src, sr));
        SourceRows rows(src, sr);
        rows.ForEachBlock([&](const uint32_t* s, size_t srcStride, int row, int n) {
            if (opaque)
                CopyNativeRect(v, x, y + row, s, srcStride, w, n);
            else
                BlendNativeRect(v, x, y + row, s, srcStride, w, n);
        });
    } else if (IsOpaqueWhite(color)) {
        // A picture with alpha of its own: each pixel's new alpha comes from both.
        SourceRows rows(src, sr);
        rows.ForEachBlock([&](const uint32_t* s, size_t srcStride, int row, int n) {
            BlendOverAlphaRect(v, x, y + row, s, srcStride, w, n);
        });
    } else {
        const NativeTint tint(color);
        SourceRows rows(src, sr);
        rows.ForEachBlock([&](const uint32_t* s, size_t srcStride, int row, int n) {
            TintNativeRect(v, x, y + row, s, srcStride, w, n, tint);
        });
    }
    BitsChanged();
}

void MemoryImage::AdditiveBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    std::unique_ptr<MemoryImage> snapshot;
    Rect sr = srcRect;
    MemoryImage* src = ReadableSource(PrepareSource(image, x, y, srcRect), this, sr, snapshot);
    if (!src)
        return;
    src->CommitBits();
    const bool partial = src->HasPartialAlpha();
    uint32_t* bits = GetBits();
    const PixelView v = PixelView::OfMemory(bits, mWidth, mHeight);
    const int w = sr.mWidth;
    const NativeTint tint(color);
    const NativeTint* tinted = IsOpaqueWhite(color) ? nullptr : &tint;
    const uint32_t* scaled = partial && !tinted ? src->GetAlphaScaledBits() : nullptr;
    if (scaled) {
        // Each pixel's share is worked out once a picture, as a display's words are.
        const size_t stride = static_cast<size_t>(src->mWidth);
        AddNativeRect(v, x, y, scaled + static_cast<size_t>(sr.mY) * stride + static_cast<size_t>(sr.mX), stride, w,
            sr.mHeight, nullptr, AddTables{}, false);
    } else {
        SourceRows rows(src, sr);
        rows.ForEachBlock([&](const uint32_t* s, size_t srcStride, int row, int n) {
            AddNativeRect(v, x, y + row, s, srcStride, w, n, tinted, AddTables{}, partial);
        });
    }
    BitsChanged();
}

} // namespace Brio
