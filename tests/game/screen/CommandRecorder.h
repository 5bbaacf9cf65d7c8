#pragma once
// A command handler for the screen tests that records the commands of the names it
// is given. The registry is the program's one: it keeps what earlier tests left
// queued and the names the program's managers registered (the character manager
// takes "mira_command" at its first use, and a name already held is not taken). So
// the recorder makes that manager first and runs what is still queued, then takes
// the names over, and gives them back to their handlers when it goes; take over
// only names whose handlers outlive it. Depends on the command registry and the
// character manager.
#include "framework/app/commands/CommandListener.h"
#include "game/screen/CharacterManager.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brio {

struct Recorder : CommandHandler
{
    explicit Recorder(std::initializer_list<const wchar_t*> names)
    {
        GetCharacterManager();
        CommandListener& commands = GetCommandListener();
        commands.Update();
        for (const wchar_t* name : names) {
            taken.emplace_back(name, commands.FindCommand(name));
            commands.ReplaceCommand(name, this);
        }
    }
    ~Recorder() override
    {
        CommandListener& commands = GetCommandListener();
        commands.UnregisterHandler(this);
        for (const auto& [name, record] : taken)
            if (record)
                commands.RegisterCommand(name, record->mHandler, record->mDescription);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void OnCommand(const std::wstring& name, const std::wstring& args) override { got.push_back(name + L"(" + args + L")"); }
    // Runs what was queued so far and hands back what arrived.
    std::vector<std::wstring> Take()
    {
        GetCommandListener().Update();
        auto out = std::move(got);
        got.clear();
        return out;
    }

    std::vector<std::wstring> got;

private:
    std::vector<std::pair<std::wstring, std::optional<CommandRecord>>> taken;
};

} // namespace Brio
