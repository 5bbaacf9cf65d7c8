// The game application's start-up order and the screen manager in the whole program,
// headless: screens switched on the screen-loading thread while commands wait, the
// factory's names, a failed load and the way back, shut-down during a load, and a day
// of the demo's "Bakery" screen loaded through the manager over the real managers.
#include "AppRunner.h"
#include "game/app/ScreenFactory.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/customers/CustomerHost.h"
#include "game/objects/SceneHost.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/ProgressHost.h"
#include "game/screen/Screen.h"
#include "game/objects/ScreenFader.h"
#include "game/objects/ImageObjectContainer.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/Character.h"
#include "game/screen/ScreenWorld.h"
#include "game/screen/TPSGameScreen.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/AScene.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Brio {
namespace {

// A screen whose loading waits until the test lets it go on; it shows the demo menu's
// scene.
struct Gate
{
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;
    void Open()
    {
        std::lock_guard<std::mutex> guard(lock);
        open = true;
        changed.notify_all();
    }
};
Gate* gGate = nullptr;

class SlowScreen : public Screen, public ScreenDummy<SlowScreen>
{
public:
    SlowScreen() : Screen(L"DemoMenu") {}
    void InitScreen() override
    {
        Screen::InitScreen();
        if (!gGate)
            return;
        std::unique_lock<std::mutex> guard(gGate->lock);
        gGate->entered = true;
        gGate->changed.notify_all();
        gGate->changed.wait_for(guard, std::chrono::seconds(20), [] { return gGate->open; });
    }
};

// A play screen on the demo bakery's files whose day is refused as it initialises.
class RefusingScreen : public TPSGameScreen, public ScreenDummy<RefusingScreen>
{
public:
    RefusingScreen() : TPSGameScreen(L"Bakery") {}
    void InitScreen() override
    {
        TPSGameScreen::InitScreen();
        RefuseDay("the heroine \"Nobody\" has no files");
    }
};

struct Probe : CommandHandler
{
    Probe() { GetCommandListener().RegisterCommand(L"probe", this); }
    ~Probe() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring&, const std::wstring& args) override
    {
        CSceneManager* screens = GetCSceneManager();
        got.push_back(args + (screens && screens->GetActiveScreen() ? L" shown" : L" loading"));
    }
    std::vector<std::wstring> got;
};

class RecordingApp : public GameApp
{
public:
    std::vector<std::string> started, released;

protected:
    bool RunStartupStep(StartupStep step) override
    {
        started.push_back(StartupStepName(step));
        return GameApp::RunStartupStep(step);
    }
    void ReleaseStartupStep(StartupStep step) override
    {
        released.push_back(StartupStepName(step));
        GameApp::ReleaseStartupStep(step);
    }
};

struct AppRun : AppRunner<RecordingApp>
{
    AppRun() : AppRunner("--start=DemoMenu", false)
    {
        // A play screen refuses to load without a day to play: the demo's first one.
        if (GetPlayerManager() && GetLevelManager()) {
            GetPlayerManager()->CreatePlayer(L"Ada");
            GetLevelManager()->SetCurrentLevelAndSublevel(1, 1);
        }
    }
    bool InTree(Widget* widget) { return app.mWidgetManager->HasWidget(widget); }
};

