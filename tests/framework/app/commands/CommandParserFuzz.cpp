// Command strings come from data files and from the console: any text must parse,
// split and dispatch without fault. Each input runs through the parser, the argument
// splitter with every accessor, and a registry whose handlers send their arguments
// back as nested commands, at once and through the queue.
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace Brio;

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class Echo : public CommandHandler
{
public:
    explicit Echo(CommandListener& listener) : m_listener(listener)
    {
        for (const wchar_t* name : {L"fadein_command", L"fadeout_command", L"queue", L"defer", L"served_plus"})
            m_listener.RegisterCommand(name, this, L"");
    }

    void OnCommand(const std::wstring& name, const std::wstring& text) override
    {
        CommandArgs args(name, text);
        for (size_t i = 0; i <= args.ArgCount(); ++i) {
            Require(i == args.ArgCount() || !args.GetArg(i).empty());
            Require(args.GetArg(i).find(L' ') == std::wstring::npos);
            args.GetArgIntOr(i, 1);
            args.GetArgFloatOr(i, 1.0f);
            args.GetArgDoubleOr(i, 1.0);
            args.GetArgBoolOr(i, true);
        }
        if (++m_depth < 4) {
            if (name == L"fadein_command")
                m_listener.ExecuteCommands(args.GetArgOrEmpty(0), this);
            else if (name == L"queue")
                m_listener.QueueCommands(args.GetArgOrEmpty(0));
            else if (name == L"defer")
                m_listener.BeginDeferring();
        }
        --m_depth;
        m_listener.SendResult(1);
    }

private:
    CommandListener& m_listener;
    int m_depth = 0;
};

// Notes what reaches it, as the text path delivers it.
class Log : public CommandHandler
{
public:
    void OnCommand(const std::wstring& name, const std::wstring& text) override { calls += name + L"(" + text + L");"; }
    std::wstring calls;
};

// A command handed over split must reach its handler as its text does, whether the
// listener keeps the arguments split or falls back to that text.
void CheckSplitAgainstText(const CommandQueueEntry& entry)
{
    std::vector<std::wstring> pieces;
    TokenizeCommandArguments(pieces, entry.mArgs);
    // Some pieces as they stand and one raw argument text, to reach the fall-back too.
    std::vector<std::wstring_view> args(pieces.begin(), pieces.begin() + std::min<size_t>(pieces.size(), 3));
    args.push_back(entry.mArgs);
    std::wstring text = entry.mName + L"(";
    for (size_t i = 0; i < args.size(); ++i)
        text.append(i ? L"," : L"").append(args[i]);
    text += L")";
    CommandListener bySplit, byText;
    Log split, whole;
    for (auto [listener, log] : {std::pair{&bySplit, &split}, std::pair{&byText, &whole}}) {
        listener->RegisterCommand(entry.mName, log);
        listener->RegisterCommand(L"x", log);
    }
    byText.ExecuteCommands(text);
    switch (args.size()) {
    case 1: bySplit.ExecuteSplitCommand(entry.mName, {args[0]}); break;
    case 2: bySplit.ExecuteSplitCommand(entry.mName, {args[0], args[1]}); break;
    case 3: bySplit.ExecuteSplitCommand(entry.mName, {args[0], args[1], args[2]}); break;
    default: bySplit.ExecuteSplitCommand(entry.mName, {args[0], args[1], args[2], args[3]}); break;
    }
    Require(split.calls == whole.calls);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Odd-length inputs are read byte by byte (the data files' model); even ones also
    // as 16-bit units, to reach characters above 255.
    std::wstring text;
    if (size % 2 == 1) {
        for (size_t i = 0; i < size; ++i)
            text += static_cast<wchar_t>(data[i]);
    } else {
        for (size_t i = 0; i + 1 < size; i += 2)
            text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    }

    size_t checked = 0;
    for (const CommandQueueEntry& entry : ParseCommandString(text)) {
        Require(entry.mName.find(L' ') == std::wstring::npos);
        Require(entry.mArgs.find(L' ') == std::wstring::npos);
        if (checked++ < 4)
            CheckSplitAgainstText(entry);
    }

    CommandListener listener;
    Echo echo(listener);
    listener.ExecuteCommands(text);
    listener.QueueCommands(text);
    // A "defer" leaves deferral on: end it and walk again.
    for (int i = 0; i < 3; ++i) {
        listener.EndDeferring();
        listener.Update();
    }
    return 0;
}
