#include "framework/graphics/PolygonClip.h"

namespace Brio {

namespace {

float Coordinate(const D3DTLVertex& v, int axis)
{
    switch (axis) {
    case CLIP_X: return v.sx;
    case CLIP_Y: return v.sy;
    case CLIP_Z: return v.sz;
    case CLIP_U: return v.tu;
    case CLIP_V: return v.tv;
    default: return 0.0f;
    }
}

uint32_t LerpColor(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        float c = ca + (cb - ca) * t;
        int v = static_cast<int>(c + 0.5f);
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        out |= uint32_t(v) << shift;
    }
    return out;
}

template <typename Inside>
void ClipEdge(int axis, float value, const D3DTLVertex& a, const D3DTLVertex& b, VertexList& out, Inside inside)
{
    float ca = Coordinate(a, axis), cb = Coordinate(b, axis);
    bool inA = inside(ca), inB = inside(cb);
    if (inA && inB) {
        out.PushBack(b);
    } else if (inA != inB) {
        // One end is in and one out, so the coordinates differ.
        out.PushBack(LerpVertex(a, b, (value - ca) / (cb - ca)));
        if (inB)
            out.PushBack(b);
    }
}

template <typename Edge>
void ClipPolygon(const VertexList& in, Edge edge)
{
    size_t n = in.size();
    if (n < 2)
        return;
    edge(in[n - 1], in[0]);
    for (size_t i = 0; i + 1 < n; ++i)
        edge(in[i], in[i + 1]);
}

} // namespace

D3DTLVertex LerpVertex(const D3DTLVertex& a, const D3DTLVertex& b, float t)
{
    D3DTLVertex v;
    v.sx = a.sx + (b.sx - a.sx) * t;
    v.sy = a.sy + (b.sy - a.sy) * t;
    v.sz = a.sz + (b.sz - a.sz) * t;
    v.rhw = a.rhw + (b.rhw - a.rhw) * t;
    v.tu = a.tu + (b.tu - a.tu) * t;
    v.tv = a.tv + (b.tv - a.tv) * t;
    v.color = LerpColor(a.color, b.color, t);
    v.specular = LerpColor(a.specular, b.specular, t);
    return v;
}

void ClipEdgeMin(int axis, float value, const D3DTLVertex& a, const D3DTLVertex& b, VertexList& out)
{
    ClipEdge(axis, value, a, b, out, [value](float c) { return c >= value; });
}

void ClipEdgeMax(int axis, float value, const D3DTLVertex& a, const D3DTLVertex& b, VertexList& out)
{
    ClipEdge(axis, value, a, b, out, [value](float c) { return c < value; });
}

void ClipPolygonMin(int axis, float value, const VertexList& in, VertexList& out)
{
    ClipPolygon(in, [&](const D3DTLVertex& a, const D3DTLVertex& b) { ClipEdgeMin(axis, value, a, b, out); });
}

void ClipPolygonMax(int axis, float value, const VertexList& in, VertexList& out)
{
    ClipPolygon(in, [&](const D3DTLVertex& a, const D3DTLVertex& b) { ClipEdgeMax(axis, value, a, b, out); });
}

void ClipPolygonToUnitUV(VertexList& list)
{
    VertexList temp;
    ClipPolygonMin(CLIP_U, 0.0f, list, temp);
    list.Clear();
    ClipPolygonMin(CLIP_V, 0.0f, temp, list);
    temp.Clear();
    ClipPolygonMax(CLIP_U, 1.0f, list, temp);
    list.Clear();
    ClipPolygonMax(CLIP_V, 1.0f, temp, list);
}

} // namespace Brio
