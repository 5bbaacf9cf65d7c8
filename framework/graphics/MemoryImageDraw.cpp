// Software fills, lines and blits on the 32-bit bits of memory images.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/LineWalk.h"
#include "framework/graphics/PixelOps.h"

namespace Brio {

using namespace PixelOps;

namespace {

constexpr int kNormal = 0;
constexpr int kAdditive = 1;

bool IsOpaqueWhite(const Color& c) { return c == Color::White; }

// The rectangle cut to the image; callers clip already, this keeps stray callers safe.
Rect ClipToImage(const Rect& r, int width, int height) { return r.Intersection(Rect(0, 0, width, height)); }

// Blends a run of source pixels, each with its own alpha, over opaque destination
// pixels. Bit-exact with BlendOverOpaque.
void BlendRunOverOpaque(uint32_t* d, const uint32_t* s, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i blueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            __m128i s16 = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
            __m128i d16 = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
            __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            __m128i p = _mm_mullo_epi16(d16, _mm_sub_epi16(k256, sa));
            __m128i q = _mm_mullo_epi16(s16, sa);
            __m128i once = _mm_srli_epi16(_mm_add_epi16(p, q), 8);
            __m128i twice = _mm_add_epi16(_mm_srli_epi16(p, 8), _mm_srli_epi16(q, 8));
            half[h] = _mm_or_si128(_mm_and_si128(blueLanes, twice), _mm_andnot_si128(blueLanes, once));
        }
        __m128i out = _mm_or_si128(_mm_packus_epi16(half[0], half[1]), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < count; ++i)
        d[i] = BlendOverOpaque(d[i], s[i]);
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

// Rows of a blit source: straight from its bits, or expanded from its palette
// into a scratch row.
class SourceRows
{
public:
    SourceRows(MemoryImage* src, const Rect& srcRect) : m_rect(srcRect)
    {
        m_table = src->GetColorTable();
        m_indices = src->GetColorIndices();
        if (!m_table || !m_indices) {
            m_table = nullptr;
            m_bits = src->GetBits();
        } else {
            m_row.resize(static_cast<size_t>(srcRect.mWidth));
        }
        m_stride = static_cast<size_t>(src->mWidth);
    }

    const uint32_t* Row(int y)
    {
        size_t at = (static_cast<size_t>(m_rect.mY) + static_cast<size_t>(y)) * m_stride + static_cast<size_t>(m_rect.mX);
        if (!m_table)
            return m_bits + at;
        for (size_t i = 0; i < m_row.size(); ++i)
            m_row[i] = m_table[m_indices[at + i]];
        return m_row.data();
    }

private:
    Rect m_rect;
    const uint32_t* m_bits = nullptr;
    const uint32_t* m_table = nullptr;
    const uint8_t* m_indices = nullptr;
    std::vector<uint32_t> m_row;
    size_t m_stride = 0;
};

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


// The colour of a tinted blit in the form the blend rules use. A grey colour
// (red = green = blue, the fading white among them) scales red and blue before the
// share is applied, which rounds them once more than the other colours do.
struct Tint
{
    explicit Tint(const Color& c)
        : r(Channel(c.mRed)), g(Channel(c.mGreen)), b(Channel(c.mBlue)), a(Channel(c.mAlpha)), grey(r == g && g == b)
    {
    }
    uint32_t r, g, b, a;
    bool grey;
};

// One source pixel tinted and blended over a destination with its own alpha.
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
template <bool kGrey> void TintRunOver(uint32_t* d, const uint32_t* s, int count, const Tint& t)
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
        TintRunOver<true>(d, s, count, t);
    else
        TintRunOver<false>(d, s, count, t);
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
// Fills

void MemoryImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    uint32_t* bits = GetBits();
    Rect r = ClipToImage(rect, mWidth, mHeight);
    uint32_t a = Channel(color.mAlpha);
    if (bits && r.mWidth > 0 && r.mHeight > 0 && a > 0) {
        uint32_t s = Pack(color);
        size_t stride = static_cast<size_t>(mWidth);
        if (drawMode == kNormal) {
            for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
                uint32_t* row = bits + static_cast<size_t>(y) * stride + static_cast<size_t>(r.mX);
                if (a == 255)
                    std::fill(row, row + r.mWidth, s);
                else
                    for (int x = 0; x < r.mWidth; ++x)
                        row[x] = ComposeSum(row[x], s, a);
            }
        } else if (drawMode == kAdditive) {
            // The same amounts and clamping as the additive line.
            const uint8_t* clamp = ClampTable();
            uint32_t kr = Channel(color.mRed) * a / 255, kg = Channel(color.mGreen) * a / 255,
                     kb = Channel(color.mBlue) * a / 255;
            for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
                uint32_t* row = bits + static_cast<size_t>(y) * stride + static_cast<size_t>(r.mX);
                for (int x = 0; x < r.mWidth; ++x) {
                    uint32_t d = row[x];
                    row[x] = 0xFF000000u | (uint32_t(clamp[((d >> 16) & 0xFF) + kr]) << 16)
                        | (uint32_t(clamp[((d >> 8) & 0xFF) + kg]) << 8) | clamp[(d & 0xFF) + kb];
                }
            }
        }
    }
    BitsChanged();
}

