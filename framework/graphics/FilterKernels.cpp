// The filtered stretch's row kernels (see FilterKernels.h).
#include "framework/graphics/FilterKernels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define BRIO_FILTER_WIDE 1 // the 32-byte paths, chosen while running (WideBlendsOn)
#endif

#include "framework/graphics/PixelOps.h"

namespace Brio {
namespace Kernels {

namespace {

// --- the rules, a pixel at a time: the vector paths below give these bits ---

inline uint32_t ChannelOf(uint32_t p, int c) { return (p >> (8 * c)) & 0xFFu; }

inline uint32_t OverTransparent(uint32_t f)
{
    const uint32_t a = f >> 24;
    if (!a)
        return 0;
    uint32_t out = a << 24;
    for (int c = 0; c < 3; ++c)
        out |= ((ChannelOf(f, c) * 255) >> 8) << (8 * c);
    return out;
}

// A filtered pixel on an 8888 surface: its picture's pixel premultiplied into a native
// word, then that word's normal blit.
inline uint32_t OntoSurface8888(uint32_t d, uint32_t f)
{
    const uint32_t p = OverTransparent(f), a = p >> 24;
    if (!a)
        return d;
    uint32_t n = p & 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        n |= ((ChannelOf(p, c) * (a + 1)) >> 8) << (8 * c);
    if (a == 255)
        return n;
    const uint32_t k = 256 - a;
    return ((((d & 0xFF00u) * k) >> 8) & 0xFF00u) + (((d & 0xFF00FFu) * k >> 8) & 0xFF00FFu) + n;
}

// A straight ARGB word in a display's native form: each channel premultiplied,
// ((c * (a + 1)) >> 8), cut to its bits and moved to its place; the alpha on top.
inline uint32_t NativeWord(uint32_t p, const PixelFormat& f)
{
    const uint32_t a = p >> 24;
    auto channel = [a](uint32_t c, int bits, int shift, uint32_t mask) {
        return ((((c * (a + 1)) >> 8) >> (8 - bits)) << shift) & mask;
    };
    return (a << 24) | channel(ChannelOf(p, 2), f.mRedBits, f.mRedShift, f.mRedMask)
        | channel(ChannelOf(p, 1), f.mGreenBits, f.mGreenShift, f.mGreenMask)
        | channel(ChannelOf(p, 0), f.mBlueBits, f.mBlueShift, f.mBlueMask);
}

inline uint32_t OntoBits(uint32_t d, uint32_t f)
{
    const uint32_t a = f >> 24;
    return a ? PixelOps::StretchOver(d, f, a) : d;
}

#if defined(__SSE2__)
inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m128i Load8(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }

// Each pixel's alpha (the fourth 16-bit lane of its channels) in all four of its lanes.
inline __m128i AlphaLanes(__m128i c16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(c16, 0xFF), 0xFF); }
#endif

#if defined(BRIO_FILTER_WIDE)
#define BRIO_WIDE [[gnu::target("avx2")]]
BRIO_WIDE inline __m256i LoadWide(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
BRIO_WIDE inline void StoreWide(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
BRIO_WIDE inline __m256i AlphaLanesWide(__m256i c16)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c16, 0xFF), 0xFF);
}

// Eight columns of a group (see WidenTaps::Group): their left texels permuted out of
// one load as [0 1 4 5 | 2 3 6 7], the right ones from the next places, so that the
// bytes of each half widen into columns 0 to 3, then 4 to 7, in order.
BRIO_WIDE int WidenGroups(const uint32_t* t, const WidenTaps& taps, uint16_t* out)
{
    const uint16_t* wl = taps.LeftWeights();
    const uint16_t* wr = taps.RightWeights();
    const __m256i zero = _mm256_setzero_si256(), next = _mm256_set1_epi32(1);
    int j = 0;
    for (const WidenTaps::Group& g : taps.Groups()) {
        j = g.first;
        const __m256i block = LoadWide(t + taps.Left(j));
        const __m256i from = LoadWide(g.from);
        const __m256i l = _mm256_permutevar8x32_epi32(block, from);
        const __m256i r = _mm256_permutevar8x32_epi32(block, _mm256_add_epi32(from, next));
        for (int h = 0; h < 2; ++h) {
            const __m256i l16 = h ? _mm256_unpackhi_epi8(l, zero) : _mm256_unpacklo_epi8(l, zero);
            const __m256i r16 = h ? _mm256_unpackhi_epi8(r, zero) : _mm256_unpacklo_epi8(r, zero);
            const int k = j + 4 * h;
            StoreWide(out + 4 * k, _mm256_add_epi16(_mm256_mullo_epi16(l16, LoadWide(wl + 4 * k)),
                _mm256_mullo_epi16(r16, LoadWide(wr + 4 * k))));
        }
        j += 8;
    }
    return j;
}

// Four columns: texel pairs gathered as [q0 q2 | q1 q3] so that the products of each
// half meet their own weights, and the sums come out as [h0 h2 | h1 h3].
BRIO_WIDE int WidenWide(const uint32_t* t, const WidenTaps& taps, uint16_t* out, int paired)
{
    const uint16_t* w = taps.Weights();
    const __m256i zero = _mm256_setzero_si256();
    int j = WidenGroups(t, taps, out);
    for (; j + 4 <= paired; j += 4) {
        const __m128i lo = _mm_unpacklo_epi64(Load8(t + taps.Left(j)), Load8(t + taps.Left(j + 2)));
        const __m128i hi = _mm_unpacklo_epi64(Load8(t + taps.Left(j + 1)), Load8(t + taps.Left(j + 3)));
        const __m256i q = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
        const __m256i a = _mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), LoadWide(w + 8 * j));
        const __m256i b = _mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), LoadWide(w + 8 * j + 16));
        const __m256i h = _mm256_add_epi16(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b));
        StoreWide(out + 4 * j, _mm256_permute4x64_epi64(h, 0xD8));
    }
    return j;
}

