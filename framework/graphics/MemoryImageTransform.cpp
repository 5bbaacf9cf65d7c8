// Rotated, stretched and coverage drawing into the 32-bit bits of memory images.
#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/FilterKernels.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/RotatedRaster.h"
#include "framework/graphics/SoftwareTriangles.h"

namespace Brio {

using namespace PixelOps;

namespace {

constexpr int kNormal = 0;
constexpr int kAdditive = 1;

bool DrawsInMode(int drawMode) { return drawMode == kNormal || drawMode == kAdditive; }

Rect WholeOf(const MemoryImage& image) { return Rect(0, 0, image.mWidth, image.mHeight); }

// ---------------------------------------------------------------------------
// Rotated blit: pixel arithmetic of the memory path

struct RotatedColour
{
    uint32_t r, g, b, a;  // the colour's channels
    uint32_t pr, pg, pb;  // premultiplied by its alpha
};

inline uint32_t NormalOver(uint32_t d, const RotatedRaster::Sample& s, uint32_t R, uint32_t G, uint32_t B)
{
    if (s.W > 250)
        return 0xFF000000u | (R << 16) | (G << 8) | B;
    const uint32_t k = 256 - s.W, dA = d >> 24;
    const uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    if (dA == 255) {
        // An opaque destination keeps 256 as the divisor: a shift.
        return 0xFF000000u | ((((((dr * 255) >> 8) * k) + R * 256) >> 8) << 16)
            | ((((((dg * 255) >> 8) * k) + G * 256) >> 8) << 8) | (((((db * 255) >> 8) * k) + B * 256) >> 8);
    }
    const uint32_t A = 256 - (((256 - dA) * k) >> 8);
    auto mix = [&](uint32_t dc, uint32_t sc) { return (((((dc * dA) >> 8) * k) + sc * 256) / A) & 0xFF; };
    return ((A - 1) << 24) | (mix(dr, R) << 16) | (mix(dg, G) << 8) | mix(db, B);
}

template <class Texels>
void RotateIntoBits(uint32_t* bits, size_t stride, const RotatedRaster::Geometry& geo, const Texels& texels,
    int drawMode, bool white, const RotatedColour& c, const uint8_t* clamp)
{
    using RotatedRaster::Sample;
    auto each = [&](auto scale, auto plot) {
        RotatedRaster::ForEachSpan(geo, [&](int y, int x, int count, int32_t U, int32_t V) {
            uint32_t* d = bits + static_cast<size_t>(y) * stride + static_cast<size_t>(x);
            RotatedRaster::RunSpan<decltype(scale)::value>(texels, U, V, geo.du, geo.dv, count, c.a,
                [&](int i, const Sample& s) {
                    if (s.W)
                        d[i] = plot(d[i], s);
                });
        });
    };
    if (drawMode == kNormal && white) {
        each(std::false_type(), [](uint32_t d, const Sample& s) { return NormalOver(d, s, s.R >> 8, s.G >> 8, s.B >> 8); });
    } else if (drawMode == kNormal) {
        each(std::true_type(), [&](uint32_t d, const Sample& s) {
            return NormalOver(d, s, (s.R * (c.r + 1)) >> 16, ((s.G >> 8) * (c.g + 1)) >> 8,
                ((s.B >> 8) * (c.b + 1)) >> 8);
        });
    } else if (white) {
        each(std::false_type(), [clamp](uint32_t d, const Sample& s) {
            return (d & 0xFF000000u) | (uint32_t(clamp[(s.R >> 8) + ((d >> 16) & 0xFF)]) << 16)
                | (uint32_t(clamp[(s.G >> 8) + ((d >> 8) & 0xFF)]) << 8) | clamp[(s.B >> 8) + (d & 0xFF)];
        });
    } else {
        each(std::false_type(), [&](uint32_t d, const Sample& s) {
            return (d & 0xFF000000u) | (uint32_t(clamp[(((s.R >> 8) * c.pr) >> 8) + ((d >> 16) & 0xFF)]) << 16)
                | (uint32_t(clamp[(((s.G >> 8) * c.pg) >> 8) + ((d >> 8) & 0xFF)]) << 8)
                | clamp[(((s.B >> 8) * c.pb) >> 8) + (d & 0xFF)];
        });
    }
}

// ---------------------------------------------------------------------------
// Stretches

// Nearest-sample positions of a stretch, found once per call by the same repeated
// float addition a pixel-by-pixel walk would do, and kept inside [lo, hi].
void NearestPositions(std::vector<int>& out, int count, float start, float step, int lo, int hi)
{
    out.resize(static_cast<size_t>(count));
    float p = start;
    for (int i = 0; i < count; ++i, p += step)
        out[static_cast<size_t>(i)] = std::clamp(TruncToInt(p), lo, hi);
}

// A row of a nearest stretch, StretchOver for every pixel: over opaque destination
// pixels each becomes ((d * (256 - sa)) >> 8) + ((s * sa) >> 8) per channel with
// alpha 255 (a transparent source pixel leaves the pixel as it is), and an opaque
// source pixel becomes (s * 255) >> 8 over any destination.
void NearestRow(uint32_t* d, const uint32_t* sRow, const int* cols, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i k255 = _mm_set1_epi16(255);
    for (; i + 4 <= count; i += 4) {
        __m128i sv = _mm_set_epi32(static_cast<int>(sRow[cols[i + 3]]), static_cast<int>(sRow[cols[i + 2]]),
            static_cast<int>(sRow[cols[i + 1]]), static_cast<int>(sRow[cols[i]]));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, opaque), opaque)) == 0xFFFF) {
            // Opaque source pixels cover any destination: (s * 255) >> 8 per channel.
            __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), k255), 8);
            __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), k255), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
            continue;
        }
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dv, opaque), opaque)) != 0xFFFF) {
            for (int k = i; k < i + 4; ++k) {
                uint32_t sp = sRow[cols[k]];
                if (sp >> 24)
                    d[k] = StretchOver(d[k], sp, sp >> 24);
            }
            continue;
        }
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            __m128i s16 = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
            __m128i d16 = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
            __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            half[h] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(k256, sa)), 8),
                _mm_srli_epi16(_mm_mullo_epi16(s16, sa), 8));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(half[0], half[1]), opaque));
    }
