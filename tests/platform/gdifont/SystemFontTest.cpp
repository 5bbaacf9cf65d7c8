#include "platform/gdifont/SystemFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace platform {
namespace {

struct Canvas
{
    Canvas(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}
    PixelTarget Target() { return PixelTarget{pixels.data(), width, height, width}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    int width, height;
    std::vector<uint32_t> pixels;
};

std::unique_ptr<SystemFont> Make(const std::string& face, int height, int weight = kFontWeightNormal,
    bool italic = false, bool underline = false)
{
    return SystemFont::Create(FontRequest{face, height, weight, italic, underline});
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SystemFont, FacesOfTheDataResolveToMetricCompatibleFreeFaces)
{
    struct Case
    {
        const char* face;
        int weight;
        const char* family;
        const char* fileHas;
    };
    for (const Case& c : {Case{"Arial", kFontWeightNormal, "Liberation Sans", "LiberationSans-Regular"},
             Case{"arial", kFontWeightBold, "Liberation Sans", "LiberationSans-Bold"},
             Case{"Tahoma", kFontWeightNormal, "Liberation Sans", "LiberationSans"},
             Case{"Arial Unicode MS", kFontWeightNormal, "Liberation Sans", "LiberationSans"},
             Case{"Courier New", kFontWeightNormal, "Liberation Mono", "LiberationMono"},
             Case{"Times New Roman", kFontWeightNormal, "Liberation Serif", "LiberationSerif"},
             Case{"DejaVu Sans", kFontWeightNormal, "DejaVu Sans", "DejaVuSans"}}) {
        auto font = Make(c.face, 14, c.weight);
        ASSERT_NE(font, nullptr) << c.face;
        EXPECT_EQ(font->FamilyName(), c.family) << c.face;
        EXPECT_NE(font->FilePath().find(c.fileHas), std::string::npos) << c.face << ": " << font->FilePath();
    }
    // A face nobody has still gives a font, as the system substitutes one.
    auto unknown = Make("No Such Face At All", 14);
    ASSERT_NE(unknown, nullptr);
    EXPECT_GT(unknown->TextWidth(L"abc"), 0);
}

TEST(SystemFont, CellMetricsFollowTheFaceLineExtents)
{
    // Liberation Sans: line ascent 1854 and descent 434 of 2048 units per em.
    struct Case
    {
        int pixels, ascent, descent;
    };
    for (Case c : {Case{16, 15, 3}, Case{32, 29, 7}, Case{11, 10, 2}}) {
        auto font = Make("Arial", c.pixels);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Ascent(), c.ascent) << c.pixels;
        EXPECT_EQ(font->Descent(), c.descent) << c.pixels;
        EXPECT_EQ(font->Height(), c.ascent + c.descent);
    }
}

TEST(SystemFont, TextWidthsAddUpAndMeasureEveryCharacterAsItself)
{
    auto font = Make("Arial", 16);
    ASSERT_NE(font, nullptr);
    const int a = font->TextWidth(L"A");
    EXPECT_GT(a, 0);
    EXPECT_EQ(font->TextWidth(L""), 0);
    EXPECT_EQ(font->TextWidth(L"AAAA"), 4 * a);
    EXPECT_GT(font->TextWidth(L"&"), 0);
    EXPECT_EQ(font->TextWidth(L"A&B"), a + font->TextWidth(L"&") + font->TextWidth(L"B"));
    EXPECT_EQ(font->TextWidth(L"ab\ncdefgh"), font->TextWidth(L"cdefgh"));
    EXPECT_EQ(font->TextWidth(L"a\tb"), font->TextWidth(L"ab"));
    // Characters of the 8-bit model come out as the Latin-1 letters they are.
    EXPECT_EQ(font->TextWidth(std::wstring(1, wchar_t(0xE9))), font->TextWidth(L"\u00e9"));
    EXPECT_GT(Make("Arial", 16, kFontWeightBold)->TextWidth(L"Hello"), 0);
    EXPECT_GE(Make("Arial", 16, kFontWeightBold)->TextWidth(L"Hello"), font->TextWidth(L"Hello"));
    EXPECT_GT(Make("Arial", 32)->TextWidth(L"Hello"), font->TextWidth(L"Hello"));
}

TEST(SystemFont, RendersAntiAliasedCoverageInTheTextColour)
{
    auto font = Make("Arial", 20);
    ASSERT_NE(font, nullptr);
    const std::wstring text = L"Hello";
    const int w = font->TextWidth(text);
    Canvas canvas(w + 20, font->Height() + 10);
    font->DrawText(canvas.Target(), 5, 3, text, 0xFF2010);
    int solid = 0, partial = 0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            uint32_t p = canvas.At(x, y);
            if (p == 0)
                continue;
            EXPECT_EQ(p & 0xFFFFFF, 0xFF2010u) << x << "," << y;
            uint32_t alpha = p >> 24;
            (alpha == 255 ? solid : partial)++;
            EXPECT_GE(x, 4);
            EXPECT_LT(x, 5 + w + 2);
            EXPECT_GE(y, 3);
            EXPECT_LT(y, 3 + font->Height());
        }
    EXPECT_GT(solid, 20);
    EXPECT_GT(partial, 10);

