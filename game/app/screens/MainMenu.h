#pragma once
// The main menu: continue the current player's game on the town map, a new game
// through the save slots, the options, the trophy room, the high scores and quit. Its
// buttons send "main_menu(<button>)"; every change of screen goes through the screen
// manager with the fade ("fadein_command(load_screen(%s))"), and once one is asked for
// the other buttons wait. Escape and the quit button open the exit dialog (the scene's
// key binding and data). Built on Screen; made by the screen factory as "MainMenu".

#include "game/app/ScreenFactory.h"
#include "game/screen/Screen.h"

#include <string>
#include <vector>

namespace Brio {

class MainMenu : public Screen, public ScreenDummy<MainMenu>
{
public:
    // The dialogs the menu's buttons open, from "Data/Resources/Dialogs/MainMenu.xml".
    static const std::vector<std::wstring>& RequiredDialogs();

    MainMenu();

    // The start music goes on; "continue" shows only when a player is chosen; a dialog
    // the menu needs and does not find is named in a message.
    void Activate(WidgetManager* manager) override;
    void Update() override;
    void RegisterCommands() override;
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    // The command a button sends on, empty for a name the menu does not know.
    std::wstring CommandFor(const std::wstring& button) const;
    bool IsLeaving() const { return mLeaving; }

private:
    bool mLeaving = false;
};

} // namespace Brio
