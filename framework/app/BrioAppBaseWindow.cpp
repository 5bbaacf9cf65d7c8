// The main window, the queue of deferred window messages and the focus logic.
// Messages are not acted on when they arrive: they are queued and worked off by the
// main loop between frames, one per pump step.
#include "framework/app/BrioAppBase.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <chrono>

namespace Brio {

using namespace platform;

namespace {

// Read while the program's statics are made, before main: the time to the first frame
// counts from here (the clock steps on steadily whatever the wall clock does).
const std::chrono::steady_clock::time_point gProcessStart = std::chrono::steady_clock::now();

// The pointer's moves, buttons and wheel, one block of the window's message numbers.
bool IsMouseMessage(uint32_t message) { return message >= kMsgMouseMove && message <= kMsgMouseWheel; }

} // namespace

void BrioAppBase::CreateMainWindow()
{
    if (mMainWindow)
        mWidgetManager->mImage = nullptr;
    if (!mDisplayDevice) {
        mDisplayDevice = std::make_unique<DDInterface>(this);
        mDDInterface = mDisplayDevice.get();
    }

    bool windowed = mIsWindowed;
    bool wasWindowed = mIsPhysWindowed;
    mIs1024x768 = HasDisplayModeAtLeast(1024, 768);
    mWidth = 1024;
    mHeight = 768;
    int clientWidth = 1024, clientHeight = 768;
    WindowRect work = DesktopWorkArea();
    mWorkArea = Rect(work.x, work.y, work.width, work.height);

    if (windowed && (mFitDesktop || clientWidth > mWorkArea.mWidth || clientHeight > mWorkArea.mHeight)) {
        // The window's frame belongs to the desktop here; the client area is what counts.
        clientWidth = mWorkArea.mWidth;
        clientHeight = mWorkArea.mHeight;
        mIs1024x768 = false;
    }
    mScalingActive = false;
    if (!mIs1024x768) {
        bool want4by3 = windowed && !mFitDesktop;
        if (!windowed || want4by3) {
            int w = clientWidth, h = clientHeight;
            if (FindDisplayMode(w, h, want4by3)) {
                clientWidth = w;
                clientHeight = h;
            }
        }
        mPresentationWidth = clientWidth;
        mPresentationHeight = clientHeight;
        mScalingActive = true;
        mScaleX = clientWidth / 1024.0;
        mScaleY = clientHeight / 768.0;
    }
    mIsPhysWindowed = windowed;

    if (!mMainWindow) {
        Window::Options options;
        options.title = WStringToUtf8(mTitle);
        options.width = clientWidth;
        options.height = clientHeight;
        options.fullScreen = !windowed;
        options.x = mWorkArea.mX + (mWorkArea.mWidth / 2 - clientWidth / 2);
        options.y = mWorkArea.mY + (mWorkArea.mHeight / 2 - clientHeight / 2);
        std::string error;
        mMainWindow = Window::Create(options, &error);
        if (!mMainWindow) {
            PopupFatalErrorW(GetString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") +
                StringToWString(error));
            Shutdown(1);
            return;
        }
        MainWindowCreated();
    } else {
        mMainWindow->Resize(clientWidth, clientHeight);
    }

    int is3D = 0;
    if (RegistryReadInteger("Is3D", &is3D)) {
        if (mAutoEnable3D) {
            mAutoEnable3D = false;
            mTest3D = true;
        }
        if (is3D != 0)
            mTest3D = true;
        mDDInterface->mIs3D = is3D != 0;
    }

    int result = InitDisplay();
    // Without the value the next start chooses again instead of failing the same way.
    if (mDDInterface->Failed3DStart())
        RegistryEraseValue(L"Is3D");
    if (windowed && result == RESULT_INVALID_COLORDEPTH) {
        if (mFullScreenFailed) {
            PopupFatalErrorW(GetString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
            Shutdown(1);
            return;
        }
        mForceFullscreen = true;
        SwitchScreenMode(false);
        return;
    }
    if (!windowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL)) {
        if (mFullScreenFailed) {
            // Full screen failed once already; going round again would never end.
            FailDisplay(result);
            return;
        }
        mFullScreenFailed = true;
        SwitchScreenMode(true);
        return;
    }
    if (result == RESULT_3D_FAIL || (result != RESULT_OK && mDDInterface->mIs3D)) {
        Set3DAcceleration(false, true);
        return;
    }
    if (result != RESULT_OK) {
        FailDisplay(result);
        return;
    }

    bool wasActive = mActive;
    mActive = mMainWindow->IsActive();
    mMinimizedByMessage = false;
    if (mMinimized) {
        if (mMuteOnLostFocus)
            Unmute(true);
        mMinimized = false;
        wasActive = mActive;
        RehupFocus();
    }
    if (mActive != wasActive)
        RehupFocus();

    if (windowed) {
        // The first windowed creation is centred; a preferred position is taken only
        // when coming back from full screen, kept at least 4 pixels inside the work area.
        int x = mWorkArea.mX + (mWorkArea.mWidth / 2 - clientWidth / 2);
        int y = mWorkArea.mY + (mWorkArea.mHeight / 2 - clientHeight / 2);
        if (mPreferredX != -1 && !wasWindowed) {
            x = std::clamp(mPreferredX, mWorkArea.mX + 4, std::max(mWorkArea.mX + 4, mWorkArea.mX + mWorkArea.mWidth - clientWidth - 4));
            y = std::clamp(mPreferredY, mWorkArea.mY + 4, std::max(mWorkArea.mY + 4, mWorkArea.mY + mWorkArea.mHeight - clientHeight - 4));
        }
        mMainWindow->Move(x, y);
        if (wasWindowed && mFitDesktop)
            mPreferredX = mPreferredY = -1;
    }

    RestoreSharedImages();
    mWidgetManager->mImage = mDDInterface->GetScreenImage();
    mWidgetManager->MarkAllDirty();
    SetWindowTimer(mMainWindow->Id(), 100, static_cast<uint32_t>(mFrameTime));
}

void BrioAppBase::FailDisplay(int result)
{
    PopupFatalErrorW(GetString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") +
        StringToWString(DDInterface::DisplayResultName(result) + " " + mDDInterface->mErrorString));
    Shutdown(1);
}

int BrioAppBase::InitDisplay()
{
    ScopedCriticalSection guard(mDDInterface->mCritSect);
    BeginDisplayChange();
    ClearSharedImageNativeData();
    int result = mDDInterface->InitDisplay(mMainWindow.get(), mIsPhysWindowed);
    mRefreshRate = mDDInterface->mRefreshRate;
    if (result == RESULT_OK) {
        mPresentationX = (mWidth - mDDInterface->mWidth) / 2;
        mPresentationY = (mHeight - mDDInterface->mHeight) / 2;
        Rect presentation(mPresentationX, mPresentationY, mDDInterface->mWidth, mDDInterface->mHeight);
        mWidgetManager->SetPresentationRects(presentation, mDDInterface->mPresentationRect);
        EndDisplayChange();
    }
    return result;
}

void BrioAppBase::Set3DAcceleration(bool enable, bool reinitialize)
{
    if (!mDDInterface || mDDInterface->mIs3D == enable)
        return;
    m3DChanging = true;
    mDDInterface->mIs3D = enable;
    if (reinitialize) {
        ScopedCriticalSection guard(mDDInterface->mCritSect);
        int result = InitDisplay();
        if (enable && result != RESULT_OK) {
            Set3DAcceleration(false, true);
            return;
        }
        if (!enable && result != RESULT_OK) {
            FailDisplay(result);
            return;
        }
        RestoreSharedImages();
        mWidgetManager->mImage = mDDInterface->GetScreenImage();
        mWidgetManager->MarkAllDirty();
    }
    m3DChanging = false;
}

void BrioAppBase::ChangeScreenMode(bool windowed, bool is3D, bool force)
{
    if (mForceFullscreen)
        windowed = false;
    if (windowed == mIsWindowed && !force) {
        Set3DAcceleration(is3D, true);
        return;
    }
    if (mDDInterface && mDDInterface->mIs3D != is3D) {
        mDDInterface->mIs3D = is3D;
        m3DChanging = false;
    }
    mIsWindowed = windowed;
    CreateMainWindow();
    if (mMainWindow) {
        mMainWindow->Show();
        if (!mURLPending)
            mMainWindow->Raise();
    }
    mLastModeChange = MultimediaTime();
}

void BrioAppBase::SwitchScreenMode(bool windowed) { ChangeScreenMode(windowed, mDDInterface && mDDInterface->mIs3D, false); }

void BrioAppBase::ReapplyScreenMode() { ChangeScreenMode(mIsWindowed, mDDInterface && mDDInterface->mIs3D, true); }

void BrioAppBase::WindowProc(const WindowMessage& message)
{
    bool isMain = mMainWindow && message.window == mMainWindow->Id();
    switch (message.message) {
    case kMsgNotify:
        HandleNotifyGameMessage(0, 0);
        return;
    case kMsgPaint:
        if (mInitialized && !mHidden && mInMainLoop)
            Redraw(nullptr);
        return;
    case kMsgSysChar:
        return;
    case kMsgEndSession:
        mSessionEnding = true;
        RequestShutdown();
        return;
    case kMsgActivateApp:
        if (isMain)
            mActive = message.wParam != 0;
        break;
    case kMsgMove:
    case kMsgSize:
    case kMsgClose:
    case kMsgKeyDown:
    case kMsgKeyUp:
    case kMsgChar:
    case kMsgSysKeyDown:
    case kMsgSysKeyUp:
    case kMsgTimer:
    case kMsgSysColorChange:
    case kMsgDisplayChange:
        break;
    default:
        if (!IsMouseMessage(message.message))
            return;
        break;
    }
    if (mPopupActive)
        return;

    bool keyDown = message.message == kMsgKeyDown || message.message == kMsgSysKeyDown;
    bool keyUp = message.message == kMsgKeyUp || message.message == kMsgSysKeyUp;
    if (keyDown || keyUp) {
        if (message.wParam == kVkControl)
            mCtrlDown = keyDown;
        if (message.wParam == kVkMenu)
            mAltDown = keyDown;
        if (keyDown && DebugKeyDownEx(static_cast<int>(message.wParam), mCtrlDown, mAltDown))
            return;
    }

    if (!mDeferredMessages.empty()) {
        uint32_t last = mDeferredMessages.back().message;
        if (last == kMsgClose)
            return;
        if (message.message == kMsgTimer && last == kMsgTimer)
            return;
        if (message.message == kMsgSysColorChange || message.message == kMsgDisplayChange) {
            for (const WindowMessage& queued : mDeferredMessages)
                if (queued.message == kMsgSysColorChange || queued.message == kMsgDisplayChange)
                    return;
        }
    }
    mDeferredMessages.push_back(message);

    if (message.message == kMsgSize)
        mMinimizedByMessage = message.wParam == kSizeMinimized;
    // Alt+F4 closes, as the system's own handling of that key would.
    if (message.message == kMsgSysKeyDown && message.wParam == kVkF4)
        mDeferredMessages.push_back(WindowMessage{message.window, kMsgClose, 0, 0});
}

bool BrioAppBase::ProcessDeferredMessages(bool oneOnly)
{
    while (!mDeferredMessages.empty()) {
        WindowMessage m = mDeferredMessages.front();
        mDeferredMessages.pop_front();
        mCurrentMessage = m;
        bool isMain = mMainWindow && m.window == mMainWindow->Id();
        int key = static_cast<int>(m.wParam);

        switch (m.message) {
        case kMsgKeyDown:
        case kMsgSysKeyDown:
            mLastInputTime = mLastTimerTime;
            if (key == kVkEscape && !(mCtrlDown && mAltDown)) {
                mCloseRequested = true;
                EscapePressed();
            } else if (m.message == kMsgSysKeyDown && (static_cast<uint32_t>(m.lParam) & (1u << 29)) &&
                IsTriggerKey(key)) {
                // The key's own record says whether Alt was held when it was pressed (the
                // flag may have moved on since); a held combination repeats its key down,
                // and the mode changes once.
                if (!(static_cast<uint32_t>(m.lParam) & (1u << 30)))
                    TriggerKeyPressed(key);
            } else {
                mWidgetManager->KeyDown(key);
            }
            break;
        case kMsgKeyUp:
        case kMsgSysKeyUp:
            mLastInputTime = mLastTimerTime;
            mWidgetManager->KeyUp(key);
            break;
        case kMsgChar:
            mLastInputTime = mLastTimerTime;
            mWidgetManager->KeyChar(static_cast<wchar_t>(m.wParam));
            break;
        case kMsgMove:
            if (isMain && mIsWindowed) {
                mPreferredX = PointX(m.lParam);
                mPreferredY = PointY(m.lParam);
            }
            break;
        case kMsgSize: {
            bool minimized = m.wParam == kSizeMinimized;
            if (isMain && !mShutdown && minimized != mMinimized) {
                mMinimized = minimized;
                if (mMuteOnLostFocus) {
                    if (minimized)
                        Mute(true);
                    else
                        Unmute(true);
                }
                if (!minimized)
                    mWidgetManager->MarkAllDirty();
            }
            RehupFocus();
            if (isMain && m.wParam == kSizeMaximized && !mShutdown)
                SwitchScreenMode(false); // maximising asks for full screen
            break;
        }
        case kMsgActivateApp:
            if (isMain && !mHidden && !mShutdown) {
                RehupFocus();
                if (mActive && !mIsPhysWindowed)
                    mWidgetManager->MarkAllDirty();
                if (mURLPending && !mActive)
                    URLOpenSucceeded(mPendingURL);
            }
            break;
        case kMsgTimer:
            if (!mHidden && mInMainLoop) {
                uint32_t t = GetTickCount();
                if (t - mLastTimerTime > 500u)
                    mRegularTickStart = t;
                mLastTimerTime = t;
                CheckPendingURL(t);
                if (mMainWindow) {
                    bool inside = mMainWindow->MouseInside();
                    if (inside != mMouseInWindow) {
                        if (!inside) {
                            int x = mWidgetManager->mLastMouseX, y = mWidgetManager->mLastMouseY;
                            mWidgetManager->MouseExit(x, y);
                        }
                        mMouseInWindow = inside;
                        EnforceCursor();
                    }
                }
            }
            break;
        case kMsgMouseMove:
        case kMsgLButtonDown:
        case kMsgLButtonUp:
        case kMsgLButtonDblClk:
        case kMsgRButtonDown:
        case kMsgRButtonUp:
        case kMsgRButtonDblClk:
        case kMsgMButtonDown:
        case kMsgMButtonUp:
        case kMsgMButtonDblClk: {
            int x = PointX(m.lParam);
            int y = PointY(m.lParam);
            WindowToDrawing(x, y);
            mLastInputTime = mLastTimerTime;
            mWidgetManager->MouseMove(x, y);
            if (!mMouseInWindow) {
                mMouseInWindow = true;
                EnforceCursor();
            }
            auto capture = [&](bool on) {
                if (mMainWindow)
                    mMainWindow->CaptureMouse(on);
            };
            switch (m.message) {
            case kMsgLButtonDown: capture(true); mWidgetManager->MouseDown(x, y, 1); break;
            case kMsgLButtonDblClk: capture(true); mWidgetManager->MouseDown(x, y, 2); break;
            case kMsgRButtonDown: capture(true); mWidgetManager->MouseDown(x, y, -1); break;
            case kMsgRButtonDblClk: capture(true); mWidgetManager->MouseDown(x, y, -2); break;
            case kMsgMButtonDown: capture(true); mWidgetManager->MouseDown(x, y, 3); break;
            case kMsgLButtonUp:
                if ((mWidgetManager->mDownButtons & ~1) == 0)
                    capture(false);
                mWidgetManager->MouseUp(x, y, 1);
                break;
            case kMsgRButtonUp:
                if ((mWidgetManager->mDownButtons & ~2) == 0)
                    capture(false);
                mWidgetManager->MouseUp(x, y, -1);
                break;
            case kMsgMButtonUp:
                if ((mWidgetManager->mDownButtons & ~4) == 0)
                    capture(false);
                mWidgetManager->MouseUp(x, y, 3);
                break;
            default: break;
            }
            break;
        }
        case kMsgMouseWheel:
            mWidgetManager->MouseWheel(WheelDelta(m.wParam) / 120);
            break;
        case kMsgSysColorChange:
        case kMsgDisplayChange:
            mWidgetManager->SysColorChangedAll();
            mWidgetManager->MarkAllDirty();
            break;
        default:
            break;
        }

        if (m.message == kMsgClose && (isMain || m.window == mInvisWindow) && ConfirmClose()) {
            mCloseRequested = true;
            RequestShutdown();
        }
        if (oneOnly)
            break;
    }
    return !mDeferredMessages.empty();
}

void BrioAppBase::TriggerKeyPressed(int key)
{
    if (mShutdown || !mMainWindow)
        return;
    // Alt+Enter: between full screen and a window. Alt+R: the current mode made anew,
    // for a display that came back wrong.
    if (key == kVkReturn)
        SwitchScreenMode(!mIsWindowed);
    else
        ReapplyScreenMode();
}

void BrioAppBase::RehupFocus()
{
    bool focus = mActive && !mMinimized;
    if (focus == mHasFocus)
        return;
    mHasFocus = focus;
    if (focus) {
        platform::DebugOutput("***Got Focus***\n");
        if (mMuteOnLostFocus)
            Unmute(true);
        mWidgetManager->AppGotFocus();
        GotFocus();
    } else {
        platform::DebugOutput("***Lost Focus***\n");
        if (mMuteOnLostFocus)
            Mute(true);
        mWidgetManager->AppLostFocus();
        LostFocus();
        if (mMainWindow)
            mMainWindow->CaptureMouse(false);
        mWidgetManager->ReleaseDownWidget();
    }
    mWidgetManager->UpdateFrame();
}

void BrioAppBase::ClearKeyState()
{
    for (bool& down : mWidgetManager->mKeyDown)
        down = false;
    mCtrlDown = false;
    mAltDown = false;
}

void BrioAppBase::BeginPopup()
{
    if (!mIsPhysWindowed)
        mPopupActive = true;
}

void BrioAppBase::EndPopup()
{
    if (!mIsPhysWindowed)
        mPopupActive = false;
    mUpdateFTimeAcc = 0.0;
    mLastTimeAcc = MultimediaTime();
    ClearKeyState();
    if (mWidgetManager->mDownButtons) {
        mWidgetManager->ReleaseDownWidget();
        if (mMainWindow)
            mMainWindow->CaptureMouse(false);
    }
}

bool BrioAppBase::DrawDirtyStuff()
{
    if (mDisplayLost) {
        Redraw(nullptr);
        mHasPendingDraw = false;
        mLastDrawWasEmpty = true;
        return false;
    }
    uint32_t now = MultimediaTime();
    if (now - mLastIdleCheck > 1000u) {
        mLastIdleCheck = now;
        CheckIdle(now);
    }
    if (mIdle) {
        mHasPendingDraw = false;
        mLastDrawWasEmpty = true;
        return false;
    }

    const uint64_t drawCount = mDDInterface ? mDDInterface->DrawChangeCount() : 0;
    mDrawing = true;
    bool drawn = mWidgetManager->DrawScreen();
    mDrawing = false;
    // When nothing but the presents touched the frame since the last one, the paint's
    // area is all that changed, and only it needs to reach the window.
    Rect painted;
    const bool knownChange =
        mDDInterface && mDDInterface->UnchangedSincePresent(drawCount) && mWidgetManager->LastPaintArea(&painted);

    if ((!drawn && now - mLastPresentStart < 1000u && !mCursorChanged) ||
        static_cast<int32_t>(now - mNextPresentTime.load()) < 0) {
        mHasPendingDraw = false;
        mLastDrawWasEmpty = true;
        return false;
    }

    ++mDrawCount;
    mLastDrawWasEmpty = false;
    mDrawTime += static_cast<int>(MultimediaTime() - now);

    if (mWaitForVSync && mIsPhysWindowed && mDDInterface) {
        uint32_t since = MultimediaTime() - mLastPresentStart;
        uint32_t period = static_cast<uint32_t>(mDDInterface->mMillisecondsPerFrame);
        if (since < period)
            mTime->Sleep(period - since);
    }

    mLastPresentStart = MultimediaTime();
    Redraw(knownChange ? &painted : nullptr);
    UpdateFTimeAcc();
    uint32_t end = MultimediaTime();
    mLastPresentTime = static_cast<int>(end - mLastPresentStart);
    mScreenBltTime += mLastPresentTime;

    if (mLoadingThreadStarted && !mLoadingThreadDone) {
        uint32_t d = std::max<uint32_t>(end - now, 15u);
        uint32_t next = mNextPresentTime.load() + d + 35;
        if (static_cast<int32_t>(next - end) <= 0)
            next = end;
        mNextPresentTime = next;
    } else {
        mNextPresentTime = end;
    }
    mHasPendingDraw = false;
    mCursorChanged = false;
    return true;
}

void BrioAppBase::CheckIdle(uint32_t now)
{
    if (!mIsPhysWindowed)
        return; // full screen never pauses
    if (now - mLastScreenSaverRead > 10000u || mLastScreenSaverRead == 0) {
        mLastScreenSaverRead = now;
        platform::ScreenSaverState state = platform::QueryScreenSaver();
        mScreenSaverActive = state.active;
        mIdleLimit = static_cast<uint32_t>(std::max(state.timeoutSeconds - 2, 1)) * 1000u;
        if (!mScreenSaverActive)
            mIdle = false;
    }
    if (static_cast<int32_t>(now - mLastInputTime) < 0)
        mLastInputTime = now;
    if (!mScreenSaverActive)
        return;
    uint32_t idle = now - mLastInputTime;
    if (mIdle) {
        if (platform::QueryScreenSaver().running)
            return;
        if (idle < mIdleLimit) {
            mIdle = false;
            mWidgetManager->MarkAllDirty();
        }
    } else if (idle > mIdleLimit) {
        mIdle = true;
    }
}

void BrioAppBase::Redraw(const Rect* rect)
{
    if (mDrawing || mShutdown || mIdle || !mDDInterface)
        return;
    if (mDDInterface->PresentFrame(rect)) {
        if (!mFirstPresentReported) {
            mFirstPresentReported = true;
            const auto since = std::chrono::steady_clock::now() - gProcessStart;
            DebugOutput(StrFormat("First frame presented %lld ms after the start\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count())));
        }
        if (mDisplayLost) {
            mDisplayLost = false;
            mLastDisplayAttempt = 0;
            EnableCustomCursors(mCustomCursorsApplied);
        }
        return;
    }
    mDisplayLost = true;
    bool minimized = mMinimized || (mMainWindow && mMainWindow->IsMinimized());
    uint32_t now = platform::GetTickCount();
    if ((mActive || (now - mLastDisplayAttempt > 1000u && mIsPhysWindowed)) && !minimized) {
        mLastDisplayAttempt = now;
        mWidgetManager->mImage = nullptr;
        int result = InitDisplay();
        if (mIsWindowed && result == RESULT_INVALID_COLORDEPTH)
            return; // a later frame tries again; colour depth is the desktop's to change
        if (result == RESULT_3D_FAIL) {
            Set3DAcceleration(false, true);
            return;
        }
        if (result != RESULT_OK)
            return;
        RestoreSharedImages();
        mWidgetManager->mImage = mDDInterface->GetScreenImage();
        mWidgetManager->MarkAllDirty();
        mLastModeChange = MultimediaTime();
    }
}

void BrioAppBase::ScaleMouse(int& x, int& y) const
{
    if (!mScalingActive || mScaleX <= 0 || mScaleY <= 0)
        return;
    x = static_cast<int>(x / mScaleX);
    y = static_cast<int>(y / mScaleY);
}

void BrioAppBase::WindowToDrawing(int& x, int& y) const
{
    ScaleMouse(x, y);
    if (mWidgetManager)
        mWidgetManager->RemapMouse(x, y);
}

void BrioAppBase::SetDisplayFlag(bool videoOnly)
{
    if (videoOnly == mDisplayFlag)
        return;
    mDisplayFlag = videoOnly;
    if (!mDDInterface)
        return;
    mDDInterface->CreateScreenImage(videoOnly);
    if (mWidgetManager) {
        mWidgetManager->mImage = mDDInterface->GetScreenImage();
        mWidgetManager->MarkAllDirty();
    }
}

} // namespace Brio
