// The game's front end in the whole program, headless: the start flow through the start
// and title screens to the main menu when loading ends, the main menu's buttons by
// injected clicks, Escape and the window's close giving the exit dialog, cut-scene
// chains that play on or are skipped, and screens that cannot load leading back to the
// main menu with a message naming the file.
#include "AppRunner.h"
#include "game/app/CSceneManager.h"
#include "game/app/GameApp.h"
#include "game/app/screens/CutScene.h"
#include "game/app/screens/TitleScreen.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Screen.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUIProgressBar.h"
#include "libCore/scenes/Layer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace Brio {
namespace {

using platform::WindowMessage;

std::wstring ActiveName(GameApp& app)
{
    auto* screen = dynamic_cast<Screen*>(app.GetActiveScreen());
    return screen ? screen->GetName() : std::wstring();
}

// The start as a player sees it, in the real loop with the loading thread: a click
// cuts the start picture short, the title follows the loading, the main menu comes
// when it ends; then the window's close asks first and a second close ends the game.
class StartFlowApp : public GameApp
{
public:
    std::vector<std::wstring> seen; // each screen on show, once per showing
    std::vector<int> percents;      // the title's bar, update by update
    int loadedAt = -1, menuAt = -1;
    bool askedBeforeClosing = false;

    void UpdateFrames() override
    {
        GameApp::UpdateFrames();
        if (!mMainWindow)
            return;
        const platform::WindowId id = mMainWindow->Id();
        const std::wstring name = ActiveName(*this);
        if (!name.empty() && (seen.empty() || seen.back() != name))
            seen.push_back(name);
        if (auto* title = dynamic_cast<TitleScreen*>(GetFrontScreen()))
            if (GUIProgressBar* bar = title->GetProgressBar())
                percents.push_back(bar->GetPercent());
        if (mLoaded && loadedAt < 0)
            loadedAt = mUpdateCount;
        if (mUpdateCount == 30) {
            platform::PostWindowMessage(WindowMessage{id, platform::kMsgLButtonDown, platform::kMkLButton,
                platform::PackPoint(500, 400)});
            platform::PostWindowMessage(WindowMessage{id, platform::kMsgLButtonUp, 0, platform::PackPoint(500, 400)});
        }
        if (name == L"MainMenu" && menuAt < 0) {
            menuAt = mUpdateCount;
            platform::PostWindowMessage(WindowMessage{id, platform::kMsgClose, 0, 0});
        }
        if (menuAt >= 0 && mUpdateCount == menuAt + 40) {
            askedBeforeClosing = !mShutdown && GetDialogs() && GetDialogs()->IsDialogShown(L"ExitDialog");
            platform::PostWindowMessage(WindowMessage{id, platform::kMsgClose, 0, 0});
        }
        if (mUpdateCount == 20000) // a start that never reaches the menu still ends the test
            platform::PostWindowMessage(WindowMessage{id, platform::kMsgClose, 0, 0});
    }
};

TEST(FrontEnd, StartAndTitleShowWhileLoadingAndTheMainMenuComesWhenItEnds)
{
    StartFlowApp app;
    app.SetCommandLine(std::string("bakery --data=") + BRIO_SOURCE_DIR);
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    ASSERT_NE(app.GetFrontScreen(), nullptr);
    EXPECT_EQ(app.GetFrontScreen()->GetName(), L"Start") << "the start screen is shown first";
    app.RunApplication();
    EXPECT_EQ(app.seen, (std::vector<std::wstring>{L"Start", L"Title", L"MainMenu"}));
    ASSERT_GE(app.loadedAt, 0);
    EXPECT_GT(app.menuAt, app.loadedAt) << "the menu waits for the loading";
    ASSERT_FALSE(app.percents.empty());
    EXPECT_TRUE(std::is_sorted(app.percents.begin(), app.percents.end()));
    EXPECT_EQ(app.percents.back(), 100);
    EXPECT_TRUE(app.askedBeforeClosing) << "the first close shows the exit dialog";
    EXPECT_TRUE(app.mShutdown);
}

// Records every screen asked for and passes the request on to the screen manager.
struct LoadSpy : CommandHandler
{
    LoadSpy() { GetCommandListener().ReplaceCommand(L"load_screen", this); }
    ~LoadSpy() override
    {
        if (CSceneManager* screens = FindCSceneManager())
            GetCommandListener().ReplaceCommand(L"load_screen", screens);
        GetCommandListener().UnregisterHandler(this);
    }
    void OnCommand(const std::wstring& name, const std::wstring& args) override
    {
        asked.push_back(args);
        if (CSceneManager* screens = FindCSceneManager())
            screens->OnCommand(name, args);
    }
    bool Asked(const std::wstring& args) const { return std::find(asked.begin(), asked.end(), args) != asked.end(); }
    std::vector<std::wstring> asked;
};

// The program stepped by hand on the main menu (its pictures load with it).
struct MenuRun : AppRunner<>
{
    MenuRun()
    {
        // Each test starts without players, whatever an earlier test of the process saved.
        PlayerManager* players = GetPlayerManager();
        for (int i = 0; i < 16 && players->GetPlayerCount() > 0 && players->SelectPlayerAt(0); ++i)
            players->DeleteCurrentPlayer();
    }
    bool Load(const std::wstring& args)
    {
        GetCommandListener().QueueCommands(L"load_screen(" + args + L")");
        Step(); // the request leaves the queue: the screen on show now is the old one
        return Shown(args.substr(0, args.find(L',')));
    }
    void Click(int x, int y)
    {
        WidgetManager& manager = *app.mWidgetManager;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
        Step();
    }
    // Through the window's queue, as the player's keyboard and close button do.
    void Post(uint32_t message, uintptr_t key = 0)
    {
        app.WindowProc(WindowMessage{app.mMainWindow->Id(), message, key, 0});
        app.ProcessDeferredMessages(false);
        Step();
    }
    // The platform's queue, as the loop pumps it.
    void Pump()
    {
        WindowMessage message;
        while (platform::PeekWindowMessage(&message))
            app.WindowProc(message);
        app.ProcessDeferredMessages(false);
    }
    bool DialogShown(const wchar_t* name) { return GetDialogsManager()->IsDialogShown(name); }
};

// The centres of the menu's buttons, top to bottom.
constexpr int kButtonX = 512;
int ButtonY(int row) { return 356 + row * 56; }

TEST(FrontEnd, EachMainMenuButtonReachesItsScreenOrDialog)
{
    MenuRun run;
    ASSERT_NE(run.screens, nullptr);
    ASSERT_TRUE(run.Load(L"MainMenu"));
    Layer* menu = run.screens->GetActiveScreen()->GetLayer(L"Menu");
    ASSERT_NE(ControlContainer::FindGUIButton(menu, L"continue"), nullptr);
    EXPECT_FALSE(ControlContainer::FindGUIButton(menu, L"continue")->mVisible) << "no player to continue with";

    // The dialogs open over the menu.
    const struct
    {
        int row;
        const wchar_t* dialog;
    } dialogs[] = {{4, L"HighScoreDialog"}, {2, L"OptionsDialog"}, {5, L"ExitDialog"}};
    for (const auto& c : dialogs) {
        run.Click(kButtonX, ButtonY(c.row));
        EXPECT_TRUE(run.StepUntil([&] { return run.DialogShown(c.dialog); }, 50)) << WStringToUtf8(c.dialog);
        GetCommandListener().QueueCommands(std::wstring(L"hide_dlg(") + c.dialog + L")");
        run.StepUntil([&] { return !run.DialogShown(c.dialog); }, 50);
    }

    // The screens are asked of the screen manager after the fade; whatever comes of
    // them (the screen, or the menu again with a message), the menu is left each time.
    ASSERT_EQ(GetPlayerManager()->CreatePlayer(L"Ada"), PlayerManager::kOk);
    const struct
    {
        int row;
        const wchar_t* screen;
    } screens[] = {{0, L"ProgressMap"}, {1, L"SaveSlots"}, {3, L"TrophyRoom"}};
    for (const auto& c : screens) {
        ASSERT_TRUE(run.Load(L"MainMenu"));
        menu = run.screens->GetActiveScreen()->GetLayer(L"Menu");
        EXPECT_TRUE(ControlContainer::FindGUIButton(menu, L"continue")->mVisible);
        LoadSpy spy;
        run.Click(kButtonX, ButtonY(c.row));
        run.Click(kButtonX, ButtonY(c.row)); // a second click while the fade runs is dropped
        ASSERT_TRUE(run.StepUntil([&] { return spy.Asked(c.screen); }, 200)) << WStringToUtf8(c.screen);
        EXPECT_TRUE(run.StepUntil([&] { return !run.screens->IsLoading(); }));
        EXPECT_EQ(std::count(spy.asked.begin(), spy.asked.end(), std::wstring(c.screen)), 1);
    }
}

TEST(FrontEnd, EscapeAndTheWindowsCloseOnTheMainMenuOpenTheExitDialog)
{
    MenuRun run;
    ASSERT_TRUE(run.Load(L"MainMenu"));
    run.Post(platform::kMsgKeyDown, platform::kVkEscape);
    run.Post(platform::kMsgKeyUp, platform::kVkEscape);
    ASSERT_TRUE(run.StepUntil([&] { return run.DialogShown(L"ExitDialog"); }, 50));
    // Escape again is the dialog's "no".
    run.Post(platform::kMsgKeyDown, platform::kVkEscape);
    run.Post(platform::kMsgKeyUp, platform::kVkEscape);
    EXPECT_TRUE(run.StepUntil([&] { return !run.DialogShown(L"ExitDialog"); }, 100));
    EXPECT_FALSE(run.app.mShutdown);

    run.Post(platform::kMsgClose);
    EXPECT_FALSE(run.app.mShutdown) << "the close asks first";
    ASSERT_TRUE(run.StepUntil([&] { return run.DialogShown(L"ExitDialog"); }, 50));
    run.Click(312 + 30 + 80, 284 + 130 + 20); // "Yes"
    EXPECT_TRUE(run.StepUntil([&] {
        run.Pump();
        return static_cast<bool>(run.app.mShutdown);
    }, 50));
}

TEST(FrontEnd, ACutSceneChainPlaysItsMoviesAndGoesOnOrIsSkipped)
{
    MenuRun run;
    ASSERT_EQ(GetPlayerManager()->CreatePlayer(L"Ada"), PlayerManager::kOk);
    // Played through: the movie's own script ends it.
    ASSERT_TRUE(run.Load(L"CutScene,Story,opening,MainMenu"));
    auto* cut = dynamic_cast<CutScene*>(run.screens->GetActiveScreen());
    ASSERT_NE(cut, nullptr);
    auto* movie = dynamic_cast<CinemaLayer*>(cut->GetLayer(L"Movie"));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetObjects().size(), 5u);
    EXPECT_TRUE(GetPlayerManager()->IsMovieOpened(L"Story", L"opening"));
    int updates = 0;
    ASSERT_TRUE(run.StepUntil([&] {
        updates += !cut->IsFinished();
        return cut->IsFinished();
    }));
    EXPECT_GE(updates, 640) << "the script ends the movie at its 650th update";
    ASSERT_TRUE(run.Shown(L"MainMenu"));