// Eight pixels mixed (see MixFour); the byte packing leaves them as [0 1 4 5 | 2 3 6 7].
BRIO_WIDE int MixWide(uint32_t* out, const uint16_t* top, const uint16_t* bottom, uint32_t weights, int count)
{
    const __m256i bias = _mm256_set1_epi16(static_cast<int16_t>(0x8000));
    const __m256i w = _mm256_set1_epi32(static_cast<int>(weights));
    const __m256i lift = _mm256_set1_epi8(static_cast<char>(0x80));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i four[2];
        for (int k = 0; k < 2; ++k) {
            const __m256i t = _mm256_xor_si256(LoadWide(top + 4 * i + 16 * k), bias);
            const __m256i b = _mm256_xor_si256(LoadWide(bottom + 4 * i + 16 * k), bias);
            const __m256i lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(t, b), w), 16);
            const __m256i hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(t, b), w), 16);
            four[k] = _mm256_packs_epi32(lo, hi);
        }
        const __m256i bytes = _mm256_xor_si256(_mm256_packs_epi16(four[0], four[1]), lift);
        StoreWide(out + i, _mm256_permute4x64_epi64(bytes, 0xD8));
    }
    return i;
}

// Eight filtered pixels over eight straight pixels of their own alpha, opaque ones
// through the vector rule; false when some destination pixel is not opaque.
BRIO_WIDE int ComposeBitsWide(uint32_t* d, const uint32_t* f, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i less = _mm256_set1_epi32(0x00010101);
    const __m256i k256 = _mm256_set1_epi16(256);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i fv = LoadWide(f + i);
        if (_mm256_testc_si256(fv, alpha)) { // all opaque: (c * 255) >> 8 over anything
            StoreWide(d + i, _mm256_subs_epu8(fv, less));
            continue;
        }
        const __m256i dv = LoadWide(d + i);
        if (!_mm256_testc_si256(dv, alpha)) {
            for (int k = i; k < i + 8; ++k)
                d[k] = OntoBits(d[k], f[k]);
            continue;
        }
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i c16 = h ? _mm256_unpackhi_epi8(fv, zero) : _mm256_unpacklo_epi8(fv, zero);
            const __m256i d16 = h ? _mm256_unpackhi_epi8(dv, zero) : _mm256_unpacklo_epi8(dv, zero);
            const __m256i a16 = AlphaLanesWide(c16);
            half[h] = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(k256, a16)), 8),
                _mm256_srli_epi16(_mm256_mullo_epi16(c16, a16), 8));
        }
        StoreWide(d + i, _mm256_or_si256(_mm256_packus_epi16(half[0], half[1]), alpha));
    }
    return i;
}

