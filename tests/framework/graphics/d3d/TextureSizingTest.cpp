#include "framework/graphics/d3d/TextureSizing.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(TextureSizing, GoodSizesWasteLittle)
{
    const int cases[][2] = {{8, 8}, {40, 64}, {100, 128}, {200, 256}, {300, 256}, {400, 128}, {600, 64}, {700, 128},
        {900, 128}, {1000, 1024}, {0, 1}, {-7, 1}, {5000, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(GoodTextureSize(c[0]), c[1]) << c[0];
}

TEST(TextureSizing, PiecesFitTheDeviceLimits)
{
    struct Case
    {
        int width, height;
        bool edge, powers;
        unsigned flags;
        D3DTextureLimits limits;
        int expectedWidth, expectedHeight;
    };
    auto limits = [](int minSize, int maxSize, int aspect) {
        D3DTextureLimits l;
        l.minTextureWidth = l.minTextureHeight = minSize;
        l.maxTextureWidth = l.maxTextureHeight = maxSize;
        l.maxTextureAspectRatio = aspect;
        return l;
    };
    const Case cases[] = {
        {100, 50, false, true, 0, limits(1, 256, 8), 128, 64},
        {300, 40, false, true, 0, limits(1, 256, 8), 256, 64},      // width capped, height from the table
        {44, 64, true, true, 0, limits(1, 256, 8), 64, 64},         // an edge takes the next power of two
        {1024, 8, false, true, 0, limits(1, 1024, 8), 1024, 128},   // height doubled to meet the aspect
        {300, 40, false, true, D3DIMAGEFLAG_EXACT_POWERS, limits(1, 1024, 8), 512, 64},
        {3, 700, false, true, D3DIMAGEFLAG_PIECES_64, limits(1, 16, 1), 64, 64},
        {100, 50, false, false, 0, limits(64, 256, 8), 100, 64},    // only raised to the minimum
        {-5, 10, false, true, 0, limits(1, 256, 65536), 1, 16},
        {0, 0, true, true, 0, limits(0, 256, 0), 1, 1},
    };
    for (const Case& c : cases) {
        int w = c.width, h = c.height;
        GetBestTextureDimensions(w, h, c.edge, c.powers, c.flags, c.limits);
        EXPECT_EQ(w, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.expectedHeight) << c.width << "x" << c.height;
    }
}

} // namespace
} // namespace Brio
