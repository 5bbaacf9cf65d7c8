// The row kernels of the software destinations (see PixelKernels.h).
#include "framework/graphics/PixelKernels.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include "framework/graphics/PixelOps.h"

namespace Brio {
namespace Kernels {

using namespace PixelOps;

namespace {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define BRIO_HAVE_AVX_COPY 1
// A processor with 32-byte moves copies with them: a row takes half the stores, which
// is what a sprite's copy between cached rows is bound by. The stores land on the
// destination's 32-byte boundaries; the first and last 32 bytes go unaligned,
// overlapping the body.
[[gnu::target("avx"), gnu::always_inline]] inline void CopyRowWide(uint32_t* d, const uint32_t* s, int count)
{
#define BRIO_LOAD_WIDE(p) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
    const __m256i first = BRIO_LOAD_WIDE(s), last = BRIO_LOAD_WIDE(s + count - 8);
    int i = static_cast<int>(((32u - (reinterpret_cast<uintptr_t>(d) & 31u)) & 31u) / 4u);
    for (; i + 32 <= count; i += 32) {
        const __m256i a = BRIO_LOAD_WIDE(s + i), b = BRIO_LOAD_WIDE(s + i + 8), c = BRIO_LOAD_WIDE(s + i + 16),
                      e = BRIO_LOAD_WIDE(s + i + 24);
        __m256i* out = reinterpret_cast<__m256i*>(d + i);
        _mm256_store_si256(out, a);
        _mm256_store_si256(out + 1, b);
        _mm256_store_si256(out + 2, c);
        _mm256_store_si256(out + 3, e);
    }
    for (; i + 8 <= count; i += 8)
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), BRIO_LOAD_WIDE(s + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + count - 8), last);
#undef BRIO_LOAD_WIDE
}

[[gnu::target("avx")]] void CopyRunWide(uint32_t* d, const uint32_t* s, int count) { CopyRowWide(d, s, count); }

// The rows of a rectangle copied with 32-byte moves, the row loop inside so that a
// sprite's copy picks its way once. A row of up to 32 pixels takes two or four moves,
// overlapping in its middle; a longer row takes CopyRowWide's loop. The rows are at
// least eight pixels long.
[[gnu::target("avx")]] void CopyRowsWide(uint8_t* d, ptrdiff_t pitch, const uint32_t* s, size_t stride, int count, int rows)
{
#define BRIO_LOAD_WIDE(p) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
#define BRIO_STORE_WIDE(p, v) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v)
    // The row's length class is chosen once for the rectangle, not once a row.
    if (count <= 16) {
        for (int r = 0; r < rows; ++r, d += pitch, s += stride) {
            uint32_t* out = reinterpret_cast<uint32_t*>(d);
            const __m256i a = BRIO_LOAD_WIDE(s), b = BRIO_LOAD_WIDE(s + count - 8);
            BRIO_STORE_WIDE(out, a);
            BRIO_STORE_WIDE(out + count - 8, b);
        }
    } else if (count <= 32) {
        for (int r = 0; r < rows; ++r, d += pitch, s += stride) {
            uint32_t* out = reinterpret_cast<uint32_t*>(d);
            const __m256i a = BRIO_LOAD_WIDE(s), b = BRIO_LOAD_WIDE(s + 8), c = BRIO_LOAD_WIDE(s + count - 16),
                          e = BRIO_LOAD_WIDE(s + count - 8);
            BRIO_STORE_WIDE(out, a);
            BRIO_STORE_WIDE(out + 8, b);
            BRIO_STORE_WIDE(out + count - 16, c);
            BRIO_STORE_WIDE(out + count - 8, e);
        }
    } else {
        for (int r = 0; r < rows; ++r, d += pitch, s += stride)
            CopyRowWide(reinterpret_cast<uint32_t*>(d), s, count);
    }
#undef BRIO_LOAD_WIDE
#undef BRIO_STORE_WIDE
}

// What the processor has, asked while the program's statics are made, so its features
// are read first; a draw before then takes the 16-byte paths.
struct WideFeatures
{
    bool avx, avx2;
};
const WideFeatures kProcessor = [] {
    __builtin_cpu_init();
    return WideFeatures{__builtin_cpu_supports("avx") != 0, __builtin_cpu_supports("avx2") != 0};
}();
// The 32-byte paths in use: those the processor has, unless they are turned off.
std::atomic<bool> gWideCopy{kProcessor.avx}, gWideBlend{kProcessor.avx2};
inline bool WideCopy() { return gWideCopy.load(std::memory_order_relaxed); }
inline bool WideBlend() { return gWideBlend.load(std::memory_order_relaxed); }
#endif

} // namespace

bool SetWideVectors(bool on)
{
#if defined(BRIO_HAVE_AVX_COPY)
    const bool was = WideCopy() || WideBlend();
    gWideCopy.store(on && kProcessor.avx, std::memory_order_relaxed);
    gWideBlend.store(on && kProcessor.avx2, std::memory_order_relaxed);
    return was;
#else
    (void)on;
    return false;
#endif
}

bool WideBlendsOn()
{
#if defined(BRIO_HAVE_AVX_COPY)
    return WideBlend();
#else
    return false;
#endif
}

void CopyRun(uint32_t* d, const uint32_t* s, int count)
{
#if defined(BRIO_HAVE_AVX_COPY)
    if (WideCopy() && count >= 8 && !(reinterpret_cast<uintptr_t>(d) & 3u)) {
        CopyRunWide(d, s, count);
        return;
    }
#endif
    int i = 0;
#if defined(__SSE2__)
    // A long row stores on 16-byte boundaries once it reaches one.
    if (count >= 128 && !(reinterpret_cast<uintptr_t>(d) & 3u))
        for (; reinterpret_cast<uintptr_t>(d + i) & 15u; ++i)
            d[i] = s[i];
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 12));
        __m128i* out = reinterpret_cast<__m128i*>(d + i);
        if (reinterpret_cast<uintptr_t>(out) & 15u) {
            _mm_storeu_si128(out, a);
            _mm_storeu_si128(out + 1, b);
            _mm_storeu_si128(out + 2, c);
            _mm_storeu_si128(out + 3, e);
        } else {
            _mm_store_si128(out, a);
            _mm_store_si128(out + 1, b);
            _mm_store_si128(out + 2, c);
            _mm_store_si128(out + 3, e);
        }
    }
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    // The last few pixels as the row's last four, written again where they overlap.
    if (i < count && count >= 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + count - 4),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + count - 4)));
        return;
    }
#endif
    for (; i < count; ++i)
        d[i] = s[i];
}

#if defined(__SSE2__)
// Four source pixels, each with its own alpha, blended over four opaque destination
// pixels; the result is opaque. Bit-exact with BlendOverOpaque.
namespace {
inline __m128i BlendFourOverOpaque(__m128i sv, __m128i dv)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i blueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
        const __m128i s16 = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
        const __m128i d16 = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        const __m128i p = _mm_mullo_epi16(d16, _mm_sub_epi16(k256, sa));
        const __m128i q = _mm_mullo_epi16(s16, sa);
        const __m128i once = _mm_srli_epi16(_mm_add_epi16(p, q), 8);
        const __m128i twice = _mm_add_epi16(_mm_srli_epi16(p, 8), _mm_srli_epi16(q, 8));
        half[h] = _mm_or_si128(_mm_and_si128(blueLanes, twice), _mm_andnot_si128(blueLanes, once));
    }
    return _mm_or_si128(_mm_packus_epi16(half[0], half[1]), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}
} // namespace
#endif

namespace {

// Source pixels, each with its own alpha, over opaque destination pixels: opaque
// ones copied, transparent ones left, the rest bit-exact with BlendOverOpaque.
void BlendRunMixedOverOpaque(uint32_t* d, const uint32_t* s, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i sa = _mm_and_si128(sv, alpha);
        const __m128i opaque = _mm_cmpeq_epi32(sa, alpha);
        const __m128i whole = _mm_or_si128(opaque, _mm_cmpeq_epi32(sa, zero));
        __m128i out = _mm_or_si128(_mm_and_si128(opaque, sv), _mm_andnot_si128(opaque, dv));
        // The blend only where a pixel is partly transparent: a dissolving picture
        // has none, a sprite's glow many, so the branch guesses right either way.
        if (_mm_movemask_epi8(whole) != 0xFFFF)
            out = _mm_or_si128(_mm_and_si128(whole, out), _mm_andnot_si128(whole, BlendFourOverOpaque(sv, dv)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < count; ++i) {
        const uint32_t sa = s[i] >> 24;
        if (sa == 255)
            d[i] = s[i];
        else if (sa)
            d[i] = BlendOverOpaque(d[i], s[i]);
    }
}

// Channel sums clamped to 255: the saturating add of each byte, which is what the
// 512-entry clamp table gives. The destination's alpha byte is kept.
void AddRunSaturated(uint32_t* d, const uint32_t* s, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= count; i += 4) {
        __m128i sv = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), colour);
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, sv));
    }
#endif
    for (; i < count; ++i) {
        uint32_t dp = d[i], sp = s[i];
        uint32_t r = std::min<uint32_t>(((dp >> 16) & 0xFF) + ((sp >> 16) & 0xFF), 255);
        uint32_t g = std::min<uint32_t>(((dp >> 8) & 0xFF) + ((sp >> 8) & 0xFF), 255);
        uint32_t b = std::min<uint32_t>((dp & 0xFF) + (sp & 0xFF), 255);
        d[i] = (dp & 0xFF000000) | (r << 16) | (g << 8) | b;
    }
}

// Each source channel scaled by its pixel's alpha ((c * sa) >> 8), then added with
// saturation; the destination's alpha byte is kept.
void AddRunScaledByAlpha(uint32_t* d, const uint32_t* s, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= count; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = _mm_unpacklo_epi8(sv, zero), hi = _mm_unpackhi_epi8(sv, zero);
        __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
        __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
        lo = _mm_srli_epi16(_mm_mullo_epi16(lo, alo), 8);
        hi = _mm_srli_epi16(_mm_mullo_epi16(hi, ahi), 8);
        __m128i add = _mm_and_si128(_mm_packus_epi16(lo, hi), colour);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, add));
    }
#endif
    for (; i < count; ++i) {
        uint32_t dp = d[i], sp = s[i], sa = sp >> 24;
        uint32_t r = std::min<uint32_t>(((dp >> 16) & 0xFF) + ((((sp >> 16) & 0xFF) * sa) >> 8), 255);
        uint32_t g = std::min<uint32_t>(((dp >> 8) & 0xFF) + ((((sp >> 8) & 0xFF) * sa) >> 8), 255);
        uint32_t b = std::min<uint32_t>((dp & 0xFF) + (((sp & 0xFF) * sa) >> 8), 255);
        d[i] = (dp & 0xFF000000) | (r << 16) | (g << 8) | b;
    }
}


} // namespace

Tint::Tint(const Color& c)
    : r(Channel(c.mRed)), g(Channel(c.mGreen)), b(Channel(c.mBlue)), a(Channel(c.mAlpha)), grey(r == g && g == b)
{
}