    // A click skips the first movie of a chain, Escape the second; the chain goes on.
    ASSERT_TRUE(run.Load(L"CutScene,Main,Outro,CutScene,Story,opening,MainMenu"));
    EXPECT_EQ(dynamic_cast<CutScene*>(run.screens->GetActiveScreen())->GetMovie(), L"Outro");
    run.Click(500, 300);
    ASSERT_TRUE(run.StepUntil([&] {
        auto* next = dynamic_cast<CutScene*>(run.screens->GetActiveScreen());
        return next && !run.screens->IsLoading() && next->GetMovie() == L"opening";
    }, 300));
    EXPECT_EQ(run.screens->GetActiveScreen()->parameters,
        (std::vector<std::wstring>{L"CutScene", L"Story", L"opening", L"MainMenu"}));
    run.Post(platform::kMsgKeyDown, platform::kVkEscape);
    EXPECT_TRUE(run.Shown(L"MainMenu"));
    EXPECT_TRUE(run.messages.empty());
}

TEST(FrontEnd, AScreenThatCannotLoadNamesItsFileAndLeadsBackToTheMainMenu)
{
    MenuRun run;
    ASSERT_TRUE(run.Load(L"MainMenu"));
    const struct
    {
        const wchar_t* args;
        const wchar_t* named;
    } cases[] = {
        {L"NoSuchPlace", L"Data/Resources/Screens/NoSuchPlace/NoSuchPlace.xml"},
        {L"CutScene,Story,missing,MainMenu", L"Data/Resources/Movies/Story/missing.xml"},
        {L"CutScene,..,Dialogs,MainMenu", L"\"..\" is not a movie name"},
        {L"CutScene", L"names no movie"},
    };
    for (const auto& c : cases) {
        run.messages.clear();
        GetCommandListener().QueueCommands(std::wstring(L"load_screen(") + c.args + L")");
        ASSERT_TRUE(run.StepUntil([&] { return !run.messages.empty(); })) << WStringToUtf8(c.args);
        EXPECT_NE(run.messages[0].find(c.named), std::wstring::npos) << WStringToUtf8(run.messages[0]);
        EXPECT_NE(run.messages[0].find(L"goes back to \"MainMenu\""), std::wstring::npos);
        EXPECT_TRUE(run.Shown(L"MainMenu")) << WStringToUtf8(c.args);
    }
}

} // namespace
} // namespace Brio