BRIO_WIDE int ComposeSurfaceWide(uint32_t* d, const uint32_t* f, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i less = _mm256_set1_epi32(0x00010101);
    const __m256i k256 = _mm256_set1_epi16(256), one = _mm256_set1_epi16(1);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i fv = LoadWide(f + i);
        if (_mm256_testc_si256(fv, alpha)) {
            StoreWide(d + i, _mm256_subs_epu8(fv, less));
            continue;
        }
        if (_mm256_testz_si256(fv, alpha))
            continue;
        const __m256i dv = LoadWide(d + i);
        const __m256i x = _mm256_subs_epu8(fv, less);
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i x16 = h ? _mm256_unpackhi_epi8(x, zero) : _mm256_unpacklo_epi8(x, zero);
            const __m256i d16 = h ? _mm256_unpackhi_epi8(dv, zero) : _mm256_unpacklo_epi8(dv, zero);
            const __m256i a16 = AlphaLanesWide(x16);
            half[h] = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(x16, _mm256_add_epi16(a16, one)), 8),
                _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(k256, a16)), 8));
        }
        const __m256i fa = _mm256_and_si256(fv, alpha);
        const __m256i out = _mm256_or_si256(_mm256_and_si256(_mm256_packus_epi16(half[0], half[1]), colour), fa);
        StoreWide(d + i, _mm256_blendv_epi8(out, dv, _mm256_cmpeq_epi32(fa, zero)));
    }
    return i;
}
BRIO_WIDE size_t AccumulateWide(uint32_t* sums, const uint16_t* taps, uint32_t weight, size_t count)
{
    const __m256i w = _mm256_set1_epi32(static_cast<int>(weight));
    size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i t = _mm256_cvtepu16_epi32(Load(taps + k));
        StoreWide(sums + k, _mm256_add_epi32(LoadWide(sums + k), _mm256_mullo_epi32(t, w)));
    }
    return k;
}

// Eight pixels' sums: packing within each half leaves the pixels as 0 2 4 6 | 1 3 5 7.
BRIO_WIDE int TakeWide(uint32_t* out, uint32_t* sums, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint32_t* s = sums + 4 * i;
        const __m256i a = _mm256_packs_epi32(_mm256_srli_epi32(LoadWide(s), 16), _mm256_srli_epi32(LoadWide(s + 8), 16));
        const __m256i b =
            _mm256_packs_epi32(_mm256_srli_epi32(LoadWide(s + 16), 16), _mm256_srli_epi32(LoadWide(s + 24), 16));
        StoreWide(out + i, _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b), order));
        for (int k = 0; k < 4; ++k)
            StoreWide(s + 8 * k, zero);
    }
    return i;
}
#undef BRIO_WIDE
#endif

} // namespace

void WidenTaps::Resize(int count)
{
    const size_t n = static_cast<size_t>(std::max(count, 0));
    m_left.assign(n, 0);
    m_right.assign(n, 0);
    m_weights.assign(n * 8, 0);
    m_leftWeights.assign(n * 4, 0);
    m_rightWeights.assign(n * 4, 0);
    m_groups.clear();
    m_paired = static_cast<int>(n);
    m_sealed = false;
}

