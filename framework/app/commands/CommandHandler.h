#pragma once
// The receiving side of the command language: an object registers its command names
// at a CommandListener and is called with each command sent to one of them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Brio {

class CommandHandler
{
public:
    CommandHandler() = default;
    // A copy is a new receiver: it is registered nowhere until it registers itself.
    CommandHandler(const CommandHandler&) {}
    CommandHandler& operator=(const CommandHandler&) { return *this; }

    // name is the command name lower-cased; args is the text between its outermost
    // parentheses, spaces removed (split it with CommandArgs).
    virtual void OnCommand(const std::wstring& name, const std::wstring& args) = 0;
    // The same call with its arguments split already, as CommandArgs would split the
    // text (CommandListener::ExecuteSplitCommand): none is empty or holds a space, a
    // comma or a parenthesis. By default they are joined into that text for OnCommand.
    virtual void OnSplitCommand(const std::wstring& name, const std::wstring_view* args, size_t count);
    // The answer a receiver sends back with CommandListener::SendResult; name is the
    // command as the sender wrote it.
    virtual void OnCommandResult(int32_t value, const std::wstring& name);

protected:
    // Split arguments joined into the argument text they were split from.
    static std::wstring JoinArguments(const std::wstring_view* args, size_t count);
    // Removes every registration of this handler from every listener, so that no
    // command can reach a destroyed receiver.
    virtual ~CommandHandler();
};

} // namespace Brio
