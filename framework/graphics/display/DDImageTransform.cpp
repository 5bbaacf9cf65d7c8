// Rotated, stretched and mirrored blits of images on display surfaces: the choice
// between the 3D device, the locked surface and the image's own bits, and the pixel
// arithmetic on 16- and 32-bit surfaces.
#include "framework/graphics/display/DDImage.h"

#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/FilterKernels.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/RotatedRaster.h"
#include "framework/graphics/SoftwareTriangles.h"
#include "framework/graphics/d3d/D3DInterface.h"
#include "framework/graphics/display/DDInterface.h"

#include <algorithm>
#include <vector>

namespace Brio {

namespace {

using RotatedRaster::Sample;

bool DrawsInMode(int drawMode) { return drawMode == 0 || drawMode == 1; }

uint32_t Channel(int32_t c) { return static_cast<uint32_t>(std::clamp<int32_t>(c, 0, 255)); }

// What the surface arithmetic reads of the locked surface and the display.
struct SurfaceChannels
{
    uint32_t mask[3];  // red, green, blue, from the locked surface
    int bits[3];       // the display's channel sizes
    int shift[3];
    const std::vector<uint32_t>* table[3]; // additive clamps, 2 * 2^bits - 1 entries

    uint32_t Clamp(int i, uint64_t index) const
    {
        const std::vector<uint32_t>& t = *table[i];
        return t[static_cast<size_t>(std::min<uint64_t>(index, t.size() - 1))];
    }
};

SurfaceChannels ChannelsOf(const platform::LockedSurface& l, const DDInterface& d)
{
    SurfaceChannels c;
    c.mask[0] = l.format.redMask;
    c.mask[1] = l.format.greenMask;
    c.mask[2] = l.format.blueMask;
    c.bits[0] = d.mRedBits;
    c.bits[1] = d.mGreenBits;
    c.bits[2] = d.mBlueBits;
    c.shift[0] = d.mRedShift;
    c.shift[1] = d.mGreenShift;
    c.shift[2] = d.mBlueShift;
    c.table[0] = &d.mRedAddTable;
    c.table[1] = &d.mGreenAddTable;
    c.table[2] = &d.mBlueAddTable;
    return c;
}

// ---------------------------------------------------------------------------
// Rotated blit: pixel arithmetic on a surface. A surface pixel has no alpha: the
// destination keeps the weight 256 - W.

// Opaque white on 565 and 555 with the standard channel order: the pixel spread into
// a 32-bit word with gaps between fields, scaled by a 5-bit weight in one multiply.
template <bool k565> inline uint32_t RotatedSpread(uint32_t d, const Sample& s)
{
    constexpr uint32_t spread = k565 ? 0x07E0F81Fu : 0x03E07C1Fu;
    uint32_t e = (d | (d << 16)) & spread;
    e = ((((256 - s.W) >> 3) * e) >> 5) & spread;
    if (k565)
        e += (((s.G >> 8) >> 2) << 21) + (((s.R >> 8) >> 3) << 11) + ((s.B >> 8) >> 3);
    else
        e += (((s.G >> 8) >> 3) << 21) + (((s.R >> 8) >> 3) << 10) + ((s.B >> 8) >> 3);
    return (e | (e >> 16)) & 0xFFFFu;
}

inline uint32_t Rotated8888(uint32_t d, const Sample& s)
{
    const uint32_t D = 256 - s.W;
    auto channel = [&](uint32_t sum, int shift) { return (((sum & ~0xFFu) + ((d >> shift) & 0xFF) * D) >> 8) << shift; };
    return channel(s.R, 16) | channel(s.G, 8) | channel(s.B, 0);
}

// The channel sums kept in their places of an ARGB word, and the number of bits
// above which each sits (32, 24 and 16).
inline void Positioned(const Sample& s, uint64_t P[3])
{
    P[0] = uint64_t(s.R) << 16;
    P[1] = uint64_t(s.G) << 8;
    P[2] = s.B;
}
constexpr int kPlace[3] = {32, 24, 16};

inline uint32_t DestPart(uint32_t d, uint32_t mask, uint32_t D)
{
    return static_cast<uint32_t>(((uint64_t(d & mask) * D) >> 8) & mask);
}

// A rotated sample over a destination word of any layout: each channel's positioned
// source part (from `part`, inlined per pixel) plus the destination's share.
template <class Part> inline uint32_t RotatedGeneric(uint32_t d, const Sample& s, const SurfaceChannels& c, Part part)
{
    uint64_t P[3];
    Positioned(s, P);
    const uint32_t D = 256 - s.W;
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i)
        out |= static_cast<uint32_t>(part(P[i], i) << c.shift[i]) + DestPart(d, c.mask[i], D);
    return out;
}

inline uint32_t RotatedGenericWhite(uint32_t d, const Sample& s, const SurfaceChannels& c)
{
    return RotatedGeneric(d, s, c, [&](uint64_t p, int i) { return p >> (kPlace[i] - c.bits[i]); });
}

inline uint32_t RotatedColour(uint32_t d, const Sample& s, const SurfaceChannels& c, const uint32_t colour[3])
{
    return RotatedGeneric(
        d, s, c, [&](uint64_t p, int i) { return ((p >> 8) * (colour[i] + 1)) >> (kPlace[i] - c.bits[i]); });
}

inline uint32_t RotatedAdditive(uint32_t d, const Sample& s, const SurfaceChannels& c, const uint32_t premul[3])
{
    uint64_t P[3];
    Positioned(s, P);
    const uint64_t index[3] = {
        (((P[0] >> (32 - c.bits[0])) * premul[0]) >> 8) + ((d & c.mask[0]) >> c.shift[0]),
        ((P[1] * premul[1]) >> (24 - c.bits[1] + 8)) + ((d & c.mask[1]) >> c.shift[1]),
        ((P[2] * premul[2]) >> (16 - c.bits[2] + 8)) + ((d & c.mask[2]) >> c.shift[2]),
    };
    return (c.Clamp(0, index[0]) << c.shift[0]) | (c.Clamp(1, index[1]) << c.shift[1])
        | (c.Clamp(2, index[2]) << c.shift[2]);
}

template <class Pixel, bool kScaleAlpha, class Texels, class Combine>
void RotateOnto(const platform::LockedSurface& l, const RotatedRaster::Geometry& geo, const Texels& texels,
    uint32_t colourAlpha, Combine combine)
{
    RotatedRaster::ForEachSpan(geo, [&](int y, int x, int count, int32_t U, int32_t V) {
        Pixel* d = reinterpret_cast<Pixel*>(l.bits + static_cast<ptrdiff_t>(y) * l.pitch) + x;
        RotatedRaster::RunSpan<kScaleAlpha>(texels, U, V, geo.du, geo.dv, count, colourAlpha,
            [&](int i, const Sample& s) { d[i] = static_cast<Pixel>(combine(uint32_t(d[i]), s)); });
    });
}

template <class Pixel, class Texels>
void RotateOntoSurface(const platform::LockedSurface& l, const SurfaceChannels& c, const RotatedRaster::Geometry& geo,
    const Texels& texels, const Color& color, int drawMode)
{
    const bool white = color == Color::White;
    const uint32_t ca = Channel(color.mAlpha);
    const uint32_t colour[3] = {Channel(color.mRed), Channel(color.mGreen), Channel(color.mBlue)};
    if (drawMode == 1) {
        const uint32_t premul[3] = {colour[0] * ca / 255, colour[1] * ca / 255, colour[2] * ca / 255};
        RotateOnto<Pixel, false>(l, geo, texels, ca,
            [&](uint32_t d, const Sample& s) { return RotatedAdditive(d, s, c, premul); });
    } else if (!white) {
        RotateOnto<Pixel, true>(l, geo, texels, ca,
            [&](uint32_t d, const Sample& s) { return RotatedColour(d, s, c, colour); });
    } else if (sizeof(Pixel) == 2 && gStandardChannelOrder && c.mask[1] == 0x07E0u) {
        RotateOnto<Pixel, false>(l, geo, texels, ca, [](uint32_t d, const Sample& s) { return RotatedSpread<true>(d, s); });
    } else if (sizeof(Pixel) == 2 && gStandardChannelOrder && c.mask[1] == 0x03E0u) {
        RotateOnto<Pixel, false>(l, geo, texels, ca, [](uint32_t d, const Sample& s) { return RotatedSpread<false>(d, s); });
    } else if (sizeof(Pixel) == 4 && gStandardChannelOrder) {
        RotateOnto<Pixel, false>(l, geo, texels, ca, [](uint32_t d, const Sample& s) { return Rotated8888(d, s); });
    } else {
        RotateOnto<Pixel, false>(l, geo, texels, ca,
            [&](uint32_t d, const Sample& s) { return RotatedGenericWhite(d, s, c); });
    }
}

template <class Texels>
void RotateOntoLocked(const platform::LockedSurface& l, const SurfaceChannels& c, const RotatedRaster::Geometry& geo,
    const Texels& texels, const Color& color, int drawMode)
{
    if (l.format.bitCount == 16)
        RotateOntoSurface<uint16_t>(l, c, geo, texels, color, drawMode);
    else
        RotateOntoSurface<uint32_t>(l, c, geo, texels, color, drawMode);
}

// ---------------------------------------------------------------------------
// Nearest-sample stretch on a surface, from the source's premultiplied native words:
// each destination row's samples gathered into a row of native words (reversed for a
// mirrored stretch), which the row kernels or a per-pixel rule then draw.

class StretchRowSource
{
public:
    StretchRowSource(const std::vector<int>& cols, const std::vector<int>& rows, const uint32_t* native,
        const uint8_t* indices, size_t stride, bool mirror)
        : m_cols(cols), m_rows(rows), m_native(native), m_indices(indices), m_stride(stride), m_mirror(mirror),
          m_row(cols.size())
    {
    }
    const uint32_t* Row(int j)
    {
        // An enlarged picture repeats source rows: the row gathered last is kept.
        const int source = m_rows[static_cast<size_t>(j)];
        if (source == m_gathered)
            return m_row.data();
        m_gathered = source;
        const size_t n = m_row.size();
        const size_t start = static_cast<size_t>(source) * m_stride;
        for (size_t i = 0; i < n; ++i) {
            const size_t at = start + static_cast<size_t>(m_cols[i]);
            m_row[m_mirror ? n - 1 - i : i] = m_indices ? m_native[m_indices[at]] : m_native[at];
        }
        return m_row.data();
    }

private:
    const std::vector<int>& m_cols;
    const std::vector<int>& m_rows;
    const uint32_t* m_native;
    const uint8_t* m_indices;
    size_t m_stride;
    bool m_mirror;
    std::vector<uint32_t> m_row;
    int m_gathered = -1;
};

template <class Pixel, class Combine>
void CombineRows(const platform::LockedSurface& l, const Rect& dest, StretchRowSource& source, Combine combine)
{
    for (int j = 0; j < dest.mHeight; ++j) {
        Pixel* d = reinterpret_cast<Pixel*>(l.bits + static_cast<ptrdiff_t>(dest.mY + j) * l.pitch) + dest.mX;
        const uint32_t* s = source.Row(j);
        for (int i = 0; i < dest.mWidth; ++i)
            d[i] = static_cast<Pixel>(combine(uint32_t(d[i]), s[i]));
    }
}

// The 16.16 walk of one axis, each step's source pixel kept inside [lo, hi].
void FixedPositions(std::vector<int>& out, int count, float from, float size, int lo, int hi)
{
    out.resize(static_cast<size_t>(count));
    int64_t pos = RotatedRaster::Trunc64(double(from) * 65536.0);
    const int64_t step = RotatedRaster::Trunc64(double(size) * 65536.0 / count);
    for (int i = 0; i < count; ++i, pos += step)
        out[static_cast<size_t>(i)] = static_cast<int>(std::clamp<int64_t>(pos >> 16, lo, hi));
}

} // namespace

