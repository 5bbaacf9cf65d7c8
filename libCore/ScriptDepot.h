#pragma once
// Named lists of text commands read from a "Commands" element: events raised by a
// scene or dialog run their commands at once or queue them. Depends on
// framework/app/commands.

#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

struct ScriptCommand
{
    bool mAlways = false; // still runs when only the "always" commands are asked for
    std::wstring mCommand;
};

class ScriptDepot
{
public:
    virtual ~ScriptDepot() = default;

    // Empties the events, then reads them; false (nothing read) for a null element.
    bool Load(const TiXmlElement* element);
    void RunCommands(const std::wstring& event, bool onlyAlways, bool runNow);
    // At once.
    virtual void RunEvent(const std::wstring& event) { RunCommands(event, false, true); }
    // Queued for the registry's next update.
    virtual void RunEventAlt(const std::wstring& event) { RunCommands(event, false, false); }
    virtual void AddCommand(const std::wstring& event, bool always, const std::wstring& command);

    std::map<std::wstring, std::vector<ScriptCommand>> mEvents;
};

} // namespace Brio
