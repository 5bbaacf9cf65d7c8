// Dialogs built from their element: fields, panel, key bindings, dragging within the
// screen, the border sparkles and the drawn panel.
#include "controls/CommandLog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/GUIDialog.h"
#include "libCore/controls/SparkleSource.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace Brio {
namespace Zel {
// The dialog only hands systems to its source; a stand-in is all it needs here.
class zelParticleSystem
{
public:
    std::vector<IntPoint> path;
    float speed = 0, age = 0;
    int started = -1, live = 0, updates = 0, renders = 0;
};
} // namespace Zel

namespace {

std::unique_ptr<GUIDialog> MakeDialog(const char* xml)
{
    TiXmlDocument doc;
    doc.Parse(xml);
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    return std::make_unique<GUIDialog>(doc.RootElement());
}

TEST(GUIDialog, ReadsItsElementAndKeepsTheConstructionDefaultsWhereTheFileSaysNothing)
{
    auto bare = MakeDialog("<Plain/>");
    EXPECT_EQ(bare->GetName(), L"Plain");
    EXPECT_EQ(bare->GetRect(), Rect(0, 0, 0, 0));
    EXPECT_EQ(bare->mLayer, L""); // an absent "layer" clears "dialog"
    EXPECT_FALSE(bare->IsModal());
    EXPECT_TRUE(bare->mDrawPanel);
    EXPECT_EQ(bare->mRenderMode, 2);
    EXPECT_EQ(bare->GetPanelExtent(), 48);
    EXPECT_EQ(bare->mResult, GUIDialog::kNoResult);
    EXPECT_EQ(bare->GetKind(), 2);
    EXPECT_EQ(bare->GetColor(GUIDialog::COLOR_LINES), Color(255, 255, 0, 255));
    EXPECT_EQ(bare->GetColor(GUIDialog::COLOR_BKG), Color(80, 80, 80, 255));

    auto full = MakeDialog(R"(<Options Modal="TRUE" NoParticle="true" NoDrag="yes" wantsFocus="true"
        layer="top" rect="10 20 300 200">
        <Button name="ok" offset="5 6"><Width>40</Width><Height>20</Height></Button>
        <Commands><Show><Cmd>play_sound(open)</Cmd></Show></Commands>
        <Panel draw="false" visible="false"><Header>Title</Header><Lines>Body</Lines><Footer>End</Footer>
          <Colors><Bkg>0x10203040</Bkg></Colors><RenderMode>normal</RenderMode><Fonts><Font>x</Font></Fonts></Panel>
        </Options>)");
    EXPECT_TRUE(full->IsModal());
    EXPECT_TRUE(full->mNoParticle);
    EXPECT_FALSE(full->mNoDrag);
    EXPECT_TRUE(full->mWantsFocus);
    EXPECT_EQ(full->mLayer, L"top");
    EXPECT_EQ(full->GetRect(), Rect(10, 20, 300, 200));
    EXPECT_EQ(full->GetControlByName(L"ok")->mWidget->GetRect(), Rect(15, 26, 40, 20));
    EXPECT_EQ(full->mHeaderText, L"Title");
    EXPECT_EQ(full->mLinesText, L"Body");
    EXPECT_EQ(full->mFooterText, L"End");
    EXPECT_EQ(full->GetColor(GUIDialog::COLOR_BKG), Color(0x20, 0x30, 0x40, 0x10));
    EXPECT_EQ(full->GetColor(GUIDialog::COLOR_OUTLINE), Color(255, 255, 255, 255));
    EXPECT_EQ(full->mRenderMode, 0);
    EXPECT_FALSE(full->mDrawPanel);
    EXPECT_FALSE(full->mVisible);
    EXPECT_EQ(full->mEvents.count(L"Show"), 1u);
    EXPECT_NE(full->mDialogId, bare->mDialogId);
}

TEST(GUIDialog, FileBindingsComeBeforeTheDefaultsSoAFileEnterWins)
{
    auto dialog = MakeDialog(R"(<D><Keyboard>
        <Key><KeyCode>13</KeyCode><Cmd>hide_dlg(D)</Cmd></Key>
        <Key><KeyChar>x</KeyChar><Cmd>echo(x)</Cmd></Key></Keyboard></D>)");
    ASSERT_EQ(dialog->mBindings.size(), 5u);
    EXPECT_EQ(dialog->mBindings[2].KeyCode, 38);
    EXPECT_EQ(dialog->mBindings[2].Action, KeyBinding::ACTION_PREV);
    EXPECT_EQ(dialog->mBindings[3].KeyCode, 40);
    EXPECT_EQ(dialog->mBindings[4].KeyChar, L' ');
    EXPECT_EQ(dialog->mBindings[4].KeyCode, 13);

    CommandLog log{L"hide_dlg", L"echo"};
    dialog->KeyUp(13);
    dialog->KeyChar(L'x');
    dialog->KeyDown(13); // bindings fire on release only
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"hide_dlg(D)", L"echo(x)"}));
}