bool DDImage::DrawsInMemory() const { return mHasTrans || mHasAlpha || !mDDInterface || mDDInterface->mIs3D; }

void DDImage::BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
    int drawMode)
{
    if (Is3DTarget()) {
        FRect dest(x, y, static_cast<float>(srcRect.mWidth), static_cast<float>(srcRect.mHeight));
        FRect cut = dest.Intersection(FRect(clipRect));
        if (cut.mWidth == dest.mWidth && cut.mHeight == dest.mHeight)
            mDDInterface->mD3DInterface->Blt(image, x, y, srcRect, color, drawMode, true);
        else if (cut.mWidth != 0.0f && cut.mHeight != 0.0f)
            mDDInterface->mD3DInterface->BltF(image, x, y, srcRect, &clipRect, color, drawMode);
        return;
    }
    // In software the fractional position is a rotation by 0: bilinear sampling.
    BltRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void DDImage::BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    if (mNoLock)
        return;
    CommitBits();
    if (Is3DTarget()) {
        mDDInterface->mD3DInterface->BltRotated(image, x, y, clipRect, color, drawMode, angle, centerX, centerY,
            srcRect);
        return;
    }
    if (DrawsInMemory()) {
        MemoryImage::BltRotated(image, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
        return;
    }
    if (!DrawsInMode(drawMode))
        return;
    FRect bounds;
    if (!GetRotatedBounds(x, y, srcRect, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), angle, bounds, centerX,
            centerY))
        return;
    auto* src = dynamic_cast<MemoryImage*>(image);
    if (!src || !SourceRectInside(*src, srcRect) || !FitsFixedPoint(*src))
        return;
    src->CommitBits();
    // A palette is read as it is, except from this very image, whose surface may be
    // made from its bits (which ends the palette) when it is locked below.
    const uint32_t* table = src != this ? src->GetColorTable() : nullptr;
    const uint8_t* indices = src != this ? src->GetColorIndices() : nullptr;
    const uint32_t* srcBits = nullptr;
    if (!table || !indices) {
        srcBits = src->GetBits();
        if (!srcBits)
            return;
    }
    if (!LockSurface())
        return;
    const platform::LockedSurface& l = mLockedSurfaceDesc;
    if (l.format.bitCount == 16 || l.format.bitCount == 32) {
        RotatedRaster::Geometry geo(bounds, x, y, srcRect, angle, centerX, centerY);
        SurfaceChannels c = ChannelsOf(l, *mDDInterface);
        const size_t stride = static_cast<size_t>(src->mWidth);
        const size_t origin = static_cast<size_t>(srcRect.mY) * stride + static_cast<size_t>(srcRect.mX);
        if (srcBits)
            RotateOntoLocked(l, c, geo, RotatedRaster::BitsTexels{srcBits + origin, stride}, color, drawMode);
        else
            RotateOntoLocked(l, c, geo, RotatedRaster::PaletteTexels{table, indices + origin, stride}, color, drawMode);
    }
    UnlockSurface();
    DeleteAllNonSurfaceData();
}