TEST(GameAppStartup, StartsItsPartsInOrderAndReleasesThemInReverse)
{
    std::vector<std::string> released;
    {
        AppRun run;
        ASSERT_TRUE(run.app.mInitialized);
        EXPECT_EQ(run.app.started,
            (std::vector<std::string>{"strings", "manifest", "cursors", "particles", "save slots", "tutorials",
                "command registry", "screen manager", "equipment", "behaviours", "players", "levels", "characters",
                "customers", "trophies", "products", "title screen", "start screen"}));
        // What the steps made is in place for the rest of the game.
        ASSERT_NE(run.screens, nullptr);
        EXPECT_TRUE(run.InTree(run.screens));
        EXPECT_NE(GetScreenWorld(), nullptr);
        EXPECT_NE(GetProgressHost(), nullptr);
        EXPECT_EQ(GetLevelManager()->GetLevelIdByName(L"Bakery"), 1);
        for (const wchar_t* command : {L"exit_dialog", L"exit_game", L"request_quit_game_on", L"request_quit_game_off",
                 L"load_screen", L"reload_screen", L"screen_hide_layer", L"show_game_options", L"save_game",
                 L"load_levels", L"add_trophy"})
            EXPECT_TRUE(GetCommandListener().IsCommandRegistered(command)) << WStringToUtf8(command);
        GetCommandListener().ExecuteCommands(L"request_quit_game_on");
        EXPECT_TRUE(run.app.IsQuitRequested());
        // With no screen loaded the demo menu is the active scene.
        EXPECT_EQ(run.app.GetActiveScreen(), run.app.GetDemoScene());
        run.app.ReleaseGameSingletons();
        released = run.app.released;
        EXPECT_EQ(FindCSceneManager(), nullptr);
        EXPECT_EQ(GetScreenWorld(), nullptr);
        EXPECT_FALSE(GetCommandListener().IsCommandRegistered(L"load_screen"));
    }
    std::vector<std::string> expected(std::vector<std::string>{"start screen", "title screen", "products", "trophies",
        "customers", "characters", "levels", "players", "behaviours", "equipment", "screen manager",
        "command registry", "tutorials"});
    EXPECT_EQ(released, expected);
}

TEST(ScreenManager, ASwapRunsOnTheLoadingThreadWhileCommandsWaitAndShowsTheScreenAfterThem)
{
    Gate gate;
    gGate = &gate;
    GetScreenFactory().Register<SlowScreen>(L"Slow");
    AppRun run;
    ASSERT_NE(run.screens, nullptr);
    Probe probe;
    CommandListener& commands = GetCommandListener();
    // The walk of the queue stops at the command that began the load.
    commands.QueueCommands(L"load_screen(Slow,Extra);probe(rest)");
    commands.Update();
    EXPECT_TRUE(commands.IsDeferring());
    EXPECT_TRUE(run.screens->IsLoading());
    EXPECT_EQ(run.app.GetActiveScreen(), nullptr); // the demo menu stepped aside
    EXPECT_FALSE(run.InTree(run.app.GetDemoScene()));
    commands.QueueCommands(L"probe(queued)");
    {
        std::unique_lock<std::mutex> guard(gate.lock);
        gate.changed.wait_for(guard, std::chrono::seconds(10), [&] { return gate.entered; });
    }
    for (int i = 0; i < 5; ++i)
        run.Step();
    EXPECT_TRUE(probe.got.empty()); // held while the screen loads
    gate.Open();
    ASSERT_TRUE(run.Shown(L"DemoMenu"));
    gGate = nullptr;
    // Both waited, in their order, and ran before "show_screen", which came after them.
    EXPECT_EQ(probe.got, (std::vector<std::wstring>{L"rest loading", L"queued loading"}));
    EXPECT_FALSE(commands.IsDeferring());
    Screen* screen = run.screens->GetActiveScreen();
    EXPECT_FALSE(screen->IsPlainScreen()); // a class of the factory
    EXPECT_EQ(screen->parameters, (std::vector<std::wstring>{L"Slow", L"Extra"}));
    EXPECT_TRUE(run.InTree(screen));
    EXPECT_EQ(run.app.GetActiveScreen(), screen);
    EXPECT_NE(GetSceneHost(), nullptr);
}

