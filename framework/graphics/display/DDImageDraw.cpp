// Software drawing on a locked display surface in the display's own 16- or 32-bit
// format. A surface pixel has no alpha: blending weights the destination by one minus
// the source weight and adds the premultiplied source. Fills and blits go through the
// row kernels memory images use (PixelKernels); lines and coverage fills, which touch
// pixels one by one anyway, are drawn here.
#include "framework/graphics/display/DDImage.h"

#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/SourceRows.h"

#include <algorithm>
#include <cstring>

namespace Brio {

namespace {

using PixelOps::Channel;
using PixelOps::Fold;
using PixelOps::kM555;
using PixelOps::kM565;
using PixelOps::Spread555;
using PixelOps::Spread565;

struct SurfaceView
{
    uint8_t* bits;
    int32_t pitch;
    int bytes; // 2 or 4
    uint32_t m[3]; // red, green, blue masks
    bool is565, is555;

    uint32_t Get(int x, int y) const
    {
        const uint8_t* p = bits + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * bytes;
        if (bytes == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    void Put(int x, int y, uint32_t v) const
    {
        uint8_t* p = bits + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * bytes;
        if (bytes == 2) {
            uint16_t s = static_cast<uint16_t>(v);
            std::memcpy(p, &s, 2);
        } else {
            std::memcpy(p, &v, 4);
        }
    }
};

SurfaceView ViewOf(const platform::LockedSurface& l)
{
    SurfaceView v;
    v.bits = l.bits;
    v.pitch = l.pitch;
    v.bytes = static_cast<int>(l.format.bitCount / 8);
    v.m[0] = l.format.redMask;
    v.m[1] = l.format.greenMask;
    v.m[2] = l.format.blueMask;
    v.is565 = l.format.bitCount == 16 && l.format.greenMask == 0x07E0u;
    v.is555 = l.format.bitCount == 16 && l.format.greenMask == 0x03E0u;
    return v;
}

// Clips a rectangle to the surface.
bool ClipTo(Rect& r, int width, int height)
{
    r = r.Intersection(Rect(0, 0, width, height));
    return r.mWidth > 0 && r.mHeight > 0;
}

// The additive rule of fills and lines: each channel of the pixel gets the colour's
// share (c x a / 255, reduced to the channel's width) through the display's clamp table.
struct AdditiveColor
{
    const std::vector<uint32_t>* tables[3];
    int shifts[3];
    uint32_t masks[3];
    uint32_t amount[3];

    AdditiveColor(const DDInterface& d, const SurfaceView& v, const Color& color)
        : tables{&d.mRedAddTable, &d.mGreenAddTable, &d.mBlueAddTable},
          shifts{d.mRedShift, d.mGreenShift, d.mBlueShift}, masks{v.m[0], v.m[1], v.m[2]}
    {
        int bits[3] = {d.mRedBits, d.mGreenBits, d.mBlueBits};
        uint32_t a = Channel(color.mAlpha);
        uint32_t c[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
        for (int i = 0; i < 3; ++i)
            amount[i] = ((c[i] * a) / 255) >> (8 - bits[i]);
    }
    uint32_t Apply(uint32_t p) const
    {
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out |= (*tables[i])[((p & masks[i]) >> shifts[i]) + amount[i]] << shifts[i];
        return out;
    }
};

} // namespace

// The surface protocol every routine follows: no-lock images are never touched;
// a missing surface is made; only 16- and 32-bit surfaces are drawn on.
#define BRIO_LOCK_OR_RETURN()                                                                                        \
    if (mNoLock)                                                                                                     \
        return;                                                                                                      \
    if (!mSurface && !CreateDDSurface())                                                                             \
        return;                                                                                                      \
    if (!LockSurface())                                                                                              \
        return;                                                                                                      \
    if (mLockedSurfaceDesc.format.bitCount != 16 && mLockedSurfaceDesc.format.bitCount != 32) {                      \
        UnlockSurface();                                                                                             \
        return;                                                                                                      \
    }

namespace {

Kernels::PixelView KernelViewOf(const platform::LockedSurface& l)
{
    // A display keeps its format: the masks are read into a view once, not on every draw.
    thread_local platform::PixelFormat lastFormat;
    thread_local Kernels::PixelView last(nullptr, 0, 0, 0, PixelFormat::Xrgb8888());
    if (l.format != lastFormat) {
        last = Kernels::PixelView(nullptr, 0, 0, 0,
            PixelFormat::FromMasks(static_cast<int>(l.format.bitCount), l.format.redMask, l.format.greenMask, l.format.blueMask));
        lastFormat = l.format;
    }
    Kernels::PixelView v = last;
    v.bits = l.bits;
    v.pitch = l.pitch;
    v.width = l.width;
    v.height = l.height;
    return v;
}

Kernels::AddTables AddTablesOf(const DDInterface& d)
{
    Kernels::AddTables t;
    const std::vector<uint32_t>* tables[3] = {&d.mRedAddTable, &d.mGreenAddTable, &d.mBlueAddTable};
    const int shifts[3] = {d.mRedShift, d.mGreenShift, d.mBlueShift};
    for (int i = 0; i < 3; ++i) {
        t.table[i] = tables[i]->data();
        t.size[i] = tables[i]->size();
        t.shift[i] = shifts[i];
    }
    return t;
}

// Rows of native words of a blit source, handed to a rectangle kernel: the source's own
// rows when they read as they are, or else blocks of rows unpacked through the palette
// (or reversed for a mirrored blit) into the thread's scratch block, so that a kernel
// is called once a block rather than once a row.
class NativeRows
{
public:
    NativeRows(MemoryImage* src, const uint32_t* native, const uint8_t* indices, const Rect& srcRect, bool mirror)
        : m_native(native), m_indices(indices), m_rect(srcRect), m_stride(static_cast<size_t>(src->mWidth)),
          m_mirror(mirror)
    {
    }
    // Calls draw(words, stride, firstRow, rowCount) until every row is drawn.
    template <class Draw> void ForEachBlock(Draw draw) const
    {
        const int w = m_rect.mWidth, h = m_rect.mHeight;
        if (w <= 0 || h <= 0)
            return;
        const size_t first = static_cast<size_t>(m_rect.mY) * m_stride + static_cast<size_t>(m_rect.mX);
        if (!m_indices && !m_mirror) {
            draw(m_native + first, m_stride, 0, h);
            return;
        }
        InCacheBlocks(w, h, [&](uint32_t* out, int row) {
            const size_t at = first + static_cast<size_t>(row) * m_stride;
            if (m_indices)
                Kernels::UnpackPaletteRun(out, m_indices + at, m_native, w, m_mirror);
            else
                std::reverse_copy(m_native + at, m_native + at + w, out);
        }, draw);
    }

private:
    const uint32_t* m_native;
    const uint8_t* m_indices;
    Rect m_rect;
    size_t m_stride;
    bool m_mirror;
};

// The blend of a surface blit (normal or mirrored) through the rectangle kernels.
void BlendRows(const Kernels::PixelView& v, MemoryImage* src, const Rect& srcRect, int x, int y, const Color& color,
    bool mirror)
{
    const uint32_t* unpacked = src->UnpackedNativeBits(v.format);
    const uint32_t* native = unpacked ? unpacked : src->GetNativeBits(v.format);
    const uint8_t* indices = src->IsPalettized() && !unpacked ? src->GetColorIndices() : nullptr;
    const NativeRows rows(src, native, indices, srcRect, mirror);
    const int w = srcRect.mWidth;
    if (color == Color::White) {
        rows.ForEachBlock([&](const uint32_t* s, size_t stride, int row, int n) {
            Kernels::BlendNativeRect(v, x, y + row, s, stride, w, n);
        });
        return;
    }
    const Kernels::NativeTint tint(color);
    rows.ForEachBlock([&](const uint32_t* s, size_t stride, int row, int n) {
        Kernels::TintNativeRect(v, x, y + row, s, stride, w, n, tint);
    });
}

} // namespace

void DDImage::NormalFillRect(const Rect& rect, const Color& color)
{
    BRIO_LOCK_OR_RETURN();
    Rect r = rect;
    if (ClipTo(r, mWidth, mHeight))
        Kernels::FillRectNormal(KernelViewOf(mLockedSurfaceDesc), r, color);
    UnlockSurface();
}

void DDImage::AdditiveFillRect(const Rect& rect, const Color& color)
{
    BRIO_LOCK_OR_RETURN();
    Rect r = rect;
    if (ClipTo(r, mWidth, mHeight) && !mDDInterface->mRedAddTable.empty()) {
        const int bits[3] = {mDDInterface->mRedBits, mDDInterface->mGreenBits, mDDInterface->mBlueBits};
        Kernels::FillRectAdditive(KernelViewOf(mLockedSurfaceDesc), r, color, AddTablesOf(*mDDInterface), bits);
    }
    UnlockSurface();
}

void DDImage::NormalBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = PrepareSource(image, x, y, srcRect);
    if (!src || !mDDInterface)
        return;
    src->CommitBits();
    DDImage* srcDD = src->AsDisplayImage();
    bool white = color == Color::White;

    // Hardware path: an unmodulated surface-to-surface copy, keyed when the source
    // has transparent pixels; it needs no lock of this image.
    if (!src->HasPartialAlpha() && white && srcDD && srcDD->mSurface && (mVideoMemory || !srcDD->mVideoMemory)) {
        if (!mSurface && !CreateDDSurface())
            return;
        BlitFromSurface(*srcDD->mSurface, platform::SurfaceRect{srcRect.mX, srcRect.mY, srcRect.mWidth, srcRect.mHeight},
            platform::SurfaceRect{x, y, srcRect.mWidth, srcRect.mHeight}, src->HasTransparency());
        return;
    }

    BRIO_LOCK_OR_RETURN();
    const Kernels::PixelView v = KernelViewOf(mLockedSurfaceDesc);

    if (src->mIsVolatile && !(srcDD && srcDD->mSurface) && white) {
        // Volatile sources change every frame: blend straight from their bits.
        SourceRows rows(src, srcRect);
        if (rows.Valid())
            for (int row = 0; row < srcRect.mHeight; ++row)
                Kernels::BlendStraightRun(v, x, y + row, rows.Row(row), srcRect.mWidth);
        UnlockSurface();
        return;
    }

    if (!src->HasPartialAlpha() && white && !src->HasTransparency()) {
        // Every pixel opaque: the rows are plain copies of the native words.
        const uint32_t* unpacked = src->UnpackedNativeBits(v.format);
        const uint32_t* native = unpacked ? unpacked : src->GetNativeBits(v.format);
        const uint8_t* indices = src->IsPalettized() && !unpacked ? src->GetColorIndices() : nullptr;
        if (indices && v.format.mBitsPerPixel == 32 && !(reinterpret_cast<uintptr_t>(v.bits) & 3u) && !(v.pitch & 3)) {
            // A 32-bit surface takes the native words as they are: the palette is
            // unpacked straight into its rows.
            const size_t stride = static_cast<size_t>(src->mWidth);
            for (int row = 0; row < srcRect.mHeight; ++row)
                Kernels::UnpackPaletteRun(reinterpret_cast<uint32_t*>(v.At(x, y + row)),
                    indices + (static_cast<size_t>(srcRect.mY) + static_cast<size_t>(row)) * stride + static_cast<size_t>(srcRect.mX),
                    native, srcRect.mWidth, false);
            UnlockSurface();
            return;
        }
        NativeRows(src, native, indices, srcRect, false).ForEachBlock([&](const uint32_t* s, size_t stride, int row, int n) {
            Kernels::CopyNativeRect(v, x, y + row, s, stride, srcRect.mWidth, n);
        });
        UnlockSurface();
        return;
    }

    // Opaque pixels copied, transparent ones skipped, the rest blended.
    BlendRows(v, src, srcRect, x, y, color, false);
    UnlockSurface();
}

void DDImage::NormalBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = PrepareSource(image, x, y, srcRect);
    if (!src || !mDDInterface)
        return;
    src->CommitBits();
    BRIO_LOCK_OR_RETURN();
    BlendRows(KernelViewOf(mLockedSurfaceDesc), src, srcRect, x, y, color, true);
    UnlockSurface();
}

void DDImage::AdditiveRunBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color, bool mirror)
{
    MemoryImage* src = PrepareSource(image, x, y, srcRect);
    if (!src || !mDDInterface)
        return;
    src->CommitBits();
    if (mNoLock || !LockSurface())
        return;
    const int bitCount = static_cast<int>(mLockedSurfaceDesc.format.bitCount);
    const DDInterface& d = *mDDInterface;
    if ((bitCount == 16 || bitCount == 32) && !d.mRedAddTable.empty() && !d.mGreenAddTable.empty()
        && !d.mBlueAddTable.empty()) {
        const Kernels::PixelView v = KernelViewOf(mLockedSurfaceDesc);
        const Kernels::AddTables tables = AddTablesOf(d);
        const uint32_t* native = src->GetNativeBits(v.format);
        const uint8_t* indices = src->IsPalettized() ? src->GetColorIndices() : nullptr;
        const bool white = color == Color::White;
        const Kernels::NativeTint tint(color);
        NativeRows(src, native, indices, srcRect, mirror).ForEachBlock([&](const uint32_t* s, size_t stride, int row, int n) {
            Kernels::AddNativeRect(v, x, y + row, s, stride, srcRect.mWidth, n, white ? nullptr : &tint, tables);
        });
    }
    UnlockSurface();
}

void DDImage::AdditiveBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    AdditiveRunBlt(image, x, y, srcRect, color, false);
}

