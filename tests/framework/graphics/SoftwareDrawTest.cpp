// Pixel results of the software fills, lines and blits: the values worked out for
// them as one table, and the blits against a per-channel reference of their rules.
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <random>
#include <vector>

#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/PixelOps.h"

namespace Brio {
namespace {

std::unique_ptr<MemoryImage> Filled(int w, int h, uint32_t pixel)
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), pixel);
    image->SetBits(pixels.data(), w, h, true);
    return image;
}

uint32_t At(MemoryImage& image, int x, int y) { return image.GetBits()[y * image.mWidth + x]; }

// A check run with the 32-byte paths of the kernels and again with the 16-byte ones,
// so that both are held to the rules.
void WithEachVectorWidth(const std::function<void()>& check)
{
    const bool was = Kernels::SetWideVectors(true);
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "32-byte paths" : "16-byte paths");
        Kernels::SetWideVectors(wide);
        check();
    }
    Kernels::SetWideVectors(was);
}

struct PixelCase
{
    const char* what;
    uint32_t before;
    std::function<void(MemoryImage&)> draw;
    uint32_t after; // pixel (1, 1) of a 4 by 4 image
};

TEST(SoftwareDraw, PixelValues)
{
    auto additiveSource = Filled(1, 1, 0xFFC8C8C8);
    const PixelCase cases[] = {
        {"opaque fill", 0, [](MemoryImage& m) { m.FillRect(Rect(0, 0, 4, 4), Color(10, 20, 30, 255), 0); },
            0xFF0A141E},
        {"half fill over transparent", 0,
            [](MemoryImage& m) { m.FillRect(Rect(0, 0, 4, 4), Color(255, 0, 0, 128), 0); }, 0x80FE0000},
        {"half fill over opaque black", 0xFF000000,
            [](MemoryImage& m) { m.FillRect(Rect(0, 0, 4, 4), Color(255, 0, 0, 128), 0); }, 0xFF7F0000},
        {"alpha 0 fill", 0x12345678, [](MemoryImage& m) { m.FillRect(Rect(0, 0, 4, 4), Color(9, 9, 9, 0), 0); },
            0x12345678},
        {"alpha 0 additive fill", 0x12345678,
            [](MemoryImage& m) { m.FillRect(Rect(0, 0, 4, 4), Color(9, 9, 9, 0), 1); }, 0x12345678},
        {"additive fill", 0xFFC83200,
            [](MemoryImage& m) { m.FillRect(Rect(0, 0, 4, 4), Color(100, 100, 100, 255), 1); }, 0xFFFF9664},
        {"additive fill at half alpha", 0xFF000000,
            [](MemoryImage& m) { m.FillRect(Rect(0, 0, 4, 4), Color(255, 100, 0, 128), 1); }, 0xFF803200},
        {"additive horizontal line", 0xFFC83200,
            [](MemoryImage& m) { m.DrawLine(0, 1, 3, 1, Color(100, 100, 100, 255), 1); }, 0xFFFF9664},
        {"additive vertical antialiased line", 0xFFC83200,
            [](MemoryImage& m) { m.DrawLineAA(1, 0, 1, 3, Color(100, 100, 100, 255), 1); }, 0xFFFF9664},
        {"additive diagonal line", 0x00C83200,
            [](MemoryImage& m) { m.DrawLine(0, 0, 3, 3, Color(100, 100, 100, 255), 1); }, 0xFFFF9664},
        {"opaque white diagonal line", 0, [](MemoryImage& m) { m.DrawLine(0, 0, 3, 3, Color::White, 0); },
            0xFFFEFEFE},
        {"opaque white horizontal line", 0, [](MemoryImage& m) { m.DrawLine(0, 1, 3, 1, Color::White, 0); },
            0xFFFFFFFF},
        {"half red diagonal line over white", 0xFFFFFFFF,
            [](MemoryImage& m) { m.DrawLine(0, 0, 3, 3, Color(255, 0, 0, 128), 0); }, 0xFFFE7F7F},
        {"unknown draw mode fill", 0x11111111,
            [](MemoryImage& m) { m.FillRect(Rect(0, 0, 4, 4), Color::White, 2); }, 0x11111111},
        {"additive blit", 0x40643200,
            [&](MemoryImage& m) { m.Blt(additiveSource.get(), 1, 1, Rect(0, 0, 1, 1), Color::White, 1); },
            0x40FFFAC8},
    };
    for (const PixelCase& c : cases) {
        auto image = Filled(4, 4, c.before);
        int count = image->mBitsChangedCount;
        c.draw(*image);
        EXPECT_EQ(At(*image, 1, 1), c.after) << c.what << std::hex << " got 0x" << At(*image, 1, 1);
        EXPECT_GT(image->mBitsChangedCount, count) << c.what;
    }
}

std::vector<std::pair<int, int>> Plotted(MemoryImage& image)
{
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < image.mHeight; ++y)
        for (int x = 0; x < image.mWidth; ++x)
            if (At(image, x, y))
                out.push_back({x, y});
    return out;
}

