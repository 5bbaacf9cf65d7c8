#pragma once
// The framework's application object: one per process. It owns the main window,
// the widget manager, the display device, the resource manager and the music
// interface, runs the main loop with its fixed 10 ms updates, and keeps the
// settings and the threads (main, cursor, loading) of the program. Almost every
// operation is virtual so that the game's application class can replace it.

#include "framework/app/CriticalSection.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetHost.h"

#include "platform/time/Time.h"
#include "platform/window/WindowMessage.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class Cursor;
class FolderLock;
class InstanceLock;
class SettingsStore;
class Thread;
class Window;
} // namespace platform

namespace Brio {

class BrioAppBase;
class DDImage;
class DDInterface;
class Dialog;
class Font;
class FontHost;
class Image;
class MusicInterface;
class ResourceManager;
class SharedImageMap;
class Widget;
class WidgetManager;

extern BrioAppBase* gBrioAppBase;
extern BrioAppBase* gAppBase; // the same object, for the resource layer

// Registry value types, as the stored settings carry them.
enum : uint32_t { REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

// Window-manager thumbnail calls have no meaning on this platform: they report
// "not available" (0) and the game takes its fallback.
int32_t DwmSetWindowAttributeIfAvailable(platform::WindowId window, uint32_t attribute, const void* value, uint32_t size);
int32_t DwmSetIconicThumbnailIfAvailable(platform::WindowId window, const void* bitmap, uint32_t flags);
int32_t DwmSetIconicLivePreviewBitmapIfAvailable(platform::WindowId window, const void* bitmap, const void* clientPoint,
    uint32_t flags);

// Message box buttons, icons and answers.
enum : uint32_t {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class BrioAppBase : public ButtonListener, public DialogListener, public WidgetHost
{
public:
    BrioAppBase();
    ~BrioAppBase() override;

    // Buttons and dialogs
    void ButtonPress(int id, int clickCount) override;
    void ButtonPress(int /*id*/) override {}
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;
    virtual Dialog* NewDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
        const std::wstring& footer, int buttonMode);
    virtual Dialog* DoDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
        const std::wstring& footer, int buttonMode);
    virtual void AddDialog(int id, Dialog* dialog); // takes ownership
    virtual void AddDialog(Dialog* dialog);
    Dialog* GetDialog(int id) override;
    virtual bool KillDialog(int id, bool removeWidget, bool deleteWidget);
    bool KillDialog(int id) override;
    virtual bool KillDialog(Dialog* dialog);
    virtual int GetDialogCount();
    virtual void ModalOpen() {}
    virtual void ModalClose() {}

    // Frame timing
    virtual bool ProcessFrame(bool allowSleep);
    virtual void UpdateFrames();
    virtual bool DoUpdateFrames();
    virtual void UpdateFramesF(float fraction);

    virtual void CreateMainWindow();
    virtual void MainWindowCreated() {}
    virtual void EnforceCursor();
    virtual void LoadingThreadCompleted() {}
    virtual void RestoreSharedImages();
    virtual void ClearSharedImageNativeData();
    virtual void Shutdown(int exitCode);

    virtual void InitHook() {}
    virtual void ShutdownHook() {}
    virtual void AfterMainLoop() {}
    virtual void LoadingThreadProc() {}
    virtual void SaveSettingsToRegistry();
    virtual void LoadSettingsFromRegistry();
    virtual void PreDisplayHook() {}
    virtual void BeginPopup();
    virtual void EndPopup();

    virtual int MsgBoxW(const std::wstring& text, const std::wstring& caption, uint32_t flags);
    virtual int MsgBox(const std::string& text, const std::string& caption, uint32_t flags);
    virtual void PopupFatalErrorW(const std::wstring& text);
    virtual void PopupFatalError(const std::string& text);
    virtual void SafeDeleteWidget(Widget* widget);
    virtual void URLOpenFailed(const std::string& url);
    virtual void URLOpenSucceeded(const std::string& url);
    virtual bool OpenURL(const std::string& url, bool shutdownAfter = false);
    virtual std::string GetProductVersion(const std::string& path);
    virtual void HideApp();
    virtual std::string DescribeForCrashReport();
    virtual void GetCrashReportFields(std::map<std::string, std::string>& /*fields*/) {}
    virtual std::string GetCrashReportExtra() { return std::string(); }
    virtual void LogScreenSaverError(const std::string& message);
    virtual void RequestShutdown();
    virtual void ParseCommandLine();
    virtual void HandleCmdLineParam(const std::string& text);
    virtual void HandleCmdLineParamPair(const std::string& name, const std::string& value);
    virtual void HandleNotifyGameMessage(int kind, int data);
    virtual void HandleGameAlreadyRunning();
    virtual void RunApplication();
    virtual void InitializeApplication();
    virtual void BeginDisplayChange();
    virtual void EndDisplayChange();
    virtual bool ChangeDirHook(const std::string& folder);

