// Per-pixel operations of the fill functions: the texel fetches, the bilinear sampler,
// the channel product and the opaque and translucent stores of each destination format.
// All work on packed 32-bit words; every shift truncates, nothing is rounded.
#pragma once

#include "swtri/SWTriInternal.h"

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Brio {

// Each channel of w times its factor, shifted down by 8, formed in place in the word.
inline uint32_t SWTriChannelProduct(uint32_t w, uint32_t fr, uint32_t fg, uint32_t fb)
{
    return ((((w & 0xFF0000u) * fr) & 0xFF000000u) | (((w & 0xFF00u) * fg) & 0xFF0000u) |
            (((w & 0xFFu) * fb) & 0xFF00u)) >>
           8;
}

// ceil(2^32 / q) for q = 1..256: (n * m) >> 32 equals n / q for every n below 2^17.
struct SWTriReciprocals {
    std::array<uint64_t, 257> m{};
    constexpr SWTriReciprocals()
    {
        for (uint64_t q = 1; q <= 256; ++q)
            m[q] = ((uint64_t{1} << 32) + q - 1) / q;
    }
};
inline constexpr SWTriReciprocals kSWTriReciprocals{};

// Nearest texel. Inside: the caller has checked that the position lies on the texture;
// otherwise the column and row are clamped to it.
template <bool Inside>
inline uint32_t SWTriFetchNearest(const SWTriTextureInfo& tex, uint32_t u, uint32_t v)
{
    int32_t col = static_cast<int32_t>(u) >> 16;
    int32_t row = static_cast<int32_t>(v) >> 16;
    if (!Inside) {
        col = col < 0 ? 0 : (col >= tex.width ? tex.width - 1 : col);
        row = row < 0 ? 0 : (row >= tex.height ? tex.height - 1 : row);
    }
    return tex.bits[static_cast<ptrdiff_t>(row) * tex.width + col];
}

struct SWTriSample {
    uint32_t color;    // 0x00RRGGBB, weighted by the texels' alphas
    uint32_t coverage; // 0 to 254
};

// The 2 x 2 texels whose cell holds (su, sv); a neighbour outside the texture reads as
// transparent. Inside: the caller has checked that all four lie on it.
template <bool Inside>
inline void SWTriFetchQuad(const SWTriTextureInfo& tex, uint32_t su, uint32_t sv, uint32_t& t00, uint32_t& t10,
                           uint32_t& t01, uint32_t& t11)
{
    const int32_t cu = static_cast<int32_t>(su) >> 16;
    const int32_t cv = static_cast<int32_t>(sv) >> 16;
    if (Inside) {
        const uint32_t* p = tex.bits + static_cast<ptrdiff_t>(cv) * tex.width + cu;
        t00 = p[0];
        t10 = p[1];
        t01 = p[tex.width];
        t11 = p[tex.width + 1];
    } else {
        const bool c0 = static_cast<uint32_t>(cu) < static_cast<uint32_t>(tex.width);
        const bool c1 = static_cast<uint32_t>(cu + 1) < static_cast<uint32_t>(tex.width);
        const bool r0 = static_cast<uint32_t>(cv) < static_cast<uint32_t>(tex.height);
        const bool r1 = static_cast<uint32_t>(cv + 1) < static_cast<uint32_t>(tex.height);
        const ptrdiff_t i0 = static_cast<ptrdiff_t>(cv) * tex.width + cu;
        const ptrdiff_t i1 = i0 + tex.width;
        t00 = (r0 && c0) ? tex.bits[i0] : 0;
        t10 = (r0 && c1) ? tex.bits[i0 + 1] : 0;
        t01 = (r1 && c0) ? tex.bits[i1] : 0;
        t11 = (r1 && c1) ? tex.bits[i1 + 1] : 0;
    }
}

// Bilinear sample around (su, sv), the sample point already moved back by half a texel:
// each texel weighs by its bilinear weight times its own alpha, so the colour comes out
// weighted by alpha and the weights sum to a coverage. Written out in 32-bit words.
template <bool Inside>
inline SWTriSample SWTriSampleBilinearScalar(const SWTriTextureInfo& tex, uint32_t su, uint32_t sv)
{
    // Odd fractions keep every bilinear product below 2^32.
    const uint32_t fx = (su & 0xFFFEu) + 1;
    const uint32_t fy = (sv & 0xFFFEu) + 1;
    uint32_t t00, t10, t01, t11;
    SWTriFetchQuad<Inside>(tex, su, sv, t00, t10, t01, t11);
    const uint32_t p00 = (65536 - fx) * (65536 - fy);
    const uint32_t p10 = fx * (65536 - fy);
    const uint32_t p01 = (65536 - fx) * fy;
    const uint32_t p11 = fx * fy;
    const uint32_t w00 = ((p00 >> 16) * (t00 >> 24)) >> 16;
    const uint32_t w10 = ((p10 >> 16) * (t10 >> 24)) >> 16;
    const uint32_t w01 = ((p01 >> 16) * (t01 >> 24)) >> 16;
    const uint32_t w11 = ((p11 >> 16) * (t11 >> 24)) >> 16;
    // Red and blue share one product: each lane's sum stays below 2^16.
    const uint32_t rb = (t00 & 0xFF00FFu) * w00 + (t10 & 0xFF00FFu) * w10 + (t01 & 0xFF00FFu) * w01 +
                        (t11 & 0xFF00FFu) * w11;
    const uint32_t g = (t00 & 0xFF00u) * w00 + (t10 & 0xFF00u) * w10 + (t01 & 0xFF00u) * w01 + (t11 & 0xFF00u) * w11;
    return {((rb >> 8) & 0xFF00FFu) | ((g >> 8) & 0xFF00u), w00 + w10 + w01 + w11};
}

#if defined(__SSE2__)
constexpr bool kSWTriVector = true;

// The 2 x 2 texels of a sample as 16-bit lanes: top holds t00 then t10, bottom t01
// then t11, each as b g r a. Inside, the two pairs are two 8-byte loads.
template <bool Inside>
inline void SWTriFetchQuadLanes(const SWTriTextureInfo& tex, uint32_t su, uint32_t sv, __m128i& top, __m128i& bottom)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i upper, lower;
    if (Inside) {
        const uint32_t* p = tex.bits + static_cast<ptrdiff_t>(static_cast<int32_t>(sv) >> 16) * tex.width +
                            (static_cast<int32_t>(su) >> 16);
        upper = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        lower = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + tex.width));
    } else {
        uint32_t t00, t10, t01, t11;
        SWTriFetchQuad<false>(tex, su, sv, t00, t10, t01, t11);
        upper = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t00)), _mm_cvtsi32_si128(static_cast<int>(t10)));
        lower = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t01)), _mm_cvtsi32_si128(static_cast<int>(t11)));
    }
    top = _mm_unpacklo_epi8(upper, zero);
    bottom = _mm_unpacklo_epi8(lower, zero);
}