TEST(SoftwareDraw, LineGeometry)
{
    auto image = Filled(8, 8, 0);
    image->DrawLine(0.0, 0.0, 3.0, 1.0, Color::White, 0);
    EXPECT_EQ(Plotted(*image), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));

    image->Clear();
    image->DrawLine(5.2, 4.9, 2.7, 4.9, Color::White, 0);
    EXPECT_EQ(Plotted(*image), (std::vector<std::pair<int, int>>{{2, 4}, {3, 4}, {4, 4}, {5, 4}}));

    image->Clear(); // steep, drawn from its lower end
    image->DrawLine(1.0, 5.0, 0.0, 2.0, Color::White, 0);
    EXPECT_EQ(Plotted(*image).size(), 4u);
    EXPECT_NE(At(*image, 0, 2), 0u);
    EXPECT_NE(At(*image, 1, 5), 0u);

    image->Clear(); // stray coordinates outside the image are dropped, not written
    image->DrawLine(-5.0, -5.0, 20.0, 3.0, Color::White, 0);
    EXPECT_EQ(image->GetBits()[64], ImageLib::kGuardWord);
}

TEST(SoftwareDraw, AntialiasedLines)
{
    auto image = Filled(8, 8, 0xFF000000);
    int count = image->mBitsChangedCount;
    image->DrawLineAA(0.0, 0.0, 5.0, 3.0, Color::White, 1);
    EXPECT_EQ(Plotted(*image).size(), 64u);
    for (auto [x, y] : Plotted(*image))
        EXPECT_EQ(At(*image, x, y), 0xFF000000u);
    EXPECT_GT(image->mBitsChangedCount, count);

    // A shallow diagonal shares each column's weight between two rows.
    image->DrawLineAA(0.0, 0.0, 4.0, 2.0, Color::White, 0);
    EXPECT_EQ(At(*image, 0, 0), 0xFFFEFEFEu);
    EXPECT_EQ(At(*image, 2, 1), 0xFFFEFEFEu);
    EXPECT_EQ(At(*image, 2, 2), 0xFF000000u);
    uint32_t upper = At(*image, 1, 0) & 0xFF, lower = At(*image, 1, 1) & 0xFF;
    EXPECT_EQ(upper, 126u); // weights 127 and 128
    EXPECT_EQ(lower, 127u);

    // Integer end points that coincide draw that pixel twice and nothing else.
    auto single = Filled(4, 4, 0);
    single->DrawLineAA(1.2, 1.3, 1.6, 1.1, Color(255, 255, 255, 128), 0);
    auto once = Filled(4, 4, 0);
    once->FillRect(Rect(1, 1, 1, 1), Color(255, 255, 255, 128), 0);
    EXPECT_EQ(Plotted(*single), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_GT(At(*single, 1, 1) >> 24, At(*once, 1, 1) >> 24);
}

TEST(SoftwareDraw, BlitsRefuseWhatTheyCannotDraw)
{
    auto src = Filled(4, 4, 0xFFFF0000);
    auto dest = Filled(8, 8, 0xFF000000);
    int count = dest->mBitsChangedCount;
    dest->Blt(src.get(), 0, 0, Rect(0, 0, 4, 4), Color::White, 2); // unknown mode
    dest->Blt(src.get(), 0, 0, Rect(-1, 0, 4, 4), Color::White, 0); // left of the source
    dest->Blt(src.get(), 0, 0, Rect(0, -1, 4, 4), Color::White, 0); // above it
    dest->Blt(src.get(), 0, 0, Rect(1, 0, 4, 4), Color::White, 0);  // past its right edge
    dest->Blt(src.get(), 6, 6, Rect(0, 0, 4, 4), Color::White, 0);  // past the destination
    Image notMemory;
    notMemory.mWidth = notMemory.mHeight = 4;
    dest->Blt(&notMemory, 0, 0, Rect(0, 0, 4, 4), Color::White, 0);
    EXPECT_EQ(dest->mBitsChangedCount, count);
    EXPECT_EQ(Plotted(*dest).size(), 64u);
    EXPECT_EQ(At(*dest, 0, 0), 0xFF000000u);

    auto clear = Filled(4, 4, 0x00FFFFFF);
    dest->Blt(clear.get(), 0, 0, Rect(0, 0, 4, 4), Color::White, 0);
    dest->Blt(clear.get(), 0, 0, Rect(0, 0, 4, 4), Color(255, 0, 0, 255), 0);
    EXPECT_EQ(At(*dest, 2, 2), 0xFF000000u);
}

// Per-channel forms of the blend rules, written from their descriptions: red and
// green are rounded once, blue twice, for the plain and grey blends.
uint32_t Ch(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

void AlphaAndShare(uint32_t da, uint32_t a, uint32_t& A, uint32_t& f)
{
    A = da + ((255 - da) * a) / 255;
    f = A ? (a * 255) / A : 0;
}

uint32_t RefNormal(uint32_t d, uint32_t s, const Color& c, bool runPath)
{
    uint32_t sa = s >> 24;
    bool white = c == Color::White;
    if (white && runPath) {
        if (sa == 0)
            return d;
        if (sa == 255)
            return s;
        uint32_t r = (Ch(d, 16) * (256 - sa) + Ch(s, 16) * sa) >> 8;
        uint32_t g = (Ch(d, 8) * (256 - sa) + Ch(s, 8) * sa) >> 8;
        uint32_t b = ((Ch(d, 0) * (256 - sa)) >> 8) + ((Ch(s, 0) * sa) >> 8);
        return 0xFF000000 | r << 16 | g << 8 | b;
    }
    uint32_t ca = static_cast<uint32_t>(c.mAlpha);
    uint32_t e = white ? sa : (sa * ca) / 255;
    if (e == 0)
        return d;
    uint32_t A, f;
    AlphaAndShare(d >> 24, e, A, f);
    if (A == 0)
        return d;
    uint32_t nf = 256 - f, r, g, b;
    if (white) {
        r = (Ch(d, 16) * nf + Ch(s, 16) * f) >> 8;
        g = (Ch(d, 8) * nf + Ch(s, 8) * f) >> 8;
        b = ((Ch(d, 0) * nf) >> 8) + ((Ch(s, 0) * f) >> 8);
    } else if (c.mRed == c.mGreen && c.mGreen == c.mBlue) {
        uint32_t v = static_cast<uint32_t>(c.mRed);
        r = (((Ch(s, 16) * v) >> 8) * f + Ch(d, 16) * nf) >> 8;
        g = ((((Ch(s, 8) * f * v) >> 8) + Ch(d, 8) * nf) >> 8) & 0xFF;
        b = ((((Ch(s, 0) * v) >> 8) * f) >> 8) + ((Ch(d, 0) * nf) >> 8);
    } else {
        r = ((Ch(s, 16) * f * static_cast<uint32_t>(c.mRed) + ((Ch(d, 16) * nf) << 8)) >> 16) & 0xFF;
        g = ((((Ch(s, 8) * f * static_cast<uint32_t>(c.mGreen)) >> 8) + Ch(d, 8) * nf) >> 8) & 0xFF;
        b = (((Ch(s, 0) * f * static_cast<uint32_t>(c.mBlue)) >> 16) + ((Ch(d, 0) * nf) >> 8)) & 0xFF;
    }
    return A << 24 | r << 16 | g << 8 | b;
}

uint32_t RefAdditive(uint32_t d, uint32_t s, const Color& c, bool partial)
{
    uint32_t sa = s >> 24, out = d & 0xFF000000;
    bool white = c == Color::White;
    for (int shift : {16, 8, 0}) {
        uint32_t sc = Ch(s, shift), add;
        uint32_t k = static_cast<uint32_t>(shift == 16 ? c.mRed : shift == 8 ? c.mGreen : c.mBlue) *
            static_cast<uint32_t>(c.mAlpha) / 255;
        if (white) {
            add = partial ? (sc * sa) >> 8 : sc;
        } else if (!partial)
            add = (sc * k) >> 8;
        else {
            add = shift == 0 ? (((sc * k) >> 8) * sa) >> 8 : (sc * k * sa) >> 16;
        }
        out |= std::min<uint32_t>(Ch(d, shift) + add, 255) << shift;
    }
    return out;
}

// A sprite-like source: runs of transparent, opaque and partly transparent pixels.
std::vector<uint32_t> SpritePixels(int count, std::mt19937& rng, int colours = 0)
{
    std::vector<uint32_t> pixels;
    while (static_cast<int>(pixels.size()) < count) {
        int run = 1 + static_cast<int>(rng() % 9), kind = static_cast<int>(rng() % 3);
        for (int i = 0; i < run; ++i) {
            uint32_t rgb = colours ? (rng() % colours) * 0x0B1D2F : rng() & 0xFFFFFF;
            uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
            pixels.push_back(a << 24 | (rgb & 0xFFFFFF));
        }
    }
    pixels.resize(static_cast<size_t>(count));
    return pixels;
}

TEST(SoftwareDraw, BlitsMatchTheirRulesPixelForPixel)
{
    WithEachVectorWidth([&] {
        std::mt19937 rng(1234);
        const int sw = 37, sh = 11, dw = 50, dh = 20;
        const Rect srcRect(3, 2, 30, 8);
        const int dx = 7, dy = 5;
        const Color colours[] = {Color::White, Color(128, 128, 128, 200), Color(200, 100, 50, 180),
            Color(255, 255, 255, 100)};
        for (bool paletteSource : {false, true}) {
            auto src = std::make_unique<MemoryImage>();
            std::vector<uint32_t> sp = SpritePixels(sw * sh, rng, paletteSource ? 40 : 0);
            src->SetBits(sp.data(), sw, sh, true);
            if (paletteSource) {
                ASSERT_TRUE(src->Palettize());
            }
            for (bool opaqueDest : {true, false}) {
                std::vector<uint32_t> dp(static_cast<size_t>(dw * dh));
                for (uint32_t& p : dp)
                    p = opaqueDest ? (0xFF000000 | (rng() & 0xFFFFFF)) : rng();
                for (const Color& colour : colours) {
                    for (int mode : {0, 1}) {
                        auto dest = std::make_unique<MemoryImage>();
                        dest->SetBits(dp.data(), dw, dh, true);
                        dest->Blt(src.get(), dx, dy, srcRect, colour, mode);
                        bool runPath = opaqueDest && colour == Color::White;
                        for (int y = 0; y < dh; ++y)
                            for (int x = 0; x < dw; ++x) {
                                uint32_t before = dp[static_cast<size_t>(y * dw + x)], expected = before;
                                int sx = x - dx + srcRect.mX, sy = y - dy + srcRect.mY;
                                if (x >= dx && y >= dy && x < dx + srcRect.mWidth && y < dy + srcRect.mHeight) {
                                    uint32_t s = sp[static_cast<size_t>(sy * sw + sx)];
                                    expected = mode == 0 ? RefNormal(before, s, colour, runPath)
                                                         : RefAdditive(before, s, colour, true);
                                }
                                ASSERT_EQ(At(*dest, x, y), expected)
                                    << "mode " << mode << " colour " << colour.mRed << "," << colour.mAlpha
                                    << " opaque " << opaqueDest << " palette " << paletteSource << " at " << x << ","
                                    << y;
                            }
                    }
                }
            }
        }
    });
}

// A picture with alpha of its own takes the rule with the new alpha and the source's
// share: every kind of destination, rows of every length around the vector widths and
// at every alignment, so that the groups worked out without a division (an opaque
// pixel on either side) sit beside those that need one.
TEST(SoftwareDraw, BlitsOntoPicturesWithAlphaOfTheirOwnMatchTheRule)
{
    enum Dest { kRandom, kMostlyOpaque, kTransparent, kPatches };
    WithEachVectorWidth([&] {
        std::mt19937 rng(20261231);
        for (Dest kind : {kRandom, kMostlyOpaque, kTransparent, kPatches})
            for (int width : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 40, 67}) {
                const int height = 4, dw = width + 11, dh = height + 2, dy = 1;
                std::vector<uint32_t> sp = SpritePixels(width * height, rng);
                // A few opaque and transparent patches eight pixels long, so that whole
                // groups of each kind reach the vector paths.
                for (size_t i = 0; i + 8 <= sp.size(); i += 24)
                    for (size_t k = i; k < i + 8; ++k)
                        sp[k] = (i / 24) % 2 ? (sp[k] | 0xFF000000) : (sp[k] & 0xFFFFFF);
                auto src = std::make_unique<MemoryImage>();
                src->SetBits(sp.data(), width, height, true);
                std::vector<uint32_t> dp(static_cast<size_t>(dw * dh));
                for (size_t i = 0; i < dp.size(); ++i) {
                    const uint32_t rgb = rng() & 0xFFFFFF;
                    uint32_t a = 0;
                    switch (kind) {
                    case kRandom: a = rng() & 0xFF; break;
                    case kMostlyOpaque: a = rng() % 29 ? 255 : rng() & 0xFF; break;
                    case kTransparent: a = 0; break;
                    case kPatches: a = (i / 8) % 3 == 0 ? 255 : (i / 8) % 3 == 1 ? 0 : 1 + rng() % 254; break;
                    }
                    dp[i] = a << 24 | rgb;
                }
                dp[0] = 0x80000000; // at least one pixel with partial alpha
                for (int dx : {0, 1, 2, 3, 5}) {
                    auto dest = std::make_unique<MemoryImage>();
                    dest->SetBits(dp.data(), dw, dh, true);
                    ASSERT_TRUE(dest->HasPartialAlpha());
                    dest->Blt(src.get(), dx, dy, Rect(0, 0, width, height), Color::White, 0);
                    for (int y = 0; y < dh; ++y)
                        for (int x = 0; x < dw; ++x) {
                            const uint32_t before = dp[static_cast<size_t>(y * dw + x)];
                            const bool inside = x >= dx && x < dx + width && y >= dy && y < dy + height;
                            const uint32_t expected = inside
                                ? RefNormal(before, sp[static_cast<size_t>((y - dy) * width + x - dx)], Color::White, false)
                                : before;
                            ASSERT_EQ(At(*dest, x, y), expected)
                                << "dest " << kind << " width " << width << " offset " << dx << " at " << x << "," << y;
                        }
                }
            }
    });
}

// Every pair of source and destination alpha, each row one destination alpha: the new
// alpha and the share are worked out without the rule's divisions, which must agree
// with them everywhere.
TEST(SoftwareDraw, EveryPairOfAlphasComposesAsTheRule)
{
    WithEachVectorWidth([&] {
        std::mt19937 rng(256);
        std::vector<uint32_t> sp(256 * 256), dp(256 * 256);
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x) {
                sp[y * 256 + x] = x << 24 | (rng() & 0xFFFFFF);
                dp[y * 256 + x] = y << 24 | (rng() & 0xFFFFFF);
            }
        auto src = std::make_unique<MemoryImage>();
        src->SetBits(sp.data(), 256, 256, true);
        auto dest = std::make_unique<MemoryImage>();
        dest->SetBits(dp.data(), 256, 256, true);
        dest->Blt(src.get(), 0, 0, Rect(0, 0, 256, 256), Color::White, 0);
        for (size_t i = 0; i < dp.size(); ++i)
            ASSERT_EQ(dest->GetBits()[i], RefNormal(dp[i], sp[i], Color::White, false))
                << "source alpha " << (sp[i] >> 24) << " over " << (dp[i] >> 24);
    });
}

