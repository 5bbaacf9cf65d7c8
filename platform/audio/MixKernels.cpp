#include "platform/audio/MixKernels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::audio {

namespace {

constexpr uint64_t kUnitStep = uint64_t(1) << 32;

// ---- Gains ----------------------------------------------------------------------

// Where the interpolated frames go: added to the mix at fixed gains.
template <int C>
struct GainSink
{
    int32_t* mix;
    int32_t gl, gr;

    void Frame(size_t i, int32_t l, int32_t r)
    {
        mix[2 * i] += (l * gl) >> kGainBits;
        mix[2 * i + 1] += (r * gr) >> kGainBits;
    }

#if defined(__SSE2__)
    __m128i gains = _mm_set_epi16(static_cast<int16_t>(gr), static_cast<int16_t>(gl), static_cast<int16_t>(gr), static_cast<int16_t>(gl),
        static_cast<int16_t>(gr), static_cast<int16_t>(gl), static_cast<int16_t>(gr), static_cast<int16_t>(gl));

    // Four stereo frames: 16-bit products widened to 32 bits.
    void Stereo(size_t i, __m128i samples)
    {
        __m128i low = _mm_mullo_epi16(samples, gains);
        __m128i high = _mm_mulhi_epi16(samples, gains);
        __m128i* out = reinterpret_cast<__m128i*>(mix + 2 * i);
        __m128i a = _mm_srai_epi32(_mm_unpacklo_epi16(low, high), kGainBits);
        __m128i b = _mm_srai_epi32(_mm_unpackhi_epi16(low, high), kGainBits);
        _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), a));
        _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1), b));
    }

    // One vector of frames in the source's layout: 4 stereo or 8 mono.
    void Vector(size_t i, __m128i v)
    {
        if (C == 2) {
            Stereo(i, v);
        } else {
            Stereo(i, _mm_unpacklo_epi16(v, v));
            Stereo(i + 4, _mm_unpackhi_epi16(v, v));
        }
    }
#endif
};

// Where the interpolated frames go when the gains move: a buffer in the source's layout.
template <int C>
struct StoreSink
{
    int16_t* out;

    void Frame(size_t i, int32_t l, int32_t r)
    {
        out[i * C] = static_cast<int16_t>(l);
        if (C == 2)
            out[i * C + 1] = static_cast<int16_t>(r);
    }

#if defined(__SSE2__)
    void Vector(size_t i, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * C), v); }
#endif
};

// t0: the frame's index in the whole ramp, so that a ramp taken in pieces rounds as
// it would in one.
template <int C>
void AddFramesRampAt(int32_t* mix, const int16_t* src, size_t n, size_t t0, float gl, float gr, float dl, float dr)
{
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(t0 + i);
        int32_t l = static_cast<int32_t>(gl + dl * t + 0.5f);
        int32_t r = static_cast<int32_t>(gr + dr * t + 0.5f);
        mix[2 * i] += (src[i * C] * l) >> kGainBits;
        mix[2 * i + 1] += (src[i * C + C - 1] * r) >> kGainBits;
    }
}

// ---- Interpolation --------------------------------------------------------------
// Each routine handles output frames from..n (frame i at position pos + i * step)
// and returns where it stopped; the next one goes on from there.

inline int32_t Lerp(int32_t a, int32_t b, uint32_t fraction)
{
    int32_t f = static_cast<int32_t>(fraction >> 17);
    return a + (((b - a) * f) >> 15);
}

// Frame by frame: the frames the vector loops leave, and the last one, which pairs
// with itself.
template <int C, class Sink>
void LerpFrames(const int16_t* src, size_t last, uint64_t pos, uint64_t step, size_t from, size_t n, Sink& sink)
{
    uint64_t p = pos + from * step;
    for (size_t i = from; i < n; ++i, p += step) {
        size_t k = static_cast<size_t>(p >> 32);
        size_t k1 = std::min(k + 1, last);
        uint32_t fraction = static_cast<uint32_t>(p);
        int32_t l = Lerp(src[k * C], src[k1 * C], fraction);
        int32_t r = C == 2 ? Lerp(src[k * C + 1], src[k1 * C + 1], fraction) : l;
        sink.Frame(i, l, r);
    }
}

