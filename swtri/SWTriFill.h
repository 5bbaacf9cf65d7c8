// The one template from which every fill function is made: the destination block and
// the feature bits are template arguments, so each variant holds only its own stages
// and its pixel loop tests no feature. Included only by the files that instantiate it.
#pragma once

#include "swtri/SWTriInternal.h"
#include "swtri/SWTriPixel.h"
#include "swtri/SWTriSetup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Brio {

namespace swtri_detail {

inline uint32_t Clamp255(int32_t v)
{
    return v < 0 ? 0u : (v > 255 ? 255u : static_cast<uint32_t>(v));
}

int64_t FloorDiv(int64_t a, int64_t b); // b != 0
int64_t CeilDiv(int64_t a, int64_t b);  // b != 0

// Narrows first..last to the pixels i of a span whose value start + i * step lies
// within lo..hi, worked out exactly; first > last when there are none.
inline void SpanWithin(int32_t start, int32_t step, int64_t lo, int64_t hi, int64_t& first, int64_t& last)
{
    if (step == 0) {
        if (start < lo || start > hi) {
            first = 0;
            last = -1;
        }
        return;
    }
    // The values are linear in i: when both ends lie within, every pixel between does.
    const int64_t atFirst = start + first * step, atLast = start + last * step;
    if (first <= last && atFirst >= lo && atFirst <= hi && atLast >= lo && atLast <= hi)
        return;
    int64_t a, b;
    if (step > 0) {
        a = CeilDiv(lo - start, step);
        b = FloorDiv(hi - start, step);
    } else {
        a = CeilDiv(hi - start, step);
        b = FloorDiv(lo - start, step);
    }
    first = std::max(first, a);
    last = std::min(last, b);
}

// One textured pixel after its fetch: colour c (the texel, or the filtered colour) with
// texture alpha ta and the colour factors, skipped, stored opaque or blended.
template <int Block, unsigned Features>
inline void ShadeTexel(typename SWTriFormat<Block>::Pixel& dst, uint32_t c, uint32_t ta, uint32_t fa, uint32_t fr,
                       uint32_t fg, uint32_t fb)
{
    using Format = SWTriFormat<Block>;
    constexpr bool kFiltered = (Features & SWTriFiltered) != 0;
    constexpr bool kTextureAlpha = (Features & SWTriTextureAlpha) != 0;
    constexpr bool kFactor = (Features & (SWTriGlobalColor | SWTriVertexColor)) != 0;
    if (kTextureAlpha && ta <= 8)
        return;
    uint32_t src = c;
    uint32_t sa;
    if (kFactor) {
        src = SWTriChannelProduct(c, fr, fg, fb);
        sa = (fa * (kTextureAlpha ? ta : 255u)) >> 8;
        if (kFiltered) // keep the filtered colour weighted by the whole source alpha
            src = SWTriChannelProduct(src, fa, fa, fa);
    } else if (kTextureAlpha) {
        sa = ta;
    } else {
        dst = Format::Opaque(src);
        return;
    }
    if (sa >= 240) {
        dst = Format::Opaque(src);
        return;
    }
    if (sa == 0) // an invisible source changes nothing
        return;
    dst = Format::template Blend<kFiltered>(dst, src, sa);
}

#if defined(__SSE2__)
// ShadeTexel for a filtered colour held in 16-bit lanes, the colour stages done in
// the lanes too; the same arithmetic channel for channel.
template <int Block, unsigned Features>
inline void ShadeFilteredLanes(typename SWTriFormat<Block>::Pixel& dst, __m128i c, uint32_t ta, __m128i factors,
                               uint32_t fa)
{
    using Format = SWTriFormat<Block>;
    constexpr bool kTextureAlpha = (Features & SWTriTextureAlpha) != 0;
    constexpr bool kFactor = (Features & (SWTriGlobalColor | SWTriVertexColor)) != 0;
    if (kTextureAlpha && ta <= 8)
        return;
    __m128i src = c;
    uint32_t sa;
    if (kFactor) {
        src = SWTriLaneProduct(SWTriLaneProduct(c, factors), _mm_set1_epi16(static_cast<short>(fa)));
        sa = (fa * (kTextureAlpha ? ta : 255u)) >> 8;
    } else if (kTextureAlpha) {
        sa = ta;
    } else {
        dst = Format::Opaque(SWTriPackLanes(src));
        return;
    }
    if (sa >= 240) {
        dst = Format::Opaque(SWTriPackLanes(src));
        return;
    }
    if (sa == 0)
        return;
    if (Block == SWTriBlock8888)
        dst = static_cast<typename Format::Pixel>(SWTriBlend8888Lanes(dst, src, sa));
    else
        dst = Format::template Blend<true>(dst, SWTriPackLanes(src), sa);
}
#endif

// The interpolants of a span at its current pixel, and their steps.
struct SpanState {
    uint32_t u, v;
    uint32_t colour[4]; // a, r, g, b
};

#if defined(__SSE2__)
// Four 0x00RRGGBB colours in 32-bit lanes packed to a 16-bit layout, each left in the
// low half of its lane and sign-extended, so that a signed pack keeps all 16 bits.
template <int Block>
inline __m128i PackLanes16(__m128i c)
{
    constexpr bool k565 = Block == SWTriBlock565;
    const __m128i red = _mm_set1_epi32(k565 ? 0xF800 : 0x7C00);
    const __m128i green = _mm_set1_epi32(k565 ? 0x07E0 : 0x03E0);
    const __m128i blue = _mm_set1_epi32(0x001F);
    const __m128i w = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(c, k565 ? 8 : 9), red),
                                                _mm_and_si128(_mm_srli_epi32(c, k565 ? 5 : 6), green)),
                                   _mm_and_si128(_mm_srli_epi32(c, 3), blue));
    return _mm_srai_epi32(_mm_slli_epi32(w, 16), 16);
}