void DDImage::AdditiveBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    AdditiveRunBlt(image, x, y, srcRect, color, true);
}

} // namespace Brio

#include "framework/graphics/LineWalk.h"

namespace Brio {

void DDImage::NormalDrawLine(double x1, double y1, double x2, double y2, const Color& color)
{
    BRIO_LOCK_OR_RETURN();
    SurfaceView v = ViewOf(mLockedSurfaceDesc);
    uint64_t c[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
    uint64_t a = Channel(color.mAlpha);
    uint32_t src = 0;
    for (int i = 0; i < 3; ++i) {
        uint64_t m = v.m[i];
        uint64_t value = a == 255 ? c[i] : ((c[i] * a + 128) >> 8);
        src |= static_cast<uint32_t>(((value * m + (m >> 1)) >> 8) & m);
    }
    int w = mWidth, h = mHeight;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        if (a == 255) {
            v.Put(x, y, src);
            return;
        }
        uint64_t d = v.Get(x, y);
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            uint64_t m = v.m[i];
            out |= static_cast<uint32_t>((((d & m) * (256 - a) + (m >> 1)) >> 8) & m);
        }
        v.Put(x, y, out + src);
    });
    UnlockSurface();
}

void DDImage::AdditiveDrawLine(double x1, double y1, double x2, double y2, const Color& color)
{
    BRIO_LOCK_OR_RETURN();
    SurfaceView v = ViewOf(mLockedSurfaceDesc);
    if (!mDDInterface->mRedAddTable.empty()) {
        AdditiveColor add(*mDDInterface, v, color);
        int w = mWidth, h = mHeight;
        WalkLine(x1, y1, x2, y2, [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < w && y < h)
                v.Put(x, y, add.Apply(v.Get(x, y)));
        });
    }
    UnlockSurface();
}

