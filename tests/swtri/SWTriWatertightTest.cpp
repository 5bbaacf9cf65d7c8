// Meshes that share edges cover every pixel exactly once: no gaps, no double draws.
// Each draw is a translucent black over white 0x888, so a pixel drawn once, twice or
// not at all tells by its shade.
#include "swtri/SWTriInternal.h"
#include "tests/swtri/SWTriTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace Brio {
namespace {

using swtri_test::Canvas;

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kOnce = 0xFF7E7E7E; // (255 * 127) >> 8
constexpr uint32_t kShade = 0x80000000; // black at alpha 128

SWTriInputVertex At(double x, double y)
{
    return {static_cast<float>(x), static_cast<float>(y), 0, 0, kShade};
}

void DrawTriangles(Canvas& c, const std::vector<SWTriInputVertex>& v, SWTriRect clip)
{
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        c.Draw({v[i], v[i + 1], v[i + 2]}, nullptr, {255, 255, 255, 255}, clip, false, true);
}

// Every pixel inside the box is drawn once and every pixel outside it not at all.
void ExpectOnceWithin(const Canvas& c, SWTriRect box)
{
    int bad = 0;
    for (int y = 0; y < c.height && bad < 10; ++y)
        for (int x = 0; x < c.width && bad < 10; ++x) {
            const bool in = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            if (c.Get(x, y) != (in ? kOnce : kNone)) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is 0x" << std::hex << c.Get(x, y);
                ++bad;
            }
        }
}

TEST(SWTriWatertight, Strip)
{
    // A zig-zag strip with jittered vertices, reaching past every side of the canvas, so
    // its triangles are clipped; drawn in one call.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> jitter(-0.7, 0.7);
    std::vector<SWTriInputVertex> strip;
    for (int i = 0; i <= 30; ++i) {
        strip.push_back(At(-3 + i * 2.3 + jitter(rng), -2.5 + jitter(rng)));
        strip.push_back(At(-3 + i * 2.3 + 1.1 + jitter(rng), 42.5 + jitter(rng)));
    }
    Canvas c(60, 40, SWTriFormat888, kNone);
    c.Draw(strip, nullptr, {255, 255, 255, 255}, SWTriRect{0, 0, 60, 40}, false, true);
    ExpectOnceWithin(c, SWTriRect{0, 0, 60, 40});
}

TEST(SWTriWatertight, JitteredGrid)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> jitter(-0.5, 0.5); // every cell stays convex
        constexpr int kCells = 12;
        const double cell = 3.37;
        double gx[kCells + 1][kCells + 1], gy[kCells + 1][kCells + 1];
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i) {
                gx[j][i] = -2 + i * cell + ((i == 0 || i == kCells) ? 0 : jitter(rng));
                gy[j][i] = -2 + j * cell + ((j == 0 || j == kCells) ? 0 : jitter(rng));
                // Snap some points to pixel centres and edges, where the fill rule decides.
                if (rng() % 4 == 0) {
                    gx[j][i] = std::round(gx[j][i] * 2) / 2;
                    gy[j][i] = std::round(gy[j][i] * 2) / 2;
                }
            }
        std::vector<SWTriInputVertex> tris;
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                const auto a = At(gx[j][i], gy[j][i]), b = At(gx[j][i + 1], gy[j][i + 1]);
                const auto d = At(gx[j + 1][i], gy[j + 1][i]), e = At(gx[j + 1][i + 1], gy[j + 1][i + 1]);
                if (rng() % 2)
                    tris.insert(tris.end(), {a, b, e, a, e, d});
                else
                    tris.insert(tris.end(), {a, b, d, b, e, d});
            }
        Canvas c(42, 42, SWTriFormat888, kNone); // the grid spans -2 to 38.44 or 38.5
        DrawTriangles(c, tris, SWTriRect{0, 0, 42, 42});
        ExpectOnceWithin(c, SWTriRect{0, 0, 39, 39});
    }
}

TEST(SWTriWatertight, ClippedFan)
{
    // A fan around a point inside the clip rectangle whose outer ring lies far beyond
    // it: every pixel of the rectangle once, nothing outside.
    std::vector<SWTriInputVertex> tris;
    const double cx = 17.3, cy = 11.6;
    constexpr int kSpokes = 23;
    for (int i = 0; i < kSpokes; ++i) {
        const double a0 = 2 * M_PI * i / kSpokes, a1 = 2 * M_PI * (i + 1) / kSpokes;
        const double r0 = 90 + 40 * std::sin(i * 1.7), r1 = 90 + 40 * std::sin((i + 1) * 1.7);
        tris.push_back(At(cx, cy));
        tris.push_back(At(cx + r0 * std::cos(a0), cy + r0 * std::sin(a0)));
        tris.push_back(At(cx + r1 * std::cos(a1), cy + r1 * std::sin(a1)));
    }
    const SWTriRect clip{3, 2, 27, 19};
    Canvas c(36, 26, SWTriFormat888, kNone);
    DrawTriangles(c, tris, clip);
    ExpectOnceWithin(c, clip);
}

TEST(SWTriWatertight, NearlyFlatSharedEdge)
{
    // The shared edge climbs 0.02 pixels over 1000: a slope of 50000 pixels a row, more
    // than 16.16 holds. Its one row is still split exactly where the edge crosses it.
    const SWTriInputVertex left = At(0, 5.99), right = At(1000, 6.01);
    const std::vector<SWTriInputVertex> upper = {left, right, At(500, 0)}, lower = {left, right, At(500, 12)};
    const int64_t y0 = static_cast<int64_t>(left.y * 65536.0), y1 = static_cast<int64_t>(right.y * 65536.0);
    const double crossing = 1000.0 * static_cast<double>(6 * 65536 - y0) / static_cast<double>(y1 - y0);
    const int split = static_cast<int>(std::ceil(crossing));
    ASSERT_GT(split, 400);
    ASSERT_LT(split, 600);

    Canvas both(1000, 12, SWTriFormat888, kNone);
    DrawTriangles(both, upper, SWTriRect{0, 0, 1000, 12});
    DrawTriangles(both, lower, SWTriRect{0, 0, 1000, 12});
    EXPECT_EQ(both.Get(0, 6), kNone);
    for (int x = 1; x < 1000; ++x)
        ASSERT_EQ(both.Get(x, 6), kOnce) << x;

    Canvas alone(1000, 12, SWTriFormat888, kNone);
    DrawTriangles(alone, lower, SWTriRect{0, 0, 1000, 12});
    for (int x = 1; x < 1000; ++x)
        ASSERT_EQ(alone.Get(x, 6), x < split ? kOnce : kNone) << x;
}

} // namespace
} // namespace Brio
