// Software drawing on a locked display surface in the display's own 16- or 32-bit
// format. A surface pixel has no alpha: blending weights the destination by one minus
// the source weight and adds the premultiplied source.
#include "framework/graphics/display/DDImage.h"

#include "framework/graphics/display/DDInterface.h"

#include <algorithm>
#include <cstring>

namespace Brio {

namespace {

uint32_t Channel(int32_t c) { return static_cast<uint32_t>(std::clamp<int32_t>(c, 0, 255)); }

// 565 and 555 pixels spread into a 32-bit word with room above each field, so one
// multiply blends all three channels.
inline uint32_t Spread565(uint32_t p) { return ((p & 0x07E0u) << 16) | (p & 0xF81Fu); }
inline uint32_t Spread555(uint32_t p) { return ((p & 0x03E0u) << 16) | (p & 0x7C1Fu); }
constexpr uint32_t kM565 = 0x07E0F81Fu;
constexpr uint32_t kM555 = 0x03E07C1Fu;
inline uint32_t Fold(uint32_t w) { return ((w >> 16) | (w & 0xFFFFu)) & 0xFFFFu; }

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

// The blend path of the surface blit: native words walked run by run of the source's
// alpha classes, the first pixel's alpha deciding each run's case. Mirrored, source
// column k lands on destination column x + width - 1 - k.
template <bool kMirror>
void BlendRuns(const SurfaceView& v, MemoryImage* src, const uint32_t* native, const uint8_t* indices,
    const Rect& srcRect, int x, int y, const Color& color)
{
    const bool sixteen = v.bytes == 2;
    const bool white = color == Color::White;
    const int sw = src->mWidth;
    const uint32_t mask16 = sixteen ? 0xFFFFu : 0xFFFFFFFFu;
    auto nativeAt = [&](size_t at) { return indices ? native[indices[at]] : native[at]; };
    const uint8_t* runs = src->GetAlphaRunTable();
    uint32_t ca = Channel(color.mAlpha);
    uint32_t cp[3] = {Channel(color.mRed) * ca / 255, Channel(color.mGreen) * ca / 255, Channel(color.mBlue) * ca / 255};
    bool grey = cp[0] == cp[1] && cp[1] == cp[2];
    uint32_t gv = cp[0];
    for (int row = 0; row < srcRect.mHeight; ++row) {
        size_t rowStart = static_cast<size_t>(srcRect.mY + row) * sw;
        int col = 0;
        while (col < srcRect.mWidth) {
            size_t at = rowStart + srcRect.mX + col;
            int run = std::max<int>(1, std::min<int>(runs[at], srcRect.mWidth - col));
            uint32_t firstAlpha = nativeAt(at) >> 24;
            if (firstAlpha == 0) {
                col += run;
                continue;
            }
            for (int k = 0; k < run; ++k, ++col) {
                uint32_t s = nativeAt(rowStart + srcRect.mX + col);
                uint32_t sa = s >> 24;
                int dx = kMirror ? x + srcRect.mWidth - 1 - col : x + col, dy = y + row;
                uint32_t d = v.Get(dx, dy);
                uint32_t out;
                if (white) {
                    if (firstAlpha == 255) {
                        v.Put(dx, dy, s & mask16);
                        continue;
                    }
                    uint32_t k256 = 256 - sa;
                    if (v.is565)
                        out = Fold(((Spread565(d) * (k256 >> 3)) >> 5) & kM565) + (s & 0xFFFFu);
                    else if (v.is555)
                        out = Fold(((Spread555(d) * (k256 >> 3)) >> 5) & kM555) + (s & 0xFFFFu);
                    else if (sixteen) {
                        out = 0;
                        for (int i = 0; i < 3; ++i)
                            out |= static_cast<uint32_t>(((uint64_t(d & v.m[i]) * k256) >> 8) & v.m[i]);
                        out += s & 0xFFFFu;
                    } else {
                        out = ((((d & 0xFF00u) * k256) >> 8) & 0xFF00u) + (((uint64_t(d & 0xFF00FFu) * k256) >> 8) & 0xFF00FFu) + s;
                        out &= 0xFFFFFFFFu;
                    }
                } else if (grey && (v.is565 || v.is555 || !sixteen)) {
                    bool full = sa == 255 && ca == 255;
                    uint32_t kk = 256 - (sa * ca) / 255;
                    if (v.is565 || v.is555) {
                        uint32_t spread = v.is565 ? Spread565(s) : Spread555(s);
                        uint32_t m = v.is565 ? kM565 : kM555;
                        if (full)
                            out = Fold(((spread * (gv >> 3)) >> 5) & m);
                        else
                            out = Fold((((spread * (gv >> 3)) + ((v.is565 ? Spread565(d) : Spread555(d)) * (kk >> 3))) >> 5) & m);
                    } else if (full) {
                        out = static_cast<uint32_t>((((uint64_t(s & 0xFF00FFu) * gv) >> 8) & 0xFF00FFu) + (((uint64_t(s & 0xFF00u) * gv) >> 8) & 0xFF00u));
                    } else {
                        out = static_cast<uint32_t>(((((uint64_t(d & 0xFF00FFu) * kk) + (uint64_t(s & 0xFF00FFu) * gv)) >> 8) & 0xFF00FFu) +
                            ((((uint64_t(d & 0xFF00u) * kk) + (uint64_t(s & 0xFF00u) * gv)) >> 8) & 0xFF00u));
                    }
                } else {
                    bool full = sa == 255 && ca == 255;
                    uint64_t kk = 256 - (sa * ca) / 255;
                    out = 0;
                    for (int i = 0; i < 3; ++i) {
                        uint64_t m = v.m[i];
                        if (full)
                            out |= static_cast<uint32_t>((((s & m) * uint64_t(cp[i])) >> 8) & m);
                        else
                            out |= static_cast<uint32_t>(((((d & m) * kk) + ((s & m) * uint64_t(cp[i]))) >> 8) & m);
                    }
                }
                v.Put(dx, dy, out);
            }
        }
    }
}

} // namespace

void DDImage::NormalFillRect(const Rect& rect, const Color& color)
{
    BRIO_LOCK_OR_RETURN();
    SurfaceView s = ViewOf(mLockedSurfaceDesc);
    Rect r = rect;
    if (ClipTo(r, mWidth, mHeight)) {
        uint64_t c[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
        uint64_t a = Channel(color.mAlpha);
        bool sixteen = s.bytes == 2;
        uint32_t src = 0;
        for (int i = 0; i < 3; ++i) {
            uint64_t m = s.m[i];
            if (a == 255)
                src |= static_cast<uint32_t>((((sixteen ? c[i] + 1 : c[i]) * m) >> 8) & m);
            else
                src |= static_cast<uint32_t>((((((c[i] * a + (sixteen ? 128 : 127)) >> 8) + 1) * m) >> 8) & m);
        }
        if (sixteen)
            src &= 0xFFFFu;
        for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
            for (int x = r.mX; x < r.mX + r.mWidth; ++x) {
                if (a == 255) {
                    s.Put(x, y, src);
                    continue;
                }
                uint64_t d = s.Get(x, y);
                uint32_t out = 0;
                for (int i = 0; i < 3; ++i) {
                    uint64_t m = s.m[i];
                    out |= static_cast<uint32_t>((((d & m) * (256 - a) + (sixteen ? m : 0)) >> 8) & m);
                }
                s.Put(x, y, out + src);
            }
        }
    }
    UnlockSurface();
}

void DDImage::AdditiveFillRect(const Rect& rect, const Color& color)
{
    BRIO_LOCK_OR_RETURN();
    SurfaceView s = ViewOf(mLockedSurfaceDesc);
    Rect r = rect;
    if (ClipTo(r, mWidth, mHeight) && !mDDInterface->mRedAddTable.empty()) {
        AdditiveColor add(*mDDInterface, s, color);
        for (int y = r.mY; y < r.mY + r.mHeight; ++y)
            for (int x = r.mX; x < r.mX + r.mWidth; ++x)
                s.Put(x, y, add.Apply(s.Get(x, y)));
    }
    UnlockSurface();
}

void DDImage::NormalBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = PrepareSource(image, x, y, srcRect);
    if (!src || !mDDInterface)
        return;
    src->CommitBits();
    DDImage* srcDD = dynamic_cast<DDImage*>(src);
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
    SurfaceView v = ViewOf(mLockedSurfaceDesc);
    bool sixteen = v.bytes == 2;
    const int sw = src->mWidth;