#endif
    for (; i < count; ++i) {
        uint32_t sp = sRow[cols[i]];
        if (sp >> 24)
            d[i] = StretchOver(d[i], sp, sp >> 24);
    }
}

// The filtered stretch's horizontal results: blue, green, red and alpha of each
// accumulator column, at most 257 * 255, so 16 bits hold them exactly.
using Taps = uint16_t;

// Work rows of the filtered stretch, kept between calls: the stretch streams through
// a few rows of accumulators instead of whole-image buffers.
struct FilterBuffers
{
    std::vector<Taps> rowCache[2]; // horizontal results of two source rows
    int cachedRow[2] = {-1, -1};
    int cacheNext = 0;
    std::vector<uint32_t> pending[2]; // vertical sums of two destination rows (reduction)
    std::vector<uint32_t> texels;     // one source row of the window
    std::vector<uint32_t> filtered;   // one destination row before it is composed
    Kernels::SpreadTaps spread;       // horizontal taps of a reduction
    Kernels::WidenTaps widen;         // and of an enlargement
};

FilterBuffers& TheFilterBuffers()
{
    static thread_local FilterBuffers buffers;
    return buffers;
}

} // namespace

// ---------------------------------------------------------------------------

void MemoryImage::BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    if (!DrawsInMode(drawMode))
        return;
    FRect bounds;
    if (!GetRotatedBounds(x, y, srcRect, clipRect.Intersection(WholeOf(*this)), angle, bounds, centerX, centerY))
        return;
    auto* src = dynamic_cast<MemoryImage*>(image);
    if (!src || !SourceRectInside(*src, srcRect) || !FitsFixedPoint(*src))
        return;

    RotatedRaster::Geometry geo(bounds, x, y, srcRect, angle, centerX, centerY);
    RotatedColour c;
    c.r = Channel(color.mRed);
    c.g = Channel(color.mGreen);
    c.b = Channel(color.mBlue);
    c.a = Channel(color.mAlpha);
    c.pr = c.r * c.a / 255;
    c.pg = c.g * c.a / 255;
    c.pb = c.b * c.a / 255;
    const bool white = color == Color::White;
    const size_t srcStride = static_cast<size_t>(src->mWidth);
    const size_t origin = static_cast<size_t>(srcRect.mY) * srcStride + static_cast<size_t>(srcRect.mX);
    const uint32_t* table = src->GetColorTable();
    const uint8_t* indices = src->GetColorIndices();
    uint32_t* bits = nullptr;
    if (table && indices && src != this) {
        bits = GetBits();
        if (!bits)
            return;
        RotatedRaster::PaletteTexels texels{table, indices + origin, srcStride};
        RotateIntoBits(bits, static_cast<size_t>(mWidth), geo, texels, drawMode, white, c, ClampTable());
    } else {
        // An image drawn into itself reads its own bits (GetBits expands a palette).
        const uint32_t* srcBits = src->GetBits();
        bits = GetBits();
        if (!srcBits || !bits)
            return;
        RotatedRaster::BitsTexels texels{srcBits + origin, srcStride};
        RotateIntoBits(bits, static_cast<size_t>(mWidth), geo, texels, drawMode, white, c, ClampTable());
    }
    BitsChanged();
}

