// The save-slot screen: profiles made, chosen, renamed, replaced and deleted, each change
// saved at once.
#include "game/app/screens/SaveSlots.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "game/objects/GameFader.h"
#include "game/progress/PlayerManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUIEdit.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Layer.h"
#include "platform/system/DebugOutput.h"

#include <filesystem>
#include <vector>

namespace Brio {
namespace {

const wchar_t kNameDialog[] = L"CreatePlayer";
const wchar_t kNameEdit[] = L"PlayerName";
const wchar_t kConfirmDialog[] = L"ConfirmSlot";
const wchar_t kUnreadableDialog[] = L"SaveUnreadable";
const wchar_t kDamagedDialog[] = L"SaveDamaged"; // of every screen

const wchar_t* const kCommands[] = {L"saveslots_pick", L"saveslots_new", L"saveslots_rename", L"saveslots_delete",
    L"saveslots_name", L"saveslots_confirm", L"saveslots_play", L"saveslots_back", L"saveslots_fresh_start"};

void Queue(const std::wstring& commands) { GetCommandListener().QueueCommands(commands); }

ControlContainer* Dialog(const wchar_t* name)
{
    DialogsManager* dialogs = GetDialogsManager();
    return dialogs ? dynamic_cast<ControlContainer*>(dialogs->GetDialog(name)) : nullptr;
}

GUIEdit* NameEdit()
{
    ControlContainer* dialog = Dialog(kNameDialog);
    Control* control = dialog ? dialog->GetControlByName(kNameEdit) : nullptr;
    return control ? dynamic_cast<GUIEdit*>(control->mWidget.get()) : nullptr;
}

void SetDialogLabel(const wchar_t* dialogName, const wchar_t* label, const std::wstring& text)
{
    if (ControlContainer* dialog = Dialog(dialogName))
        if (GUILabel* found = ControlContainer::FindGUILabel(dialog, label))
            found->SetTextById(text);
}

// Every profile gets a place of its own on the screen: the one stored with it, else
// the first free one, in the manager's order.
void GivePlaces(PlayerManager& players)
{
    std::vector<bool> taken(SaveSlots::kSlotCount, false);
    std::vector<std::shared_ptr<Player>> placeless;
    for (int i = 0; i < players.GetPlayerCount(); ++i) {
        std::shared_ptr<Player> player = players.GetPlayerAt(static_cast<size_t>(i));
        const int slot = player->GetScreenSlot();
        if (slot >= 0 && slot < SaveSlots::kSlotCount && !taken[static_cast<size_t>(slot)])
            taken[static_cast<size_t>(slot)] = true;
        else
            placeless.push_back(player);
    }
    for (const std::shared_ptr<Player>& player : placeless)
        for (int slot = 0; slot < SaveSlots::kSlotCount; ++slot)
            if (!taken[static_cast<size_t>(slot)]) {
                taken[static_cast<size_t>(slot)] = true;
                player->SetScreenSlot(slot);
                break;
            }
}

// The manager's index of the profile shown in the place, -1 for an empty one.
int ProfileInSlot(PlayerManager* players, int slot)
{
    if (!players || slot < 0)
        return -1;
    for (int i = 0; i < players->GetPlayerCount(); ++i)
        if (players->GetPlayerAt(static_cast<size_t>(i))->GetScreenSlot() == slot)
            return i;
    return -1;
}

int FirstFreeSlot(PlayerManager* players)
{
    for (int slot = 0; slot < SaveSlots::kSlotCount; ++slot)
        if (ProfileInSlot(players, slot) < 0)
            return slot;
    return -1;
}

bool NameCharAllowed(wchar_t c)
{
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
        return true;
    // The accented letters of Latin-1, without the two signs among them.
    if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7)
        return true;
    return c == L' ' || c == L'-' || c == L'\'' || c == L'.' || c == L'_';
}

} // namespace

SaveSlots::SaveSlots() : Screen(L"SaveSlots") {}

void SaveSlots::Update()
{
    // The screen's fade ("fadein_command") and pause run here, as on the play screen.
    if (StepFadeAndPause())
        Screen::Update();
}