    // Glyphs reaching past any edge are cut, never written outside.
    Canvas small(8, 6);
    font->DrawText(small.Target(), -4, -5, text, 0xFFFFFF);
    font->DrawText(small.Target(), 6, 4, text, 0xFFFFFF);
}

TEST(SystemFont, CompositingMatchesTheCoverageRecoveredFromWhiteAndBlackPasses)
{
    // Text with a black shadow under it, rendered once on white and once on black,
    // gives back colour and coverage per pixel; drawing on transparent pixels must
    // give the same without the two passes.
    auto font = Make("Arial", 18, kFontWeightBold);
    ASSERT_NE(font, nullptr);
    const std::wstring text = L"Wag";
    const int w = font->TextWidth(text) + 2, h = font->Height() + 1;
    const uint32_t rgb = 0x30C0F0;
    auto draw = [&](Canvas& c) {
        font->DrawText(c.Target(), 1, 1, text, 0x000000);
        font->DrawText(c.Target(), 0, 1, text, rgb);
    };
    Canvas white(w, h, 0xFFFFFFFF), black(w, h, 0xFF000000), clear(w, h);
    draw(white);
    draw(black);
    draw(clear);
    int compared = 0;
    for (size_t i = 0; i < clear.pixels.size(); ++i) {
        uint32_t W = white.pixels[i] & 0xFFFFFF, B = black.pixels[i] & 0xFFFFFF, got = clear.pixels[i];
        if (W == 0xFFFFFF && B == 0) {
            EXPECT_EQ(got, 0u);
            continue;
        }
        int d[3], minD = 255;
        for (int c = 0; c < 3; ++c) {
            d[c] = int((B >> (8 * c)) & 0xFF) - int((W >> (8 * c)) & 0xFF) + 255;
            minD = std::min(minD, d[c]);
        }
        EXPECT_NEAR(int(got >> 24), minD, 2) << i;
        if (minD < 24)
            continue; // too faint for its colour to be recovered exactly
        for (int c = 0; c < 3; ++c) {
            int expected = d[c] ? int((B >> (8 * c)) & 0xFF) * 255 / d[c] : 0;
            EXPECT_NEAR(int((got >> (8 * c)) & 0xFF), expected, 12) << i << " channel " << c;
        }
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

TEST(SystemFont, UnderlineRunsUnderTheWholeText)
{
    auto plain = Make("Arial", 16);
    auto under = Make("Arial", 16, kFontWeightNormal, false, true);
    ASSERT_NE(under, nullptr);
    const int w = plain->TextWidth(L"ij ij");
    EXPECT_EQ(under->TextWidth(L"ij ij"), w);
    Canvas canvas(w + 4, under->Height() + 2);
    under->DrawText(canvas.Target(), 0, 0, L"ij ij", 0x0000FF);
    // Some row below the baseline is covered from the first to the last pixel.
    bool found = false;
    for (int y = under->Ascent(); y < canvas.height && !found; ++y) {
        bool full = true;
        for (int x = 0; x < w; ++x)
            full = full && canvas.At(x, y) == 0xFF0000FFu;
        found = full;
    }
    EXPECT_TRUE(found);
}

TEST(SystemFont, FontsAddedFromFilesAndMemoryComeFirstUntilRemoved)
{
    const std::string installed = ResolveFontFile(FontRequest{"DejaVu Sans", 12});
    ASSERT_FALSE(installed.empty());
    const std::vector<uint8_t> bytes = ReadAll(installed);
    ASSERT_FALSE(bytes.empty());

    EXPECT_EQ(AddFontFile("/nonexistent/font.ttf"), 0);
    const char junk[] = "not a font at all";
    int faces = -1;
    EXPECT_EQ(AddFontMemory(junk, sizeof junk, &faces), 0u);
    EXPECT_EQ(faces, 0);
    EXPECT_FALSE(RemoveFontMemory(0));

    FontMemoryHandle handle = AddFontMemory(bytes.data(), bytes.size(), &faces);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(faces, 1);
    auto fromMemory = Make("dejavu sans", 14);
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_EQ(fromMemory->FilePath(), "memory:" + std::to_string(handle));
    const int width = fromMemory->TextWidth(L"Memory");
    EXPECT_TRUE(RemoveFontMemory(handle));
    EXPECT_FALSE(RemoveFontMemory(handle));
    // The font made while it was added keeps its face.
    EXPECT_EQ(fromMemory->TextWidth(L"Memory"), width);
    Canvas canvas(width + 2, fromMemory->Height());
    fromMemory->DrawText(canvas.Target(), 0, 0, L"Memory", 0xFFFFFF);
    EXPECT_TRUE(std::any_of(canvas.pixels.begin(), canvas.pixels.end(), [](uint32_t p) { return p != 0; }));
    EXPECT_EQ(Make("DejaVu Sans", 14)->FilePath(), installed);

    const std::filesystem::path copy = std::filesystem::path(std::getenv("BRIO_TEST_ROOT")) / "copy.ttf";
    std::filesystem::copy_file(installed, copy, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(AddFontFile(copy.string()), 1);
    EXPECT_EQ(Make("DejaVu Sans", 14)->FilePath(), copy.string());
    EXPECT_TRUE(RemoveFontFile(copy.string()));
    EXPECT_FALSE(RemoveFontFile(copy.string()));
    EXPECT_EQ(Make("DejaVu Sans", 14)->FilePath(), installed);
}

TEST(SystemFont, ClonesShareTheFaceAndFontsWorkFromAnyThread)
{
    auto font = Make("Courier New", 15);
    ASSERT_NE(font, nullptr);
    auto clone = font->Clone();
    EXPECT_EQ(clone->FilePath(), font->FilePath());
    EXPECT_EQ(clone->Height(), font->Height());
    const int expected = font->TextWidth(L"monospace");
    EXPECT_EQ(expected, 9 * font->TextWidth(L"m"));
    font.reset();
    std::vector<std::thread> threads;
    std::vector<int> widths(4);
    for (size_t t = 0; t < widths.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                auto own = Make("Arial", 10 + int(t));
                widths[t] = clone->TextWidth(L"monospace") + (own ? 0 : 1000);
            }
        });
    for (auto& t : threads)
        t.join();
    for (int w : widths)
        EXPECT_EQ(w, expected);
}

} // namespace
} // namespace platform

namespace {

TEST(SystemFontFamily, IsAnInstalledFreeFaceThatResolvesToItself)
{
    const std::string family = platform::SystemFontFamily();
    ASSERT_FALSE(family.empty());
    platform::FontRequest request;
    request.face = family;
    auto font = platform::SystemFont::Create(request);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FamilyName(), family);
}

} // namespace