// A dissolving picture: each pixel on its own opaque, transparent or now and then
// partly so, beside long runs, in rows of every length up to a few spans.
TEST(SoftwareDraw, RowsOfShortRunsBlendAsTheirRules)
{
    WithEachVectorWidth([&] {
        std::mt19937 rng(20261230);
        for (int width : {1, 3, 4, 7, 31, 33, 64, 97, 300}) {
            const int height = 6;
            std::vector<uint32_t> sp(static_cast<size_t>(width * height));
            for (size_t i = 0; i < sp.size(); ++i) {
                const bool longRun = (i / 40) % 3 == 2;
                const uint32_t roll = rng() % 16;
                const uint32_t a = longRun ? 255 : roll < 7 ? 0 : roll < 14 ? 255 : 1 + rng() % 254;
                sp[i] = a << 24 | (rng() & 0xFFFFFF);
            }
            auto src = std::make_unique<MemoryImage>();
            src->SetBits(sp.data(), width, height, true);
            std::vector<uint32_t> dp(static_cast<size_t>((width + 5) * height));
            for (uint32_t& p : dp)
                p = 0xFF000000 | (rng() & 0xFFFFFF);
            auto dest = std::make_unique<MemoryImage>();
            dest->SetBits(dp.data(), width + 5, height, true);
            dest->Blt(src.get(), 3, 0, Rect(0, 0, width, height), Color::White, 0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width + 5; ++x) {
                    const uint32_t before = dp[static_cast<size_t>(y * (width + 5) + x)];
                    const uint32_t expected = x < 3 || x >= width + 3
                        ? before
                        : RefNormal(before, sp[static_cast<size_t>(y * width + x - 3)], Color::White, true);
                    ASSERT_EQ(At(*dest, x, y), expected) << "width " << width << " at " << x << "," << y;
                }
        }
    });
}

