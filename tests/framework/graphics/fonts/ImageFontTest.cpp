#include "framework/graphics/fonts/ImageFont.h"

#include "FontTestSupport.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/FontData.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

// The glyph tables are indexed by a character's code.
constexpr std::size_t Glyph(char c) { return static_cast<unsigned char>(c); }

// Three solid glyphs side by side in a 12 by 6 strip: A is 4 wide, B 3, C 5. A main
// layer and a shadow copy one pixel down and right, drawn under it by order and only
// for fonts tagged "shadow"; "a" and "b" map to the capitals; A kerns 2 pixels
// closer to B; C sits one pixel lower.
const char* const kDescription =
    "# test font\n"
    "SetDefaultPointSize 10;\n"
    "Define Chars ('A' 'B' 'C');\n"
    "CreateLayer Main;\n"
    "LayerSetImage Main 'strip.png';\n"
    "LayerSetImageMap Main Chars ((0 0 4 6) (4 0 3 6) (7 0 5 6));\n"
    "LayerSetCharWidths Main Chars (5 4 6);\n"
    "LayerSetAscent Main 6;\n"
    "LayerSetPointSize Main 10;\n"
    "LayerSetCharOffsets Main ('C') ((0 1));\n"
    "LayerSetKerningPairs Main ('AB') (-2);\n"
    "SetCharMap ('a' 'b') ('A' 'B');\n"
    "CreateLayerFrom Shadow Main;\n"
    "LayerSetOffset Shadow (1 1);\n"
    "LayerSetColorMult Shadow 0xFF000000;\n"
    "LayerSetBaseOrder Shadow -1;\n"
    "LayerRequireTags Shadow ('shadow');\n"
    "Define Version 'three';\n";

class ImageFontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host.images["strip.png"] = SolidImage(12, 6);
        font = std::make_unique<ImageFont>(&host, TestFile("test-font.txt", kDescription));
        ASSERT_TRUE(font->IsLoaded()) << font->mFontData->mError;
    }

    // Draws into a fresh transparent 40 by 30 image; returns it.
    std::unique_ptr<MemoryImage> Draw(ImageFont& f, const std::wstring& text, const Color& color, int x, int y,
        int* width = nullptr, std::vector<Rect>* areas = nullptr)
    {
        auto image = std::make_unique<MemoryImage>();
        image->Create(40, 30);
        Graphics g(image.get());
        f.DrawStringEx(&g, x, y, text, color, Rect(0, 0, 40, 30), areas, width);
        return image;
    }

    static uint32_t At(MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

    TestHost host;
    std::unique_ptr<ImageFont> font;
};

TEST_F(ImageFontTest, MeasuresWithWidthsKerningAndTheCharacterMap)
{
    EXPECT_EQ(font->GetPointSize(), 10);
    EXPECT_EQ(font->GetAscent(), 6);
    EXPECT_EQ(font->GetHeight(), 6); // the tallest rectangle when the map was set
    EXPECT_EQ(font->CharWidthNarrow('A'), 5);
    EXPECT_EQ(font->CharWidthKernNarrow('B', 'A'), 2);
    EXPECT_EQ(font->StringWidth(L"ABC"), 5 + 2 + 6);
    EXPECT_EQ(font->StringWidth(L"abC"), 13);
    EXPECT_EQ(font->StringWidth(std::wstring{wchar_t(0x141), L'B'}), 7); // low 8 bits: 'A'
    EXPECT_EQ(font->StringWidth(L"BA"), 9);
    EXPECT_EQ(font->StringWidth(L"xyz"), 0);
    EXPECT_EQ(font->GetDefine("version"), "three");
    EXPECT_EQ(font->GetDefine("nothing"), "");
}