void WidenTaps::Set(int j, int left, int right, uint16_t leftWeight)
{
    const size_t k = static_cast<size_t>(j);
    const uint16_t rightWeight = static_cast<uint16_t>(257 - leftWeight);
    m_left[k] = left;
    m_right[k] = right;
    if (right != left + 1)
        m_paired = std::min(m_paired, j);
    std::fill_n(&m_weights[k * 8], 4, leftWeight);
    std::fill_n(&m_weights[k * 8 + 4], 4, rightWeight);
    std::fill_n(&m_leftWeights[k * 4], 4, leftWeight);
    std::fill_n(&m_rightWeights[k * 4], 4, rightWeight);
    m_sealed = false;
}

void WidenTaps::Seal(int texels)
{
    // A group is taken while its eight texels from the first left one are in the row
    // and hold every right texel of the group: an enlargement of at least 8 to 7.
    m_groups.clear();
    constexpr int kOrder[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    for (int j = 0; j + 8 <= m_paired; j += 8) {
        const int base = m_left[static_cast<size_t>(j)];
        if (base < 0 || base + 8 > texels || m_left[static_cast<size_t>(j + 7)] + 1 - base > 7)
            break;
        Group g;
        g.first = j;
        for (int k = 0; k < 8; ++k)
            g.from[k] = static_cast<uint32_t>(m_left[static_cast<size_t>(j + kOrder[k])] - base);
        m_groups.push_back(g);
    }
    m_sealed = true;
}

void SpreadTaps::Resize(int texels)
{
    const size_t n = static_cast<size_t>(std::max(texels, 0));
    m_into.assign(n, 0);
    m_next.assign(n, 0);
    m_intoWeights.assign(n * 4, 0);
    m_nextWeights.assign(n * 4, 0);
    m_walks = false;
}

void SpreadTaps::Set(int i, int into, int next, uint16_t a, uint16_t b)
{
    const size_t k = static_cast<size_t>(i);
    m_into[k] = into;
    m_next[k] = next;
    std::fill_n(&m_intoWeights[k * 4], 4, a);
    std::fill_n(&m_nextWeights[k * 4], 4, b);
    m_walks = false;
}

void SpreadTaps::Seal()
{
    m_walks = !m_into.empty() && m_into[0] >= 0;
    for (size_t i = 0; m_walks && i < m_into.size(); ++i) {
        const int step = i ? m_into[i] - m_into[i - 1] : 0;
        m_walks = (step == 0 || step == 1) && (m_next[i] == m_into[i] + 1 || m_nextWeights[i * 4] == 0);
    }
}

void SpreadFilteredRow(const uint32_t* t, const SpreadTaps& taps, uint16_t* out, int columns)
{
    const int n = taps.Count();
    auto inside = [columns](int c) { return c >= 0 && c < columns; };
    auto clear = [out](int from, int to) {
        if (from < to)
            std::fill(out + 4 * static_cast<size_t>(from), out + 4 * static_cast<size_t>(to), uint16_t(0));
    };
#if defined(__SSE2__)
    if (taps.Walks() && inside(taps.Into(n - 1))) {
        // The sums of the column in hand and the one after it stay in registers: a
        // column is complete once the walk has moved past it, and the walk writes
        // every column from its first to the one after its last.
        clear(0, taps.Into(0));
        clear(taps.Into(n - 1) + 2, columns);
        const __m128i zero = _mm_setzero_si128();
        const uint16_t* wa = taps.IntoWeights();
        const uint16_t* wb = taps.NextWeights();
        __m128i here = zero, after = zero;
        int column = taps.Into(0);
        for (int i = 0; i < n; ++i) {
            if (taps.Into(i) != column) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * column), here);
                here = after;
                after = zero;
                ++column;
            }
            const __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t[i])), zero);
            here = _mm_add_epi16(here, _mm_mullo_epi16(v, Load8(wa + 4 * i)));
            after = _mm_add_epi16(after, _mm_mullo_epi16(v, Load8(wb + 4 * i)));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * column), here);
        if (inside(column + 1))
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * (column + 1)), after);
        return;
    }