TEST(SoftwareDraw, AdditiveBlitOfSourceWithoutPartialAlphaIgnoresSourceAlpha)
{
    std::vector<uint32_t> sp = {0xFF102030, 0x00405060, 0xFFF0F0F0, 0x00000000, 0xFF010203};
    auto src = std::make_unique<MemoryImage>();
    src->SetBits(sp.data(), 5, 1, true);
    ASSERT_FALSE(src->HasPartialAlpha());
    std::vector<uint32_t> dp = {0x80203040, 0xFF203040, 0xFF203040, 0x11111111, 0x00FFFFFF};
    for (const Color& colour : {Color::White, Color(100, 200, 50, 160)}) {
        auto dest = std::make_unique<MemoryImage>();
        dest->SetBits(dp.data(), 5, 1, true);
        dest->Blt(src.get(), 0, 0, Rect(0, 0, 5, 1), colour, 1);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(At(*dest, i, 0), RefAdditive(dp[static_cast<size_t>(i)], sp[static_cast<size_t>(i)], colour, false))
                << i;
    }
}

// Fills of every alpha, and blits of sources without partial alpha (copied, or added
// whole), over rows long and short enough for every vector path, on opaque and
// transparent destinations, and on opaque ones with the odd translucent pixel (which
// must not take the opaque shortcut of the four beside it).
TEST(SoftwareDraw, FillsAndSourcesWithoutPartialAlphaMatchTheirRules)
{
    using PixelOps::ComposeSum;
    using PixelOps::Pack;
    std::mt19937 rng(20261231);
    const int dw = 70, dh = 9;
    WithEachVectorWidth([&] {
        for (int round = 0; round < 120; ++round) {
            const bool opaqueDest = round % 3 == 0, speckled = round % 3 == 2;
            std::vector<uint32_t> dp(static_cast<size_t>(dw * dh));
            for (uint32_t& p : dp)
                p = opaqueDest || (speckled && rng() % 8) ? (0xFF000000 | (rng() & 0xFFFFFF)) : rng();
            const int w = 1 + static_cast<int>(rng() % dw), h = 1 + static_cast<int>(rng() % dh);
            const int x = static_cast<int>(rng() % static_cast<uint32_t>(dw - w + 1)),
                      y = static_cast<int>(rng() % static_cast<uint32_t>(dh - h + 1));
            const uint32_t alphas[] = {255, 0, static_cast<uint32_t>(1 + rng() % 254)};
            const Color colour(static_cast<int>(rng() % 256), static_cast<int>(rng() % 256),
                static_cast<int>(rng() % 256), static_cast<int>(alphas[rng() % 3]));
            const int mode = static_cast<int>(rng() % 2);
            std::vector<uint32_t> sp(static_cast<size_t>(w * h));
            for (uint32_t& p : sp)
                p = (rng() % 4 ? 0xFF000000u : 0u) | (rng() & 0xFFFFFF);
            auto src = std::make_unique<MemoryImage>();
            src->SetBits(sp.data(), w, h, true);
            for (bool blit : {false, true}) {
                auto dest = std::make_unique<MemoryImage>();
                dest->SetBits(dp.data(), dw, dh, true);
                if (blit)
                    dest->Blt(src.get(), x, y, Rect(0, 0, w, h), Color::White, mode);
                else
                    dest->FillRect(Rect(x, y, w, h), colour, mode);
                const uint32_t a = static_cast<uint32_t>(colour.mAlpha), packed = Pack(colour);
                for (int py = 0; py < dh; ++py)
                    for (int px = 0; px < dw; ++px) {
                        const uint32_t before = dp[static_cast<size_t>(py * dw + px)];
                        uint32_t expected = before;
                        if (px >= x && py >= y && px < x + w && py < y + h) {
                            const uint32_t s = sp[static_cast<size_t>((py - y) * w + px - x)];
                            if (blit)
                                expected = mode ? RefAdditive(before, s, Color::White, false)
                                                : RefNormal(before, s, Color::White, opaqueDest);
                            else if (a == 0)
                                expected = before;
                            else if (mode == 0)
                                expected = a == 255 ? packed : ComposeSum(before, packed, a);
                            else {
                                expected = 0xFF000000u;
                                const int channels[3] = {colour.mRed, colour.mGreen, colour.mBlue};
                                for (int c = 0; c < 3; ++c) {
                                    const int shift = 16 - 8 * c;
                                    const uint32_t k = static_cast<uint32_t>(channels[c]) * a / 255;
                                    expected |= std::min<uint32_t>(Ch(before, shift) + k, 255) << shift;
                                }
                            }
                        }
                        ASSERT_EQ(At(*dest, px, py), expected)
                            << (blit ? "blit" : "fill") << " mode " << mode << " alpha " << a << " rect " << x << ","
                            << y << " " << w << "x" << h << " at " << px << "," << py;
                    }
            }
        }
    });
}