// With a step of exactly 1/M source frame every Mth output frame has the same
// fraction: output frame q * M + j reads source frames k0 + q + carry[j] and the one
// after, with the weights of phase j.
template <int M>
struct PhaseTable
{
    explicit PhaseTable(uint64_t start)
    {
        for (int j = 0; j < M; ++j) {
            uint64_t p = static_cast<uint32_t>(start) + static_cast<uint64_t>(j) * (kUnitStep / M);
            uint32_t f = static_cast<uint32_t>(p) >> 17;
            carry[j] = (p >> 32) != 0;
            plain[j] = f == 0;
            weights[j] = static_cast<int32_t>((f << 16) | (32768 - f)); // 16-bit pair (32768 - f, f)
        }
    }

    int32_t weights[M];
    bool plain[M]; // fraction 0: the source frame itself
    bool carry[M]; // the phase's frame is one further on
};

#if defined(__SSE2__)

// a * (32768 - f) + b * f, from 16-bit pairs (a, b) and weights (32768 - f, f) with
// f > 0, then rounded down: the same as Lerp. Two vectors of V frames in, one out.
inline __m128i LerpPairs(__m128i lo, __m128i hi, __m128i weights)
{
    __m128i l = _mm_srai_epi32(_mm_madd_epi16(lo, weights), 15);
    __m128i h = _mm_srai_epi32(_mm_madd_epi16(hi, weights), 15);
    return _mm_packs_epi32(l, h); // between two 16-bit values: never saturates
}

// Interleaves the frames of two vectors: the low or the high halves.
template <int C>
__m128i InterleaveLow(__m128i a, __m128i b)
{
    return C == 2 ? _mm_unpacklo_epi32(a, b) : _mm_unpacklo_epi16(a, b);
}

template <int C>
__m128i InterleaveHigh(__m128i a, __m128i b)
{
    return C == 2 ? _mm_unpackhi_epi32(a, b) : _mm_unpackhi_epi16(a, b);
}

// A step of exactly 1/M source frame (M = 1, 2, 4): each of the M phases is a plain
// interpolation of consecutive source frames with fixed weights, and the phases are
// interleaved.
template <int C, int M, class Sink>
size_t LerpPhases(const int16_t* src, size_t last, uint64_t pos, size_t from, size_t n, Sink& sink)
{
    constexpr size_t V = 8 / C; // frames per vector
    constexpr uint64_t step = kUnitStep / M;
    const uint64_t start = pos + from * step;
    const size_t k0 = static_cast<size_t>(start >> 32);
    const PhaseTable<M> table(start);
    __m128i weights[M];
    for (int j = 0; j < M; ++j)
        weights[j] = _mm_set1_epi32(table.weights[j]);
    size_t q = 0; // source frames done, relative to k0
    // Reads frames k0 + q to k0 + q + V + 1.
    while (from + (q + V) * M <= n && k0 + q + V + 1 <= last) {
        const int16_t* s = src + (k0 + q) * C;
        __m128i frames[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + C)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * C))};
        __m128i phase[M];
        for (int j = 0; j < M; ++j) {
            __m128i a = frames[table.carry[j] ? 1 : 0], b = frames[table.carry[j] ? 2 : 1];
            phase[j] = table.plain[j] ? a : LerpPairs(_mm_unpacklo_epi16(a, b), _mm_unpackhi_epi16(a, b), weights[j]);
        }
        size_t i = from + q * M;
        if (M == 1) {
            sink.Vector(i, phase[0]);
        } else if (M == 2) {
            sink.Vector(i, InterleaveLow<C>(phase[0], phase[1]));
            sink.Vector(i + V, InterleaveHigh<C>(phase[0], phase[1]));
        } else {
            __m128i x = InterleaveLow<C>(phase[0], phase[M / 2]), xh = InterleaveHigh<C>(phase[0], phase[M / 2]);
            __m128i y = InterleaveLow<C>(phase[1], phase[M - 1]), yh = InterleaveHigh<C>(phase[1], phase[M - 1]);
            sink.Vector(i, InterleaveLow<C>(x, y));
            sink.Vector(i + V, InterleaveHigh<C>(x, y));
            sink.Vector(i + 2 * V, InterleaveLow<C>(xh, yh));
            sink.Vector(i + 3 * V, InterleaveHigh<C>(xh, yh));
        }
        q += V;
    }
    return from + q * M;
}