// True when all four texels have alpha 0: every weight, and so the coverage, is 0.
inline bool SWTriQuadClear(__m128i top, __m128i bottom)
{
    const __m128i alpha = _mm_or_si128(top, bottom);
    return (_mm_movemask_epi8(_mm_cmpeq_epi16(alpha, _mm_setzero_si128())) & 0xC0C0) == 0xC0C0;
}

// The same sample with the channels in 16-bit lanes: lanes 0 to 2 hold blue, green
// and red of the filtered colour. Every quantity fits its lane: (p >> 16) is the high
// half of a 16 x 16 product, each weight the high half of that times an alpha, and a
// channel's four products sum to at most 255 * 254. So it equals the scalar form.
inline __m128i SWTriFilterLanes(__m128i top, __m128i bottom, uint32_t su, uint32_t sv, uint32_t& coverage)
{
    const uint32_t fx = (su & 0xFFFEu) + 1;
    const uint32_t fy = (sv & 0xFFFEu) + 1;
    // left four times, then right four times; the two row weights each in every lane.
    const __m128i lr = _mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>((65536 - fx) | fx << 16)), 0x50);
    const __m128i x = _mm_unpacklo_epi32(lr, lr);
    const __m128i ys = _mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>((65536 - fy) | fy << 16)), 0x50);
    const __m128i bTop = _mm_mulhi_epu16(x, _mm_shuffle_epi32(ys, 0x00));
    const __m128i bBottom = _mm_mulhi_epu16(x, _mm_shuffle_epi32(ys, 0x55));
    const __m128i aTop = _mm_shufflehi_epi16(_mm_shufflelo_epi16(top, 0xFF), 0xFF);
    const __m128i aBottom = _mm_shufflehi_epi16(_mm_shufflelo_epi16(bottom, 0xFF), 0xFF);
    const __m128i wTop = _mm_mulhi_epu16(bTop, aTop);
    const __m128i wBottom = _mm_mulhi_epu16(bBottom, aBottom);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, wTop), _mm_mullo_epi16(bottom, wBottom));
    const __m128i total = _mm_add_epi16(sum, _mm_shuffle_epi32(sum, 0x4E));
    const __m128i weights = _mm_add_epi16(wTop, wBottom);
    coverage = static_cast<uint32_t>(_mm_extract_epi16(_mm_add_epi16(weights, _mm_shuffle_epi32(weights, 0x4E)), 0));
    return _mm_srli_epi16(total, 8);
}