int DDImage::StretchBitCount(const Rect& dest)
{
    const int bitCount = static_cast<int>(mLockedSurfaceDesc.format.bitCount);
    if ((bitCount != 16 && bitCount != 32) || dest.Intersection(Rect(0, 0, mWidth, mHeight)) != dest) {
        UnlockSurface();
        return 0;
    }
    return bitCount;
}

bool DDImage::StretchOnSurface(MemoryImage* src, const Rect& dest, const FRect& srcF, const Color& color,
    int drawMode, bool mirror)
{
    src->CommitBits();
    if (mNoLock || !mDDInterface || !LockSurface())
        return false;
    const int bitCount = StretchBitCount(dest);
    if (!bitCount)
        return false;
    const platform::LockedSurface& l = mLockedSurfaceDesc;
    const SurfaceChannels c = ChannelsOf(l, *mDDInterface);
    const uint32_t* native = src->GetNativeBits(PixelFormat::FromMasks(bitCount, c.mask[0], c.mask[1], c.mask[2]));
    const uint8_t* indices = src->IsPalettized() ? src->GetColorIndices() : nullptr;

    // Positions stay inside the float source rectangle's pixels.
    auto window = [](float from, float size, int limit, int& lo, int& hi) {
        lo = std::clamp(static_cast<int>(std::floor(from)), 0, limit - 1);
        hi = std::clamp(static_cast<int>(std::ceil(double(from) + size)) - 1, lo, limit - 1);
    };
    int x0, x1, y0, y1;
    window(srcF.mX, srcF.mWidth, src->mWidth, x0, x1);
    window(srcF.mY, srcF.mHeight, src->mHeight, y0, y1);
    std::vector<int> cols, rows;
    FixedPositions(cols, dest.mWidth, srcF.mX, srcF.mWidth, x0, x1);
    FixedPositions(rows, dest.mHeight, srcF.mY, srcF.mHeight, y0, y1);
    const size_t stride = static_cast<size_t>(src->mWidth);
    StretchRowSource source(cols, rows, native, indices, stride, mirror);
    const Kernels::PixelView view(l.bits, l.pitch, l.width, l.height,
        PixelFormat::FromMasks(bitCount, c.mask[0], c.mask[1], c.mask[2]));

    const bool white = color == Color::White;
    const uint32_t ca = Channel(color.mAlpha);
    const uint32_t premul[3] = {Channel(color.mRed) * ca / 255, Channel(color.mGreen) * ca / 255,
        Channel(color.mBlue) * ca / 255};
    const uint32_t keep = bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    auto run = [&](auto combine) {
        if (bitCount == 16)
            CombineRows<uint16_t>(l, dest, source, combine);
        else
            CombineRows<uint32_t>(l, dest, source, combine);
    };
    if (drawMode == 1) {
        // Additive rows are the blit's own: the kernels give its rule in every format.
        Kernels::AddTables tables;
        for (int i = 0; i < 3; ++i) {
            tables.table[i] = c.table[i]->data();
            tables.size[i] = c.table[i]->size();
            tables.shift[i] = c.shift[i];
        }
        const Kernels::NativeTint tint(color);
        const bool haveTables = tables.size[0] && tables.size[1] && tables.size[2];
        for (int j = 0; haveTables && j < dest.mHeight; ++j)
            Kernels::AddNativeRun(view, dest.mX, dest.mY + j, source.Row(j), dest.mWidth, white ? nullptr : &tint,
                tables);
    } else if (white && view.layout == Kernels::Layout::k8888) {
        // In 8888 the blend of the blit is this rule to the bit.
        for (int j = 0; j < dest.mHeight; ++j)
            Kernels::BlendNativeRun(view, dest.mX, dest.mY + j, source.Row(j), dest.mWidth);
    } else if (white) {
        run([&](uint32_t d, uint32_t n) {
            uint32_t a = n >> 24;
            if (!a)
                return d;
            uint32_t out = 0;
            for (int i = 0; i < 3; ++i)
                out += DestPart(d, c.mask[i], 256 - a);
            return (out + n) & keep;
        });
    } else {
        run([&](uint32_t d, uint32_t n) {
            uint32_t a = ((n >> 24) * ca) / 255;
            if (!a)
                return d;
            uint32_t out = 0;
            for (int i = 0; i < 3; ++i) {
                uint64_t m = c.mask[i];
                out |= static_cast<uint32_t>(((((d & m) * (256 - a)) + ((n & m) * premul[i])) >> 8) & m);
            }
            return out;
        });
    }
    UnlockSurface();
    return true;
}

