// The game fader's steps, nesting and commands.
#include "game/objects/GameFader.h"

#include "framework/app/commands/CommandListener.h"

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {
FaderDialogHost* gFaderDialogHost = nullptr;

int Component(float v) { return static_cast<int>(std::clamp(v, 0.0f, 255.0f)); }
} // namespace

FaderDialogHost* GetFaderDialogHost() { return gFaderDialogHost; }

void SetFaderDialogHost(FaderDialogHost* host) { gFaderDialogHost = host; }

GameFader::GameFader(const std::wstring& dialogName)
{
    if (gFaderDialogHost)
        mDialog = gFaderDialogHost->GetFaderDialog(dialogName);
}

void GameFader::Apply()
{
    if (mDialog)
        mDialog->ApplyFadeColor(
            Color(Component(mCurrent.mX), Component(mCurrent.mY), Component(mCurrent.mWidth), Component(mCurrent.mHeight)));
}

void GameFader::QueueCommand(const std::wstring& command)
{
    if (!command.empty())
        GetCommandListener().QueueCommands(command);
}

void GameFader::Update()
{
    if (mFinished)
        return;
    const float d[4] = {mTarget.mX - mCurrent.mX, mTarget.mY - mCurrent.mY, mTarget.mWidth - mCurrent.mWidth,
        mTarget.mHeight - mCurrent.mHeight};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]);
    if (length <= mSpeed) {
        Finish();
        return;
    }
    const float k = mSpeed / length;
    mCurrent = FRect(mCurrent.mX + d[0] * k, mCurrent.mY + d[1] * k, mCurrent.mWidth + d[2] * k,
        mCurrent.mHeight + d[3] * k);
    Apply();
}

void GameFader::Finish()
{
    mCurrent = mTarget;
    mFinished = true;
    Apply();
    if (!mDirection) {
        if (mDialog)
            mDialog->Hide();
        mStart = mTarget = mCurrent = mClear;
    } else {
        mStart = mTarget = mCurrent = mDark;
    }
    const std::wstring command = mCommand;
    mCommand.clear();
    QueueCommand(command);
    mRunning = false;
}

void GameFader::FadeIn(const std::wstring& command, bool runNow)
{
    ++mRequests;
    mRunning = true;
    if (runNow) {
        QueueCommand(command);
    } else {
        mCommand = command;
    }
    if (mDialog)
        mDialog->Show(true);
    mStart = mCurrent;
    mTarget = mDark;
    mDirection = true;
    mFinished = false;
}

void GameFader::FadeOut(const std::wstring& command, bool)
{
    // An unmatched fade-out must not leave the count below 0, or the next fade-in
    // would be taken for a nested one and the screen would stay dark.
    mRequests = std::max(0, mRequests - 1);
    if (mRequests > 0) {
        QueueCommand(command);
        return;
    }
    mRunning = true;
    mCommand = command;
    mStart = mCurrent;
    mTarget = mClear;
    mDirection = false;
    mFinished = false;
}

} // namespace Brio