TEST_F(ImageFontTest, DrawsGlyphsAtTheirAdvancesAndOffsets)
{
    int width = 0;
    std::vector<Rect> areas;
    auto image = Draw(*font, L"AbC", Color(255, 255, 255, 255), 10, 20, &width, &areas);
    EXPECT_EQ(width, font->StringWidth(L"AbC"));
    EXPECT_EQ(areas, (std::vector<Rect>{Rect(10, 14, 4, 6), Rect(13, 14, 3, 6), Rect(17, 15, 5, 6)}));
    EXPECT_TRUE(Near(At(*image, 10, 14), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(At(*image, 15, 19), 0xFFFFFFFFu));
    EXPECT_EQ(At(*image, 16, 16), 0u); // between B and C
    EXPECT_EQ(At(*image, 17, 14), 0u); // C starts a row lower
    EXPECT_TRUE(Near(At(*image, 21, 20), 0xFFFFFFFFu));
    EXPECT_EQ(At(*image, 22, 20), 0u);
    EXPECT_EQ(At(*image, 10, 20), 0u);

    // The context's translation applies; its colour and switches come back unchanged.
    MemoryImage moved;
    moved.Create(40, 30);
    Graphics g(&moved);
    g.Translate(3, 2);
    g.SetColor(Color(1, 2, 3, 4));
    font->DrawString(&g, 10, 20, L"A", Color(0, 255, 0, 255), Rect(0, 0, 40, 30));
    EXPECT_TRUE(Near(At(moved, 13, 16), 0xFF00FF00u));
    EXPECT_EQ(At(moved, 12, 16), 0u);
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    EXPECT_FALSE(g.GetColorizeImages());
}

TEST_F(ImageFontTest, TagsSwitchLayersAndOrdersDrawShadowsUnderneath)
{
    EXPECT_TRUE(font->AddTag("shadow"));
    EXPECT_FALSE(font->AddTag("SHADOW"));
    EXPECT_TRUE(font->HasTag("Shadow"));
    EXPECT_EQ(font->mTagVector, (std::vector<std::string>{"SHADOW"}));
    auto image = Draw(*font, L"AB", Color(255, 0, 0, 255), 10, 20);
    EXPECT_TRUE(Near(At(*image, 11, 15), 0xFFFF0000u)); // the main layer over its later-made shadow
    EXPECT_TRUE(Near(At(*image, 11, 20), 0xFF000000u)); // the shadow below it
    EXPECT_TRUE(Near(At(*image, 14, 20), 0xFF000000u));
    EXPECT_TRUE(Near(At(*image, 16, 15), 0xFF000000u)); // right of B

    EXPECT_TRUE(font->RemoveTag("shadow"));
    EXPECT_FALSE(font->RemoveTag("shadow"));
    EXPECT_FALSE(font->HasTag("SHADOW"));
    image = Draw(*font, L"AB", Color(255, 0, 0, 255), 10, 20);
    EXPECT_EQ(At(*image, 11, 20), 0u);
}

TEST_F(ImageFontTest, PointSizesScaleGlyphsAdvancesAndMetrics)
{
    font->SetPointSize(20);
    EXPECT_EQ(font->GetAscent(), 12);
    EXPECT_EQ(font->GetHeight(), 12);
    EXPECT_EQ(font->StringWidth(L"ABC"), 2 * 13);
    int width = 0;
    std::vector<Rect> areas;
    Draw(*font, L"AB", Color(255, 255, 255, 255), 2, 20, &width, &areas);
    EXPECT_EQ(width, 10 + 8 - 4);
    EXPECT_EQ(areas, (std::vector<Rect>{Rect(2, 8, 8, 12), Rect(8, 8, 6, 12)}));
    ASSERT_EQ(font->mActiveLayerList.size(), 1u);
    const ActiveFontLayer& active = font->mActiveLayerList.front();
    EXPECT_TRUE(active.mOwnsImage);
    EXPECT_EQ(active.mScaledCharImageRects[Glyph('A')], Rect(0, 0, 8, 12));
    EXPECT_EQ(active.mScaledCharImageRects[Glyph('B')], Rect(8, 0, 6, 12));
    EXPECT_EQ(active.mScaledImage->GetWidth(), 8 + 6 + 10);
    EXPECT_EQ(active.mScaledImage->GetHeight(), 12);

    font->SetPointSize(10);
    font->SetScale(0.5);
    EXPECT_EQ(font->StringWidth(L"AB"), 2 + 1);
}

TEST_F(ImageFontTest, ScaledGlyphsAreDrawnStretched)
{
    // The glyphs are scaled with the stretched blit of memory images.
    font->SetPointSize(20);
    auto image = Draw(*font, L"AB", Color(255, 255, 255, 255), 2, 20);
    EXPECT_TRUE(Near(At(*image, 2, 8), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(At(*image, 13, 19), 0xFFFFFFFFu));
    EXPECT_EQ(At(*image, 14, 19), 0u);
    EXPECT_EQ(At(*image, 2, 7), 0u);
}

TEST_F(ImageFontTest, DuplicatesShareTheDescriptionAndKeepTheirOwnSettings)
{
    font->AddTag("shadow");
    font->Prepare();
    std::unique_ptr<Font> copy = font->Duplicate();
    auto* dup = static_cast<ImageFont*>(copy.get());
    EXPECT_TRUE(dup->mActiveListValid); // draws without rebuilding
    EXPECT_EQ(dup->mActiveLayerList.size(), 2u);
    EXPECT_EQ(dup->mFontData, font->mFontData);
    EXPECT_TRUE(dup->HasTag("shadow"));
    auto a = Draw(*font, L"ABC", Color(0, 0, 255, 255), 5, 20);
    auto b = Draw(*dup, L"ABC", Color(0, 0, 255, 255), 5, 20);
    EXPECT_TRUE(std::equal(a->GetBits(), a->GetBits() + 40 * 30, b->GetBits()));

    dup->SetPointSize(20);
    EXPECT_EQ(font->StringWidth(L"ABC"), 13);
    EXPECT_EQ(dup->StringWidth(L"ABC"), 26);
    std::weak_ptr<FontData> shared = font->mFontData;
    font.reset();
    EXPECT_FALSE(shared.expired());
    EXPECT_EQ(dup->StringWidth(L"A"), 10);
    copy.reset();
    EXPECT_TRUE(shared.expired());
}

TEST_F(ImageFontTest, LongStringsAreDrawnWhole)
{
    // More glyphs than any fixed pool would hold: the last one is still drawn.
    const std::wstring text(5000, L'A');
    auto image = std::make_unique<MemoryImage>();
    image->Create(40, 30);
    Graphics g(image.get());
    g.Translate(-5 * 4999, 0);
    int width = 0;
    font->DrawStringEx(&g, 0, 20, text, Color(255, 255, 255, 255), Rect(0, 0, 40, 30), nullptr, &width);
    EXPECT_EQ(width, 5 * 5000);
    EXPECT_TRUE(Near(At(*image, 0, 14), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(At(*image, 3, 19), 0xFFFFFFFFu));
}

TEST(ImageFontLayers, PointRangesColoursAndFailedDescriptions)
{
    TestHost host;
    host.images["strip.png"] = SolidImage(4, 4);
    CapturedLog log;
    ImageFont font(&host, TestFile("ranges.txt",
        "CreateLayer Range; LayerSetImage Range 'strip.png'; LayerSetImageMap Range ('A') ((0 0 4 4));\n"
        "LayerSetAscent Range 4;\n"
        "LayerPointRange Range 10 20;\n"
        "CreateLayerFrom Open Range; LayerPointRange Open 12 -1; LayerSetColorAdd Open (0 1 0 0);\n"
        "LayerSetColorMult Open (0.5 0.5 0.5 1);\n"));
    ASSERT_TRUE(font.IsLoaded());
    auto layersAt = [&](int size) {
        font.SetPointSize(size);
        font.Prepare();
        return font.mActiveLayerList.size();
    };
    EXPECT_EQ(layersAt(9), 0u);
    EXPECT_EQ(layersAt(10), 1u);
    EXPECT_EQ(layersAt(15), 2u);
    EXPECT_EQ(layersAt(20), 2u);
    EXPECT_EQ(layersAt(21), 1u);
    EXPECT_EQ(layersAt(500), 1u);

    // Multiply by 127/255, add saturates green: (200, 100, 50) -> (99, 255, 24).
    MemoryImage image;
    image.Create(8, 8);
    Graphics g(&image);
    font.DrawString(&g, 0, 4, L"A", Color(200, 100, 50, 255), Rect(0, 0, 8, 8));
    EXPECT_TRUE(Near(image.GetBits()[0], 0xFF63FF18u));

    ImageFont broken(&host, TestFile("broken.txt", "CreateLayer A;\nNoSuchCommand;\n"));
    EXPECT_FALSE(broken.IsLoaded());
    EXPECT_EQ(broken.StringWidth(L"AAA"), 0);
    MemoryImage untouched;
    untouched.Create(4, 4);
    Graphics ug(&untouched);
    int width = -1;
    broken.DrawStringEx(&ug, 0, 3, L"A", Color(255, 255, 255, 255), Rect(0, 0, 4, 4), nullptr, &width);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(untouched.GetBits()[0], 0u);
}

TEST(ImageFontLayers, TheOlderFormDrawsFromItsStrip)
{
    auto strip = SolidImage(16, 5);
    std::unique_ptr<ImageFont> font =
        ImageFont::ImageFontFromImage(strip, TestFile("legacy-widths.txt", "3 5\na 7\nb 9\n"));
    ASSERT_TRUE(font->IsLoaded());
    EXPECT_EQ(font->StringWidth(L"ab AB"), 7 + 9 + 3 + 7 + 9);
    EXPECT_EQ(font->GetAscent(), 5);
    EXPECT_EQ(font->GetHeight(), 5);
}

} // namespace
} // namespace Brio
