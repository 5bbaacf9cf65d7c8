// The font readers over a real application and resource manager: the copying readers
// free only what the caller owned and hand out copies, the attribute reader hands out
// the shared font itself.
#include "libCore/Parsers/FontReaders.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace Brio {
namespace {

// A font the caller owns, counting its end.
class CountedFont : public Font
{
public:
    explicit CountedFont(int& ends) : mEnds(ends) {}
    ~CountedFont() override { ++mEnds; }
    std::unique_ptr<Font> Duplicate() override { return nullptr; }

private:
    int& mEnds;
};

class FontReadersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string path = std::string(std::getenv("BRIO_TEST_ROOT")) + "/fonts.xml";
        std::ofstream(path, std::ios::binary) << "<ResourceManifest><Resources id=\"Fonts\">"
                                                 "<Font id=\"FONT_SYS\" path=\"!sys:DejaVu Sans\" size=\"12\"/>"
                                                 "</Resources></ResourceManifest>";
        app.mResourceManager = std::make_unique<ResourceManager>(&app);
        // The group is not loaded: the readers' lookup loads the font on demand.
        ASSERT_TRUE(app.mResourceManager->ParseResourceManifest(path)) << app.mResourceManager->GetErrorText();
    }

    BrioAppBase app;
};

TiXmlElement Element(const char* attribute, const char* value, const char* text)
{
    TiXmlElement element("label");
    if (attribute)
        element.SetAttribute(attribute, value);
    if (text)
        element.InsertEndChild(TiXmlText(text));
    return element;
}

using CopyReader = std::function<bool(const TiXmlElement*, std::unique_ptr<Font>&)>;

TEST_F(FontReadersTest, CopyingReadersFreeOnlyTheCallersFontAndHandOutACopy)
{
    const struct
    {
        const char* name;
        CopyReader read;
        TiXmlElement known, unknown, absent;
    } readers[] = {
        {"text", ReadXmlFontText, Element(nullptr, nullptr, "FONT_SYS"), Element(nullptr, nullptr, "FONT_NONE"),
            Element("font", "FONT_SYS", nullptr)},
        {"wide name",
            [](const TiXmlElement* e, std::unique_ptr<Font>& out) { return ReadXmlFont(e, L"titleFont", out); },
            Element("titleFont", "FONT_SYS", nullptr), Element("titleFont", "FONT_NONE", nullptr),
            Element(nullptr, nullptr, "FONT_SYS")},
        {"narrow name",
            [](const TiXmlElement* e, std::unique_ptr<Font>& out) { return ReadXmlFontNarrow(e, "titleFont", out); },
            Element("titleFont", "FONT_SYS", nullptr), Element("titleFont", "FONT_NONE", nullptr),
            Element("font", "FONT_SYS", nullptr)},
    };

    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        int ends = 0;
        std::unique_ptr<Font> font = std::make_unique<CountedFont>(ends);

        // Missing value or no element: false, and the caller's font is kept.
        EXPECT_FALSE(reader.read(&reader.absent, font));
        EXPECT_FALSE(reader.read(nullptr, font));
        EXPECT_EQ(ends, 0);
        ASSERT_NE(dynamic_cast<CountedFont*>(font.get()), nullptr);

        // A known id: the caller's font goes, a copy of the shared one comes.
        ASSERT_TRUE(reader.read(&reader.known, font));
        EXPECT_EQ(ends, 1);
        Font* shared = app.GetFont("FONT_SYS");
        ASSERT_NE(shared, nullptr);
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font.get(), shared);
        EXPECT_NE(dynamic_cast<SysFont*>(font.get()), nullptr);
        EXPECT_EQ(font->GetHeight(), shared->GetHeight());
        EXPECT_EQ(font->StringWidth(L"Bakery"), shared->StringWidth(L"Bakery"));

        // Reading again frees that copy, never the shared font; an unknown id leaves
        // null and still succeeds.
        ASSERT_TRUE(reader.read(&reader.unknown, font));
        EXPECT_EQ(font, nullptr);
        EXPECT_EQ(app.GetFont("FONT_SYS"), shared);
        EXPECT_GT(shared->StringWidth(L"Bakery"), 0);
    }
}

TEST_F(FontReadersTest, AttributeReaderHandsOutTheSharedFont)
{
    int ends = 0;
    CountedFont mine(ends);
    Font* font = &mine;

    TiXmlElement unknown = Element("font", "FONT_NONE", nullptr);
    TiXmlElement textOnly = Element(nullptr, nullptr, "FONT_SYS");
    EXPECT_FALSE(ReadXmlFontAttribute(&unknown, font));
    EXPECT_FALSE(ReadXmlFontAttribute(&textOnly, font));
    EXPECT_FALSE(ReadXmlFontAttribute(nullptr, font));
    EXPECT_EQ(font, &mine);

    TiXmlElement known = Element("font", "FONT_SYS", nullptr);
    ASSERT_TRUE(ReadXmlFontAttribute(&known, font));
    EXPECT_EQ(font, app.GetFont("FONT_SYS"));
    EXPECT_EQ(ends, 0);
}

TEST(FontReadersWithoutApplication, AnUnknownFontIsNotAFault)
{
    ASSERT_EQ(gBrioAppBase, nullptr);
    TiXmlElement element = Element("font", "FONT_SYS", nullptr);
    std::unique_ptr<Font> font;
    EXPECT_TRUE(ReadXmlFontNarrow(&element, "font", font));
    EXPECT_EQ(font, nullptr);
    Font* shared = nullptr;
    EXPECT_FALSE(ReadXmlFontAttribute(&element, shared));
}

} // namespace
} // namespace Brio
