#include "game/objects/ScreenFader.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/game/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

using namespace testing_objects;

int DrawnAlpha(ScreenFader& fader)
{
    MemoryImage target;
    target.Create(1024, 768);
    Graphics g(&target);
    fader.Draw(&g);
    return static_cast<int>(PixelAt(target, 500, 400) >> 24);
}

TEST(ScreenFaderTest, FadesInToItsColourAndReverses)
{
    ScreenFader fader(nullptr);
    fader.StartFade(2);
    EXPECT_TRUE(fader.IsDone());
    fader.StartFade(ScreenFader::FADE_IN);
    int updates = 0;
    while (!fader.IsDone() && updates < 1000) {
        fader.Update();
        ++updates;
    }
    EXPECT_NEAR(updates, 81, 1); // 80 steps of 0.01 (in float, a hair short of 0.8), then the end
    EXPECT_EQ(DrawnAlpha(fader), 125);

    fader.StartFade(ScreenFader::FADE_OUT);
    for (int i = 0; i < 40; ++i)
        fader.Update();
    fader.StartFade(ScreenFader::FADE_IN); // back from half way
    EXPECT_NEAR(fader.mTime, 0.4f, 0.02f);
    fader.Clear();
    EXPECT_EQ(DrawnAlpha(fader), 0);
    fader.SetDuration(0);
    EXPECT_FLOAT_EQ(fader.GetDuration(), 0.8f);

    fader.mKeepDark = true; // the screen asks to stay dark
    fader.Update();
    EXPECT_FALSE(fader.IsDone());
    EXPECT_EQ(fader.mDirection, ScreenFader::FADE_IN);
}

// The fader moves itself to the front from inside its own update: the manager's walk
// over its widgets must go on past it (it went on from a freed list node).
TEST(ScreenFaderTest, MovingToTheFrontDuringTheManagersUpdateKeepsTheWalkValid)
{
    struct Counting : Widget
    {
        int updates = 0;
        void Update() override { ++updates; }
    };
    WidgetManager manager(nullptr);
    Counting before, after;
    ScreenFader fader(nullptr);
    manager.AddWidget(&before);
    manager.AddWidget(&fader);
    manager.AddWidget(&after);
    fader.mKeepDark = true; // changes its state at the next update: it comes to the front
    manager.UpdateFrame();
    manager.UpdateFrame();
    EXPECT_EQ(before.updates, 2);
    EXPECT_EQ(after.updates, 2);
    EXPECT_EQ(manager.mWidgets.back(), &fader);
    fader.mKeepDark = false;
    manager.UpdateFrame();
    manager.RemoveWidget(&before);
    manager.RemoveWidget(&fader);
    manager.RemoveWidget(&after);
}

TEST(ScreenFaderTest, CustomFaderQueuesItsCommandAtFullColour)
{
    CommandRecorder recorder({L"load_main_menu"});
    ScreenFaderCustom fader;
    EXPECT_FALSE(fader.mMouseVisible);
    fader.FadeInWithCommand(L"load_main_menu");
    int updates = 0;
    while (recorder.Take().empty() && updates < 1000) {
        fader.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 40) << "0.8 s in steps of 0.02";
    EXPECT_EQ(DrawnAlpha(fader), 180);
    fader.FadeOutWithCommand(L"load_main_menu");
    for (updates = 0; recorder.Take().empty() && updates < 1000; ++updates)
        fader.Update();
    EXPECT_EQ(updates, 40);
    EXPECT_EQ(DrawnAlpha(fader), 0);
}

} // namespace
} // namespace Brio

#include "game/objects/GameFader.h"

namespace Brio {
namespace {

class RecordingFaderDialogs : public FaderDialogHost, public FaderDialog
{
public:
    RecordingFaderDialogs() { SetFaderDialogHost(this); }
    ~RecordingFaderDialogs() override { SetFaderDialogHost(nullptr); }
    FaderDialog* GetFaderDialog(const std::wstring& name) override { return name == L"GameFader" ? this : nullptr; }
    void Show(bool modal) override { calls.push_back(modal ? L"show(modal)" : L"show"); }
    void Hide() override { calls.push_back(L"hide"); }
    void ClearWantsFocus() override { calls.push_back(L"no focus"); }
    Widget* GetFadeRect() override { return &rect; }
    int Alpha() const { return rect.GetColor(0).mAlpha; }
    std::vector<std::wstring> calls;
    Widget rect;
};

int UpdatesUntilIdle(GameFader& fader)
{
    int n = 0;
    while (fader.IsRunning() && n < 1000) {
        fader.Update();
        ++n;
    }
    return n;
}

// A fade of 100 at 5 a step: twenty moving steps, then the finishing call that
// queues the command; nested requests hold the screen dark.
TEST(GameFaderTest, NestedRequestsStayDarkUntilTheLastFadeOut)
{
    RecordingFaderDialogs dialogs;
    CommandRecorder recorder({L"dark", L"inner_out", L"clear", L"now"});
    GameFader fader(L"GameFader");
    EXPECT_EQ(dialogs.calls, std::vector<std::wstring>{L"no focus"});
    fader.FadeIn(L"dark", false);
    EXPECT_EQ(dialogs.calls.back(), L"show(modal)");
    for (int i = 0; i < 20; ++i)
        fader.Update();
    EXPECT_EQ(dialogs.Alpha(), 100);
    EXPECT_TRUE(fader.IsRunning()) << "the twentieth step moves; the next one finishes";
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(UpdatesUntilIdle(fader), 1);
    EXPECT_EQ(recorder.Take(), std::vector<std::wstring>{L"dark"});

    fader.FadeIn(L"", false);
    fader.FadeOut(L"inner_out", false); // the outer request still holds the screen dark
    EXPECT_EQ(recorder.Take(), std::vector<std::wstring>{L"inner_out"});
    UpdatesUntilIdle(fader);
    EXPECT_EQ(dialogs.Alpha(), 100);
    fader.FadeOut(L"clear", false);
    EXPECT_EQ(UpdatesUntilIdle(fader), 21);
    EXPECT_EQ(dialogs.Alpha(), 0);
    EXPECT_EQ(dialogs.calls.back(), L"hide");
    EXPECT_EQ(recorder.Take(), std::vector<std::wstring>{L"clear"});

    // A stray fade-out does not push the count below 0: the next fade-in darkens.
    fader.FadeOut(L"", false);
    EXPECT_EQ(fader.GetRequestCount(), 0);
    fader.FadeIn(L"now", true);
    EXPECT_EQ(recorder.Take(), std::vector<std::wstring>{L"now"}); // before the fade
    UpdatesUntilIdle(fader);
    EXPECT_EQ(dialogs.Alpha(), 100);

    GameFader lonely(L"NoSuchDialog"); // no dialog: still counts and times
    lonely.FadeIn(L"", false);
    EXPECT_EQ(UpdatesUntilIdle(lonely), 21);
}

} // namespace
} // namespace Brio