void MemoryImage::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode, bool fastStretch)
{
    if (!DrawsInMode(drawMode))
        return;
    FRect srcF;
    Rect clipped;
    MemoryImage* src = StretchSource(image, srcRect, clipRect.Intersection(WholeOf(*this)), destRect, false, srcF, clipped);
    if (!src)
        return;
    if (fastStretch)
        FastStretchBlt(src, clipped, srcF, color, drawMode);
    else
        FilteredStretchBlt(src, clipped, srcF, color, drawMode);
}

void MemoryImage::FastStretchBlt(Image* image, const Rect& dest, const FRect& srcF, const Color&, int)
{
    auto* src = dynamic_cast<MemoryImage*>(image);
    Rect d = dest.Intersection(WholeOf(*this));
    if (src && src->mWidth > 0 && src->mHeight > 0 && d == dest && d.mWidth > 0 && d.mHeight > 0) {
        const uint32_t* s = src->GetBits();
        uint32_t* bits = GetBits();
        if (s && bits) {
            // Samples stay inside the float source rectangle's pixels, even where the
            // repeated addition drifts past its far edge.
            auto window = [](float from, float size, int limit, int& lo, int& hi) {
                lo = std::clamp(TruncToInt(std::floor(from)), 0, limit - 1);
                hi = std::clamp(TruncToInt(std::ceil(double(from) + size)) - 1, lo, limit - 1);
            };
            int x0, x1, y0, y1;
            window(srcF.mX, srcF.mWidth, src->mWidth, x0, x1);
            window(srcF.mY, srcF.mHeight, src->mHeight, y0, y1);
            std::vector<int> cols, rows;
            NearestPositions(cols, d.mWidth, srcF.mX, srcF.mWidth / static_cast<float>(d.mWidth), x0, x1);
            NearestPositions(rows, d.mHeight, srcF.mY, srcF.mHeight / static_cast<float>(d.mHeight), y0, y1);
            const size_t sStride = static_cast<size_t>(src->mWidth), dStride = static_cast<size_t>(mWidth);
            for (int j = 0; j < d.mHeight; ++j)
                NearestRow(bits + static_cast<size_t>(d.mY + j) * dStride + static_cast<size_t>(d.mX),
                    s + static_cast<size_t>(rows[static_cast<size_t>(j)]) * sStride, cols.data(), d.mWidth);
        }
    }
    BitsChanged();
}