TEST(ScreenManager, NamesWithoutCaseAndUnknownNamesMakePlainScreens)
{
    AppRun run;
    ASSERT_NE(run.screens, nullptr);
    struct Case
    {
        const wchar_t* command;
        const wchar_t* shown;
        bool plain;
    };
    for (const Case& c : {Case{L"load_screen(bakery)", L"Bakery", false}, Case{L"load_screen(DemoMenu)", L"DemoMenu", true}}) {
        GetCommandListener().QueueCommands(c.command);
        ASSERT_TRUE(run.Shown(c.shown)) << WStringToUtf8(c.command);
        EXPECT_EQ(run.screens->GetActiveScreen()->IsPlainScreen(), c.plain) << WStringToUtf8(c.command);
    }
    EXPECT_TRUE(run.messages.empty());
    // A name the factory has not, whose scene a plain screen then shows.
    EXPECT_FALSE(GetScreenFactory().IsRegistered(L"DemoMenu"));
    EXPECT_TRUE(GetScreenFactory().IsRegistered(L"BAKERY"));
}

TEST(ScreenManager, BakeryOverBakeryFinishesTheOutgoingScreenBeforeTheNewOneLoads)
{
    AppRun run;
    ASSERT_NE(run.screens, nullptr);
    GetCommandListener().QueueCommands(L"load_screen(Bakery)");
    ASSERT_TRUE(run.Shown(L"Bakery"));
    ASSERT_EQ(run.screens->GetScreenWorkSpots(L"").size(), 26u);
    ASSERT_TRUE(GetCommandListener().IsCommandRegistered(L"start_intro_dialog"));

    GetCommandListener().ExecuteCommands(L"reload_screen(Bakery,ReplayMode)");
    // Before the thread builds the next one, the first has handed everything back: out
    // of the tree, its commands gone, nothing left for the lower subsystems to reach.
    EXPECT_EQ(run.screens->GetActiveScreen(), nullptr);
    EXPECT_FALSE(GetCommandListener().IsCommandRegistered(L"start_intro_dialog"));
    ASSERT_NE(GetSceneHost(), nullptr);
    EXPECT_FALSE(GetSceneHost()->HasActiveScreen());
    ASSERT_TRUE(run.Shown(L"Bakery"));
    Screen* screen = run.screens->GetActiveScreen();
    EXPECT_EQ(screen->parameters, (std::vector<std::wstring>{L"Bakery", L"ReplayMode"}));
    EXPECT_EQ(run.screens->GetScreenWorkSpots(L"BAKERY").size(), 26u); // its own, filled again
    EXPECT_EQ(run.screens->GetScreenWorkSpots(L"Elsewhere").size(), 0u);
    EXPECT_TRUE(GetCommandListener().IsCommandRegistered(L"start_intro_dialog"));
    ASSERT_NE(GetSceneHost(), nullptr);
    EXPECT_TRUE(GetSceneHost()->HasActiveScreen());
    EXPECT_NE(GetCustomerScreenHost(), nullptr);
    // The customers see the new screen's tutorial mode (off until its intro starts it).
    EXPECT_EQ(run.screens->IsTutorialActive(), screen->IsTutorialActive());
    EXPECT_FALSE(run.screens->IsTutorialActive());
    EXPECT_NE(GetDialogsManager()->GetDialog(L"IntroDialog"), nullptr); // its dialogs came with it
    size_t inTree = 0;
    for (Widget* widget : run.app.mWidgetManager->mWidgets)
        inTree += dynamic_cast<Screen*>(widget) != nullptr;
    EXPECT_EQ(inTree, 1u);
}

