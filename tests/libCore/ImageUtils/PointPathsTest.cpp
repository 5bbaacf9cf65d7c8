#include "libCore/ImageUtils/PointPaths.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(PointPaths, BounceMakesArcsOnOneSide)
{
    for (bool positive : {true, false}) {
        PointPath path{IntPoint(0, 0)};
        AppendSineWavePointsEx(path, 1024, 30, positive, 0, 20, 3);
        ASSERT_EQ(path.size(), 62u); // the origin and 61 points
        int sign = positive ? 1 : -1;
        const int ys[6] = {0, 25, 25, 0, 25, 25};
        for (size_t i = 1; i < path.size(); ++i)
            EXPECT_EQ(path[i].mY, sign * ys[(i - 1) % 3]) << i;
        EXPECT_EQ(path[1].mX, 17);
        EXPECT_EQ(path[2].mX, 34);
        EXPECT_EQ(path[60].mX, 1023);
        EXPECT_EQ(path[61].mX, 1041);
    }
}

TEST(PointPaths, WaveAlternatesSidesAndRotates)
{
    PointPath path{IntPoint(10, 100)};
    AppendSineWavePoints(path, 600, 20, 20, 0, 6, 4);
    ASSERT_GT(path.size(), 10u);
    bool above = false, below = false;
    for (const IntPoint& p : path) {
        above |= p.mY < 100;
        below |= p.mY > 100;
        EXPECT_LE(std::abs(p.mY - 100), 20);
    }
    EXPECT_TRUE(above && below);
    EXPECT_EQ(path[1].mY, 100); // the first point lies on the origin's row, one step right
    EXPECT_GT(path[1].mX, 10);

    PointPath turned{IntPoint(0, 0)};
    AppendSineWavePointsEx(turned, 100, 0, true, 90, 1, 1);
    EXPECT_EQ(turned[1].mX, 0); // a point right of the origin turns to below it
    EXPECT_GT(turned[1].mY, 0);

    PointPath degenerate{IntPoint(1, 1)};
    AppendSineWavePoints(degenerate, 100, 1, 2, 0, 0, 3);
    AppendSineWavePointsEx(degenerate, 100, 1, true, 0, 2, 0);
    EXPECT_EQ(degenerate.size(), 1u);
}

TEST(PointPaths, ArcsAndOffsets)
{
    PointPath arc{IntPoint(100, 100)};
    AppendArcPoints(arc, 10, 10, 4, 0, 0, 360);
    EXPECT_EQ(arc, (PointPath{{110, 100}, {99, 110}, {90, 99}, {100, 90}, {110, 100}}));
    PointPath small{IntPoint(100, 100)};
    AppendArcPoints(small, 10, 10, 90, 0, 0, 360);
    EXPECT_EQ(small.size(), 4u);

    PointList lists{{IntPoint(0, 0), IntPoint(5, 5)}, {}};
    PointList moved = lists + IntPoint(1, 2);
    EXPECT_EQ(moved, (PointList{{IntPoint(1, 2), IntPoint(6, 7)}, {}}));
    EXPECT_EQ(IntPoint(1, 2) + lists, moved);
    EXPECT_EQ(moved - IntPoint(1, 2), lists);
    EXPECT_EQ(IntPoint(1, 2) - moved, lists);
    OffsetPointLists(lists, IntPoint(1, 2));
    EXPECT_EQ(lists, moved);
    OffsetPointListsNegative(lists, IntPoint(1, 2));
    EXPECT_EQ(lists[0][1], IntPoint(5, 5));
}

} // namespace
} // namespace Brio