    if (src->mIsVolatile && !(srcDD && srcDD->mSurface) && white) {
        // Volatile sources change every frame: blend straight from their bits.
        const uint32_t* bits = src->GetBits();
        const uint32_t* table = src->GetColorTable();
        const uint8_t* indices = src->GetColorIndices();
        if (bits || (table && indices)) {
            for (int row = 0; row < srcRect.mHeight; ++row) {
                for (int col = 0; col < srcRect.mWidth; ++col) {
                    size_t at = static_cast<size_t>(srcRect.mY + row) * sw + (srcRect.mX + col);
                    uint32_t s = table && indices ? table[indices[at]] : bits[at];
                    uint32_t sa = s >> 24;
                    int dx = x + col, dy = y + row;
                    uint32_t d = v.Get(dx, dy);
                    uint32_t out;
                    if (sixteen && gStandardChannelOrder && (v.is565 || v.is555)) {
                        uint32_t S, D;
                        if (v.is565) {
                            S = ((s & 0xFC00u) << 11) + ((s >> 3) & 0x1Fu) + ((s >> 8) & 0xF800u);
                            D = Spread565(d);
                            out = Fold(((((S - D) * (sa >> 3)) >> 5) + D) & kM565);
                        } else {
                            S = ((s >> 3) & 0x1Fu) + ((s >> 9) & 0x7C00u) + ((s & 0xF800u) << 10);
                            D = Spread555(d);
                            out = Fold(((((S - D) * (sa >> 3)) >> 5) + D) & kM555);
                        }
                    } else if (!sixteen && gStandardChannelOrder) {
                        uint32_t rb = ((((s & 0xFF00FFu) - (d & 0xFF00FFu)) * sa >> 8) + (d & 0xFF00FFu)) & 0xFF00FFu;
                        uint32_t g = ((((s & 0xFF00u) - (d & 0xFF00u)) * sa >> 8) + (d & 0xFF00u)) & 0xFF00u;
                        out = rb | g;
                    } else {
                        uint64_t sc[3] = {(s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF};
                        out = 0;
                        for (int i = 0; i < 3; ++i) {
                            uint64_t m = v.m[i];
                            uint64_t term = sixteen ? ((sc[i] * sa * m) >> 8) : (((sc[i] * sa) >> 8) * m);
                            out |= static_cast<uint32_t>((((d & m) * (256 - sa) + term + (m >> 1)) >> 8) & m);
                        }
                    }
                    v.Put(dx, dy, out);
                }
            }
        }
        UnlockSurface();
        return;
    }

    PixelFormat format = PixelFormat::FromMasks(static_cast<int>(mLockedSurfaceDesc.format.bitCount), v.m[0], v.m[1], v.m[2]);
    const uint32_t* native = src->GetNativeBits(format);
    const uint8_t* indices = src->IsPalettized() ? src->GetColorIndices() : nullptr;
    auto nativeAt = [&](size_t at) { return indices ? native[indices[at]] : native[at]; };
    uint32_t mask16 = sixteen ? 0xFFFFu : 0xFFFFFFFFu;

    if (!src->HasPartialAlpha() && white) {
        // Copy path: opaque pixels are plain copies; transparent ones are skipped.
        bool trans = src->HasTransparency();
        for (int row = 0; row < srcRect.mHeight; ++row) {
            for (int col = 0; col < srcRect.mWidth; ++col) {
                uint32_t s = nativeAt(static_cast<size_t>(srcRect.mY + row) * sw + (srcRect.mX + col));
                if (trans && (s >> 24) == 0)
                    continue;
                v.Put(x + col, y + row, s & mask16);
            }
        }
        UnlockSurface();
        return;
    }

    // Blend path, row by row and run by run of the source's alpha classes.
    BlendRuns<false>(v, src, native, indices, srcRect, x, y, color);
    UnlockSurface();
}

void DDImage::NormalBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = PrepareSource(image, x, y, srcRect);
    if (!src || !mDDInterface)
        return;
    src->CommitBits();
    BRIO_LOCK_OR_RETURN();
    SurfaceView v = ViewOf(mLockedSurfaceDesc);
    PixelFormat format = PixelFormat::FromMasks(static_cast<int>(mLockedSurfaceDesc.format.bitCount), v.m[0], v.m[1], v.m[2]);
    const uint32_t* native = src->GetNativeBits(format);
    const uint8_t* indices = src->IsPalettized() ? src->GetColorIndices() : nullptr;
    BlendRuns<true>(v, src, native, indices, srcRect, x, y, color);
    UnlockSurface();
}