TEST(ScreenManager, AFailedLoadGoesBackToThePreviousScreenWithAMessage)
{
    AppRun run;
    ASSERT_NE(run.screens, nullptr);
    // From the demo menu: no screen to go back to, so the menu comes back.
    GetCommandListener().QueueCommands(L"load_screen(NoSuchPlace)");
    ASSERT_TRUE(run.StepUntil([&] { return !run.messages.empty() && !run.screens->IsLoading(); }));
    EXPECT_NE(run.messages[0].find(L"NoSuchPlace"), std::wstring::npos);
    EXPECT_NE(run.messages[0].find(L"NoSuchPlace.xml"), std::wstring::npos) << WStringToUtf8(run.messages[0]);
    EXPECT_EQ(run.app.GetActiveScreen(), run.app.GetDemoScene());
    EXPECT_TRUE(run.InTree(run.app.GetDemoScene()));
    EXPECT_NE(GetDialogsManager()->GetDialog(L"OptionsDialog"), nullptr); // the menu's dialogs again

    GetCommandListener().QueueCommands(L"load_screen(Bakery,First)");
    ASSERT_TRUE(run.Shown(L"Bakery"));
    run.messages.clear();
    GetCommandListener().QueueCommands(L"load_screen(NoSuchPlace)");
    ASSERT_TRUE(run.StepUntil([&] { return !run.messages.empty(); }));
    EXPECT_NE(run.messages[0].find(L"goes back to \"Bakery\""), std::wstring::npos) << WStringToUtf8(run.messages[0]);
    ASSERT_TRUE(run.Shown(L"Bakery"));
    EXPECT_EQ(run.screens->GetActiveScreen()->parameters, (std::vector<std::wstring>{L"Bakery", L"First"}));
    EXPECT_EQ(run.messages.size(), 1u);
    EXPECT_FALSE(GetCommandListener().IsDeferring());
    EXPECT_FALSE(run.InTree(run.app.GetDemoScene()));
}

TEST(ScreenManager, ARefusedDayIsAFailedLoadThatGoesBackNamingTheCause)
{
    GetScreenFactory().Register<RefusingScreen>(L"Refusing");
    AppRun run;
    ASSERT_NE(run.screens, nullptr);
    GetCommandListener().QueueCommands(L"load_screen(Bakery)");
    ASSERT_TRUE(run.Shown(L"Bakery"));
    GetCommandListener().QueueCommands(L"load_screen(Refusing)");
    ASSERT_TRUE(run.StepUntil([&] { return !run.messages.empty(); }));
    EXPECT_NE(run.messages[0].find(L"\"Refusing\" could not be loaded"), std::wstring::npos)
        << WStringToUtf8(run.messages[0]);
    EXPECT_NE(run.messages[0].find(L"\"Nobody\" has no files"), std::wstring::npos) << WStringToUtf8(run.messages[0]);
    EXPECT_NE(run.messages[0].find(L"goes back to \"Bakery\""), std::wstring::npos);
    ASSERT_TRUE(run.Shown(L"Bakery"));
    EXPECT_EQ(dynamic_cast<RefusingScreen*>(run.screens->GetActiveScreen()), nullptr);
    size_t inTree = 0;
    for (Widget* widget : run.app.mWidgetManager->mWidgets)
        inTree += dynamic_cast<Screen*>(widget) != nullptr;
    EXPECT_EQ(inTree, 1u); // the refused screen was dropped, never shown
    EXPECT_FALSE(GetCommandListener().IsDeferring());
}

TEST(ScreenManager, AnExitDialogAnswerKeepsTheScreenFromDarkeningOnTheWayOut)
{
    AppRun run;
    ASSERT_NE(run.screens, nullptr);
    GetCommandListener().QueueCommands(L"load_screen(Bakery)");
    ASSERT_TRUE(run.Shown(L"Bakery"));
    ScreenFader& fader = *run.screens->GetActiveScreen()->GetFader();
    // The window losing the focus darkens the screen.
    run.app.mActive = false;
    for (int i = 0; i < 100; ++i)
        fader.Update();
    EXPECT_GT(fader.mTime, 0.0f);
    GetCommandListener().ExecuteCommands(L"exit_dialog");
    EXPECT_FALSE(fader.mExit); // no answer, no effect
    // Once the player answered, it clears and stays clear on the way out.
    GetCommandListener().ExecuteCommands(L"exit_dialog(stay)");
    EXPECT_TRUE(fader.mExit);
    for (int i = 0; i < 100; ++i)
        fader.Update();
    EXPECT_EQ(fader.mTime, 0.0f);
}

