// The screen faders' timing and drawing.
#include "game/objects/ScreenFader.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "game/objects/SceneHost.h"

#include <algorithm>
#include <cmath>

namespace Brio {

bool IsAppActive() { return !gBrioAppBase || gBrioAppBase->mActive; }

ScreenFader::ScreenFader(Widget* owner) : mOwner(owner) {}

void ScreenFader::StartFade(int direction)
{
    if (direction > 1)
        return;
    mPaused = false;
    mDone = false;
    mDirection = direction;
}

void ScreenFader::BringToFront()
{
    if (!mParent)
        return;
    // Through the container, so a move during the container's own update walk keeps
    // that walk valid.
    mParent->BringToFront(this);
}

void ScreenFader::SendToBack()
{
    if (!mParent)
        return;
    mParent->BringToBack(this);
}

void ScreenFader::AddedToManager(WidgetManager* manager)
{
    Resize(0, 0, AppWidth(), AppHeight());
    Widget::AddedToManager(manager);
    SendToBack();
}

bool ScreenFader::StepFade(float step, bool sendBackWhenClear)
{
    if (mDone || mPaused)
        return false;
    MarkDirty();
    if (mOwner)
        mOwner->MarkDirty();
    if (mDirection == FADE_IN) {
        if (mTime < mDuration) {
            mTime += step;
            return false;
        }
        mTime = mDuration;
    } else {
        if (mTime > 0.0f) {
            mTime -= step;
            return false;
        }
        if (sendBackWhenClear)
            SendToBack();
        mTime = 0.0f;
    }
    mDone = true;
    return true;
}

void ScreenFader::Update()
{
    Widget::Update();
    const bool active = IsAppActive() || mExit;
    if (active != mLastActive || mKeepDark != mLastKeepDark) {
        BringToFront();
        StartFade(active && !mKeepDark ? FADE_OUT : FADE_IN);
        mLastActive = active;
        mLastKeepDark = mKeepDark;
    }
    StepFade(0.01f, true);
}

void ScreenFader::Draw(Graphics* g)
{
    if (!g || mDuration <= 0.0f)
        return;
    const float t = std::clamp(mTime / mDuration, 0.0f, 1.0f);
    g->SetColor(Color(mColor.mRed, mColor.mGreen, mColor.mBlue, static_cast<int>(mColor.mAlpha * t)));
    g->SetColorizeImages(true);
    g->FillRect(0, 0, AppWidth(), AppHeight());
    g->SetColorizeImages(false);
}

ScreenFaderCustom::ScreenFaderCustom() : ScreenFader(nullptr)
{
    mColor = Color(0, 0, 0, 180);
    Resize(0, 0, AppWidth(), AppHeight());
    mMouseVisible = false;
}

ScreenFaderCustom::~ScreenFaderCustom()
{
    if (mParent)
        mParent->RemoveWidget(this);
}

void ScreenFaderCustom::FadeInWithCommand(const std::wstring& command)
{
    mMouseVisible = true;
    mCommand = command;
    StartFade(FADE_IN);
}

void ScreenFaderCustom::FadeOutWithCommand(const std::wstring& command)
{
    mCommand = command;
    StartFade(FADE_OUT);
}

void ScreenFaderCustom::AddedToManager(WidgetManager* manager) { Widget::AddedToManager(manager); }

void ScreenFaderCustom::Update()
{
    Widget::Update();
    if (mDone || mPaused)
        return;
    MarkDirty();
    if (mOwner)
        mOwner->MarkDirty();
    // Counted in whole steps of 0.02 s (a sum of floats drifts past the duration): the
    // update that reaches full colour, or clear, completes the fade.
    constexpr float kStep = 0.02f;
    const int total = std::max(1, static_cast<int>(std::lround(mDuration / kStep)));
    int steps = std::clamp(static_cast<int>(std::lround(mTime / kStep)), 0, total);
    const int direction = mDirection;
    steps = std::clamp(steps + (direction == FADE_IN ? 1 : -1), 0, total);
    mTime = steps == total ? mDuration : static_cast<float>(steps) * kStep;
    if (direction == FADE_IN ? steps < total : steps > 0)
        return;
    mDone = true;
    // The command stays: the next completed fade queues it again.
    if (!mCommand.empty())
        GetCommandListener().QueueCommands(mCommand);
    if (direction == FADE_OUT && gBrioAppBase)
        mMouseVisible = false;
}

} // namespace Brio