// One source pixel tinted and blended over a destination with its own alpha.
namespace {
inline uint32_t TintOver(uint32_t dp, uint32_t sp, const Tint& t)
{
    uint32_t e = ((sp >> 24) * t.a) / 255;
    if (!e)
        return dp;
    uint32_t A, f;
    AlphaShare(dp >> 24, e, A, f);
    uint32_t nf = 256 - f;
    if (t.grey) {
        uint32_t rb = (((((((sp & 0xFF00FF) * t.r) >> 8) & 0xFF00FF) * f) >> 8) + (((dp & 0xFF00FF) * nf) >> 8))
            & 0xFF00FF;
        uint32_t gg = ((((sp & 0xFF00) * f * t.r) >> 16) + (((dp & 0xFF00) * nf) >> 8)) & 0xFF00;
        return rb | gg | (A << 24);
    }
    uint32_t rr = ((((((sp & 0xFF0000) * f) >> 8) * t.r) >> 8) + (((dp & 0xFF0000) * nf) >> 8)) & 0xFF0000;
    uint32_t gg = ((((sp & 0xFF00) * f * t.g) >> 16) + (((dp & 0xFF00) * nf) >> 8)) & 0xFF00;
    uint32_t bb = ((((sp & 0xFF) * f * t.b) >> 16) + (((dp & 0xFF) * nf) >> 8)) & 0xFF;
    return rr | gg | bb | (A << 24);
}

// A run of tinted source pixels blended over the destination, bit-exact with
// TintOver. Four pixels over an opaque destination go through the vector code, where
// the share f is the effective alpha and every channel rule becomes
// (cf + d * (256 - f)) >> 8 with c = s * tint and cf = (c * f) >> 8; blue keeps only
// the high byte of cf, which is its second rounding, and a grey tint cuts red's and
// blue's c to its high byte first.
template <bool kGrey> void TintRunOverT(uint32_t* d, const uint32_t* s, int count, const Tint& t)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i by255 = _mm_set1_epi16(static_cast<int16_t>(0x8081)); // (x * 0x8081) >> 23 == x / 255
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i allSet = _mm_set1_epi32(-1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(t.a));
    const __m128i tint = _mm_set_epi16(0, static_cast<int16_t>(t.r), static_cast<int16_t>(t.g),
        static_cast<int16_t>(t.b), 0, static_cast<int16_t>(t.r), static_cast<int16_t>(t.g), static_cast<int16_t>(t.b));
    const __m128i greyCut = _mm_set_epi16(-1, static_cast<int16_t>(0xFF00), -1, static_cast<int16_t>(0xFF00), -1,
        static_cast<int16_t>(0xFF00), -1, static_cast<int16_t>(0xFF00));
    const __m128i blueCut = _mm_set_epi16(-1, -1, -1, static_cast<int16_t>(0xFF00), -1, -1, -1,
        static_cast<int16_t>(0xFF00));
    for (; i + 4 <= count; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i sa = _mm_srli_epi32(sv, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF)
            continue; // all four transparent
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(dv, colour), allSet)) != 0xFFFF) {
            // The new alpha and share need a division per pixel.
            for (int k = i; k < i + 4; ++k)
                d[k] = TintOver(d[k], s[k], t);
            continue;
        }
        // Over an opaque pixel the share is e = sa * a / 255, spread over each pixel's lanes.
        __m128i e = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(sa, alpha), by255), 7);
        e = _mm_or_si128(e, _mm_slli_epi32(e, 16));
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            __m128i f = h ? _mm_unpackhi_epi32(e, e) : _mm_unpacklo_epi32(e, e);
            __m128i s16 = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
            __m128i d16 = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
            __m128i c = _mm_mullo_epi16(s16, tint);
            if (kGrey)
                c = _mm_and_si128(c, greyCut);
            __m128i cf = _mm_mulhi_epu16(c, _mm_slli_epi16(f, 8));
            __m128i q = _mm_mullo_epi16(d16, _mm_sub_epi16(k256, f));
            half[h] = _mm_srli_epi16(_mm_add_epi16(_mm_and_si128(cf, blueCut), q), 8);
        }
        __m128i out = _mm_or_si128(_mm_packus_epi16(half[0], half[1]), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < count; ++i)
        d[i] = TintOver(d[i], s[i], t);
}

void TintRunOver(uint32_t* d, const uint32_t* s, int count, const Tint& t)
{
    if (t.grey)
        TintRunOverT<true>(d, s, count, t);
    else
        TintRunOverT<false>(d, s, count, t);
}

// One source pixel of an additive blit with a tint: each channel scaled by the tint
// times its alpha (k), and by the pixel's alpha when the source has partial alpha,
// then added through the clamp table. The destination's alpha byte is kept.
inline uint32_t TintAdd(uint32_t dp, uint32_t sp, uint32_t kR, uint32_t kG, uint32_t kB, bool partial,
    const uint8_t* clamp)
{
    uint32_t sa = sp >> 24;
    uint32_t sr8 = ((sp & 0xFF0000) * kR) >> 8, sg8 = ((sp & 0xFF00) * kG) >> 8, sb8 = ((sp & 0xFF) * kB) >> 8;
    if (partial) {
        sr8 = (sr8 * sa) >> 8;
        sg8 = (sg8 * sa) >> 8;
        sb8 = (sb8 * sa) >> 8;
    }
    return (dp & 0xFF000000) | (uint32_t(clamp[(sr8 + (dp & 0xFF0000)) >> 16]) << 16)
        | (uint32_t(clamp[(sg8 + (dp & 0xFF00)) >> 8]) << 8) | clamp[sb8 + (dp & 0xFF)];
}

// A run of TintAdd, bit-exact with it for the saturating clamp table. With c =
// s * k, the added amount is c >> 8, or (c * sa) >> 16 with partial alpha, where
// blue's c is first cut to its high byte.
void TintRunAdd(uint32_t* d, const uint32_t* s, int count, uint32_t kR, uint32_t kG, uint32_t kB, bool partial,
    const uint8_t* clamp)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set_epi16(0, static_cast<int16_t>(kR), static_cast<int16_t>(kG), static_cast<int16_t>(kB),
        0, static_cast<int16_t>(kR), static_cast<int16_t>(kG), static_cast<int16_t>(kB));
    const __m128i keep = _mm_set_epi16(-1, -1, -1, static_cast<int16_t>(0xFF00), -1, -1, -1,
        static_cast<int16_t>(0xFF00));
    for (; i + 4 <= count; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            __m128i s16 = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
            __m128i c = _mm_mullo_epi16(s16, k);
            if (partial) {
                __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
                half[h] = _mm_mulhi_epu16(_mm_and_si128(c, keep), sa);
            } else {
                half[h] = _mm_srli_epi16(c, 8);
            }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, _mm_packus_epi16(half[0], half[1])));
    }
#endif
    for (; i < count; ++i)
        d[i] = TintAdd(d[i], s[i], kR, kG, kB, partial, clamp);
}

} // namespace

// ---------------------------------------------------------------------------
// Display surfaces

namespace {

// The colour masks of a view, red first.
struct Masks
{
    explicit Masks(const PixelFormat& f) : m{f.mRedMask, f.mGreenMask, f.mBlueMask} {}
    uint32_t m[3];
};

// The row kernels are inlined into the rectangle loops, so that a rectangle chooses
// its layout and sets up its constants once rather than once a row.
#define BRIO_ROW_INLINE [[gnu::always_inline]] inline

template <typename P> inline P* RowAt(const PixelView& v, int x, int y) { return reinterpret_cast<P*>(v.At(x, y)); }

#if defined(__SSE2__)
// A row of a rule whose result for a pixel depends only on that pixel's own source and
// destination words, four pixels at a time with no pixel-by-pixel head or tail: the
// body loads and stores on the destination's 16-byte boundaries, and the four pixels
// at each end are worked out as one unaligned group from the untouched row and stored
// last, so where they overlap the body the same value is written twice. value(s, d)
// gives four results; body(s, d) does one aligned group in place (and may leave it
// alone when nothing changes); one(s, d) gives a single pixel for rows under four.
// A fill has no source (kSource false, s unused).
template <bool kSource, class Value, class Body, class One>
BRIO_ROW_INLINE void RowByFours(uint32_t* d, const uint32_t* s, int count, Value value, Body body, One one)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(d);
    if (count < 4 || (at & 3u)) {
        for (int i = 0; i < count; ++i)
            d[i] = one(kSource ? s[i] : 0u, d[i]);
        return;
    }
    const int head = static_cast<int>(((16u - (at & 15u)) & 15u) / 4u);
    auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = value(kSource ? load(s) : zero, load(d));
    const __m128i last = value(kSource ? load(s + count - 4) : zero, load(d + count - 4));
    int i = head;
    for (; i + 8 <= count; i += 8) {
        body(kSource ? s + i : nullptr, reinterpret_cast<__m128i*>(d + i));
        body(kSource ? s + i + 4 : nullptr, reinterpret_cast<__m128i*>(d + i + 4));
    }
    if (i + 4 <= count)
        body(kSource ? s + i : nullptr, reinterpret_cast<__m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + count - 4), last);
}
#endif

#if defined(BRIO_HAVE_AVX_COPY)
// 8888 rows eight pixels at a time: the 32-byte counterparts of the 8888 runs below,
// laid out as RowByFours lays out its rows (the body on the destination's 32-byte
// boundaries, the eight pixels at each end worked out first and stored last). The
// rows are at least eight pixels long and their words 4-byte aligned.
#define BRIO_WIDE_LOAD(p) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
#define BRIO_WIDE_STORE(p, v) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v)

inline int WideHead(const uint32_t* d) { return static_cast<int>(((32u - (reinterpret_cast<uintptr_t>(d) & 31u)) & 31u) / 4u); }

// A sprite's destination rows lie a frame's pitch apart, each on a page of its own,
// where the processor's prefetchers do not follow: a short row's blend then waits on
// every line it reads. The lines of the row two ahead are asked for while this one is
// drawn. Long rows are left to the hardware, which streams them.
constexpr int kPrefetchWidth = 128;
[[gnu::target("avx2"), gnu::always_inline]] inline void PrefetchRowAhead(const PixelView& v, const uint32_t* d, int r,
    int rows, int width)
{
    if (width > kPrefetchWidth || r + 2 >= rows)
        return;
    const char* ahead = reinterpret_cast<const char*>(d) + 2 * static_cast<ptrdiff_t>(v.pitch);
    for (int b = 0; b < width * 4; b += 64)
        _mm_prefetch(ahead + b, _MM_HINT_T0);
    _mm_prefetch(ahead + width * 4 - 4, _MM_HINT_T0); // the last line, where the row starts off a line
}

// Premultiplied source over the destination, as the 16-byte blend of BlendNativeRunT.
[[gnu::target("avx2")]] inline __m256i BlendEight(__m256i sv, __m256i dv)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k256 = _mm256_set1_epi16(256);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    // Each pixel's alpha byte in the four 16-bit lanes of its channels: the first two
    // pixels of each 128-bit half, then the last two.
    const __m256i firstPair = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
        -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i lastPair = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
        -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i lo = _mm256_srli_epi16(
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), _mm256_sub_epi16(k256, _mm256_shuffle_epi8(sv, firstPair))), 8);
    const __m256i hi = _mm256_srli_epi16(
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), _mm256_sub_epi16(k256, _mm256_shuffle_epi8(sv, lastPair))), 8);
    return _mm256_add_epi32(_mm256_and_si256(_mm256_packus_epi16(lo, hi), colour), sv);
}

