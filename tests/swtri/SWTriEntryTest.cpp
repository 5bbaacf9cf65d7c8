// The drawing entry: strips, variant selection, the clip and destination box, pitches,
// unusable input, and the polygon clipper.
#include "swtri/SWTriInternal.h"
#include "tests/swtri/SWTriTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <thread>

namespace Brio {
namespace {

using swtri_test::Canvas;
using swtri_test::Quad;
using swtri_test::Texture;

constexpr SWTriColor kWhite{255, 255, 255, 255};

// Drawn while static objects are built, before anything could fill a table at start-up.
uint32_t DrawAtStartUp()
{
    uint32_t pixel = 0;
    const uint32_t texel = 0xFF123456;
    SWTriTexture tex{&texel, 1, 1, false, false};
    const auto quad = Quad(0, 0, 1, 1);
    SWTriDrawTriangles(quad.data(), 4, &tex, kWhite, 0, SWTriRect{0, 0, 1, 1}, &pixel, 4, 1, 1, SWTriFormat8888,
                       false, false);
    return pixel;
}
const uint32_t g_drawnAtStartUp = DrawAtStartUp();

TEST(SWTriEntry, DrawsBeforeTheTableIsInitialised)
{
    EXPECT_EQ(g_drawnAtStartUp, 0xFF123456u);
}

// A 4 x 4 texture whose texel i holds i in its low byte.
Texture Numbered(int w = 4, int h = 4)
{
    Texture t(w, h);
    for (int i = 0; i < w * h; ++i)
        t.texels[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(i);
    t.Commit();
    return t;
}

TEST(SWTriEntry, StripTrianglesAndCoverage)
{
    Texture tex = Numbered();
    {   // a four-vertex strip is two triangles that fill the quad, last row and column included
        Canvas c(4, 4, SWTriFormat8888);
        c.Draw(Quad(0, 0, 4, 4), &tex.view);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(c.Get(x, y), 0xFF000000u | static_cast<uint32_t>(y * 4 + x)) << x << "," << y;
    }
    {   // three vertices: one triangle, pixel centres on the slanted edge stay out
        Canvas c(4, 4, SWTriFormat8888, 0xDEADBEEF);
        c.Draw({{0, 0, 0, 0, 0}, {4, 0, 1, 0, 0}, {0, 4, 0, 1, 0}}, &tex.view);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(c.Get(x, y), x < 4 - y ? 0xFF000000u | static_cast<uint32_t>(y * 4 + x) : 0xDEADBEEFu)
                    << x << "," << y;
    }
    struct Case {
        const char* name;
        std::vector<SWTriInputVertex> v;
        int drawn;
    } cases[] = {
        {"centres only at (1,1)", {{0.5f, 0.5f, 0, 0, 0}, {2.5f, 0.5f, 0, 0, 0}, {0.5f, 2.5f, 0, 0, 0}}, 1},
        {"within one row interval", {{0, 0.2f, 0, 0, 0}, {3, 0.5f, 0, 0, 0}, {1, 0.9f, 0, 0, 0}}, 0},
        {"collinear", {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {3, 3, 0, 0, 0}}, 0},
        {"two vertices only", {{0, 0, 0, 0, 0}, {4, 4, 0, 0, 0}}, 0},
        {"flat top", {{0, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {2, 2, 0, 0, 0}}, 4 + 2},
    };
    for (const Case& k : cases) {
        Canvas c(4, 4, SWTriFormat8888, 0);
        c.Draw(k.v, &tex.view);
        EXPECT_EQ(16 - c.Count(0), k.drawn) << k.name;
    }
    {   // only the pixel at (1,1) of the first case, and it is texel 0
        Canvas c(4, 4, SWTriFormat8888, 0);
        c.Draw(cases[0].v, &tex.view);
        EXPECT_EQ(c.Get(1, 1), 0xFF000000u);
    }
}

TEST(SWTriEntry, FeatureSelection)
{
    Texture grey(1, 1, 0xFF808080);
    struct Case {
        const char* name;
        SWTriColor colour;
        bool linear;
        int32_t format;
        uint32_t texel;
        uint32_t before;
        uint32_t after;
    } cases[] = {
        {"opaque white draws the texel itself", kWhite, false, SWTriFormat8888, 0xFF808080, 0, 0xFF808080},
        {"alpha 254 selects the global colour", {254, 255, 255, 255}, false, SWTriFormat8888, 0xFF808080, 0, 0xFF7F7F7F},
        {"red 254 selects the global colour", {255, 254, 255, 255}, false, SWTriFormat8888, 0xFF808080, 0, 0xFF7F7F7F},
        {"components are clamped to 255 first", {300, 255, 999, 255}, false, SWTriFormat8888, 0xFF808080, 0, 0xFF808080},
        {"negative components are clamped to 0", {255, -5, 255, 255}, false, SWTriFormat8888, 0xFF808080, 0, 0xFF007F7F},
        {"linear filtering blends even an opaque texture", kWhite, true, SWTriFormat8888, 0xFFFFFFFF, 0, 0xFFFDFDFD},
        {"an unknown format draws as 0x8888", kWhite, false, 0x1234, 0x80FF8000, 0, 0x7FFE8000},
        {"0x888 ignores the destination's alpha", kWhite, false, SWTriFormat888, 0x80FF8000, 0, 0xFF7F4000},
    };
    for (const Case& k : cases) {
        Texture t(1, 1, k.texel);
        Canvas c(3, 3, k.format, k.before);
        c.Draw(Quad(0, 0, 2, 2), &t.view, k.colour, k.linear, false);
        EXPECT_EQ(c.Get(1, 1), k.after) << k.name; // (1,1) samples the texel's centre
    }
}

TEST(SWTriEntry, UntexturedNeedsVertexColours)
{
    const auto quad = Quad(0, 0, 4, 4, 0xFF10C020);
    Canvas c(4, 4, SWTriFormat8888, 0);
    c.Draw(quad, nullptr, kWhite, false, false);
    EXPECT_EQ(c.Count(0), 16);
    c.Draw(quad, nullptr, kWhite, true, true); // linear has no meaning untextured
    EXPECT_EQ(c.Count(0xFF10C020), 16);
}

TEST(SWTriEntry, InterpolatedAlphaStaysWithinItsVertices)
{
    // Alphas 0, 0 and 2: every pixel is at most 2 and so left alone. The truncated steps
    // carry the alpha a fraction below 0 at one pixel next to the first vertex, which
    // must not read as 65535 (drawn opaque).
    Canvas c(64, 64, SWTriFormat888, 0xFF000000);
    c.Draw({{59.3125f, 47.6875f, 0, 0, 0x00FFFFFF}, {58.5f, 8.3125f, 0, 0, 0x00FFFFFF}, {13, 7.125f, 0, 0, 0x02FFFFFF}},
           nullptr, kWhite, false, true);
    EXPECT_EQ(c.Count(0xFF000000), 64 * 64);
}

TEST(SWTriEntry, UnusableTexturesDrawNothing)
{
    const uint32_t texel = 0xFFFFFFFF;
    const SWTriTexture noBits{nullptr, 4, 4, false, false};
    const SWTriTexture noWidth{&texel, 0, 1, false, false};
    const SWTriTexture negativeHeight{&texel, 1, -3, false, false};
    for (const SWTriTexture* t : {&noBits, &noWidth, &negativeHeight}) {
        Canvas c(4, 4, SWTriFormat8888, 0);
        c.Draw(Quad(0, 0, 4, 4), t, kWhite, false, true);
        EXPECT_EQ(c.Count(0), 16);
    }
}

TEST(SWTriEntry, ClipBoxWithinDestination)
{
    Texture white(1, 1);
    {   // the clip rectangle's last column and row are drawn, nothing beyond it
        Canvas c(8, 8, SWTriFormat8888, 0);
        c.Draw(Quad(-10, -10, 20, 20), &white.view, kWhite, SWTriRect{2, 3, 4, 2}, false, false);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(c.Get(x, y), (x >= 2 && x < 6 && y >= 3 && y < 5) ? 0xFFFFFFFFu : 0u) << x << "," << y;
    }
    {   // a clip rectangle larger than the destination is cut to it
        Canvas c(5, 3, SWTriFormat565, 0);
        c.Draw(Quad(-100, -100, 100, 100), &white.view, kWhite, SWTriRect{-50, -50, 1000, 1000}, false, false);
        EXPECT_EQ(c.Count(0xFFFF), 15);
    }
    {   // empty or inverted clip rectangles draw nothing
        Canvas c(4, 4, SWTriFormat8888, 0);
        c.Draw(Quad(0, 0, 4, 4), &white.view, kWhite, SWTriRect{0, 0, 0, 4}, false, false);
        c.Draw(Quad(0, 0, 4, 4), &white.view, kWhite, SWTriRect{3, 3, -2, -2}, false, false);
        c.Draw(Quad(0, 0, 4, 4), &white.view, kWhite, SWTriRect{4, 0, 4, 4}, false, false);
        EXPECT_EQ(c.Count(0), 16);
    }
}

TEST(SWTriEntry, Pitches)
{
    Texture tex = Numbered(2, 2);
    const auto quad = Quad(0, 0, 2, 2);
    auto at = [](const std::vector<uint8_t>& b, size_t offset) {
        uint32_t v;
        std::memcpy(&v, b.data() + offset, 4);
        return v;
    };
    {   // an odd pitch steps by whole pixels: 11 bytes behave as 8
        std::vector<uint8_t> b(64, 0);
        SWTriDrawTriangles(quad.data(), 4, &tex.view, kWhite, 0, SWTriRect{0, 0, 2, 2}, b.data(), 11, 2, 2,
                           SWTriFormat8888, false, false);
        EXPECT_EQ(at(b, 0), 0xFF000000u);
        EXPECT_EQ(at(b, 4), 0xFF000001u);
        EXPECT_EQ(at(b, 8), 0xFF000002u);
        EXPECT_EQ(at(b, 12), 0xFF000003u);
        EXPECT_EQ(at(b, 16), 0u);
    }
    {   // a negative pitch walks upwards from the given row
        std::vector<uint8_t> b(16, 0);
        SWTriDrawTriangles(quad.data(), 4, &tex.view, kWhite, 0, SWTriRect{0, 0, 2, 2}, b.data() + 8, -8, 2, 2,
                           SWTriFormat8888, false, false);
        EXPECT_EQ(at(b, 8), 0xFF000000u);
        EXPECT_EQ(at(b, 12), 0xFF000001u);
        EXPECT_EQ(at(b, 0), 0xFF000002u);
        EXPECT_EQ(at(b, 4), 0xFF000003u);
    }
    {   // 16-bit: 5 bytes behave as 4; a wider pitch leaves the gap alone
        std::vector<uint8_t> b(16, 0xAA);
        SWTriDrawTriangles(quad.data(), 4, &tex.view, kWhite, 0, SWTriRect{0, 0, 2, 2}, b.data(), 5, 2, 2,
                           SWTriFormat565, false, false);
        EXPECT_EQ(b[8], 0xAA);
        std::vector<uint8_t> w(16, 0xAA);
        SWTriDrawTriangles(quad.data(), 4, &tex.view, kWhite, 0, SWTriRect{0, 0, 2, 2}, w.data(), 6, 2, 2,
                           SWTriFormat565, false, false);
        EXPECT_EQ(w[4], 0xAA);
        EXPECT_EQ(w[5], 0xAA);
        EXPECT_EQ(w[10], 0xAA);
    }
}

TEST(SWTriEntry, NonFiniteVerticesSkipTheirTriangles)
{
    Texture white(1, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        auto strip = Quad(0, 0, 4, 4);
        strip[3].x = bad; // only the second triangle (1, 3, 2) uses it
        Canvas c(4, 4, SWTriFormat8888, 0);
        c.Draw(strip, &white.view);
        EXPECT_EQ(c.Get(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(c.Get(3, 3), 0u);
        auto texcoords = Quad(0, 0, 4, 4);
        texcoords[0].u = bad; // the first triangle; untextured drawing would not care
        c.Fill(0);
        c.Draw(texcoords, &white.view);
        EXPECT_EQ(c.Get(0, 0), 0u);
        EXPECT_EQ(c.Get(3, 3), 0xFFFFFFFFu);
    }
    {   // huge but finite vertices are clipped like any other
        Canvas c(4, 4, SWTriFormat8888, 0);
        c.Draw(Quad(-3e38f, -3e38f, 3e38f, 3e38f), &white.view);
        EXPECT_EQ(c.Count(0xFFFFFFFF), 16);
    }
}

TEST(SWTriEntry, NearestFetchesStayInTheirRow)
{
    // Two rows of two texels; u runs from -0.5 to 1.5 texture widths over 8 pixels.
    Texture tex(2, 2);
    tex.At(0, 0) = 0xFF000001;
    tex.At(1, 0) = 0xFF000002;
    tex.At(0, 1) = 0xFF000003;
    tex.At(1, 1) = 0xFF000004;
    tex.Commit();
    Canvas c(8, 2, SWTriFormat8888, 0);
    c.Draw(Quad(0, 0, 8, 2, 0xFFFFFFFF, -0.5f, 0, 1.5f, 1), &tex.view);
    const uint32_t row0[8] = {1, 1, 1, 1, 2, 2, 2, 2};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(c.Get(x, 0), 0xFF000000u | row0[x]) << x;
        EXPECT_EQ(c.Get(x, 1), 0xFF000000u | (row0[x] + 2)) << x;
    }
}

TEST(SWTriEntry, FilteredNeighboursOutsideAreTransparent)
{
    // A 4 x 4 opaque texture, texel i holding 4 * i in blue; one pixel drawn so that its
    // centre samples u = 4.0 (the right edge), v = 1.5 (the centre of row 1).
    Texture tex(4, 4);
    for (int i = 0; i < 16; ++i)
        tex.texels[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(4 * i);
    tex.Commit();
    Canvas c(3, 3, SWTriFormat888, 0xFF000000);
    // One texel per pixel, texel u = 3 + x and v = 0.5 + y at pixel centres.
    c.Draw(Quad(0, 0, 3, 3, 0xFFFFFFFF, 0.75f, 0.125f, 1.5f, 0.875f), &tex.view, kWhite, true, false);
    // Texel 7 (blue 28) alone, weight 127: F = 28 * 127 / 256 = 13; 0x888 blend over black adds F.
    EXPECT_EQ(c.Get(1, 1), 0xFF00000Du);
}

TEST(SWTriEntry, ConcurrentDrawsAreIndependent)
{
    Texture tex = Numbered();
    const auto fan = std::vector<SWTriInputVertex>{
        {-5, -3, 0, 0, 0}, {40, 2, 1, 0, 0}, {3, 45, 0, 1, 0}, {50, 50, 1, 1, 0}, {-9, 30, 0.5f, 1, 0}};
    Canvas expected(32, 32, SWTriFormat565, 0);
    expected.Draw(fan, &tex.view, kWhite, SWTriRect{1, 2, 29, 27}, true, false);
    auto work = [&](bool& same) {
        same = true;
        for (int i = 0; i < 200; ++i) {
            Canvas c(32, 32, SWTriFormat565, 0);
            c.Draw(fan, &tex.view, kWhite, SWTriRect{1, 2, 29, 27}, true, false);
            same = same && c.bytes == expected.bytes;
        }
    };
    bool a = false, b = false;
    std::thread t1(work, std::ref(a)), t2(work, std::ref(b));
    t1.join();
    t2.join();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

// The clipper on its own.

std::vector<SWTriInputVertex> Clip(const std::vector<SWTriInputVertex>& tri, float xmin, float xmax, float ymin,
                                   float ymax, SWTriClipPool& pool)
{
    const SWTriInputVertex* t[3] = {&tri[0], &tri[1], &tri[2]};
    const SWTriInputVertex* out[SWTriClipCapacity];
    const unsigned n = SWTriClipPolygon(t, out, pool, xmin, xmax, ymin, ymax);
    std::vector<SWTriInputVertex> r;
    for (unsigned i = 0; i < n; ++i)
        r.push_back(*out[i]);
    EXPECT_EQ(out[n], nullptr);
    return r;
}

bool Same(const SWTriInputVertex& a, const SWTriInputVertex& b)
{
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}

TEST(SWTriClip, Polygons)
{
    SWTriClipPool pool;
    const std::vector<SWTriInputVertex> inside = {{1, 1, 0.1f, 0.2f, 1}, {5, 2, 0.3f, 0.4f, 2}, {2, 6, 0.5f, 0.6f, 3}};
    auto r = Clip(inside, 0, 10, 0, 10, pool);
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Same(r[i], inside[i]));
    EXPECT_EQ(pool.used, 0u);

    EXPECT_TRUE(Clip({{-5, 1, 0, 0, 0}, {-1, 2, 0, 0, 0}, {-3, 6, 0, 0, 0}}, 0, 10, 0, 10, pool).empty());
    EXPECT_TRUE(Clip({{1, 11, 0, 0, 0}, {5, 12, 0, 0, 0}, {2, 16, 0, 0, 0}}, 0, 10, 0, 10, pool).empty());

    // On the bound is inside; one corner touching gives three copies of it.
    r = Clip({{0, 5, 0, 0, 7}, {-4, 2, 0, 0, 0}, {-4, 8, 0, 0, 0}}, 0, 10, 0, 10, pool);
    ASSERT_EQ(r.size(), 3u);
    for (const auto& v : r) {
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 5.0f);
    }

    // One vertex beyond the left side: the two inside ones and two new ones, in order.
    r = Clip({{-2, 0, 0, 0, 0xFF000000}, {4, 0, 1, 0, 0}, {4, 6, 1, 1, 0}}, 0, 10, -1, 10, pool);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].x, 0.0f);
    EXPECT_EQ(r[0].y, 0.0f);
    EXPECT_EQ(r[0].color, 0xAA000000u); // two thirds of the way from 255 to 0, truncated: 170
    EXPECT_EQ(r[1].x, 4.0f);
    EXPECT_EQ(r[2].y, 6.0f);
    EXPECT_EQ(r[3].x, 0.0f);
    EXPECT_EQ(r[3].y, 2.0f);

    // A triangle larger than the rectangle leaves exactly its corners.
    r = Clip({{-100, -100, 0, 0, 0}, {300, -100, 0, 0, 0}, {-100, 300, 0, 0, 0}}, 0, 31, 0, 17, pool);
    std::set<std::pair<float, float>> corners;
    for (const auto& v : r)
        corners.insert({v.x, v.y});
    EXPECT_EQ(corners, (std::set<std::pair<float, float>>{{0, 0}, {31, 0}, {0, 17}, {31, 17}}));

    // Channels interpolate by truncation: halfway from 255 to 0 is 127.
    r = Clip({{-1, 0, 0, 0, 0xFFFFFFFF}, {1, 0, 0, 0, 0}, {1, 2, 0, 0, 0}}, 0, 10, -1, 10, pool);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].color, 0x7F7F7F7Fu);
}

} // namespace
} // namespace Brio
