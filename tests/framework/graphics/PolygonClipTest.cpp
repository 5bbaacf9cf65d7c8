#include "framework/graphics/PolygonClip.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

D3DTLVertex UV(float u, float v)
{
    D3DTLVertex p;
    p.tu = u;
    p.tv = v;
    p.sx = u * 100;
    p.sy = v * 100;
    return p;
}

VertexList Polygon(std::initializer_list<D3DTLVertex> vertices)
{
    VertexList list;
    for (const D3DTLVertex& v : vertices)
        list.PushBack(v);
    return list;
}

TEST(PolygonClip, InsideComesBackUnchangedOutsideEmpty)
{
    VertexList inside = Polygon({UV(0.1f, 0.1f), UV(0.9f, 0.2f), UV(0.5f, 0.8f)});
    ClipPolygonToUnitUV(inside);
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_EQ(inside[0].tu, 0.1f);
    EXPECT_EQ(inside[1].tu, 0.9f);
    EXPECT_EQ(inside[2].tv, 0.8f);

    VertexList outside = Polygon({UV(1.5f, 0.1f), UV(2.0f, 0.5f), UV(1.2f, 0.9f)});
    ClipPolygonToUnitUV(outside);
    EXPECT_TRUE(outside.empty());

    VertexList one = Polygon({UV(0.5f, 0.5f)});
    ClipPolygonToUnitUV(one);
    EXPECT_TRUE(one.empty());
}

TEST(PolygonClip, VertexOnTheMaximumIsOutsideAndCutsTwice)
{
    VertexList list = Polygon({UV(0.2f, 0.5f), UV(1.0f, 0.5f), UV(0.2f, 0.9f)});
    VertexList out;
    ClipPolygonMax(CLIP_U, 1.0f, list, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].tu, 1.0f);
    EXPECT_EQ(out[2].tu, 1.0f);
    EXPECT_EQ(out[1].tv, out[2].tv);
}

TEST(PolygonClip, CrossingEdgesInterpolateEverything)
{
    D3DTLVertex a = UV(-1.0f, 0.5f), b = UV(1.0f, 0.5f);
    a.color = 0xFF000000;
    b.color = 0xFFFFFFFF;
    VertexList out;
    ClipEdgeMin(CLIP_U, 0.0f, a, b, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].tu, 0.0f);
    EXPECT_FLOAT_EQ(out[0].sx, 0.0f);
    EXPECT_EQ(out[0].color, 0xFF808080u);
    EXPECT_EQ(out[1].tu, 1.0f);
    out.Clear();
    ClipEdgeMin(CLIP_U, 0.0f, b, a, out); // leaving: only the crossing
    EXPECT_EQ(out.size(), 1u);

    // A triangle over a corner becomes the part on the square.
    VertexList corner = Polygon({UV(-0.5f, -0.5f), UV(0.5f, -0.5f), UV(-0.5f, 0.5f)});
    ClipPolygonToUnitUV(corner);
    ASSERT_EQ(corner.size(), 3u);
    for (size_t i = 0; i < corner.size(); ++i) {
        EXPECT_GE(corner[i].tu, 0.0f);
        EXPECT_GE(corner[i].tv, 0.0f);
    }
}

} // namespace
} // namespace Brio