bool DDImage::FilteredStretchOnSurface(MemoryImage* src, const Rect& dest, const FRect& srcF, const Color& color)
{
    if (mNoLock || (!mSurface && !CreateDDSurface()) || !LockSurface())
        return false;
    const int bitCount = StretchBitCount(dest);
    if (!bitCount)
        return false;
    const platform::LockedSurface& l = mLockedSurfaceDesc;
    // Each filtered row lands as it would from a picture of its own blitted with the
    // colour: the same pixels, without a frame-sized picture made, converted and blitted.
    struct OntoSurface : FilteredRowSink
    {
        Kernels::PixelView view;
        Rect dest;
        const Kernels::NativeTint* tint;
        bool Begin() override { return true; }
        void Draw(int j, const uint32_t* filtered) override
        {
            Kernels::ComposeFilteredRun(view, dest.mX, dest.mY + j, filtered, dest.mWidth, tint);
        }
    } sink;
    const Kernels::NativeTint tint(color);
    sink.view = Kernels::PixelView(l.bits, l.pitch, l.width, l.height,
        PixelFormat::FromMasks(bitCount, l.format.redMask, l.format.greenMask, l.format.blueMask));
    sink.dest = dest;
    sink.tint = color == Color::White ? nullptr : &tint;
    FilteredStretchRows(src, dest.mWidth, dest.mHeight, srcF, sink, false);
    UnlockSurface();
    DeleteAllNonSurfaceData();
    return true;
}

