// Labels (pages, page buttons, the scale effect), hints and animated images, seen
// through a recording font and the pixels they leave.
#include "CommandLog.h"
#include "../scenes/MarkupTestFont.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIAniImage.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUIHint.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/controls/GuiFactory.h"
#include "libCore/controls/LabelEffects.h"
#include "libCore/scenes/ActionContext.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace Brio {
namespace {

using BrioTest::MarkupRun;
using BrioTest::MarkupTestFont;

std::wstring Texts(const std::vector<MarkupRun>& runs)
{
    std::wstring out;
    for (const MarkupRun& run : runs)
        out += (out.empty() ? L"" : L" ") + run.text;
    return out;
}

struct LabelFixture : ::testing::Test
{
    MarkupTestFont font; // advance 10, height 12
    GUILabel label{7};
    GUIButton prev{1, &label};
    GUIButton next{2, &label};
    LabelFixture()
    {
        label.Resize(0, 0, 100, 24); // two lines
        label.SetTextRect(Rect(0, 0, 100, 24));
        label.SetFont(&font);
        label.mPrevButton = &prev;
        label.mNextButton = &next;
    }
    // What the label's own font copy draws in one frame.
    std::wstring DrawOnce()
    {
        // Copies of the font record into the original's list.
        font.ownRuns.clear();
        Graphics g;
        label.Draw(&g);
        // Lines with any part inside the label (the label is 24 high, lines 12).
        std::vector<MarkupRun> inside;
        for (const MarkupRun& run : font.ownRuns)
            if (run.y > 0 && run.y - 12 < 24)
                inside.push_back(run);
        return Texts(inside);
    }
};

TEST_F(LabelFixture, PagesStepThroughTheTextAndDisableTheButtonsAtTheEnds)
{
    struct Case
    {
        const wchar_t* text;
        int lastPage;
        const wchar_t* lastPageShows;
    } cases[] = {
        {L"one^ENDLINE^two^ENDLINE^three", 1, L"three"},
        // An exact multiple of the label height leaves one empty last page.
        {L"one^ENDLINE^two", 1, L""},
        {L"one", 0, L"one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
        label.SetTextById(c.text);
        DrawOnce();
        EXPECT_EQ(label.GetLastPage(), c.lastPage);
        EXPECT_EQ(label.GetPage(), 0);
        EXPECT_TRUE(prev.mDisabled);
        EXPECT_EQ(next.mDisabled, c.lastPage == 0);
        label.ButtonDepress(next.mId);
        label.ButtonDepress(next.mId); // clamped at the last page
        EXPECT_EQ(label.GetPage(), c.lastPage);
        EXPECT_EQ(DrawOnce(), c.lastPageShows);
        EXPECT_TRUE(next.mDisabled);
        EXPECT_EQ(prev.mDisabled, c.lastPage == 0);
        label.ButtonDepress(prev.mId);
        EXPECT_EQ(label.GetPage(), 0);
    }
    // A new text goes back to page 0 at the next draw.
    label.SetTextById(L"one^ENDLINE^two^ENDLINE^three");
    label.NextPage();
    label.SetTextById(L"a^ENDLINE^b^ENDLINE^c");
    EXPECT_EQ(DrawOnce(), L"a b");
    EXPECT_EQ(label.GetPage(), 0);
}

TEST_F(LabelFixture, SymbolBySymbolShowsOneMoreCharacterEachDrawAndRestartsOnANewText)
{
    label.mSymbolBySymbol = true;
    label.SetTextById(L"abc");
    EXPECT_EQ(DrawOnce(), L"a");
    label.mDirty = false;
    label.Update();
    EXPECT_TRUE(label.mDirty); // repainted every update
    EXPECT_EQ(DrawOnce(), L"ab");
    label.SetTextById(L"xyz");
    EXPECT_EQ(DrawOnce(), L"x");
}

TEST_F(LabelFixture, WithoutADocumentBothButtonsAreDisabledAndWithoutAFontTheSystemFaceWrites)
{
    label.SetPage(0); // no text laid out yet
    EXPECT_TRUE(prev.mDisabled && next.mDisabled);

    GUILabel bare(8); // no font given
    bare.Resize(0, 0, 100, 24);
    bare.SetTextRect(Rect(0, 0, 100, 24));
    bare.SetColor(0, Color(0, 0, 0, 0));
    bare.SetColor(2, Color(255, 255, 255, 255));
    MemoryImage screen;
    screen.Create(100, 24);
    auto written = [&screen] {
        const uint32_t* bits = screen.GetBits();
        return std::count_if(bits, bits + 100 * 24, [](uint32_t p) { return p != 0; });
    };
    Graphics g(&screen);
    bare.Draw(&g);
    EXPECT_EQ(written(), 0); // nothing to write
    bare.SetTextById(L"text");
    bare.Draw(&g);
    EXPECT_GT(written(), 0); // written in the system face
    EXPECT_EQ(bare.GetLastPage(), 0);
}

TEST_F(LabelFixture, TheScaleEffectGrowsAfterItsDelayThenHandsTheLabelBack)
{
    CommandLog log{L"play_sound_no_pause"};
    label.Resize(10, 20, 200, 40);
    label.SetTextRect(Rect(0, 0, 200, 40));
    label.SetTextById(L"^COLOR:0xFF0000^ab");
    label.SetEffectPending(true);
    auto action = std::make_unique<EventAction>();
    label.AddAction(std::move(action));
    label.mEffect = MakeLabelScale(&label, FloatPoint(0, 0), FloatPoint(200, 40), 4.0f, true);
    auto* scale = static_cast<LabelScale*>(label.mEffect.get());
    // The text was rendered through the label's document: markup applied, not shown.
    EXPECT_EQ(Texts(font.ownRuns), L"ab");
    ASSERT_NE(scale->mImage, nullptr);
    EXPECT_EQ(scale->mImage->GetWidth(), 200);

    int updates = 0;
    while (!scale->IsFinished() && updates < 1000) {
        label.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 51); // a shift of 0 starts the scaling at the first update
    const FloatPoint size = scale->GetCurrentSize();
    const float left = std::hypot(200.0f - size.mX, 40.0f - size.mY);
    EXPECT_GT(left, 0.0f);
    EXPECT_LE(left, 4.0f);
    EXPECT_EQ(label.mTickCounter, 0.0f); // its own actions waited
    EXPECT_FALSE(label.IsEffectPending());
    EXPECT_EQ(label.GetRect(), Rect(10, 20, 200, 40));
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"play_sound_no_pause(SOUND_END_LETTERFLYIN,iterate)"}));
    label.Update();
    EXPECT_EQ(label.mTickCounter, 1.0f);
}