// The eight pixels at one end of a row for BlendRectWide. Where the rule has a form of
// its own for opaque groups, the ends (a sprite's rim, often wholly transparent) take
// the group tests too, as that full rule costs more than they do.
template <__m256i (*Blend)(__m256i, __m256i), __m256i (*Opaque)(__m256i, __m256i)>
[[gnu::target("avx2")]] inline __m256i WideEnd(const uint32_t* sp, const uint32_t* dp)
{
    const __m256i sv = BRIO_WIDE_LOAD(sp), dv = BRIO_WIDE_LOAD(dp);
    if constexpr (Opaque == nullptr)
        return Blend(sv, dv);
    else {
        const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        return _mm256_testz_si256(sv, alpha) ? dv : _mm256_testc_si256(sv, alpha) ? Opaque(sv, dv) : Blend(sv, dv);
    }
}

// A rectangle of 8888 rows blended eight pixels at a time by Blend (inlined):
// transparent groups are skipped, and opaque ones copied, or given Opaque(s, d) where
// the rule does not simply replace the destination with an opaque source.
template <__m256i (*Blend)(__m256i, __m256i), __m256i (*Opaque)(__m256i, __m256i) = nullptr>
[[gnu::target("avx2")]] void BlendRectWide(const PixelView& v, int x, int y, const uint32_t* s, size_t stride,
    int width, int rows)
{
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    if constexpr (Opaque != nullptr) {
        // A rule dear enough that a group worked out twice costs more than a store
        // across a line: the groups from the row's start, unaligned, and the last eight
        // (worked out from the untouched row, stored last) where the row ends between.
        for (int r = 0; r < rows; ++r, s += stride) {
            uint32_t* d = RowAt<uint32_t>(v, x, y + r);
            PrefetchRowAhead(v, d, r, rows, width);
            const bool ragged = width & 7;
            const __m256i last = ragged ? WideEnd<Blend, Opaque>(s + width - 8, d + width - 8) : __m256i{};
            for (int i = 0; i + 8 <= width; i += 8) {
                const __m256i sv = BRIO_WIDE_LOAD(s + i);
                if (_mm256_testz_si256(sv, alpha))
                    continue; // a clear group leaves its pixels unread and unwritten
                const __m256i dv = BRIO_WIDE_LOAD(d + i);
                BRIO_WIDE_STORE(d + i, _mm256_testc_si256(sv, alpha) ? Opaque(sv, dv) : Blend(sv, dv));
            }
            if (ragged)
                BRIO_WIDE_STORE(d + width - 8, last);
        }
        return;
    }
    for (int r = 0; r < rows; ++r, s += stride) {
        uint32_t* d = RowAt<uint32_t>(v, x, y + r);
        const __m256i first = WideEnd<Blend, Opaque>(s, d);
        const __m256i last = WideEnd<Blend, Opaque>(s + width - 8, d + width - 8);
        for (int i = WideHead(d); i + 8 <= width; i += 8) {
            const __m256i sv = BRIO_WIDE_LOAD(s + i);
            __m256i* out = reinterpret_cast<__m256i*>(d + i);
            if (_mm256_testc_si256(sv, alpha)) { // every alpha 255
                if constexpr (Opaque == nullptr)
                    _mm256_store_si256(out, sv);
                else
                    _mm256_store_si256(out, Opaque(sv, _mm256_load_si256(out)));
            } else if (!_mm256_testz_si256(sv, alpha)) // not every alpha 0
                _mm256_store_si256(out, Blend(sv, _mm256_load_si256(out)));
        }
        BRIO_WIDE_STORE(d, first);
        BRIO_WIDE_STORE(d + width - 8, last);
    }
}

[[gnu::target("avx2")]] void BlendRect8888Wide(const PixelView& v, int x, int y, const uint32_t* s, size_t stride,
    int width, int rows)
{
    BlendRectWide<BlendEight>(v, x, y, s, stride, width, rows);
}

// Untinted additive rows: the saturating add of each colour byte.
[[gnu::target("avx2")]] void AddRect8888Wide(const PixelView& v, int x, int y, const uint32_t* s, size_t stride,
    int width, int rows)
{
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    for (int r = 0; r < rows; ++r, s += stride) {
        uint32_t* d = RowAt<uint32_t>(v, x, y + r);
        const __m256i first = _mm256_adds_epu8(BRIO_WIDE_LOAD(d), _mm256_and_si256(BRIO_WIDE_LOAD(s), colour));
        const __m256i last =
            _mm256_adds_epu8(BRIO_WIDE_LOAD(d + width - 8), _mm256_and_si256(BRIO_WIDE_LOAD(s + width - 8), colour));
        for (int i = WideHead(d); i + 8 <= width; i += 8) {
            __m256i* out = reinterpret_cast<__m256i*>(d + i);
            _mm256_store_si256(out, _mm256_adds_epu8(_mm256_load_si256(out), _mm256_and_si256(BRIO_WIDE_LOAD(s + i), colour)));
        }
        BRIO_WIDE_STORE(d, first);
        BRIO_WIDE_STORE(d + width - 8, last);
    }
}

// Straight source pixels over opaque destination pixels, eight at a time: opaque ones
// copied, transparent ones left, the rest bit-exact with BlendOverOpaque (red and
// green rounded once, blue twice).
[[gnu::target("avx2")]] inline __m256i BlendHalfStraight(__m256i s16, __m256i d16, __m256i a16, __m256i k256,
    __m256i blueLanes)
{
    const __m256i p = _mm256_mullo_epi16(d16, _mm256_sub_epi16(k256, a16));
    const __m256i q = _mm256_mullo_epi16(s16, a16);
    const __m256i once = _mm256_srli_epi16(_mm256_add_epi16(p, q), 8);
    const __m256i twice = _mm256_add_epi16(_mm256_srli_epi16(p, 8), _mm256_srli_epi16(q, 8));
    return _mm256_blendv_epi8(once, twice, blueLanes);
}

[[gnu::target("avx2")]] inline __m256i BlendEightStraight(__m256i sv, __m256i dv)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k256 = _mm256_set1_epi16(256);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i blueLanes = _mm256_setr_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i firstPair = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
        -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i lastPair = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
        -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i lo = BlendHalfStraight(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero),
        _mm256_shuffle_epi8(sv, firstPair), k256, blueLanes);
    const __m256i hi = BlendHalfStraight(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero),
        _mm256_shuffle_epi8(sv, lastPair), k256, blueLanes);
    const __m256i blended = _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha);
    const __m256i sa = _mm256_and_si256(sv, alpha);
    const __m256i out = _mm256_blendv_epi8(blended, sv, _mm256_cmpeq_epi32(sa, alpha));
    return _mm256_blendv_epi8(out, dv, _mm256_cmpeq_epi32(sa, zero));
}

// Each straight source channel scaled by its pixel's alpha ((c * sa) >> 8) and added
// saturated; the destination's alpha byte is kept. Red and blue are scaled in one
// product, green in another, with shifts and masks rather than byte shuffles, which
// share one port with the unpacking on many processors.
[[gnu::target("avx2")]] inline __m256i AddEightScaled(__m256i sv, __m256i dv)
{
    const __m256i low = _mm256_set1_epi32(0x00FF00FF);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i a = _mm256_srli_epi32(sv, 24);
    const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i rb = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(sv, low), a2), 8);
    const __m256i g = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(sv, 8), byte), a2), 8);
    return _mm256_adds_epu8(dv, _mm256_or_si256(rb, _mm256_slli_epi32(g, 8)));
}

// The straight blend's rectangle, laid out as BlendRect8888Wide's.
[[gnu::target("avx2")]] void BlendRectStraightWide(const PixelView& v, int x, int y, const uint32_t* s, size_t stride,
    int width, int rows)
{
    BlendRectWide<BlendEightStraight>(v, x, y, s, stride, width, rows);
}

// The straight additive rectangle with each pixel scaled by its alpha, laid out as
// AddRect8888Wide's.
[[gnu::target("avx2")]] void AddRectScaledWide(const PixelView& v, int x, int y, const uint32_t* s, size_t stride,
    int width, int rows)
{
    for (int r = 0; r < rows; ++r, s += stride) {
        uint32_t* d = RowAt<uint32_t>(v, x, y + r);
        const __m256i first = AddEightScaled(BRIO_WIDE_LOAD(s), BRIO_WIDE_LOAD(d));
        const __m256i last = AddEightScaled(BRIO_WIDE_LOAD(s + width - 8), BRIO_WIDE_LOAD(d + width - 8));
        for (int i = WideHead(d); i + 8 <= width; i += 8) {
            __m256i* out = reinterpret_cast<__m256i*>(d + i);
            _mm256_store_si256(out, AddEightScaled(BRIO_WIDE_LOAD(s + i), _mm256_load_si256(out)));
        }
        BRIO_WIDE_STORE(d, first);
        BRIO_WIDE_STORE(d + width - 8, last);
    }
}

// --- straight source over a destination with alpha of its own

// The new alpha A and the source's share f of source over destination (AlphaShare)
// for eight source alphas sa and destination alphas da in 32-bit lanes. The divisions
// by 255 are a multiply and shift; the one by A is made in single precision, whose
// truncated quotient of two whole numbers below 2^16 is the exact one.
[[gnu::target("avx2")]] inline void AlphaShareEight(__m256i sa, __m256i da, __m256i& A, __m256i& f)
{
    const __m256i k255 = _mm256_set1_epi32(255);
    // Each product is below 2^16, so the 16-bit multiplies leave it whole in its lane.
    const __m256i t = _mm256_mullo_epi16(_mm256_sub_epi32(k255, da), sa);
    A = _mm256_add_epi32(da, _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(static_cast<int16_t>(0x8081))), 7));
    const __m256i divisor = _mm256_max_epi32(A, _mm256_set1_epi32(1)); // A is 0 only where sa is 0
    f = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi16(sa, k255)), _mm256_cvtepi32_ps(divisor)));
}

// Eight straight source pixels over eight with alpha of their own, bit-exact with
// Compose: red and green rounded once, blue twice, the alpha byte A. A group needs no
// division where each pixel is opaque or transparent on one side: A is then the larger
// alpha, and the share the source's alpha, or 255 over a transparent pixel. A
// transparent source pixel gets share 0 and A its destination's alpha, which leaves
// the pixel as it is.
[[gnu::target("avx2")]] inline __m256i ComposeEight(__m256i sv, __m256i dv)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k255 = _mm256_set1_epi32(255);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i ones = _mm256_set1_epi32(-1);
    const __m256i sa = _mm256_srli_epi32(sv, 24), da = _mm256_srli_epi32(dv, 24);
    // An alpha byte x is 0 or 255 exactly when min(x, 255 - x) is 0.
    const __m256i ends = _mm256_min_epu8(_mm256_min_epu8(sv, _mm256_xor_si256(sv, ones)),
        _mm256_min_epu8(dv, _mm256_xor_si256(dv, ones)));
    __m256i A, f;
    if (_mm256_testz_si256(ends, alpha)) {
        const __m256i overClear = _mm256_andnot_si256(_mm256_cmpeq_epi32(sa, zero), _mm256_cmpeq_epi32(da, zero));
        A = _mm256_max_epu32(sa, da);
        f = _mm256_or_si256(sa, _mm256_and_si256(overClear, k255));
    } else
        AlphaShareEight(sa, da, A, f);
    // Red with blue and green with alpha in the two 16-bit halves of each pixel, each
    // weighted in one multiply: red and green keep their fraction until the sum.
    const __m256i f2 = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
    const __m256i nf2 = _mm256_sub_epi16(_mm256_set1_epi16(256), f2);
    const __m256i low = _mm256_set1_epi32(0x00FF00FF);
    const __m256i dRB = _mm256_mullo_epi16(_mm256_and_si256(dv, low), nf2);
    const __m256i sRB = _mm256_mullo_epi16(_mm256_and_si256(sv, low), f2);
    const __m256i dG = _mm256_mullo_epi16(_mm256_srli_epi16(dv, 8), nf2);
    const __m256i sG = _mm256_mullo_epi16(_mm256_srli_epi16(sv, 8), f2);
    // Blue's two roundings: each product cut to its high byte before the sum.
    const __m256i cut = _mm256_set1_epi32(static_cast<int>(0xFFFFFF00u));
    const __m256i redBlue = _mm256_and_si256(
        _mm256_srli_epi32(_mm256_add_epi16(_mm256_and_si256(dRB, cut), _mm256_and_si256(sRB, cut)), 8), low);
    const __m256i green = _mm256_and_si256(_mm256_add_epi16(dG, sG), _mm256_set1_epi32(0xFF00));
    return _mm256_or_si256(_mm256_or_si256(redBlue, green), _mm256_slli_epi32(A, 24));
}

