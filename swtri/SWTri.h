// The software triangle rasterizer: fills textured or untextured triangles straight
// into pixel memory of four formats. It depends on nothing but the standard library;
// the image layer describes its textures and destinations with the records below.
#pragma once

#include <cstdint>

namespace Brio {

// A caller's vertex, laid out as the image layer's TriVertex: position in destination
// pixels, texture coordinates from 0 to 1 across the texture, packed 0xAARRGGBB colour.
struct SWTriInputVertex {
    float x;
    float y;
    float u;
    float v;
    uint32_t color;
};
static_assert(sizeof(SWTriInputVertex) == 20, "SWTriInputVertex must match TriVertex");

// What the rasterizer needs of a texture: its texels (width x height words 0xAARRGGBB,
// row after row, no padding) and the two results of the image's alpha analysis.
struct SWTriTexture {
    const uint32_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool hasTransparentPixels = false; // some texel has alpha 0
    bool hasPartialAlpha = false;      // some texel has alpha 1 to 254
};

// The global colour; components outside 0..255 are clamped.
struct SWTriColor {
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
};

// An integer rectangle: the clip rectangle, its width and height exclusive.
struct SWTriRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Destination format codes.
enum : int32_t {
    SWTriFormat8888 = 0x8888, // 32-bit ARGB, alpha kept
    SWTriFormat888 = 0x888,   // 32-bit RGB, top byte written as 0xFF
    SWTriFormat565 = 0x565,   // 16-bit
    SWTriFormat555 = 0x555,   // 16-bit, bit 15 written as 0
};

// Draws the vertices as a triangle strip: triangle k uses vertices (k, k+1, k+2), its
// winding alternating; fewer than three vertices draw nothing. Each triangle is clipped
// to clipRect intersected with the destination (destWidth x destHeight pixels at
// destBits, rows destPitch bytes apart; the pitch may be negative). texture null draws
// untextured, which needs vertexColors; a texture without texels draws nothing. colour
// tints and fades the drawing unless it is opaque white; drawMode is accepted for the
// callers' sake and has no effect. Any format code other than the four above is drawn
// as SWTriFormat8888. Safe to call from several threads on different destinations.
void SWTriDrawTriangles(const SWTriInputVertex* vertices, int32_t vertexCount, const SWTriTexture* texture,
                        const SWTriColor& colour, int32_t drawMode, const SWTriRect& clipRect, void* destBits,
                        int32_t destPitch, int32_t destWidth, int32_t destHeight, int32_t pixelFormat,
                        bool linearBlend, bool vertexColors);

// Kept for the start-up sequence that fills the variant table: the table is built at
// compile time, so this does nothing and drawing works before and without it.
void SWTriInitTable();

} // namespace Brio
