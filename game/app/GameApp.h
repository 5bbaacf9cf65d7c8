#pragma once
// The bakery game's application: the framework's application base with the game's
// window size, timing, volumes and configuration.

#include "framework/app/BrioAppBase.h"
#include "framework/app/CriticalSection.h"
#include "game/objects/MouseEffectHost.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Brio {

class MouseMoveEffect;
class StartView;
class ParticleTemplateTable;
namespace Zel {
class zelParticleSystem;
}
class ControlContainer;
class GameSparkleSource;
class AScene;
class DialogsManager;
class LoadingAnimation;
class Font;
class ConsoleLeaveQuestion;
class GameHosts;
class Screen;

class GameApp : public BrioAppBase, public MouseEffectHost
{
public:
    GameApp();
    ~GameApp() override;

    // The start-up of the game's own parts, in this order, after the framework's.
    enum class StartupStep {
        Strings, Manifest, Cursors, Particles, SaveSlots, Tutorials, CommandRegistry, ScreenManager,
        Equipment, Behaviours, Players, Levels, Characters, Customers, Trophies, Products, TitleScreen,
        StartScreen
    };
    static const char* StartupStepName(StartupStep step);

    // The product, version, title, settings key and save settings from
    // "Data/Resources/Config.xml" (built-in values when it is missing or broken).
    void LoadConfig() override;
    bool DebugKeyDownEx(int key, bool ctrl, bool alt) override;
    // The close step: the console, the command registry and the screen manager leave
    // the widget tree; the players are saved and the game singletons released.
    void ShutdownHook() override;
    void LoadSettingsFromRegistry() override;
    // The base values, then "Is3D" for the next start and "RelaxedMode".
    void SaveSettingsToRegistry() override;
    void InitializeApplication() override;
    void InitHook() override;
    void SetMusicVolume(double volume) override;
    void SetSfxVolume(double volume) override;
    // The sound library's global volume, through the sound manager.
    void SetMasterVolume(double volume);
    double GetMasterVolume() const { return mMasterVolume; }
    void UpdateFrames() override;
    void LoadingThreadProc() override;
    void LoadingThreadCompleted() override;
    bool ChangeDirHook(const std::string& folder) override;
    void HandleCmdLineParamPair(const std::string& name, const std::string& value) override;
    // What the parsed command line asks of the program: to play; to print the arguments
    // it takes ("--help"); nothing it can do, for an argument it does not take; or not to
    // start, for a data folder that is not there. For all but the first `message` is the
    // text to print, `program` naming the program in it.
    enum class CommandLineAsk { Play, Help, Unknown, Refused };
    CommandLineAsk CheckCommandLine(const std::string& program, std::string* message) const;
    // The folder to play from for a "--data" folder: the folder itself, or the one above
    // it when it is the "Data" folder; empty, with `refusal` set, when it is no folder.
    static std::string GameFolderOf(const std::string& given, std::string* refusal);
    // Escape reaches the focused scene or dialog as a key (its bindings act on it).
    void EscapePressed() override;
    // With a screen on show whose exit dialog is loaded, the window's close first asks
    // through it; a second close, or the dialog's own "exit_game", ends the program.
    bool ConfirmClose() override;

    // "--start=DemoMenu": the program starts on the framework's showcase (the demo
    // menu and the start view) instead of the game's front end.
    bool StartsOnDemoMenu() const { return mDemoStart; }
    // The start or title screen while one is on show (before the screen manager shows
    // its first screen); null otherwise.
    Screen* GetFrontScreen() const { return mFrontShown; }

    // The folder the game starts in ("--data=<folder>" on the command line): loose
    // "Data" files there are read where no archive holds them. The program's own
    // folder, with its "main.pak", otherwise.
    const std::string& DataFolder() const { return mDataFolder; }

    // The preloaded particle template number n; null when n is outside the table or
    // names no template.
    Zel::zelParticleSystem* GetParticleTemplate(int n) const;
    // The hooks between the libraries, as start-up set them.
    const GameHosts& Hosts() const { return *mHosts; }
    // A new system copied from template n, owned by the caller; null as above.
    std::unique_ptr<Zel::zelParticleSystem> CloneParticleTemplate(int n) const;
    // On (the default): the particle images, the templates and the effect engine are
    // loaded. Off: the templates are freed.
    void SetParticlesEnabled(bool enabled);
    bool GetParticlesEnabled() const { return mParticlesEnabled; }
    // The widget that moves the global particle effect with the mouse; null while
    // particles are off.
    MouseMoveEffect* GetMouseMoveEffect() const { return mMouseMoveEffect.get(); }
    // The scene over the start picture, once the loading thread has brought in its
    // objects; null before.
    StartView* GetStartView() const { return mStartView.get(); }

    // The screen on show (the screen manager's, else the start or title screen, else
    // the demo menu); null while the start view is shown or a screen loads.
    Widget* GetActiveScreen() override;
    // Whether the display draws through the 3D device.
    bool Is3D() const;
    // Lets go of the game-wide managers in the reverse order of their start.
    void ReleaseGameSingletons();
    // "request_quit_game_on"/"off": the player asked to leave.
    bool IsQuitRequested() const { return mQuitRequested; }
    // Held by the screen loader while it builds a screen, and by the main thread while
    // it puts one on show.
    CriticalSection mAppLock;
    // The demo menu ("Data/Resources/Screens/DemoMenu/DemoMenu.xml") that the game
    // starts on until screens exist; null when it could not load.
    AScene* GetDemoScene() const { return mDemoScene.get(); }
    DialogsManager* GetDialogs() const { return mDialogs.get(); }
    // "show_start_view": the demo menu steps aside for the start picture, its
    // controls and the start view, with a button back; "show_demo_menu" undoes it.
    void ShowStartView();
    void ShowDemoMenu();
    bool IsStartViewShown() const { return mStartViewShown; }

