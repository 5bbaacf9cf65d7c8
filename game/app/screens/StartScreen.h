#pragma once
// The start screen, the first thing the program shows: the studio's picture while the
// loading thread begins its work. It is done after a short hold or at a click; the
// application then puts the title screen in its place. Built on Screen; made by the
// screen factory as "Start".

#include "game/app/ScreenFactory.h"
#include "game/screen/Screen.h"

namespace Brio {

class StartScreen : public Screen, public ScreenDummy<StartScreen>
{
public:
    // Updates the picture stays before the title comes, when nobody clicks.
    static constexpr int kHoldUpdates = 200;
    // Clicks before this many updates are taken for the press that started the program.
    static constexpr int kClickGuardUpdates = 10;

    StartScreen();

    // The welcome music goes on from the program's start.
    void Activate(WidgetManager* manager) override;
    void Update() override;
    void MouseDown(int x, int y, int button, int clickCount) override;

private:
    int mUpdates = 0;
};

} // namespace Brio