std::wstring SaveSlots::CheckName(const std::wstring& name)
{
    if (name.empty())
        return L"Please type a name.";
    if (name.size() > kMaxNameLength)
        return L"A name has at most " + std::to_wstring(kMaxNameLength) + L" characters.";
    for (wchar_t c : name)
        if (!NameCharAllowed(c))
            return L"A name holds letters, digits, spaces, - ' . and _ only.";
    if (name.front() == L' ' || name.back() == L' ')
        return L"A name does not start or end with a space.";
    return std::wstring();
}

void SaveSlots::RegisterCommands()
{
    Screen::RegisterCommands();
    for (const wchar_t* command : kCommands)
        GetCommandListener().RegisterCommand(command, this, L"");
}

void SaveSlots::Activate(WidgetManager* manager)
{
    Screen::Activate(manager);
    PlayerManager* players = GetPlayerManager();
    selected = -1;
    if (players) {
        GivePlaces(*players);
        if (const std::shared_ptr<Player>& current = players->GetCurrentPlayer())
            selected = current->GetScreenSlot();
    }
    Refresh();
    if (players) {
        const std::string kept = players->TakeUnreadableSave();
        if (!kept.empty())
            OfferFreshStart(kept);
    }
}

void SaveSlots::OnCommand(const std::wstring& name, const std::wstring& args)
{
    const CommandArgs parsed(name, args);
    if (name == L"saveslots_pick")
        PickSlot(parsed.GetArgIntOr(0, -1));
    else if (name == L"saveslots_new")
        AskConfirmation(Pending::Overwrite);
    else if (name == L"saveslots_rename")
        AskName(Pending::Rename);
    else if (name == L"saveslots_delete")
        AskConfirmation(Pending::Delete);
    else if (name == L"saveslots_name")
        AnswerName(WStringToLower(parsed.GetArg(0)) == L"ok");
    else if (name == L"saveslots_confirm")
        AnswerConfirmation(WStringToLower(parsed.GetArg(0)) == L"yes");
    else if (name == L"saveslots_play")
        Play();
    else if (name == L"saveslots_back")
        Queue(L"fadein_command(load_screen(MainMenu))");
    else if (name == L"saveslots_fresh_start") {
        Queue(std::wstring(L"hide_dlg(") + kUnreadableDialog + L")");
        PlayerManager* players = GetPlayerManager();
        if (players && players->GetPlayerCount() < kSlotCount) {
            selected = FirstFreeSlot(players);
            AskName(Pending::Make);
        }
    } else
        Screen::OnCommand(name, args);
}

GUIButton* SaveSlots::Button(const std::wstring& name) const
{
    Layer* layer = GetLayer(L"");
    return layer ? ControlContainer::FindGUIButton(layer, name) : nullptr;
}

GUILabel* SaveSlots::Label(const std::wstring& name) const
{
    Layer* layer = GetLayer(L"");
    return layer ? ControlContainer::FindGUILabel(layer, name) : nullptr;
}

std::wstring SaveSlots::SelectedName() const
{
    PlayerManager* players = GetPlayerManager();
    const int index = ProfileInSlot(players, selected);
    std::shared_ptr<Player> player = index >= 0 ? players->GetPlayerAt(static_cast<size_t>(index)) : nullptr;
    return player ? player->GetName() : std::wstring();
}

void SaveSlots::Refresh()
{
    PlayerManager* players = GetPlayerManager();
    if (players)
        GivePlaces(*players);
    if (ProfileInSlot(players, selected) < 0)
        selected = -1;
    for (int i = 0; i < kSlotCount; ++i) {
        const int index = ProfileInSlot(players, i);
        std::shared_ptr<Player> player = index >= 0 ? players->GetPlayerAt(static_cast<size_t>(index)) : nullptr;
        std::wstring caption;
        std::wstring title = L"Empty slot";
        if (player) {
            title = i == selected ? L"* " + player->GetName() + L" *" : player->GetName();
            caption = player->GetSaveSlotCaption(-1).second;
            if (caption.empty())
                caption = L"New baker, no day played yet";
        }
        if (GUIButton* button = Button(L"slot_" + std::to_wstring(i)))
            button->SetTextById(title);
        if (GUILabel* label = Label(L"caption_" + std::to_wstring(i)))
            label->SetTextById(caption);
    }
    const bool chosen = selected >= 0;
    for (const wchar_t* name : {L"play", L"rename", L"delete", L"new"})
        if (GUIButton* button = Button(name))
            button->SetDisabled(!chosen);
    MarkDirty();
}