// ComposeEight for eight opaque source pixels: the share is 255, so red and green
// become (d + 255 * s) >> 8, which is s less one where d < s, and blue
// (255 * s) >> 8, which is s less one where s > 0; the pixel becomes opaque.
[[gnu::target("avx2")]] inline __m256i ComposeOpaqueEight(__m256i sv, __m256i dv)
{
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i below = _mm256_andnot_si256(_mm256_cmpeq_epi8(_mm256_max_epu8(dv, sv), dv), one); // d < s
    const __m256i lit = _mm256_andnot_si256(_mm256_cmpeq_epi8(sv, _mm256_setzero_si256()), one);     // s > 0
    const __m256i blue = _mm256_set1_epi32(0xFF), redGreen = _mm256_set1_epi32(0xFFFF00);
    const __m256i less = _mm256_or_si256(_mm256_and_si256(lit, blue), _mm256_and_si256(below, redGreen));
    return _mm256_sub_epi8(sv, less);
}

[[gnu::target("avx2")]] void ComposeRectWide(const PixelView& v, int x, int y, const uint32_t* s, size_t stride,
    int width, int rows)
{
    BlendRectWide<ComposeEight, ComposeOpaqueEight>(v, x, y, s, stride, width, rows);
}

// --- tinted blends: one rectangle loop, the display's rule and the memory image's

// A rectangle of 8888 rows through a tinted rule eight pixels at a time: the groups
// from each row's start, unaligned, and the last eight (worked out from the untouched
// row, stored last) where the row ends between; groups whose source words have none
// of the bits of rule.skip (transparent pixels for a blend, black ones for an add) are
// left, and where Rule::kLeavesClear, wholly transparent groups too (an add scaled by
// each pixel's alpha). Rule(sv, dv) gives eight results.
template <class Rule> [[gnu::target("avx2")]] inline bool LeavesGroup(__m256i sv, __m256i skip)
{
    return _mm256_testz_si256(sv, skip)
        || (Rule::kLeavesClear && _mm256_testz_si256(sv, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
}

template <class Rule>
[[gnu::target("avx2")]] void TintRectWide(const PixelView& v, int x, int y, const uint32_t* s, size_t stride,
    int width, int rows, const Rule& rule)
{
    const __m256i skip = rule.skip;
    for (int r = 0; r < rows; ++r, s += stride) {
        uint32_t* d = RowAt<uint32_t>(v, x, y + r);
        PrefetchRowAhead(v, d, r, rows, width);
        const __m256i tail = BRIO_WIDE_LOAD(s + width - 8);
        const bool ragged = (width & 7) && !LeavesGroup<Rule>(tail, skip);
        const __m256i last = ragged ? rule(tail, BRIO_WIDE_LOAD(d + width - 8)) : __m256i{};
        for (int i = 0; i + 8 <= width; i += 8) {
            const __m256i sv = BRIO_WIDE_LOAD(s + i);
            if (!LeavesGroup<Rule>(sv, skip))
                BRIO_WIDE_STORE(d + i, rule(sv, BRIO_WIDE_LOAD(d + i)));
        }
        if (ragged)
            BRIO_WIDE_STORE(d + width - 8, last);
    }
}

// Eight source alphas times the tint's alpha, / 255, in 32-bit lanes.
[[gnu::target("avx2")]] inline __m256i TintedAlphaEight(__m256i sv, __m256i tintAlpha)
{
    const __m256i by255 = _mm256_set1_epi16(static_cast<int16_t>(0x8081)); // (x * 0x8081) >> 23 == x / 255
    return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(_mm256_srli_epi32(sv, 24), tintAlpha), by255), 7);
}

// The display's rule (TintNativeRunT's): per channel (d * kk + s * cp) >> 8 with
// kk = 256 - sa * a / 255, or 0 for a share of 255; the alpha byte becomes 0.
struct TintNativeEight
{
    static constexpr bool kLeavesClear = false;
    __m256i skip, tintAlpha, cp;
    [[gnu::target("avx2")]] explicit TintNativeEight(const NativeTint& t)
        : skip(_mm256_set1_epi32(static_cast<int>(0xFF000000u))), tintAlpha(_mm256_set1_epi32(static_cast<int>(t.alpha))),
          cp(_mm256_setr_epi16(static_cast<int16_t>(t.cp[2]), static_cast<int16_t>(t.cp[1]),
              static_cast<int16_t>(t.cp[0]), 0, static_cast<int16_t>(t.cp[2]), static_cast<int16_t>(t.cp[1]),
              static_cast<int16_t>(t.cp[0]), 0, static_cast<int16_t>(t.cp[2]), static_cast<int16_t>(t.cp[1]),
              static_cast<int16_t>(t.cp[0]), 0, static_cast<int16_t>(t.cp[2]), static_cast<int16_t>(t.cp[1]),
              static_cast<int16_t>(t.cp[0]), 0))
    {
    }
    [[gnu::target("avx2")]] __m256i operator()(__m256i sv, __m256i dv) const
    {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i e = TintedAlphaEight(sv, tintAlpha);
        __m256i kk = _mm256_andnot_si256(_mm256_cmpeq_epi32(e, _mm256_set1_epi32(255)), _mm256_sub_epi32(_mm256_set1_epi32(256), e));
        kk = _mm256_or_si256(kk, _mm256_slli_epi32(kk, 16));
        const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero),
            _mm256_unpacklo_epi32(kk, kk)), _mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), cp)), 8);
        const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero),
            _mm256_unpackhi_epi32(kk, kk)), _mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), cp)), 8);
        return _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
    }
};

// The memory image's rule (TintOver's), bit-exact: the share f is the effective alpha
// e = sa * a / 255 over an opaque pixel, else AlphaShare's over the pixel's own alpha,
// and each channel (cf + d * (256 - f)) >> 8 with c = s * tint and cf = (c * f) >> 8;
// blue keeps only the high byte of cf (its second rounding), and a grey tint cuts red's
// and blue's c to its high byte first. The alpha byte becomes the new alpha. Blue with
// red and green with alpha sit in the two 16-bit halves of each pixel, so that nothing
// is unpacked: one multiply weighs two channels of eight pixels.
template <bool kGrey> struct TintStraightEight
{
    static constexpr bool kLeavesClear = false;
    __m256i skip;
    __m256 tintShare;
    __m256i tintBR, tintG;
    // Where source and destination are opaque the share is the tint's alpha a for every
    // pixel, so (s * tint * a) >> 8 takes one multiply by the constant tint * a (below
    // 2^16) against s << 8, and the destination's weight 256 - a is a constant too.
    __m256i opaqueBR, opaqueG, opaqueKeep;
    [[gnu::target("avx2")]] explicit TintStraightEight(const Tint& t)
        : skip(_mm256_set1_epi32(static_cast<int>(0xFF000000u))), tintShare(_mm256_set1_ps(static_cast<float>(t.a) / 255.0f + 1.0f / 1048576.0f)),
          tintBR(_mm256_set1_epi32(static_cast<int>(t.r << 16 | t.b))), tintG(_mm256_set1_epi32(static_cast<int>(t.g))),
          opaqueBR(_mm256_set1_epi32(static_cast<int>((t.r * t.a) << 16 | (t.b * t.a)))),
          opaqueG(_mm256_set1_epi32(static_cast<int>(t.g * t.a))), opaqueKeep(_mm256_set1_epi16(static_cast<int16_t>(256 - t.a)))
    {
    }
    [[gnu::target("avx2")]] __m256i operator()(__m256i sv, __m256i dv) const
    {
        const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        const __m256i low = _mm256_set1_epi32(0x00FF00FF);
        if (!kGrey && _mm256_testc_si256(_mm256_and_si256(sv, dv), alpha)) {
            const __m256i cfBR = _mm256_and_si256(_mm256_mulhi_epu16(_mm256_slli_epi16(sv, 8), opaqueBR),
                _mm256_set1_epi32(static_cast<int>(0xFFFFFF00u)));
            const __m256i cfG = _mm256_mulhi_epu16(_mm256_and_si256(sv, _mm256_set1_epi32(0xFF00)), opaqueG);
            const __m256i sumBR = _mm256_add_epi16(cfBR, _mm256_mullo_epi16(_mm256_and_si256(dv, low), opaqueKeep));
            const __m256i sumG = _mm256_add_epi16(cfG, _mm256_mullo_epi16(_mm256_srli_epi16(dv, 8), opaqueKeep));
            return _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(sumBR, 8), low),
                _mm256_and_si256(sumG, _mm256_set1_epi32(0xFF00))), alpha);
        }
        // e = sa * a / 255 in single precision, which leaves the integer multiplier to the
        // channels: a / 255 is raised by 2^-20, so the product lies above the exact
        // quotient by between 7 and 9 times sa * 2^-23, less than 1 / 255, and its
        // truncation is the quotient's whole part.
        const __m256i e = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(sv, 24)), tintShare));
        __m256i newAlpha = alpha, f = e;
        if (!_mm256_testc_si256(dv, alpha)) { // not every destination pixel opaque
            __m256i A;
            AlphaShareEight(e, _mm256_srli_epi32(dv, 24), A, f);
            newAlpha = _mm256_slli_epi32(A, 24);
        }
        const __m256i f2 = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
        const __m256i share = _mm256_slli_epi16(f2, 8), keep = _mm256_sub_epi16(_mm256_set1_epi16(256), f2);
        __m256i cBR = _mm256_mullo_epi16(_mm256_and_si256(sv, low), tintBR);
        if (kGrey)
            cBR = _mm256_and_si256(cBR, _mm256_set1_epi32(static_cast<int>(0xFF00FF00u)));
        const __m256i cG = _mm256_mullo_epi16(_mm256_srli_epi16(sv, 8), tintG);
        const __m256i cfBR = _mm256_and_si256(_mm256_mulhi_epu16(cBR, share), _mm256_set1_epi32(static_cast<int>(0xFFFFFF00u)));
        const __m256i cfG = _mm256_mulhi_epu16(cG, share);
        const __m256i sumBR = _mm256_add_epi16(cfBR, _mm256_mullo_epi16(_mm256_and_si256(dv, low), keep));
        const __m256i sumG = _mm256_add_epi16(cfG, _mm256_mullo_epi16(_mm256_srli_epi16(dv, 8), keep));
        const __m256i colour = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(sumBR, 8), low),
            _mm256_and_si256(sumG, _mm256_set1_epi32(0xFF00)));
        return _mm256_or_si256(colour, newAlpha);
    }
};