TEST(GUIDialog, DraggingStopsEightPixelsOutsideTheScreenAndOnlyASingleClickStartsIt)
{
    CommandLog log{L"show_dragging", L"show_pointer"};
    WidgetManager manager(nullptr);
    manager.mWidth = 1024;
    manager.mHeight = 768;
    auto dialog = MakeDialog(R"(<D rect="100 100 300 200"><Button name="b" offset="10 10"/></D>)");
    manager.AddWidget(dialog.get());

    dialog->MouseDown(50, 50, 0, 2);
    dialog->MouseDrag(2000, 50);
    EXPECT_EQ(dialog->mX, 100) << "a double click does not drag";

    dialog->MouseDown(50, 50, 0, 1);
    dialog->MouseDrag(5000, 50);
    EXPECT_EQ(dialog->mX, 732);
    EXPECT_EQ(dialog->GetControlByName(L"b")->mWidget->mX, 742) << "the controls move along";
    dialog->MouseDrag(-5000, -5000);
    EXPECT_EQ(dialog->mX, -8);
    EXPECT_EQ(dialog->mY, -8);
    EXPECT_GE(dialog->mGrab.mX, 8);
    EXPECT_LE(dialog->mGrab.mX, 300 - 9);
    dialog->MouseUp(0, 0, 0, 1);
    dialog->MouseDrag(600, 600);
    EXPECT_EQ(dialog->mX, -8) << "the release ends the drag";
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"show_dragging()", L"show_pointer()"}));

    auto fixed = MakeDialog(R"(<D NoDrag="true" rect="100 100 300 200"/>)");
    manager.AddWidget(fixed.get());
    fixed->MouseDown(50, 50, 0, 1);
    fixed->MouseDrag(400, 50);
    EXPECT_EQ(fixed->mX, 100);
    manager.RemoveWidget(fixed.get());
    manager.RemoveWidget(dialog.get());
}

struct RecordingSparkles : SparkleSource
{
    Zel::zelParticleSystem templ;
    bool haveTemplate = true;
    std::vector<std::shared_ptr<Zel::zelParticleSystem>> made;
    Zel::zelParticleSystem* GetParticleTemplate(int n) override { return n == 6 && haveTemplate ? &templ : nullptr; }
    std::shared_ptr<Zel::zelParticleSystem> CopyConstruct(Zel::zelParticleSystem* t) override
    {
        made.push_back(std::make_shared<Zel::zelParticleSystem>(*t));
        return made.back();
    }
    void SetStartDelay(Zel::zelParticleSystem&, float) override { }
    void FireAt(Zel::zelParticleSystem&, float, float) override { }
    void SetFPS(Zel::zelParticleSystem&, float) override { }
    void UpdateFixed(Zel::zelParticleSystem& s, float) override { ++s.updates; }
    void Render(Zel::zelParticleSystem& s, Graphics*) override { ++s.renders; }
    int GetLiveCount(Zel::zelParticleSystem& s) override { return s.live; }
    float GetAge(Zel::zelParticleSystem& s) override { return s.age; }
    void SetMotionPath(Zel::zelParticleSystem& s, const std::vector<IntPoint>& points, float speed) override
    {
        s.path = points;
        s.speed = speed;
    }
    void Start(Zel::zelParticleSystem& s, int mode) override { s.started = mode; }
};