// Any step: each output frame's pair of source frames is fetched on its own, the
// arithmetic is done a vector at a time.
template <int C, class Sink>
size_t LerpGather(const int16_t* src, size_t last, uint64_t pos, uint64_t step, size_t from, size_t n, Sink& sink)
{
    constexpr size_t V = 8 / C;
    const __m128i low15 = _mm_set1_epi32(32767);
    const __m128i first = _mm_set1_epi32(1); // weights (1, 0): the pair's first value
    // The fractions of four consecutive frames; the low 32 bits of a sum are exact.
    auto fractions = [&](uint64_t p) {
        return _mm_set_epi32(static_cast<int32_t>(p + 3 * step), static_cast<int32_t>(p + 2 * step), static_cast<int32_t>(p + step),
            static_cast<int32_t>(p));
    };
    // Weights (32767 - f, f); the missing a is added with "first", so f = 0 needs no case.
    auto weightsOf = [&](__m128i fraction) {
        __m128i f = _mm_srli_epi32(fraction, 17);
        return _mm_or_si128(_mm_slli_epi32(f, 16), _mm_sub_epi32(low15, f));
    };
    auto lerp = [&](__m128i pairs, __m128i weights) {
        return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, weights), _mm_madd_epi16(pairs, first)), 15);
    };
    const __m128i advance = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(V * step)));
    uint64_t p = pos + from * step;
    __m128i fraction0 = fractions(p), fraction1 = fractions(p + 4 * step);
    size_t i = from;
    for (; i + V <= n; i += V, p += V * step) {
        if (((p + (V - 1) * step) >> 32) >= last)
            break; // from here on a frame may pair with the last one
        if (C == 2) {
            // Frames k and k + 1 of each output frame as (aL, aR, bL, bR), reordered
            // to the pairs (aL, bL, aR, bR).
            auto two = [&](uint64_t pa, uint64_t pb) {
                __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 2 * static_cast<size_t>(pa >> 32)));
                __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 2 * static_cast<size_t>(pb >> 32)));
                __m128i x = _mm_unpacklo_epi64(a, b);
                x = _mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 1, 2, 0));
                return _mm_shufflehi_epi16(x, _MM_SHUFFLE(3, 1, 2, 0));
            };
            __m128i weights = weightsOf(fraction0);
            __m128i l01 = lerp(two(p, p + step), _mm_shuffle_epi32(weights, _MM_SHUFFLE(1, 1, 0, 0)));
            __m128i l23 = lerp(two(p + 2 * step, p + 3 * step), _mm_shuffle_epi32(weights, _MM_SHUFFLE(3, 3, 2, 2)));
            sink.Vector(i, _mm_packs_epi32(l01, l23));
            fraction0 = _mm_add_epi32(fraction0, advance);
        } else {
            auto pair = [&](uint64_t q) {
                int32_t v;
                std::memcpy(&v, src + static_cast<size_t>(q >> 32), sizeof v);
                return v;
            };
            auto four = [&](uint64_t q) { return _mm_set_epi32(pair(q + 3 * step), pair(q + 2 * step), pair(q + step), pair(q)); };
            __m128i l0 = lerp(four(p), weightsOf(fraction0));
            __m128i l1 = lerp(four(p + 4 * step), weightsOf(fraction1));
            sink.Vector(i, _mm_packs_epi32(l0, l1));
            fraction0 = _mm_add_epi32(fraction0, advance);
            fraction1 = _mm_add_epi32(fraction1, advance);
        }
    }
    return i;
}