namespace {

// The additive surface blit, on a locked surface: runs of the source's colour run
// table whose first native word is black add nothing and are skipped.
template <bool kMirror>
void AddRuns(const SurfaceView& v, const DDInterface& d, MemoryImage* src, const Rect& srcRect, int x, int y,
    const Color& color, int bitCount)
{
    PixelFormat format = PixelFormat::FromMasks(bitCount, v.m[0], v.m[1], v.m[2]);
    const uint32_t* native = src->GetNativeBits(format);
    const uint8_t* runs = src->GetNativeColorRunTable(format);
    const uint8_t* indices = src->IsPalettized() ? src->GetColorIndices() : nullptr;
    auto nativeAt = [&](size_t at) { return indices ? native[indices[at]] : native[at]; };
    const std::vector<uint32_t>* tables[3] = {&d.mRedAddTable, &d.mGreenAddTable, &d.mBlueAddTable};
    int shifts[3] = {d.mRedShift, d.mGreenShift, d.mBlueShift};
    bool white = color == Color::White;
    uint32_t ca = Channel(color.mAlpha);
    uint32_t cp[3] = {Channel(color.mRed) * ca / 255, Channel(color.mGreen) * ca / 255, Channel(color.mBlue) * ca / 255};
    if (d.mRedAddTable.empty() || d.mGreenAddTable.empty() || d.mBlueAddTable.empty())
        return;
    for (int row = 0; row < srcRect.mHeight; ++row) {
        size_t rowStart = static_cast<size_t>(srcRect.mY + row) * src->mWidth;
        int col = 0;
        while (col < srcRect.mWidth) {
            size_t at = rowStart + srcRect.mX + col;
            int run = std::max<int>(1, std::min<int>(runs[at], srcRect.mWidth - col));
            if ((nativeAt(at) & 0xFFFFFFu) == 0) {
                col += run; // black adds nothing
                continue;
            }
            for (int k = 0; k < run; ++k, ++col) {
                uint32_t s = nativeAt(rowStart + srcRect.mX + col);
                int dx = kMirror ? x + srcRect.mWidth - 1 - col : x + col, dy = y + row;
                uint32_t p = v.Get(dx, dy), out = 0;
                for (int i = 0; i < 3; ++i) {
                    const std::vector<uint32_t>& t = *tables[i];
                    uint32_t index = white ? (((p & v.m[i]) + (s & v.m[i])) >> shifts[i])
                                           : (((((s & v.m[i]) >> shifts[i]) * cp[i]) >> 8) + ((p & v.m[i]) >> shifts[i]));
                    out |= t[std::min<size_t>(index, t.size() - 1)] << shifts[i];
                }
                v.Put(dx, dy, out);
            }
        }
    }
}

} // namespace

void DDImage::AdditiveRunBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color, bool mirror)
{
    MemoryImage* src = PrepareSource(image, x, y, srcRect);
    if (!src || !mDDInterface)
        return;
    src->CommitBits();
    if (mNoLock || !LockSurface())
        return;
    int bitCount = static_cast<int>(mLockedSurfaceDesc.format.bitCount);
    if (bitCount == 16 || bitCount == 32) {
        if (mirror)
            AddRuns<true>(ViewOf(mLockedSurfaceDesc), *mDDInterface, src, srcRect, x, y, color, bitCount);
        else
            AddRuns<false>(ViewOf(mLockedSurfaceDesc), *mDDInterface, src, srcRect, x, y, color, bitCount);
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