void MemoryImage::ClearRect(const Rect& rect)
{
    uint32_t* bits = GetBits();
    Rect r = ClipToImage(rect, mWidth, mHeight);
    if (bits && r.mWidth > 0)
        for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
            uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(r.mX);
            std::fill(row, row + r.mWidth, 0u);
        }
    BitsChanged();
}

// ---------------------------------------------------------------------------
// Straight lines


void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (y1 == y2) {
        int x = TruncToInt(std::min(x1, x2));
        FillRect(Rect(x, TruncToInt(y1), TruncToInt(std::max(x1, x2)) - x + 1, TruncToInt(y2 - y1 + 1.0)), color,
            drawMode);
        return;
    }
    if (x1 == x2) {
        int y = TruncToInt(std::min(y1, y2));
        FillRect(Rect(TruncToInt(x1), y, TruncToInt(x2 - x1 + 1.0), TruncToInt(std::max(y1, y2)) - y + 1), color,
            drawMode);
        return;
    }
    if (drawMode == kNormal)
        NormalDrawLine(x1, y1, x2, y2, color);
    else if (drawMode == kAdditive)
        AdditiveDrawLine(x1, y1, x2, y2, color);
    else {
        GetBits();
        BitsChanged();
    }
}

void MemoryImage::NormalDrawLine(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    uint32_t a = Channel(color.mAlpha);
    uint32_t c[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
    uint32_t opaque = 0xFF000000u;
    uint32_t premul[3];
    for (int i = 0; i < 3; ++i) {
        opaque |= ((c[i] * 255 + 127) >> 8) << (16 - 8 * i);
        premul[i] = ((((c[i] * a + 128) >> 8) * 255) + 127) >> 8;
    }
    int w = mWidth, h = mHeight;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint32_t& d = bits[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        if (a == 255) {
            d = opaque;
            return;
        }
        uint32_t out = 0xFF000000u;
        for (int i = 0; i < 3; ++i) {
            int shift = 16 - 8 * i;
            uint32_t dc = (d >> shift) & 0xFF;
            out |= ((((dc * (256 - a) + 127) >> 8) + premul[i]) & 0xFF) << shift;
        }
        d = out;
    });
    BitsChanged();
}

void MemoryImage::AdditiveDrawLine(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    const uint8_t* clamp = ClampTable();
    uint32_t a = Channel(color.mAlpha);
    uint32_t kr = Channel(color.mRed) * a / 255, kg = Channel(color.mGreen) * a / 255,
             kb = Channel(color.mBlue) * a / 255;
    int w = mWidth, h = mHeight;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint32_t& d = bits[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        d = 0xFF000000u | (uint32_t(clamp[((d >> 16) & 0xFF) + kr]) << 16)
            | (uint32_t(clamp[((d >> 8) & 0xFF) + kg]) << 8) | clamp[(d & 0xFF) + kb];
    });
    BitsChanged();
}

void MemoryImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (y1 == y2 || x1 == x2) {
        DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (drawMode == kNormal) {
        NormalDrawLineAA(x1, y1, x2, y2, color);
        return;
    }
    GetBits();
    BitsChanged();
}

void MemoryImage::NormalDrawLineAA(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    uint32_t a = Channel(color.mAlpha);
    uint32_t s = Pack(color);
    int w = mWidth, h = mHeight;
    auto plot = [&](int x, int y, uint32_t wt) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        if (a < 255)
            wt = (wt * (a + 1)) >> 8;
        uint32_t& d = bits[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        d = ComposeSum(d, s, wt);
    };

    WalkLineAA(x1, y1, x2, y2, h, plot);
    BitsChanged();
}

// ---------------------------------------------------------------------------
// Blits

void MemoryImage::Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (drawMode == kNormal)
        NormalBlt(image, x, y, srcRect, color);
    else if (drawMode == kAdditive)
        AdditiveBlt(image, x, y, srcRect, color);
}

