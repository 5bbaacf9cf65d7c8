#include "libCore/ScriptDepot.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

bool ScriptDepot::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    mEvents.clear();
    for (const TiXmlElement* event = element->FirstChildElement(); event; event = event->NextSiblingElement()) {
        std::vector<ScriptCommand> commands;
        for (const TiXmlElement* cmd = event->FirstChildElement("Cmd"); cmd; cmd = cmd->NextSiblingElement("Cmd")) {
            ScriptCommand command;
            ReadXmlWStringText(cmd, command.mCommand);
            if (command.mCommand.empty())
                continue;
            command.mAlways = ReadXmlBool(cmd, L"always", false);
            commands.push_back(std::move(command));
        }
        if (!commands.empty())
            mEvents[StringToWString(event->ValueStr())] = std::move(commands);
    }
    return true;
}

void ScriptDepot::RunCommands(const std::wstring& event, bool onlyAlways, bool runNow)
{
    auto it = mEvents.find(event);
    if (it == mEvents.end())
        return;
    // A command may change the depot; run from a copy.
    const std::vector<ScriptCommand> commands = it->second;
    for (const ScriptCommand& command : commands) {
        if (onlyAlways && !command.mAlways)
            continue;
        if (runNow)
            GetCommandListener().ExecuteCommands(command.mCommand);
        else
            GetCommandListener().QueueCommands(command.mCommand);
    }
}

void ScriptDepot::AddCommand(const std::wstring& event, bool always, const std::wstring& command)
{
    mEvents[event].push_back(ScriptCommand{always, command});
}

} // namespace Brio
