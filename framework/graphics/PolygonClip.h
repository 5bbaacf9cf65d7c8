#pragma once
// Clipping of textured polygons, one half-plane at a time (Sutherland-Hodgman), for
// the 3D path: a polygon is cut to the part that lies on one texture piece, against
// a position limit or against the unit square of texture coordinates.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Brio {

// A transformed, lit vertex: screen position, depth, reciprocal w, colour,
// specular colour and texture coordinates.
struct D3DTLVertex
{
    float sx = 0.0f, sy = 0.0f, sz = 0.0f, rhw = 1.0f;
    uint32_t color = 0xFFFFFFFF;
    uint32_t specular = 0;
    float tu = 0.0f, tv = 0.0f;
};

// Vertices in order; room for 100 is taken up front, more on demand.
class VertexList
{
public:
    VertexList() { mVertices.reserve(100); }
    void Reserve(size_t count) { mVertices.reserve(count); }
    void PushBack(const D3DTLVertex& v) { mVertices.push_back(v); }
    void Clear() { mVertices.clear(); }
    size_t size() const { return mVertices.size(); }
    bool empty() const { return mVertices.empty(); }
    D3DTLVertex& operator[](size_t i) { return mVertices[i]; }
    const D3DTLVertex& operator[](size_t i) const { return mVertices[i]; }

private:
    std::vector<D3DTLVertex> mVertices;
};

// Clip axes.
enum ClipAxis { CLIP_X = 0, CLIP_Y = 1, CLIP_Z = 2, CLIP_U = 3, CLIP_V = 4 };

// Position, texture coordinates and colours from a towards b by t.
D3DTLVertex LerpVertex(const D3DTLVertex& a, const D3DTLVertex& b, float t);

// One edge a -> b against coordinate >= value (Min) or coordinate < value (Max).
void ClipEdgeMin(int axis, float value, const D3DTLVertex& a, const D3DTLVertex& b, VertexList& out);
void ClipEdgeMax(int axis, float value, const D3DTLVertex& a, const D3DTLVertex& b, VertexList& out);
// A whole polygon, appended to out; the closing edge goes first.
void ClipPolygonMin(int axis, float value, const VertexList& in, VertexList& out);
void ClipPolygonMax(int axis, float value, const VertexList& in, VertexList& out);
// In place, to u >= 0, v >= 0, u < 1 and v < 1.
void ClipPolygonToUnitUV(VertexList& list);

} // namespace Brio