// An additive blit reads the source's pixels as they are now: what it keeps of them
// goes with a change of the whole picture, of a rectangle and of a palette.
TEST(SoftwareDraw, AdditiveBlitsFollowChangesToTheirSource)
{
    std::mt19937 rng(77);
    const int w = 16, h = 3;
    std::vector<uint32_t> sp = SpritePixels(w * h, rng, 6);
    sp[0] = 0x80FFFFFF; // partial alpha for sure
    auto src = std::make_unique<MemoryImage>();
    src->SetBits(sp.data(), w, h, true);
    std::vector<uint32_t> dp(static_cast<size_t>(w * h), 0xFF102030);
    auto check = [&](const char* what) {
        auto dest = std::make_unique<MemoryImage>();
        dest->SetBits(dp.data(), w, h, true);
        dest->Blt(src.get(), 0, 0, Rect(0, 0, w, h), Color::White, 1);
        const uint32_t* now = src->GetBits();
        for (int i = 0; i < w * h; ++i)
            ASSERT_EQ(dest->GetBits()[i], RefAdditive(dp[static_cast<size_t>(i)], now[i], Color::White, true))
                << what << " at " << i;
    };
    check("first blit");
    src->GetBits()[5] = 0xC0FF8040;
    src->BitsChangedInRect(Rect(5, 0, 1, 1));
    check("a rectangle changed");
    std::fill(src->GetBits(), src->GetBits() + w * h, 0x40FFFFFFu);
    src->BitsChanged();
    check("the whole picture changed");
    ASSERT_TRUE(src->Palettize());
    check("palettised");
}

