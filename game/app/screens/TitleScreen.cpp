// The title screen's progress bar and its way on to the main menu.
#include "game/app/screens/TitleScreen.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/objects/GameFader.h"
#include "game/objects/ScreenFader.h"
#include "libCore/controls/Control.h"
#include "libCore/controls/GUIProgressBar.h"
#include "libCore/scenes/Layer.h"

#include <cmath>

namespace Brio {

TitleScreen::TitleScreen() : Screen(L"Title") {}

// The fader takes itself out of the widget tree.
TitleScreen::~TitleScreen() = default;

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
    // The application's loading thread: its done counter against its total.
    const bool ended = gBrioAppBase && gBrioAppBase->mLoaded;
    const double progress = gBrioAppBase ? gBrioAppBase->GetLoadingProgress() : 0.0;
    const double done = ended ? 1.0 : std::isfinite(progress) ? std::fmin(std::fmax(progress, 0.0), 1.0) : 0.0;
    const int percent = static_cast<int>(done * 100.0);
    if (GUIProgressBar* bar = GetProgressBar(); bar && percent != mShownPercent) {
        bar->SetMaximum(100.0);
        bar->SetValue(percent);
        bar->MarkDirty();
        mShownPercent = percent;
    }
    if (ended && !mLeft && mUpdates >= kLeastUpdates) {
        mLeft = true;
        WidgetManager* manager = gBrioAppBase ? gBrioAppBase->mWidgetManager.get() : nullptr;
        if (!manager) {
            GetCommandListener().QueueCommands(kNextCommand);
            return;
        }
        // Opaque black over everything: the title is gone before the menu loads.
        mFadeOut = std::make_unique<ScreenFaderCustom>();
        mFadeOut->mColor = Color(0, 0, 0, 255);
        manager->AddWidget(mFadeOut.get());
        manager->BringToFront(mFadeOut.get());
        mFadeOut->FadeInWithCommand(kNextCommand);
    }
}

} // namespace Brio