// The opaque copy of nearest texels, four or eight pixels a store: the fetches stay
// one by one (fetch(i) is the texel of pixel i), the alpha or the packing and the
// store go through the lanes.
template <int Block, typename Fetch>
inline void CopyNearestLanes(typename SWTriFormat<Block>::Pixel* p, int32_t n, Fetch&& fetch)
{
    using Format = SWTriFormat<Block>;
    auto four = [&](uint32_t i) {
        return _mm_set_epi32(static_cast<int>(fetch(i + 3)), static_cast<int>(fetch(i + 2)),
                             static_cast<int>(fetch(i + 1)), static_cast<int>(fetch(i)));
    };
    uint32_t i = 0;
    const uint32_t count = static_cast<uint32_t>(n);
    if constexpr (sizeof(typename Format::Pixel) == 4) {
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 4 <= count; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_or_si128(four(i), alpha));
    } else {
        for (; i + 8 <= count; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                             _mm_packs_epi32(PackLanes16<Block>(four(i)), PackLanes16<Block>(four(i + 4))));
    }
    for (; i < count; ++i)
        p[i] = Format::Opaque(fetch(i));
}
#endif

template <int Block, unsigned Features, bool Inside, bool Vector>
inline void TexturedSpan(typename SWTriFormat<Block>::Pixel* p, int32_t n, const SWTriTextureInfo& tex,
                         SpanState& s, const SpanState& step, const SWTriColor& global)
{
    constexpr bool kFiltered = (Features & SWTriFiltered) != 0;
    constexpr bool kGlobal = (Features & SWTriGlobalColor) != 0;
    constexpr bool kVertex = (Features & SWTriVertexColor) != 0;
    using Format = SWTriFormat<Block>;
    const uint32_t ga = Clamp255(global.a), gr = Clamp255(global.r), gg = Clamp255(global.g), gb = Clamp255(global.b);
    uint32_t u = s.u, v = s.v;
    uint32_t ca = s.colour[0], cr = s.colour[1], cg = s.colour[2], cb = s.colour[3];
#if defined(__SSE2__)
    if constexpr (Features == SWTriTextured && Inside && Vector) {
        const uint32_t du = step.u, dv = step.v;
        const uint32_t* const bits = tex.bits;
        const ptrdiff_t width = tex.width;
        if (dv == 0) { // a quad upright on the screen: the texel row is fixed
            const uint32_t* const line = bits + (static_cast<int32_t>(v) >> 16) * width;
            CopyNearestLanes<Block>(p, n, [line, u, du](uint32_t i) {
                return line[static_cast<int32_t>(u + i * du) >> 16];
            });
        } else {
            CopyNearestLanes<Block>(p, n, [bits, width, u, v, du, dv](uint32_t i) {
                return bits[(static_cast<int32_t>(v + i * dv) >> 16) * width + (static_cast<int32_t>(u + i * du) >> 16)];
            });
        }
        s.u = u + static_cast<uint32_t>(n) * du;
        s.v = v + static_cast<uint32_t>(n) * dv;
        return;
    }
    // Nearest texels times one set of factors, the vertex colours or the global colour:
    // the interpolants step in 32-bit lanes and the products, alpha's among them, are
    // formed in 16-bit lanes, the same truncations as the word form.
    if constexpr (!kFiltered && kVertex != kGlobal && Vector) {
        constexpr bool kTextureAlpha = (Features & SWTriTextureAlpha) != 0;
        const __m128i zero = _mm_setzero_si128();
        const __m128i opaque = _mm_cvtsi32_si128(kTextureAlpha ? 0 : static_cast<int>(0xFF000000u));
        const __m128i globalFactors = _mm_set_epi16(0, 0, 0, 0, static_cast<short>(ga), static_cast<short>(gr),
                                                    static_cast<short>(gg), static_cast<short>(gb));
        __m128i colour = _mm_set_epi32(static_cast<int>(ca), static_cast<int>(cr), static_cast<int>(cg),
                                       static_cast<int>(cb));
        const __m128i colourStep =
            _mm_set_epi32(static_cast<int>(step.colour[0]), static_cast<int>(step.colour[1]),
                          static_cast<int>(step.colour[2]), static_cast<int>(step.colour[3]));
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t texel = SWTriFetchNearest<Inside>(tex, u, v);
            u += step.u;
            v += step.v;
            __m128i factors = globalFactors;
            if (kVertex) {
                factors = _mm_packs_epi32(_mm_srli_epi32(colour, 16), zero);
                colour = _mm_add_epi32(colour, colourStep);
            }
            if (kTextureAlpha && (texel >> 24) <= 8)
                continue;
            const __m128i lanes = SWTriLaneProduct(
                _mm_unpacklo_epi8(_mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(texel)), opaque), zero), factors);
            const uint32_t sa = static_cast<uint32_t>(_mm_extract_epi16(lanes, 3));
            if (sa >= 240)
                p[i] = Format::Opaque(SWTriPackLanes(lanes));
            else if (sa != 0)
                p[i] = Format::template Blend<false>(p[i], SWTriPackLanes(lanes), sa);
        }
        if (kVertex) {
            alignas(16) uint32_t c[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(c), colour);
            cb = c[0];
            cg = c[1];
            cr = c[2];
            ca = c[3];
        }
        n = 0; // done: only the state is left to hand back
    }
    if constexpr (kFiltered && Vector) {
        const __m128i globalFactors = _mm_set_epi16(0, 0, 0, 0, static_cast<short>(ga), static_cast<short>(gr),
                                                    static_cast<short>(gg), static_cast<short>(gb));
        constexpr bool kTextureAlpha = (Features & SWTriTextureAlpha) != 0;
        for (int32_t i = 0; i < n; ++i) {
            __m128i top, bottom;
            SWTriFetchQuadLanes<Inside>(tex, u, v, top, bottom);
            // Four clear texels cover nothing: the pixel is left as it is.
            if (!kTextureAlpha || !SWTriQuadClear(top, bottom)) {
                uint32_t ta;
                const __m128i c = SWTriFilterLanes(top, bottom, u, v, ta);
                __m128i factors = globalFactors;
                uint32_t fa = ga;
                if (kVertex) {
                    uint32_t fr, fg, fb;
                    if (kGlobal) {
                        fa = (ga * ca) >> 24;
                        fr = (gr * cr) >> 24;
                        fg = (gg * cg) >> 24;
                        fb = (gb * cb) >> 24;
                    } else {
                        fa = ca >> 16;
                        fr = cr >> 16;
                        fg = cg >> 16;
                        fb = cb >> 16;
                    }
                    factors = _mm_set_epi16(0, 0, 0, 0, static_cast<short>(fa), static_cast<short>(fr),
                                            static_cast<short>(fg), static_cast<short>(fb));
                }
                ShadeFilteredLanes<Block, Features>(p[i], c, ta, factors, fa);
            }
            if (kVertex) {
                ca += step.colour[0];
                cr += step.colour[1];
                cg += step.colour[2];
                cb += step.colour[3];
            }
            u += step.u;
            v += step.v;
        }
        n = 0; // done: only the state is left to hand back
    }