void DDImage::NormalDrawLineAA(double x1, double y1, double x2, double y2, const Color& color)
{
    BRIO_LOCK_OR_RETURN();
    SurfaceView v = ViewOf(mLockedSurfaceDesc);
    uint64_t c[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
    uint32_t a = Channel(color.mAlpha);
    uint32_t col = 0;
    for (int i = 0; i < 3; ++i)
        col |= static_cast<uint32_t>(((c[i] * v.m[i]) >> 8) & v.m[i]);
    int w = mWidth, h = mHeight;
    WalkLineAA(x1, y1, x2, y2, h, [&](int x, int y, uint32_t wt) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        if (a < 255)
            wt = (wt * (a + 1)) >> 8;
        uint32_t d = v.Get(x, y);
        uint32_t out;
        if (v.bytes == 4) {
            uint32_t rb = (((d & 0xFF00FFu) * (256 - wt) + (col & 0xFF00FFu) * wt) >> 8) & 0xFF00FFu;
            uint32_t g = (((d & 0xFF00u) * (256 - wt) + (col & 0xFF00u) * wt) >> 8) & 0xFF00u;
            out = rb | g;
        } else if (v.is565) {
            out = Fold(((Spread565(col) * (wt >> 3)) >> 5) & kM565) + Fold(((Spread565(d) * ((256 - wt) >> 3)) >> 5) & kM565);
        } else if (v.is555) {
            out = Fold(((Spread555(col) * (wt >> 3)) >> 5) & kM555) + Fold(((Spread555(d) * ((256 - wt) >> 3)) >> 5) & kM555);
        } else {
            out = 0;
            for (int i = 0; i < 3; ++i) {
                uint64_t m = v.m[i];
                out |= static_cast<uint32_t>(((((d & m) * (256 - wt)) + ((col & m) * uint64_t(wt))) >> 8) & m);
            }
        }
        v.Put(x, y, out);
    });
    UnlockSurface();
}

} // namespace Brio

