#pragma once
// The title screen: the game's name over the start picture and a progress bar (the
// scene's PROGRESSBAR control "progress") that follows the loading thread's done
// counter. Once loading has ended, and the title has been seen for a moment, it fades
// to black and then moves on to the main menu through the screen manager. Built on
// Screen; made by the screen factory as "Title".

#include "game/app/ScreenFactory.h"
#include "game/screen/Screen.h"

#include <memory>

namespace Brio {

class GUIProgressBar;
class ScreenFaderCustom;

class TitleScreen : public Screen, public ScreenDummy<TitleScreen>
{
public:
    // The least number of updates the title stays on show.
    static constexpr int kLeastUpdates = 100;
    // Run once the fade to black is complete.
    static constexpr const wchar_t* kNextCommand = L"load_screen(MainMenu)";

    TitleScreen();
    ~TitleScreen() override;

    void Activate(WidgetManager* manager) override;
    void Update() override;

    // The bar of the scene; null when the scene has none.
    GUIProgressBar* GetProgressBar() const;
    // The main menu has been asked for.
    bool IsLeaving() const { return mLeft; }
    // The fade to black over the whole frame, from the leaving on; null before.
    ScreenFaderCustom* GetFadeOut() const { return mFadeOut.get(); }

private:
    int mUpdates = 0;
    int mShownPercent = -1;
    bool mLeft = false;
    std::unique_ptr<ScreenFaderCustom> mFadeOut;
};

} // namespace Brio