TEST(GUIDialog, ShowingStartsFourBorderSparklesClockwiseFromTheCornersUnlessTheyAreOff)
{
    RecordingSparkles sparkles;
    SparkleSource::Install(&sparkles);
    MemoryImage screen;
    screen.Create(64, 64);
    WidgetManager manager(nullptr);
    manager.mImage = &screen;
    auto dialog = MakeDialog(R"(<D rect="10 20 300 200"/>)");
    dialog->StartShowEffect();
    ASSERT_EQ(sparkles.made.size(), 4u);
    const IntPoint corners[4] = {{10, 20}, {310, 20}, {310, 220}, {10, 220}};
    for (int i = 0; i < 4; ++i) {
        const auto& s = *sparkles.made[i];
        ASSERT_GT(s.path.size(), 1u);
        EXPECT_EQ(s.path.front(), corners[i]) << i;
        EXPECT_EQ(s.speed, 0.9f);
        EXPECT_EQ(s.started, 0);
    }
    // Drawn into the screen image; not at all with the panel switched off.
    manager.AddWidget(dialog.get());
    Graphics g(&screen);
    dialog->Draw(&g);
    EXPECT_EQ(sparkles.made[0]->renders, 1);
    dialog->mDrawPanel = false;
    dialog->Draw(&g);
    dialog->Update();
    EXPECT_EQ(sparkles.made[0]->renders, 1);
    EXPECT_EQ(sparkles.made[0]->updates, 1);
    // A stopped system with no live particle goes; the others stay.
    sparkles.made[1]->age = -2.0f;
    dialog->Update();
    EXPECT_EQ(dialog->LiveParticleSystems(), 3);
    EXPECT_EQ(dialog->mParticleSystems.size(), 4u);
    manager.RemoveWidget(dialog.get());

    // Showing again restarts all four; NoParticle or no template 6 shows none.
    dialog->StartShowEffect();
    EXPECT_EQ(dialog->LiveParticleSystems(), 4);
    sparkles.made.clear();
    dialog->mNoParticle = true;
    dialog->StartShowEffect();
    sparkles.haveTemplate = false;
    dialog->mNoParticle = false;
    dialog->StartShowEffect();
    EXPECT_TRUE(sparkles.made.empty());
    SparkleSource::Install(nullptr);
}

TEST(GUIDialog, WithoutAPanelImageDrawsAnOutlinedBoxWithAShadow)
{
    MemoryImage image;
    image.Create(200, 100);
    Graphics g(&image);
    auto dialog = MakeDialog(R"(<D rect="0 0 200 100"><Panel><Colors><Bkg>0xFF102030</Bkg></Colors></Panel></D>)");
    dialog->Draw(&g);
    const uint32_t* bits = image.GetBits();
    auto at = [&](int x, int y) { return bits[y * 200 + x] & 0xFFFFFFu; };
    EXPECT_EQ(at(50, 50), 0x102030u);
    EXPECT_EQ(at(12, 50), 0xFFFFFFu);     // outline
    EXPECT_EQ(at(5, 5), 0u);              // outside the box
    EXPECT_NE(at(195, 50), 0x102030u);    // shadow strip
    EXPECT_EQ(bits[95 * 200 + 5] >> 24, 0u); // the shadow starts 24 in
}

TEST(GUIDialog, UpAndDownStepOverDisabledControlsAndStayPutWhenNoneQualifies)
{
    WidgetManager manager(nullptr);
    auto dialog = MakeDialog(R"(<D rect="0 0 300 200">
        <Button name="a" offset="0 0"><Width>10</Width><Height>10</Height></Button>
        <GuiRect name="r"/>
        <Button name="b" offset="50 0"><Width>10</Width><Height>10</Height></Button></D>)");
    IntPoint origin;
    EXPECT_EQ(dialog->GetNextTarget(origin), nullptr) << "not on screen";
    manager.AddWidget(dialog.get());
    Widget* a = dialog->GetControlByName(L"a")->mWidget.get();
    Widget* b = dialog->GetControlByName(L"b")->mWidget.get();
    EXPECT_EQ(dialog->GetNextTarget(origin), a);
    EXPECT_EQ(dialog->GetPrevTarget(origin), b);
    a->mHasFocus = true;
    EXPECT_EQ(dialog->GetNextTarget(origin), b);
    EXPECT_EQ(dialog->GetPrevTarget(origin), b);
    b->mDisabled = true;
    EXPECT_EQ(dialog->GetNextTarget(origin), a) << "wraps back to the focused one";
    a->mHasFocus = false;
    a->mDisabled = true;
    EXPECT_EQ(dialog->GetNextTarget(origin), nullptr);
    EXPECT_EQ(dialog->GetPrevTarget(origin), nullptr);
    manager.RemoveWidget(dialog.get());
}

} // namespace
} // namespace Brio
