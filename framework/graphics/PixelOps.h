#pragma once
// Per-pixel arithmetic shared by the software drawing routines. Pixels are 32-bit
// ARGB words; all products are unsigned 32-bit and "/" truncates.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/graphics/Color.h"

namespace Brio {
namespace PixelOps {

// A colour component brought into 0..255 (stored colours are not clamped).
inline uint32_t Channel(int32_t c) { return static_cast<uint32_t>(std::clamp<int32_t>(c, 0, 255)); }

inline uint32_t Pack(const Color& c)
{
    return (Channel(c.mAlpha) << 24) | (Channel(c.mRed) << 16) | (Channel(c.mGreen) << 8) | Channel(c.mBlue);
}

// Truncation toward zero that stays defined for values outside the int range.
inline int TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= -2147483648.0)
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int>(v);
}

// The new alpha of source-over-destination for weight a, and the source's share f
// of the colour. A is 0 only for weight 0 over a transparent pixel.
inline void AlphaShare(uint32_t destAlpha, uint32_t a, uint32_t& outA, uint32_t& outF)
{
    if (destAlpha == 255) { // the common opaque destination needs no division
        outA = 255;
        outF = a;
        return;
    }
    uint32_t A = destAlpha + ((255 - destAlpha) * a) / 255;
    outA = A;
    outF = A ? (a * 255) / A : 0;
}

// Source over a destination with its own alpha, packed form: red and green are
// rounded once, blue twice.
inline uint32_t Compose(uint32_t d, uint32_t s, uint32_t a)
{
    uint32_t A, f;
    AlphaShare(d >> 24, a, A, f);
    if (A == 0)
        return d;
    uint32_t nf = 256 - f;
    return (((((d & 0xFF00FF) * nf) >> 8) + (((s & 0xFF00FF) * f) >> 8)) & 0xFF00FF)
        | (((((d & 0xFF00) * nf) >> 8) + (((s & 0xFF00) * f) >> 8)) & 0xFF00) | (A << 24);
}

// The same rule with one sum per channel (fills and antialiased lines).
inline uint32_t ComposeSum(uint32_t d, uint32_t s, uint32_t a)
{
    uint32_t A, f;
    AlphaShare(d >> 24, a, A, f);
    if (A == 0)
        return d;
    uint32_t nf = 256 - f;
    uint32_t r = (((d >> 16) & 0xFF) * nf + ((s >> 16) & 0xFF) * f) >> 8;
    uint32_t g = (((d >> 8) & 0xFF) * nf + ((s >> 8) & 0xFF) * f) >> 8;
    uint32_t b = ((d & 0xFF) * nf + (s & 0xFF) * f) >> 8;
    return (A << 24) | (r << 16) | (g << 8) | b;
}

// Source over destination with the destination's own alpha, as the stretches compose:
// each product rounded down on its own.
inline uint32_t StretchOver(uint32_t d, uint32_t s, uint32_t sa)
{
    const uint32_t dA = d >> 24;
    uint32_t nA, f;
    if (dA == 255) {
        nA = 255;
        f = sa;
    } else {
        nA = dA + ((255 - dA) * sa) / 255;
        f = (sa * 255) / nA;
    }
    const uint32_t nf = 256 - f;
    auto mix = [&](int shift) { return ((((d >> shift) & 0xFF) * nf) >> 8) + ((((s >> shift) & 0xFF) * f) >> 8); };
    return (nA << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}

// Source over an opaque destination with the source pixel's own alpha; the result
// is opaque.
inline uint32_t BlendOverOpaque(uint32_t d, uint32_t s)
{
    uint32_t sa = s >> 24, nsa = 256 - sa;
    return (((((d & 0xFF00FF) * nsa) >> 8) + (((s & 0xFF00FF) * sa) >> 8)) & 0xFF00FF)
        | (((((s & 0xFF00) * sa) >> 8) + (((d & 0xFF00) * nsa) >> 8)) & 0xFF00) | 0xFF000000;
}

// 565 and 555 pixels spread into a 32-bit word with room above each field, so one
// multiply blends all three channels.
inline uint32_t Spread565(uint32_t p) { return ((p & 0x07E0u) << 16) | (p & 0xF81Fu); }
inline uint32_t Spread555(uint32_t p) { return ((p & 0x03E0u) << 16) | (p & 0x7C1Fu); }
constexpr uint32_t kM565 = 0x07E0F81Fu;
constexpr uint32_t kM555 = 0x03E07C1Fu;
inline uint32_t Fold(uint32_t w) { return ((w >> 16) | (w & 0xFFFFu)) & 0xFFFFu; }

} // namespace PixelOps
} // namespace Brio