#endif

// ---- AVX2 -----------------------------------------------------------------------
// The same loops twice as wide, for processors that have AVX2 (checked once at run
// time; the program itself is built for any x86-64). In-lane unpacks work on the two
// 128-bit halves apart, so results are put back in frame order with permutes.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(BRIO_NO_AVX2)
#define BRIO_MIX_AVX2 1
#define BRIO_AVX2 __attribute__((target("avx2")))

bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init(); // this library may be asked before the run time's own set-up ran
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

BRIO_AVX2 inline __m256i Load256(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

BRIO_AVX2 inline __m256i GainPairs256(int16_t gl, int16_t gr)
{
    return _mm256_set_epi16(gr, gl, gr, gl, gr, gl, gr, gl, gr, gl, gr, gl, gr, gl, gr, gl);
}

// Adds 8 stereo frames held as pairs of frames in the order 0-1, 4-5 | 2-3, 6-7, which
// the in-lane unpacks turn into frames 0-3 and 4-7.
BRIO_AVX2 inline void AddStereoArranged256(int32_t* mix, __m256i samples, __m256i gains)
{
    __m256i low = _mm256_mullo_epi16(samples, gains);
    __m256i high = _mm256_mulhi_epi16(samples, gains);
    __m256i a = _mm256_srai_epi32(_mm256_unpacklo_epi16(low, high), kGainBits);
    __m256i b = _mm256_srai_epi32(_mm256_unpackhi_epi16(low, high), kGainBits);
    __m256i* out = reinterpret_cast<__m256i*>(mix);
    _mm256_storeu_si256(out, _mm256_add_epi32(_mm256_loadu_si256(out), a));
    _mm256_storeu_si256(out + 1, _mm256_add_epi32(_mm256_loadu_si256(out + 1), b));
}

// Adds 8 stereo frames in frame order.
BRIO_AVX2 inline void AddStereo256(int32_t* mix, __m256i samples, __m256i gains)
{
    AddStereoArranged256(mix, _mm256_permute4x64_epi64(samples, _MM_SHUFFLE(3, 1, 2, 0)), gains);
}

// Adds one vector in the source's layout, in frame order: 8 stereo or 16 mono frames.
template <int C>
BRIO_AVX2 inline void Add256(int32_t* mix, __m256i v, __m256i gains)
{
    if (C == 2) {
        AddStereo256(mix, v, gains);
    } else {
        __m256i low = _mm256_unpacklo_epi16(v, v), high = _mm256_unpackhi_epi16(v, v); // frames 0-3, 8-11 | 4-7, 12-15
        AddStereo256(mix, _mm256_permute2x128_si256(low, high, 0x20), gains);
        AddStereo256(mix + 16, _mm256_permute2x128_si256(low, high, 0x31), gains);
    }
}

template <int C>
BRIO_AVX2 size_t AddFramesAvx2(int32_t* mix, const int16_t* src, size_t n, int16_t gl, int16_t gr)
{
    constexpr size_t V = 16 / C;
    const __m256i gains = GainPairs256(gl, gr);
    size_t i = 0;
    for (; i + V <= n; i += V)
        Add256<C>(mix + 2 * i, Load256(src + i * C), gains);
    return i;
}

template <int C>
BRIO_AVX2 inline __m256i InterleaveLow256(__m256i a, __m256i b)
{
    return C == 2 ? _mm256_unpacklo_epi32(a, b) : _mm256_unpacklo_epi16(a, b);
}

template <int C>
BRIO_AVX2 inline __m256i InterleaveHigh256(__m256i a, __m256i b)
{
    return C == 2 ? _mm256_unpackhi_epi32(a, b) : _mm256_unpackhi_epi16(a, b);
}

BRIO_AVX2 inline __m256i LerpVector256(__m256i a, __m256i b, __m256i weights)
{
    __m256i l = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights), 15);
    __m256i h = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights), 15);
    return _mm256_packs_epi32(l, h);
}