// Tinted additive rules: each colour channel scaled by the tint's factor k (the channel
// times the tint's alpha, / 255), (s * k) >> 8, and added with saturation; the
// destination's alpha byte is kept. The display's words are premultiplied already.
// Blue with red and green with alpha sit in the two 16-bit halves of each pixel.
[[gnu::target("avx2")]] inline __m256i AddScaledEight(__m256i dv, __m256i addBR, __m256i addG)
{
    return _mm256_adds_epu8(dv, _mm256_or_si256(addBR, _mm256_slli_epi16(addG, 8)));
}

// The memory image's rule (TintAdd's) for the saturating clamp: with partial alpha the
// scaled channel is also scaled by the pixel's alpha, (c * sa) >> 16 with c = s * k,
// blue's c first cut to its high byte.
template <bool kPartial> struct AddTintStraightEight
{
    static constexpr bool kLeavesClear = kPartial; // a transparent pixel then adds nothing
    __m256i skip, kBR, kG;
    [[gnu::target("avx2")]] explicit AddTintStraightEight(const NativeTint& t)
        : skip(_mm256_set1_epi32(0x00FFFFFF)), kBR(_mm256_set1_epi32(static_cast<int>(t.cp[0] << 16 | t.cp[2]))),
          kG(_mm256_set1_epi32(static_cast<int>(t.cp[1])))
    {
    }
    [[gnu::target("avx2")]] __m256i operator()(__m256i sv, __m256i dv) const
    {
        const __m256i cBR = _mm256_mullo_epi16(_mm256_and_si256(sv, _mm256_set1_epi32(0x00FF00FF)), kBR);
        const __m256i cG = _mm256_mullo_epi16(_mm256_srli_epi16(sv, 8), kG);
        if (!kPartial)
            return AddScaledEight(dv, _mm256_srli_epi16(cBR, 8), _mm256_srli_epi16(cG, 8));
        // Each pixel's alpha byte into both of its 16-bit halves, the rest zero.
        const __m256i a2 = _mm256_shuffle_epi8(sv, _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1,
            15, -1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1));
        const __m256i cutBR = _mm256_and_si256(cBR, _mm256_set1_epi32(static_cast<int>(0xFFFFFF00u)));
        return AddScaledEight(dv, _mm256_mulhi_epu16(cutBR, a2), _mm256_mulhi_epu16(cG, a2));
    }
};

// The display's words are premultiplied: its add is the straight rule without partial
// alpha, the same eight pixels at a time.
using AddTintNativeEight = AddTintStraightEight<false>;

[[gnu::target("avx2")]] void AddTintRect8888Wide(const PixelView& v, int x, int y, const uint32_t* s, size_t stride,
    int width, int rows, const NativeTint& t, bool scaleByAlpha)
{
    if (!v.straight)
        TintRectWide(v, x, y, s, stride, width, rows, AddTintNativeEight(t));
    else if (scaleByAlpha)
        TintRectWide(v, x, y, s, stride, width, rows, AddTintStraightEight<true>(t));
    else
        TintRectWide(v, x, y, s, stride, width, rows, AddTintStraightEight<false>(t));
}

[[gnu::target("avx2")]] void TintRect8888Wide(const PixelView& v, int x, int y, const uint32_t* s, size_t stride,
    int width, int rows, const NativeTint& t)
{
    if (!v.straight)
        TintRectWide(v, x, y, s, stride, width, rows, TintNativeEight(t));
    else if (t.plain.grey)
        TintRectWide(v, x, y, s, stride, width, rows, TintStraightEight<true>(t.plain));
    else
        TintRectWide(v, x, y, s, stride, width, rows, TintStraightEight<false>(t.plain));
}

// Eight straight words premultiplied as PremultiplyRun8888 does: red and blue in one
// product, green in another.
[[gnu::target("avx2")]] inline __m256i PremultiplyEight(__m256i sv)
{
    const __m256i low = _mm256_set1_epi32(0x00FF00FF);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i a = _mm256_add_epi32(_mm256_srli_epi32(sv, 24), _mm256_set1_epi32(1));
    const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i rb = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(sv, low), a2), 8);
    const __m256i g = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(sv, 8), byte), a2), 8);
    return _mm256_or_si256(_mm256_and_si256(sv, alpha), _mm256_or_si256(rb, _mm256_slli_epi32(g, 8)));
}

[[gnu::target("avx2")]] void PremultiplyRunWide(uint32_t* d, const uint32_t* s, int count)
{
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i sv = BRIO_WIDE_LOAD(s + i);
        BRIO_WIDE_STORE(d + i, _mm256_testc_si256(sv, alpha) ? sv : PremultiplyEight(sv)); // opaque ones stay
    }
    if (i < count) // the last eight again, overlapping what is done
        BRIO_WIDE_STORE(d + count - 8, PremultiplyEight(BRIO_WIDE_LOAD(s + count - 8)));
}

// Opaque fill rows of one 32-bit value.
[[gnu::target("avx")]] void FillRect32Wide(const PixelView& v, const Rect& r, uint32_t value)
{
    const __m256i fill = _mm256_set1_epi32(static_cast<int>(value));
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        uint32_t* d = RowAt<uint32_t>(v, r.mX, y);
        const int w = r.mWidth;
        BRIO_WIDE_STORE(d, fill);
        int i = WideHead(d);
        for (; i + 32 <= w; i += 32) {
            __m256i* out = reinterpret_cast<__m256i*>(d + i);
            _mm256_store_si256(out, fill);
            _mm256_store_si256(out + 1, fill);
            _mm256_store_si256(out + 2, fill);
            _mm256_store_si256(out + 3, fill);
        }
        for (; i + 8 <= w; i += 8)
            _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), fill);
        BRIO_WIDE_STORE(d + w - 8, fill);
    }
}

#undef BRIO_WIDE_LOAD
#undef BRIO_WIDE_STORE

// Whether a view's 32-bit rows can take the wide paths: 8888, words on 4-byte
// boundaries, rows of eight pixels or more.
inline bool WideRows(const PixelView& v, int width)
{
    return v.layout == Layout::k8888 && width >= 8 && !(reinterpret_cast<uintptr_t>(v.bits) & 3u) && !(v.pitch & 3);
}
#endif

#if defined(__SSE2__)
// Four straight source pixels over four with alpha of their own: ComposeEight's rule
// and group test in 16-byte vectors.
inline __m128i ComposeFour(__m128i sv, __m128i dv)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i k255 = _mm_set1_epi32(255);
    const __m128i sa = _mm_srli_epi32(sv, 24), da = _mm_srli_epi32(dv, 24);
    const __m128i kept = _mm_cmpeq_epi32(sa, zero);
    const __m128i easy = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(da, k255), _mm_cmpeq_epi32(sa, k255)), kept);
    __m128i A = k255, f = sa;
    if (_mm_movemask_epi8(easy) != 0xFFFF) {
        const __m128i t = _mm_mullo_epi16(_mm_sub_epi32(k255, da), sa);
        A = _mm_add_epi32(da, _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<int16_t>(0x8081))), 7));
        const __m128i divisor = _mm_sub_epi32(A, _mm_cmpeq_epi32(A, zero)); // A is 0 only where sa is 0
        f = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(_mm_mullo_epi16(sa, k255)), _mm_cvtepi32_ps(divisor)));
    }
    const __m128i f2 = _mm_or_si128(f, _mm_slli_epi32(f, 16));
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i blueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
        const __m128i s16 = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
        const __m128i d16 = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
        const __m128i f16 = h ? _mm_unpackhi_epi32(f2, f2) : _mm_unpacklo_epi32(f2, f2);
        const __m128i p = _mm_mullo_epi16(d16, _mm_sub_epi16(k256, f16));
        const __m128i q = _mm_mullo_epi16(s16, f16);
        const __m128i once = _mm_srli_epi16(_mm_add_epi16(p, q), 8);
        const __m128i twice = _mm_add_epi16(_mm_srli_epi16(p, 8), _mm_srli_epi16(q, 8));
        half[h] = _mm_or_si128(_mm_and_si128(blueLanes, twice), _mm_andnot_si128(blueLanes, once));
    }
    const __m128i colour = _mm_and_si128(_mm_packus_epi16(half[0], half[1]), _mm_set1_epi32(0x00FFFFFF));
    const __m128i out = _mm_or_si128(colour, _mm_slli_epi32(A, 24));
    return _mm_or_si128(_mm_and_si128(kept, dv), _mm_andnot_si128(kept, out));
}
#endif

// A row of straight source pixels over one with alpha of its own (Compose), transparent
// source pixels skipped.
BRIO_ROW_INLINE void ComposeRun(uint32_t* d, const uint32_t* s, int count)
{
    auto one = [](uint32_t sp, uint32_t dp) { return sp >> 24 ? Compose(dp, sp, sp >> 24) : dp; };
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    RowByFours<true>(
        d, s, count, ComposeFour,
        [&](const uint32_t* sp, __m128i* out) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alpha), _mm_setzero_si128())) != 0xFFFF)
                _mm_store_si128(out, ComposeFour(sv, _mm_load_si128(out)));
        },
        one);
#else
    for (int i = 0; i < count; ++i)
        d[i] = one(s[i], d[i]);
#endif
}

// --- one pixel of each rule, per layout; the runs below apply them along a row ---

// Premultiplied source over the destination with weight k = 256 - alpha.
template <Layout L> inline uint32_t BlendNative(uint32_t d, uint32_t s, uint32_t k, const Masks& mk)
{
    if constexpr (L == Layout::k565)
        return Fold(((Spread565(d) * (k >> 3)) >> 5) & kM565) + (s & 0xFFFFu);
    else if constexpr (L == Layout::k555)
        return Fold(((Spread555(d) * (k >> 3)) >> 5) & kM555) + (s & 0xFFFFu);
    else if constexpr (L == Layout::kOther16) {
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out |= static_cast<uint32_t>(((uint64_t(d & mk.m[i]) * k) >> 8) & mk.m[i]);
        return out + (s & 0xFFFFu);
    } else {
        return ((((d & 0xFF00u) * k) >> 8) & 0xFF00u) + static_cast<uint32_t>(((uint64_t(d & 0xFF00FFu) * k) >> 8) & 0xFF00FFu) + s;
    }
}

