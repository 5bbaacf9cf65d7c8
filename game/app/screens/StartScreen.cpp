// The start screen's hold and click.
#include "game/app/screens/StartScreen.h"

#include "game/objects/GameFader.h"

namespace Brio {

StartScreen::StartScreen() : Screen(L"Start") {}

void StartScreen::Activate(WidgetManager* manager)
{
    RegisterCommands();
    AScene::Activate(manager);
}

void StartScreen::Update()
{
    if (gameFader)
        gameFader->Update();
    Screen::Update();
    if (++mUpdates >= kHoldUpdates)
        done = true;
    MarkDirty();
}

void StartScreen::MouseDown(int x, int y, int button, int clickCount)
{
    Screen::MouseDown(x, y, button, clickCount);
    if (mUpdates >= kClickGuardUpdates)
        done = true;
}

} // namespace Brio