void SaveSlots::PickSlot(int slot)
{
    PlayerManager* players = GetPlayerManager();
    if (!players || slot < 0 || slot >= kSlotCount)
        return;
    GivePlaces(*players);
    if (ProfileInSlot(players, slot) < 0) {
        // An empty slot: the new baker goes there. Nothing is marked before the name
        // is given, so a cancelled name leaves the slot as it was.
        selected = -1;
        Refresh();
        makeSlot = slot;
        AskName(Pending::Make);
        return;
    }
    selected = slot;
    Refresh();
}

void SaveSlots::AskName(Pending mode)
{
    const std::wstring current = SelectedName();
    if ((mode == Pending::Rename || mode == Pending::Overwrite) && current.empty())
        return;
    if (mode != Pending::Overwrite)
        target = mode == Pending::Rename ? current : std::wstring();
    if (mode != Pending::Make)
        makeSlot = -1;
    pending = mode;
    const wchar_t* title = mode == Pending::Rename ? L"A new name for " : L"Your name, baker";
    SetDialogLabel(kNameDialog, L"title", mode == Pending::Rename ? title + target : std::wstring(title));
    SetNameError(std::wstring());
    if (GUIEdit* edit = NameEdit()) {
        edit->mMaxChars = static_cast<int>(kMaxNameLength);
        edit->SetText(mode == Pending::Rename ? target : std::wstring());
    }
    Queue(std::wstring(L"show_dlg(") + kNameDialog + L");focus_player_dialog()");
}

void SaveSlots::SetNameError(const std::wstring& text) { SetDialogLabel(kNameDialog, L"name_error", text); }

void SaveSlots::AnswerName(bool ok)
{
    if (!ok) {
        pending = Pending::None;
        Queue(std::wstring(L"hide_dlg(") + kNameDialog + L")");
        return;
    }
    PlayerManager* players = GetPlayerManager();
    GUIEdit* edit = NameEdit();
    // The dialog opened by the player manager's own "check_no_players" makes a player.
    if (pending == Pending::None) {
        pending = Pending::Make;
        target.clear();
        makeSlot = -1;
    }
    if (!players || !edit || pending == Pending::Delete)
        return;
    const std::wstring name = edit->mString;
    std::wstring why = CheckName(name);
    // Only the player being renamed or replaced may already have the name.
    if (why.empty() && players->HasPlayerNamed(name) && name != target)
        why = L"There is a baker of that name already.";
    if (why.empty() && pending == Pending::Make && players->GetPlayerCount() >= players->GetMaxPlayers())
        why = L"Every slot is taken.";
    if (!why.empty()) {
        SetNameError(why);
        return;
    }
    switch (pending) {
    case Pending::Make: {
        // The slot clicked, when it is still free; else the first free one.
        const int slot = ProfileInSlot(players, makeSlot) < 0 && makeSlot >= 0 ? makeSlot : FirstFreeSlot(players);
        if (players->CreatePlayer(name) == PlayerManager::kOk) {
            players->GetCurrentPlayer()->SetScreenSlot(slot);
            selected = slot;
        }
        break;
    }
    case Pending::Rename: {
        // The manager renames its current player; the current one stays who it was.
        std::shared_ptr<Player> current = players->GetCurrentPlayer();
        if (players->SelectPlayerByName(target) == PlayerManager::kOk)
            players->RenameCurrentPlayer(name);
        if (current && current->GetName() != name)
            players->SelectPlayerByName(current->GetName());
        break;
    }
    case Pending::Overwrite: {
        // The name was checked above, so the new player can always take the place.
        const int slot = selected;
        if (players->DeletePlayer(target) != PlayerManager::kNotFound && players->CreatePlayer(name) == PlayerManager::kOk) {
            players->GetCurrentPlayer()->SetScreenSlot(slot);
            selected = slot;
        }
        break;
    }
    default:
        break;
    }
    pending = Pending::None;
    target.clear();
    makeSlot = -1;
    Queue(std::wstring(L"hide_dlg(") + kNameDialog + L")");
    SaveNow();
    Refresh();
}