template <Layout L> inline uint32_t TintNative(uint32_t d, uint32_t s, const NativeTint& t, const Masks& mk)
{
    const uint32_t sa = s >> 24;
    const bool full = sa == 255 && t.alpha == 255;
    const uint32_t kk = 256 - (sa * t.alpha) / 255;
    if constexpr (L == Layout::k565 || L == Layout::k555) {
        if (t.grey) {
            const uint32_t gv = t.cp[0];
            const uint32_t m = L == Layout::k565 ? kM565 : kM555;
            const uint32_t spread = L == Layout::k565 ? Spread565(s) : Spread555(s);
            if (full)
                return Fold(((spread * (gv >> 3)) >> 5) & m);
            const uint32_t ds = L == Layout::k565 ? Spread565(d) : Spread555(d);
            return Fold((((spread * (gv >> 3)) + ds * (kk >> 3)) >> 5) & m);
        }
    } else if constexpr (L == Layout::k8888 || L == Layout::kOther32) {
        if (t.grey) {
            const uint64_t gv = t.cp[0];
            if (full)
                return static_cast<uint32_t>((((uint64_t(s & 0xFF00FFu) * gv) >> 8) & 0xFF00FFu)
                    + (((uint64_t(s & 0xFF00u) * gv) >> 8) & 0xFF00u));
            return static_cast<uint32_t>(((((uint64_t(d & 0xFF00FFu) * kk) + (uint64_t(s & 0xFF00FFu) * gv)) >> 8) & 0xFF00FFu)
                + ((((uint64_t(d & 0xFF00u) * kk) + (uint64_t(s & 0xFF00u) * gv)) >> 8) & 0xFF00u));
        }
    }
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        const uint64_t m = mk.m[i];
        if (full)
            out |= static_cast<uint32_t>((((s & m) * uint64_t(t.cp[i])) >> 8) & m);
        else
            out |= static_cast<uint32_t>(((((d & m) * uint64_t(kk)) + ((s & m) * uint64_t(t.cp[i]))) >> 8) & m);
    }
    return out;
}

template <Layout L> inline uint32_t BlendStraight(uint32_t d, uint32_t s, const Masks& mk, bool standard)
{
    const uint32_t sa = s >> 24;
    if constexpr (L == Layout::k565) {
        if (standard) {
            uint32_t S = ((s & 0xFC00u) << 11) + ((s >> 3) & 0x1Fu) + ((s >> 8) & 0xF800u), D = Spread565(d);
            return Fold(((((S - D) * (sa >> 3)) >> 5) + D) & kM565);
        }
    } else if constexpr (L == Layout::k555) {
        if (standard) {
            uint32_t S = ((s >> 3) & 0x1Fu) + ((s >> 9) & 0x7C00u) + ((s & 0xF800u) << 10), D = Spread555(d);
            return Fold(((((S - D) * (sa >> 3)) >> 5) + D) & kM555);
        }
    } else if constexpr (L == Layout::k8888 || L == Layout::kOther32) {
        if (standard) {
            uint32_t rb = ((((s & 0xFF00FFu) - (d & 0xFF00FFu)) * sa >> 8) + (d & 0xFF00FFu)) & 0xFF00FFu;
            uint32_t g = ((((s & 0xFF00u) - (d & 0xFF00u)) * sa >> 8) + (d & 0xFF00u)) & 0xFF00u;
            return rb | g;
        }
    }
    constexpr bool sixteen = L == Layout::k565 || L == Layout::k555 || L == Layout::kOther16;
    const uint64_t sc[3] = {(s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF};
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        const uint64_t m = mk.m[i];
        const uint64_t term = sixteen ? ((sc[i] * sa * m) >> 8) : (((sc[i] * sa) >> 8) * m);
        out |= static_cast<uint32_t>((((d & m) * (256 - sa) + term + (m >> 1)) >> 8) & m);
    }
    return out;
}

template <Layout L> inline uint32_t AddNative(uint32_t p, uint32_t s, const NativeTint* t, const AddTables& at, const Masks& mk)
{
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t m = mk.m[i];
        const int sh = at.shift[i];
        size_t index = t ? ((((s & m) >> sh) * t->cp[i]) >> 8) + ((p & m) >> sh) : (((p & m) + (s & m)) >> sh);
        out |= at.table[i][std::min(index, at.size[i] - 1)] << sh;
    }
    return out;
}

constexpr bool Sixteen(Layout l) { return l == Layout::k565 || l == Layout::k555 || l == Layout::kOther16; }

template <Layout L> using PixelOf = std::conditional_t<Sixteen(L), uint16_t, uint32_t>;

template <Layout L> BRIO_ROW_INLINE void BlendNativeRunT(const PixelView& v, int x, int y, const uint32_t* s, int count)
{
    auto* d = RowAt<PixelOf<L>>(v, x, y);
    const Masks mk(v.format);
    int i = 0;
#if defined(__SSE2__)
    if constexpr (L == Layout::k8888) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i k256 = _mm_set1_epi16(256);
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        // The destination weighted by 256 - alpha plus the source: exact for every
        // alpha, opaque and transparent ones included, as a native word's colour
        // never exceeds its alpha.
        auto blend = [&](__m128i sv, __m128i dv) {
            __m128i half[2];
            for (int h = 0; h < 2; ++h) {
                const __m128i s16 = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
                const __m128i d16 = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
                const __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
                half[h] = _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(k256, a16)), 8);
            }
            return _mm_add_epi32(_mm_and_si128(_mm_packus_epi16(half[0], half[1]), colour), sv);
        };
        RowByFours<true>(
            d, s, count, blend,
            [&](const uint32_t* sp, __m128i* out) {
                const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
                const __m128i sa = _mm_and_si128(sv, alpha);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha)) == 0xFFFF)
                    _mm_store_si128(out, sv);
                else if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) != 0xFFFF)
                    _mm_store_si128(out, blend(sv, _mm_load_si128(out)));
            },
            [&](uint32_t w, uint32_t dp) {
                const uint32_t a = w >> 24;
                return a == 0 ? dp : a == 255 ? w : BlendNative<L>(dp, w, 256 - a, mk);
            });
        return;
    }
#endif
    for (; i < count; ++i) {
        const uint32_t w = s[i], a = w >> 24;
        if (a == 0)
            continue;
        d[i] = static_cast<PixelOf<L>>(a == 255 ? w : BlendNative<L>(d[i], w, 256 - a, mk));
    }
}

template <Layout L> BRIO_ROW_INLINE void CopyNativeRunT(const PixelView& v, int x, int y, const uint32_t* s, int count)
{
    using P = PixelOf<L>;
    P* d = RowAt<P>(v, x, y);
    if constexpr (sizeof(P) == 4) {
        CopyRun(d, s, count);
    } else
        for (int i = 0; i < count; ++i)
            d[i] = static_cast<P>(s[i]);
}

template <Layout L> BRIO_ROW_INLINE void TintNativeRunT(const PixelView& v, int x, int y, const uint32_t* s, int count, const NativeTint& t)
{
    auto* d = RowAt<PixelOf<L>>(v, x, y);
    int i = 0;
#if defined(__SSE2__)
    if constexpr (L == Layout::k8888) {
        // Per channel (d * kk + s * cp) >> 8 with kk = 256 - sa * a / 255, or 0 for an
        // opaque pixel under an opaque colour, which is the only case of a share of 255;
        // no sum leaves 16 bits, since a native channel never exceeds its alpha.
        const __m128i zero = _mm_setzero_si128();
        const __m128i k256 = _mm_set1_epi32(256);
        const __m128i k255 = _mm_set1_epi32(255);
        const __m128i by255 = _mm_set1_epi16(static_cast<int16_t>(0x8081)); // (x * 0x8081) >> 23 == x / 255
        const __m128i alphaV = _mm_set1_epi32(static_cast<int>(t.alpha));
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        const __m128i cp = _mm_set_epi16(0, static_cast<int16_t>(t.cp[0]), static_cast<int16_t>(t.cp[1]),
            static_cast<int16_t>(t.cp[2]), 0, static_cast<int16_t>(t.cp[0]), static_cast<int16_t>(t.cp[1]),
            static_cast<int16_t>(t.cp[2]));
        for (; i + 4 <= count; i += 4) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i sa = _mm_srli_epi32(sv, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF)
                continue;
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i e = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(sa, alphaV), by255), 7);
            __m128i kk = _mm_andnot_si128(_mm_cmpeq_epi32(e, k255), _mm_sub_epi32(k256, e));
            kk = _mm_or_si128(kk, _mm_slli_epi32(kk, 16));
            __m128i half[2];
            for (int h = 0; h < 2; ++h) {
                const __m128i k16 = h ? _mm_unpackhi_epi32(kk, kk) : _mm_unpacklo_epi32(kk, kk);
                const __m128i s16 = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
                const __m128i d16 = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
                const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(d16, k16), _mm_mullo_epi16(s16, cp));
                half[h] = _mm_srli_epi16(sum, 8);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(_mm_packus_epi16(half[0], half[1]), colour));
        }
    }
#endif
    const Masks mk(v.format);
    for (; i < count; ++i)
        if (s[i] >> 24)
            d[i] = static_cast<PixelOf<L>>(TintNative<L>(d[i], s[i], t, mk));
}

template <Layout L> void BlendStraightRunT(const PixelView& v, int x, int y, const uint32_t* s, int count)
{
    using P = PixelOf<L>;
    P* d = RowAt<P>(v, x, y);
    const Masks mk(v.format);
    const bool standard = v.format.mBlueMask < v.format.mGreenMask && v.format.mGreenMask < v.format.mRedMask;
    for (int i = 0; i < count; ++i)
        d[i] = static_cast<P>(BlendStraight<L>(d[i], s[i], mk, standard));
}

template <Layout L>
BRIO_ROW_INLINE void AddNativeRunT(const PixelView& v, int x, int y, const uint32_t* s, int count, const NativeTint* t, const AddTables& at)
{
    auto* d = RowAt<PixelOf<L>>(v, x, y);
    const Masks mk(v.format);
    int i = 0;
#if defined(__SSE2__)
    if constexpr (L == Layout::k8888) {
        // The tables clamp each 8-bit sum at 255: a saturating add.
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        const __m128i zero = _mm_setzero_si128();
        auto scalar = [&](uint32_t w, uint32_t dp) { return w & 0xFFFFFFu ? AddNative<L>(dp, w, t, at, mk) : dp; };
        if (!t) {
            // No test for black source pixels: a branch that guesses wrong at each
            // edge of a glow costs more than the add it saves.
            RowByFours<true>(
                d, s, count, [&](__m128i sv, __m128i dv) { return _mm_adds_epu8(dv, _mm_and_si128(sv, colour)); },
                [&](const uint32_t* sp, __m128i* out) {
                    const __m128i sv = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sp)), colour);
                    _mm_store_si128(out, _mm_adds_epu8(_mm_load_si128(out), sv));
                },
                scalar);
            return;
        }
        const __m128i cp = _mm_set_epi16(0, static_cast<int16_t>(t->cp[0]), static_cast<int16_t>(t->cp[1]),
            static_cast<int16_t>(t->cp[2]), 0, static_cast<int16_t>(t->cp[0]), static_cast<int16_t>(t->cp[1]),
            static_cast<int16_t>(t->cp[2]));
        auto scaled = [&](__m128i sv) {
            const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), cp), 8);
            const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), cp), 8);
            return _mm_packus_epi16(lo, hi);
        };
        RowByFours<true>(
            d, s, count, [&](__m128i sv, __m128i dv) { return _mm_adds_epu8(dv, scaled(_mm_and_si128(sv, colour))); },
            [&](const uint32_t* sp, __m128i* out) {
                const __m128i sv = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sp)), colour);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) != 0xFFFF) // black adds nothing
                    _mm_store_si128(out, _mm_adds_epu8(_mm_load_si128(out), scaled(sv)));
            },
            scalar);
        return;
    }
#endif
    for (; i < count; ++i)
        if (s[i] & 0xFFFFFFu)
            d[i] = static_cast<PixelOf<L>>(AddNative<L>(d[i], s[i], t, at, mk));
}