// LerpPhases with the gains applied at once; output frames 0..n.
template <int C, int M>
BRIO_AVX2 size_t LerpPhasesAvx2(int32_t* mix, const int16_t* src, size_t last, uint64_t pos, size_t n, int16_t gl, int16_t gr)
{
    constexpr size_t V = 16 / C; // source frames per vector
    constexpr size_t H = V / 2;  // per 128-bit half
    const size_t k0 = static_cast<size_t>(pos >> 32);
    const PhaseTable<M> table(pos);
    __m256i weights[M];
    for (int j = 0; j < M; ++j)
        weights[j] = _mm256_set1_epi32(table.weights[j]);
    const __m256i gains = GainPairs256(gl, gr);
    size_t q = 0;
    while ((q + V) * M <= n && k0 + q + V + 1 <= last) {
        const int16_t* s = src + (k0 + q) * C;
        __m256i frames[3] = {Load256(s), Load256(s + C), Load256(s + 2 * C)};
        __m256i phase[M];
        for (int j = 0; j < M; ++j) {
            __m256i a = frames[table.carry[j] ? 1 : 0], b = frames[table.carry[j] ? 2 : 1];
            phase[j] = table.plain[j] ? a : LerpVector256(a, b, weights[j]);
        }
        int32_t* out = mix + 2 * q * M;
        if (M == 1) {
            Add256<C>(out, phase[0], gains);
        } else {
            __m256i o[M];
            if (M == 2) {
                o[0] = InterleaveLow256<C>(phase[0], phase[1]);
                o[M - 1] = InterleaveHigh256<C>(phase[0], phase[1]);
            } else {
                __m256i x = InterleaveLow256<C>(phase[0], phase[M / 2]), xh = InterleaveHigh256<C>(phase[0], phase[M / 2]);
                __m256i y = InterleaveLow256<C>(phase[1], phase[M - 1]), yh = InterleaveHigh256<C>(phase[1], phase[M - 1]);
                o[0] = InterleaveLow256<C>(x, y);
                o[1] = InterleaveHigh256<C>(x, y);
                o[M / 2] = InterleaveLow256<C>(xh, yh);
                o[M - 1] = InterleaveHigh256<C>(xh, yh);
            }
            // Each half holds M * H output frames in order: the first half's come first.
            for (int h = 0; h < 2; ++h)
                for (int k = 0; k < M; k += 2)
                    Add256<C>(out + 2 * (static_cast<size_t>(h) * M * H + static_cast<size_t>(k) * H),
                        h == 0 ? _mm256_permute2x128_si256(o[k], o[k + 1], 0x20) : _mm256_permute2x128_si256(o[k], o[k + 1], 0x31), gains);
        }
        q += V;
    }
    return q * M;
}

