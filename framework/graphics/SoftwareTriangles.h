#pragma once
// Matrix and textured-triangle blits drawn in software by the triangle rasterizer,
// into 32-bit memory bits or the pixels of a locked 16- or 32-bit surface.

#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/Rect.h"

namespace Brio {

// Destination pixel formats the rasterizer draws.
enum TriangleFormat : int {
    kTriangleFormat8888 = 0x8888, // 32-bit ARGB, alpha kept
    kTriangleFormat888 = 0x888,   // 32-bit, alpha not kept
    kTriangleFormat565 = 0x565,
    kTriangleFormat555 = 0x555,
};

// The destination: width x height pixels at bits, rows pitchBytes apart.
struct TriangleTarget
{
    void* bits;
    int pitchBytes;
    int width, height;
    int format;
};

// The source rectangle as a quad centred on the matrix's origin, moved to (x, y)
// and by half a pixel up and left, drawn as two triangles.
void SoftwareBltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
    int drawMode, const Rect& srcRect, const TriangleTarget& target, bool linear);
// Each triangle moved by (tx, ty); a texture that is no memory image draws untextured.
void SoftwareBltTriangles(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
    const Color& color, int drawMode, const TriangleTarget& target, float tx, float ty, bool linear);

} // namespace Brio
