// The field split: grids through guide curves, outlines mapped through the grid with
// every cell index kept inside it, and the opaque-area scans.
#include "libCore/scenes/RegularFieldSplit.h"

#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Brio;

namespace {

// A 200 x 100 field: straight top and bottom edges.
const std::vector<Polyline> kEdges = {{IntPoint(0, 0), IntPoint(200, 0)}, {IntPoint(0, 100), IntPoint(200, 100)}};

} // namespace

TEST(RegularFieldSplit, GridRowsRunAlongTheCurvesAndOneColumnOrRowIsRefused)
{
    const FieldGrid grid = BuildFieldGrid(kEdges, 3, 2);
    ASSERT_EQ(grid.size(), 2u);
    ASSERT_EQ(grid[0].size(), 3u);
    EXPECT_EQ(grid[0][0], IntPoint(0, 0));
    EXPECT_NEAR(grid[0][1].mX, 100, 1);
    EXPECT_EQ(grid[0][1].mY, 0);
    EXPECT_NEAR(grid[0][2].mX, 200, 1);
    EXPECT_EQ(grid[1][0], IntPoint(0, 100));
    EXPECT_NEAR(grid[1][2].mX, 200, 1);
    EXPECT_NEAR(grid[1][2].mY, 100, 1);

    struct Case { int n, m; size_t rows; };
    for (Case c : {Case{0, 4, 4}, Case{3, 0, 0}, Case{1, 3, 3}, Case{3, 1, 1}}) {
        const FieldGrid refused = BuildFieldGrid(kEdges, c.n, c.m);
        EXPECT_EQ(refused.size(), c.rows) << c.n << "x" << c.m;
        for (const auto& row : refused)
            EXPECT_TRUE(row.empty());
    }
    EXPECT_EQ(BuildFieldGrid({}, 3, 3).size(), 3u); // no curves: rows of points at the origin
}

TEST(RegularFieldSplit, OutlinesAreSampledClockwiseAndMappedCellByCell)
{
    const Rect field(0, 0, 200, 100);
    const FieldGrid grid = BuildFieldGrid(kEdges, 4, 4);
    // A field cell is field width / (points - 2) wide while the grid has points - 1
    // cells, so on a flat 4 x 4 grid every sample lands at two thirds of its position.
    const Polyline outline = WarpRectOutline(Rect(20, 10, 100, 50), field, grid, 2, 1);
    const Polyline samples = {IntPoint(20, 10), IntPoint(70, 10), IntPoint(120, 10), IntPoint(120, 60),
        IntPoint(70, 60), IntPoint(20, 60)};
    ASSERT_EQ(outline.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_NEAR(outline[i].mX, samples[i].mX * 2 / 3, 1) << i;
        EXPECT_NEAR(outline[i].mY, samples[i].mY * 2 / 3, 1) << i;
    }

    struct Case { const char* what; Rect piece; Rect field; FieldGrid grid; int a, b; };
    const Case empty[] = {
        {"outside the field", Rect(300, 300, 10, 10), field, grid, 2, 2},
        {"no steps", Rect(20, 10, 10, 10), field, grid, 0, 2},
        {"no grid", Rect(20, 10, 10, 10), field, {}, 2, 2},
        {"two points a row", Rect(20, 10, 10, 10), field, BuildFieldGrid(kEdges, 2, 4), 2, 2},
        {"a short row", Rect(20, 10, 10, 10), field, {grid[0], grid[1], {IntPoint(0, 0)}}, 2, 2},
    };
    for (const Case& c : empty)
        EXPECT_TRUE(WarpRectOutline(c.piece, c.field, c.grid, c.a, c.b).empty()) << c.what;

    // A piece reaching left of and past the field, on a field away from the origin,
    // stays on the grid's edge cells instead of reading outside it.
    const Polyline edge = WarpRectOutline(Rect(-50, -30, 400, 300), Rect(10, 10, 200, 100), grid, 4, 4);
    EXPECT_EQ(edge.size(), 16u);
    // Cells narrower than a pixel map every sample to the origin.
    const Polyline tiny = WarpRectOutline(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), grid, 1, 1);
    EXPECT_EQ(tiny, (Polyline{IntPoint(0, 0), IntPoint(0, 0), IntPoint(0, 0), IntPoint(0, 0)}));
}

TEST(RegularFieldSplit, BoundsIncludeTheOriginAndOpaqueScansFindTheShape)
{
    EXPECT_EQ(PolylinesBounds({{IntPoint(10, 20), IntPoint(30, 50)}}), Rect(0, 0, 30, 50));
    EXPECT_EQ(PolylinesBounds({{IntPoint(-5, 4)}, {IntPoint(7, -9)}}), Rect(-5, -9, 12, 13));

    MemoryImage image;
    std::vector<uint32_t> bits(20 * 10, 0x00FFFFFFu);
    bits[3 * 20 + 4] = 0x80FFFFFFu;
    bits[7 * 20 + 15] = 0xFF000000u;
    image.SetBits(bits.data(), 20, 10, true);
    EXPECT_EQ(OpaqueBounds(&image, 0), Rect(4, 3, 11, 4));
    EXPECT_EQ(OpaqueBounds(&image, 200), Rect(15, 7, 0, 0));
    EXPECT_EQ(OpaqueBounds(&image, 255), Rect());
    EXPECT_TRUE(IsOpaqueAt(&image, 4, 3, 127));
    EXPECT_FALSE(IsOpaqueAt(&image, 4, 3, 128));
    EXPECT_FALSE(IsOpaqueAt(&image, 20, 0, 0));
    EXPECT_FALSE(IsOpaqueAt(&image, -1, 3, 0));
    EXPECT_FALSE(IsOpaqueAt(nullptr, 0, 0, 0));

    RegularFieldSplit a;
    a.SetGrid(BuildFieldGrid(kEdges, 3, 3));
    a.SetOutline({IntPoint(1, 2)});
    RegularFieldSplit b = a;
    b.CopyFrom(b);
    EXPECT_EQ(b.GetGrid(), a.GetGrid());
    EXPECT_EQ(b.GetOutline(), a.GetOutline());
}