template <Layout L> void FillRectNormalT(const PixelView& v, const Rect& r, const Color& color)
{
    using P = PixelOf<L>;
    const Masks mk(v.format);
    constexpr bool sixteen = Sixteen(L);
    const uint64_t c[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
    const uint64_t a = Channel(color.mAlpha);
    uint32_t src = 0;
    for (int i = 0; i < 3; ++i) {
        const uint64_t m = mk.m[i];
        if (a == 255)
            src |= static_cast<uint32_t>((((sixteen ? c[i] + 1 : c[i]) * m) >> 8) & m);
        else
            src |= static_cast<uint32_t>((((((c[i] * a + (sixteen ? 128 : 127)) >> 8) + 1) * m) >> 8) & m);
    }
    if (sixteen)
        src &= 0xFFFFu;
#if defined(BRIO_HAVE_AVX_COPY)
    if constexpr (sizeof(P) == 4)
        if (a == 255 && r.mWidth >= 8 && WideCopy() && !(reinterpret_cast<uintptr_t>(v.bits) & 3u) && !(v.pitch & 3)) {
            FillRect32Wide(v, r, src);
            return;
        }
#endif
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        P* d = RowAt<P>(v, r.mX, y);
        if (a == 255) {
            int i = 0;
#if defined(__SSE2__)
            if constexpr (sizeof(P) == 4) {
                // The four pixels at each end stored unaligned (overlapping the body),
                // the body on 16-byte boundaries.
                const __m128i value = _mm_set1_epi32(static_cast<int>(src));
                const uintptr_t at = reinterpret_cast<uintptr_t>(d);
                if (r.mWidth >= 4 && !(at & 3u)) {
                    const int w = r.mWidth;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), value);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + w - 4), value);
                    i = static_cast<int>(((16u - (at & 15u)) & 15u) / 4u);
                    for (; i + 16 <= w; i += 16) {
                        __m128i* out = reinterpret_cast<__m128i*>(d + i);
                        _mm_store_si128(out, value);
                        _mm_store_si128(out + 1, value);
                        _mm_store_si128(out + 2, value);
                        _mm_store_si128(out + 3, value);
                    }
                    for (; i + 4 <= w; i += 4)
                        _mm_store_si128(reinterpret_cast<__m128i*>(d + i), value);
                    continue;
                }
            }
#endif
            std::fill(d + i, d + r.mWidth, static_cast<P>(src));
            continue;
        }
        int i = 0;
#if defined(__SSE2__)
        if constexpr (L == Layout::k8888) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i k = _mm_set1_epi16(static_cast<int16_t>(256 - a));
            const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
            const __m128i add = _mm_set1_epi32(static_cast<int>(src));
            auto blend = [&](__m128i, __m128i dv) {
                const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), k), 8);
                const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), k), 8);
                return _mm_add_epi32(_mm_and_si128(_mm_packus_epi16(lo, hi), colour), add);
            };
            RowByFours<false>(
                d, nullptr, r.mWidth, blend, [&](const uint32_t*, __m128i* out) { _mm_store_si128(out, blend(zero, _mm_load_si128(out))); },
                [&](uint32_t, uint32_t dp) {
                    uint32_t out = 0;
                    for (int ch = 0; ch < 3; ++ch)
                        out |= static_cast<uint32_t>((((dp & mk.m[ch]) * uint64_t(256 - a)) >> 8) & mk.m[ch]);
                    return out + src;
                });
            continue;
        }
#endif
        for (; i < r.mWidth; ++i) {
            const uint64_t dp = d[i];
            uint32_t out = 0;
            for (int ch = 0; ch < 3; ++ch) {
                const uint64_t m = mk.m[ch];
                out |= static_cast<uint32_t>((((dp & m) * (256 - a) + (sixteen ? m : 0)) >> 8) & m);
            }
            d[i] = static_cast<P>(out + src);
        }
    }
}

template <Layout L>
void FillRectAdditiveT(const PixelView& v, const Rect& r, const Color& color, const AddTables& at, const int bits[3])
{
    using P = PixelOf<L>;
    const Masks mk(v.format);
    const uint32_t a = Channel(color.mAlpha);
    const uint32_t c[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
    uint32_t amount[3];
    for (int i = 0; i < 3; ++i)
        amount[i] = ((c[i] * a) / 255) >> (8 - bits[i]);
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        P* d = RowAt<P>(v, r.mX, y);
        int i = 0;
#if defined(__SSE2__)
        if constexpr (L == Layout::k8888) {
            const __m128i add = _mm_set1_epi32(static_cast<int>((amount[0] << 16) | (amount[1] << 8) | amount[2]));
            RowByFours<false>(
                d, nullptr, r.mWidth, [&](__m128i, __m128i dv) { return _mm_adds_epu8(dv, add); },
                [&](const uint32_t*, __m128i* out) { _mm_store_si128(out, _mm_adds_epu8(_mm_load_si128(out), add)); },
                [&](uint32_t, uint32_t dp) {
                    uint32_t out = 0;
                    for (int ch = 0; ch < 3; ++ch)
                        out |= at.table[ch][((dp & mk.m[ch]) >> at.shift[ch]) + amount[ch]] << at.shift[ch];
                    return out;
                });
            continue;
        }
#endif
        for (; i < r.mWidth; ++i) {
            uint32_t out = 0;
            for (int ch = 0; ch < 3; ++ch)
                out |= at.table[ch][((d[i] & mk.m[ch]) >> at.shift[ch]) + amount[ch]] << at.shift[ch];
            d[i] = static_cast<P>(out);
        }
    }
}

// A straight view's fill: an opaque colour stored as it is, any other composed over
// each pixel's own alpha.
void FillRectStraight(const PixelView& v, const Rect& r, const Color& color)
{
    const uint32_t a = Channel(color.mAlpha);
    if (a == 0)
        return;
    const uint32_t value = Pack(color);
    if (a == 255) {
#if defined(BRIO_HAVE_AVX_COPY)
        if (r.mWidth >= 8 && WideCopy()) {
            FillRect32Wide(v, r, value);
            return;
        }
#endif
        for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
            uint32_t* d = RowAt<uint32_t>(v, r.mX, y);
            std::fill(d, d + r.mWidth, value);
        }
        return;
    }
#if defined(__SSE2__)
    // Over opaque pixels the share is the weight itself, so four pixels go at once:
    // (d * (256 - a) + s * a) >> 8 per channel, the constant s * a split into its high
    // byte and low byte so every sum stays within 16 bits. Groups holding a pixel with
    // its own alpha take the exact rule one pixel at a time.
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(256 - a));
    const __m128i low = _mm_set1_epi16(0xFF);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const uint32_t sr = ((value >> 16) & 0xFF) * a, sg = ((value >> 8) & 0xFF) * a, sb = (value & 0xFF) * a;
    const __m128i addHigh = _mm_setr_epi16(static_cast<int16_t>(sb >> 8), static_cast<int16_t>(sg >> 8),
        static_cast<int16_t>(sr >> 8), 0, static_cast<int16_t>(sb >> 8), static_cast<int16_t>(sg >> 8),
        static_cast<int16_t>(sr >> 8), 0);
    const __m128i addLow = _mm_setr_epi16(static_cast<int16_t>(sb & 0xFF), static_cast<int16_t>(sg & 0xFF),
        static_cast<int16_t>(sr & 0xFF), 0, static_cast<int16_t>(sb & 0xFF), static_cast<int16_t>(sg & 0xFF),
        static_cast<int16_t>(sr & 0xFF), 0);
    auto half = [&](__m128i channels) {
        const __m128i kept = _mm_mullo_epi16(channels, keep);
        const __m128i carry = _mm_srli_epi16(_mm_add_epi16(_mm_and_si128(kept, low), addLow), 8);
        return _mm_add_epi16(_mm_add_epi16(_mm_srli_epi16(kept, 8), addHigh), carry);
    };
    auto four = [&](__m128i, __m128i dv) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(dv, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi32(-1))) == 0xFFFF)
            return _mm_or_si128(_mm_packus_epi16(half(_mm_unpacklo_epi8(dv, zero)), half(_mm_unpackhi_epi8(dv, zero))),
                opaque);
        alignas(16) uint32_t p[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(p), dv);
        for (uint32_t& q : p)
            q = ComposeSum(q, value, a);
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    };
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        RowByFours<false>(
            RowAt<uint32_t>(v, r.mX, y), nullptr, r.mWidth, four,
            [&](const uint32_t*, __m128i* out) { _mm_store_si128(out, four(zero, _mm_load_si128(out))); },
            [&](uint32_t, uint32_t dp) { return ComposeSum(dp, value, a); });
#else
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        uint32_t* d = RowAt<uint32_t>(v, r.mX, y);
        for (int i = 0; i < r.mWidth; ++i)
            d[i] = ComposeSum(d[i], value, a);
    }
#endif
}

// A straight view's additive fill: each channel gets c * a / 255, saturated, and the
// pixels become opaque.
void FillRectAdditiveStraight(const PixelView& v, const Rect& r, const Color& color)
{
    const uint32_t a = Channel(color.mAlpha);
    const uint32_t kr = Channel(color.mRed) * a / 255, kg = Channel(color.mGreen) * a / 255,
                   kb = Channel(color.mBlue) * a / 255;
    auto one = [&](uint32_t, uint32_t d) {
        return 0xFF000000u | std::min<uint32_t>(((d >> 16) & 0xFF) + kr, 255) << 16
            | std::min<uint32_t>(((d >> 8) & 0xFF) + kg, 255) << 8 | std::min<uint32_t>((d & 0xFF) + kb, 255);
    };
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        uint32_t* d = RowAt<uint32_t>(v, r.mX, y);
#if defined(__SSE2__)
        const __m128i add = _mm_set1_epi32(static_cast<int>(0xFF000000u | (kr << 16) | (kg << 8) | kb));
        RowByFours<false>(
            d, nullptr, r.mWidth, [&](__m128i, __m128i dv) { return _mm_adds_epu8(dv, add); },
            [&](const uint32_t*, __m128i* out) { _mm_store_si128(out, _mm_adds_epu8(_mm_load_si128(out), add)); }, one);
#else
        for (int i = 0; i < r.mWidth; ++i)
            d[i] = one(0u, d[i]);
#endif
    }
}

// The saturating clamp of the straight tinted additive rows: entry i = min(i, 255).
const uint8_t* StraightClamp()
{
    static const auto table = [] {
        std::array<uint8_t, 512> t{};
        for (int i = 0; i < 512; ++i)
            t[static_cast<size_t>(i)] = static_cast<uint8_t>(std::min(i, 255));
        return t;
    }();
    return table.data();
}

// A rectangle of source rows stride words apart, through one row kernel.
template <Layout L>
void BlendNativeRectT(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows)
{
    for (int r = 0; r < rows; ++r, s += stride)
        BlendNativeRunT<L>(v, x, y + r, s, width);
}
template <Layout L>
void CopyNativeRectT(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows)
{
    for (int r = 0; r < rows; ++r, s += stride)
        CopyNativeRunT<L>(v, x, y + r, s, width);
}
template <Layout L>
void TintNativeRectT(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows,
    const NativeTint& t)
{
    for (int r = 0; r < rows; ++r, s += stride)
        TintNativeRunT<L>(v, x, y + r, s, width, t);
}
template <Layout L>
void AddNativeRectT(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows,
    const NativeTint* t, const AddTables& at)
{
    for (int r = 0; r < rows; ++r, s += stride)
        AddNativeRunT<L>(v, x, y + r, s, width, t, at);
}

