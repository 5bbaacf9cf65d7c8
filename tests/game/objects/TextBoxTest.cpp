#include "game/objects/ImageObjectTextBox.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"
#include "tests/game/objects/ObjectTestSupport.h"
#include "tests/game/objects/RecordingHosts.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace Brio {
namespace {

using namespace testing_objects;

TEST(TextBoxTest, AlignTagsAreStripped)
{
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"^Align:Center^word^Align:Left^", L"word"},
        {L"a^Align:Right^^Align:Right^b", L"ab"},
        {L"caf\u00e9 \u20ac5^Align:Center^", L"caf\u00e9 \u20ac5"}, // wide characters survive
        {L"^Align:Middle^", L"^Align:Middle^"},
    };
    for (const auto& c : cases) {
        ImageObjectTextBox box;
        box.SetText(c.in);
        EXPECT_EQ(box.GetText(), c.out);
    }
}

TEST(TextBoxTest, SizesFromTextImageAndDimensions)
{
    SysFont font("DejaVu Sans", 12);
    ImageObjectTextBox coded(L"Fresh bread", &font, 0, 0);
    EXPECT_EQ(coded.GetImageWidth(), font.StringWidth(L"Fresh bread") + 8);
    EXPECT_EQ(coded.GetImageHeight(), font.GetHeight() + 8);
    EXPECT_EQ(coded.mMarginX, 8);
    EXPECT_EQ(coded.GetAlpha(), 0); // laid out boxes wait to be faded in

    MapImages images;
    images.images[L"HINT_BG"] = SolidImage(300, 100, 0xFF202020);
    const struct {
        const char* text;
        int width, height;
    } cases[] = {
        {"<TextHint id='H' text='Hello' image='HINT_BG' dimensions='250'/>", 310, 110},
        {"<TextHint id='H' text='Hello' image='HINT_BG'/>", 300, 100},
        {"<TextHint id='H' text='Hello' image='HINT_BG' dimensions='120 40' indents='4 2'/>", 120, 40},
    };
    for (const auto& c : cases) {
        TiXmlDocument document;
        document.Parse(c.text);
        ImageObjectTextBox box;
        ASSERT_TRUE(box.ReadXml(document.RootElement(), images)) << c.text;
        EXPECT_EQ(box.GetImageWidth(), c.width) << c.text;
        EXPECT_EQ(box.GetImageHeight(), c.height) << c.text;
        EXPECT_TRUE(box.HasBakedImage());
    }
    TiXmlDocument plain;
    plain.Parse("<TextHint id='H' text='Hello'/>");
    ImageObjectTextBox box;
    ASSERT_TRUE(box.ReadXml(plain.RootElement(), images));
    EXPECT_EQ(box.mMarginX, 10);

    const char* refused[] = {"<TextHint text='Hi'/>", "<TextHint id='H'/>", "<Other id='H' text='Hi'/>"};
    for (const char* text : refused) {
        TiXmlDocument document;
        document.Parse(text);
        ImageObjectTextBox other;
        EXPECT_FALSE(other.ReadXml(document.RootElement(), images)) << text;
    }
}

TEST(TextBoxTest, DimensionsFromDataAreBoundedWithTheFileNamed)
{
    // A hint that asked for a 71582789 by 60 box allocated 17 GB to bake it.
    MapImages images;
    images.images[L"HINT_BG"] = SolidImage(16, 8, 0xFF202020);
    std::string log;
    platform::DebugSink previous = platform::SetDebugSink([&log](const std::string& line) { log += line; });
    TiXmlDocument document;
    ASSERT_TRUE(LoadXmlDocumentNarrow("hint_corpus/text_hint_dimensions_16GB.xml", document));
    ImageObjectTextBox box;
    ASSERT_TRUE(box.ReadXml(document.RootElement()->FirstChildElement(), images));
    platform::SetDebugSink(previous);
    EXPECT_EQ(box.GetImageWidth(), ImageObjectTextBox::kMaxHintSide);
    EXPECT_EQ(box.GetImageHeight(), 60);
    EXPECT_TRUE(box.HasBakedImage());
    EXPECT_NE(log.find("\"hint_corpus/text_hint_dimensions_16GB.xml\": element \"TextHint\" (line 2): \"dimensions\" "
                       "71582789 is out of range (0 to 1024); 1024 used"),
        std::string::npos)
        << log;
}

