// The main loop: fixed updates of one frame time for the real time that has passed
// (at most 200 ms owed), one draw after them, sleep for the rest of the frame.
#include "framework/app/BrioAppBase.h"

#include "framework/resources/MusicInterface.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/fonts/FontHost.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/thread/InstanceLock.h"
#include "platform/window/Window.h"

#include <algorithm>

namespace Brio {

void BrioAppBase::LoopUntilShutdown()
{
    while (!mShutdown) {
        if (mExitToTop)
            mExitToTop = false;
        StepUntilUpdated();
    }
}

bool BrioAppBase::StepUntilUpdated()
{
    for (;;) {
        bool updated = false;
        if (!StepApplication(&updated))
            return false;
        if (updated)
            return true;
    }
}

bool BrioAppBase::StepApplication(bool* updated)
{
    if (updated)
        *updated = false;
    if (mExitToTop)
        return false;
    if (mUpdateAppState == 3)
        mUpdateAppState = 0;
    ++mUpdateAppDepth;

    if (mUpdateAppState == 0) {
        platform::WindowMessage message;
        while (!mShutdown && platform::PeekWindowMessage(&message))
            WindowProc(message);
        if (mInstanceLock && mInstanceLock->TakeNotification())
            WindowProc(platform::WindowMessage{mMainWindow ? mMainWindow->Id() : 0, mNotifyMessage, 0, 0});
        if (!ProcessDeferredMessages(true))
            mUpdateAppState = 1;
        // The cursor thread may have changed the shown frame since the last present.
        if (mDDInterface)
            mDDInterface->RefreshPresentation();
        --mUpdateAppDepth;
        return true;
    }

    int updatesBefore = mUpdateCount;
    ProcessFrame(true);
    if (updated)
        *updated = mUpdateCount != updatesBefore;
    --mUpdateAppDepth;
    return true;
}

bool BrioAppBase::ProcessFrame(bool allowSleep)
{
    if (mDeferredShutdownRequest) {
        mDeferredShutdownRequest = false;
        RequestShutdown();
    }

    bool vsyncFrame = mVSyncUpdates && !mLastDrawWasEmpty && !mTooFast && !mIsPhysWindowed;

    double frameMs;
    double updatesPerFrame;
    int refresh = mRefreshRate > 0 ? mRefreshRate : 60;
    if (mVSyncUpdates) {
        frameMs = 1000.0 / refresh;
        updatesPerFrame = static_cast<float>(1000.0 / (static_cast<double>(mFrameTime) * refresh));
    } else {
        frameMs = mFrameTime;
        updatesPerFrame = 1.0;
    }

    uint32_t now = MultimediaTime();
    uint32_t slept = 0;
    if (!vsyncFrame)
        UpdateFTimeAcc();

    bool draw = false;
    if (mUpdateAppState == 1) {
        ++mNonDrawCount;
        if (mNonDrawCount >= 10 && mLoaded) {
            draw = true;
        } else {
            bool wait = false;
            if (!(vsyncFrame && !mHasPendingDraw)) {
                double threshold = vsyncFrame ? static_cast<int>(frameMs * 0.75) : frameMs;
                wait = mUpdateFTimeAcc < threshold;
            }
            if (wait) {
                draw = true;
            } else {
                int batch = (mFrameTime + 999) / std::max(mFrameTime, 1);
                if (++mUpdatesSinceCheck >= batch) {
                    if (now - mLastCheckTime <= 800u) {
                        if (++mFastBatches >= 3)
                            mTooFast = true;
                    } else {
                        mFastBatches = 0;
                    }
                    mLastCheckTime = now;
                    mUpdatesSinceCheck = 0;
                }
                if (DoUpdateFrames())
                    mUpdateAppState = 2;
                mHasPendingDraw = true;
            }
        }
    } else if (mUpdateAppState == 2) {
        mUpdateAppState = 3;
        mUpdateMultiplierAcc += updatesPerFrame - 1.0;
        ProcessSafeDeleteList();
        while (mUpdateMultiplierAcc >= 1.0) {
            ++mNonDrawCount;
            if (!DoUpdateFrames())
                break;
            ProcessSafeDeleteList();
            mUpdateMultiplierAcc -= 1.0;
        }
        UpdateFramesF(static_cast<float>(updatesPerFrame));
        ProcessSafeDeleteList();
        if (vsyncFrame)
            mUpdateFTimeAcc = std::max(mUpdateFTimeAcc - frameMs - static_cast<double>(0.2f), 0.0);
        else
            mUpdateFTimeAcc -= frameMs;
    } else {
        draw = true;
    }

    if (draw) {
        mUpdateAppState = 3;
        mNonDrawCount = 0;
        if (mHasPendingDraw) {
            DrawDirtyStuff();
        } else {
            int sleepTime = static_cast<int>(frameMs - mUpdateFTimeAcc);
            if (sleepTime > 0) {
                if (!allowSleep)
                    return false;
                ++mSleepCount;
                mTime->Sleep(static_cast<uint32_t>(sleepTime));
                slept = static_cast<uint32_t>(sleepTime);
            }
        }
    }

    if (mLoadingRunning) {
        int32_t extra = 2 * static_cast<int32_t>(MultimediaTime() - slept - now) - static_cast<int32_t>(slept);
        if (extra > 250)
            extra = 250;
        if (extra >= 0) {
            if (!allowSleep)
                return false;
            mTime->Sleep(static_cast<uint32_t>(extra));
        }
    }

    ProcessSafeDeleteList();
    return true;
}

void BrioAppBase::UpdateFTimeAcc()
{
    uint32_t t = MultimediaTime();
    if (mLastTimeAcc == 0) {
        mLastTimeAcc = t;
        return;
    }
    int32_t elapsed = static_cast<int32_t>(t - mLastTimeAcc);
    mUpdateFTimeAcc = std::min(mUpdateFTimeAcc + elapsed, 200.0);
    mLastTimeAcc = t;
}

bool BrioAppBase::DoUpdateFrames()
{
    if (mIdle)
        return false;
    if (mLoadingThreadDone && !mLoaded) {
        mLoaded = true;
        mLoadingRunning = false;
        LoadingThreadCompleted();
    }
    UpdateFrames();
    return true;
}

void BrioAppBase::UpdateFrames()
{
    ++mUpdateCount;
    if (!mMinimized && mWidgetManager && mWidgetManager->UpdateFrame())
        ++mDirtyUpdateCount;
    if (mMusicInterface)
        mMusicInterface->Update();
    // Font errors raised on the loading thread are shown here, on the main thread.
    if (mFontHost)
        mFontHost->ShowPendingErrors();
}

void BrioAppBase::UpdateFramesF(float fraction)
{
    if (mVSyncUpdates && !mMinimized && mWidgetManager)
        mWidgetManager->UpdateFrameF(fraction);
}

void BrioAppBase::SafeDeleteWidget(Widget* widget) { mSafeDeleteList.emplace_back(mUpdateAppDepth, widget); }

void BrioAppBase::ProcessSafeDeleteList()
{
    for (auto it = mSafeDeleteList.begin(); it != mSafeDeleteList.end();) {
        if (it->first < mUpdateAppDepth) {
            ++it;
            continue;
        }
        Widget* widget = it->second;
        it = mSafeDeleteList.erase(it);
        delete widget;
    }
}

} // namespace Brio