    virtual double GetMusicVolume() { return mMusicVolume; }
    virtual double GetSfxVolume() { return mSfxVolume; }
    virtual bool IsMuted() { return mMuteCount > 0; }
    virtual void VolumeHook(double) {}
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool automatic = false);
    virtual void Unmute(bool automatic = false);
    virtual void StartLoadingThread();
    virtual double GetLoadingProgress();

    virtual void GotFocus() {}
    virtual void LostFocus() {}
    virtual bool IsTriggerKey(int key);
    virtual bool DebugKeyDownEx(int key, bool ctrl, bool alt);
    virtual void EscapePressed() {}
    // Asked when the window is to close; false keeps it open (the game may ask first).
    virtual bool ConfirmClose() { return true; }

    virtual bool DrawDirtyStuff();
    virtual void Redraw(const Rect* rect);
    virtual void PreInitHook() {}
    virtual void LoadConfig() {}
    virtual void LoopUntilShutdown();
    bool StepApplication(bool* updated) override;
    virtual bool StepUntilUpdated();
    virtual bool CanRestore() { return !mWindowDisabled; }
    virtual Widget* GetActiveScreen() { return nullptr; }

    // Images shared by path and variant, image files, copies and fonts by id
    // (BrioAppBaseImages.cpp).
    std::shared_ptr<Image> GetSharedImage(const std::string& path, const std::string& variant = std::string(),
        bool* created = nullptr);
    std::unique_ptr<DDImage> GetImage(const std::string& path, bool commit = true);
    std::unique_ptr<DDImage> CopyImageRect(Image* image, const Rect& rect);
    std::unique_ptr<DDImage> CopyImage(Image* image);
    Font* GetFont(const std::string& id);
    Font* GetFontW(const std::wstring& id);
    void PurgeSharedImages();
    void PurgeImages() { PurgeSharedImages(); }
    void RemoveSharedImages(const std::vector<std::string>& keys);
    SharedImageMap& SharedImages() { return *mSharedImageMap; }

    // Non-virtual operations
    void UpdateFTimeAcc();
    void ProcessSafeDeleteList();
    bool ProcessDeferredMessages(bool oneOnly);
    void WindowProc(const platform::WindowMessage& message);
    void RehupFocus();
    int InitDisplay();
    // The fatal message for a display that cannot start, then the end of the program.
    void FailDisplay(int result);
    void Set3DAcceleration(bool enable, bool reinitialize);
    virtual void ChangeScreenMode(bool windowed, bool is3D, bool force);
    virtual void SwitchScreenMode(bool windowed);
    virtual void ReapplyScreenMode();
    // Whether the screen image draws on the video surface only: the display device makes
    // its screen image anew and every widget is drawn on the new one.
    void SetDisplayFlag(bool videoOnly);
    // Window coordinates to the 1024 by 768 frame's while the window scales it.
    void ScaleMouse(int& x, int& y) const;
    // A point of the window's client area in the drawing's coordinates, as the widgets
    // receive it: the window's scale taken off, then the presentation's remap.
    void WindowToDrawing(int& x, int& y) const;
    // Alt with a trigger key (IsTriggerKey): Enter switches between full screen and a
    // window, R applies the current mode again.
    void TriggerKeyPressed(int key);
    void ClearKeyState();
    void SetScaleFromPresentation();
    void WaitForLoadingThread();
    void SetCursor(int cursor) override;
    int GetCursor() const { return mCursorNum; }
    void EnableCustomCursors(bool enabled);
    void SetCursorImage(int number, Image* image);
    std::wstring GetString(const std::string& id, const std::wstring& defaultText = std::wstring());
    void SetString(const std::string& id, const std::wstring& text);
    void CopyToClipboard(const std::string& text);
    std::string GetClipboard();
    void CheckPendingURL(uint32_t now);
    void CheckIdle(uint32_t now);

