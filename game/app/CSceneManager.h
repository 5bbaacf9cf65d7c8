#pragma once
// The screen manager: the active screen and the one being loaded, the scene requests
// the lower subsystems make of the active screen, and the switch between screens.
//
// A switch ("load_screen", "reload_screen") runs in two halves. On the main thread the
// command registry starts deferring, the outgoing screen hands over its progress, is
// deactivated, cleared and destroyed, so nothing of it holds the game-wide managers
// while the next one loads. On the screen-loading thread, under the application's and
// the resource manager's locks, the game is saved, the new screen is made by the
// factory and loads its scene, its files and its dialogs; the thread ends deferring and
// queues "show_screen(name)" or, when anything failed, "unload_screen(name)". The first
// puts the screen on show; the second drops it and loads the screen that was left,
// with a message. Sent with no such load behind it (typed in the console), either says
// so there and does nothing.

#include "framework/app/CriticalSection.h"
#include "framework/app/commands/CommandHandler.h"
#include "framework/widgets/Widget.h"
#include "game/app/CustomerBridge.h"
#include "game/equipment/EquipmentHost.h"
#include "game/screen/ActiveScreenHost.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Brio {

class DialogsManager;
class Food;
class ImageObject;
class Product;
class Screen;
class WidgetManager;

class CSceneManager : public Widget, public CommandHandler, public CustomerScreenSide
{
public:
    enum class ScreenEvent { Leaving, Shown, None };

    CSceneManager();
    ~CSceneManager() override;
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;

    // "load_screen", "reload_screen", "show_screen", "unload_screen" and the scene-layer
    // commands "screen_hide_layers", "screen_show_layer", "screen_hide_layer".
    void RegisterCommands();
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    // Where screens are shown, the application's lock and the dialogs manager the
    // screens' dialogs load into; all borrowed.
    void SetWidgetManager(WidgetManager* manager) { mWidgetManager = manager; }
    void SetAppLock(CriticalSection* lock) { mAppLock = lock ? lock : &mOwnLock; }
    void SetDialogs(DialogsManager* dialogs) { mDialogs = dialogs; }
    // Borrowed: pointed at the screen on show, at none between screens.
    void SetActiveScreenHost(ActiveScreenHost* host) { mHost = host; }
    // Told when a screen leaves, is shown, or when none is left after a failure.
    void SetScreenHook(std::function<void(ScreenEvent, Screen*)> hook) { mHook = std::move(hook); }
    // Where the loader's messages go (a message box with a debug line by default).
    void SetMessageSink(std::function<void(const std::wstring&)> sink) { mMessage = std::move(sink); }
    // The scene the layer commands reach (the active screen by default).
    void SetLayerTarget(std::function<Widget*()> target) { mLayerTarget = std::move(target); }
    // Where a failed load leads (the main menu of the front end); empty: back to the
    // screen that was left.
    void SetFallbackScreen(const std::wstring& name) { mFallback = name; }

    // ---- the active screen ----
    Screen* GetActiveScreen() const { return mActive.get(); }
    const std::wstring& GetActiveScreenName() const { return mActiveName; }
    void AddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer) override;
    void AddAllToActiveScene(const std::vector<std::pair<std::shared_ptr<ImageObject>, int>>& placements) override;
    void QueueAddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer);
    bool RemoveFromActiveScene(ImageObject* object) override;
    void QueueRemoveFromActiveScene(ImageObject* object);
    // The screen of that name (the active one for an empty name; the one loading too);
    // empty when there is none.
    std::vector<WorkSpot> GetScreenWorkSpots(const std::wstring& screen);
    // False without an active screen; else the current customer manager's answer.
    bool OfferFoodToCustomers(std::shared_ptr<Food>& food, int index, bool& matched);
    // The first-person play screen is not part of this game.
    bool SendToFPSGameScreen(std::shared_ptr<Food>&) { return false; }
    // What the heroine holds, taken out of her hands; empty without a screen on show.
    std::shared_ptr<Product> TakeHeldItem();

    // ---- loading ----
    // `args`: the screen name, then the arguments the screen keeps in `parameters`.
    // False when nothing was started (a load already runs, the manager shuts down).
    bool LoadScreen(const std::vector<std::wstring>& args);
    bool IsLoading() const { return mThread.joinable() || mLoaded != nullptr; }
    // Cancels a running load, waits for the thread and lets every screen go. Never
    // called from inside a command, so the thread can always finish queueing.
    void Shutdown();

    // The seats a screen hands the customers (the screen world), by screen name.
    void SetSeatSpots(const std::wstring& screen, std::vector<WorkSpot> spots);

    // ---- what the customers ask ----
    bool HasActiveScreen() override { return mActive != nullptr; }
    // The seats the screen handed over, else its layout's spots; each with its second
    // position from the layout.
    std::vector<WorkSpot> GetScreenSeatSpots(const std::wstring& screen) override;
    bool IsTutorialActive() override;
    bool HasTutorial() override;
    bool IsClosing() override;
    // The active screen's interior improvements the player chose, by group.
    std::map<std::wstring, std::vector<std::wstring>> GetUpgrades() override;

