#pragma once
// The whole program run headless on the demo data for a test: started with the given
// command-line options, stepped a frame at a time until a condition holds or a screen
// is on show, with the screen manager's messages kept; and the way to start it with
// no players left from an earlier run. Depends on the game application, its screen
// manager and player manager; BRIO_SOURCE_DIR names the data's folder.
#include "game/app/CSceneManager.h"
#include "game/app/GameApp.h"
#include "framework/app/StringUtils.h"
#include "game/progress/PlayerManager.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace Brio {

inline std::string SaveFile()
{
    PlayerManager defaults; // the demo's configuration keeps the default place
    return WStringToString(defaults.GetSaveFilePath());
}

// No baker and no save file left from an earlier test of the same program.
inline void ForgetPlayers()
{
    PlayerManager& players = *GetPlayerManager();
    while (!players.HasNoPlayers())
        players.DeletePlayer(players.GetPlayerAt(0)->GetName());
    players.TakeUnreadableSave();
    const std::filesystem::path file = SaveFile();
    std::error_code error;
    if (std::filesystem::exists(file.parent_path(), error))
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            std::filesystem::remove(entry.path(), error);
}

// A base listed before the runner: clears the players before the program starts
// and reads the save file, which a program run before it in the same test process
// wrote when it shut down.
struct PlayersForgotten
{
    explicit PlayersForgotten(bool forget)
    {
        if (forget)
            ForgetPlayers();
    }
};

template <class App = GameApp> struct AppRunner
{
    // `focused` gives the window the focus, as when a player sits at it; else the
    // screen fader darkens the screen over its controls.
    explicit AppRunner(const std::string& options = "", bool focused = true)
    {
        app.SetCommandLine("bakery " + (options.empty() ? options : options + " ") + "--data=" + BRIO_SOURCE_DIR);
        app.InitializeApplication();
        if (focused)
            app.mActive = true;
        screens = GetCSceneManager();
        if (screens)
            screens->SetMessageSink([this](const std::wstring& text) { messages.push_back(text); });
    }
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            app.UpdateFrames();
            app.DrawDirtyStuff();
        }
    }
    // Steps until the condition holds; false after `limit` steps. Steps the game takes
    // alone (a fade, a cut scene) run at once; while a thread of the game works (a screen
    // loading, the start-up loading) each step leaves it the time, so a limit spans
    // about ten seconds of such work.
    template <class Condition> bool StepUntil(Condition condition, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            Step();
            if (ThreadAtWork())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }
    bool ThreadAtWork() const
    {
        return (screens && screens->IsLoading()) || (app.mLoadingThreadStarted && !app.mLoadingThreadDone);
    }
    // The screen of that name is active and no load is under way.
    bool Shown(const std::wstring& name)
    {
        return StepUntil([&] {
            return screens->GetActiveScreen() && !screens->IsLoading() && screens->GetActiveScreenName() == name;
        });
    }

    App app;
    CSceneManager* screens = nullptr;
    std::vector<std::wstring> messages;
};

} // namespace Brio