void MemoryImage::FilteredStretchBlt(Image* image, const Rect& dest, const FRect& srcF, const Color&, int)
{
    auto* src = dynamic_cast<MemoryImage*>(image);
    if (!src || dest.Intersection(WholeOf(*this)) != dest || dest.mWidth < 1 || dest.mHeight < 1)
        return;
    struct IntoBits : FilteredRowSink
    {
        MemoryImage* image;
        Rect dest;
        Kernels::PixelView view;
        bool Begin() override
        {
            uint32_t* bits = image->GetBits();
            if (bits)
                view = Kernels::PixelView::OfMemory(bits, image->mWidth, image->mHeight);
            return bits != nullptr;
        }
        void Draw(int j, const uint32_t* filtered) override
        {
            Kernels::ComposeFilteredRun(view, dest.mX, dest.mY + j, filtered, dest.mWidth);
        }
    } sink;
    sink.image = this;
    sink.dest = dest;
    if (FilteredStretchRows(src, dest.mWidth, dest.mHeight, srcF, sink, src == this))
        BitsChanged();
}

bool MemoryImage::FilteredStretchRows(MemoryImage* src, int W, int H, const FRect& srcF, FilteredRowSink& sink,
    bool readBits)
{
    const float fx = srcF.mX, fy = srcF.mY, fw = srcF.mWidth, fh = srcF.mHeight;
    int x0 = TruncToInt(std::floor(fx)), y0 = TruncToInt(std::floor(fy));
    int cw = TruncToInt(std::ceil(fx - static_cast<float>(x0) + fw));
    int ch = TruncToInt(std::ceil(fy - static_cast<float>(y0) + fh));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    if (int64_t(x0) + cw > src->mWidth)
        cw = src->mWidth - x0;
    if (int64_t(y0) + ch > src->mHeight)
        ch = src->mHeight - y0;
    if (cw < 1 || ch < 1)
        return false;

    const uint32_t* table = src->GetColorTable();
    const uint8_t* indices = src->GetColorIndices();
    const uint32_t* srcBits = nullptr;
    if (!table || !indices || readBits) { // drawn into itself: its own bits
        table = nullptr;
        srcBits = src->GetBits();
    }
    if (!sink.Begin() || (!table && !srcBits))
        return false;

    const size_t accCount = (static_cast<size_t>(W) + 4) * 4; // blue, green, red, alpha per column
    FilterBuffers& buf = TheFilterBuffers();
    for (int i = 0; i < 2; ++i) {
        buf.rowCache[i].resize(accCount);
        buf.pending[i].resize(accCount);
        buf.cachedRow[i] = -1;
    }
    buf.texels.resize(static_cast<size_t>(cw));
    buf.filtered.resize(static_cast<size_t>(W));
    uint32_t* filtered = buf.filtered.data();

    // Horizontal taps: reduction spreads every source column over one or two
    // accumulator columns (weights in 257ths); enlargement mixes two source columns
    // into every destination column.
    const bool reduceX = static_cast<float>(W) <= fw;
    if (reduceX) {
        const float scale = static_cast<float>(W) / fw;
        const double start = static_cast<double>((static_cast<float>(x0) - fx) * scale) + 1.0;
        buf.spread.Resize(cw);
        for (int i = 0; i < cw; ++i) {
            double a = start + static_cast<double>(i) * scale, b = a + scale;
            int ia = TruncToInt(a), ib = TruncToInt(b);
            if (ia == ib)
                buf.spread.Set(i, std::min(ia, W + 3), std::min(ib, W + 3),
                    static_cast<uint16_t>(TruncToInt(scale * 257.0f)), 0);
            else
                buf.spread.Set(i, std::min(ia, W + 3), std::min(ib, W + 3),
                    static_cast<uint16_t>(TruncToInt((ib - a) * 257.0)), static_cast<uint16_t>(TruncToInt((b - ib) * 257.0)));
        }
        buf.spread.Seal();
    } else {
        const double step = W == 1 ? static_cast<double>(fw) : (static_cast<double>(fw) - 1.0) / (W - 1);
        buf.widen.Resize(W);
        for (int j = 1; j <= W; ++j) {
            // Never left of the window (a source narrower than a pixel would step
            // backwards), and the right neighbour of the last column is itself.
            double p = std::max((j - 1) * step + fx, static_cast<double>(x0));
            int ip = std::min(TruncToInt(p), x0 + cw - 1);
            uint16_t wl = static_cast<uint16_t>(TruncToInt((1.0 - (p - ip)) * 257.0));
            buf.widen.Set(j - 1, ip - x0, std::min(ip + 1, x0 + cw - 1) - x0, wl);
        }
        buf.widen.Seal(cw);
    }

    const size_t srcStride = static_cast<size_t>(src->mWidth);
    auto horizontal = [&](int r, Taps* out) {
        size_t at = (static_cast<size_t>(y0) + static_cast<size_t>(r)) * srcStride + static_cast<size_t>(x0);
        const uint32_t* t = buf.texels.data();
        if (table)
            Kernels::UnpackPaletteRun(buf.texels.data(), indices + at, table, cw, false);
        else
            t = srcBits + at;
        if (!reduceX) {
            Kernels::WidenFilteredRow(t, buf.widen, out + 4);
            return;
        }
        Kernels::SpreadFilteredRow(t, buf.spread, out, W + 4);
    };
    // Source rows as the vertical pass asks for them, two kept; the row in use beside
    // the one asked for is never the one replaced.
    auto sourceRow = [&](int r, int inUse) -> const Taps* {
        for (int i = 0; i < 2; ++i)
            if (buf.cachedRow[i] == r)
                return buf.rowCache[i].data();
        int slot = buf.cachedRow[0] == inUse ? 1 : buf.cachedRow[1] == inUse ? 0 : buf.cacheNext;
        buf.cacheNext = slot ^ 1;
        horizontal(r, buf.rowCache[slot].data());
        buf.cachedRow[slot] = r;
        return buf.rowCache[slot].data();
    };

    if (static_cast<float>(H) <= fh) {
        // Reduction: every source row lands in one or two destination rows (weights
        // in 256ths); rows are finished in order, so two pending rows suffice.
        const float scale = static_cast<float>(H) / fh;
        const double start = static_cast<double>((static_cast<float>(y0) - fy) * scale) + 1.0;
        int base = TruncToInt(std::floor(start));
        std::fill(buf.pending[0].begin(), buf.pending[0].end(), 0u);
        std::fill(buf.pending[1].begin(), buf.pending[1].end(), 0u);
        auto slotOf = [&](int row) -> std::vector<uint32_t>& { return buf.pending[row & 1]; };
        // Only the destination's columns are summed: the margins are never drawn.
        auto finish = [&](int row) { // accumulator row 1 to H is destination row row - 1
            uint32_t* acc = slotOf(row).data() + 4;
            Kernels::TakeFilteredSums(filtered, acc, W);
            if (row >= 1 && row <= H)
                sink.Draw(row - 1, filtered);
        };
        for (int r = 0; r < ch; ++r) {
            double a = start + static_cast<double>(r) * scale, b = a + scale;
            int ia = TruncToInt(std::floor(a)), ib = TruncToInt(std::floor(b));
            while (base < ia)
                finish(base++);
            uint32_t wa, wb = 0;
            if (ia == ib)
                wa = static_cast<uint32_t>(TruncToInt(scale * 256.0f));
            else {
                wa = static_cast<uint32_t>(TruncToInt((ib - a) * 256.0));
                wb = static_cast<uint32_t>(TruncToInt((b - ib) * 256.0));
            }
            const Taps* h = sourceRow(r, -1) + 4;
            const size_t columns = static_cast<size_t>(W) * 4;
            Kernels::AccumulateFilteredRow(slotOf(ia).data() + 4, h, wa, columns);
            if (wb && ib == ia + 1)
                Kernels::AccumulateFilteredRow(slotOf(ib).data() + 4, h, wb, columns);
        }
        finish(base);
        finish(base + 1);
    } else {
        // Enlargement: every destination row mixes two source rows; the last source
        // row stands in for its own successor.
        const double step = H == 1 ? static_cast<double>(fh) : (static_cast<double>(fh) - 1.0) / (H - 1);
        const double offset = static_cast<double>(fy) - std::trunc(static_cast<double>(fy));
        for (int j = 1; j <= H; ++j) {
            double p = std::max(offset + (j - 1) * step, 0.0);
            int ip = std::min(TruncToInt(p), ch - 1);
            uint32_t wt = static_cast<uint32_t>(TruncToInt((1.0 - (p - ip)) * 256.0));
            const Taps* top = sourceRow(ip, -1);
            const Taps* bottom = sourceRow(std::min(ip + 1, ch - 1), ip);
            Kernels::MixFilteredRows(filtered, top + 4, bottom + 4, wt, W);
            sink.Draw(j - 1, filtered);
        }
    }
    return true;
}

