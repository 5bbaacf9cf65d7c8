#pragma once
// The dialog side of the progress tests: a private folder the test works in, an
// application whose small screen stacks dialogs the way a scene does, the dialogs
// manager, a recording progress host and one player, "Ann".

#include "framework/app/commands/CommandListener.h"
#include "game/progress/PlayerManager.h"
#include "libCore/GUIDialog.h"
#include "tests/game/progress/RecordingHost.h"
#include "tests/libCore/DialogTestScreen.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Brio {

class ProgressScene : public ::testing::Test
{
protected:
    ProgressScene()
    {
        GetCommandListener().Update(); // nothing an earlier test queued reaches this one
        players.CreatePlayer(L"Ann");
    }
    ~ProgressScene() override
    {
        while (players.GetPlayerCount() > 0)
            players.DeletePlayer(players.GetPlayerAt(0)->GetName());
        GetCommandListener().Update();
    }

    void Write(const std::string& path, const std::string& text)
    {
        const std::filesystem::path target = scratch.path / path;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << text;
    }
    // Runs the queued commands; the dialogs shown and hidden since the last call.
    std::vector<std::wstring> Shown()
    {
        GetCommandListener().Update();
        std::vector<std::wstring> taken;
        taken.swap(screen.shown);
        return taken;
    }
    std::vector<std::wstring> Hidden()
    {
        GetCommandListener().Update();
        std::vector<std::wstring> taken;
        taken.swap(screen.hidden);
        return taken;
    }
    GUIDialog* Dialog(const std::wstring& name) { return dynamic_cast<GUIDialog*>(dialogs.GetDialog(name)); }
    // The command a dialog's button runs when pressed.
    std::wstring PressCommand(const std::wstring& dialog, const std::wstring& button)
    {
        GUIDialog* d = Dialog(dialog);
        Control* control = d ? d->GetControlByName(button) : nullptr;
        if (!control)
            return L"<no button>";
        auto found = control->mCmdMap.find(L"ButtonDepress");
        return found == control->mCmdMap.end() ? std::wstring() : found->second;
    }

    ScratchFolder scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    RecordingHost host;
    DialogTestApp app;
    DialogsManager dialogs;
    DialogTestScreen& screen = *app.screen;
    PlayerManager& players = *GetPlayerManager();
};

} // namespace Brio