#endif
    clear(0, columns);
    const uint16_t* wa = taps.IntoWeights();
    const uint16_t* wb = taps.NextWeights();
    for (int i = 0; i < n; ++i) {
        const int into = taps.Into(i), next = taps.Next(i);
        for (int c = 0; c < 4; ++c) {
            const uint32_t v = ChannelOf(t[i], c);
            if (inside(into))
                out[4 * into + c] = static_cast<uint16_t>(out[4 * into + c] + v * wa[4 * i]);
            if (inside(next))
                out[4 * next + c] = static_cast<uint16_t>(out[4 * next + c] + v * wb[4 * i]);
        }
    }
}

void WidenFilteredRow(const uint32_t* t, const WidenTaps& taps, uint16_t* out)
{
    const int count = taps.Count();
    int j = 0;
#if defined(__SSE2__)
    const int paired = taps.Paired();
#if defined(BRIO_FILTER_WIDE)
    if (WideBlendsOn())
        j = WidenWide(t, taps, out, paired);
#endif
    const __m128i zero = _mm_setzero_si128();
    const uint16_t* w = taps.Weights();
    for (; j + 2 <= paired; j += 2) {
        // One 8-byte load is a column's two texels; the two products of a column sit
        // in the halves of a vector.
        const __m128i q = _mm_unpacklo_epi64(Load8(t + taps.Left(j)), Load8(t + taps.Left(j + 1)));
        const __m128i a = _mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), Load(w + 8 * j));
        const __m128i b = _mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), Load(w + 8 * j + 8));
        Store(out + 4 * j, _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)));
    }
#endif
    const uint16_t* weights = taps.Weights();
    for (; j < count; ++j) {
        const uint32_t l = t[taps.Left(j)], r = t[taps.Right(j)];
        const uint32_t wl = weights[8 * j], wr = weights[8 * j + 4];
        for (int c = 0; c < 4; ++c)
            out[4 * j + c] = static_cast<uint16_t>(ChannelOf(l, c) * wl + ChannelOf(r, c) * wr);
    }
}

void MixFilteredRows(uint32_t* out, const uint16_t* top, const uint16_t* bottom, uint32_t topWeight, int count)
{
    const uint32_t bottomWeight = 256 - topWeight;
    int i = 0;
#if defined(__SSE2__)
    // The sums as signed 16-bit values (each less 32768) and the two weights as a pair,
    // so one multiply-add gives t * wt + b * wb - 32768 * 256 in 32 bits; as 32768 * 256
    // is 128 << 16, the channel is that >> 16 (arithmetic), plus 128.
    const uint32_t weights = topWeight | (bottomWeight << 16);
#if defined(BRIO_FILTER_WIDE)
    if (WideBlendsOn())
        i = MixWide(out, top, bottom, weights, count);
#endif
    const __m128i bias = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    const __m128i w = _mm_set1_epi32(static_cast<int>(weights));
    const __m128i lift = _mm_set1_epi8(static_cast<char>(0x80));
    for (; i + 4 <= count; i += 4) {
        __m128i two[2];
        for (int k = 0; k < 2; ++k) {
            const __m128i t = _mm_xor_si128(Load(top + 4 * i + 8 * k), bias);
            const __m128i b = _mm_xor_si128(Load(bottom + 4 * i + 8 * k), bias);
            const __m128i lo = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), w), 16);
            const __m128i hi = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t, b), w), 16);
            two[k] = _mm_packs_epi32(lo, hi);
        }
        Store(out + i, _mm_xor_si128(_mm_packs_epi16(two[0], two[1]), lift));
    }