// LerpGather with the gains applied at once; output frames 0..n.
template <int C>
BRIO_AVX2 size_t LerpGatherAvx2(int32_t* mix, const int16_t* src, size_t last, uint64_t pos, uint64_t step, size_t n, int16_t gl, int16_t gr)
{
    constexpr size_t V = 16 / C; // output frames per pass
    const __m256i gains = GainPairs256(gl, gr);
    const __m256i low15 = _mm256_set1_epi32(32767);
    const __m256i first = _mm256_set1_epi32(1);
    // Frame pairs (aL, aR, bL, bR) reordered to (aL, bL, aR, bR) in each half.
    const __m256i toPairs = _mm256_setr_epi8(0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15, 0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12,
        13, 10, 11, 14, 15);
    const __m256i advance = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(8 * step)));
    uint64_t p = pos;
    __m256i fraction0 = _mm256_setzero_si256(), fraction1 = _mm256_setzero_si256();
    {
        int32_t f[16];
        for (int j = 0; j < 16; ++j)
            f[j] = static_cast<int32_t>(static_cast<uint32_t>(p + static_cast<uint64_t>(j) * step));
        fraction0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f));
        fraction1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f + 8));
    }
    size_t i = 0;
    for (; i + V <= n; i += V, p += V * step) {
        if (((p + (V - 1) * step) >> 32) >= last)
            break;
        if (C == 2) {
            __m128i x[4];
            for (int j = 0; j < 4; ++j) {
                uint64_t pa = p + static_cast<uint64_t>(2 * j) * step, pb = pa + step;
                x[j] = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 2 * static_cast<size_t>(pa >> 32))),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 2 * static_cast<size_t>(pb >> 32))));
            }
            __m256i x0 = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(x[0]), x[1], 1), toPairs); // frames 0, 1 | 2, 3
            __m256i x1 = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(x[2]), x[3], 1), toPairs); // frames 4, 5 | 6, 7
            __m256i f = _mm256_srli_epi32(fraction0, 17);
            __m256i weights = _mm256_or_si256(_mm256_slli_epi32(f, 16), _mm256_sub_epi32(low15, f));
            __m256i w0 = _mm256_permutevar8x32_epi32(weights, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
            __m256i w1 = _mm256_permutevar8x32_epi32(weights, _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7));
            __m256i l0 = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(x0, w0), _mm256_madd_epi16(x0, first)), 15);
            __m256i l1 = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(x1, w1), _mm256_madd_epi16(x1, first)), 15);
            // The in-lane pack leaves frames 0-1, 4-5 | 2-3, 6-7: the order the adder takes.
            AddStereoArranged256(mix + 2 * i, _mm256_packs_epi32(l0, l1), gains);
            fraction0 = _mm256_add_epi32(fraction0, advance);
        } else {
            int32_t pairs[16];
            for (int j = 0; j < 16; ++j)
                std::memcpy(&pairs[j], src + static_cast<size_t>((p + static_cast<uint64_t>(j) * step) >> 32), sizeof pairs[j]);
            __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs));
            __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + 8));
            __m256i f0 = _mm256_srli_epi32(fraction0, 17), f1 = _mm256_srli_epi32(fraction1, 17);
            __m256i w0 = _mm256_or_si256(_mm256_slli_epi32(f0, 16), _mm256_sub_epi32(low15, f0));
            __m256i w1 = _mm256_or_si256(_mm256_slli_epi32(f1, 16), _mm256_sub_epi32(low15, f1));
            __m256i l0 = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(x0, w0), _mm256_madd_epi16(x0, first)), 15);
            __m256i l1 = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(x1, w1), _mm256_madd_epi16(x1, first)), 15);
            // The in-lane pack leaves frames 0-3, 8-11 | 4-7, 12-15.
            Add256<1>(mix + 2 * i, _mm256_permute4x64_epi64(_mm256_packs_epi32(l0, l1), _MM_SHUFFLE(3, 1, 2, 0)), gains);
            fraction0 = _mm256_add_epi32(fraction0, _mm256_add_epi32(advance, advance));
            fraction1 = _mm256_add_epi32(fraction1, _mm256_add_epi32(advance, advance));
        }
    }
    return i;
}

#endif

template <int C>
void AddFramesAt(int32_t* mix, const int16_t* src, size_t n, int16_t gl, int16_t gr)
{
    GainSink<C> sink{mix, gl, gr};
    size_t i = 0;
#if defined(BRIO_MIX_AVX2)
    if (HasAvx2())
        i = AddFramesAvx2<C>(mix, src, n, gl, gr);
#endif
#if defined(__SSE2__)
    constexpr size_t V = 8 / C;
    for (; i + V <= n; i += V)
        sink.Vector(i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * C)));