TriangleTarget MemoryImage::TriangleTargetOfBits()
{
    // The alpha is kept unless the image was declared opaque.
    bool opaque = mForcedMode && !mHasTrans && !mHasAlpha;
    return TriangleTarget{GetBits(), mWidth * 4, mWidth, mHeight, opaque ? kTriangleFormat888 : kTriangleFormat8888};
}

void MemoryImage::BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
    const Color& color, int drawMode, const Rect& srcRect, bool blend)
{
    TriangleTarget target = TriangleTargetOfBits();
    if (!target.bits)
        return;
    SoftwareBltMatrix(image, x, y, matrix, clipRect, color, drawMode, srcRect, target, blend);
    BitsChanged();
}

void MemoryImage::BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int numTriangles,
    const Rect& clipRect, const Color& color, int drawMode, float tx, float ty, bool blend)
{
    TriangleTarget target = TriangleTargetOfBits();
    if (!target.bits)
        return;
    SoftwareBltTriangles(texture, vertices, numTriangles, clipRect, color, drawMode, target, tx, ty, blend);
    BitsChanged();
}

void MemoryImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
    const uint8_t* coverage, int coverX, int coverY, int coverWidth, int coverHeight)
{
    if (!spans || count <= 0 || !coverage || !DrawsInMode(drawMode))
        return;
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    const uint32_t colour = Pack(color), ca = Channel(color.mAlpha);
    // Each span is cut to the image and to the coverage map, so stray spans draw
    // only where both exist.
    const Rect area = WholeOf(*this).Intersection(Rect(coverX, coverY, coverWidth, coverHeight));
    for (int n = 0; n < count; ++n) {
        const Span& s = spans[n];
        Rect run = Rect(s.mX, s.mY, s.mWidth, 1).Intersection(area);
        if (run.mWidth <= 0 || run.mHeight <= 0)
            continue;
        uint32_t* d = bits + static_cast<size_t>(run.mY) * static_cast<size_t>(mWidth);
        const uint8_t* c = coverage + static_cast<size_t>(run.mY - coverY) * static_cast<size_t>(coverWidth);
        for (int x = run.mX; x < run.mX + run.mWidth; ++x) {
            uint32_t a = (ca * (uint32_t(c[x - coverX]) + 1)) >> 8;
            if (a)
                d[x] = ComposeSum(d[x], colour, a);
        }
    }
    BitsChanged();
}

} // namespace Brio