void MemoryImage::BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode)
{
    BltRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

MemoryImage* MemoryImage::PrepareSource(Image* image, int x, int y, const Rect& r)
{
    auto* src = dynamic_cast<MemoryImage*>(image);
    if (!src)
        return nullptr;
    // Both rectangles must lie wholly inside their images; anything else is refused.
    bool inSource = r.mX >= 0 && r.mY >= 0 && r.mWidth > 0 && r.mHeight > 0
        && int64_t(r.mX) + r.mWidth <= src->mWidth && int64_t(r.mY) + r.mHeight <= src->mHeight;
    bool inDest = x >= 0 && y >= 0 && int64_t(x) + r.mWidth <= mWidth && int64_t(y) + r.mHeight <= mHeight;
    if (!inSource || !inDest)
        return nullptr;
    return src;
}

namespace {
// A blit of an image into itself reads a copy of the source rectangle.
std::unique_ptr<MemoryImage> SnapshotOf(MemoryImage* src, const Rect& r)
{
    auto copy = std::make_unique<MemoryImage>(src->GetApp());
    std::vector<uint32_t> pixels(static_cast<size_t>(r.mWidth) * static_cast<size_t>(r.mHeight));
    const uint32_t* bits = src->GetBits();
    for (int row = 0; row < r.mHeight; ++row)
        std::memcpy(&pixels[static_cast<size_t>(row) * static_cast<size_t>(r.mWidth)],
            bits + (static_cast<size_t>(r.mY) + static_cast<size_t>(row)) * static_cast<size_t>(src->mWidth) + static_cast<size_t>(r.mX),
            static_cast<size_t>(r.mWidth) * sizeof(uint32_t));
    copy->SetBits(pixels.data(), r.mWidth, r.mHeight, true);
    return copy;
}
} // namespace

void MemoryImage::NormalBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = PrepareSource(image, x, y, srcRect);
    if (!src)
        return;
    std::unique_ptr<MemoryImage> snapshot;
    Rect sr = srcRect;
    if (src == this) {
        snapshot = SnapshotOf(src, sr);
        src = snapshot.get();
        sr = Rect(0, 0, sr.mWidth, sr.mHeight);
    }
    uint32_t* bits = GetBits();
    size_t stride = static_cast<size_t>(mWidth);
    const int w = sr.mWidth, h = sr.mHeight;
    auto destRow = [&](int row) {
        return bits + (static_cast<size_t>(y) + static_cast<size_t>(row)) * stride + static_cast<size_t>(x);
    };

    if (!mHasTrans && !mHasAlpha && IsOpaqueWhite(color)) {
        // Runs of one alpha class: copy opaque ones, skip transparent ones.
        const uint8_t* runs = src->GetAlphaRunTable();
        SourceRows rows(src, sr);
        size_t srcStride = static_cast<size_t>(src->mWidth);
        for (int row = 0; row < h; ++row) {
            const uint32_t* s = rows.Row(row);
            uint32_t* d = destRow(row);
            const uint8_t* rl = runs + (static_cast<size_t>(sr.mY) + static_cast<size_t>(row)) * srcStride + static_cast<size_t>(sr.mX);
            for (int i = 0; i < w;) {
                int run = std::min<int>(rl[i], w - i);
                uint32_t sa = s[i] >> 24;
                if (sa == 255) {
                    // Runs are cut at 255 pixels; neighbouring opaque runs go in one copy.
                    int end = i + run;
                    while (end < w && (s[end] >> 24) == 255)
                        end += std::min<int>(rl[end], w - end);
                    std::memcpy(d + i, s + i, static_cast<size_t>(end - i) * sizeof(uint32_t));
                    i = end;
                    continue;
                }
                if (sa != 0)
                    BlendRunOverOpaque(d + i, s + i, run);
                i += run;
            }
        }
    } else if (IsOpaqueWhite(color)) {
        SourceRows rows(src, sr);
        for (int row = 0; row < h; ++row) {
            const uint32_t* s = rows.Row(row);
            uint32_t* d = destRow(row);
            for (int i = 0; i < w; ++i) {
                uint32_t sa = s[i] >> 24;
                if (sa)
                    d[i] = Compose(d[i], s[i], sa);
            }
        }
    } else {
        const Tint tint(color);
        SourceRows rows(src, sr);
        for (int row = 0; row < h; ++row)
            TintRunOver(destRow(row), rows.Row(row), w, tint);
    }
    BitsChanged();
}

void MemoryImage::AdditiveBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* src = PrepareSource(image, x, y, srcRect);
    if (!src)
        return;
    std::unique_ptr<MemoryImage> snapshot;
    Rect sr = srcRect;
    if (src == this) {
        snapshot = SnapshotOf(src, sr);
        src = snapshot.get();
        sr = Rect(0, 0, sr.mWidth, sr.mHeight);
    }
    src->CommitBits();
    bool partial = src->HasPartialAlpha();
    uint32_t* bits = GetBits();
    const uint8_t* clamp = ClampTable();
    size_t stride = static_cast<size_t>(mWidth);
    const int w = sr.mWidth, h = sr.mHeight;
    bool white = IsOpaqueWhite(color);
    uint32_t ca = Channel(color.mAlpha);
    uint32_t kR = Channel(color.mRed) * ca / 255, kG = Channel(color.mGreen) * ca / 255,
             kB = Channel(color.mBlue) * ca / 255;
    SourceRows rows(src, sr);
    for (int row = 0; row < h; ++row) {
        const uint32_t* s = rows.Row(row);
        uint32_t* d = bits + (static_cast<size_t>(y) + static_cast<size_t>(row)) * stride + static_cast<size_t>(x);
        if (!white)
            TintRunAdd(d, s, w, kR, kG, kB, partial, clamp);
        else if (partial)
            AddRunScaledByAlpha(d, s, w);
        else
            AddRunSaturated(d, s, w);
    }
    BitsChanged();
}

} // namespace Brio
