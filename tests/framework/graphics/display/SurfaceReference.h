#pragma once
// The per-pixel rules of drawing on a locked display surface, one pixel read and
// written at a time in the surface's format: the reference the surface kernels are
// compared with. Written for clarity, not speed.

#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/display/DDInterface.h"

#include "platform/surface/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Brio {
namespace reference {

inline uint32_t Channel(int32_t c) { return static_cast<uint32_t>(std::clamp<int32_t>(c, 0, 255)); }
inline uint32_t Spread565(uint32_t p) { return ((p & 0x07E0u) << 16) | (p & 0xF81Fu); }
inline uint32_t Spread555(uint32_t p) { return ((p & 0x03E0u) << 16) | (p & 0x7C1Fu); }
constexpr uint32_t kM565 = 0x07E0F81Fu;
constexpr uint32_t kM555 = 0x03E07C1Fu;
inline uint32_t Fold(uint32_t w) { return ((w >> 16) | (w & 0xFFFFu)) & 0xFFFFu; }

struct SurfaceView
{
    explicit SurfaceView(const platform::LockedSurface& l)
        : bits(l.bits), pitch(l.pitch), bytes(static_cast<int>(l.format.bitCount / 8)),
          m{l.format.redMask, l.format.greenMask, l.format.blueMask},
          is565(l.format.bitCount == 16 && l.format.greenMask == 0x07E0u),
          is555(l.format.bitCount == 16 && l.format.greenMask == 0x03E0u),
          format(PixelFormat::FromMasks(static_cast<int>(l.format.bitCount), l.format.redMask, l.format.greenMask,
              l.format.blueMask))
    {
    }
    uint8_t* bits;
    int32_t pitch;
    int bytes;
    uint32_t m[3];
    bool is565, is555;
    PixelFormat format;