// Calls the kernel made for the view's layout.
#define BRIO_BY_LAYOUT(v, kernel, ...)                                                                             \
    switch ((v).layout) {                                                                                          \
    case Layout::k8888: kernel<Layout::k8888>(__VA_ARGS__); break;                                                 \
    case Layout::k565: kernel<Layout::k565>(__VA_ARGS__); break;                                                   \
    case Layout::k555: kernel<Layout::k555>(__VA_ARGS__); break;                                                   \
    case Layout::kOther16: kernel<Layout::kOther16>(__VA_ARGS__); break;                                           \
    case Layout::kOther32: kernel<Layout::kOther32>(__VA_ARGS__); break;                                           \
    }

} // namespace

PixelView::PixelView(uint8_t* pixels, int32_t rowPitch, int w, int h, const PixelFormat& f)
    : bits(pixels), pitch(rowPitch), width(w), height(h), format(f)
{
    if (f.mBitsPerPixel == 32)
        layout = f.mRedMask == 0xFF0000u && f.mGreenMask == 0xFF00u && f.mBlueMask == 0xFFu ? Layout::k8888 : Layout::kOther32;
    else if (f.mRedMask == 0xF800u && f.mGreenMask == 0x07E0u && f.mBlueMask == 0x001Fu)
        layout = Layout::k565;
    else if (f.mRedMask == 0x7C00u && f.mGreenMask == 0x03E0u && f.mBlueMask == 0x001Fu)
        layout = Layout::k555;
    else
        layout = Layout::kOther16;
}

PixelView PixelView::OfMemory(uint32_t* pixels, int w, int h)
{
    // Made for every draw on a memory image, a small sprite's among them: its layout is
    // known, so the masks are not looked at.
    PixelView v;
    v.bits = reinterpret_cast<uint8_t*>(pixels);
    v.pitch = w * 4;
    v.width = w;
    v.height = h;
    v.layout = Layout::k8888;
    v.straight = true;
    return v;
}

NativeTint::NativeTint(const Color& c) : alpha(Channel(c.mAlpha)), plain(c)
{
    cp[0] = Channel(c.mRed) * alpha / 255;
    cp[1] = Channel(c.mGreen) * alpha / 255;
    cp[2] = Channel(c.mBlue) * alpha / 255;
    grey = cp[0] == cp[1] && cp[1] == cp[2];
}

void UnpackPaletteRun(uint32_t* d, const uint8_t* indices, const uint32_t* palette, int count, bool mirror)
{
    int i = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Eight indices read as one word and looked up one by one: one load of indices for
    // eight of the table, which runs ahead of both a byte-by-byte loop and the
    // processor's vector gather on the machines measured. Eight equal indices (the
    // transparent margin of a sprite, a flat patch of colour) are one look-up.
    constexpr uint64_t kBytes = 0x0101010101010101ull;
    if (!mirror) {
        for (; i + 8 <= count; i += 8) {
            uint64_t w;
            std::memcpy(&w, indices + i, 8);
            if (w == (w & 0xFFu) * kBytes) {
                std::fill_n(d + i, 8, palette[w & 0xFFu]);
                continue;
            }
            for (int k = 0; k < 8; ++k)
                d[i + k] = palette[(w >> (8 * k)) & 0xFFu];
        }
    } else {
        // The word of the eight indices that end where this group starts, its last
        // byte first.
        for (; i + 8 <= count; i += 8) {
            uint64_t w;
            std::memcpy(&w, indices + (count - 8 - i), 8);
            if (w == (w & 0xFFu) * kBytes) {
                std::fill_n(d + i, 8, palette[w & 0xFFu]);
                continue;
            }
            for (int k = 0; k < 8; ++k)
                d[i + k] = palette[(w >> (56 - 8 * k)) & 0xFFu];
        }
    }
#endif
    if (!mirror)
        for (; i < count; ++i)
            d[i] = palette[indices[i]];
    else
        for (; i < count; ++i)
            d[i] = palette[indices[count - 1 - i]];
}

void PremultiplyRun8888(uint32_t* d, const uint32_t* s, int count)
{
#if defined(BRIO_HAVE_AVX_COPY)
    // The rows must not overlap: the overlapping last group reads what it wrote.
    if (WideBlend() && count >= 8 && (d + count <= s || s + count <= d)) {
        PremultiplyRunWide(d, s, count);
        return;
    }
#endif
    for (int i = 0; i < count; ++i) {
        const uint32_t p = s[i], a = (p >> 24) + 1;
        d[i] = (p & 0xFF000000u) | ((((p >> 16) & 0xFF) * a) >> 8) << 16 | ((((p >> 8) & 0xFF) * a) >> 8) << 8
            | (((p & 0xFF) * a) >> 8);
    }
}

void BlendNativeRun(const PixelView& v, int x, int y, const uint32_t* s, int count)
{
#if defined(BRIO_HAVE_AVX_COPY)
    if (WideBlend() && WideRows(v, count)) {
        BlendRect8888Wide(v, x, y, s, 0, count, 1);
        return;
    }
#endif
    BRIO_BY_LAYOUT(v, BlendNativeRunT, v, x, y, s, count);
}

void CopyNativeRun(const PixelView& v, int x, int y, const uint32_t* s, int count)
{
    BRIO_BY_LAYOUT(v, CopyNativeRunT, v, x, y, s, count);
}

void TintNativeRun(const PixelView& v, int x, int y, const uint32_t* s, int count, const NativeTint& t)
{
    BRIO_BY_LAYOUT(v, TintNativeRunT, v, x, y, s, count, t);
}

void BlendStraightRun(const PixelView& v, int x, int y, const uint32_t* s, int count)
{
    BRIO_BY_LAYOUT(v, BlendStraightRunT, v, x, y, s, count);
}

void AddNativeRun(const PixelView& v, int x, int y, const uint32_t* s, int count, const NativeTint* tint,
    const AddTables& tables)
{
#if defined(BRIO_HAVE_AVX_COPY)
    if (!tint && WideBlend() && WideRows(v, count)) {
        AddRect8888Wide(v, x, y, s, 0, count, 1);
        return;
    }
#endif
    BRIO_BY_LAYOUT(v, AddNativeRunT, v, x, y, s, count, tint, tables);
}

void BlendNativeRect(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows)
{
    if (v.straight) {
#if defined(BRIO_HAVE_AVX_COPY)
        if (WideBlend() && WideRows(v, width)) {
            BlendRectStraightWide(v, x, y, s, stride, width, rows);
            return;
        }
#endif
        for (int r = 0; r < rows; ++r, s += stride)
            BlendRunMixedOverOpaque(RowAt<uint32_t>(v, x, y + r), s, width);
        return;
    }
#if defined(BRIO_HAVE_AVX_COPY)
    if (WideBlend() && WideRows(v, width)) {
        BlendRect8888Wide(v, x, y, s, stride, width, rows);
        return;
    }
#endif
    BRIO_BY_LAYOUT(v, BlendNativeRectT, v, x, y, s, stride, width, rows);
}

void CopyWordRect(uint32_t* d, size_t dstStride, const uint32_t* s, size_t srcStride, int width, int rows)
{
#if defined(BRIO_HAVE_AVX_COPY)
    if (width >= 8 && WideCopy() && !(reinterpret_cast<uintptr_t>(d) & 3u)) {
        CopyRowsWide(reinterpret_cast<uint8_t*>(d), static_cast<ptrdiff_t>(dstStride * 4), s, srcStride, width, rows);
        return;
    }
#endif
    for (int r = 0; r < rows; ++r, d += dstStride, s += srcStride)
        CopyRun(d, s, width);
}

void BlendOverAlphaRect(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows)
{
#if defined(BRIO_HAVE_AVX_COPY)
    if (WideBlend() && WideRows(v, width)) {
        ComposeRectWide(v, x, y, s, stride, width, rows);
        return;
    }
#endif
    for (int r = 0; r < rows; ++r, s += stride)
        ComposeRun(RowAt<uint32_t>(v, x, y + r), s, width);
}

void CopyNativeRect(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows)
{
#if defined(BRIO_HAVE_AVX_COPY)
    if (v.format.mBitsPerPixel == 32 && width >= 8 && WideCopy() && !(reinterpret_cast<uintptr_t>(v.bits) & 3u)
        && !(v.pitch & 3)) {
        CopyRowsWide(v.At(x, y), v.pitch, s, stride, width, rows);
        return;
    }
#endif
    BRIO_BY_LAYOUT(v, CopyNativeRectT, v, x, y, s, stride, width, rows);
}

void TintNativeRect(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows,
    const NativeTint& t)
{
#if defined(BRIO_HAVE_AVX_COPY)
    if (WideBlend() && WideRows(v, width)) {
        TintRect8888Wide(v, x, y, s, stride, width, rows, t);
        return;
    }
#endif
    if (v.straight) {
        for (int r = 0; r < rows; ++r, s += stride)
            TintRunOver(RowAt<uint32_t>(v, x, y + r), s, width, t.plain);
        return;
    }
    BRIO_BY_LAYOUT(v, TintNativeRectT, v, x, y, s, stride, width, rows, t);
}

void AddNativeRect(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows,
    const NativeTint* tint, const AddTables& tables, bool scaleByAlpha)
{
#if defined(BRIO_HAVE_AVX_COPY)
    if (tint && WideBlend() && WideRows(v, width)) {
        AddTintRect8888Wide(v, x, y, s, stride, width, rows, *tint, scaleByAlpha);
        return;
    }
#endif
    if (v.straight) {
        if (tint) {
            for (int r = 0; r < rows; ++r, s += stride)
                TintRunAdd(RowAt<uint32_t>(v, x, y + r), s, width, tint->cp[0], tint->cp[1], tint->cp[2], scaleByAlpha,
                    StraightClamp());
            return;
        }
#if defined(BRIO_HAVE_AVX_COPY)
        if (WideBlend() && WideRows(v, width)) {
            if (scaleByAlpha)
                AddRectScaledWide(v, x, y, s, stride, width, rows);
            else
                AddRect8888Wide(v, x, y, s, stride, width, rows);
            return;
        }
#endif
        for (int r = 0; r < rows; ++r, s += stride) {
            uint32_t* d = RowAt<uint32_t>(v, x, y + r);
            if (scaleByAlpha)
                AddRunScaledByAlpha(d, s, width);
            else
                AddRunSaturated(d, s, width);
        }
        return;
    }
#if defined(BRIO_HAVE_AVX_COPY)
    if (!tint && WideBlend() && WideRows(v, width)) {
        AddRect8888Wide(v, x, y, s, stride, width, rows);
        return;
    }
#endif
    BRIO_BY_LAYOUT(v, AddNativeRectT, v, x, y, s, stride, width, rows, tint, tables);
}

void FillRectNormal(const PixelView& v, const Rect& r, const Color& color)
{
    if (v.straight) {
        FillRectStraight(v, r, color);
        return;
    }
    BRIO_BY_LAYOUT(v, FillRectNormalT, v, r, color);
}

void FillRectAdditive(const PixelView& v, const Rect& r, const Color& color, const AddTables& tables, const int bits[3])
{
    if (v.straight) {
        FillRectAdditiveStraight(v, r, color);
        return;
    }
    BRIO_BY_LAYOUT(v, FillRectAdditiveT, v, r, color, tables, bits);
}

#undef BRIO_BY_LAYOUT
#undef BRIO_ROW_INLINE

} // namespace Kernels
} // namespace Brio