#endif
    for (int32_t i = 0; i < n; ++i) {
        uint32_t c, ta;
        if (kFiltered) {
            const SWTriSample f = SWTriSampleBilinear<Inside>(tex, u, v);
            c = f.color;
            ta = f.coverage;
        } else {
            c = SWTriFetchNearest<Inside>(tex, u, v);
            ta = c >> 24;
        }
        uint32_t fa = 0, fr = 0, fg = 0, fb = 0;
        if (kVertex && kGlobal) {
            fa = (ga * ca) >> 24;
            fr = (gr * cr) >> 24;
            fg = (gg * cg) >> 24;
            fb = (gb * cb) >> 24;
        } else if (kVertex) {
            fa = ca >> 16;
            fr = cr >> 16;
            fg = cg >> 16;
            fb = cb >> 16;
        } else if (kGlobal) {
            fa = ga;
            fr = gr;
            fg = gg;
            fb = gb;
        }
        ShadeTexel<Block, Features>(p[i], c, ta, fa, fr, fg, fb);
        u += step.u;
        v += step.v;
        if (kVertex) {
            ca += step.colour[0];
            cr += step.colour[1];
            cg += step.colour[2];
            cb += step.colour[3];
        }
    }
    s.u = u;
    s.v = v;
    s.colour[0] = ca;
    s.colour[1] = cr;
    s.colour[2] = cg;
    s.colour[3] = cb;
}