#endif
    for (; i < n; ++i)
        sink.Frame(i, src[i * C], src[i * C + C - 1]);
}

template <int C, class Sink>
void LerpInto(const int16_t* src, size_t last, uint64_t pos, uint64_t step, size_t done, size_t n, Sink& sink)
{
#if defined(__SSE2__)
    if (step == kUnitStep)
        done = LerpPhases<C, 1>(src, last, pos, done, n, sink);
    else if (step == kUnitStep / 2)
        done = LerpPhases<C, 2>(src, last, pos, done, n, sink);
    else if (step == kUnitStep / 4)
        done = LerpPhases<C, 4>(src, last, pos, done, n, sink);
    done = LerpGather<C>(src, last, pos, step, done, n, sink);
#endif
    LerpFrames<C>(src, last, pos, step, done, n, sink);
}

template <int C>
void AddResampledAt(int32_t* mix, const int16_t* src, size_t last, uint64_t pos, uint64_t step, size_t n, float gl, float gr,
    float dl, float dr, bool ramp)
{
    if (!ramp) {
        const int16_t left = FixedGain(gl), right = FixedGain(gr);
        size_t done = 0;
#if defined(BRIO_MIX_AVX2)
        if (HasAvx2()) {
            if (step == kUnitStep)
                done = LerpPhasesAvx2<C, 1>(mix, src, last, pos, n, left, right);
            else if (step == kUnitStep / 2)
                done = LerpPhasesAvx2<C, 2>(mix, src, last, pos, n, left, right);
            else if (step == kUnitStep / 4)
                done = LerpPhasesAvx2<C, 4>(mix, src, last, pos, n, left, right);
            else
                done = LerpGatherAvx2<C>(mix, src, last, pos, step, n, left, right);
        }
#endif
        GainSink<C> sink{mix, left, right};
        LerpInto<C>(src, last, pos, step, done, n, sink);
        return;
    }
    // Moving gains: the frames are interpolated a piece at a time into a buffer, then
    // added with the ramp.
    constexpr size_t kPiece = 256;
    int16_t buffer[kPiece * C];
    for (size_t done = 0; done < n;) {
        size_t count = std::min(kPiece, n - done);
        StoreSink<C> sink{buffer};
        LerpInto<C>(src, last, pos + done * step, step, 0, count, sink);
        AddFramesRampAt<C>(mix + 2 * done, buffer, count, done, gl, gr, dl, dr);
        done += count;
    }
}

} // namespace

int16_t FixedGain(float gain) { return static_cast<int16_t>(std::clamp(gain, 0.0f, 32767.0f) + 0.5f); }

void AddFrames(int32_t* mix, const int16_t* src, int channels, size_t n, int16_t gl, int16_t gr)
{
    channels == 2 ? AddFramesAt<2>(mix, src, n, gl, gr) : AddFramesAt<1>(mix, src, n, gl, gr);
}

void AddFramesRamp(int32_t* mix, const int16_t* src, int channels, size_t n, float gl, float gr, float dl, float dr)
{
    channels == 2 ? AddFramesRampAt<2>(mix, src, n, 0, gl, gr, dl, dr) : AddFramesRampAt<1>(mix, src, n, 0, gl, gr, dl, dr);
}

void AddResampled(int32_t* mix, const int16_t* src, int channels, size_t last, uint64_t pos, uint64_t step, size_t n,
    float gl, float gr, float dl, float dr, bool ramp)
{
    channels == 2 ? AddResampledAt<2>(mix, src, last, pos, step, n, gl, gr, dl, dr, ramp)
                  : AddResampledAt<1>(mix, src, last, pos, step, n, gl, gr, dl, dr, ramp);
}

} // namespace platform::audio
