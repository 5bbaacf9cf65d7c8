#include "framework/graphics/fonts/FontData.h"

#include "FontTestSupport.h"
#include "framework/app/PakInterface.h"
#include "framework/graphics/Image.h"
#include "tests/framework/app/PakTestSupport.h"
#include "tools/pakwriter/PakWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace Brio {
namespace {

// The glyph tables are indexed by a character's code.
constexpr std::size_t Glyph(char c) { return static_cast<unsigned char>(c); }

struct LoadedData
{
    std::unique_ptr<FontData> data;
    bool loaded;
};

LoadedData LoadText(TestHost& host, const std::string& text, const std::string& name = "font.txt")
{
    auto data = std::make_unique<FontData>();
    bool ok = data->Load(&host, TestFile(name, text));
    return LoadedData{std::move(data), ok};
}

TEST(FontData, BadDescriptionsFailWithTheErrorTheFileAndTheLine)
{
    struct Case
    {
        const char* text;
        const char* message;
        int line;
        const char* command;
    };
    const Case cases[] = {
        {"Bogus 1;", "Unknown Command", 1, "Bogus 1"},
        {"CreateLayer;", "Invalid Number of Parameters", 1, "CreateLayer"},
        {"CreateLayer Main;\nLayerSetDrawMode Main 2;", "Invalid Paramater Type", 2, "LayerSetDrawMode Main 2"},
        {"CreateLayer Main;\nLayerSetOffset Main (1 2 3);", "Invalid Paramater Type", 2, "LayerSetOffset Main (1 2 3)"},
        {"CreateLayer Main;\nLayerSetAscent Main 'x';", "Invalid Paramater Type", 2, "LayerSetAscent Main 'x'"},
        {"CreateLayer Main; LayerSetColorMult Main (1 0 0);", "Invalid Paramater Type", 1,
            "LayerSetColorMult Main (1 0 0)"},
        {"Define 5x 1;", "Invalid Paramater Type", 1, "Define 5x 1"},
        {"\n\nCreateLayer Main;\n# note\nLayerSetCharWidths Main ('a' 'b') (5);", "List Size Mismatch", 5,
            "LayerSetCharWidths Main ('a' 'b') (5)"},
        {"LayerSetAscent Nope 3;", "Undefined Layer", 1, "LayerSetAscent Nope 3"},
        {"CreateLayer Main;\nLayerSetCharWidths Main Missing (1);", "Unable to Dereference \"Missing\"", 2,
            "LayerSetCharWidths Main Missing (1)"},
        {"CreateLayer Main;\nLayerSetImage Main 'missing.png';", "Failed to Load Image", 2,
            "LayerSetImage Main 'missing.png'"},
        {"CreateLayer Main;\nLayerSetImage Main '../strip.png';", "Failed to Load Image", 2,
            "LayerSetImage Main '../strip.png'"},
        {"CreateLayer Main;\nLayerSetImage Main '/etc/strip.png';", "Failed to Load Image", 2,
            "LayerSetImage Main '/etc/strip.png'"},
        {"CreateLayer Main;\nLayerSetImageMap Main ('A') ((0 0 1 1));", "Layer image not set", 2,
            "LayerSetImageMap Main ('A') ((0 0 1 1))"},
        {"CreateLayer Main; LayerSetImage Main 'strip.png';\nLayerSetImageMap Main ('A' 'B') ((0 0 4 6) (9 0 4 6));",
            "Image rectangle out of bounds", 2, "LayerSetImageMap Main ('A' 'B') ((0 0 4 6) (9 0 4 6))"},
        {"CreateLayer Main; LayerSetImage Main 'strip.png';\nLayerSetImageMap Main ('A') ((0 -1 4 6));",
            "Image rectangle out of bounds", 2, "LayerSetImageMap Main ('A') ((0 -1 4 6))"},
        {"CreateLayer 'Main;\nSetDefaultPointSize 3;", "Unterminated Single Quotes", 1,
            "CreateLayer 'Main;\nSetDefaultPointSize 3;"},
        {"CreateLayer (Main;", "Unterminated List", 1, "CreateLayer (Main"},
        {"Define X (1 2;\n3) Y;", "Unterminated List", 1, "Define X (1 2"},
    };
    for (const Case& c : cases) {
        TestHost host;
        host.images["strip.png"] = SolidImage(12, 6);
        CapturedLog log;
        auto [data, loaded] = LoadText(host, c.text);
        EXPECT_FALSE(loaded) << c.text;
        EXPECT_FALSE(data->mInitialized) << c.text;
        const std::string expected = "Font Descriptor Error in " + data->mSourceFile + "\r\n" + c.message +
                                     " on Line " + std::to_string(c.line) + ":\r\n\r\n" + c.command;
        ASSERT_EQ(host.shown.size(), 1u) << c.text;
        EXPECT_EQ(host.shown[0], expected);
        EXPECT_EQ(data->mError, expected);
    }
}

TEST(FontData, ALayerNameInUseIsReportedAndReadingGoesOn)
{
    TestHost host;
    CapturedLog log;
    auto [data, loaded] = LoadText(host, "CreateLayer Main;\nCreateLayer main;\nSetDefaultPointSize 9;");
    EXPECT_TRUE(loaded);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_NE(host.shown[0].find("Layer Already Exists on Line 2"), std::string::npos);
    EXPECT_EQ(data->mFontLayerList.size(), 2u);
    EXPECT_EQ(data->mFontLayerMap.at("MAIN"), &data->mFontLayerList.front());
    EXPECT_EQ(data->mDefaultPointSize, 9);
    // A description loads once.
    EXPECT_FALSE(data->Load(&host, data->mSourceFile));
}

TEST(FontData, CommandsFillTheLayers)
{
    TestHost host;
    host.images["strip.png"] = SolidImage(20, 12);
    CapturedLog log;
    auto [data, loaded] = LoadText(host,
        "SetDefaultPointSize 14;\n"
        "CreateLayer Main;\n"
        "LayerSetImage Main 'strip.png';\n"
        "LayerSetImageMap Main ('A' 'B') ((0 0 10 12) (10 0 8 10));\n"
        "Define W (5 6 7); LayerSetCharWidths Main ('a' 'b' 'c') W;\n"
        "CreateHorzSpanRectList R (4 2 0 20) (10 12);\n"
        "LayerSetKerningPairs Main ('AB' 'BA') (200 -3);\n"
        "LayerSetCharOffsets Main ('B') ((1 -2));\n"
        "LayerSetColorMult Main 0xFF0000; LayerSetColorAdd Main 0x80FF0000;\n"
        "CreateLayerFrom Outline main;\n"
        "LayerSetColorMult Outline (1 0.5 0 1);\n"
        "LayerRequireTags Outline ('glow' \"Outer\"); LayerExcludeTags Main ('plain');\n"
        "LayerPointRange Outline 10 -1; LayerSetPointSize Outline 12; LayerSetDrawMode Outline 1;\n"
        "LayerSetOffset Outline (-1 2); LayerSetSpacing Outline 3; LayerSetBaseOrder Outline -1;\n"
        "LayerSetCharOrders Outline ('A') (4); LayerSetAscent Outline 11; LayerSetHeight Outline 13;\n"
        "LayerSetAscentPadding Outline 2; LayerSetLineSpacingOffset Outline -1;\n"
        "SetCharMap ('x' 'y') ('A' 'B');\n");
    ASSERT_TRUE(loaded) << data->mError;
    EXPECT_TRUE(host.shown.empty());
    ASSERT_EQ(host.requested.size(), 1u);
    EXPECT_EQ(host.requested[0], GetFileDir(data->mSourceFile) + "/strip.png");
    EXPECT_EQ(data->mDefaultPointSize, 14);

    const FontLayer& main = *data->mFontLayerMap.at("MAIN");
    EXPECT_EQ(main.mCharData[Glyph('A')].mImageRect, Rect(0, 0, 10, 12));
    EXPECT_EQ(main.mCharData[Glyph('B')].mImageRect, Rect(10, 0, 8, 10));
    EXPECT_EQ(main.mDefaultHeight, 12);
    EXPECT_EQ(main.mCharData[Glyph('a')].mWidth, 5);
    EXPECT_EQ(main.mCharData[Glyph('c')].mWidth, 7);
    EXPECT_EQ(main.mCharData[Glyph('A')].mKerningOffsets[Glyph('B')], -56); // 200 kept as a signed byte
    EXPECT_EQ(main.mCharData[Glyph('B')].mKerningOffsets[Glyph('A')], -3);
    EXPECT_EQ(main.mCharData[Glyph('B')].mOffset, IntPoint(1, -2));
    EXPECT_EQ(main.mColorMult, Color(255, 0, 0, 255)); // alpha byte 0 reads as opaque
    EXPECT_EQ(main.mColorAdd, Color(255, 0, 0, 128));
    EXPECT_EQ(main.mExcludedTags, (std::vector<std::string>{"PLAIN"}));

    const FontLayer& outline = *data->mFontLayerMap.at("OUTLINE");
    EXPECT_EQ(outline.mImage, main.mImage); // shared
    EXPECT_EQ(outline.mCharData[Glyph('A')].mImageRect, Rect(0, 0, 10, 12));
    EXPECT_EQ(outline.mColorMult, Color(255, 127, 0, 255));
    EXPECT_EQ(outline.mRequiredTags, (std::vector<std::string>{"GLOW", "OUTER"}));
    EXPECT_EQ(outline.mMinPointSize, 10);
    EXPECT_EQ(outline.mMaxPointSize, -1);
    EXPECT_EQ(outline.mPointSize, 12);
    EXPECT_EQ(outline.mDrawMode, 1);
    EXPECT_EQ(outline.mOffset, IntPoint(-1, 2));
    EXPECT_EQ(outline.mSpacing, 3);
    EXPECT_EQ(outline.mBaseOrder, -1);
    EXPECT_EQ(outline.mCharData[Glyph('A')].mOrder, 4);
    EXPECT_EQ(outline.mAscent, 11);
    EXPECT_EQ(outline.mHeight, 13);
    EXPECT_EQ(outline.mAscentPadding, 2);
    EXPECT_EQ(outline.mLineSpacingOffset, -1);
    EXPECT_EQ(data->mCharMap[Glyph('x')], 'A');
    EXPECT_EQ(data->mCharMap[Glyph('y')], 'B');
    EXPECT_EQ(data->mCharMap[Glyph('z')], 'z');

    EXPECT_EQ(DescParser::DataElementToString(data->FindDefine("r")), "((4, 2, 10, 20), (14, 2, 12, 20))");
}

TEST(FontData, ABadCharacterEntryFailsTheCommandButTheOthersApply)
{
    TestHost host;
    CapturedLog log;
    auto [data, loaded] = LoadText(host, "CreateLayer Main;\nLayerSetCharWidths Main ('ab' 'c') (5 6);");
    EXPECT_FALSE(loaded);
    EXPECT_NE(data->mError.find("Invalid Paramater Type on Line 2"), std::string::npos);
    EXPECT_EQ(data->mFontLayerList.front().mCharData[Glyph('c')].mWidth, 6);
    EXPECT_EQ(data->mFontLayerList.front().mCharData[Glyph('a')].mWidth, 0);
}

TEST(FontData, ColoursFromPackedNumbersAndFractions)
{
    FontData data;
    struct Case
    {
        const char* text;
        bool ok;
        Color color;
    };
    for (const Case& c : {Case{"0xFF0000", true, Color(255, 0, 0, 255)}, Case{"0x80FF0000", true, Color(255, 0, 0, 128)},
             Case{"(1 0.5 0 1)", true, Color(255, 127, 0, 255)}, Case{"(2 0 0 1)", true, Color(510, 0, 0, 255)},
             Case{"(1 0 0)", false, Color()}, Case{"(1 0 0 1 1)", false, Color()}, Case{"red", false, Color()}}) {
        ListDataElement list;
        ASSERT_TRUE(data.ParseToList(c.text, list, false));
        Color color;
        EXPECT_EQ(data.DataToColor(list.at(0), &color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(color, c.color) << c.text;
        }
    }
}

TEST(FontData, TheOlderFormReadsAStripAndItsWidths)
{
    auto image = SolidImage(20, 9);
    FontData data;
    ASSERT_TRUE(data.LoadLegacy(image, TestFile("widths.txt", "5 20\na 7\r\nb 9\n")));
    EXPECT_TRUE(data.mInitialized);
    const FontLayer& layer = *data.mFontLayerMap.at("");
    EXPECT_EQ(layer.mImage, image);
    EXPECT_EQ(layer.mCharData[Glyph(' ')].mWidth, 5);
    EXPECT_EQ(layer.mAscent, 20);
    EXPECT_EQ(layer.mDefaultHeight, 9);
    EXPECT_EQ(layer.mCharData[Glyph('a')].mImageRect, Rect(0, 0, 7, 9));
    EXPECT_EQ(layer.mCharData[Glyph('b')].mImageRect, Rect(7, 0, 9, 9));
    EXPECT_EQ(layer.mCharData[Glyph('b')].mWidth, 9);
    EXPECT_EQ(data.mCharMap[Glyph('A')], 'a');
    EXPECT_EQ(data.mCharMap[Glyph('B')], 'b');
    EXPECT_EQ(data.mCharMap[Glyph('C')], 'C');

    // Widths that run past the strip, a missing file and a broken header all refuse.
    FontData past;
    EXPECT_FALSE(past.LoadLegacy(image, TestFile("past.txt", "5 20\na 7\nb 14\n")));
    EXPECT_FALSE(past.mInitialized);
    FontData missing;
    EXPECT_FALSE(missing.LoadLegacy(image, "/nonexistent/widths.txt"));
    EXPECT_EQ(missing.mFontLayerList.size(), 1u); // the layer stays
    FontData header;
    EXPECT_FALSE(header.LoadLegacy(image, TestFile("header.txt", "x y\n")));
}

TEST(FontData, ErrorsRaisedOnAnotherThreadWaitForTheMainThread)
{
    TestHost host; // made here: this is its main thread
    CapturedLog log;
    std::unique_ptr<FontData> data;
    std::thread loader([&] {
        data = std::make_unique<FontData>();
        data->Load(&host, TestFile("thread.txt", "Bogus;"));
    });
    loader.join();
    EXPECT_TRUE(host.shown.empty()); // never on the loading thread
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("Unknown Command"), std::string::npos);
    host.ShowPendingErrors();
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_NE(host.shown[0].find("Unknown Command on Line 1"), std::string::npos);
    host.ShowPendingErrors();
    EXPECT_EQ(host.shown.size(), 1u);

    // Headless, errors are only logged.
    TestHost headless;
    headless.headless = true;
    FontData quiet;
    EXPECT_FALSE(quiet.Load(&headless, TestFile("quiet.txt", "Bogus;")));
    headless.ShowPendingErrors();
    EXPECT_TRUE(headless.shown.empty());
    EXPECT_NE(log.lines.back().find("Unknown Command"), std::string::npos);
}

} // namespace
} // namespace Brio