void SaveSlots::AskConfirmation(Pending mode)
{
    target = SelectedName();
    if (target.empty())
        return;
    pending = mode;
    SetDialogLabel(kConfirmDialog, L"question",
        mode == Pending::Delete ? L"Delete " + target + L" and all of this baker's progress?"
                                : L"Replace " + target + L" by a new baker? " + target + L"'s progress will be lost.");
    Queue(std::wstring(L"show_dlg(") + kConfirmDialog + L")");
}

void SaveSlots::AnswerConfirmation(bool yes)
{
    Queue(std::wstring(L"hide_dlg(") + kConfirmDialog + L")");
    const Pending asked = pending;
    if (!yes || (asked != Pending::Delete && asked != Pending::Overwrite)) {
        pending = Pending::None;
        return;
    }
    if (asked == Pending::Overwrite) {
        // Nothing is replaced before the new name has been given and checked.
        AskName(Pending::Overwrite);
        return;
    }
    pending = Pending::None;
    PlayerManager* players = GetPlayerManager();
    if (players && players->DeletePlayer(target) != PlayerManager::kNotFound) {
        selected = -1;
        // Saved even when no player is left: the player asked for it.
        SaveNow();
    }
    target.clear();
    Refresh();
}

void SaveSlots::Play()
{
    PlayerManager* players = GetPlayerManager();
    const int index = ProfileInSlot(players, selected);
    if (index < 0 || !players->SelectPlayerAt(static_cast<size_t>(index)))
        return;
    SaveNow();
    Queue(L"fadein_command(load_screen(ProgressMap))");
}

bool SaveSlots::SaveNow()
{
    PlayerManager* players = GetPlayerManager();
    if (players && players->SaveGame())
        return true;
    platform::DebugOutput("The save-slot screen could not save the players\n");
    return false;
}

namespace {

// What the player is told of the save the last load kept aside as `keptAs`.
std::wstring DamagedSaveMessage(const std::string& keptAs)
{
    PlayerManager* players = GetPlayerManager();
    const bool restored = players && !players->HasNoPlayers();
    const std::wstring file = Utf8ToWString(std::filesystem::path(keptAs).filename().string());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(keptAs, error);
    if (std::filesystem::is_directory(status))
        return L"A folder named \"" + file + L"\" stands where your saved game belongs, so nothing can be read or "
               L"saved there. Start with a new baker, and move the folder away to keep your progress.";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        // A pipe, a device or a socket: left alone as a folder is, not kept as a copy.
        return L"\"" + file + L"\", which is not a file, stands where your saved game belongs, so nothing can be "
               L"read or saved there. Start with a new baker, and move it away to keep your progress.";
    return L"Your saved game could not be read whole. It is kept beside the new one as \"" + file + L"\". " +
           (!restored                   ? L"Start afresh with a new baker."
               : players->ReadFromBackup() ? L"Your bakers were taken from the last good copy."
                                           : L"The bakers that could be read from it are back; some of "
                                             L"their progress may be missing.");
}

} // namespace

void SaveSlots::OfferFreshStart(const std::string& keptAs)
{
    SetDialogLabel(kUnreadableDialog, L"message", DamagedSaveMessage(keptAs));
    Queue(std::wstring(L"show_dlg(") + kUnreadableDialog + L")");
}

void SaveSlots::TellDamagedSave()
{
    PlayerManager* players = GetPlayerManager();
    const std::string kept = players ? players->TakeUnreadableSave() : std::string();
    if (kept.empty())
        return;
    SetDialogLabel(kDamagedDialog, L"message", DamagedSaveMessage(kept));
    GetCommandListener().QueueCommands(std::wstring(L"show_dlg(") + kDamagedDialog + L")");
}

} // namespace Brio
