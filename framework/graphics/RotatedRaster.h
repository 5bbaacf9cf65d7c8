#pragma once
// The rotated blit's rasterizer, shared by memory images and display surfaces: an
// inverse mapping in 16.16 fixed point, one floating-point setup per row, spans cut
// so that every sampled 2x2 texel block lies inside the source rectangle, and
// bilinear weights folded with each texel's alpha into 8-bit coverage weights.
// Destinations supply only the pixel arithmetic.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "framework/graphics/Rect.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Brio {
namespace RotatedRaster {

// Truncation toward zero into a range that the span arithmetic can never overflow.
inline int64_t Trunc64(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int64_t>(std::clamp(v, -4.0e15, 4.0e15));
}

struct Geometry
{
    FRect bounds;        // from GetRotatedBounds
    float x, y;          // where the source rectangle's top-left lands at angle 0
    float centerX, centerY;
    double cosA, sinA;
    int32_t du, dv;      // 16.16 source steps per destination pixel
    int32_t srcW, srcH;  // the source rectangle's size

    Geometry(const FRect& r, float px, float py, const Rect& srcRect, double angle, float cx, float cy)
        : bounds(r), x(px), y(py), centerX(cx), centerY(cy), cosA(std::cos(angle)), sinA(std::sin(angle)),
          du(static_cast<int32_t>(cosA * 65536.0)), dv(static_cast<int32_t>(sinA * 65536.0)), srcW(srcRect.mWidth),
          srcH(srcRect.mHeight)
    {
    }
};

// Calls span(destY, destX, count, U, V) for each row's run of pixels, U and V being
// the 16.16 source position (within the source rectangle) of its first pixel.
template <class SpanFn> void ForEachSpan(const Geometry& g, SpanFn span)
{
    const int x0 = static_cast<int>(g.bounds.mX), y0 = static_cast<int>(g.bounds.mY);
    const int64_t lastCol = static_cast<int64_t>(g.bounds.mWidth - 1.0);
    const int64_t du = g.du, dv = g.dv;
    const int64_t S = int64_t(g.srcW) << 16, T = int64_t(g.srcH) << 16;
    const float dx = static_cast<float>(double(x0) - g.centerX - g.x);
    for (int row = 0; double(row) < double(g.bounds.mHeight); ++row) {
        const int Y = y0 + row;
        const float dy = static_cast<float>(double(Y) - g.centerY - g.y);
        const double u = g.centerX + double(dx) * g.cosA - double(dy) * g.sinA;
        const double v = g.centerY + double(dx) * g.sinA + double(dy) * g.cosA;
        int64_t U = Trunc64(u * 65536.0), V = Trunc64(v * 65536.0);
        int64_t first = 0, last = lastCol;
        if (du < 0) {
            if (U < 0)
                continue;
            int64_t f = (S - U - 0x27FFF) / du;
            if (f >= 0)
                first = f;
            last = std::min(last, (0x7FFF - U) / du);
        } else if (du > 0) {
            if (U >= S - 0x10000)
                continue;
            int64_t f = (0x10000 - U) / du;
            if (f > 0)
                first = f;
            last = std::min(last, (S - U - 0x17FFF) / du);
        } else if (!(U >= 0 && U < S - 0x10000)) {
            continue;
        }
        if (dv < 0) {
            if (V < 0)
                continue;
            first = std::max(first, (T - V - 0x27FFF) / dv);
            last = std::min(last, -(V / dv));
        } else if (dv > 0) {
            if (V >= T - 0x10000)
                continue;
            first = std::max(first, (0x10000 - V) / dv);
            last = std::min(last, (T - V - 0x17FFF) / dv);
        } else if (!(V >= 0 && V < T - 0x10000)) {
            continue;
        }
        if (first > last)
            continue;
        U += first * du;
        V += first * dv;
        span(Y, x0 + static_cast<int>(first), static_cast<int>(last - first + 1), static_cast<int32_t>(U),
            static_cast<int32_t>(V));
    }
}

// One bilinear sample: the summed coverage weight (0 to 254) and the weighted
// channel sums (0 to 65025 each).
struct Sample
{
    uint32_t W, R, G, B;
};

// The texels of the source rectangle, straight from 32-bit bits or through a palette.
struct BitsTexels
{
    const uint32_t* origin; // the source rectangle's top-left texel
    size_t stride;
    void Quad(int32_t ix, int32_t iy, uint32_t q[4]) const
    {
        const uint32_t* p = origin + static_cast<size_t>(iy) * stride + static_cast<size_t>(ix);
        q[0] = p[0];
        q[1] = p[1];
        q[2] = p[stride];
        q[3] = p[stride + 1];
    }
};

struct PaletteTexels
{
    const uint32_t* table;
    const uint8_t* origin;
    size_t stride;
    void Quad(int32_t ix, int32_t iy, uint32_t q[4]) const
    {
        const uint8_t* p = origin + static_cast<size_t>(iy) * stride + static_cast<size_t>(ix);
        q[0] = table[p[0]];
        q[1] = table[p[1]];
        q[2] = table[p[stride]];
        q[3] = table[p[stride + 1]];
    }
};

// kScaleAlpha folds the colour's alpha into each weight (normal mode with a colour).
template <bool kScaleAlpha, class Texels>
inline Sample SampleAt(const Texels& texels, int32_t U, int32_t V, uint32_t colourAlpha)
{
    uint32_t q[4];
    texels.Quad(U >> 16, V >> 16, q);
    const uint32_t fu = (static_cast<uint32_t>(U) & 0xFFFEu) + 1, fv = (static_cast<uint32_t>(V) & 0xFFFEu) + 1;
    const uint32_t gu = 65536 - fu, gv = 65536 - fv;
    uint32_t w[4] = {
        (((gu * gv) >> 16) * (q[0] >> 24)) >> 16,
        (((fu * gv) >> 16) * (q[1] >> 24)) >> 16,
        (((gu * fv) >> 16) * (q[2] >> 24)) >> 16,
        (((fu * fv) >> 16) * (q[3] >> 24)) >> 16,
    };
    if (kScaleAlpha)
        for (uint32_t& wi : w)
            wi = (wi * colourAlpha) >> 8;
    Sample s{w[0] + w[1] + w[2] + w[3], 0, 0, 0};
#if defined(__SSE2__)
    // Weights of at most 254 over 8-bit channels: every product and the sum of the
    // four fit 16-bit lanes exactly.
    const __m128i zero = _mm_setzero_si128();
    auto pairOf = [&](int i) {
        __m128i v = _mm_cvtsi32_si128(static_cast<int>(w[i] | (w[i + 1] << 16)));
        v = _mm_unpacklo_epi16(v, v);
        return _mm_unpacklo_epi32(v, v);
    };
    __m128i t01 = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(q[1]), static_cast<int>(q[0])), zero);
    __m128i t23 = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(q[3]), static_cast<int>(q[2])), zero);
    __m128i p = _mm_add_epi16(_mm_mullo_epi16(t01, pairOf(0)), _mm_mullo_epi16(t23, pairOf(2)));
    p = _mm_add_epi16(p, _mm_srli_si128(p, 8));
    s.B = static_cast<uint32_t>(_mm_extract_epi16(p, 0));
    s.G = static_cast<uint32_t>(_mm_extract_epi16(p, 1));
    s.R = static_cast<uint32_t>(_mm_extract_epi16(p, 2));
#else
    for (int i = 0; i < 4; ++i) {
        s.R += ((q[i] >> 16) & 0xFF) * w[i];
        s.G += ((q[i] >> 8) & 0xFF) * w[i];
        s.B += (q[i] & 0xFF) * w[i];
    }
#endif
    return s;
}

// Runs a span: plot(index, sample) for its pixels in order.
template <bool kScaleAlpha, class Texels, class Plot>
inline void RunSpan(const Texels& texels, int32_t U, int32_t V, int32_t du, int32_t dv, int count,
    uint32_t colourAlpha, Plot plot)
{
    for (int i = 0; i < count; ++i, U += du, V += dv)
        plot(i, SampleAt<kScaleAlpha>(texels, U, V, colourAlpha));
}

} // namespace RotatedRaster
} // namespace Brio