private:
    struct Job
    {
        std::vector<std::wstring> args;
        std::wstring name;
        bool returning = false; // the way back after a failed load: no way back from it
        std::string error;
        bool finished = false;         // the thread has stored its screen (under mJobLock)
        std::atomic<bool> queued{false}; // ... and has queued its show or unload command
    };
    // What a "show_screen" or "unload_screen" may do with the load of that name.
    enum class LoadState { Ready, Settling, Nothing };
    LoadState CheckLoad(const std::wstring& command, const std::wstring& name);
    void ScreenLoaderThread(std::shared_ptr<Job> job);
    void FinishScreenLoad(const Job& job, bool ok);
    bool LoadStep(Job& job, Screen& screen);
    void LoadDialogs(Screen& screen);
    void ShowLoadedScreen(const std::wstring& name);
    void UnloadLoadedScreen(const std::wstring& name);
    void RetireActiveScreen();
    void JoinLoader();
    Screen* FindScreen(const std::wstring& name) const;
    void Message(const std::wstring& text);
    // A screen command with nothing to act on is told so, in the console when it is open.
    void Refuse(const std::wstring& text);
    void Notify(ScreenEvent event, Screen* screen);

    WidgetManager* mWidgetManager = nullptr;
    DialogsManager* mDialogs = nullptr;
    CriticalSection mOwnLock;
    CriticalSection* mAppLock = &mOwnLock;
    std::function<void(ScreenEvent, Screen*)> mHook;
    std::function<void(const std::wstring&)> mMessage;
    std::function<Widget*()> mLayerTarget;
    std::wstring mFallback;
    // The lower subsystems' way to the screen on show (the composition root's); it is
    // pointed at each screen while that screen is shown.
    ActiveScreenHost* mHost = nullptr;

    std::unique_ptr<Screen> mActive;
    std::wstring mActiveName;
    std::vector<std::wstring> mActiveArgs;
    // The screen that was left for the load under way, to go back to when it fails.
    std::vector<std::wstring> mPreviousArgs;

    std::thread mThread;
    std::atomic<bool> mCancel{false};
    bool mShutDown = false; // Shutdown ran: the close step's, the release's and the destructor's are one
    mutable std::mutex mJobLock; // the hand-over between the thread and the main thread
    std::unique_ptr<Screen> mLoaded;
    std::atomic<Screen*> mLoading{nullptr}; // the screen the thread builds, for the customers it seats
    std::shared_ptr<Job> mJob;
    bool mLoadedOk = false;
    bool mReturning = false; // the next load is the way back
    std::map<std::wstring, std::vector<WorkSpot>> mSeatSpots; // by lower-case screen name
};

// The screen manager, built on first use; null once the application released it.
CSceneManager* GetCSceneManager();
// The manager when one exists; never builds one.
CSceneManager* FindCSceneManager();
void ReleaseCSceneManager();
// A new application may build one again.
void AllowCSceneManager();

} // namespace Brio