TEST(TextBoxTest, GrowsToItsTextAndBakesItsLook)
{
    SysFont font("DejaVu Sans", 12);
    ImageObjectTextBox box(L"one two three four five six seven eight nine ten", &font, 60, 20);
    ASSERT_GT(box.mTextHeight, box.GetImageHeight());
    const float ratio = static_cast<float>(box.mTextHeight) / 20.0f;
    box.GrowToText();
    EXPECT_EQ(box.GetImageWidth(), static_cast<int>(60 * ratio) + 4);
    EXPECT_EQ(box.GetImageHeight(), box.mTextHeight + 4);

    ImageObjectTextBox zero(L"text", &font, 10, 1);
    zero.mBoxHeight = 0; // no ratio to grow by
    zero.GrowToText();
    EXPECT_EQ(zero.GetImageHeight(), zero.mTextHeight + 4);

    ImageObjectTextBox baked(L"Hi", &font, 40, 20);
    baked.SetColor(Color(0, 0, 255, 255));
    baked.SetTextColor(Color(255, 255, 0, 255));
    baked.RenderToImage();
    baked.SetPosition(10, 10, true);
    baked.SetAlpha(255);
    MemoryImage target;
    target.Create(64, 40);
    Graphics g(&target);
    baked.Draw(&g);
    EXPECT_GT(PixelAt(target, 48, 28) & 0xFF, 200u); // the filled box, in blue
    bool yellow = false;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 50; ++x)
            yellow = yellow || ((PixelAt(target, x, y) >> 16 & 0xFF) > 150 && (PixelAt(target, x, y) & 0xFF) < 100);
    EXPECT_TRUE(yellow);
}

TEST(TextBoxTest, TimedCommandsAndTheAnimatedHint)
{
    CommandRecorder recorder({L"hint_done"});
    MapImages images;
    images.images[L"STRIP"] = SolidImage(20, 20, 0xFFFFFFFF, 8, 1);
    TiXmlDocument document;
    document.Parse("<TextHint id='T' text='Now' timed_time='0' timed_cmd='hint_done'/>");
    ImageObjectTextBox box;
    ASSERT_TRUE(box.ReadXml(document.RootElement(), images));
    box.Update();
    EXPECT_EQ(recorder.Take(), std::vector<std::wstring>{L"hint_done"});

    TiXmlDocument animated;
    animated.Parse("<TextHintAni id='A' text='Look' image='STRIP' fps='100' frame_idx_start='5' frame_idx_end='2'"
                   " timed_time='1' timed_cmd='hint_done'/>");
    ImageObjectAnimatedTextBox hint;
    hint.mImages = &images;
    ASSERT_TRUE(hint.LoadExtra(animated.RootElement()));
    EXPECT_EQ(hint.GetAnimationCount(), 1u);
    EXPECT_FALSE(hint.HasBakedImage()); // drawn live
    EXPECT_EQ(hint.mFirstTextFrame, 5);
    EXPECT_EQ(hint.mLastTextFrame, 5);
    int ranAt = -1;
    hint.SetLoop(true);
    hint.FadeIn();
    EXPECT_EQ(hint.GetAlpha(), 255);
    for (int i = 1; i <= 200 && ranAt < 0; ++i) {
        hint.Update();
        if (!recorder.Take().empty())
            ranAt = i;
    }
    EXPECT_NEAR(ranAt, 50, 1); // two timeline steps per update
    hint.SetLoop(false);
    for (int i = 0; i < 20; ++i)
        hint.Update();
    EXPECT_EQ(hint.GetAlpha(), 0); // hidden when its animation stops
}

} // namespace
} // namespace Brio
