#pragma once
// The demo bakery's day in the whole game, in this process, for the frame and soak
// benchmarks: the game started headless on the source tree's data (or a folder holding
// main.pak) with private
// folders, a new player, the "Bakery" screen loaded through the screen manager (a later
// day through the shop) and its day started; updates and draws are stepped by hand so each can be timed.
#include "PlayRunner.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CSceneManager.h"
#include "game/app/GameApp.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Screen.h"
#include "game/screen/ScreenWorld.h"

#include "platform/time/Time.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessage.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace bench {

// SDL's dummy drivers and private folders before anything of the game starts; the
// folders go again with this object.
class PrivateHome
{
public:
    PrivateHome()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "brio-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        mPath = pattern;
        for (const char* name : {"config", "data", "runtime"})
            std::filesystem::create_directories(std::filesystem::path(mPath) / name);
        std::filesystem::permissions(std::filesystem::path(mPath) / "runtime", std::filesystem::perms::owner_all);
        setenv("XDG_CONFIG_HOME", (mPath + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (mPath + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (mPath + "/runtime").c_str(), 1);
    }
    ~PrivateHome()
    {
        std::error_code ignored;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    // Empty when the folders could not be made.
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

class BakeryDay
{
public:
    // The player starts on day `day` of the demo bakery.
    // The game files come from `dataFolder`: its "Data" folder or its "main.pak".
    explicit BakeryDay(int day = 1, const std::string& dataFolder = BRIO_SOURCE_DIR)
    {
        mApp.SetCommandLine("bakery --data=" + dataFolder);
        mApp.InitializeApplication();
        // A player's window has the focus; the dummy driver never gives it, and an
        // inactive game darkens its screen and takes no clicks.
        if (mApp.mMainWindow) {
            mApp.WindowProc(platform::WindowMessage{mApp.mMainWindow->Id(), platform::kMsgActivateApp, 1, 0});
            mApp.ProcessDeferredMessages(false);
        }
        // The loading thread's groups are in before the day, as they are for a player.
        mApp.StartLoadingThread();
        for (int i = 0; i < 4000 && !mApp.mLoaded; ++i) {
            mApp.DoUpdateFrames();
            platform::SleepMs(2);
        }
        Brio::PlayerManager& players = *Brio::GetPlayerManager();
        players.CreatePlayer(L"Bench");
        players.SelectPlayerByName(L"Bench");
        Brio::GetLevelManager()->SetCurrentLevelAndSublevel(1, day);
    }
    ~BakeryDay() { mApp.ReleaseGameSingletons(); }

    // Loads the bakery (again, when it is on show) and starts its day, `seconds` long
    // when given; null when the screen did not come.
    Brio::Screen* StartDay(int seconds = 0)
    {
        Brio::CSceneManager* screens = Brio::GetCSceneManager();
        const bool again = screens->GetActiveScreenName() == L"Bakery";
        Brio::CommandListener& commands = Brio::GetCommandListener();
        if (!again && Brio::GetLevelManager()->GetCurrentSublevelId() > 1) {
            // A later day is reached through the shop, as a player reaches it: the way
            // on books the day's automatic purchases.
            commands.QueueCommands(L"load_screen(Shop)");
            WaitFor(L"Shop");
            commands.ExecuteCommands(L"shop_continue");
        } else {
            commands.QueueCommands(again ? L"reload_screen(Bakery)" : L"load_screen(Bakery)");
        }
        WaitFor(L"Bakery");
        Brio::Screen* screen = screens->IsLoading() ? nullptr : screens->GetActiveScreen();
        if (!screen)
            return nullptr;
        screen->SetupCustomerSlots();
        screen->LoadCustomers();
        screen->CreateGoalLogos();
        if (seconds > 0)
            screen->SetDayTime(seconds);
        // The day starts from the intro dialog's button, clicked as a player clicks it
        // once the dialog is up: the room's darkening goes with it.
        int x = 0, y = 0;
        for (int i = 0; i < 1000 && !Brio::FindPlayElement(mApp, "button_start", x, y); ++i)
            Step();
        Step(20);
        if (!Brio::FindPlayElement(mApp, "button_start", x, y))
            return nullptr;
        Brio::WidgetManager& input = *mApp.mWidgetManager;
        input.MouseMove(x, y);
        input.MouseDown(x, y, 1);
        input.MouseUp(x, y, 1);
        Step(100);
        return screen;
    }
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            mApp.UpdateFrames();
            mApp.DrawDirtyStuff();
        }
    }
    Brio::GameApp& App() { return mApp; }

private:
    void WaitFor(const wchar_t* name)
    {
        Brio::CSceneManager* screens = Brio::GetCSceneManager();
        Step();
        for (int i = 0; i < 4000; ++i) {
            Step();
            if (screens->GetActiveScreen() && !screens->IsLoading() && screens->GetActiveScreenName() == name)
                break;
            platform::SleepMs(2);
        }
    }

    Brio::GameApp mApp;
};

} // namespace bench