// A picture whose pixels a loader handed over has had no flags read from them: its
// transparent pixels are still left out of a blit, not copied.
TEST(SoftwareDraw, HandedOverPixelsAreBlendedByWhatTheyHold)
{
    const int w = 12, h = 2;
    std::unique_ptr<uint32_t[]> bits(new uint32_t[w * h + 1]());
    for (int i = 0; i < w * h; ++i)
        bits[i] = i % 3 == 0 ? 0x00000000u : 0xFF10A030u;
    MemoryImage src;
    src.AdoptPixels(w, h, std::move(bits));
    auto dest = Filled(w, h, 0xFF445566);
    dest->Blt(&src, 0, 0, Rect(0, 0, w, h), Color::White, 0);
    for (int i = 0; i < w * h; ++i)
        EXPECT_EQ(At(*dest, i % w, i / w), i % 3 == 0 ? 0xFF445566u : 0xFF10A030u) << i;
}

// The tinted blends as they were first written, one pixel at a time, kept as the
// reference for the run routines that replaced them.
void FormerTintedOver(uint32_t* d, const uint32_t* s, int count, const Color& color)
{
    using namespace PixelOps;
    uint32_t r = Channel(color.mRed), g = Channel(color.mGreen), b = Channel(color.mBlue),
             ca = Channel(color.mAlpha);
    bool grey = r == g && g == b;
    for (int i = 0; i < count; ++i) {
        uint32_t sp = s[i], dp = d[i];
        uint32_t e = ((sp >> 24) * ca) / 255;
        if (!e)
            continue;
        uint32_t A, f;
        AlphaShare(dp >> 24, e, A, f);
        uint32_t nf = 256 - f;
        if (grey) {
            uint32_t rb = (((((((sp & 0xFF00FF) * r) >> 8) & 0xFF00FF) * f) >> 8) + (((dp & 0xFF00FF) * nf) >> 8))
                & 0xFF00FF;
            uint32_t gg = ((((sp & 0xFF00) * f * r) >> 16) + (((dp & 0xFF00) * nf) >> 8)) & 0xFF00;
            d[i] = rb | gg | (A << 24);
        } else {
            uint32_t rr = ((((((sp & 0xFF0000) * f) >> 8) * r) >> 8) + (((dp & 0xFF0000) * nf) >> 8)) & 0xFF0000;
            uint32_t gg = ((((sp & 0xFF00) * f * g) >> 16) + (((dp & 0xFF00) * nf) >> 8)) & 0xFF00;
            uint32_t bb = ((((sp & 0xFF) * f * b) >> 16) + (((dp & 0xFF) * nf) >> 8)) & 0xFF;
            d[i] = rr | gg | bb | (A << 24);
        }
    }
}

