// The window as a player uses it, in the whole program headless on a real (dummy-driver)
// window: its close as the desktop reports it (a window close, then a quit) asks the
// exit question on the main menu and during a day, and only a second close ends the
// program; Alt+Enter switches between full screen and a window; the pause menu's quit
// asks before it leaves, and a day left before its end is not stored, however much it
// has taken; the command line takes only the arguments it names.
#include "AppRunner.h"
#include "game/app/CSceneManager.h"
#include "game/app/GameApp.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Screen.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/scenes/Layer.h"
#include "platform/window/Window.h"
#include "tests/support/SpawnProgram.h"

#include <SDL.h>
#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace Brio {
namespace {

// The program on the demo's first day of the bakery, for a baker of its own.
struct DayRun : PlayersForgotten, AppRunner<>
{
    explicit DayRun(bool forget = true) : PlayersForgotten(forget) {}

    bool StartBakerysFirstDay()
    {
        if (GetPlayerManager()->CreatePlayer(L"Ada") != PlayerManager::kOk ||
            GetPlayerManager()->SelectPlayerByName(L"Ada") != PlayerManager::kOk) {
            ADD_FAILURE() << "no baker";
            return false;
        }
        GetPlayerManager()->SetCurrentLocationId(1);
        GetPlayerManager()->SetCurrentSublevelId(1);
        GetLevelManager()->SetCurrentLevelAndSublevel(1, 1);
        if (!Load(L"Bakery")) {
            ADD_FAILURE() << "no day: " << (messages.empty() ? std::string() : WStringToUtf8(messages.back()));
            return false;
        }
        if (!StepUntil([&] { return DialogShown(L"IntroDialog"); })) {
            ADD_FAILURE() << "no intro";
            return false;
        }
        GetCommandListener().ExecuteCommands(L"intro_dialog"); // what the intro's Start button sends
        return Day() && Day()->IsDayStarted();
    }
    bool Load(const std::wstring& name)
    {
        GetCommandListener().QueueCommands(L"load_screen(" + name + L")");
        Step();
        return Shown(name);
    }
    Screen* Day() { return screens->GetActiveScreen(); }
    bool DialogShown(const wchar_t* name) { return GetDialogsManager()->IsDialogShown(name); }