template <int Block, unsigned Features, bool Vector>
inline void FillTextured(const SWTriVertex* vertices, const SWTriTarget& target, const SWTriTextureInfo& tex,
                         const SWTriColor& global)
{
    using Pixel = typename SWTriFormat<Block>::Pixel;
    constexpr bool kFiltered = (Features & SWTriFiltered) != 0;
    constexpr bool kVertex = (Features & SWTriVertexColor) != 0;
    SWTriTriangle tri;
    if (!SWTriSetupTriangle(vertices, target, kVertex, true, tri))
        return;
    const SWTriAttribute& au = tri.attr[SWTriAttrU];
    const SWTriAttribute& av = tri.attr[SWTriAttrV];
    SpanState step{static_cast<uint32_t>(au.step), static_cast<uint32_t>(av.step), {}};
    if (kVertex)
        for (int k = 0; k < 4; ++k)
            step.colour[k] = static_cast<uint32_t>(tri.attr[SWTriAttrA + k].step);
    // Positions at which a fetch lies on the texture without clamping: the nearest
    // texel itself, or the whole 2 x 2 neighbourhood of the filter.
    const int64_t uHi = (static_cast<int64_t>(tex.width) - (kFiltered ? 1 : 0)) * 65536 - 1;
    const int64_t vHi = (static_cast<int64_t>(tex.height) - (kFiltered ? 1 : 0)) * 65536 - 1;
    // Pixels n from s on: only the ends, where the span runs off the texture, need the
    // checked fetch.
    auto drawRun = [&](Pixel* p, int32_t n, SpanState& s) {
        if (n <= 0)
            return;
        int64_t first = 0, last = n - 1;
        SpanWithin(static_cast<int32_t>(s.u), au.step, 0, uHi, first, last);
        SpanWithin(static_cast<int32_t>(s.v), av.step, 0, vHi, first, last);
        if (first > last) {
            TexturedSpan<Block, Features, false, Vector>(p, n, tex, s, step, global);
            return;
        }
        const int32_t head = static_cast<int32_t>(first), body = static_cast<int32_t>(last - first + 1);
        TexturedSpan<Block, Features, false, Vector>(p, head, tex, s, step, global);
        TexturedSpan<Block, Features, true, Vector>(p + head, body, tex, s, step, global);
        TexturedSpan<Block, Features, false, Vector>(p + head + body, n - head - body, tex, s, step, global);
    };
    // A plain copy whose rows keep v along them (an upright quad) repeats a row wherever
    // the same texel row is read from the same u at the same column: the fast form copies
    // those pixels from the row drawn before instead of fetching them again. Rows must
    // not share memory for that (a pitch at least the box's width).
    constexpr bool kReuseRows = Vector && Features == SWTriTextured;
    const bool reuse = kReuseRows && av.step == 0 &&
                       std::abs(static_cast<int64_t>(target.pitch)) >=
                           static_cast<int64_t>(target.x1) * static_cast<int64_t>(sizeof(Pixel));
    struct {
        const Pixel* p;
        int32_t x, n, texelRow;
        uint32_t origin;
    } previous{nullptr, 0, 0, 0, 0};
    SWTriWalkRows<Pixel>(tri, target, [&](Pixel* p, int32_t x, int32_t n) {
        int32_t u = SWTriAttributeAt(tri, au, x);
        int32_t v = SWTriAttributeAt(tri, av, x);
        if (kFiltered) { // sample around the point half a texel back
            u = static_cast<int32_t>(static_cast<uint32_t>(u) - 32768u);
            v = static_cast<int32_t>(static_cast<uint32_t>(v) - 32768u);
        }
        SpanState s{static_cast<uint32_t>(u), static_cast<uint32_t>(v), {}};
        if (kVertex)
            for (int k = 0; k < 4; ++k) {
                const SWTriAttribute& a = tri.attr[SWTriAttrA + k];
                s.colour[k] = SWTriKeepWithin(static_cast<uint32_t>(SWTriAttributeAt(tri, a, x)), a, n);
            }
        if (!kReuseRows || !reuse) {
            drawRun(p, n, s);
            return;
        }
        const int32_t texelRow = v >> 16;
        const uint32_t origin = s.u - static_cast<uint32_t>(x) * step.u; // u extended back to column 0
        const int32_t from = std::max(x, previous.x), to = std::min(x + n, previous.x + previous.n);
        if (previous.p && texelRow == previous.texelRow && origin == previous.origin && from < to) {
            drawRun(p, from - x, s);
            std::memcpy(p + (from - x), previous.p + (from - previous.x), static_cast<size_t>(to - from) * sizeof(Pixel));
            s.u += static_cast<uint32_t>(to - from) * step.u;
            drawRun(p + (to - x), x + n - to, s);
        } else {
            drawRun(p, n, s);
        }
        previous = {p, x, n, texelRow, origin};
    });
}