    // The loading animation the loading thread made and loaded; null until the
    // loading thread's work is seen complete.
    LoadingAnimation* GetLoadingAnimation() const { return mLoaded ? mLoadingAnimation.get() : nullptr; }
    // "replay_loading": the loading animation plays over a picture of the screen for a
    // while, then a transition reveals the screen again. Nothing while one plays or
    // without a loaded animation.
    void ReplayLoading();
    bool IsReplayingLoading() const { return mReplayUpdates >= 0; }
    // The options dialog: "options_show" sets its controls from the volumes and the
    // mute state; "options_music_volume", "options_sound_volume" and "options_mute"
    // apply them through the sound manager.
    void ShowOptions();
    void ApplyOptionVolume(bool music);
    void SetOptionsMute(bool mute);

    // The mouse-move effect's view of the application and the particle engine.
    bool ParticlesEnabled() override { return mParticlesEnabled; }
    bool HasGlobalEffect() override;
    void MoveGlobalEffect(int x, int y) override;
    void UpdateGlobalEffect(float dt) override;
    void RenderGlobalEffect(Graphics* g) override;
    void ShowGlobalEffect(bool show) override;
    void DrawScreenCursor(Graphics* g) override;
    bool DisplayDrawsCursor() override;

protected:
    // One start-up step; false ends the start-up (the program cannot run).
    virtual bool RunStartupStep(StartupStep step);
    // Its undoing at shut-down.
    virtual void ReleaseStartupStep(StartupStep step);

private:
    class AppCommands;
    std::unique_ptr<AppCommands> mAppCommands;
    // Every hook between the libraries, set in the start-up order (first member made,
    // so it outlives everything that may ask a hook).
    std::unique_ptr<GameHosts> mHosts;
    bool mSingletonsStarted = false;
    bool mSingletonsReleased = false;
    bool mQuitRequested = false;
    double mMasterVolume = 1.0;
    void OnScreenEvent(int event, Screen* screen);
    bool mExitConfirmed = false; // "exit_game": the next close is not asked again
    // The question a console line that leaves the day waits for.
    std::unique_ptr<ConsoleLeaveQuestion> mConsoleQuestion;

    // The front end's start: the title and start screens are read at start-up, the
    // start screen shown first, the title after it; the main menu once loading ends.
    bool mDemoStart = false;
    std::unique_ptr<Screen> mStartScreen, mTitleScreen;
    Screen* mFrontShown = nullptr;
    bool mMenuRequested = false;
    std::unique_ptr<Screen> LoadFrontScreen(const wchar_t* name);
    void ShowFrontScreen(Screen* screen);
    void HideFrontScreen();
    void StepStartFlow();
    void LoadSharedControls();
    void ExitDialog(const std::wstring& choice);
    void ExitGame();

    // Shows the resource manager's error text; with quit it is fatal and the program
    // ends with a failure status, without it the game goes on.
    void ShowResourceError(bool quit);
    void RemoveMouseMoveEffect();

    // Messages of other threads' work (a failed save), shown between frames on the main
    // thread in the game's own notice dialog, one at a time, so the loop (and a signal's
    // shut-down) goes on while one is up; a shut-down drops those not yet shown (they
    // are in the log).
    struct Notice
    {
        std::string title, text;
    };
    std::mutex mNoticeLock;
    std::deque<Notice> mNotices;
    void QueueNotice(const std::string& title, const std::string& text);
    void ShowNotices();
    void DropNotices(const char* why);
    bool CanShowNotice() const;
    // A close saves first; a failure it brings is shown, and the close goes on once the
    // player has read it.
    bool HoldCloseForNotice();
    bool NoticesWaiting();
    bool mCloseHeldForNotice = false;
    bool mCloseSaved = false;

    std::string mDataFolder;
    std::string mDataRefusal; // why the "--data" folder cannot be played from
    bool mHelpAsked = false;
    std::vector<std::string> mUnknownArguments; // as written, "name" or "name=value"
    std::atomic<bool> mLoadingFailed{false}; // a resource of the loading thread did not load
    std::string mLoadingError;               // the first such failure, read once loading is done
    std::atomic<bool> mObjectsLoaded{false}; // the start view's images are in
    bool mParticlesEnabled = true;
    std::unique_ptr<ParticleTemplateTable> mParticleTemplates;
    std::shared_ptr<MouseMoveEffect> mMouseMoveEffect;
    // Stands in for the start screen until screens exist: one picture of the manifest.
    std::unique_ptr<Widget> mStartPicture;
    // The demo's controls over the start picture ("Data/Resources/Controls/Demo.xml").
    void ShowDemoControls();
    std::unique_ptr<ControlContainer> mDemoControls;
    std::unique_ptr<StartView> mStartView;

    void LoadDemoScene();
    void RemoveStartViewWidgets();
    class DemoCommands;
    std::unique_ptr<DemoCommands> mDemoCommands;
    std::unique_ptr<Font> mOptionsListFont; // outlives the dialogs, whose list writes in it
    std::unique_ptr<DialogsManager> mDialogs;
    std::unique_ptr<AScene> mDemoScene;
    std::unique_ptr<ControlContainer> mBackControls; // "Data/Resources/Controls/DemoBack.xml"
    bool mStartViewShown = false;

    void StepLoadingReplay();
    std::shared_ptr<LoadingAnimation> mLoadingAnimation; // made on the loading thread
    int mReplayUpdates = -1; // updates since the replay started; -1 while none plays
    bool mOptionsFilled = false;  // the bakers list holds its lines
};

} // namespace Brio