    // The desktop's close button, as the windowing library reports it, through the
    // platform's queue as the main loop pumps it.
    void CloseWindow()
    {
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.windowID = app.mMainWindow->Id();
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        Pump();
    }
    void Pump()
    {
        platform::WindowMessage message;
        while (platform::PeekWindowMessage(&message))
            app.WindowProc(message);
        app.ProcessDeferredMessages(false);
    }
    // A click on the middle of a dialog's or the HUD's button, through the widget tree.
    bool Click(const ControlContainer* container, const wchar_t* name)
    {
        GUIButton* button = container ? ControlContainer::FindGUIButton(container, name) : nullptr;
        if (!button || !button->mVisible)
            return false;
        const IntPoint at = button->GetAbsPos();
        const int x = at.mX + button->mWidth / 2, y = at.mY + button->mHeight / 2;
        WidgetManager& manager = *app.mWidgetManager;
        manager.MouseMove(x - 40, y - 10); // the pointer comes from the side, as a hand moves it
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
        Step();
        return true;
    }
    bool ClickDialog(const wchar_t* dialog, const wchar_t* button)
    {
        return Click(dynamic_cast<const ControlContainer*>(GetDialogsManager()->GetDialog(dialog)), button);
    }
    void Key(SDL_Keycode sym, uint16_t mod, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = app.mMainWindow->Id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void AltEnter()
    {
        Key(SDLK_LALT, KMOD_NONE, true);
        Key(SDLK_RETURN, KMOD_LALT, true);
        Key(SDLK_RETURN, KMOD_LALT, false);
        Key(SDLK_LALT, KMOD_NONE, false);
        Pump();
        Step();
    }
};

TEST(LeaveGame, TheWindowsCloseAsksOnTheMainMenuAndASecondCloseEnds)
{
    DayRun run;
    ASSERT_TRUE(run.Load(L"MainMenu"));
    run.CloseWindow();
    ASSERT_TRUE(run.StepUntil([&] { return run.DialogShown(L"ExitDialog"); }, 50));
    const int updates = run.app.mUpdateCount;
    run.Step(50);
    EXPECT_FALSE(run.app.mShutdown) << "the game keeps running under the question";
    EXPECT_GE(run.app.mUpdateCount, updates + 50);
    EXPECT_EQ(run.screens->GetActiveScreenName(), L"MainMenu");
    run.CloseWindow();
    EXPECT_TRUE(run.app.mShutdown) << "a second close is the answer";
}

TEST(LeaveGame, AQuitOfTheSessionEndsAtOnce)
{
    DayRun run;
    ASSERT_TRUE(run.Load(L"MainMenu"));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    run.Pump();
    EXPECT_TRUE(run.app.mShutdown);
}

TEST(LeaveGame, TheWindowsCloseDuringADayAsksAndTheLeftDayIsNotStored)
{
    {
        DayRun run;
        ASSERT_TRUE(run.StartBakerysFirstDay());
        run.Step(100);
        run.Day()->EarnMoneyAndTips(180, 20); // far past the day's goal, before closing time
        ASSERT_TRUE(run.Day()->IsGoalReached());
        run.CloseWindow();
        ASSERT_TRUE(run.StepUntil([&] { return run.DialogShown(L"ExitDialog"); }, 50));
        run.Step(50);
        EXPECT_FALSE(run.app.mShutdown);
        EXPECT_EQ(run.screens->GetActiveScreenName(), L"Bakery") << "the day is still there";
        // "No" goes back to the day; the next close asks again, and "Yes" ends.
        ASSERT_TRUE(run.ClickDialog(L"ExitDialog", L"no"));
        ASSERT_TRUE(run.StepUntil([&] { return !run.DialogShown(L"ExitDialog"); }, 100));
        run.CloseWindow();
        ASSERT_TRUE(run.StepUntil([&] { return run.DialogShown(L"ExitDialog"); }, 50));
        ASSERT_TRUE(run.ClickDialog(L"ExitDialog", L"yes"));
        EXPECT_TRUE(run.StepUntil([&] {
            run.Pump();
            return static_cast<bool>(run.app.mShutdown);
        }, 50));
    }
    // The next start reads what the close saved: the baker, her day 1 still to play.
    DayRun next(false);
    PlayerManager& players = *GetPlayerManager();
    ASSERT_EQ(players.SelectPlayerByName(L"Ada"), PlayerManager::kOk);
    EXPECT_FALSE(players.IsSublevelPlayed(1, 1));
    EXPECT_EQ(players.GetCurrentSublevelId(), 1);
    EXPECT_FLOAT_EQ(players.GetLocationMoney(1), 0.0f);
}

TEST(LeaveDay, ThePauseMenusQuitAsksFirstAndALeftDayKeepsNothing)
{
    DayRun run;
    ASSERT_TRUE(run.StartBakerysFirstDay());
    PlayerManager& players = *GetPlayerManager();
    const float money = players.GetLocationMoney(1);
    run.Step(100);
    run.Day()->EarnMoneyAndTips(180, 20);

    // The first day's tutorial holds the HUD's corner; skipped, the pause menu's button
    // takes its place.
    ASSERT_TRUE(run.Click(run.Day()->GetLayer(L"Hud"), L"skip_tutorial"));
    ASSERT_TRUE(run.Click(run.Day()->GetLayer(L"Hud"), L"Menu"));
    ASSERT_TRUE(run.StepUntil([&] { return run.DialogShown(L"MenuDialog"); }, 50));
    ASSERT_TRUE(run.ClickDialog(L"MenuDialog", L"mainmenu"));
    ASSERT_TRUE(run.StepUntil([&] { return run.DialogShown(L"MenuQuitDialog"); }, 50));
    EXPECT_FALSE(run.DialogShown(L"MenuDialog"));
    run.Step(50);
    EXPECT_EQ(run.screens->GetActiveScreenName(), L"Bakery") << "the quit asks before it leaves";
    // "Stay" goes back to the pause menu, the day untouched.
    ASSERT_TRUE(run.ClickDialog(L"MenuQuitDialog", L"stay"));
    ASSERT_TRUE(run.StepUntil([&] { return run.DialogShown(L"MenuDialog") && !run.DialogShown(L"MenuQuitDialog"); }, 50));
    EXPECT_TRUE(run.Day()->IsDayStarted());

    run.Step(100); // a person's pause: a button takes no second release within 0.7 s
    ASSERT_TRUE(run.ClickDialog(L"MenuDialog", L"mainmenu"));
    ASSERT_TRUE(run.StepUntil([&] { return run.DialogShown(L"MenuQuitDialog"); }, 50));
    ASSERT_TRUE(run.ClickDialog(L"MenuQuitDialog", L"mainmenu"));
    ASSERT_TRUE(run.Shown(L"ProgressMap")) << "a day left goes back to the town map";
    EXPECT_FALSE(players.IsSublevelPlayed(1, 1)) << "a day left before its end is not won";
    EXPECT_EQ(players.GetCurrentSublevelId(), 1);
    EXPECT_FLOAT_EQ(players.GetLocationMoney(1), money) << "nor are its takings kept";
}

TEST(WindowedPlay, AltEnterSwitchesBetweenFullScreenAndAWindowAndTheChoiceIsKept)
{
    {
        DayRun run;
        ASSERT_TRUE(run.Load(L"MainMenu"));
        ASSERT_FALSE(run.app.mIsWindowed) << "a first start is full screen";
        run.AltEnter();
        EXPECT_TRUE(run.app.mIsWindowed);
        EXPECT_TRUE(run.app.mIsPhysWindowed);
        EXPECT_FALSE(run.app.mShutdown);
        EXPECT_EQ(run.screens->GetActiveScreenName(), L"MainMenu");
        run.AltEnter();
        EXPECT_FALSE(run.app.mIsWindowed);
        EXPECT_FALSE(run.app.mIsPhysWindowed);
        // Enter alone and Alt with another key change nothing.
        run.Key(SDLK_RETURN, KMOD_NONE, true);
        run.Key(SDLK_LALT, KMOD_NONE, true);
        run.Key(SDLK_x, KMOD_LALT, true);
        run.Pump();
        EXPECT_FALSE(run.app.mIsWindowed);
        run.Key(SDLK_LALT, KMOD_NONE, false);
        run.AltEnter();
        ASSERT_TRUE(run.app.mIsWindowed);
    }
    DayRun next(false);
    EXPECT_TRUE(next.app.mIsWindowed) << "the next start opens in the window chosen";
    EXPECT_TRUE(next.app.mIsPhysWindowed);
    next.AltEnter(); // and leaves full screen for the tests after it
}

// The screen image drawn on the video surface only, and back: each time the widgets get
// the device's new screen image, and the next frame is drawn on it.
TEST(WindowedPlay, TheDisplayFlagGivesTheWidgetsTheNewScreenImage)
{
    DayRun run;
    ASSERT_TRUE(run.Load(L"MainMenu"));
    for (const bool videoOnly : {true, false}) {
        const Image* before = run.app.mWidgetManager->mImage;
        run.app.SetDisplayFlag(videoOnly);
        EXPECT_EQ(run.app.mWidgetManager->mImage, static_cast<Image*>(run.app.mDDInterface->GetScreenImage())) << videoOnly;
        EXPECT_NE(run.app.mWidgetManager->mImage, before) << videoOnly;
        run.Pump();
        EXPECT_FALSE(run.app.mShutdown);
    }
    const Image* same = run.app.mWidgetManager->mImage;
    run.app.SetDisplayFlag(false);
    EXPECT_EQ(run.app.mWidgetManager->mImage, same) << "an unchanged flag keeps the image";
}

// The program itself started with an argument vector, its output kept in a file.
struct ProgramRun
{
    int exitCode = -1;
    std::string output;
    explicit ProgramRun(const std::vector<std::string>& arguments)
    {
        // One file a test process: ctest runs the command-line tests side by side.
        const std::string out = (std::filesystem::temp_directory_path() /
                                 ("bakery-arguments-" + std::to_string(getpid()) + ".txt")).string();
        exitCode = SpawnAndWait(BAKERY_PROGRAM, arguments, out).exitCode;
        std::ifstream in(out);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::filesystem::remove(out);
    }
};

TEST(CommandLine, AnUnknownArgumentIsNamedWithTheOnesTakenAndHelpListsThem)
{
    struct Case
    {
        const char* line;
        GameApp::CommandLineAsk ask;
        const char* named; // in the message
    };
    for (const Case& c : {Case{"bakery --data=/ --start=DemoMenu", GameApp::CommandLineAsk::Play, ""},
             Case{"bakery --data=/ --windowed", GameApp::CommandLineAsk::Unknown, "\"--windowed\""},
             Case{"bakery --start=Shop", GameApp::CommandLineAsk::Unknown, "\"--start=Shop\""},
             Case{"bakery --data", GameApp::CommandLineAsk::Unknown, "\"--data\""},
             Case{"bakery save.tdv", GameApp::CommandLineAsk::Unknown, "\"save.tdv\""},
             Case{"bakery --help", GameApp::CommandLineAsk::Help, "--start=DemoMenu"}}) {
        SCOPED_TRACE(c.line);
        GameApp app;
        app.SetCommandLine(c.line);
        app.ParseCommandLine();
        std::string message;
        EXPECT_EQ(app.CheckCommandLine("bakery", &message), c.ask);
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        if (c.ask == GameApp::CommandLineAsk::Unknown) {
            EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line";
            EXPECT_NE(message.find("--data=FOLDER, --start=DemoMenu, --help"), std::string::npos) << message;
        }
    }

    // The program ends with the message instead of starting.
    ProgramRun unknown({"--windowed"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.output, "bakery: unknown argument \"--windowed\" (the arguments are --data=FOLDER, "
                              "--start=DemoMenu, --help)\n");
    ProgramRun help({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("usage: bakery [--data=FOLDER] [--start=DemoMenu] [--help]\n", 0), 0u) << help.output;
}

// "--data" names the folder that holds "Data" or the "Data" folder itself; a folder that
// is not there ends the program with its name, the bundled data is not played instead.
TEST(CommandLine, TheDataFolderItselfIsTakenAndAMissingOneIsRefused)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "data-argument";
    fs::remove_all(root);
    fs::create_directories(root / "game" / "data" / "Properties");
    std::ofstream(root / "game" / "data" / "Properties" / "resources.xml") << "<ResourceManifest/>";
    fs::create_directories(root / "other" / "Properties");
    std::ofstream(root / "other" / "Properties" / "resources.xml") << "<ResourceManifest/>";
    std::ofstream(root / "plain.txt") << "x";
    const std::string game = (root / "game").string();
    struct Case
    {
        std::string given, played, refused;
    };
    for (const Case& c : {Case{game, game, ""}, Case{game + "/data", game, ""}, Case{game + "/data/", game, ""},
             // A folder of the game's files under another name is played as given: what
             // is missing is told by the first file that does not load.
             Case{(root / "other").string(), (root / "other").string(), ""},
             Case{(root / "none").string(), "", "\"" + (root / "none").string() + "\" does not exist"},
             Case{(root / "plain.txt").string(), "", "is not a folder"}}) {
        SCOPED_TRACE(c.given);
        std::string refusal;
        EXPECT_EQ(GameApp::GameFolderOf(c.given, &refusal), c.played);
        if (c.refused.empty())
            EXPECT_EQ(refusal, "");
        else
            EXPECT_NE(refusal.find(c.refused), std::string::npos) << refusal;
    }

    GameApp app;
    app.SetCommandLine("bakery --data=" + (root / "none").string());
    app.ParseCommandLine();
    std::string message;
    EXPECT_EQ(app.CheckCommandLine("bakery", &message), GameApp::CommandLineAsk::Refused);
    ProgramRun missing({"--data=" + (root / "none").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.output, "bakery: the data folder \"" + (root / "none").string() + "\" does not exist\n");
}

} // namespace
} // namespace Brio
