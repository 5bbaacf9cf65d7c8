// Rotated and stretched blits into memory images: the worked results as one table,
// the output against float references, the filtered resampler against a plain
// two-buffer reading of its rules, and the clip and refusal rules.
#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelKernels.h"
#include "tests/framework/graphics/FilteredStretchReference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Brio {
namespace {

std::unique_ptr<MemoryImage> Image(int w, int h, const std::function<uint32_t(int, int)>& pixel)
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y * w + x)] = pixel(x, y);
    image->SetBits(pixels.data(), w, h, true);
    return image;
}

std::unique_ptr<MemoryImage> Filled(int w, int h, uint32_t pixel)
{
    return Image(w, h, [pixel](int, int) { return pixel; });
}

std::vector<uint32_t> PixelsOf(MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + image.mWidth * image.mHeight);
}

int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// A smooth source whose neighbouring pixels still differ: red follows x, green y.
uint32_t Gradient(int x, int y, uint32_t alpha = 255)
{
    return alpha << 24 | uint32_t(20 + 9 * x) << 16 | uint32_t(30 + 11 * y) << 8 | uint32_t((x * y) % 200 + 20);
}

// ---------------------------------------------------------------------------

struct Worked
{
    const char* what;
    std::function<std::vector<double>()> got;
    std::vector<double> want;
};

std::vector<double> Values(const FRect& r) { return {r.mX, r.mY, r.mWidth, r.mHeight}; }

// The changed area of a canvas: left, right, top and bottom column or row, and the count.
std::vector<double> ChangedArea(MemoryImage& canvas, uint32_t background)
{
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, count = 0;
    const uint32_t* bits = canvas.GetBits();
    for (int y = 0; y < canvas.mHeight; ++y)
        for (int x = 0; x < canvas.mWidth; ++x)
            if (bits[y * canvas.mWidth + x] != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++count;
            }
    return {double(left), double(right), double(top), double(bottom), double(count)};
}

std::vector<double> RowOf(MemoryImage& image)
{
    std::vector<double> out;
    for (uint32_t p : PixelsOf(image))
        out.push_back(double(p));
    return out;
}