TEST(ScreenManager, ACutSceneChainGoesOnToItsNextScreenAndAnEmptyNextEndsOnTheTownMap)
{
    AppRun run;
    ASSERT_NE(run.screens, nullptr);
    GetCommandListener().QueueCommands(L"load_screen(CutScene,Story,opening,Bakery,Continue)");
    ASSERT_TRUE(run.Shown(L"CutScene"));
    GetCommandListener().QueueCommands(L"cut_scene_end");
    ASSERT_TRUE(run.Shown(L"Bakery"));
    EXPECT_EQ(run.screens->GetActiveScreen()->parameters, (std::vector<std::wstring>{L"Bakery", L"Continue"}));
    GetCommandListener().QueueCommands(L"load_screen(CutScene,Main,Outro,)");
    ASSERT_TRUE(run.Shown(L"CutScene"));
    GetCommandListener().QueueCommands(L"cut_scene_end");
    ASSERT_TRUE(run.Shown(L"ProgressMap"));
    EXPECT_EQ(run.screens->GetActiveScreen()->parameters, std::vector<std::wstring>{L"ProgressMap"});
    EXPECT_TRUE(run.messages.empty());
}

TEST(ScreenManager, ShutDownWhileAScreenLoadsWaitsForTheThreadAndShowsNothing)
{
    Gate gate;
    gGate = &gate;
    GetScreenFactory().Register<SlowScreen>(L"Slow");
    std::thread opener;
    {
        AppRun run;
        ASSERT_NE(run.screens, nullptr);
        GetCommandListener().ExecuteCommands(L"load_screen(Slow)");
        {
            std::unique_lock<std::mutex> guard(gate.lock);
            ASSERT_TRUE(gate.changed.wait_for(guard, std::chrono::seconds(10), [&] { return gate.entered; }));
        }
        // The loader is inside the screen's loading when the program ends; it is let go
        // a little later, while the application waits for it.
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gate.Open();
        });
    }
    opener.join();
    gGate = nullptr;
    EXPECT_EQ(FindCSceneManager(), nullptr);
    EXPECT_FALSE(GetCommandListener().IsDeferring());
    EXPECT_FALSE(GetCommandListener().IsCommandRegistered(L"show_screen"));
    GetCommandListener().Update(); // nothing of the load is left to run
}

