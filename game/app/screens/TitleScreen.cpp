// The title screen's progress bar and its way on to the main menu.
#include "game/app/screens/TitleScreen.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandListener.h"
#include "game/objects/GameFader.h"
#include "libCore/controls/Control.h"
#include "libCore/controls/GUIProgressBar.h"
#include "libCore/scenes/Layer.h"

#include <cmath>

namespace Brio {

namespace {

TitleScreen::LoadingState AppLoading()
{
    TitleScreen::LoadingState state;
    if (gBrioAppBase) {
        state.ended = gBrioAppBase->mLoaded;
        state.done = gBrioAppBase->GetLoadingProgress();
    }
    return state;
}

} // namespace

TitleScreen::TitleScreen() : Screen(L"Title"), mSource(AppLoading) {}

void TitleScreen::Activate(WidgetManager* manager)
{
    // The welcome music goes on.
    RegisterCommands();
    AScene::Activate(manager);
}

GUIProgressBar* TitleScreen::GetProgressBar() const
{
    // On the "Bar" layer, else on the first one.
    for (const std::wstring& name : {std::wstring(L"Bar"), std::wstring()}) {
        const Layer* layer = GetLayer(name);
        const Control* control = layer ? layer->GetControlByName(L"progress") : nullptr;
        if (auto* bar = control ? dynamic_cast<GUIProgressBar*>(control->mWidget.get()) : nullptr)
            return bar;
    }
    return nullptr;
}

void TitleScreen::Update()
{
    if (gameFader)
        gameFader->Update();
    Screen::Update();
    ++mUpdates;
    const LoadingState state = mSource ? mSource() : LoadingState();
    const double done = state.ended ? 1.0 : std::isfinite(state.done) ? std::fmin(std::fmax(state.done, 0.0), 1.0) : 0.0;
    const int percent = static_cast<int>(done * 100.0);
    if (GUIProgressBar* bar = GetProgressBar(); bar && percent != mShownPercent) {
        bar->SetMaximum(100.0);
        bar->SetValue(percent);
        bar->MarkDirty();
        mShownPercent = percent;
    }
    if (state.ended && !mLeft && mUpdates >= kLeastUpdates) {
        mLeft = true;
        GetCommandListener().QueueCommands(kNextCommand);
    }
}

} // namespace Brio
