#pragma once
// The level screen the game plays: a play screen named "Bakery" (or after another
// location with a screen folder of its own) on which a click on the floor walks the
// heroine there, under the day's own character.

#include "game/screen/TPSGameScreen.h"

#include <string>

namespace Brio {

class Bakery : public TPSGameScreen
{
public:
    explicit Bakery(const std::wstring& screenName = L"Bakery");

    void Draw(Graphics* g) override { Screen::Draw(g); }
    void Update() override;
    void KeyDown(int) override {}
    void Deactivate() override;
    // The play screen's, then the heroine loaded again under the day's character (the
    // screen's name when it has none); a heroine that loads under neither refuses the day.
    void InitScreen() override;
    // The play screen's, then the day's main character is taken.
    void PrepareDay() override;
    void ShowDailySpecial() override;
    void CloseLevel() override { TPSGameScreen::CloseLevel(); }
    void ReplayHeldPress() override { WalkHeroineTo(); }
    virtual bool CloseDecorationDialog();

    // The held press reaches the scene; on the floor (not a customer, a station, a
    // bubble, the break meter or money) and below a triple click she walks there.
    void WalkHeroineTo();
    const std::wstring& GetMainCharacter() const { return mainCharacter; }

protected:
    // The day's character (or the screen's name) is loaded after the play screen's try.
    bool LoadsHeroineNext() const override { return true; }

private:
    std::wstring mainCharacter;
};

} // namespace Brio
