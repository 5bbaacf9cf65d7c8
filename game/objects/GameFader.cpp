// The game fader's nesting and commands over the toolkit's colour fader.
#include "game/objects/GameFader.h"

#include "framework/app/UnsetHost.h"
#include "framework/app/commands/CommandListener.h"

#include <algorithm>

namespace Brio {

namespace {
FaderDialogHost* gFaderDialogHost = nullptr;

FaderDialog* FindDialog(const std::wstring& name)
{
    if (!gFaderDialogHost) {
        NoteUnsetHost("fader dialog host");
        return nullptr;
    }
    return gFaderDialogHost->GetFaderDialog(name);
}

void QueueCommand(const std::wstring& command)
{
    if (!command.empty())
        GetCommandListener().QueueCommands(command);
}
} // namespace

FaderDialogHost* GetFaderDialogHost() { return gFaderDialogHost; }

void SetFaderDialogHost(FaderDialogHost* host) { gFaderDialogHost = host; }

GameFader::GameFader(const std::wstring& dialogName) : GameFader(FindDialog(dialogName)) {}

GameFader::GameFader(FaderDialog* dialog)
    : FadeGUIRect(nullptr, {0, 0, 0, 0}, {0, 0, 0, 100}, kSpeed)
    , mDialog(dialog)
{
    // At rest, clear.
    mDone = true;
    if (mDialog)
        mDialog->ClearWantsFocus();
}

void GameFader::Update() { Step(); }

void GameFader::Apply(const FloatColor4& value)
{
    SetWidget(mDialog ? mDialog->GetFadeRect() : nullptr);
    FadeGUIRect::Apply(value);
}

void GameFader::Finish()
{
    FadeGUIRect::Finish();
    if (!mDirection) {
        if (mDialog)
            mDialog->Hide();
        mFrom = mTo = mCurrent = mClear;
    } else {
        mFrom = mTo = mCurrent = mDark;
    }
    const std::wstring command = std::move(mCommand);
    mCommand.clear();
    QueueCommand(command);
    mRunning = false;
}

void GameFader::Begin(const FloatColor4& target, bool fadeIn)
{
    mRunning = true;
    mFrom = mCurrent;
    mTo = target;
    mDirection = fadeIn;
    mDone = false;
}

void GameFader::FadeIn(const std::wstring& command, bool runNow)
{
    ++mRequests;
    if (runNow)
        QueueCommand(command);
    else
        mCommand = command;
    if (mDialog)
        mDialog->Show(true);
    Begin(mDark, true);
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
    mCommand = command;
    Begin(mClear, false);
}

} // namespace Brio