void FormerTintedAdd(uint32_t* d, const uint32_t* s, int count, const Color& color, bool partial)
{
    using namespace PixelOps;
    uint32_t ca = Channel(color.mAlpha);
    uint32_t kR = Channel(color.mRed) * ca / 255, kG = Channel(color.mGreen) * ca / 255,
             kB = Channel(color.mBlue) * ca / 255;
    auto clamp = [](uint32_t v) { return std::min<uint32_t>(v, 255); };
    for (int i = 0; i < count; ++i) {
        uint32_t sp = s[i], dp = d[i], sa = sp >> 24;
        uint32_t sr8 = ((sp & 0xFF0000) * kR) >> 8, sg8 = ((sp & 0xFF00) * kG) >> 8, sb8 = ((sp & 0xFF) * kB) >> 8;
        if (partial) {
            sr8 = (sr8 * sa) >> 8;
            sg8 = (sg8 * sa) >> 8;
            sb8 = (sb8 * sa) >> 8;
        }
        d[i] = (dp & 0xFF000000) | (clamp((sr8 + (dp & 0xFF0000)) >> 16) << 16)
            | (clamp((sg8 + (dp & 0xFF00)) >> 8) << 8) | clamp(sb8 + (dp & 0xFF));
    }
}

TEST(SoftwareDraw, TintedBlitsMatchTheFormerPixelRoutines)
{
    WithEachVectorWidth([&] {
        struct Size
        {
            int w, h;
        };
        const Size sizes[] = {{1, 1}, {1, 5}, {3, 1}, {4, 4}, {5, 3}, {7, 2}, {8, 3}, {17, 5}, {33, 9}};
        // Grey tints (the fading white among them) round differently from coloured ones;
        // stored colours may lie outside 0..255.
        const Color tints[] = {Color(255, 255, 255, 1), Color(255, 255, 255, 128), Color(255, 255, 255, 254),
            Color(128, 128, 128, 200), Color(0, 0, 0, 255), Color(200, 150, 100, 200), Color(255, 0, 255, 255),
            Color(10, 250, 3, 77), Color(255, 255, 254, 255), Color(300, -5, 128, 400), Color(90, 90, 90, 0)};
        enum Dest { kOpaque, kMixed, kTransparent };
        // A wholly opaque source gives whole groups of opaque pixels, which the vector
        // paths may treat apart.
        enum Source { kPartial, kKeyed, kSolid };
        std::mt19937 rng(20261229);
        for (const Size& size : sizes)
            for (Source sourceKind : {kPartial, kKeyed, kSolid})
                for (Dest destKind : {kOpaque, kMixed, kTransparent}) {
                    const bool partialSource = sourceKind == kPartial;
                    std::vector<uint32_t> sp = SpritePixels(size.w * size.h, rng);
                    for (uint32_t& p : sp)
                        if (sourceKind == kKeyed)
                            p = (p >> 24) >= 128 ? (p | 0xFF000000) : (p & 0xFFFFFF);
                        else if (sourceKind == kSolid)
                            p |= 0xFF000000;
                    auto src = std::make_unique<MemoryImage>();
                    src->SetBits(sp.data(), size.w, size.h, true);
                    if (!partialSource) {
                        ASSERT_FALSE(src->HasPartialAlpha());
                    }
                    // The destination is larger, so its rows are longer than the source's and
                    // its border must stay as it was.
                    const int dw = size.w + 5, dh = size.h + 3, dx = 2, dy = 1;
                    std::vector<uint32_t> dp(static_cast<size_t>(dw * dh));
                    for (uint32_t& p : dp) {
                        uint32_t rgb = rng() & 0xFFFFFF;
                        uint32_t a = destKind == kOpaque  ? 255
                            : destKind == kTransparent ? 0
                                                       : (rng() % 3 ? 255 : rng() & 0xFF);
                        p = a << 24 | rgb;
                    }
                    for (const Color& tint : tints)
                        for (int mode : {0, 1}) {
                            auto dest = std::make_unique<MemoryImage>();
                            dest->SetBits(dp.data(), dw, dh, true);
                            dest->Blt(src.get(), dx, dy, Rect(0, 0, size.w, size.h), tint, mode);
                            std::vector<uint32_t> expected = dp;
                            for (int row = 0; row < size.h; ++row) {
                                uint32_t* d = &expected[static_cast<size_t>((dy + row) * dw + dx)];
                                const uint32_t* s = &sp[static_cast<size_t>(row * size.w)];
                                if (mode == 0)
                                    FormerTintedOver(d, s, size.w, tint);
                                else
                                    FormerTintedAdd(d, s, size.w, tint, src->HasPartialAlpha());
                            }
                            const uint32_t* got = dest->GetBits();
                            for (size_t i = 0; i < expected.size(); ++i)
                                ASSERT_EQ(got[i], expected[i])
                                    << "mode " << mode << " tint " << tint.mRed << "," << tint.mGreen << ","
                                    << tint.mBlue << "," << tint.mAlpha << " size " << size.w << "x" << size.h
                                    << " dest " << destKind << " source " << sourceKind << " at "
                                    << static_cast<int>(i) % dw << "," << static_cast<int>(i) / dw;
                        }
                }
    });
}