namespace Brio {
namespace {

// An uncompressed 32-bit picture with its first row at the top, all of one colour.
std::string TgaPicture(int width, int height, uint32_t argb)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(width & 0xFF);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xFF);
    bytes[15] = char(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (int i = 0; i < width * height; ++i)
        for (int shift : {0, 8, 16, 24})
            bytes += char((argb >> shift) & 0xFF);
    return bytes;
}

TEST(FontData, DescriptionsLayerImagesAndWidthsFilesComeFromPakArchives)
{
    const std::filesystem::path folder = testing_support::ScratchFolder();
    PakWriter writer;
    ASSERT_TRUE(writer.AddMember("fonts\\small.txt",
        "CreateLayer Main;\nLayerSetImage Main 'strip';\nLayerSetImageMap Main ('A') ((0 0 6 4));\n"
        "LayerSetAscent Main 4;\n"));
    ASSERT_TRUE(writer.AddMember("fonts\\strip.tga", TgaPicture(16, 4, 0xFFFFFFFF)));
    ASSERT_TRUE(writer.AddMember("fonts\\widths.txt", "2 4\nq 5\n"));
    ASSERT_TRUE(writer.WriteTo((folder / "fonts.pak").string()));

    testing_support::CurrentFolder inside(folder);
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile("fonts.pak"));
    ASSERT_FALSE(std::filesystem::exists("fonts"));

    // No application: the image is read through the file layer as it is.
    FontData data;
    ASSERT_TRUE(data.Load(nullptr, "fonts\\small.txt")) << data.mError;
    const FontLayer& main = data.mFontLayerList.front();
    ASSERT_NE(main.mImage, nullptr);
    EXPECT_EQ(main.mImage->GetWidth(), 16);
    EXPECT_EQ(main.mCharData[Glyph('A')].mImageRect, Rect(0, 0, 6, 4));

    FontData legacy;
    ASSERT_TRUE(legacy.LoadLegacy(main.mImage, "fonts\\widths.txt"));
    EXPECT_EQ(legacy.mFontLayerList.front().mCharData[Glyph('q')].mImageRect, Rect(0, 0, 5, 4));
    EXPECT_EQ(legacy.mFontLayerList.front().mCharData[Glyph(' ')].mWidth, 2);
}

} // namespace
} // namespace Brio
