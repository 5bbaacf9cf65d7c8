// Blinkers.
#include "libCore/Blinker.h"

#include "framework/app/BrioAppBase.h"
#include "framework/widgets/WidgetManager.h"

namespace Brio {

namespace {

WidgetManager* AppManager()
{
    return gBrioAppBase ? gBrioAppBase->mWidgetManager.get() : nullptr;
}

} // namespace

Blinker::Blinker(int initialState, int remaining, int period)
    : ExtendedWidget(3)
    , mRemaining(remaining)
    , mPeriod(period)
    , mInitialState(initialState)
    , mState(initialState)
{
    if (WidgetManager* manager = AppManager())
        manager->AddWidget(this);
}

Blinker::~Blinker()
{
    Blinker::Stop();
}

void Blinker::Update()
{
    ExtendedWidget::Update();
    if (IsFinished())
        return;
    // A blinker with no cycles to run ends at once instead of waiting in the tree forever.
    if (mRemaining < 1) {
        Stop();
        return;
    }
    if (!IsActive())
        return;
    Tick();
    if (!PeriodReached())
        return;
    ResetTick();
    mState = mState == 0 ? 1 : 0;
    if (mState == mInitialState)
        --mRemaining;
    Apply();
    if (mRemaining < 1)
        Stop();
}

void Blinker::Stop()
{
    if (WidgetManager* manager = AppManager(); manager && manager->HasWidget(this))
        manager->RemoveWidget(this);
    Finish();
}

ButtonBlinker::ButtonBlinker(Widget* button, int initialState, int remaining, int period)
    : Blinker(initialState, remaining, period)
    , mButton(button)
    , mSavedOver(button && button->mIsOver)
{
}

ButtonBlinker::~ButtonBlinker()
{
    ButtonBlinker::Stop();
}

bool ButtonBlinker::IsActive()
{
    return mButton && mButton->mWidgetManager;
}

void ButtonBlinker::Apply()
{
    if (!mButton)
        return;
    mButton->mIsOver = !mButton->mIsOver;
    mButton->MarkDirty();
}

void ButtonBlinker::Stop()
{
    if (mButton) {
        mButton->mIsOver = mSavedOver;
        mButton->MarkDirty();
        // The owner may destroy the button once the blinker is done with it.
        mButton = nullptr;
    }
    Blinker::Stop();
}

} // namespace Brio
