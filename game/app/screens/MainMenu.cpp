// The main menu's buttons.
#include "game/app/screens/MainMenu.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "game/objects/GameFader.h"
#include "game/progress/HSDB.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/scenes/Layer.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

namespace Brio {

namespace {

const char kDialogFile[] = "Data/Resources/Dialogs/MainMenu.xml";

bool HasCurrentPlayer()
{
    PlayerManager* players = GetPlayerManager();
    return players && players->GetCurrentPlayer() != nullptr;
}

std::wstring LoadCommand(const wchar_t* screen) { return L"fadein_command(load_screen(" + std::wstring(screen) + L"))"; }

// The baker's town map; past a place's first day with its way on through that place's
// shop, as the map is left after a day, so a new start of the program does not skip it.
std::wstring ContinueCommand()
{
    PlayerManager* players = GetPlayerManager();
    LevelManager* levels = GetLevelManager();
    if (!players || !levels || players->GetCurrentSublevelId() <= 1)
        return LoadCommand(L"ProgressMap");
    const std::wstring place = levels->GetLevelName(players->GetCurrentLocationId());
    const std::wstring& shop = levels->GetShopByLevelName(place);
    // Both go into a command: a name that could break out of it is not used.
    const auto plain = [](const std::wstring& text) {
        return !text.empty() && text.find_first_of(L"(),;") == std::wstring::npos;
    };
    if (!plain(place) || !plain(shop))
        return LoadCommand(L"ProgressMap");
    return L"fadein_command(load_screen(ProgressMap," + place + L",Continue," + shop + L"))";
}

} // namespace

const std::vector<std::wstring>& MainMenu::RequiredDialogs()
{
    static const std::vector<std::wstring> names = {L"ExitDialog", L"OptionsDialog", L"HighScoreDialog"};
    return names;
}

MainMenu::MainMenu() : Screen(L"MainMenu") {}

void MainMenu::Activate(WidgetManager* manager)
{
    RegisterCommands();
    AScene::Activate(manager);
    // The high-score table registers its dialog's commands when it is first made.
    GetHSDB();
    const bool player = HasCurrentPlayer();
    for (const std::wstring& layerName : {std::wstring(L"Menu"), std::wstring()})
        if (GUIButton* button = ControlContainer::FindGUIButton(GetLayer(layerName), L"continue")) {
            button->SetVisible(player);
            break;
        }
    DialogsManager* dialogs = GetDialogsManager();
    std::wstring missing;
    for (const std::wstring& name : RequiredDialogs())
        if (!dialogs || !dialogs->GetDialog(name))
            missing += (missing.empty() ? L"" : L", ") + name;
    if (!missing.empty()) {
        const std::string text = std::string(kDialogFile) + ": the main menu's dialogs " + WStringToString(missing) +
            " are missing; their buttons do nothing";
        platform::ShowMessageBox("Bakery", text, platform::MessageBoxKind::Error);
    }
}

void MainMenu::Update()
{
    if (gameFader)
        gameFader->Update();
    Screen::Update();
}

void MainMenu::RegisterCommands()
{
    Screen::RegisterCommands();
    GetCommandListener().RegisterCommand(L"main_menu", this, L"main_menu(continue|new_game|options|trophies|high_scores|quit)");
}

std::wstring MainMenu::CommandFor(const std::wstring& button) const
{
    const std::wstring name = WStringToLower(button);
    if (name == L"continue")
        return HasCurrentPlayer() ? ContinueCommand() : LoadCommand(L"SaveSlots");
    if (name == L"new_game")
        return LoadCommand(L"SaveSlots");
    if (name == L"trophies")
        return LoadCommand(L"TrophyRoom");
    if (name == L"options")
        return L"show_dlg(OptionsDialog)";
    if (name == L"high_scores")
        return L"show_high_score_dialog";
    if (name == L"quit")
        return L"show_dlg(ExitDialog)";
    return std::wstring();
}

void MainMenu::OnCommand(const std::wstring& name, const std::wstring& args)
{
    if (name != L"main_menu") {
        Screen::OnCommand(name, args);
        return;
    }
    const CommandArgs call(name, args);
    const std::wstring command = call.HasNoArgs() ? std::wstring() : CommandFor(call.GetArg(0));
    if (command.empty()) {
        platform::DebugOutput("main_menu: no button \"" + WStringToString(call.HasNoArgs() ? L"" : call.GetArg(0)) +
            "\"\n");
        return;
    }
    // One change of screen at a time: a second click while the fade runs is dropped.
    const bool changesScreen = command.find(L"load_screen") != std::wstring::npos;
    if (mLeaving)
        return;
    if (changesScreen)
        mLeaving = true;
    GetCommandListener().QueueCommands(command);
}

} // namespace Brio