MemoryImage* DDImage::BeginStretch(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode, bool fastStretch, bool mirror, FRect& srcF, Rect& clipped)
{
    if (!DrawsInMode(drawMode))
        return nullptr;
    CommitBits();
    if (Is3DTarget()) {
        mDDInterface->mD3DInterface->StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, fastStretch,
            mirror);
        return nullptr;
    }
    return StretchSource(image, srcRect, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), destRect, mirror, srcF,
        clipped);
}

void DDImage::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode, bool fastStretch)
{
    FRect srcF;
    Rect clipped;
    MemoryImage* src = BeginStretch(image, destRect, srcRect, clipRect, color, drawMode, fastStretch, false, srcF, clipped);
    if (!src)
        return;

    if (!fastStretch) {
        if (DrawsInMemory()) {
            MemoryImage::StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, false);
            return;
        }
        if (drawMode == 0 && src != this && FilteredStretchOnSurface(src, clipped, srcF, color))
            return;
        // Filtered into a scratch image, then blitted with the colour and mode.
        std::unique_ptr<MemoryImage> scratch = MemoryImage::MemoryImageForApp(mApp);
        scratch->Create(clipped.mWidth, clipped.mHeight);
        Rect whole(0, 0, clipped.mWidth, clipped.mHeight);
        scratch->FilteredStretchBlt(src, whole, srcF, color, drawMode);
        Blt(scratch.get(), clipped.mX, clipped.mY, whole, color, drawMode);
        return;
    }

    auto* srcDD = dynamic_cast<DDImage*>(src);
    if (srcDD && color == Color::White && drawMode == 0 && !srcDD->HasPartialAlpha() && srcDD->GetSurface()
        && (mSurface || CreateDDSurface())) {
        // The blitter scales an unmodulated surface image itself.
        int left = static_cast<int>(srcF.mX), top = static_cast<int>(srcF.mY);
        platform::SurfaceRect s{left, top, static_cast<int>(srcF.mX + srcF.mWidth) - left,
            static_cast<int>(srcF.mY + srcF.mHeight) - top};
        platform::SurfaceRect d{clipped.mX, clipped.mY, clipped.mWidth, clipped.mHeight};
        if (BlitFromSurface(*srcDD->mSurface, s, d, srcDD->HasTransparency()))
            DeleteAllNonSurfaceData();
        return;
    }
    if (StretchOnSurface(src, clipped, srcF, color, drawMode, false))
        DeleteAllNonSurfaceData();
}