TEST(TransformedBlit, WorkedResults)
{
    const Rect everywhere(0, 0, 1000, 1000);
    const Worked cases[] = {
        {"overlap", [] { return Values(FRect(0, 0, 10, 10).Intersection(FRect(5, 5, 10, 10))); }, {5, 5, 5, 5}},
        {"touching rectangles overlap with width 0",
            [] { return Values(FRect(0, 0, 10, 10).Intersection(FRect(10, 2, 5, 5))); }, {10, 2, 0, 5}},
        {"disjoint rectangles", [] { return Values(FRect(0, 0, 10, 10).Intersection(FRect(11, 0, 5, 5))); },
            {0, 0, 0, 0}},
        {"rotation by 0 covers columns 11 to 40 and rows 20 to 34",
            [] {
                auto canvas = Filled(64, 48, 0xFF000000);
                auto source = Filled(32, 16, 0xFFFFFFFF);
                canvas->BltRotated(source.get(), 10.0f, 20.0f, Rect(0, 0, 32, 16), Rect(0, 0, 64, 48), Color::White,
                    0, 0.0, 0.0f, 0.0f);
                return ChangedArea(*canvas, 0xFF000000);
            },
            {11, 40, 20, 34, 30 * 15}},
        {"rotation by 0 shows source columns 1 to 30 of rows 0 to 14",
            [] {
                auto canvas = Filled(64, 48, 0xFF000000);
                auto source = Image(32, 16, [](int x, int y) { return 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 16) << 8; });
                canvas->BltRotated(source.get(), 10.0f, 20.0f, Rect(0, 0, 32, 16), Rect(0, 0, 64, 48), Color::White,
                    0, 0.0, 0.0f, 0.0f);
                // Weight 254 of 256 on the top-left texel: (c * 254) >> 8.
                uint32_t first = canvas->GetBits()[20 * 64 + 11], last = canvas->GetBits()[34 * 64 + 40];
                return std::vector<double>{double(Channel(first, 16)), double(Channel(first, 8)),
                    double(Channel(last, 16)), double(Channel(last, 8))};
            },
            {(8 * 254) >> 8, 0, (240 * 254) >> 8, (224 * 254) >> 8}},
        {"a quarter turn about the centre stands 16 wide and 32 high where the source was",
            [&] {
                FRect r;
                GetRotatedBounds(20.0f, 20.0f, Rect(0, 0, 32, 16), everywhere, M_PI / 2, r, 16.0f, 8.0f);
                return std::vector<double>{std::round(r.mWidth), std::round(r.mHeight),
                    std::round(r.mX + r.mWidth / 2), std::round(r.mY + r.mHeight / 2)};
            },
            {16, 32, 36, 28}},
        {"a rotated box outside the clip has no bounds",
            [] {
                FRect r;
                return std::vector<double>{double(GetRotatedBounds(100.0f, 100.0f, Rect(0, 0, 8, 8),
                    Rect(0, 0, 50, 50), 0.5, r, 4.0f, 4.0f))};
            },
            {0}},
        {"3 to 5 enlargement mixes neighbours 128 to 129",
            [] {
                auto canvas = Filled(5, 1, 0xFF000000);
                std::vector<uint32_t> row = {0xFF00C800, 0xFFFFC800, 0xFF00C800};
                auto source = Image(3, 1, [&](int x, int) { return row[size_t(x)]; });
                canvas->StretchBlt(source.get(), Rect(0, 0, 5, 1), Rect(0, 0, 3, 1), Rect(0, 0, 5, 1), Color::White,
                    0, false);
                return RowOf(*canvas);
            },
            // red 255 * 129 / 257 = 128 and 255 * 128 / 257 = 127, green 200; then
            // composed at alpha 255: c * 255 >> 8.
            {double(0xFF00C700u), double(0xFF7FC700u), double(0xFFFEC700u), double(0xFF7EC700u),
                double(0xFF00C700u)}},
        {"4 to 2 reduction averages pairs at 128 each",
            [] {
                auto canvas = Filled(2, 1, 0xFF000000);
                std::vector<uint32_t> row = {0xFF00C800, 0xFFFFC800, 0xFFFFC800, 0xFF00C800};
                auto source = Image(4, 1, [&](int x, int) { return row[size_t(x)]; });
                canvas->StretchBlt(source.get(), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Color::White,
                    0, false);
                return RowOf(*canvas);
            },
            {double(0xFF7EC700u), double(0xFF7EC700u)}},
        {"a clip cutting the left half starts the source at its middle",
            [] {
                FRect f;
                Rect c;
                GetStretchClip(Rect(0, 0, 8, 8), Rect(8, 0, 8, 16), Rect(0, 0, 16, 16), f, c);
                return Values(f);
            },
            {4, 0, 4, 8}},
        {"mirrored, the same clip keeps the source at its left",
            [] {
                FRect f;
                Rect c;
                GetStretchClipMirror(Rect(0, 0, 8, 8), Rect(8, 0, 8, 16), Rect(0, 0, 16, 16), f, c);
                return Values(f);
            },
            {0, 0, 4, 8}},
        {"a stretch wholly outside the clip draws nothing",
            [] {
                FRect f;
                Rect c;
                return std::vector<double>{double(GetStretchClip(Rect(0, 0, 8, 8), Rect(20, 0, 8, 8), Rect(0, 0, 16, 16), f, c))};
            },
            {0}},
    };
    for (const Worked& c : cases) {
        std::vector<double> got = c.got();
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-4) << c.what << " [" << i << "]";
    }
}

// ---------------------------------------------------------------------------
// Float references

struct Rgba
{
    double r, g, b, a; // premultiplied, 0..255
};

Rgba Premultiplied(uint32_t p)
{
    double a = (p >> 24) / 255.0;
    return {Channel(p, 16) * a, Channel(p, 8) * a, Channel(p, 0) * a, double(p >> 24)};
}

int MaxChannelDifference(uint32_t p, const Rgba& want)
{
    int worst = 0;
    const double channels[3] = {want.r, want.g, want.b};
    for (int i = 0; i < 3; ++i)
        worst = std::max(worst, static_cast<int>(std::lround(std::fabs(Channel(p, 16 - 8 * i) - channels[i]))));
    return worst;
}