    // Settings under the product's key. A value name with "\" addresses a subkey.
    void RegistryWrite(const std::string& valueName, uint32_t type, const void* data, size_t length);
    void RegistryWriteString(const std::string& valueName, const std::string& text);
    void RegistryWriteBoolean(const std::string& valueName, bool value);
    void RegistryWriteInteger(const std::string& valueName, int value);
    bool RegistryRead(const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* length);
    bool RegistryReadBoolean(const std::string& valueName, bool* value);
    bool RegistryReadInteger(const std::string& valueName, int* value);
    void RegistryEraseValue(const std::wstring& valueName);
    void RegistryEraseKey(const std::string& keyName);
    // The settings store the values live in (opened on first use).
    platform::SettingsStore* Settings();

    // The clock and sleep of the main loop; the real ones unless a test gives others.
    void SetTimeSource(platform::TimeSource* time) { mTime = time; }
    uint32_t MultimediaTime() { return mTime->Now(); }

    // What the command line was, as one text (program name first).
    void SetCommandLine(const std::string& commandLine) { mCommandLine = commandLine; }
    static std::string JoinCommandLine(int argc, char** argv);
    int ExitCode() const { return mExitCode; }
    bool IsShuttingDown() const { return mShutdown.load(); }

    // Identity
    uint32_t mRandSeed = 0;
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::wstring mTitle = L"BrioApp";
    std::string mRegKey;
    std::string mProgramDir;
    std::string mProductVersion;
    // The per-user data folder of this product (no trailing separator), set by the
    // initialisation; the error log lives there.
    std::string mAppDataFolder;
    std::string mCommandLine;

    // Window and display
    std::unique_ptr<platform::Window> mMainWindow;
    platform::WindowId mInvisWindow = 0;
    int mWidth = 640;
    int mHeight = 480;
    int mFullScreenBits = 16;
    int mPreferredX = -1;
    int mPreferredY = -1;
    Rect mWorkArea;
    bool mIsWindowed = false;          // requested
    bool mIsPhysWindowed = true;        // what the window is
    bool mForceFullscreen = false;     // colour depth forced full screen
    bool mFullScreenFailed = false;
    bool mFitDesktop = false;
    DDInterface* mDDInterface = nullptr;
    int mPresentationX = 0, mPresentationY = 0, mPresentationWidth = 0, mPresentationHeight = 0;
    bool mIs1024x768 = true;            // native size
    bool mScalingActive = false;
    bool mDisplayFlag = false; // the screen image draws on the video surface only
    double mScaleX = 1.0, mScaleY = 1.0;
    bool mWaitForVSync = false;
    bool mPageFlipping = true;
    bool mTest3D = false;
    bool mAutoEnable3D = false;
    bool m3DChanging = false;
    uint32_t mMinVidMemory3D = 6;
    uint32_t mRecommendedVidMemory3D = 14;
    bool mWidescreenStretch = false;
    bool mWindowAspectFlag = false;
    uint32_t mNotifyMessage = platform::kMsgNotify;

    // Run state
    std::thread::id mMainThreadId;
    bool mInitialized = false;
    std::atomic<bool> mShutdown{false};
    std::atomic<bool> mExitToTop{false};
    std::atomic<bool> mDeferredShutdownRequest{false};
    // The shut-down came from outside (the session ends, an ending signal): nothing may
    // wait on the player any more.
    std::atomic<bool> mSessionEnding{false};
    bool mHidden = false;
    bool mPopupActive = false;
    bool mActive = false;
    bool mMinimizedByMessage = false;
    bool mMinimized = false;
    bool mWindowDisabled = false;
    bool mHasFocus = true;
    std::atomic<bool> mMouseInWindow{false};
    bool mAllowScreenSaver = true;
    bool mOnlyAllowOneInstance = true;
    bool mCmdLineParsed = false;
    bool mTabletPC = false;
    bool mInMainLoop = false;
    bool mCloseRequested = false;
    bool mSettingsLoaded = false;
    uint32_t mTimeLoaded = 0;
    int mExitCode = 0;

