#include "framework/app/BrioAppBase.h"

#include "framework/app/AppCursors.h"
#include "framework/widgets/Dialog.h"
#include "framework/app/MersenneTwister.h"
#include "framework/app/PakInterface.h"
#include "framework/app/PakKeystream.h"
#include "framework/app/crash/CrashHandler.h"

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/app/SystemVersion.h"
#include "framework/resources/AppDataFolder.h"
#include "framework/resources/AudioMusicInterface.h"
#include "framework/resources/ResourceManager.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/fonts/FontHost.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/paths/Paths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/DebugOutput.h"
#include "platform/thread/FolderLock.h"
#include "platform/thread/InstanceLock.h"
#include "platform/thread/Thread.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"

#include <cstdlib>
#include <random>

namespace Brio {

BrioAppBase* gBrioAppBase = nullptr;
BrioAppBase* gAppBase = nullptr;

namespace {

const struct
{
    const char* id;
    const wchar_t* text;
} kDefaultStrings[] = {
    {"DIALOG_BUTTON_OK", L"OK"},
    {"DIALOG_BUTTON_CANCEL", L"CANCEL"},
    {"UPDATE_CHECK_TITLE", L"Update Check"},
    {"UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", L"Up to Date"},
    {"UP_TO_DATE_BODY", L"There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", L"New Version"},
    {"NEW_VERSION_BODY",
        L"There is an update available for this product.  Would you like to visit the web site to download it?"},
};

// The archives are the process's: one interface, published on first use.
PakInterface& ThePakInterface()
{
    static PakInterface pak;
    return pak;
}

// Fonts take their layer images from the application's shared images and show their
// fatal errors through the application, on its main thread only.
class AppFontHost : public FontHost
{
public:
    explicit AppFontHost(BrioAppBase& app) : mApp(app) {}
    std::shared_ptr<Image> GetSharedImage(const std::string& path, bool* created) override
    {
        return mApp.GetSharedImage(path, std::string(), created);
    }
    void PopupFatalError(const std::string& text) override { mApp.PopupFatalError(text); }
    bool IsMainThread() const override
    {
        return mApp.mMainThreadId == std::thread::id() || std::this_thread::get_id() == mApp.mMainThreadId;
    }
    bool CanShowErrors() const override { return platform::HasDisplay(); }

private:
    BrioAppBase& mApp;
};

} // namespace

BrioAppBase::BrioAppBase()
{
    gBrioAppBase = this;
    mTimeLoaded = platform::GetTickCount();
    mProgramDir = RemoveTrailingSlash(platform::ExecutableFolder());
    platform::WindowRect work = platform::DesktopWorkArea();
    mWorkArea = Rect(work.x, work.y, work.width, work.height);
    for (int i = 0; i < 512; ++i)
        mAdd8BitMaxTable[i] = static_cast<uint8_t>(i < 256 ? i : 255);
    for (const auto& entry : kDefaultStrings)
        mStringProperties[entry.id] = entry.text;
    mWidgetManager = std::make_unique<WidgetManager>(this);
    mWidgetManager->mHost = this;
    WidgetManager::SetApplicationManager(mWidgetManager.get());
    mSharedImageMap = std::make_unique<SharedImageMap>();
    mFontHost = std::make_unique<AppFontHost>(*this);
    // The JPEG 2000 codec library is opened once, from the program's folder.
    ImageLib::InitJ2KCodec();
    InstallDisplayImageHost();
    ImageHost::SetDefaultApp(this);
    gAppBase = this;
}

BrioAppBase::~BrioAppBase()
{
    BrioAppBase::RequestShutdown();
    // The loading thread may still be using the managers: it ends before any of
    // them is destroyed.
    WaitForLoadingThread();
    if (mLoadingThread)
        mLoadingThread->Join();
    if (mCursorThread)
        mCursorThread->Join();
    while (!mDialogMap.empty()) {
        Dialog* dialog = mDialogMap.begin()->second;
        KillDialog(mDialogMap.begin()->first, true, false);
        delete dialog;
    }
    for (auto& pending : mSafeDeleteList)
        delete pending.second;
    mSafeDeleteList.clear();
    mWidgetManager.reset();
    mResourceManager.reset();
    mSharedImageMap->Clear();
    mDDInterface = nullptr;
    mDisplayDevice.reset();
    mMusicInterface.reset();
    if (mMainWindow)
        platform::KillWindowTimer(mMainWindow->Id(), 100);
    mSystemCursors.clear();
    mHandCursor.reset();
    mDraggingCursor.reset();
    mMainWindow.reset();
    mInstanceLock.reset();
    mDataFolderLock.reset();
    if (ImageHost::DefaultApp() == this)
        ImageHost::SetDefaultApp(nullptr);
    if (gBrioAppBase == this)
        gBrioAppBase = nullptr;
    if (gAppBase == this)
        gAppBase = nullptr;
}

void BrioAppBase::ButtonPress(int id, int /*clickCount*/) { ButtonPress(id); }

void BrioAppBase::DialogButtonPress(int dialogId, int buttonId)
{
    if (buttonId == 1000)
        ButtonPress(dialogId + 2000);
    else if (buttonId == 1001)
        ButtonPress(dialogId + 3000);
}

void BrioAppBase::DialogButtonDepress(int dialogId, int buttonId)
{
    if (buttonId == 1000)
        ButtonDepress(dialogId + 2000);
    else if (buttonId == 1001)
        ButtonDepress(dialogId + 3000);
}

std::wstring BrioAppBase::GetString(const std::string& id, const std::wstring& defaultText)
{
    auto it = mStringProperties.find(id);
    return it == mStringProperties.end() ? defaultText : it->second;
}

void BrioAppBase::SetString(const std::string& id, const std::wstring& text) { mStringProperties[id] = text; }

void BrioAppBase::Shutdown(int exitCode)
{
    // The process ends here, so the settings marker and the lock are released
    // through the normal exit path rather than left behind.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

bool BrioAppBase::ChangeDirHook(const std::string&) { return false; }

void BrioAppBase::InitializeApplication()
{
    mMainThreadId = std::this_thread::get_id();
    // From here on a fault leaves a report instead of vanishing.
    InstallCrashHandler(this);
    if (mShutdown)
        return;
    // The game may have put a manager of its own in place already.
    if (!mResourceManager)
        mResourceManager = std::make_unique<ResourceManager>(this);

    DetectWindowsVersion();
    PreInitHook();


    if (!mCmdLineParsed)
        ParseCommandLine();

    if (!ChangeDirHook(mProgramDir) && !mProgramDir.empty())
        platform::ChangeCurrentFolder(mProgramDir);

    // The cipher state may be set by the user's settings; archives keep the state
    // they were added with, so it is read first.
    if (platform::SettingsStore* store = Settings())
        LoadCipherStateSetting(*store, "SOFTWARE\\" + RemoveTrailingSlash(mRegKey));
    ThePakInterface().AddPakFile("main.pak");

    LoadConfig();
    // The per-user data folder of this product, private to the user. It is named
    // after the company and product, which the configuration has just given.
    mAppDataFolder = platform::DataFolder();
    if (!mCompanyName.empty())
        mAppDataFolder += "/" + platform::SafeName(mCompanyName);
    mAppDataFolder += "/" + platform::SafeName(mProductName);
    SetAppDataFolder(mAppDataFolder);
    // The configuration names the company and product: crash reports go to their folder.
    UpdateCrashReportFolder(*this);
    LoadSettingsFromRegistry();

    if (!TakeInstanceLock())
        HandleGameAlreadyRunning();
    // The runtime folder's lock brings a second start's window forward; this one keeps
    // two copies that do not share a runtime folder from writing over each other's saves.
    if (!TakeDataFolderLock())
        HandleDataFolderInUse();

    mRandSeed = platform::GetTickCount();
    SeedGlobalRandom(mRandSeed);
    std::srand(mRandSeed);

    mInvisWindow = platform::CreateMessageWindow();
    PreDisplayHook();
    mWidgetManager->SetPresentationRects(Rect(0, 0, mWidth, mHeight), Rect(0, 0, mWidth, mHeight));
    CreateMainWindow();
    platform::AllowScreenSaver(mAllowScreenSaver);
    // Cursors are made once the window system runs, which the main window starts.
    CreateOwnCursors();
    mMusicInterface = CreateMusicInterface(mInvisWindow);
    SetMusicVolume(mMusicVolume);
    InitHook();
    mInitialized = true;
}

bool BrioAppBase::TakeInstanceLock()
{
    mInstanceLock = std::make_unique<platform::InstanceLock>(mProductName + "Mutex");
    return !mInstanceLock->AlreadyRunning();
}

bool BrioAppBase::TakeDataFolderLock()
{
    mDataFolderLock = std::make_unique<platform::FolderLock>(mAppDataFolder, "InUse.lock");
    if (!mDataFolderLock->Held() && !mDataFolderLock->HeldElsewhere())
        // No lock can be had where nothing can be written either: the saves will fail
        // and say so; the game runs.
        platform::DebugOutput("The data folder is not locked: " + mDataFolderLock->Error() + "\n");
    return !mDataFolderLock->HeldElsewhere();
}

void BrioAppBase::HandleDataFolderInUse()
{
    // The window is not made yet: the system's box is the only one there is.
    platform::ShowMessageBox(mProductName,
        "Another copy of " + mProductName + " is already running and keeping its saved games in \"" +
            mAppDataFolder + "\".\n\nClose it first: two copies would save over each other's progress.",
        platform::MessageBoxKind::Warning);
    Shutdown(1);
}

void BrioAppBase::HandleGameAlreadyRunning()
{
    if (!mOnlyAllowOneInstance)
        return;
    mInstanceLock->NotifyRunning();
    platform::DebugOutput(mProductName + " is already running; asked it to come forward\n");
    Shutdown(0);
}

void BrioAppBase::HandleNotifyGameMessage(int kind, int /*data*/)
{
    if (kind != 0 || !mMainWindow)
        return;
    if (mMainWindow->IsMinimized())
        mMainWindow->Restore();
    mMainWindow->Raise();
}

void BrioAppBase::RunApplication()
{
    if (mShutdown)
        return;
    if (!mCursorThreadRunning) {
        mCursorThreadRunning = true;
        mCursorThread = std::make_unique<platform::Thread>();
        std::string error;
        if (!mCursorThread->Start([this] { CursorThreadProc(); }, &error)) {
            mCursorThreadRunning = false;
            PopupFatalError("Failed to start the cursor thread: " + error);
            Shutdown(1);
            return;
        }
    }
    if (mAutoStartLoadingThread)
        StartLoadingThread();
    if (mMainWindow) {
        mMainWindow->Show();
        mMainWindow->Raise();
    }

    mStartTime = MultimediaTime();
    mInMainLoop = true;
    mLastInputTime = mStartTime;
    mLastModeChange = mStartTime;
    mLastTimerTime = mStartTime;

    LoopUntilShutdown();

    ProcessSafeDeleteList();
    mInMainLoop = false;
    WaitForLoadingThread();
    if (mLoadingThread)
        mLoadingThread->Join();

    uint32_t elapsed = MultimediaTime() - mStartTime;
    platform::DebugOutput(StrFormat("Seconds       = %g\r\n", elapsed / 1000.0));
    platform::DebugOutput(StrFormat("Sleep Count   = %d\r\n", mSleepCount));
    platform::DebugOutput(StrFormat("Update Count  = %d\r\n", mUpdateCount));
    int draws = mDrawCount.load();
    platform::DebugOutput(StrFormat("Draw Count    = %d\r\n", draws));
    platform::DebugOutput(StrFormat("Draw Time     = %d\r\n", mDrawTime));
    platform::DebugOutput(StrFormat("Screen Blt    = %d\r\n", mScreenBltTime));
    if (mDrawTime + mScreenBltTime > 0)
        platform::DebugOutput(StrFormat("Avg FPS       = %d\r\n", (draws * 1000) / (mDrawTime + mScreenBltTime)));

    AfterMainLoop();
    SaveSettingsToRegistry();
}

void BrioAppBase::RequestShutdown()
{
    if (mMainThreadId != std::thread::id() && std::this_thread::get_id() != mMainThreadId) {
        mDeferredShutdownRequest = true;
        return;
    }
    if (mShutdown)
        return;
    mExitToTop = true;
    mShutdown = true;
    ShutdownHook();
    while (mCursorThreadRunning)
        platform::SleepMs(10);
    if (mMainWindow)
        mMainWindow->Hide();
    if (mSettingsLoaded)
        SaveSettingsToRegistry();
    ImageLib::CloseJ2KCodec();
}

void BrioAppBase::StartLoadingThread()
{
    if (mLoadingThreadStarted)
        return;
    mLoadingRunning = true;
    mLoadingThreadStarted = true;
    mLoadingThread = std::make_unique<platform::Thread>();
    std::string error;
    if (!mLoadingThread->Start([this] { LoadingThreadMain(); }, &error)) {
        // Without the thread nothing would ever clear the throttle; this cannot go on.
        mLoadingThreadStarted = false;
        mLoadingRunning = false;
        PopupFatalError("Failed to start the loading thread: " + error);
        Shutdown(1);
    }
}

void BrioAppBase::LoadingThreadMain()
{
    LoadingThreadProc();
    platform::DebugOutput(
        StrFormat("Resource Loading Time: %d\r\n", static_cast<int>(platform::GetTickCount() - mTimeLoaded)));
    mLoadingThreadDone = true;
}

double BrioAppBase::GetLoadingProgress()
{
    if (mLoaded)
        return 1.0;
    int total = mNumLoadingThreadTasks;
    if (!mLoadingThreadStarted || total == 0)
        return 0.0;
    double progress = static_cast<double>(mCompletedLoadingThreadTasks) / total;
    return progress > 1.0 ? 1.0 : progress;
}

void BrioAppBase::WaitForLoadingThread()
{
    while (mLoadingThread && mLoadingThreadStarted && !mLoadingThreadDone) {
        if (mLoadingThread->WaitFor(20))
            break;
    }
}

void BrioAppBase::CursorThreadProc()
{
    platform::Thread::RaiseCurrentPriority();
    if (mShutdown) {
        mCursorThreadRunning = false;
        return;
    }
    int lastX = 0, lastY = 0;
    while (!mShutdown) {
        DDInterface* display = mDDInterface;
        if (display && !mDisplayLost && !mCursorDrawingSuspended) {
            int x, y;
            platform::LastMousePosition(&x, &y);
            // Everything of the display is read and written under its lock; a display
            // change holds it from start to end, so the suspension is checked again.
            ScopedCriticalSection guard(display->mCritSect);
            if (!mCursorDrawingSuspended) {
                // The cursor is drawn in the drawing's coordinates, where the widgets
                // see the pointer: on a scaled or letterboxed display the window's
                // pixels are not those.
                WindowToDrawing(x, y);
                if (mDrawCount > 0) {
                    lastX = display->mCursorX;
                    lastY = display->mCursorY;
                }
                if (x != lastX || y != lastY) {
                    uint32_t since = platform::GetTickCount() - mNextPresentTime.load();
                    if (since > static_cast<uint32_t>(display->mMillisecondsPerFrame + 5))
                        display->SetCursorPos(x, y);
                    else
                        display->SetNextCursorPos(x, y);
                    lastX = x;
                    lastY = y;
                }
            }
        }
        platform::SleepMs(10);
    }
    mCursorThreadRunning = false;
}

void BrioAppBase::SetCursor(int cursor)
{
    mCursorNum = cursor;
    EnforceCursor();
}

void BrioAppBase::EnableCustomCursors(bool enabled)
{
    mCustomCursorsEnabled = enabled;
    EnforceCursor();
    mCustomCursorsApplied = enabled;
}

void BrioAppBase::SetCursorImage(int number, Image* image)
{
    if (number < 0 || number >= 13)
        return;
    mCursorImages[number] = image;
    EnforceCursor();
}

void BrioAppBase::CreateOwnCursors()
{
    const CursorMasks& hand = PointingHandCursor();
    const CursorMasks& drag = DraggingHandCursor();
    mHandCursor = platform::Cursor::FromMasks(hand.andMask, hand.xorMask, 32, 32, hand.hotX, hand.hotY);
    mDraggingCursor = platform::Cursor::FromMasks(drag.andMask, drag.xorMask, 32, 32, drag.hotX, drag.hotY);
}

platform::Cursor* BrioAppBase::CursorForNumber(int number)
{
    using platform::SystemCursor;
    if (number == 1 || number == 12)
        return mHandCursor.get();
    if (number == 2)
        return mDraggingCursor.get();
    SystemCursor shape = SystemCursor::Arrow;
    switch (number) {
    case 3: shape = SystemCursor::IBeam; break;
    case 4: shape = SystemCursor::No; break;
    case 5: shape = SystemCursor::SizeAll; break;
    case 6: shape = SystemCursor::SizeNESW; break;
    case 7: shape = SystemCursor::SizeNS; break;
    case 8: shape = SystemCursor::SizeNWSE; break;
    case 9: shape = SystemCursor::SizeWE; break;
    case 10: shape = SystemCursor::Wait; break;
    default: break;
    }
    int key = static_cast<int>(shape);
    auto it = mSystemCursors.find(key);
    if (it == mSystemCursors.end())
        it = mSystemCursors.emplace(key, platform::Cursor::FromSystem(shape)).first;
    return it->second.get();
}

void BrioAppBase::EnforceCursor()
{
    // Cursors belong to the window system; there is nothing to show them on before
    // the main window exists.
    if (!mMainWindow)
        return;
    if (mHidden || !mMouseInWindow) {
        if (mDDInterface)
            mDDInterface->SetCursorImage(nullptr);
        platform::UseCursor(CursorForNumber(0));
        mMainWindow->ShowSystemCursor(true);
        return;
    }
    int number = mCursorNum >= 0 && mCursorNum < 13 ? mCursorNum : 0;
    // The software cursor is drawn over surface frames; in 3D the system's shows.
    bool custom = mCursorImages[number] && mCustomCursorsEnabled && mDDInterface && !mDDInterface->mIs3D;
    if (custom) {
        // The display device draws the image as the software cursor.
        if (mDDInterface->SetCursorImage(mCursorImages[number]))
            mCursorChanged = true;
        mMainWindow->ShowSystemCursor(false);
        mSysCursor = false;
        return;
    }
    if (mDDInterface && mDDInterface->SetCursorImage(nullptr))
        mCursorChanged = true;
    platform::UseCursor(mOverrideCursor ? mOverrideCursor : CursorForNumber(mCursorNum));
    mMainWindow->ShowSystemCursor(mCursorNum != 11);
    mSysCursor = true;
}

void BrioAppBase::HideApp()
{
    SetMusicVolume(0.0);
    if (mMainWindow)
        mMainWindow->Hide();
    mHidden = true;
    EnforceCursor();
}

std::unique_ptr<MusicInterface> BrioAppBase::CreateMusicInterface(platform::WindowId window)
{
    // The sound library is opened from the program's own folder, never the current one.
    return std::make_unique<AudioMusicInterface>(reinterpret_cast<void*>(static_cast<uintptr_t>(window)), mProgramDir);
}

void BrioAppBase::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(IsMuted() ? 0.0 : volume);
}

void BrioAppBase::SetSfxVolume(double volume) { mSfxVolume = volume; }

void BrioAppBase::Mute(bool automatic)
{
    ++mMuteCount;
    if (automatic)
        ++mAutoMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void BrioAppBase::Unmute(bool automatic)
{
    if (mMuteCount > 0) {
        --mMuteCount;
        if (automatic)
            --mAutoMuteCount;
    }
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

bool BrioAppBase::IsTriggerKey(int key)
{
    int lower = (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : key;
    return lower == 13 || lower == 'r';
}

bool BrioAppBase::DebugKeyDownEx(int, bool, bool) { return false; }

void BrioAppBase::BeginDisplayChange()
{
    mCursorDrawingSuspended = true;
    if (mDDInterface)
        mDDInterface->mIsReady = false;
}

void BrioAppBase::EndDisplayChange()
{
    mCursorDrawingSuspended = false;
    if (mDDInterface)
        mDDInterface->mIsReady = true;
}

void BrioAppBase::SetScaleFromPresentation()
{
    if (mIs1024x768 || mPresentationWidth <= 0 || mPresentationHeight <= 0) {
        mScalingActive = false;
        mScaleX = mScaleY = 1.0;
        return;
    }
    mScalingActive = true;
    mScaleX = mPresentationWidth / 1024.0;
    mScaleY = mPresentationHeight / 768.0;
}

std::string BrioAppBase::JoinCommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (i)
            line += ' ';
        if (arg.empty() || arg.find(' ') != std::string::npos || i == 0)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}

void BrioAppBase::ParseCommandLine()
{
    mCmdLineParsed = true;
    const std::string& line = mCommandLine;
    size_t rest;
    if (!line.empty() && line[0] == '"') {
        size_t close = line.find('"', 1);
        if (close == std::string::npos)
            return;
        rest = close + 1;
    } else {
        rest = line.find(' ');
        if (rest == std::string::npos)
            return;
    }
    size_t space = line.find(' ', rest);
    if (space == std::string::npos)
        return;
    HandleCmdLineParam(line.substr(space + 1));
}

void BrioAppBase::HandleCmdLineParam(const std::string& text)
{
    std::string name, value;
    bool inQuotes = false, inValue = false;
    auto finish = [&] {
        if (!name.empty())
            HandleCmdLineParamPair(name, value);
        name.clear();
        value.clear();
        inValue = false;
    };
    for (char c : text) {
        if (c == '"') {
            if (inQuotes) {
                inQuotes = false;
                finish();
            } else {
                inQuotes = true;
            }
        } else if (c == ' ' && !inQuotes) {
            finish();
        } else if (c == '=' && !inValue) {
            inValue = true;
        } else {
            (inValue ? value : name) += c;
        }
    }
    finish();
}

void BrioAppBase::HandleCmdLineParamPair(const std::string&, const std::string&) {}

} // namespace Brio