void DDImage::StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode, bool fastStretch)
{
    FRect srcF;
    Rect clipped;
    MemoryImage* src = BeginStretch(image, destRect, srcRect, clipRect, color, drawMode, fastStretch, true, srcF, clipped);
    if (!src)
        return;
    if (StretchOnSurface(src, clipped, srcF, color, drawMode, true))
        DeleteAllNonSurfaceData();
}

void DDImage::BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (!DrawsInMode(drawMode))
        return;
    CommitBits();
    if (Is3DTarget()) {
        mDDInterface->mD3DInterface->BltMirror(image, static_cast<float>(x), static_cast<float>(y), srcRect, color,
            drawMode, false);
        return;
    }
    if (drawMode == 0)
        NormalBltMirror(image, x, y, srcRect, color);
    else
        AdditiveBltMirror(image, x, y, srcRect, color);
    // Without a surface nothing was drawn, and the caches (a palette among them) may
    // be the only copy of the pixels.
    if (mSurface)
        DeleteAllNonSurfaceData();
}

DDImage::TriangleLock DDImage::LockForTriangles(TriangleTarget& target)
{
    if (mNoLock || !LockSurface())
        return TriangleLock::Failed;
    const platform::LockedSurface& l = mLockedSurfaceDesc;
    int format = 0;
    if (l.format.bitCount == 32)
        format = kTriangleFormat888;
    else if (l.format.bitCount == 16 && l.format.redMask == 0xF800u && l.format.greenMask == 0x07E0u
        && l.format.blueMask == 0x001Fu)
        format = kTriangleFormat565;
    else if (l.format.bitCount == 16 && l.format.redMask == 0x7C00u && l.format.greenMask == 0x03E0u
        && l.format.blueMask == 0x001Fu)
        format = kTriangleFormat555;
    if (!format) {
        UnlockSurface();
        return TriangleLock::OtherLayout;
    }
    target = TriangleTarget{l.bits, l.pitch, mWidth, mHeight, format};
    return TriangleLock::Locked;
}