template <bool Inside>
inline __m128i SWTriSampleLanes(const SWTriTextureInfo& tex, uint32_t su, uint32_t sv, uint32_t& coverage)
{
    __m128i top, bottom;
    SWTriFetchQuadLanes<Inside>(tex, su, sv, top, bottom);
    return SWTriFilterLanes(top, bottom, su, sv, coverage);
}

// Lanes back to a 0x00RRGGBB word.
inline uint32_t SWTriPackLanes(__m128i lanes)
{
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, _mm_setzero_si128()))) & 0xFFFFFFu;
}

// (channel * factor) >> 8 in every lane, as the channel product does in place.
inline __m128i SWTriLaneProduct(__m128i lanes, __m128i factors)
{
    return _mm_srli_epi16(_mm_mullo_epi16(lanes, factors), 8);
}

// The premultiplied 0x8888 blend with the source in lanes. The destination terms fit
// 16-bit lanes; the sums, up to 17 bits, are divided in 32-bit lanes by the same
// reciprocals, and packing saturates each quotient at 255.
[[gnu::always_inline]] inline uint32_t SWTriBlend8888Lanes(uint32_t d, __m128i source, uint32_t sa)
{
    const uint32_t da = d >> 24;
    const uint32_t isa = 256 - sa;
    const uint32_t q = 256 - (((256 - da) * isa) >> 8);
    if (q == 0)
        return d;
    const __m128i zero = _mm_setzero_si128();
    const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
    const __m128i weighted = _mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(dst, _mm_set1_epi16(static_cast<short>(da))), 8),
                                             _mm_set1_epi16(static_cast<short>(isa)));
    if (q == 256) {
        // Over an opaque pixel the divisor is 256: (w + s * 256) / 256 is w / 256 + s,
        // which fits the 16-bit lanes.
        const __m128i sum = _mm_add_epi16(_mm_srli_epi16(weighted, 8), source);
        return 0xFF000000u | (static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero))) & 0xFFFFFFu);
    }
    const __m128i n = _mm_add_epi32(_mm_unpacklo_epi16(weighted, zero), _mm_unpacklo_epi16(_mm_slli_epi16(source, 8), zero));
    __m128i quotient;
    if (q == 1) {
        quotient = n;
    } else {
        const __m128i m = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(kSWTriReciprocals.m[q])));
        const __m128i even = _mm_srli_epi64(_mm_mul_epu32(n, m), 32);                  // lanes 0, 2
        const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(n, 32), m);                   // lanes 1, 3 in high halves
        quotient = _mm_or_si128(even, _mm_and_si128(odd, _mm_set_epi32(-1, 0, -1, 0)));
    }
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(quotient, zero), zero);
    return ((q - 1) << 24) | (static_cast<uint32_t>(_mm_cvtsi128_si32(bytes)) & 0xFFFFFFu);
}
#else
constexpr bool kSWTriVector = false;
#endif

// The filtered colour as a word, through the lanes where the processor has them.
template <bool Inside>
inline SWTriSample SWTriSampleBilinear(const SWTriTextureInfo& tex, uint32_t su, uint32_t sv)
{
#if defined(__SSE2__)
    SWTriSample s;
    s.color = SWTriPackLanes(SWTriSampleLanes<Inside>(tex, su, sv, s.coverage));
    return s;
#else
    return SWTriSampleBilinearScalar<Inside>(tex, su, sv);
#endif
}