// Each location of the demo town plays its days on a level screen of its own name.
TEST(ScreenManager, ADayOfEachDemoLocationLoadedThroughTheManagerRunsOnTheRealManagers)
{
    struct Case
    {
        int level;
        const wchar_t* screen;
        float goal, superGoal;
        size_t seats;
    };
    for (const Case& c : {Case{1, L"Bakery", 6, 10, 4}, Case{2, L"Harbour", 8, 12, 2}}) {
        SCOPED_TRACE(WStringToUtf8(c.screen));
        AppRun run;
        ASSERT_NE(run.screens, nullptr);
        PlayerManager& players = *GetPlayerManager();
        ASSERT_NE(players.GetCurrentPlayer(), nullptr);
        ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(c.level, 1));
        // A normal day's load says nothing is missing (the place's own heroine is tried
        // before the day's, quietly).
        std::string log;
        const platform::DebugSink previousSink = platform::SetDebugSink([&](const std::string& line) { log += line; });
        GetCommandListener().QueueCommands(WStrFormat(L"load_screen(%s)", c.screen));
        const bool shown = run.Shown(c.screen);
        platform::SetDebugSink(previousSink);
        ASSERT_TRUE(shown);
        EXPECT_EQ(log.find("does not load"), std::string::npos) << log;
        EXPECT_EQ(log.find("missing or not well-formed"), std::string::npos) << log;
        auto* play = dynamic_cast<TPSGameScreen*>(run.screens->GetActiveScreen());
        ASSERT_NE(play, nullptr) << "a plain screen";
        Screen& screen = *play;
        ASSERT_FALSE(play->IsDayRefused()) << play->GetLastError();
        EXPECT_EQ(GetCharacterManager().GetHeroine()->GetAnimationCount(), 24u);
        EXPECT_FALSE(play->GetPlacedEquipment().empty());
        EXPECT_EQ(play->GetSeats().size(), c.seats);

        // The room is the first thing drawn: the lowest layer's first object, a whole
        // screen picture from the screen's animations file.
        const std::deque<ImageObject*> drawn = screen.GetSceneObjects().GetObjects();
        auto room = screen.GetSceneAnimations().find(L"bg_animation_0");
        ASSERT_NE(room, screen.GetSceneAnimations().end());
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front(), room->second.get());
        auto* container = dynamic_cast<ImageObjectContainer*>(room->second.get());
        ASSERT_NE(container, nullptr);
        ASSERT_FALSE(container->GetChildren().empty());
        Image* picture = container->GetChildren().front()->GetCurrentImage();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetWidth(), 1024);
        EXPECT_EQ(picture->GetHeight(), 768);

        screen.SetupCustomerSlots();
        screen.LoadCustomers(); // the day's goals and length from the level manager
        EXPECT_EQ(screen.GetGoal(), c.goal);
        EXPECT_EQ(screen.GetSuperGoal(), c.superGoal);
        ASSERT_TRUE(screen.CreateGoalLogos()) << screen.GetLastError();
        screen.SetDayTime(20); // a short day: the clock's pace is the screen's own test

        // The play screen runs its day flow in its own update.
        const auto step = [&](int n) {
            for (int i = 0; i < n; ++i)
                run.app.UpdateFrames();
        };
        // The intro dialog comes up through the screen's own fade command.
        auto* intro = dynamic_cast<ControlContainer*>(GetDialogsManager()->GetDialog(L"IntroDialog"));
        ASSERT_NE(intro, nullptr);
        GUILabel* header = ControlContainer::FindGUILabel(intro, L"header");
        for (int i = 0; i < 1000 && header->GetText() != L"^ALIGN:CENTER^Day 1"; ++i)
            step(1);
        EXPECT_EQ(header->GetText(), L"^ALIGN:CENTER^Day 1");
        GetCommandListener().ExecuteCommands(L"intro_dialog(button_start)");
        ASSERT_TRUE(screen.IsDayStarted());
        step(100);
        // The first day's tutorial waits for clicks this run does not make: skipped.
        GetCommandListener().QueueCommands(L"deactivate_tutorial_system");
        step(2);
        EXPECT_FALSE(screen.HasTutorial());
        screen.EarnMoneyAndTips(180, 20);
        for (int i = 0; i < 20000 && !screen.IsOutroStarted(); ++i) {
            step(1);
            // The customers are sent home at closing time, so the bakery can close.
            if (screen.IsPlaceClosed() && GetScreenWorld()->CustomersInBakery() > 0)
                GetScreenWorld()->StopAndClearCustomers();
        }
        ASSERT_TRUE(screen.IsOutroStarted());
        EXPECT_TRUE(screen.IsGoalReached());
        EXPECT_FLOAT_EQ(screen.GetLevelResult().net, 200);
        step(200);
        auto* success = dynamic_cast<ControlContainer*>(GetDialogsManager()->GetDialog(L"SuccessDialog"));
        ASSERT_NE(success, nullptr);
        EXPECT_EQ(ControlContainer::FindGUILabel(success, L"game_cash_earned")->GetText(), L"$180.00");
        // "Main menu" leaves through the screen manager for the front end's menu (named in
        // lower case by the dialog: the factory's names have no case).
        GetCommandListener().ExecuteCommands(L"success_dialog(mainmenu)");
        ASSERT_TRUE(run.Shown(L"MainMenu"));
        EXPECT_TRUE(run.messages.empty());
    }
}

} // namespace
} // namespace Brio