    // Frame timing
    int mFrameTime = 10;
    int mRefreshRate = 100;
    bool mVSyncUpdates = false;
    std::atomic<bool> mTooFast{false};
    int mFastBatches = 0;
    int mUpdatesSinceCheck = 0;
    uint32_t mLastCheckTime = 0;
    double mUpdateFTimeAcc = 0.0;
    double mUpdateMultiplierAcc = 0.0;
    uint32_t mLastTimeAcc = 0;
    int mNonDrawCount = 0;
    int mSleepCount = 0;
    std::atomic<int> mDrawCount{0}; // the cursor thread reads it
    int mUpdateCount = 0;
    int mDirtyUpdateCount = 0;
    int mUpdateAppState = 0;
    int mUpdateAppDepth = 0;
    bool mHasPendingDraw = true;   // an update ran since the last draw
    bool mLastDrawWasEmpty = false;
    int mDrawTime = 0;        // summed over the run
    int mScreenBltTime = 0;   // summed over the run
    int mLastPresentTime = 0; // the most recent present alone
    uint32_t mStartTime = 0;
    bool mDrawing = false;
    uint32_t mLastPresentStart = 0;
    bool mFirstPresentReported = false; // the debug output has said when the first frame came
    std::atomic<uint32_t> mNextPresentTime{0};
    bool mCursorChanged = false;
    uint32_t mLastInputTime = 0;
    uint32_t mLastTimerTime = 0;
    uint32_t mLastModeChange = 0;
    std::atomic<bool> mIdle{false};
    uint32_t mLastDisplayAttempt = 0;
    uint32_t mLastIdleCheck = 0;
    uint32_t mLastScreenSaverRead = 0;
    bool mScreenSaverActive = false;
    uint32_t mIdleLimit = 0;

    // Threads
    bool mAutoStartLoadingThread = true;
    std::atomic<bool> mLoadingThreadStarted{false};
    std::atomic<bool> mLoadingThreadDone{false};
    bool mLoaded = false;
    std::atomic<bool> mLoadingRunning{false}; // throttle
    std::unique_ptr<platform::Thread> mLoadingThread;
    std::atomic<int> mNumLoadingThreadTasks{0};
    std::atomic<int> mCompletedLoadingThreadTasks{0};
    std::unique_ptr<platform::Thread> mCursorThread;
    std::atomic<bool> mCursorThreadRunning{false};
    std::atomic<bool> mCursorDrawingSuspended{false};
    std::atomic<bool> mDisplayLost{false};

    // Cursor
    int mCursorNum = 0;
    Image* mCursorImages[13] = {};
    bool mCustomCursorsEnabled = true;
    bool mCustomCursorsApplied = true;
    bool mSysCursor = true;
    std::unique_ptr<platform::Cursor> mHandCursor;
    std::unique_ptr<platform::Cursor> mDraggingCursor;
    std::map<int, std::unique_ptr<platform::Cursor>> mSystemCursors;
    platform::Cursor* mOverrideCursor = nullptr;

    // Sound
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    int mMuteCount = 0;
    int mAutoMuteCount = 0;
    bool mMuteOnLostFocus = true;

    uint8_t mAdd8BitMaxTable[512];

    std::map<std::string, std::wstring> mStringProperties;
    std::map<int, Dialog*> mDialogMap;
    std::list<Dialog*> mDialogList;
    std::list<std::pair<int, Widget*>> mSafeDeleteList;
    std::list<platform::WindowMessage> mDeferredMessages;
    platform::WindowMessage mCurrentMessage;
    bool mURLPending = false;
    bool mShutdownAfterURL = false;
    std::string mPendingURL;
    uint32_t mURLOpenTime = 0;
    uint32_t mRegularTickStart = 0;
    bool mErrorLogStarted = false;
    bool mCtrlDown = false;
    bool mAltDown = false;

    // Owned objects
    std::unique_ptr<WidgetManager> mWidgetManager;
    std::unique_ptr<FontHost> mFontHost; // what fonts ask of the application
    std::unique_ptr<MusicInterface> mMusicInterface;
    std::unique_ptr<DDInterface> mDisplayDevice; // mDDInterface points at it
    std::unique_ptr<ResourceManager> mResourceManager;
    std::unique_ptr<SharedImageMap> mSharedImageMap;

protected:
    virtual std::unique_ptr<MusicInterface> CreateMusicInterface(platform::WindowId window);
    // Opens the instance lock; false when another copy holds it.
    bool TakeInstanceLock();
    // The lock on the data folder itself, held for the run; false when another copy
    // (one with another runtime folder, or on another machine) writes there.
    bool TakeDataFolderLock();
    // The data folder is another copy's: say so and end, before anything is written.
    void HandleDataFolderInUse();
    void CursorThreadProc();
    void CreateOwnCursors();
    platform::Cursor* CursorForNumber(int number);
    void LoadingThreadMain();
    std::string RegistryKeyPath(const std::string& valueName, std::string* name) const;

private:
    platform::TimeSource* mTime = &platform::RealTime();
    std::unique_ptr<platform::InstanceLock> mInstanceLock;
    std::unique_ptr<platform::FolderLock> mDataFolderLock;
    std::unique_ptr<platform::SettingsStore> mSettings;
    bool mSettingsErrorReported = false;
    void ReportSettingsError();
};

} // namespace Brio
