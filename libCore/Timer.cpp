// Timers.
#include "libCore/Timer.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"

namespace Brio {

Timer::Timer(int milliseconds, const std::wstring& command)
    : ExtendedWidget(6)
    , mDuration(milliseconds / 10)
    , mCommand(command)
{
    Start();
    if (gBrioAppBase && gBrioAppBase->mWidgetManager)
        gBrioAppBase->mWidgetManager->AddWidget(this);
}

Timer::~Timer()
{
    Timer::Reset();
    GetCommandListener().ExecuteCommands(mCommand);
}

void Timer::Update()
{
    ExtendedWidget::Update();
    if (!mRunning)
        return;
    ++mElapsed;
    if (mElapsed >= mDuration)
        Stop();
}

void Timer::Start()
{
    mRunning = true;
    mElapsed = 0;
}

void Timer::Reset()
{
    Pause();
    mElapsed = 0;
}

void Timer::Stop()
{
    Reset();
    if (gBrioAppBase && gBrioAppBase->mWidgetManager && gBrioAppBase->mWidgetManager->HasWidget(this))
        gBrioAppBase->mWidgetManager->RemoveWidget(this);
    Finish();
}

} // namespace Brio
