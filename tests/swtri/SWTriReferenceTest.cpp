// The rasterizer against a plain reference: exact rational edge tests with the same
// top-left rule, and barycentric interpolation in double, on seeded random triangles.
#include "swtri/SWTriInternal.h"
#include "tests/swtri/SWTriTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace Brio {
namespace {

using swtri_test::Canvas;
using swtri_test::Texture;

constexpr int kSize = 48;
constexpr uint32_t kUntouched = 0x5A5A5A5A;

struct P {
    int64_t x, y; // 16.16
};

// Whether the centre of pixel (px, py) is inside: strictly inside every edge, or on an
// edge with the interior to its right (a left edge) or below it (a top edge).
bool ReferenceCovers(P a, P b, P c, int px, int py)
{
    auto cross = [](P o, P s, P t) { return (s.x - o.x) * (t.y - o.y) - (s.y - o.y) * (t.x - o.x); };
    const int64_t area = cross(a, b, c);
    if (area == 0)
        return false;
    if (area < 0)
        std::swap(b, c);
    const P p{static_cast<int64_t>(px) * 65536, static_cast<int64_t>(py) * 65536};
    for (const auto& [s, t] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        const int64_t e = cross(s, t, p);
        if (e < 0)
            return false;
        const int64_t dy = t.y - s.y, dx = t.x - s.x;
        if (e == 0 && !(dy < 0 || (dy == 0 && dx > 0)))
            return false;
    }
    return true;
}

// Barycentric interpolation of one value at a pixel centre.
double Interpolate(const P (&p)[3], const double (&value)[3], int px, int py)
{
    const double x = px * 65536.0, y = py * 65536.0;
    auto area = [](double ax, double ay, double bx, double by, double cx, double cy) {
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    };
    const double total = area(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
    const double w0 = area(x, y, p[1].x, p[1].y, p[2].x, p[2].y) / total;
    const double w1 = area(p[0].x, p[0].y, x, y, p[2].x, p[2].y) / total;
    return w0 * value[0] + w1 * value[1] + (1 - w0 - w1) * value[2];
}

// Random triangles inside the canvas on a 1/256 pixel grid, so that floats and 16.16
// hold the vertices exactly; a third of them are slivers and tiny ones.
std::vector<SWTriInputVertex> RandomTriangle(std::mt19937& rng)
{
    std::uniform_int_distribution<int> coord(0, kSize * 256);
    auto at = [](int q) { return static_cast<float>(q) / 256.0f; };
    std::vector<SWTriInputVertex> v(3);
    const int kind = static_cast<int>(rng() % 6);
    int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng), x2, y2;
    if (kind == 0) { // a sliver: the third vertex next to the line through the first two
        const int t = static_cast<int>(rng() % 257);
        x2 = x0 + (x1 - x0) * t / 256 + static_cast<int>(rng() % 5) - 2;
        y2 = y0 + (y1 - y0) * t / 256 + static_cast<int>(rng() % 5) - 2;
    } else if (kind == 1) { // tiny
        x1 = x0 + static_cast<int>(rng() % 512);
        y1 = y0 + static_cast<int>(rng() % 512);
        x2 = x0 + static_cast<int>(rng() % 512);
        y2 = y0 + static_cast<int>(rng() % 512);
    } else if (kind == 2) { // on whole and half pixels, where the fill rule decides
        x0 &= ~127, y0 &= ~127, x1 &= ~127, y1 &= ~127;
        x2 = coord(rng) & ~127;
        y2 = rng() % 2 ? y0 : coord(rng) & ~127;
    } else {
        x2 = coord(rng);
        y2 = coord(rng);
    }
    auto clampc = [](int q) { return std::min(kSize * 256, std::max(0, q)); };
    v[0] = {at(x0), at(y0), 0, 0, 0};
    v[1] = {at(clampc(x1)), at(clampc(y1)), 0, 0, 0};
    v[2] = {at(clampc(x2)), at(clampc(y2)), 0, 0, 0};
    for (auto& p : v) {
        p.u = static_cast<float>(rng() % 4097) / 1024.0f - 1.5f; // some positions off the texture
        p.v = static_cast<float>(rng() % 4097) / 1024.0f - 1.5f;
        p.color = 0xFF000000u | (rng() & 0xFFFFFFu);
    }
    return v;
}

enum class Mode { Gouraud, NearestTexel, TintedTexture };

void CompareWithReference(Mode mode, int count, uint32_t seed)
{
    std::mt19937 rng(seed);
    // Texel (column, row) holds column in blue and row in green.
    Texture numbered(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            numbered.At(x, y) = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
    numbered.Commit();
    Texture white(16, 16);
    const int32_t format = mode == Mode::TintedTexture ? SWTriFormat888 : SWTriFormat8888;
    Canvas canvas(kSize, kSize, format, kUntouched);
    int mismatches = 0;
    for (int n = 0; n < count && mismatches < 10; ++n) {
        const auto tri = RandomTriangle(rng);
        canvas.Fill(kUntouched);
        if (mode == Mode::Gouraud)
            canvas.Draw(tri, nullptr, {255, 255, 255, 255}, false, true);
        else
            canvas.Draw(tri, mode == Mode::NearestTexel ? &numbered.view : &white.view, {255, 255, 255, 255}, false,
                        mode == Mode::TintedTexture);
        const P p[3] = {{static_cast<int64_t>(tri[0].x * 65536.0), static_cast<int64_t>(tri[0].y * 65536.0)},
                        {static_cast<int64_t>(tri[1].x * 65536.0), static_cast<int64_t>(tri[1].y * 65536.0)},
                        {static_cast<int64_t>(tri[2].x * 65536.0), static_cast<int64_t>(tri[2].y * 65536.0)}};
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint32_t got = canvas.Get(x, y);
                const bool covered = ReferenceCovers(p[0], p[1], p[2], x, y);
                if (covered != (got != kUntouched)) {
                    ADD_FAILURE() << "coverage differs at " << x << "," << y << " in triangle " << n << ": ("
                                  << tri[0].x << "," << tri[0].y << ") (" << tri[1].x << "," << tri[1].y << ") ("
                                  << tri[2].x << "," << tri[2].y << ")";
                    ++mismatches;
                    continue;
                }
                if (!covered)
                    continue;
                bool ok = true;
                if (mode == Mode::NearestTexel) {
                    // The texel under the exact position, or its neighbour within the
                    // fixed-point band; positions off the texture clamp to its edge.
                    for (int axis = 0; axis < 2; ++axis) {
                        double value[3];
                        for (int i = 0; i < 3; ++i)
                            value[i] = std::trunc(static_cast<double>(axis ? tri[i].v : tri[i].u) * 16 * 65536);
                        const double t = Interpolate(p, value, x, y) / 65536.0;
                        auto texel = [](double q) { return std::min(15, std::max(0, static_cast<int>(std::floor(q)))); };
                        const int gotTexel = axis ? static_cast<int>((got >> 8) & 0xFF) : static_cast<int>(got & 0xFF);
                        ok = ok && (gotTexel == texel(t - 1.0 / 256) || gotTexel == texel(t + 1.0 / 256));
                    }
                } else {
                    for (int shift : {16, 8, 0}) {
                        double value[3];
                        for (int i = 0; i < 3; ++i)
                            value[i] = static_cast<double>((tri[i].color >> shift) & 0xFF);
                        const double exact = Interpolate(p, value, x, y);
                        const double c = static_cast<double>((got >> shift) & 0xFF);
                        if (mode == Mode::Gouraud) // the interpolant's integer part
                            ok = ok && (c == std::floor(exact - 1.0 / 256) || c == std::floor(exact + 1.0 / 256));
                        else // white texel times the colour, each product truncated
                            ok = ok && c <= exact * 255 / 256 + 1.0 / 256 && c >= exact * 255 / 256 - 2;
                    }
                    ok = ok && (got >> 24) == 0xFF;
                }
                if (!ok) {
                    ADD_FAILURE() << "value 0x" << std::hex << got << std::dec << " at " << x << "," << y
                                  << " in triangle " << n;
                    ++mismatches;
                }
            }
        }
    }
}

TEST(SWTriReference, GouraudCoverageAndColours)
{
    CompareWithReference(Mode::Gouraud, 1500, 11);
}

TEST(SWTriReference, NearestTexels)
{
    CompareWithReference(Mode::NearestTexel, 1500, 22);
}

TEST(SWTriReference, TintedTexture)
{
    CompareWithReference(Mode::TintedTexture, 1000, 33);
}

} // namespace
} // namespace Brio
