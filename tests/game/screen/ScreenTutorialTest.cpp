// The screen's tutorial: timed steps that send the awaited event, the start delay, the
// days that get no tutorial, a scenario that holds play back, the step commands with
// the scripted mouse, a scripted click reaching a widget under the locker, and an
// arrow step that keeps play running under a modal dialog.
#include "game/screen/Screen.h"

#include "RecordingWorld.h"
#include "TutorialFiles.h"
#include "CommandRecorder.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/progress/Tutorial.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ExtendedWidget.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Brio;

namespace {

struct TutorialScreen : Screen
{
    TutorialScreen() : Screen(L"Bakery") { RegisterCommands(); }
    void PlayScreenSound(const std::string&) override {}
    void StopScreenSound(const std::string&) override {}
    // One frame: the screen's update (which steps the tutorial timers), then the commands.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            Update();
            GetCommandListener().Update();
        }
    }
    std::wstring Step() const { return GetTutorial() ? GetTutorial()->GetStepName() : L"<none>"; }
};


struct ScreenTutorial : ::testing::Test
{
    void SetUp() override
    {
        GetCommandListener().Update();
        SetScreenWorld(&world);
    }
    void TearDown() override
    {
        GetCommandListener().Update();
        SetScreenWorld(nullptr);
    }
    RecordingWorld world;
};

const char* const kTimed = "<Scenario>"
                           "<Action message='day_starts' tutorial='First' timeout='5'/>"
                           "<Action message='customer_enters' tutorial='Second'/>"
                           "<Action message='served' tutorial='Third' timeout='2'/>"
                           "</Scenario>";

} // namespace

TEST_F(ScreenTutorial, TimedStepsSendTheAwaitedEventAndTheLastOneStopsTheTutorial)
{
    TutorialFiles files("timed", kTimed);
    TutorialScreen screen;
    ASSERT_TRUE(screen.StartTutorialSystem(TutorialFiles::kDescription));
    EXPECT_TRUE(screen.IsTutorialActive());
    EXPECT_EQ(screen.Step(), L"First");
    // The gate: only the event that ends the step on show may happen.
    EXPECT_FALSE(screen.CheckTutorialEvent(L"served"));
    EXPECT_TRUE(screen.CheckTutorialEvent(L"customer_enters"));

    screen.Frames(495);
    EXPECT_EQ(screen.Step(), L"First");
    screen.Frames(10); // five seconds: the time-out sends "tutorial_notify(customer_enters)"
    EXPECT_EQ(screen.Step(), L"Second");
    EXPECT_EQ(screen.GetLastTutorialEvent(), L"customer_enters");

    // A step without a time-out waits for the player, whatever the last step had left.
    screen.Frames(1000);
    EXPECT_EQ(screen.Step(), L"Second");
    screen.OnCommand(L"tutorial_notify", L"unrelated");
    EXPECT_EQ(screen.Step(), L"Second");
    EXPECT_EQ(screen.GetLastTutorialEvent(), L"unrelated");

    screen.OnCommand(L"tutorial_notify", L"served");
    EXPECT_EQ(screen.Step(), L"Third");
    screen.Frames(195);
    EXPECT_TRUE(screen.HasTutorial());
    screen.Frames(10); // the timed last step queues "deactivate_tutorial_system"
    EXPECT_FALSE(screen.HasTutorial());
    EXPECT_FALSE(screen.IsTutorialActive());
    EXPECT_TRUE(screen.CheckTutorialEvent(L"anything")); // no tutorial: nothing is held back
}

// A step moved on by its time-out still lets the player do what it asked for, once; the
// scenario stays on the step it reached.
TEST_F(ScreenTutorial, AfterATimeOutThePlayersOwnActionForTheSkippedStepPassesTheGate)
{
    TutorialFiles files("stand-in", kTimed);
    TutorialScreen screen;
    ASSERT_TRUE(screen.StartTutorialSystem(TutorialFiles::kDescription));
    screen.Frames(505); // the time-out sends "customer_enters" in the player's place
    ASSERT_EQ(screen.Step(), L"Second");

    EXPECT_TRUE(screen.CheckTutorialEvent(L"customer_enters")) << "the click the skipped step asked for";
    EXPECT_TRUE(screen.CheckTutorialEvent(L"served")) << "what the step on show awaits";
    EXPECT_FALSE(screen.CheckTutorialEvent(L"day_starts"));
    screen.OnCommand(L"tutorial_notify", L"customer_enters"); // the player's action done
    EXPECT_EQ(screen.Step(), L"Second");
    screen.Frames(1);
    EXPECT_FALSE(screen.CheckTutorialEvent(L"customer_enters")) << "let through once";
    EXPECT_TRUE(screen.CheckTutorialEvent(L"served"));
    screen.OnCommand(L"tutorial_notify", L"served");
    EXPECT_EQ(screen.Step(), L"Third");
}