namespace Brio {

void DDImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int /*drawMode*/,
    const uint8_t* coverage, int coverX, int coverY, int coverWidth, int coverHeight)
{
    if (count <= 0 || !spans || !coverage || coverWidth <= 0 || coverHeight <= 0)
        return;
    if (!mSurface && !CreateDDSurface())
        return;
    if (mNoLock || !LockSurface())
        return;
    if (mLockedSurfaceDesc.format.bitCount != 16 && mLockedSurfaceDesc.format.bitCount != 32) {
        UnlockSurface();
        return;
    }
    SurfaceView v = ViewOf(mLockedSurfaceDesc);
    uint64_t c[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
    uint32_t fill = 0;
    for (int i = 0; i < 3; ++i)
        fill |= static_cast<uint32_t>(((c[i] * v.m[i]) >> 8) & v.m[i]);
    if (v.bytes == 2)
        fill &= 0xFFFFu;
    uint32_t alpha = Channel(color.mAlpha);
    for (int k = 0; k < count; ++k) {
        const Span& span = spans[k];
        for (int i = 0; i < span.mWidth; ++i) {
            int x = span.mX + i, y = span.mY;
            int cx = x - coverX, cy = y - coverY;
            // Pixels outside the image or the coverage map are left alone.
            if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || cx < 0 || cy < 0 || cx >= coverWidth || cy >= coverHeight)
                continue;
            uint64_t a = ((uint64_t(coverage[static_cast<size_t>(cy) * coverWidth + cx]) + 1) * alpha) >> 8;
            uint64_t d = v.Get(x, y);
            uint32_t out = 0;
            for (int ch = 0; ch < 3; ++ch) {
                uint64_t m = v.m[ch];
                out |= static_cast<uint32_t>((((d & m) * (256 - a) + (fill & m) * a) >> 8) & m);
            }
            v.Put(x, y, out);
        }
    }
    UnlockSurface();
    DeleteAllNonSurfaceData();
}

} // namespace Brio
