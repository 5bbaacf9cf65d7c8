#pragma once
// The save-slot screen "SaveSlots": the player manager's profiles in eight slots, each
// with the caption of its progress. A player is made in an empty slot, chosen, renamed,
// deleted, or replaced by a new one; deleting and replacing ask first. Every change is
// saved at once; choosing a player goes on to the town map. When the last start found
// a save file it could not read, the screen says where that file is kept and offers a
// fresh start. Built on Screen; its controls and dialogs are data
// (Screens/SaveSlots/SaveSlots.xml, Dialogs/SaveSlots.xml).

#include "game/app/ScreenFactory.h"
#include "game/screen/Screen.h"

#include <string>

namespace Brio {

class GUIButton;
class GUILabel;

class SaveSlots : public Screen, public ScreenDummy<SaveSlots>
{
public:
    static constexpr int kSlotCount = 8;
    static constexpr size_t kMaxNameLength = 16;

    // What the open dialog will do when the player confirms it.
    enum class Pending { None, Make, Rename, Overwrite, Delete };

    SaveSlots();

    void Activate(WidgetManager* manager) override;
    void Update() override;
    void RegisterCommands() override;
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    // Why the text cannot be a player's name (empty when it can): 1 to kMaxNameLength
    // letters, digits, spaces, '-', '\'', '.' or '_', not starting or ending in a space.
    static std::wstring CheckName(const std::wstring& name);

    // Tells the player, once, of a save the last load put aside (with what came back in
    // its place), in the dialog every screen has. The save-slot screen offers a fresh
    // start instead; any other screen that comes first calls this.
    static void TellDamagedSave();

    // The place on the screen (0 to kSlotCount - 1) chosen, -1 for none.
    int GetSelectedSlot() const { return selected; }
    Pending GetPending() const { return pending; }

private:
    void Refresh();
    void PickSlot(int slot);
    void AskName(Pending mode);
    void AnswerName(bool ok);
    void AskConfirmation(Pending mode);
    void AnswerConfirmation(bool yes);
    void Play();
    void OfferFreshStart(const std::string& keptAs);
    bool SaveNow();
    void SetNameError(const std::wstring& text);
    std::wstring SelectedName() const;
    GUIButton* Button(const std::wstring& name) const;
    GUILabel* Label(const std::wstring& name) const;

    int selected = -1;
    int makeSlot = -1; // the empty place a new baker is being named for
    Pending pending = Pending::None;
    std::wstring target; // the player the pending rename, delete or replacement is about
};

} // namespace Brio