TEST_F(ScreenTutorial, TheStartDelayOrAnEarlierEventStartsTheScenario)
{
    TutorialFiles files("delay", "<Scenario start_delay='3'><Action message='a' tutorial='First'/>"
                                 "<Action message='b' tutorial='Second'/></Scenario>");
    for (const bool earlyEvent : {false, true}) {
        TutorialScreen screen;
        ASSERT_TRUE(screen.StartTutorialSystem(TutorialFiles::kDescription));
        EXPECT_TRUE(screen.IsTutorialActive()); // the mode is on while the delay runs
        screen.Frames(100);
        EXPECT_FALSE(screen.GetTutorial()->IsActive());
        if (earlyEvent) {
            screen.OnCommand(L"tutorial_notify", L"something");
            EXPECT_TRUE(screen.GetTutorial()->IsActive());
            EXPECT_FALSE(screen.GetTutorialStartTimer().IsRunning());
            continue;
        }
        screen.Frames(190);
        EXPECT_FALSE(screen.GetTutorial()->IsActive());
        screen.Frames(20);
        EXPECT_TRUE(screen.GetTutorial()->IsActive());
        EXPECT_EQ(screen.Step(), L"First");
    }
}

TEST_F(ScreenTutorial, DaysThatGetNoTutorial)
{
    TutorialFiles files("none", "<Scenario/>");
    files.Write("Data/Tutorials/Good.xml",
        "<Tutorial Templates=\"Data\\Tutorials\\Templates.xml\" Scenario=\"Data\\Tutorials\\GoodScenario.xml\">"
        "<First DlgName=\"StepDlg\"/></Tutorial>");
    files.Write("Data/Tutorials/GoodScenario.xml", "<Scenario><Action message='a' tutorial='First'/></Scenario>");
    const struct
    {
        const char* what;
        const wchar_t* path;
        bool replay;
    } cases[] = {
        {"a replayed day", L"Data/Tutorials/Good.xml", true},
        {"an empty scenario", TutorialFiles::kDescription, false},
        {"a missing description", L"Data/Tutorials/Missing.xml", false},
        {"a path out of the data folder", L"../Data/Tutorials/Good.xml", false},
        {"an absolute path", L"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        TutorialScreen screen;
        screen.SetReplay(c.replay, LevelResult());
        EXPECT_FALSE(screen.StartTutorialSystem(c.path)) << c.what;
        EXPECT_FALSE(screen.HasTutorial()) << c.what;
        EXPECT_FALSE(screen.IsTutorialActive()) << c.what;
    }
    TutorialScreen screen;
    ASSERT_TRUE(screen.StartTutorialSystem(L"Data/Tutorials/Good.xml"));
    EXPECT_FALSE(screen.StartTutorialSystem(L"Data/Tutorials/Good.xml")) << "one tutorial a screen";
}

TEST_F(ScreenTutorial, AScenarioThatPausesPlayHoldsTheDayBackUntilAStepOrTheStopLetsItGo)
{
    TutorialFiles files("pause", "<Scenario pause_game_play='true'><Action message='a' tutorial='First'/>"
                                 "<Action message='b' tutorial='Second' command='start_game_play'/>"
                                 "<Action message='c' tutorial='Third'/></Scenario>");
    for (const bool byStep : {true, false}) {
        TutorialScreen screen;
        ASSERT_TRUE(screen.StartTutorialSystem(TutorialFiles::kDescription));
        screen.OnCommand(L"intro_dialog", L"");
        EXPECT_FALSE(screen.IsDayStarted()) << "the intro leaves the day to the tutorial";
        if (byStep)
            screen.OnCommand(L"tutorial_notify", L"b");
        else
            screen.OnCommand(L"deactivate_tutorial_system", L"");
        EXPECT_TRUE(screen.IsDayStarted()) << (byStep ? "start_game_play" : "the stop");
        EXPECT_EQ(std::count(world.calls.begin(), world.calls.end(), "day"), 1);
        world.calls.clear();
    }
}

TEST_F(ScreenTutorial, StepCommandsAndTheScriptedCursor)
{
    TutorialFiles files("commands", kTimed);
    Recorder dialogs({L"show_dlg", L"hide_dlg"});
    TutorialScreen screen;
    ASSERT_TRUE(screen.StartTutorialSystem(TutorialFiles::kDescription));
    screen.SetCursorImage(2, reinterpret_cast<Image*>(0x10)); // only compared, never drawn

    const struct
    {
        const wchar_t* text;
        std::vector<std::wstring> queued;
        int cursor;
    } cases[] = {
        {L"lock_mouse_events", {L"show_dlg(TranparentLocker)"}, 0},
        {L"unlock_mouse_events", {L"hide_dlg(TranparentLocker)"}, 0},
        // A text with a foreign command runs its own commands and is queued whole, once.
        {L"show_dlg(Hint);set_cash(5);show_dlg(Other)", {L"show_dlg(Hint)", L"show_dlg(Other)"}, 0},
        {L"show_mouse_events;mouse_move(40,50)", {}, 0},
        {L"mouse_down(41,51)", {}, 2},
        {L"mouse_up(42,52)", {}, 1},
        {L"mouse_click(43,53)", {}, 12},
        {L"mouse_drag(44,54)", {}, 2},
    };
    for (const auto& c : cases) {
        screen.RunTutorialStepCommand(c.text);
        GetCommandListener().Update();
        EXPECT_EQ(dialogs.got, c.queued) << c.text;
        dialogs.got.clear();
        if (screen.HasOwnCursor()) {
            EXPECT_EQ(screen.GetCursor(), c.cursor) << c.text;
        }
    }
    EXPECT_TRUE(screen.IsCashDirty());
    EXPECT_TRUE(screen.HasOwnCursor());
    EXPECT_EQ(screen.GetOwnCursorPosition(), IntPoint(44, 54));

    screen.RunTutorialStepCommand(L"break_tutorial");
    EXPECT_FALSE(screen.IsTutorialActive()); // at once; the tutorial itself goes a frame later
    EXPECT_TRUE(screen.HasTutorial());
    GetCommandListener().Update();
    EXPECT_FALSE(screen.HasTutorial());
    EXPECT_FALSE(screen.HasOwnCursor());
    // The step on show is hidden and the locker let go.
    EXPECT_EQ(dialogs.got,
        (std::vector<std::wstring>{L"hide_dlg(First)", L"hide_dlg(First_Arrow)", L"hide_dlg(TranparentLocker)"}));
}

namespace {

struct PressRecorder : Widget
{
    void MouseDown(int x, int y, int, int) override { got.push_back("down " + std::to_string(x) + "," + std::to_string(y)); }
    void MouseUp(int x, int y, int, int) override { got.push_back("up " + std::to_string(x) + "," + std::to_string(y)); }
    std::vector<std::string> got;
};

} // namespace

TEST_F(ScreenTutorial, AScriptedClickReachesTheWidgetUnderTheLocker)
{
    TutorialFiles files("locker", kTimed);
    DialogsManager dialogs;
    TiXmlDocument document;
    document.Parse(R"(<Dialogs><TranparentLocker rect="0 0 1024 768"/></Dialogs>)");
    ASSERT_TRUE(dialogs.LoadDialogDocument(document));
    WidgetManager manager(nullptr);
    TutorialScreen screen;
    manager.AddWidget(&screen);
    PressRecorder button;
    button.Resize(100, 100, 50, 20);
    manager.AddWidget(&button);
    ExtendedWidget* locker = dialogs.GetDialog(L"TranparentLocker");
    ASSERT_NE(locker, nullptr);
    manager.AddWidget(locker);

    ASSERT_TRUE(screen.StartTutorialSystem(TutorialFiles::kDescription));
    screen.RunTutorialStepCommand(L"mouse_click(110,105)");
    EXPECT_EQ(button.got, (std::vector<std::string>{"down 10,5", "up 10,5"}));

    // Without the locker on show the click takes the normal input path.
    manager.RemoveWidget(locker);
    button.got.clear();
    screen.RunTutorialStepCommand(L"mouse_click(120,110)");
    EXPECT_EQ(button.got, (std::vector<std::string>{"down 20,10", "up 20,10"}));

    // A modal dialog pauses play, unless the tutorial's step shows its arrow.
    TiXmlDocument modal;
    modal.Parse(R"(<Dialogs><Question rect="0 0 100 100" Modal="true"/></Dialogs>)");
    ASSERT_TRUE(dialogs.LoadDialogDocument(modal));
    manager.AddWidget(dialogs.GetDialog(L"Question"));
    EXPECT_FALSE(screen.CanRun());
    ExtendedWidget* arrow = dialogs.GetDialog(L"First_Arrow");
    ASSERT_NE(arrow, nullptr);
    manager.AddWidget(arrow);
    EXPECT_TRUE(screen.CanRun());
    manager.RemoveWidget(arrow);
    manager.RemoveWidget(dialogs.GetDialog(L"Question"));
    manager.RemoveWidget(&button);
    manager.RemoveWidget(&screen);
}

TEST_F(ScreenTutorial, ATimedStepNeverSendsAnEventHoldingCommandSyntax)
{
    TutorialFiles files("syntax", "<Scenario><Action message='a' tutorial='First' timeout='1'/>"
                                  "<Action message='b);close_place(' tutorial='Second'/></Scenario>");
    Recorder close({L"close_place"});
    TutorialScreen screen;
    ASSERT_TRUE(screen.StartTutorialSystem(TutorialFiles::kDescription));
    screen.Frames(150);
    EXPECT_TRUE(close.got.empty());
    EXPECT_EQ(screen.Step(), L"First");
}
