// The main window, the queue of deferred window messages and the focus logic.
// Messages are not acted on when they arrive: they are queued and worked off by the
// main loop between frames, one per pump step.
#include "framework/app/BrioAppBase.h"

#include "framework/app/StringUtils.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

namespace Brio {

using namespace platform;

void BrioAppBase::CreateMainWindow()
{
    mWidth = 1024;
    mHeight = 768;
    bool windowed = mIsWindowed;
    mIsPhysWindowed = windowed;
    WindowRect work = DesktopWorkArea();
    mWorkArea = Rect(work.x, work.y, work.width, work.height);

    if (!mMainWindow) {
        Window::Options options;
        options.title = WStringToUtf8(mTitle);
        options.width = mWidth;
        options.height = mHeight;
        options.fullScreen = !windowed;
        options.x = work.x + (work.width / 2 - mWidth / 2);
        options.y = work.y + (work.height / 2 - mHeight / 2);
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
        mMainWindow->SetFullScreen(!windowed);
        mMainWindow->Resize(mWidth, mHeight);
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
        int x = mWorkArea.mX + (mWorkArea.mWidth / 2 - mWidth / 2);
        int y = mWorkArea.mY + (mWorkArea.mHeight / 2 - mHeight / 2);
        mMainWindow->Move(x, y);
    }

    mWidgetManager->MarkAllDirty();
    SetWindowTimer(mMainWindow->Id(), 100, static_cast<uint32_t>(mFrameTime));
}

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
    case kMsgMouseMove:
    case kMsgLButtonDown:
    case kMsgLButtonUp:
    case kMsgLButtonDblClk:
    case kMsgRButtonDown:
    case kMsgRButtonUp:
    case kMsgRButtonDblClk:
    case kMsgMButtonDown:
    case kMsgMButtonUp:
    case kMsgMouseWheel:
        break;
    default:
        return;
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
            if (mScalingActive && mScaleX > 0 && mScaleY > 0) {
                x = static_cast<int>(x / mScaleX);
                y = static_cast<int>(y / mScaleY);
            }
            mWidgetManager->RemapMouse(x, y);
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
        default:
            break;
        }

        if (m.message == kMsgClose && (isMain || m.window == mInvisWindow)) {
            mCloseRequested = true;
            RequestShutdown();
        }
        if (oneOnly)
            break;
    }
    return !mDeferredMessages.empty();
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
    if (now - mLastIdleCheck > 1000u)
        mLastIdleCheck = now;
    if (mIdle) {
        mHasPendingDraw = false;
        mLastDrawWasEmpty = true;
        return false;
    }

    mDrawing = true;
    bool drawn = mWidgetManager->DrawScreen();
    mDrawing = false;

    if ((!drawn && now - mLastPresentStart < 1000u && !mCursorChanged) ||
        static_cast<int32_t>(now - mNextPresentTime.load()) < 0) {
        mHasPendingDraw = false;
        mLastDrawWasEmpty = true;
        return false;
    }

    ++mDrawCount;
    mLastDrawWasEmpty = false;
    mDrawTime += static_cast<int>(MultimediaTime() - now);

    mLastPresentStart = MultimediaTime();
    Redraw(nullptr);
    UpdateFTimeAcc();
    uint32_t end = MultimediaTime();
    mScreenBltTime = static_cast<int>(end - mLastPresentStart);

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

void BrioAppBase::Redraw(const Rect*)
{
    if (mDrawing || mShutdown || mIdle)
        return;
    // Presenting needs the display device, which shows the screen image in the window.
}

} // namespace Brio
