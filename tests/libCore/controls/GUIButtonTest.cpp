// The studio button driven through a manager: cool-downs, repeat, effects, the
// selectable button and the sparkle burst against a recording particle source.
#include "CommandLog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/ValueHelpers.h"
#include "libCore/controls/ExtendedWidget.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/SparkleSource.h"
#include "particles/zelParticleSystem.h"

#include <gtest/gtest.h>


namespace Brio {
namespace {

struct Clicks : ButtonListener
{
    int presses = 0;
    std::vector<int> depressAt; // the update of each release report
    int* clock = nullptr;
    void ButtonPress(int) override { ++presses; }
    void ButtonDepress(int) override { depressAt.push_back(*clock); }
};

struct Fixture : ::testing::Test
{
    WidgetManager manager{nullptr};
    Clicks clicks;
    int frame = 0;
    GUIButton button{1, &clicks};
    Fixture()
    {
        clicks.clock = &frame;
        button.Resize(0, 0, 100, 40);
        manager.AddWidget(&button);
    }
    ~Fixture() override { manager.RemoveWidget(&button); }
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i) {
            ++frame;
            manager.UpdateFrame();
        }
    }
    void Click()
    {
        manager.MouseDown(5, 5, 1);
        manager.MouseUp(5, 5, 1);
    }
};

TEST_F(Fixture, PressesAndReleasesInsideTheCoolDownAreNotReported)
{
    Click();
    Run(50); // half a second
    Click();
    EXPECT_EQ(clicks.presses, 1);
    EXPECT_EQ(clicks.depressAt.size(), 1u);
    Run(20); // 70 updates since the first click: still cooling down
    Click();
    EXPECT_EQ(clicks.presses, 1);
    Run(1); // the 71st
    Click();
    EXPECT_EQ(clicks.presses, 2);
    EXPECT_EQ(clicks.depressAt.size(), 2u);
    button.SetDownTime(0);
    Click();
    EXPECT_EQ(clicks.presses, 3);
}

TEST_F(Fixture, HoldingRepeatsEveryElevenUpdatesAndAReleaseOutsideStopsIt)
{
    button.SetDownTickDelay(10);
    manager.MouseDown(5, 5, 1);
    Run(33);
    EXPECT_EQ(clicks.depressAt, (std::vector<int>{11, 22, 33}));
    manager.MouseMove(500, 5); // dragged off: no repeat while away
    Run(11);
    manager.MouseUp(500, 5, 1);
    Run(30);
    EXPECT_EQ(clicks.depressAt, (std::vector<int>{11, 22, 33}));
}

TEST_F(Fixture, EffectsShowAndHideAndEndWithTheirDelayWithoutAnAnimation)
{
    CommandLog log{L"play_sound"};
    button.ShowWithEffect(5); // visible: nothing
    EXPECT_EQ(button.mEffectState, 0);
    button.SetVisible(false);
    button.ShowWithEffect(5);
    EXPECT_TRUE(button.mVisible);
    EXPECT_EQ(button.mEffectState, 1);
    Click(); // ignored while the effect runs
    EXPECT_EQ(clicks.presses, 0);
    Run(5);
    EXPECT_EQ(button.mEffectState, 1);
    Run(1);
    EXPECT_EQ(button.mEffectState, 0);
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"play_sound(SOUND_PYRO_COMBI,iterate)"}));

    auto anim = std::make_shared<SprAni>();
    anim->Compute(3, 0, 0, FlipPair());
    button.mHideAnim = anim; // three cels of 1 ms: three updates after the delay
    button.HideWithEffect(0);
    Run(3);
    EXPECT_TRUE(button.mVisible);
    Run(1);
    EXPECT_FALSE(button.mVisible);
    EXPECT_EQ(button.mEffectState, 0);
}

TEST(GUIBtnSelect, FlipsOnlyOnAReportedClick)
{
    WidgetManager manager(nullptr);
    Clicks clicks;
    int frame = 0;
    clicks.clock = &frame;
    GUIBtnSelect select(2, &clicks);
    select.Resize(0, 0, 50, 20);
    manager.AddWidget(&select);
    manager.MouseDown(5, 5, 1);
    manager.MouseUp(5, 5, 1);
    EXPECT_TRUE(select.mSelected);
    manager.MouseDown(5, 5, 1);
    manager.MouseUp(5, 5, 1); // in the release cool-down: not reported, no flip
    EXPECT_TRUE(select.mSelected);
    manager.MouseDown(5, 5, 1);
    manager.MouseUp(300, 5, 1); // outside
    EXPECT_TRUE(select.mSelected);
    manager.RemoveWidget(&select);
}