// One untextured pixel from its 16.16 interpolants: stored above an alpha of 240.0,
// blended above 8.0, left alone at or below it.
template <int Block>
inline void ShadeVertexColour(typename SWTriFormat<Block>::Pixel& dst, uint32_t ca, uint32_t cr, uint32_t cg,
                              uint32_t cb)
{
    using Format = SWTriFormat<Block>;
    const uint32_t c = (cr & 0xFF0000u) | ((cg >> 8) & 0xFF00u) | ((cb >> 16) & 0xFFu);
    if (ca > 0xF00000u) {
        dst = Format::Opaque(c);
    } else if (ca > 0x80000u) {
        const uint32_t sa = ca >> 16;
        if (Block == SWTriBlock8888) {
            // All three channels weighted from the full interpolant, so greys stay grey.
            const uint32_t s = (((cr * sa) >> 24) << 16) | (((cg * sa) >> 24) << 8) | ((cb * sa) >> 24);
            dst = Format::template Blend<true>(dst, s, sa);
        } else {
            dst = Format::template Blend<false>(dst, c, sa);
        }
    }
}

// Untextured: the interpolated vertex colour; a global colour scales the vertices once
// beforehand.
template <int Block, unsigned Features, bool Vector>
inline void FillUntextured(const SWTriVertex* vertices, const SWTriTarget& target, const SWTriColor& global)
{
    using Pixel = typename SWTriFormat<Block>::Pixel;
    SWTriVertex scaled[3];
    if (Features & SWTriGlobalColor) {
        const uint32_t ga = Clamp255(global.a), gr = Clamp255(global.r), gg = Clamp255(global.g),
                       gb = Clamp255(global.b);
        for (int i = 0; i < 3; ++i) {
            scaled[i] = vertices[i];
            scaled[i].a = static_cast<int32_t>((static_cast<uint32_t>(vertices[i].a) * ga) >> 8);
            scaled[i].r = static_cast<int32_t>((static_cast<uint32_t>(vertices[i].r) * gr) >> 8);
            scaled[i].g = static_cast<int32_t>((static_cast<uint32_t>(vertices[i].g) * gg) >> 8);
            scaled[i].b = static_cast<int32_t>((static_cast<uint32_t>(vertices[i].b) * gb) >> 8);
        }
        vertices = scaled;
    }
    SWTriTriangle tri;
    if (!SWTriSetupTriangle(vertices, target, true, false, tri))
        return;
    const uint32_t sa0 = static_cast<uint32_t>(tri.attr[SWTriAttrA].step);
    const uint32_t sr0 = static_cast<uint32_t>(tri.attr[SWTriAttrR].step);
    const uint32_t sg0 = static_cast<uint32_t>(tri.attr[SWTriAttrG].step);
    const uint32_t sb0 = static_cast<uint32_t>(tri.attr[SWTriAttrB].step);
    SWTriWalkRows<Pixel>(tri, target, [&](Pixel* p, int32_t x, int32_t n) {
        uint32_t c[4];
        for (int k = 0; k < 4; ++k) {
            const SWTriAttribute& a = tri.attr[SWTriAttrA + k];
            c[k] = SWTriKeepWithin(static_cast<uint32_t>(SWTriAttributeAt(tri, a, x)), a, n);
        }
        uint32_t ca = c[0], cr = c[1], cg = c[2], cb = c[3];
        int32_t i = 0;
#if defined(__SSE2__)
        // Four pixels a step, each channel's interpolants in the lanes; four opaque
        // pixels are packed and stored together, any other four one by one.
        if constexpr (Vector) {
            auto lanes = [](uint32_t start, uint32_t step) {
                return _mm_set_epi32(static_cast<int>(start + 3 * step), static_cast<int>(start + 2 * step),
                                     static_cast<int>(start + step), static_cast<int>(start));
            };
            __m128i va = lanes(ca, sa0), vr = lanes(cr, sr0), vg = lanes(cg, sg0), vb = lanes(cb, sb0);
            const __m128i stepA = _mm_set1_epi32(static_cast<int>(4 * sa0)), stepR = _mm_set1_epi32(static_cast<int>(4 * sr0));
            const __m128i stepG = _mm_set1_epi32(static_cast<int>(4 * sg0)), stepB = _mm_set1_epi32(static_cast<int>(4 * sb0));
            const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
            const __m128i opaqueAbove = _mm_set1_epi32(static_cast<int>(0xF00000u ^ 0x80000000u));
            for (; i + 4 <= n; i += 4) {
                const __m128i opaque = _mm_cmpgt_epi32(_mm_xor_si128(va, sign), opaqueAbove); // unsigned ca > 0xF00000
                if (_mm_movemask_epi8(opaque) == 0xFFFF) {
                    const __m128i word = _mm_or_si128(
                        _mm_or_si128(_mm_and_si128(vr, _mm_set1_epi32(0xFF0000)),
                                     _mm_and_si128(_mm_srli_epi32(vg, 8), _mm_set1_epi32(0xFF00))),
                        _mm_and_si128(_mm_srli_epi32(vb, 16), _mm_set1_epi32(0xFF)));
                    if constexpr (sizeof(Pixel) == 4)
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                                         _mm_or_si128(word, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
                    else
                        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + i),
                                         _mm_packs_epi32(PackLanes16<Block>(word), _mm_setzero_si128()));
                } else {
                    for (int32_t k = 0; k < 4; ++k)
                        ShadeVertexColour<Block>(p[i + k], ca + k * sa0, cr + k * sr0, cg + k * sg0, cb + k * sb0);
                }
                va = _mm_add_epi32(va, stepA);
                vr = _mm_add_epi32(vr, stepR);
                vg = _mm_add_epi32(vg, stepG);
                vb = _mm_add_epi32(vb, stepB);
                ca += 4 * sa0;
                cr += 4 * sr0;
                cg += 4 * sg0;
                cb += 4 * sb0;
            }
        }
#endif
        for (; i < n; ++i) {
            ShadeVertexColour<Block>(p[i], ca, cr, cg, cb);
            ca += sa0;
            cr += sr0;
            cg += sg0;
            cb += sb0;
        }
    });
}

} // namespace swtri_detail

template <int Block, unsigned Features>
void SWTriFill(const SWTriVertex* vertices, const SWTriTarget& target, const SWTriTextureInfo* texture,
               const SWTriColor* colour)
{
    static const SWTriColor kWhite{255, 255, 255, 255};
    const SWTriColor& global = colour ? *colour : kWhite;
    if constexpr ((Features & SWTriTextured) != 0) {
        if (texture && texture->bits && texture->width > 0 && texture->height > 0)
            swtri_detail::FillTextured<Block, Features, kSWTriVector>(vertices, target, *texture, global);
    } else {
        swtri_detail::FillUntextured<Block, Features, kSWTriVector>(vertices, target, global);
    }
}

// Explicit instantiation of one block's functions, in the file of that block.
#define SWTRI_INSTANTIATE_FILL(block, features)                                                                       \
    template void SWTriFill<block, features>(const SWTriVertex*, const SWTriTarget&, const SWTriTextureInfo*,        \
                                             const SWTriColor*)

} // namespace Brio
