// Way-point paths: shortest routes and their lengths, equal routes, refused graphs,
// nodes outside the graph and the nearest way-point search.
#include "game/screen/FloydPaths.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Brio;

namespace {

using Path = std::vector<int32_t>;

FloydPaths::Matrix Links(size_t n, std::initializer_list<std::pair<int, int>> edges, int value = 1)
{
    FloydPaths::Matrix m(n, std::vector<int32_t>(n, 0));
    for (auto [a, b] : edges) {
        m[a][b] = value;
        m[b][a] = value;
    }
    return m;
}

} // namespace

TEST(PointsSet, RoutesFollowTheShortestWayAndReportItsLength)
{
    // 0 -- 1 -- 2 in a row, 3 apart from all; 4 is a detour 0 -- 4 -- 2.
    PointsSet set;
    set.Load({{0, 0}, {30, 40}, {60, 80}, {500, 500}, {0, 80}}, Links(5, {{0, 1}, {1, 2}, {0, 4}, {4, 2}}));
    struct Case { int from, to; Path path; int length; };
    const Case cases[] = {
        {0, 2, {0, 1, 2}, 100},  // 50 + 50 beats 80 + 60
        {2, 0, {2, 1, 0}, 100},
        {0, 1, {0, 1}, 50},
        {0, 3, {0, 3}, 0},       // unconnected: as if joined, length 0
        {4, 4, {4, 4}, 0},
        {4, 1, {4, 2, 1}, 110},  // 60 + 50 beats 80 + 50
    };
    for (const Case& c : cases) {
        int32_t length = -1;
        const Path got = set.GetPathWithLength(c.from, c.to, &length);
        EXPECT_EQ(got, c.path) << c.from << "->" << c.to;
        EXPECT_EQ(length, c.length) << c.from << "->" << c.to;
    }
    EXPECT_TRUE(set.GetPathPoints(4, 4).empty());
    const auto& points = set.GetPathPoints(0, 2);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1], IntPoint(30, 40));
}

TEST(PointsSet, EqualRoutesKeepTheFirstFoundAndLinkValuesAreYesOrNo)
{
    // A square: 0-1-3 and 0-2-3 are both 200 long; k runs 1 before 2, so 1 stays.
    PointsSet set;
    set.Load({{0, 0}, {100, 0}, {0, 100}, {100, 100}}, Links(4, {{0, 1}, {1, 3}, {0, 2}, {2, 3}}, 5));
    int32_t length = 0;
    EXPECT_EQ(set.GetPathWithLength(0, 3, &length), (Path{0, 1, 3}));
    EXPECT_EQ(length, 200); // weighed by distance, not by the link value 5

    // Linked points under one unit apart weigh 0, which means unlinked.
    PointsSet close;
    close.Load({{0, 0}, {0, 0}, {10, 0}}, Links(3, {{0, 1}, {1, 2}}));
    EXPECT_EQ(close.GetWeight(0, 2), 0);
    EXPECT_EQ(close.GetPath(0, 2), (Path{0, 2}));
}

TEST(PointsSet, RefusedGraphsAndForeignNodesReadNothing)
{
    struct Case { const char* what; size_t points; FloydPaths::Matrix matrix; };
    FloydPaths::Matrix ragged = Links(3, {{0, 1}});
    ragged[1].pop_back();
    const Case cases[] = {
        {"101 nodes", 101, Links(101, {{0, 1}})},
        {"ragged rows", 3, ragged},
        {"matrix larger than the points", 2, Links(3, {{0, 1}})},
        {"empty", 0, {}},
    };
    for (const Case& c : cases) {
        PointsSet set;
        std::deque<IntPoint> points;
        for (size_t i = 0; i < c.points; ++i)
            points.emplace_back(static_cast<int>(i) * 10, 0);
        set.Load(points, c.matrix);
        EXPECT_FALSE(set.HasPaths()) << c.what;
        int32_t length = -1;
        EXPECT_EQ(set.GetPathWithLength(0, 1, &length), (Path{0, 1})) << c.what;
        EXPECT_EQ(length, 0) << c.what;
    }
    PointsSet full;
    full.Load({{0, 0}, {10, 0}}, Links(2, {{0, 1}}));
    ASSERT_TRUE(full.HasPaths());
    EXPECT_EQ(full.GetPath(-1, 1), (Path{-1, 1}));
    EXPECT_EQ(full.GetPath(0, 7), (Path{0, 7}));
    EXPECT_TRUE(full.GetPathPoints(0, 7).size() == 1); // only the known end has a position
}

TEST(PointsSet, NearestWayPointHonoursTheRadiusAndTies)
{
    PointsSet set;
    set.Load({{0, 0}, {200, 0}, {100, 0}}, Links(3, {}));
    struct Case { int radius; int x, y; int expected; };
    const Case cases[] = {
        {100, 100, 101, -1},  // 101 from the nearest: outside
        {100, 100, 100, 2},   // on the radius
        {100, 300, 0, 1},     // on the radius of 1
        {0, 5000, 5000, 1},   // unlimited
        {100, 50, 0, 0},      // tie between 0 and 2: lower index
    };
    for (const Case& c : cases) {
        set.SetRadius(c.radius);
        EXPECT_EQ(set.FindNearestPoint(c.x, c.y), c.expected) << c.x << "," << c.y << " r" << c.radius;
    }
    set.Reset();
    EXPECT_EQ(set.FindNearestPoint(0, 0), -1);
}