TEST_F(LabelFixture, EffectsOnEmptyLabelsEndAtOnceAndArgumentsChooseTheKind)
{
    CommandLog log{L"play_sound_no_pause"};
    label.Resize(0, 0, 0, 24);
    label.SetEffectPending(true);
    label.mEffect = MakeLabelScaleByDirection(&label, 4.0f, true);
    EXPECT_TRUE(label.mEffect->IsFinished());
    EXPECT_FALSE(label.IsEffectPending());
    EXPECT_EQ(label.mEffect->mImage, nullptr);

    // An effect that outlives its label (a dialog effect still holds it) stays harmless.
    std::shared_ptr<LabelGraphEffect> orphan;
    {
        GUILabel gone(9);
        gone.Resize(0, 0, 50, 20);
        gone.mEffect = orphan = MakeLabelScaleByDirection(&gone, 1.0f, true);
    }
    EXPECT_EQ(orphan->mLabel, nullptr);
    orphan->Update();
    Graphics g;
    orphan->Draw(&g);

    label.Resize(0, 0, 100, 24);
    EXPECT_EQ(MakeLabelEffectFromArgs(&label, {L"a", L"b", L"c", L"fade"}, true), nullptr);
    EXPECT_EQ(MakeLabelEffectFromArgs(&label, {L"a", L"b", L"c"}, true), nullptr);
    for (const wchar_t* speed : {L"_", L"fast", L"-2.5"}) {
        auto effect = MakeLabelEffectFromArgs(&label, {L"a", L"b", L"c", L"scale", speed}, false);
        auto* scale = dynamic_cast<LabelScale*>(effect.get());
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(scale->mSpeed, std::wstring(speed) == L"-2.5" ? 2.5f : 1.0f);
        EXPECT_EQ(scale->mTarget, FloatPoint(0, 0));
        EXPECT_EQ(scale->mStart, FloatPoint(100, 24));
    }
}

TEST(LabelReader, ReadsEffectTextAndPageButtons)
{
    TiXmlDocument doc;
    doc.Parse("<Dlg><Label name=\"l\"><Width>120</Width><Height>30</Height>"
              "<Text>v{str:version}-{str:version}</Text>"
              "<Efx type=\"scale\"><Size to=\"50 60\" direct=\"true\"/><Speed shift=\"-1\">3</Speed></Efx>"
              "<Next offset=\"100 30\"/><Prev/><Snd><ButtonDepress>click</ButtonDepress></Snd></Label>"
              "<Label name=\"other\"><Efx type=\"fade\"/></Label></Dlg>");
    ASSERT_FALSE(doc.Error());
    ControlContainer container;
    ASSERT_TRUE(container.Load(doc.RootElement()));
    GUILabel* label = ControlContainer::FindGUILabel(&container, L"l");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetRect(), Rect(0, 0, 120, 30));
    EXPECT_EQ(label->GetText(), L"v-{str:version}"); // only the first, no application here
    EXPECT_TRUE(label->IsEffectPending());
    EXPECT_EQ(label->GetEffectSizeCount(), 1);
    EXPECT_EQ(label->GetEffectSize(0), FloatPoint(50, 60));
    EXPECT_EQ(label->GetEffectSize(5), FloatPoint(0, 0));
    EXPECT_TRUE(label->IsEffectDirect());
    EXPECT_EQ(label->GetEffectSpeed(), 3.0f);
    EXPECT_EQ(label->GetEffectShift(), -1.0f);
    ASSERT_NE(label->mNextButton, nullptr);
    ASSERT_NE(label->mPrevButton, nullptr);
    EXPECT_TRUE(label->mNextButton->mDisabled && label->mPrevButton->mDisabled);
    const Control* record = container.GetControlByName(L"l");
    ASSERT_EQ(record->mChildren.size(), 2u);
    EXPECT_EQ(record->mChildren[0]->mWidget.get(), label->mNextButton);
    EXPECT_EQ(record->mChildren[0]->mOffset, IntPoint(100, 30));
    EXPECT_EQ(record->mSndMap.at(L"ButtonDepress"), L"click");
    EXPECT_EQ(ControlContainer::FindGUIButton(&container, L"l"), nullptr);

    GUILabel* other = ControlContainer::FindGUILabel(&container, L"other");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->IsEffectPending());
    EXPECT_EQ(other->GetEffectSizeCount(), 0);
    EXPECT_EQ(ControlContainer::FindGUILabel(&container, L"none"), nullptr);
}