TEST(TransformedBlit, RotatedMatchesAFloatReference)
{
    // Opaque on the left, half transparent on the right, so the weights must carry
    // the texels' alpha.
    const int S = 24, T = 16;
    auto source = Image(S, T, [](int x, int y) { return Gradient(x, y, x < 14 ? 255 : 128); });
    const uint32_t background = 0xFF604020;
    struct Case
    {
        double angle;
        Color colour;
        int mode;
    };
    const Case cases[] = {
        {0.3, Color::White, 0}, {1.1, Color::White, 0}, {2.5, Color::White, 0}, {-0.8, Color::White, 0},
        {0.7, Color(200, 120, 255, 160), 0}, {-2.2, Color::White, 1}, {1.9, Color(90, 200, 40, 200), 1},
    };
    const float x = 20.5f, y = 14.25f, cx = 11.0f, cy = 7.5f;
    for (const Case& c : cases) {
        auto canvas = Filled(64, 56, background);
        canvas->BltRotated(source.get(), x, y, Rect(0, 0, S, T), Rect(0, 0, 64, 56), c.colour, c.mode, c.angle, cx, cy);
        const uint32_t* out = canvas->GetBits();
        double cs = std::cos(c.angle), sn = std::sin(c.angle);
        int compared = 0, worst = 0;
        for (int Y = 0; Y < 56; ++Y)
            for (int X = 0; X < 64; ++X) {
                double dx = X - cx - x, dy = Y - cy - y;
                double u = cx + dx * cs - dy * sn, v = cy + dx * sn + dy * cs;
                uint32_t got = out[Y * 64 + X];
                if (u < -0.01 || v < -0.01 || u > S - 1 + 0.01 || v > T - 1 + 0.01) {
                    ASSERT_EQ(got, background) << c.angle << " at " << X << "," << Y;
                    continue;
                }
                if (u < 1 || v < 1 || u > S - 3 || v > T - 3)
                    continue; // the spans' margins, which differ by direction, decide these
                int ix = int(u), iy = int(v);
                double fu = u - ix, fv = v - iy;
                Rgba s{0, 0, 0, 0};
                const double w[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
                const int ox[4] = {0, 1, 0, 1}, oy[4] = {0, 0, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    Rgba t = Premultiplied(Gradient(ix + ox[k], iy + oy[k], ix + ox[k] < 14 ? 255 : 128));
                    s = {s.r + w[k] * t.r, s.g + w[k] * t.g, s.b + w[k] * t.b, s.a + w[k] * t.a};
                }
                double ca = c.colour.mAlpha / 255.0;
                Rgba tint{c.colour.mRed / 255.0, c.colour.mGreen / 255.0, c.colour.mBlue / 255.0, ca};
                Rgba d = Premultiplied(background), want;
                if (c.mode == 0) {
                    double a = s.a / 255.0 * ca;
                    want = {s.r * tint.r * ca + d.r * (1 - a), s.g * tint.g * ca + d.g * (1 - a),
                        s.b * tint.b * ca + d.b * (1 - a), 255};
                } else {
                    want = {std::min(255.0, d.r + s.r * tint.r * ca), std::min(255.0, d.g + s.g * tint.g * ca),
                        std::min(255.0, d.b + s.b * tint.b * ca), 255};
                }
                worst = std::max(worst, MaxChannelDifference(got, want));
                ++compared;
            }
        EXPECT_GT(compared, 150) << c.angle;
        // 8-bit weights and the opaque snap above 250/256 cost a few steps of 255.
        EXPECT_LE(worst, 5) << "angle " << c.angle << " mode " << c.mode;
    }
}

// One axis of the filtered stretch as an ideal filter: area average when reducing,
// linear between the end pixels' centres when enlarging.
std::vector<std::vector<double>> AxisWeights(int dest, double from, double size, int sourceLength)
{
    std::vector<std::vector<double>> w(static_cast<size_t>(dest), std::vector<double>(size_t(sourceLength), 0.0));
    for (int j = 0; j < dest; ++j) {
        auto& row = w[size_t(j)];
        if (dest <= size) {
            double a = from + j * size / dest, b = from + (j + 1) * size / dest;
            for (int i = int(std::floor(a)); i < b; ++i)
                row[size_t(i)] = (std::min(b, i + 1.0) - std::max(a, double(i))) * dest / size;
        } else {
            double p = from + j * (size - 1) / (dest - 1);
            int ip = int(p);
            row[size_t(ip)] += 1 - (p - ip);
            if (p > ip)
                row[size_t(ip + 1)] += p - ip;
        }
    }
    return w;
}

TEST(TransformedBlit, StretchedMatchesAFloatReference)
{
    struct Case
    {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {{12, 8, 30, 20}, {30, 20, 12, 8}, {10, 16, 16, 12}, {20, 16, 16, 16}, {16, 8, 32, 16}};
    for (const Case& c : cases) {
        auto source = Image(c.sw, c.sh, [](int x, int y) { return Gradient(x, y); });
        for (bool fast : {false, true}) {
            auto canvas = Filled(c.dw, c.dh, 0xFF000000);
            canvas->StretchBlt(source.get(), Rect(0, 0, c.dw, c.dh), Rect(0, 0, c.sw, c.sh), Rect(0, 0, c.dw, c.dh),
                Color::White, 0, fast);
            auto wx = AxisWeights(c.dw, 0, c.sw, c.sw), wy = AxisWeights(c.dh, 0, c.sh, c.sh);
            int worst = 0;
            for (int j = 0; j < c.dh; ++j)
                for (int i = 0; i < c.dw; ++i) {
                    Rgba want{0, 0, 0, 255};
                    if (fast) {
                        // Where a sample falls exactly on a pixel edge, the repeated float
                        // addition of the walk may land just before it.
                        auto nearest = [&](int i2, int j2) {
                            return MaxChannelDifference(canvas->GetBits()[j * c.dw + i],
                                Premultiplied(Gradient(std::max(i2, 0), std::max(j2, 0))));
                        };
                        int px = i * c.sw / c.dw, py = j * c.sh / c.dh;
                        bool edgeX = i * c.sw % c.dw == 0, edgeY = j * c.sh % c.dh == 0;
                        int best = nearest(px, py);
                        for (int ex = 0; ex <= int(edgeX); ++ex)
                            for (int ey = 0; ey <= int(edgeY); ++ey)
                                best = std::min(best, nearest(px - ex, py - ey));
                        worst = std::max(worst, best);
                        continue;
                    } else {
                        for (int sy = 0; sy < c.sh; ++sy)
                            for (int sx = 0; sx < c.sw; ++sx) {
                                double w = wx[size_t(i)][size_t(sx)] * wy[size_t(j)][size_t(sy)];
                                if (w == 0)
                                    continue;
                                Rgba p = Premultiplied(Gradient(sx, sy));
                                want = {want.r + w * p.r, want.g + w * p.g, want.b + w * p.b, 255};
                            }
                    }
                    worst = std::max(worst, MaxChannelDifference(canvas->GetBits()[j * c.dw + i], want));
                }
            // The nearest sample lands on the very pixel, off by the final (c * 255) >> 8
            // only. Filtering adds its integer weights: each truncated weight gives away
            // under 1/257 of a pixel, a few of them per pixel when reducing.
            bool reduces = c.dw < c.sw || c.dh < c.sh;
            EXPECT_LE(worst, fast ? 1 : reduces ? 6 : 2)
                << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " fast " << fast;
        }
    }
}

// ---------------------------------------------------------------------------

// With the 32-byte kernels and without, over canvases of every kind of alpha: one
// half transparent (the composition's alpha rule), one opaque (the vector rows) and
// one opaque but for scattered pixels (vector groups that fall back pixel by pixel).
TEST(TransformedBlit, FilteredStretchFollowsItsRulesCallAfterCall)
{
    struct WideSetting
    {
        bool was = Kernels::SetWideVectors(true);
        ~WideSetting() { Kernels::SetWideVectors(was); }
    } restore;
    auto alphaSource = Image(23, 17, [](int x, int y) { return Gradient(x, y, uint32_t((x * 37 + y * 11) % 256)); });
    auto opaqueSource = Image(23, 17, [](int x, int y) { return Gradient(x, y); });
    auto wideSource = Image(301, 97, [](int x, int y) { return Gradient(x % 26, y % 20, uint32_t((x * 5 + y * 3) % 256)); });
    auto palettised = Image(9, 7, [](int x, int y) { return Gradient(x % 3, y % 2, x == 4 ? 0 : 255); });
    ASSERT_TRUE(palettised->Palettize());
    struct Case
    {
        MemoryImage* source;
        Rect srcRect, dest, clip;
    };
    const Rect all(0, 0, 150, 60);
    const Case cases[] = {
        {alphaSource.get(), Rect(0, 0, 23, 17), Rect(1, 2, 50, 40), all},             // enlarge both
        {alphaSource.get(), Rect(0, 0, 23, 17), Rect(3, 1, 9, 7), all},               // reduce both
        {alphaSource.get(), Rect(2, 3, 15, 11), Rect(0, 0, 40, 6), all},              // wider, lower
        {alphaSource.get(), Rect(0, 0, 23, 17), Rect(0, 0, 11, 45), all},             // narrower, taller
        {alphaSource.get(), Rect(0, 0, 23, 17), Rect(-7, -5, 57, 31), Rect(4, 3, 30, 20)}, // clipped, fractional
        {alphaSource.get(), Rect(5, 0, 1, 17), Rect(0, 0, 13, 9), all},               // one column widened
        {palettised.get(), Rect(0, 0, 9, 7), Rect(0, 0, 31, 5), all},
        {alphaSource.get(), Rect(0, 0, 23, 17), Rect(0, 0, 60, 50), all},
        {alphaSource.get(), Rect(0, 0, 23, 17), Rect(3, 2, 141, 51), all},            // long rows, odd width
        {wideSource.get(), Rect(0, 0, 301, 97), Rect(5, 3, 137, 41), all},            // long rows reduced
        {wideSource.get(), Rect(7, 4, 290, 90), Rect(-11, -2, 170, 70), Rect(2, 1, 139, 57)},
        {opaqueSource.get(), Rect(0, 0, 23, 17), Rect(1, 1, 57, 45), all},
        {opaqueSource.get(), Rect(0, 0, 23, 17), Rect(2, 0, 17, 13), all},
    };
    const std::function<uint32_t(int, int)> canvases[] = {
        [](int x, int y) { return Gradient(y, x, uint32_t(x * 4 % 240)); },
        [](int x, int y) { return Gradient(y, x); },
        [](int x, int y) { return Gradient(y, x, (x * 7 + y) % 11 == 0 ? 90u : 255u); },
    };
    for (const bool wide : {true, false}) {
        Kernels::SetWideVectors(wide);
        for (const auto& canvas : canvases)
            for (const Case& c : cases) {
                auto ours = Image(150, 60, canvas);
                auto rules = Image(150, 60, canvas);
                ours->StretchBlt(c.source, c.dest, c.srcRect, c.clip, Color::White, 0, false);
                FRect f;
                Rect clipped;
                ASSERT_TRUE(GetStretchClip(c.srcRect, c.clip, c.dest, f, clipped));
                reference::FilteredByTheRules(*c.source, *rules, clipped, f);
                EXPECT_EQ(PixelsOf(*ours), PixelsOf(*rules))
                    << c.dest.mWidth << "x" << c.dest.mHeight << (wide ? " wide" : " narrow") << " canvas "
                    << (&canvas - canvases);
            }
    }
    EXPECT_TRUE(palettised->IsPalettized()) << "the source keeps its palette";
}

TEST(TransformedBlit, NearestStretchFollowsItsRules)
{
    // Opaque, transparent and partly transparent source pixels over a canvas whose
    // alpha runs from 0 to 236.
    auto source = Image(13, 9, [](int x, int y) { return Gradient(x, y, x % 3 == 0 ? 255 : x % 3 == 1 ? 0 : 90); });
    const Rect dest(-3, 2, 47, 30), clip(0, 0, 40, 40);
    auto ours = Image(40, 40, [](int x, int y) { return Gradient(y, x, uint32_t(x * 6)); });
    auto rules = Image(40, 40, [](int x, int y) { return Gradient(y, x, uint32_t(x * 6)); });
    ours->StretchBlt(source.get(), dest, Rect(0, 0, 13, 9), clip, Color::White, 0, true);
    FRect f;
    Rect c;
    ASSERT_TRUE(GetStretchClip(Rect(0, 0, 13, 9), clip, dest, f, c));
    uint32_t* out = rules->GetBits();
    const uint32_t* src = source->GetBits();
    float v = f.mY;
    for (int j = 0; j < c.mHeight; ++j, v += f.mHeight / float(c.mHeight)) {
        float u = f.mX;
        for (int i = 0; i < c.mWidth; ++i, u += f.mWidth / float(c.mWidth)) {
            uint32_t s = src[int(v) * 13 + int(u)], sa = s >> 24;
            uint32_t& d = out[(c.mY + j) * 40 + c.mX + i];
            if (!sa)
                continue;
            uint32_t dA = d >> 24, nA = dA + ((255 - dA) * sa) / 255, share = (sa * 255) / nA, result = nA << 24;
            for (int k = 0; k < 24; k += 8)
                result |= (((((d >> k) & 0xFF) * (256 - share)) >> 8) + ((((s >> k) & 0xFF) * share) >> 8)) << k;
            d = result;
        }
    }
    EXPECT_EQ(PixelsOf(*ours), PixelsOf(*rules));
}

// ---------------------------------------------------------------------------
// Clip and refusals

using Draw = std::function<void(MemoryImage& canvas, MemoryImage& source, const Rect& srcRect, const Rect& clip, int mode)>;

struct Kind
{
    const char* what;
    Draw draw;
    bool readsSourceRect = true;
};

// Two triangles covering the whole 40 x 40 canvas with the whole texture.
const TriVertex kCanvasQuad[2][3] = {
    {{-1, -1, 0, 0, 0}, {41, -1, 1, 0, 0}, {-1, 41, 0, 1, 0}},
    {{41, -1, 1, 0, 0}, {41, 41, 1, 1, 0}, {-1, 41, 0, 1, 0}},
};

std::vector<Kind> Kinds()
{
    return {
        {"rotated",
            [](MemoryImage& d, MemoryImage& s, const Rect& r, const Rect& clip, int mode) {
                d.BltRotated(&s, 2.0f, 1.0f, r, clip, Color::White, mode, 0.4, 10.0f, 10.0f);
            }},
        {"rotated with colour",
            [](MemoryImage& d, MemoryImage& s, const Rect& r, const Rect& clip, int mode) {
                d.BltRotated(&s, 2.0f, 1.0f, r, clip, Color(100, 200, 50, 180), mode, -2.0, 10.0f, 10.0f);
            }},
        {"float position",
            [](MemoryImage& d, MemoryImage& s, const Rect& r, const Rect& clip, int mode) {
                d.BltF(&s, 3.5f, 2.25f, r, clip, Color::White, mode);
            }},
        {"nearest stretch",
            [](MemoryImage& d, MemoryImage& s, const Rect& r, const Rect& clip, int mode) {
                d.StretchBlt(&s, Rect(-5, -3, 52, 47), r, clip, Color::White, mode, true);
            }},
        {"filtered stretch",
            [](MemoryImage& d, MemoryImage& s, const Rect& r, const Rect& clip, int mode) {
                d.StretchBlt(&s, Rect(-5, -3, 52, 47), r, clip, Color::White, mode, false);
            }},
        {"filtered reduction",
            [](MemoryImage& d, MemoryImage& s, const Rect& r, const Rect& clip, int mode) {
                d.StretchBlt(&s, Rect(12, 14, 11, 7), r, clip, Color::White, mode, false);
            }},
        {"matrix",
            [](MemoryImage& d, MemoryImage& s, const Rect& r, const Rect& clip, int mode) {
                Matrix3 m;
                m.Scale(2.5f, 2.0f);
                m.RotateRad(0.3f);
                d.BltMatrix(&s, 20.0f, 20.0f, m, clip, Color::White, mode, r, true);
            }},
        {"triangles",
            [](MemoryImage& d, MemoryImage& s, const Rect&, const Rect& clip, int mode) {
                d.BltTrianglesTex(&s, kCanvasQuad, 2, clip, Color(255, 255, 255, 200), mode, 0.0f, 0.0f, false);
            },
            false},
    };
}

TEST(TransformedBlit, NothingOutsideTheClipChanges)
{
    auto source = Image(20, 20, [](int x, int y) { return Gradient(x, y, 200); });
    const Rect clip(10, 12, 15, 9);
    for (const Kind& k : Kinds())
        for (int mode : {0, 1}) {
            auto canvas = Filled(40, 40, 0xFF102030);
            k.draw(*canvas, *source, Rect(0, 0, 20, 20), clip, mode);
            int inside = 0;
            const uint32_t* bits = canvas->GetBits();
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    bool changed = bits[y * 40 + x] != 0xFF102030;
                    if (clip.Contains(x, y))
                        inside += changed;
                    else
                        ASSERT_FALSE(changed) << k.what << " mode " << mode << " at " << x << "," << y;
                }
            EXPECT_GT(inside, 0) << k.what << " mode " << mode;
        }
}

TEST(TransformedBlit, RefusedRequestsDrawNothing)
{
    auto source = Image(20, 20, [](int x, int y) { return Gradient(x, y); });
    struct Refusal
    {
        const char* what;
        Rect srcRect;
        int mode;
    };
    const Refusal refusals[] = {
        {"source rectangle left of the image", Rect(-1, 0, 20, 20), 0},
        {"source rectangle past the right edge", Rect(1, 0, 20, 20), 0},
        {"source rectangle below the image", Rect(0, 5, 20, 16), 1},
        {"empty source rectangle", Rect(0, 0, 0, 20), 0},
        {"draw mode 2", Rect(0, 0, 20, 20), 2},
        {"negative draw mode", Rect(0, 0, 20, 20), -1},
    };
    for (const Kind& k : Kinds())
        for (const Refusal& r : refusals) {
            if (!k.readsSourceRect && (r.mode == 0 || r.mode == 1))
                continue;
            auto canvas = Filled(40, 40, 0xFF102030);
            k.draw(*canvas, *source, r.srcRect, Rect(0, 0, 40, 40), r.mode);
            EXPECT_EQ(PixelsOf(*canvas), PixelsOf(*Filled(40, 40, 0xFF102030))) << k.what << ": " << r.what;
        }
    // Sources that are no memory image draw nothing.
    Brio::Image plain;
    auto canvas = Filled(8, 8, 0xFF102030);
    canvas->BltRotated(&plain, 0, 0, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, 0.3, 0, 0);
    canvas->StretchBlt(&plain, Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, false);
    EXPECT_EQ(PixelsOf(*canvas), PixelsOf(*Filled(8, 8, 0xFF102030)));
}

TEST(TransformedBlit, MatrixAndTriangleBlits)
{
    // The identity at (10, 10) centres the 8 x 8 source there, half a pixel up and
    // left: the quad spans 5.5 to 13.5 both ways.
    auto source = Image(8, 8, [](int x, int y) { return Gradient(x, y); });
    auto canvas = Filled(24, 24, 0xFF000000);
    canvas->BltMatrix(source.get(), 10.0f, 10.0f, Matrix3(), Rect(0, 0, 24, 24), Color::White, 0, Rect(0, 0, 8, 8), false);
    std::vector<double> area = ChangedArea(*canvas, 0xFF000000);
    EXPECT_EQ(area, (std::vector<double>{6, 13, 6, 13, 64}));
    EXPECT_EQ(canvas->GetBits()[6 * 24 + 6], Gradient(0, 0));
    EXPECT_EQ(canvas->GetBits()[13 * 24 + 13], Gradient(7, 7));

    // A source rectangle picks its part of the texture.
    auto part = Filled(24, 24, 0xFF000000);
    part->BltMatrix(source.get(), 10.0f, 10.0f, Matrix3(), Rect(0, 0, 24, 24), Color::White, 0, Rect(4, 2, 4, 4), false);
    EXPECT_EQ(part->GetBits()[8 * 24 + 8], Gradient(4, 2));

    // Triangles: moved by the translation, and an additive draw blends normally.
    auto translucent = Image(8, 8, [](int x, int y) { return Gradient(x, y, 120); });
    const TriVertex tri[1][3] = {{{0, 0, 0, 0, 0}, {8, 0, 1, 0, 0}, {0, 8, 0, 1, 0}}};
    auto normal = Filled(24, 24, 0xFF204060), additive = Filled(24, 24, 0xFF204060);
    normal->BltTrianglesTex(translucent.get(), tri, 1, Rect(0, 0, 24, 24), Color::White, 0, 3.0f, 4.0f, false);
    additive->BltTrianglesTex(translucent.get(), tri, 1, Rect(0, 0, 24, 24), Color::White, 1, 3.0f, 4.0f, false);
    EXPECT_EQ(PixelsOf(*normal), PixelsOf(*additive));
    EXPECT_EQ(ChangedArea(*normal, 0xFF204060)[0], 3);
    EXPECT_EQ(ChangedArea(*normal, 0xFF204060)[2], 4);
}

TEST(TransformedBlit, CoverageFill)
{
    // Row 0 of the coverage map: 0, 255, 128; span (y 2, x 3, width 3).
    const uint8_t coverage[] = {0, 255, 128, 9, 9, 9};
    auto canvas = Filled(8, 4, 0xFF204060);
    Span span{2, 3, 3};
    canvas->FillScanLinesWithCoverage(&span, 1, Color(200, 100, 0, 255), 0, coverage, 3, 2, 3, 2);
    const uint32_t* bits = canvas->GetBits();
    EXPECT_EQ(bits[2 * 8 + 3], 0xFF204060u) << "coverage 0 at alpha 255 leaves the pixel";
    // Coverage 255: a = 255, each channel (d + c * 255) >> 8.
    EXPECT_EQ(bits[2 * 8 + 4], 0xFFC76300u);
    // Coverage 128: a = (255 * 129) >> 8 = 128.
    EXPECT_EQ(bits[2 * 8 + 5], 0xFF745230u);
    // Spans reaching past the image or the coverage map draw only where both exist.
    Span stray[] = {{2, 6, 10}, {-1, 0, 8}, {3, -4, 6}};
    canvas->FillScanLinesWithCoverage(stray, 3, Color(200, 100, 0, 255), 0, coverage, 3, 2, 3, 2);
    EXPECT_EQ(bits[2 * 8 + 6], 0xFF204060u);
    EXPECT_EQ(bits[3 * 8 + 0], 0xFF204060u);
}

TEST(TransformedBlit, TheDrawingContextsTransformedDrawsLandTranslatedAndClipped)
{
    auto source = Image(8, 8, [](int x, int y) { return Gradient(x, y); });
    const TriVertex tri[1][3] = {{{0, 0, 0, 0, 0}, {8, 0, 1, 0, 0}, {0, 8, 0, 1, 0}}};
    struct Call
    {
        const char* what;
        std::function<void(Graphics&)> draw;
    };
    const Call calls[] = {
        {"rotated", [&](Graphics& g) { g.DrawImageRotated(source.get(), 0, 0, 0.5); }},
        {"rotated about a float centre", [&](Graphics& g) { g.DrawImageRotatedF(source.get(), 0.5f, 0.25f, -1.0); }},
        {"float position", [&](Graphics& g) { g.DrawImageF(source.get(), 0.5f, 0.5f, Rect(0, 0, 8, 8)); }},
        {"stretched", [&](Graphics& g) { g.DrawImageStretched(source.get(), 0, 0, 40, 40); }},
        {"stretched fast", [&](Graphics& g) {
             g.SetFastStretch(true);
             g.DrawImageRect(source.get(), Rect(0, 0, 40, 40), Rect(0, 0, 8, 8));
         }},
        {"matrix", [&](Graphics& g) {
             Matrix3 m;
             m.Scale(3.0f, 3.0f);
             g.DrawImageMatrix(source.get(), m, Rect(0, 0, 8, 8), 16.0f, 16.0f); // centred there
         }},
        {"triangles", [&](Graphics& g) { g.DrawTrianglesTex(source.get(), tri, 1); }},
    };
    for (const Call& c : calls) {
        auto canvas = Filled(40, 40, 0xFF000000);
        Graphics g(canvas.get());
        g.Translate(10, 12);
        g.ClipRect(-10, -12, 22, 20); // destination columns 0 to 21, rows 0 to 19
        c.draw(g);
        std::vector<double> area = ChangedArea(*canvas, 0xFF000000);
        EXPECT_GT(area[4], 0) << c.what;
        EXPECT_GE(area[0], 10) << c.what << " is translated";
        EXPECT_GE(area[2], 11) << c.what << " is translated";
        EXPECT_LE(area[1], 21) << c.what << " is clipped";
        EXPECT_LE(area[3], 19) << c.what << " is clipped";
    }
}

} // namespace
} // namespace Brio