    uint32_t Get(int x, int y) const
    {
        uint32_t v = 0;
        std::memcpy(&v, bits + static_cast<ptrdiff_t>(y) * pitch + x * bytes, static_cast<size_t>(bytes));
        return v;
    }
    void Put(int x, int y, uint32_t v) const
    {
        std::memcpy(bits + static_cast<ptrdiff_t>(y) * pitch + x * bytes, &v, static_cast<size_t>(bytes));
    }
};

inline void FillRect(const SurfaceView& s, const Rect& r, const Color& color)
{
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
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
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

inline void AdditiveFillRect(const SurfaceView& s, const DDInterface& d, const Rect& r, const Color& color)
{
    const std::vector<uint32_t>* tables[3] = {&d.mRedAddTable, &d.mGreenAddTable, &d.mBlueAddTable};
    int shifts[3] = {d.mRedShift, d.mGreenShift, d.mBlueShift};
    int bits[3] = {d.mRedBits, d.mGreenBits, d.mBlueBits};
    uint32_t a = Channel(color.mAlpha);
    uint32_t c[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
    uint32_t amount[3];
    for (int i = 0; i < 3; ++i)
        amount[i] = ((c[i] * a) / 255) >> (8 - bits[i]);
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        for (int x = r.mX; x < r.mX + r.mWidth; ++x) {
            uint32_t p = s.Get(x, y), out = 0;
            for (int i = 0; i < 3; ++i)
                out |= (*tables[i])[((p & s.m[i]) >> shifts[i]) + amount[i]] << shifts[i];
            s.Put(x, y, out);
        }
}

// The blend of a blit, walked by the source's alpha runs; mirrored, source column k
// lands on destination column x + width - 1 - k.
inline void Blend(const SurfaceView& v, MemoryImage* src, const Rect& srcRect, int x, int y, const Color& color,
    bool mirror)
{
    const uint32_t* native = src->GetNativeBits(v.format);
    const uint8_t* indices = src->IsPalettized() ? src->GetColorIndices() : nullptr;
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
                int dx = mirror ? x + srcRect.mWidth - 1 - col : x + col, dy = y + row;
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

// A source that changes every frame, blended straight from its 32-bit bits.
inline void BlendStraight(const SurfaceView& v, MemoryImage* src, const Rect& srcRect, int x, int y)
{
    const uint32_t* bits = src->GetBits();
    const bool sixteen = v.bytes == 2;
    const bool standard = v.m[2] < v.m[1] && v.m[1] < v.m[0];
    for (int row = 0; row < srcRect.mHeight; ++row)
        for (int col = 0; col < srcRect.mWidth; ++col) {
            uint32_t s = bits[static_cast<size_t>(srcRect.mY + row) * src->mWidth + (srcRect.mX + col)];
            uint32_t sa = s >> 24;
            int dx = x + col, dy = y + row;
            uint32_t d = v.Get(dx, dy);
            uint32_t out;
            if (sixteen && standard && (v.is565 || v.is555)) {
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
            } else if (!sixteen && standard) {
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

// The additive blit: each channel through the display's clamp tables, scaled by the
// tint's premultiplied channel when the colour is not white.
inline void Add(const SurfaceView& v, const DDInterface& d, MemoryImage* src, const Rect& srcRect, int x, int y,
    const Color& color, bool mirror)
{
    const uint32_t* native = src->GetNativeBits(v.format);
    const uint8_t* indices = src->IsPalettized() ? src->GetColorIndices() : nullptr;
    auto nativeAt = [&](size_t at) { return indices ? native[indices[at]] : native[at]; };
    const std::vector<uint32_t>* tables[3] = {&d.mRedAddTable, &d.mGreenAddTable, &d.mBlueAddTable};
    int shifts[3] = {d.mRedShift, d.mGreenShift, d.mBlueShift};
    bool white = color == Color::White;
    uint32_t ca = Channel(color.mAlpha);
    uint32_t cp[3] = {Channel(color.mRed) * ca / 255, Channel(color.mGreen) * ca / 255, Channel(color.mBlue) * ca / 255};
    for (int row = 0; row < srcRect.mHeight; ++row)
        for (int col = 0; col < srcRect.mWidth; ++col) {
            uint32_t s = nativeAt(static_cast<size_t>(srcRect.mY + row) * src->mWidth + srcRect.mX + col);
            if ((s & 0xFFFFFFu) == 0)
                continue;
            int dx = mirror ? x + srcRect.mWidth - 1 - col : x + col, dy = y + row;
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

// A nearest-sample stretch (fast, or mirrored) of the native words: destination
// pixel (i, j) of the clipped rectangle takes the source pixel its 16.16 walk reaches,
// kept inside the float source rectangle, through the blit's per-pixel rules.
inline void Stretch(const SurfaceView& v, const DDInterface& d, MemoryImage* src, const Rect& destRect,
    const Rect& srcRect, const Rect& clip, int surfaceWidth, int surfaceHeight, const Color& color, int mode,
    bool mirror)
{
    FRect srcF;
    Rect dest;
    const Rect cut = clip.Intersection(Rect(0, 0, surfaceWidth, surfaceHeight));
    if (!(mirror ? GetStretchClipMirror(srcRect, cut, destRect, srcF, dest) : GetStretchClip(srcRect, cut, destRect, srcF, dest)))
        return;
    const uint32_t* native = src->GetNativeBits(v.format);
    const uint8_t* indices = src->IsPalettized() ? src->GetColorIndices() : nullptr;
    auto positions = [](int count, float from, float size, int limit) {
        const int lo = std::clamp(static_cast<int>(std::floor(from)), 0, limit - 1);
        const int hi = std::clamp(static_cast<int>(std::ceil(double(from) + size)) - 1, lo, limit - 1);
        std::vector<int> out(static_cast<size_t>(count));
        int64_t pos = static_cast<int64_t>(double(from) * 65536.0);
        const int64_t step = static_cast<int64_t>(double(size) * 65536.0 / count);
        for (int i = 0; i < count; ++i, pos += step)
            out[static_cast<size_t>(i)] = static_cast<int>(std::clamp<int64_t>(pos >> 16, lo, hi));
        return out;
    };
    const std::vector<int> cols = positions(dest.mWidth, srcF.mX, srcF.mWidth, src->mWidth);
    const std::vector<int> rows = positions(dest.mHeight, srcF.mY, srcF.mHeight, src->mHeight);
    const std::vector<uint32_t>* tables[3] = {&d.mRedAddTable, &d.mGreenAddTable, &d.mBlueAddTable};
    const int shifts[3] = {d.mRedShift, d.mGreenShift, d.mBlueShift};
    auto clamp = [&](int i, uint64_t index) {
        return (*tables[i])[static_cast<size_t>(std::min<uint64_t>(index, tables[i]->size() - 1))];
    };
    const bool white = color == Color::White;
    const uint32_t ca = Channel(color.mAlpha);
    const uint32_t premul[3] = {Channel(color.mRed) * ca / 255, Channel(color.mGreen) * ca / 255,
        Channel(color.mBlue) * ca / 255};
    const uint32_t keep = v.bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    for (int j = 0; j < dest.mHeight; ++j)
        for (int i = 0; i < dest.mWidth; ++i) {
            const size_t at = static_cast<size_t>(rows[static_cast<size_t>(j)]) * static_cast<size_t>(src->mWidth)
                + static_cast<size_t>(cols[static_cast<size_t>(i)]);
            const uint32_t n = indices ? native[indices[at]] : native[at];
            const int x = dest.mX + (mirror ? dest.mWidth - 1 - i : i), y = dest.mY + j;
            const uint32_t p = v.Get(x, y);
            uint32_t out = 0;
            if (mode == 0) {
                const uint32_t a = white ? n >> 24 : ((n >> 24) * ca) / 255;
                if (!a)
                    continue;
                for (int c = 0; c < 3; ++c) {
                    const uint64_t m = v.m[c];
                    const uint64_t part = white ? 0 : (n & m) * premul[c];
                    out |= static_cast<uint32_t>(((((p & m) * (256 - a)) + part) >> 8) & m);
                }
                out = white ? (out + n) & keep : out;
            } else {
                if (!n)
                    continue;
                for (int c = 0; c < 3; ++c) {
                    const uint64_t m = v.m[c];
                    const uint64_t index = white ? ((p & m) + (n & m)) >> shifts[c]
                                                 : ((((n & m) >> shifts[c]) * uint64_t(premul[c])) >> 8) + ((p & m) >> shifts[c]);
                    out |= clamp(c, index) << shifts[c];
                }
            }
            v.Put(x, y, out);
        }
}

} // namespace reference
} // namespace Brio
