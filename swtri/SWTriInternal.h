// Records and operations shared inside the rasterizer: the fixed-point vertex, the
// texture and destination as the fill functions see them, the variant table and the
// polygon clipper. Tests reach the fill functions and the clipper through this header.
#pragma once

#include "swtri/SWTri.h"

#include <array>
#include <cstdint>

namespace Brio {

// A vertex in 16.16 fixed point: x, y in pixels; a, r, g, b with the 8-bit channel in
// the integer part; u, v in texels.
struct SWTriVertex {
    int32_t x;
    int32_t y;
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t u;
    int32_t v;
};

struct SWTriTextureInfo {
    const uint32_t* bits;
    int32_t width;  // at least 1
    int32_t height; // at least 1
};

// The destination and the box of pixels a fill function may write: columns x0..x1-1 of
// rows y0..y1-1, all inside the buffer. pitch is in bytes and may be negative.
struct SWTriTarget {
    uint8_t* bits;
    int32_t pitch;
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
};

// Feature bits of a variant, as they stand in the table index.
enum : unsigned {
    SWTriFiltered = 1,
    SWTriGlobalColor = 2,
    SWTriVertexColor = 4,
    SWTriTextureAlpha = 8,
    SWTriTextured = 16,
};

// Destination blocks of the table index (index bits 5 and 6).
enum : int { SWTriBlock8888 = 0, SWTriBlock888 = 1, SWTriBlock565 = 2, SWTriBlock555 = 3 };

// The call form of every fill function: three vertices in any order, read only.
using SWTriRasterFunc = void (*)(const SWTriVertex* vertices, const SWTriTarget& target,
                                 const SWTriTextureInfo* texture, const SWTriColor* colour);

// One fill function per block and feature set, all made from one template.
template <int Block, unsigned Features>
void SWTriFill(const SWTriVertex* vertices, const SWTriTarget& target, const SWTriTextureInfo* texture,
               const SWTriColor* colour);

void SWTriNoDraw(const SWTriVertex* vertices, const SWTriTarget& target, const SWTriTextureInfo* texture,
                 const SWTriColor* colour);

// The 128 variants, indexed by block * 32 + feature bits; constant-initialised.
extern const std::array<SWTriRasterFunc, 128> SWTriTable;

// Polygon clipping against inclusive float bounds. A vertex list holds pointers in
// polygon order ended by a null pointer; SWTriClipCapacity entries always suffice.
constexpr unsigned SWTriClipCapacity = 64;

// Storage for the vertices that clipping makes; one per call of the entry, on its stack.
struct SWTriClipPool {
    SWTriInputVertex vertices[SWTriClipCapacity];
    unsigned used = 0;
};

unsigned SWTriClipPolygon(const SWTriInputVertex* const triangle[3], const SWTriInputVertex** out,
                          SWTriClipPool& pool, float xmin, float xmax, float ymin, float ymax);
unsigned SWTriClipX1(const SWTriInputVertex** out, const SWTriInputVertex* const* in, float bound, SWTriClipPool& pool);
unsigned SWTriClipX2(const SWTriInputVertex** out, const SWTriInputVertex* const* in, float bound, SWTriClipPool& pool);
unsigned SWTriClipY1(const SWTriInputVertex** out, const SWTriInputVertex* const* in, float bound, SWTriClipPool& pool);
unsigned SWTriClipY2(const SWTriInputVertex** out, const SWTriInputVertex* const* in, float bound, SWTriClipPool& pool);
void SWTriLerpAtX(const SWTriInputVertex& from, const SWTriInputVertex& to, SWTriInputVertex& result, float x);
void SWTriLerpAtY(const SWTriInputVertex& from, const SWTriInputVertex& to, SWTriInputVertex& result, float y);

} // namespace Brio