// Every source alpha under every alpha of a tint, over opaque pixels and over pixels of
// every alpha: the effective alpha and the share are worked out without divisions.
TEST(SoftwareDraw, EveryAlphaUnderEveryTintAlphaBlendsAsTheRule)
{
    WithEachVectorWidth([&] {
        std::mt19937 rng(255);
        std::vector<uint32_t> sp(256);
        for (uint32_t a = 0; a < 256; ++a)
            sp[a] = a << 24 | (rng() & 0xFFFFFF);
        auto src = std::make_unique<MemoryImage>();
        src->SetBits(sp.data(), 256, 1, true);
        for (bool opaqueDest : {true, false}) {
            std::vector<uint32_t> dp(256);
            for (uint32_t& p : dp)
                p = opaqueDest ? 0xFF000000 | (rng() & 0xFFFFFF) : rng();
            for (int tintAlpha = 0; tintAlpha < 256; ++tintAlpha)
                for (const Color& tint : {Color(200, 150, 100, tintAlpha), Color(255, 255, 255, tintAlpha)}) {
                    if (tint == Color::White)
                        continue; // no tint: the plain blend
                    auto dest = std::make_unique<MemoryImage>();
                    dest->SetBits(dp.data(), 256, 1, true);
                    dest->Blt(src.get(), 0, 0, Rect(0, 0, 256, 1), tint, 0);
                    std::vector<uint32_t> expected = dp;
                    FormerTintedOver(expected.data(), sp.data(), 256, tint);
                    for (size_t i = 0; i < expected.size(); ++i)
                        ASSERT_EQ(dest->GetBits()[i], expected[i])
                            << "source alpha " << i << " tint alpha " << tintAlpha << " grey " << (tint.mRed == 255)
                            << " opaque " << opaqueDest;
                }
        }
    });
}

TEST(SoftwareDraw, BlitOfAnImageIntoItselfReadsTheOldPixels)
{
    std::vector<uint32_t> pixels = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    auto image = std::make_unique<MemoryImage>();
    image->SetBits(pixels.data(), 4, 1, true);
    image->Blt(image.get(), 1, 0, Rect(0, 0, 3, 1), Color::White, 0);
    EXPECT_EQ(At(*image, 1, 0), 0xFF000001u);
    EXPECT_EQ(At(*image, 3, 0), 0xFF000003u);
}

} // namespace
} // namespace Brio
