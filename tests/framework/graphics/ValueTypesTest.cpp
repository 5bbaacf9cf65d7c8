#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(ValueTypes, ColorsPackWithoutMasking)
{
    EXPECT_EQ(Color::ColorFromPacked(0x80102030), Color(16, 32, 48, 128));
    EXPECT_EQ(Color::ColorFromPacked(0x00102030), Color(16, 32, 48, 255));
    EXPECT_EQ(Color(16, 32, 48, 128).ToInt(), 0x80102030u);
    EXPECT_EQ(Color(300, 0, 0, 255).ToInt(), 0xFF2C0000u);
    EXPECT_EQ(Color::ColorFromPacked(0x00FF0000).ToInt(), 0xFFFF0000u);
    EXPECT_EQ(Color(), Color::Black);
    EXPECT_EQ(Color::ColorOpaque(Color(1, 2, 3, 4)), Color::ColorRGB(1, 2, 3));
    EXPECT_NE(Color::White, Color(255, 255, 255, 254));
}

TEST(ValueTypes, RectangleOverlapUnionAndContainment)
{
    EXPECT_EQ(Rect(0, 0, 10, 10).Intersection(Rect(10, 0, 5, 5)), Rect(10, 0, 0, 5));
    EXPECT_EQ(Rect(0, 0, 10, 10).Intersection(Rect(11, 0, 5, 5)), Rect());
    EXPECT_EQ(Rect(0, 0, 10, 10).Intersection(Rect(2, 3, 20, 4)), Rect(2, 3, 8, 4));
    EXPECT_EQ(Rect(5, 5, 10, 10).Union(Rect()), Rect(0, 0, 15, 15));
    EXPECT_FALSE(Rect(0, 0, 10, 10).Contains(10, 5));
    EXPECT_TRUE(Rect(0, 0, 10, 10).Contains(0, 0));
    EXPECT_EQ(Rect(INT32_MAX - 1, 0, 10, 10).Intersection(Rect(0, 0, INT32_MAX, 5)), Rect(INT32_MAX - 1, 0, 1, 5));
}

TEST(ValueTypes, Points)
{
    FloatPoint p(1.5f, 2.0f);
    p.AddToFloatPoint(FloatPoint(0.5f, -1.0f));
    EXPECT_EQ(p, FloatPoint(2.0f, 1.0f));
    EXPECT_EQ(FloatPoint::FloatPointZero(), FloatPoint());
    EXPECT_EQ(IntPoint(1, 2) + IntPoint(3, 4) - IntPoint(1, 1), IntPoint(3, 5));
}

} // namespace
} // namespace Brio