#endif
    for (; i < count; ++i) {
        uint32_t p = 0;
        for (int c = 0; c < 4; ++c) {
            const size_t k = static_cast<size_t>(i) * 4 + static_cast<size_t>(c);
            p |= ((uint32_t(top[k]) * topWeight + uint32_t(bottom[k]) * bottomWeight) >> 16) << (8 * c);
        }
        out[i] = p;
    }
}

void AccumulateFilteredRow(uint32_t* sums, const uint16_t* taps, uint32_t weight, size_t count)
{
    size_t k = 0;
#if defined(BRIO_FILTER_WIDE)
    if (WideBlendsOn())
        k = AccumulateWide(sums, taps, weight, count);
#endif
#if defined(__SSE2__)
    // Each product's low and high halves, interleaved into 32-bit words.
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(weight));
    for (; k + 8 <= count; k += 8) {
        const __m128i t = Load(taps + k);
        const __m128i lo = _mm_mullo_epi16(t, w), hi = _mm_mulhi_epu16(t, w);
        Store(sums + k, _mm_add_epi32(Load(sums + k), _mm_unpacklo_epi16(lo, hi)));
        Store(sums + k + 4, _mm_add_epi32(Load(sums + k + 4), _mm_unpackhi_epi16(lo, hi)));
    }
#endif
    for (; k < count; ++k)
        sums[k] += uint32_t(taps[k]) * weight;
}

void TakeFilteredSums(uint32_t* out, uint32_t* sums, int count)
{
    int i = 0;
#if defined(BRIO_FILTER_WIDE)
    if (WideBlendsOn())
        i = TakeWide(out, sums, count);
#endif
#if defined(__SSE2__)
    // Both packs saturate, so a sum past 255 << 16 gives 255.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        uint32_t* s = sums + 4 * i;
        const __m128i a = _mm_packs_epi32(_mm_srli_epi32(Load(s), 16), _mm_srli_epi32(Load(s + 4), 16));
        const __m128i b = _mm_packs_epi32(_mm_srli_epi32(Load(s + 8), 16), _mm_srli_epi32(Load(s + 12), 16));
        Store(out + i, _mm_packus_epi16(a, b));
        for (int k = 0; k < 4; ++k)
            Store(s + 4 * k, zero);
    }
#endif
    for (; i < count; ++i) {
        uint32_t p = 0;
        for (int c = 0; c < 4; ++c) {
            p |= std::min<uint32_t>(sums[4 * i + c] >> 16, 255) << (8 * c);
            sums[4 * i + c] = 0;
        }
        out[i] = p;
    }
}

void FilteredOverTransparent(uint32_t* d, const uint32_t* f, int count)
{
    int i = 0;
#if defined(__SSE2__)
    // (c * 255) >> 8 is c - 1 for every c but 0.
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i less = _mm_set1_epi32(0x00010101);
    for (; i + 4 <= count; i += 4) {
        const __m128i fv = Load(f + i);
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(fv, alpha), _mm_setzero_si128());
        Store(d + i, _mm_andnot_si128(clear, _mm_subs_epu8(fv, less)));
    }
#endif
    for (; i < count; ++i)
        d[i] = OverTransparent(f[i]);
}