// Real particle systems (without an image: nothing is drawn), as the game's source
// hands them out; the test reads back what the burst set on each.
struct RecordingSparkles : SparkleSource
{
    Zel::zelParticleSystem templ{ParticleParams{}, nullptr};
    std::vector<std::shared_ptr<Zel::zelParticleSystem>> made;
    Zel::zelParticleSystem* GetParticleTemplate(int n) override { return n == 22 ? &templ : nullptr; }
    std::shared_ptr<Zel::zelParticleSystem> CopyConstruct(Zel::zelParticleSystem* t) override
    {
        made.push_back(std::make_shared<Zel::zelParticleSystem>(*t));
        return made.back();
    }
    void SetStartDelay(Zel::zelParticleSystem& s, float seconds) override { s.SetStartDelay(seconds); }
    void FireAt(Zel::zelParticleSystem& s, float x, float y) override { s.FireAt(x, y); }
    void SetFPS(Zel::zelParticleSystem& s, float fps) override { s.SetFPS(fps); }
    void UpdateFixed(Zel::zelParticleSystem& s, float seconds) override { s.UpdateFixed(seconds); }
    void Render(Zel::zelParticleSystem& s, Graphics* g) override { s.Render(g); }
    int GetLiveCount(Zel::zelParticleSystem& s) override { return s.GetLiveCount(); }
    float GetAge(Zel::zelParticleSystem& s) override { return s.GetAge(); }
    void SetMotionPath(Zel::zelParticleSystem& s, const std::vector<IntPoint>& points, float speed) override
    {
        s.SetMotionPath(points, 0, speed, 0);
    }
    void Start(Zel::zelParticleSystem& s, int mode) override { s.Start(mode); }
};

TEST_F(Fixture, TheBurstPlacesSixToEightSystemsInDistinctCellsAndDropsFinishedOnesOneAnUpdate)
{
    CommandLog log{L"screen_particles"};
    RecordingSparkles sparkles;
    SparkleSource::Install(&sparkles);
    button.Resize(200, 100, 100, 40);
    button.StartSparkleBurst();
    ASSERT_GE(sparkles.made.size(), 6u);
    ASSERT_LE(sparkles.made.size(), 8u);
    float lastDelay = -1;
    for (auto& s : sparkles.made) {
        EXPECT_FLOAT_EQ(s->GetInterval(), 1.0f / 30.0f);
        EXPECT_GT(s->GetStartDelay(), lastDelay); // each starts a little later
        lastDelay = s->GetStartDelay();
        const FloatPoint at = s->GetPosition();
        EXPECT_GE(at.mX, 200); // inside the button, one cell's reach beyond at most
        EXPECT_LE(at.mX, 300);
        EXPECT_GE(at.mY, 100);
        EXPECT_LE(at.mY, 140);
    }
    EXPECT_EQ(sparkles.made.front()->GetStartDelay(), 0.0f);
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"screen_particles(8,4,4,8,0.01,0.05,22,200,100,100,40)"}));
    const size_t count = sparkles.made.size();
    for (auto& s : sparkles.made)
        s->Stop(true);
    Run(1);
    EXPECT_EQ(button.mParticleSystems.size(), count - 1);
    SparkleSource::Install(nullptr);
}

TEST_F(Fixture, ACaptionIdWithoutATextShowsTheIdAtTheNextDraw)
{
    button.mNoDraw = true; // the caption still moves into the label
    button.SetTextById(L"ID_NOT_IN_THE_TABLE");
    EXPECT_TRUE(button.mLabel.empty());
    MemoryImage screen;
    screen.Create(4, 4);
    Graphics g(&screen);
    button.Draw(&g);
    EXPECT_EQ(button.mLabel, L"ID_NOT_IN_THE_TABLE");
}

TEST(ExtendedWidget, ACopyKeepsNameKindAndFinishButJoinsNoTree)
{
    WidgetManager manager(nullptr);
    ExtendedWidget effect(3);
    effect.SetName(L"blink");
    effect.Finish();
    manager.AddWidget(&effect);
    ExtendedWidget copy(effect);
    EXPECT_TRUE(copy.IsFinished());
    EXPECT_EQ(copy.GetName(), L"blink");
    EXPECT_EQ(copy.GetKind(), 3);
    EXPECT_FALSE(copy.IsInManager());
    EXPECT_EQ(copy.mWidgetManager, nullptr);
    manager.RemoveWidget(&effect);
}

} // namespace
} // namespace Brio