TEST(GUIHint, TextStartsAtTheAscentAndWrapsInsideTheMargins)
{
    MarkupTestFont font(10, 14); // ascent 12
    GUIHint hint(3);
    EXPECT_FALSE(hint.mVisible);
    hint.Resize(0, 0, 200, 80);
    hint.SetFont(&font);
    hint.SetTextById(L"ab ab ab ab ab ab ab ab");
    MemoryImage screen;
    screen.Create(200, 80);
    Graphics g(&screen);
    hint.Draw(&g);
    EXPECT_EQ(hint.mTextX, 12);
    EXPECT_EQ(hint.mTextY, 16);
    auto& runs = font.ownRuns; // copies record here too
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].x, 12);
    EXPECT_EQ(runs[0].y, 16);
    // 176 pixels hold six words of this font (170), not seven (200).
    std::wstring first;
    for (const MarkupRun& run : runs)
        if (run.y == 16)
            first += run.text;
    EXPECT_EQ(first, L"ab ab ab ab ab ab");

    GUIHint empty(4);
    empty.Resize(0, 0, 200, 80);
    empty.SetFont(&font);
    empty.Draw(&g);
    EXPECT_EQ(empty.mTextX, 0);
    EXPECT_EQ(empty.mTextY, 0);
}

TEST(GUIAniImage, AnOffsetPictureWrapsAroundOnce)
{
    // A 100x10 cel, white with one red column at its left edge.
    MemoryImage cel;
    std::vector<uint32_t> pixels(100 * 10, 0xFFFFFFFF);
    for (int y = 0; y < 10; ++y)
        pixels[static_cast<size_t>(y) * 100] = 0xFFFF0000;
    cel.SetBits(pixels.data(), 100, 10, true);
    struct Case
    {
        float offset;
        std::vector<int> redAt; // control coordinates of the red columns
    } cases[] = {{0.0f, {0}}, {30.5f, {-69, 31}}, {-30.5f, {-31, 69}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        MemoryImage screen;
        screen.Create(300, 10);
        GUIAniImage ani(1);
        ani.mImage = &cel;
        ani.Resize(0, 0, 100, 10);
        ani.mContentOffset = FloatPoint(c.offset, 0);
        Graphics g(&screen);
        g.Translate(100, 0);
        ani.Draw(&g);
        std::vector<int> red;
        const uint32_t* bits = screen.GetBits();
        for (int x = 0; x < 300; ++x)
            if ((bits[x] >> 16 & 0xFF) > 0xC0 && (bits[x] >> 8 & 0xFF) < 0x40) // tinting by white keeps red
                red.push_back(x - 100);
        EXPECT_EQ(red, c.redAt);
    }

    GUIAniImage none(2);
    none.Resize(0, 0, 10, 10);
    none.mDrawOutline = true;
    MemoryImage screen;
    screen.Create(10, 10);
    Graphics g(&screen);
    none.Draw(&g);
    EXPECT_EQ(screen.GetBits()[0], 0u); // not even the outline
}

TEST(GUIAniImage, TheReaderNeedsAnImageAndKeepsItsTimeOtherwise)
{
    TiXmlDocument doc;
    doc.Parse("<Dlg><AniImage name=\"a\" time=\"250\"><Image>NO_SUCH</Image><Ani/></AniImage></Dlg>");
    ControlContainer container;
    ASSERT_TRUE(container.Load(doc.RootElement()));
    auto* ani = dynamic_cast<GUIAniImage*>(container.GetControlByName(L"a")->mWidget.get());
    ASSERT_NE(ani, nullptr);
    EXPECT_EQ(ani->mTickCounter, 0.0f);
    EXPECT_EQ(ani->GetAnimation(), nullptr);
}

} // namespace
} // namespace Brio