void ComposeFilteredRun(const PixelView& v, int x, int y, const uint32_t* f, int count, const NativeTint* tint)
{
    int i = 0;
    if (v.straight) {
        uint32_t* d = reinterpret_cast<uint32_t*>(v.At(x, y));
#if defined(BRIO_FILTER_WIDE)
        if (WideBlendsOn())
            i = ComposeBitsWide(d, f, count);
#endif
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i less = _mm_set1_epi32(0x00010101);
        const __m128i k256 = _mm_set1_epi16(256);
        auto opaque = [&](__m128i p) { return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alpha), alpha)) == 0xFFFF; };
        for (; i + 4 <= count; i += 4) {
            const __m128i fv = Load(f + i);
            // Filtered alpha 255 covers any pixel: each channel becomes (c * 255) >> 8.
            if (opaque(fv)) {
                Store(d + i, _mm_subs_epu8(fv, less));
                continue;
            }
            const __m128i dv = Load(d + i);
            if (!opaque(dv)) {
                for (int k = i; k < i + 4; ++k)
                    d[k] = OntoBits(d[k], f[k]);
                continue;
            }
            // Over opaque pixels: ((d * (256 - A)) >> 8) + ((c * A) >> 8), still opaque.
            __m128i half[2];
            for (int h = 0; h < 2; ++h) {
                const __m128i c16 = h ? _mm_unpackhi_epi8(fv, zero) : _mm_unpacklo_epi8(fv, zero);
                const __m128i d16 = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
                const __m128i a16 = AlphaLanes(c16);
                half[h] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(k256, a16)), 8),
                    _mm_srli_epi16(_mm_mullo_epi16(c16, a16), 8));
            }
            Store(d + i, _mm_or_si128(_mm_packus_epi16(half[0], half[1]), alpha));
        }
#endif
        for (; i < count; ++i)
            d[i] = OntoBits(d[i], f[i]);
        return;
    }
    if (v.layout != Layout::k8888 || tint) {
        // The picture's pixels in native words, then the blit's own run for this layout.
        thread_local std::vector<uint32_t> picture, native;
        picture.resize(static_cast<size_t>(std::max(count, 0)));
        native.resize(picture.size());
        FilteredOverTransparent(picture.data(), f, count);
        if (v.layout == Layout::k8888)
            PremultiplyRun8888(native.data(), picture.data(), count);
        else
            for (size_t k = 0; k < picture.size(); ++k)
                native[k] = NativeWord(picture[k], v.format);
        if (tint)
            TintNativeRun(v, x, y, native.data(), count, *tint);
        else
            BlendNativeRun(v, x, y, native.data(), count);
        return;
    }
    uint32_t* d = reinterpret_cast<uint32_t*>(v.At(x, y));
#if defined(BRIO_FILTER_WIDE)
    if (WideBlendsOn())
        i = ComposeSurfaceWide(d, f, count);
#endif
#if defined(__SSE2__)
    // The picture's pixel x (colour c - 1, alpha A) premultiplied and blended in one:
    // each channel ((x * (A + 1)) >> 8) + ((d * (256 - A)) >> 8), the alpha byte A;
    // an opaque pixel is x itself and a transparent one leaves the destination.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i less = _mm_set1_epi32(0x00010101);
    const __m128i k256 = _mm_set1_epi16(256), one = _mm_set1_epi16(1);
    for (; i + 4 <= count; i += 4) {
        const __m128i fv = Load(f + i);
        const __m128i fa = _mm_and_si128(fv, alpha);
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(fa, alpha));
        if (opaque == 0xFFFF) {
            Store(d + i, _mm_subs_epu8(fv, less));
            continue;
        }
        const __m128i clear = _mm_cmpeq_epi32(fa, zero);
        if (_mm_movemask_epi8(clear) == 0xFFFF)
            continue;
        const __m128i dv = Load(d + i);
        const __m128i xv = _mm_subs_epu8(fv, less);
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i x16 = h ? _mm_unpackhi_epi8(xv, zero) : _mm_unpacklo_epi8(xv, zero);
            const __m128i d16 = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
            const __m128i a16 = AlphaLanes(x16);
            half[h] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(x16, _mm_add_epi16(a16, one)), 8),
                _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(k256, a16)), 8));
        }
        const __m128i out = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(half[0], half[1]), colour), fa);
        Store(d + i, _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, out)));
    }
#endif
    for (; i < count; ++i)
        d[i] = OntoSurface8888(d[i], f[i]);
}

} // namespace Kernels
} // namespace Brio