// Packing a 0x00RRGGBB colour into the 16-bit layouts: the top bits of each channel.
inline uint32_t SWTriPack565(uint32_t c)
{
    return ((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu);
}

inline uint32_t SWTriPack555(uint32_t c)
{
    return ((c >> 9) & 0x7C00u) | ((c >> 6) & 0x03E0u) | ((c >> 3) & 0x001Fu);
}

// Translucent store over 32-bit ARGB: the source, weighted by sa/256, over the
// destination weighted by its own alpha, divided by the new coverage so the stored
// colour is again unweighted. Premultiplied: the source channels already carry sa.
template <bool Premultiplied>
inline uint32_t SWTriBlend8888(uint32_t d, uint32_t s, uint32_t sa)
{
    const uint32_t da = d >> 24;
    const uint32_t isa = 256 - sa;
    const uint32_t q = 256 - (((256 - da) * isa) >> 8);
    if (q == 0) // nothing over nothing: the pixel keeps what it has
        return d;
    const uint64_t m = kSWTriReciprocals.m[q];
    auto channel = [&](int shift) {
        const uint32_t dc = (d >> shift) & 0xFFu;
        const uint32_t sc = (s >> shift) & 0xFFu;
        const uint32_t n = ((dc * da) >> 8) * isa + (Premultiplied ? sc << 8 : (sc * sa) & 0xFF00u);
        const uint32_t c = static_cast<uint32_t>((n * m) >> 32);
        return (c > 255 ? 255u : c) << shift; // a quotient of 256 (only over alpha 0) would wrap to black
    };
    return ((q - 1) << 24) | channel(16) | channel(8) | channel(0);
}

// Translucent store over 32-bit RGB: every destination pixel counts as opaque.
template <bool Premultiplied>
inline uint32_t SWTriBlend888(uint32_t d, uint32_t s, uint32_t sa)
{
    const uint32_t w = 255 - sa;
    const uint32_t dst = ((((d & 0xFF00FFu) * w) >> 8) & 0xFF00FFu) | ((((d & 0xFF00u) * w) >> 8) & 0xFF00u);
    const uint32_t src = Premultiplied ? (s & 0xFFFFFFu)
                                       : (((((s & 0xFF00FFu) * sa) >> 8) & 0xFF00FFu) |
                                          ((((s & 0xFF00u) * sa) >> 8) & 0xFF00u));
    return (dst + src) | 0xFF000000u;
}

// Translucent stores over the 16-bit layouts: the packed destination fields scaled by
// one 5-bit weight, plus the packed weighted source.
template <bool Premultiplied>
inline uint32_t SWTriBlend565(uint32_t d, uint32_t s, uint32_t sa)
{
    const uint32_t k = (255 - sa) >> 3;
    const uint32_t dst = ((((d & 0xF81Fu) * k) >> 5) & 0xF81Fu) | ((((d & 0x07E0u) * k) >> 5) & 0x07E0u);
    if (Premultiplied)
        return dst + SWTriPack565(s);
    const uint32_t rb = (((s & 0xFF00FFu) * sa) >> 8) & 0xFF00FFu;
    return dst + (((rb >> 8) & 0xF800u) | ((rb >> 3) & 0x001Fu) | ((((s & 0xFF00u) * sa) >> 13) & 0x07E0u));
}

template <bool Premultiplied>
inline uint32_t SWTriBlend555(uint32_t d, uint32_t s, uint32_t sa)
{
    const uint32_t k = (255 - sa) >> 3;
    const uint32_t dst = ((((d & 0x7C1Fu) * k) >> 5) & 0x7C1Fu) | ((((d & 0x03E0u) * k) >> 5) & 0x03E0u);
    if (Premultiplied)
        return dst + SWTriPack555(s);
    const uint32_t rb = (((s & 0xFF00FFu) * sa) >> 8) & 0xFF00FFu;
    return dst + (((rb >> 9) & 0x7C00u) | ((rb >> 3) & 0x001Fu) | ((((s & 0xFF00u) * sa) >> 14) & 0x03E0u));
}

// The stores of one destination block, as the fill template uses them.
template <int Block>
struct SWTriFormat;

template <>
struct SWTriFormat<SWTriBlock8888> {
    using Pixel = uint32_t;
    static Pixel Opaque(uint32_t c) { return c | 0xFF000000u; }
    template <bool P>
    static Pixel Blend(Pixel d, uint32_t s, uint32_t sa)
    {
#if defined(__SSE2__)
        // The straight source term ((c * sa) >> 8) * 256 is the premultiplied term of
        // (c * sa) >> 8, so both go through the lanes.
        __m128i lanes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(s)), _mm_setzero_si128());
        if (!P)
            lanes = SWTriLaneProduct(lanes, _mm_set1_epi16(static_cast<short>(sa)));
        return SWTriBlend8888Lanes(d, lanes, sa);
#else
        return SWTriBlend8888<P>(d, s, sa);
#endif
    }
};

template <>
struct SWTriFormat<SWTriBlock888> {
    using Pixel = uint32_t;
    static Pixel Opaque(uint32_t c) { return c | 0xFF000000u; }
    template <bool P>
    static Pixel Blend(Pixel d, uint32_t s, uint32_t sa) { return SWTriBlend888<P>(d, s, sa); }
};

template <>
struct SWTriFormat<SWTriBlock565> {
    using Pixel = uint16_t;
    static Pixel Opaque(uint32_t c) { return static_cast<Pixel>(SWTriPack565(c)); }
    template <bool P>
    static Pixel Blend(Pixel d, uint32_t s, uint32_t sa) { return static_cast<Pixel>(SWTriBlend565<P>(d, s, sa)); }
};

template <>
struct SWTriFormat<SWTriBlock555> {
    using Pixel = uint16_t;
    static Pixel Opaque(uint32_t c) { return static_cast<Pixel>(SWTriPack555(c)); }
    template <bool P>
    static Pixel Blend(Pixel d, uint32_t s, uint32_t sa) { return static_cast<Pixel>(SWTriBlend555<P>(d, s, sa)); }
};

} // namespace Brio
