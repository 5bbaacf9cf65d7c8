#include "swtri/SWTri.h"
#include "swtri/SWTriInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Brio {

namespace {

// Positions are 16.16 numbers in 32 bits: no pixel beyond this is addressed.
constexpr int64_t kMaxExtent = 32767;

int32_t ClampChannel(int32_t c)
{
    return std::min(255, std::max(0, c));
}

// Float to 16.16, truncating towards zero and saturating at the ends of the range.
int32_t ToFixed(double v)
{
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (!(v < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

int BlockFor(int32_t pixelFormat)
{
    switch (pixelFormat) {
    case SWTriFormat888:
        return SWTriBlock888;
    case SWTriFormat565:
        return SWTriBlock565;
    case SWTriFormat555:
        return SWTriBlock555;
    default:
        return SWTriBlock8888;
    }
}

bool Finite(const SWTriInputVertex& v, bool textured)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && (!textured || (std::isfinite(v.u) && std::isfinite(v.v)));
}

} // namespace

void SWTriDrawTriangles(const SWTriInputVertex* vertices, int32_t vertexCount, const SWTriTexture* texture,
                        const SWTriColor& colour, int32_t drawMode, const SWTriRect& clipRect, void* destBits,
                        int32_t destPitch, int32_t destWidth, int32_t destHeight, int32_t pixelFormat,
                        bool linearBlend, bool vertexColors)
{
    (void)drawMode; // every mode draws alike
    if (!vertices || vertexCount < 3 || !destBits)
        return;

    // The box of pixels that may be written: the clip rectangle within the destination.
    const int64_t x0 = std::max<int64_t>(clipRect.x, 0);
    const int64_t y0 = std::max<int64_t>(clipRect.y, 0);
    const int64_t x1 = std::min<int64_t>({static_cast<int64_t>(clipRect.x) + clipRect.width, destWidth, kMaxExtent});
    const int64_t y1 = std::min<int64_t>({static_cast<int64_t>(clipRect.y) + clipRect.height, destHeight, kMaxExtent});
    if (x0 >= x1 || y0 >= y1)
        return;
    const SWTriTarget target{static_cast<uint8_t*>(destBits), destPitch, static_cast<int32_t>(x0),
                             static_cast<int32_t>(y0), static_cast<int32_t>(x1), static_cast<int32_t>(y1)};

    const SWTriColor global{ClampChannel(colour.a), ClampChannel(colour.r), ClampChannel(colour.g),
                            ClampChannel(colour.b)};
    unsigned index = 0;
    if (linearBlend)
        index |= SWTriFiltered;
    if (global.a != 255 || global.r != 255 || global.g != 255 || global.b != 255)
        index |= SWTriGlobalColor;
    if (vertexColors)
        index |= SWTriVertexColor;
    SWTriTextureInfo info{nullptr, 1, 1};
    const bool textured = texture != nullptr;
    if (textured) {
        if (!texture->bits || texture->width <= 0 || texture->height <= 0)
            return;
        info = {texture->bits, texture->width, texture->height};
        index |= SWTriTextured;
        if (texture->hasTransparentPixels || texture->hasPartialAlpha || linearBlend)
            index |= SWTriTextureAlpha;
    }
    index |= static_cast<unsigned>(BlockFor(pixelFormat)) << 5;
    const SWTriRasterFunc fill = SWTriTable[index];
    if (!fill || fill == &SWTriNoDraw)
        return;

    // Clipping is done against the pixel centres that may be drawn: the right and
    // bottom bounds lie one past the last column and row, which spans and rows exclude.
    const float xmin = static_cast<float>(x0), xmax = static_cast<float>(x1);
    const float ymin = static_cast<float>(y0), ymax = static_cast<float>(y1);
    const double uScale = static_cast<double>(info.width) * 65536.0;
    const double vScale = static_cast<double>(info.height) * 65536.0;

    SWTriClipPool pool;
    const SWTriInputVertex* polygon[SWTriClipCapacity];
    SWTriVertex fixed[SWTriClipCapacity];
    for (int32_t k = 0; k + 2 < vertexCount; ++k) {
        const int32_t odd = k & 1; // every second triangle is turned to keep the strip's winding
        const SWTriInputVertex* triangle[3] = {&vertices[k], &vertices[k + 1 + odd], &vertices[k + 2 - odd]};
        if (!Finite(*triangle[0], textured) || !Finite(*triangle[1], textured) || !Finite(*triangle[2], textured))
            continue;
        const unsigned n = SWTriClipPolygon(triangle, polygon, pool, xmin, xmax, ymin, ymax);
        if (n < 3)
            continue;
        for (unsigned i = 0; i < n; ++i) {
            const SWTriInputVertex& in = *polygon[i];
            SWTriVertex& out = fixed[i];
            out.x = ToFixed(static_cast<double>(in.x) * 65536.0);
            out.y = ToFixed(static_cast<double>(in.y) * 65536.0);
            out.u = textured ? ToFixed(static_cast<double>(in.u) * uScale) : 0;
            out.v = textured ? ToFixed(static_cast<double>(in.v) * vScale) : 0;
            if (vertexColors) {
                const uint32_t c = in.color;
                out.a = static_cast<int32_t>((c >> 8) & 0xFF0000u);
                out.r = static_cast<int32_t>(c & 0xFF0000u);
                out.g = static_cast<int32_t>((c & 0xFF00u) << 8);
                out.b = static_cast<int32_t>((c & 0xFFu) << 16);
            } else {
                out.a = out.r = out.g = out.b = 0;
            }
        }
        // The clipped polygon is convex: a fan around its first vertex.
        fill(fixed, target, &info, &global);
        for (unsigned j = 3; j < n; ++j) {
            fixed[1] = fixed[j - 1];
            fixed[2] = fixed[j];
            fill(fixed, target, &info, &global);
        }
    }
}

} // namespace Brio
