#pragma once
// Records the commands that reach the registry, as "name(args)", once its queue runs.

#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/CommandListener.h"

#include <string>
#include <vector>

namespace Brio {

struct CommandLog : CommandHandler
{
    std::vector<std::wstring> commands;
    explicit CommandLog(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* name : names)
            GetCommandListener().RegisterCommand(name, this);
    }
    ~CommandLog() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override
    {
        commands.push_back(name + L"(" + args + L")");
    }
    // Runs the queue and hands back what arrived since the last call.
    std::vector<std::wstring> Take()
    {
        GetCommandListener().Update();
        std::vector<std::wstring> taken;
        taken.swap(commands);
        return taken;
    }
};

} // namespace Brio