void DDImage::BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
    const Color& color, int drawMode, const Rect& srcRect, bool blend)
{
    if (Is3DTarget()) {
        mDDInterface->mD3DInterface->BltTransformed(image, &clipRect, color, drawMode, srcRect, matrix, blend, x, y,
            true);
        return;
    }
    TriangleTarget target{};
    if (LockForTriangles(target) != TriangleLock::Locked) {
        MemoryImage::BltMatrix(image, x, y, matrix, clipRect, color, drawMode, srcRect, blend);
        return;
    }
    SoftwareBltMatrix(image, x, y, matrix, clipRect, color, drawMode, srcRect, target, blend);
    UnlockSurface();
    DeleteAllNonSurfaceData();
}

void DDImage::BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int numTriangles, const Rect& clipRect,
    const Color& color, int drawMode, float tx, float ty, bool blend)
{
    if (Is3DTarget()) {
        mDDInterface->mD3DInterface->DrawTrianglesTex(texture, vertices, numTriangles, clipRect, color, drawMode, tx,
            ty, blend);
        return;
    }
    TriangleTarget target{};
    TriangleLock lock = LockForTriangles(target);
    if (lock != TriangleLock::Locked) {
        // A lock that fails draws nothing; a layout the rasterizer does not know is
        // drawn through the bits.
        if (lock == TriangleLock::OtherLayout)
            MemoryImage::BltTrianglesTex(texture, vertices, numTriangles, clipRect, color, drawMode, tx, ty, blend);
        return;
    }
    SoftwareBltTriangles(texture, vertices, numTriangles, clipRect, color, drawMode, target, tx, ty, blend);
    UnlockSurface();
    DeleteAllNonSurfaceData();
}

} // namespace Brio
