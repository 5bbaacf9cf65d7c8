#include "framework/app/commands/CommandListener.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace Brio {

namespace {

// Every listener alive, so that a handler's destructor reaches all that may know it.
// Never destroyed: handlers that outlive static destruction order must still find it.
struct LiveListeners
{
    std::mutex mutex;
    std::vector<CommandListener*> listeners;
};

LiveListeners& Live()
{
    static LiveListeners* live = new LiveListeners;
    return *live;
}

std::wstring ClassNameOf(const CommandHandler& handler)
{
    const char* mangled = typeid(handler).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return StringToWString(status == 0 && plain ? plain.get() : mangled);
}

} // namespace

void CommandHandler::OnCommandResult(int32_t, const std::wstring&) {}

std::wstring CommandHandler::JoinArguments(const std::wstring_view* args, size_t count)
{
    std::wstring text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += L',';
        text.append(args[i]);
    }
    return text;
}

void CommandHandler::OnSplitCommand(const std::wstring& name, const std::wstring_view* args, size_t count)
{
    OnCommand(name, JoinArguments(args, count));
}

CommandHandler::~CommandHandler() { CommandListener::ForgetHandlerEverywhere(this); }

std::vector<CommandQueueEntry> ParseCommandString(const std::wstring& text)
{
    std::vector<CommandQueueEntry> entries;
    entries.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), L';')) + 1);
    CommandQueueEntry current;
    bool inArgs = false;
    long depth = 0;
    const size_t n = text.size();
    for (size_t i = SkipCommandSpaces(text, 0); i < n; i = SkipCommandSpaces(text, i)) {
        wchar_t c = text[i];
        if (!inArgs) {
            if (c == L'(') {
                ++depth;
                inArgs = true;
                ++i;
            } else if (c == L';') {
                entries.push_back(std::move(current));
                current = CommandQueueEntry();
                ++i;
            } else {
                // Plain name characters go in as one run.
                size_t run = i;
                while (run < n && text[run] != L' ' && text[run] != L'(' && text[run] != L';')
                    ++run;
                current.mName.append(text, i, run - i);
                i = run;
            }
            continue;
        }
        if (c == L'(') {
            if (depth > 0)
                current.mArgs += c;
            ++depth;
            ++i;
        } else if (c == L')') {
            --depth;
            if (depth < 1)
                inArgs = false;
            else
                current.mArgs += c;
            ++i;
        } else {
            size_t run = i;
            while (run < n && text[run] != L' ' && text[run] != L'(' && text[run] != L')')
                ++run;
            current.mArgs.append(text, i, run - i);
            i = run;
        }
    }
    if (!current.mName.empty())
        entries.push_back(std::move(current));
    return entries;
}

CommandListener::CommandListener()
{
    {
        LiveListeners& live = Live();
        std::lock_guard<std::mutex> guard(live.mutex);
        live.listeners.push_back(this);
    }
    if (gBrioAppBase && gBrioAppBase->mWidgetManager)
        gBrioAppBase->mWidgetManager->AddWidget(this);
    RegisterCommand(L"help", this, L"help(cmd_name)");
    RegisterCommand(L"print_all_cmd", this, L"print_all_cmd");
}

CommandListener::~CommandListener()
{
    {
        LiveListeners& live = Live();
        std::lock_guard<std::mutex> guard(live.mutex);
        live.listeners.erase(std::remove(live.listeners.begin(), live.listeners.end(), this), live.listeners.end());
    }
    Shutdown();
}

void CommandListener::ForgetHandlerEverywhere(CommandHandler* handler)
{
    LiveListeners& live = Live();
    std::lock_guard<std::mutex> guard(live.mutex);
    for (CommandListener* listener : live.listeners)
        listener->ForgetHandler(handler);
}

void CommandListener::ForgetHandler(CommandHandler* handler)
{
    UnregisterHandler(handler);
    if (m_currentSender == handler)
        m_currentSender = nullptr;
}

void CommandListener::RegisterCommand(const std::wstring& name, CommandHandler* handler, const std::wstring& description)
{
    if (!handler || name.empty())
        return;
    ScopedCriticalSection guard(m_mapLock);
    m_commands.emplace(WStringToLower(name), CommandRecord{handler, description});
}

void CommandListener::ReplaceCommand(const std::wstring& name, CommandHandler* handler, const std::wstring& description)
{
    ScopedCriticalSection guard(m_mapLock);
    UnregisterCommand(name);
    RegisterCommand(name, handler, description);
}

void CommandListener::UnregisterCommand(const std::wstring& name)
{
    if (name.empty())
        return;
    ScopedCriticalSection guard(m_mapLock);
    m_commands.erase(WStringToLower(name));
    m_dormant.erase(WStringToLower(name));
}

void CommandListener::UnregisterHandler(CommandHandler* handler)
{
    ScopedCriticalSection guard(m_mapLock);
    for (CommandMap* map : {&m_commands, &m_dormant})
        for (auto it = map->begin(); it != map->end();) {
            if (it->second.mHandler == handler)
                it = map->erase(it);
            else
                ++it;
        }
}

bool CommandListener::IsCommandRegistered(const std::wstring& name) const { return FindCommand(name).has_value(); }

std::optional<CommandRecord> CommandListener::FindCommand(const std::wstring& name) const
{
    if (name.empty())
        return std::nullopt;
    ScopedCriticalSection guard(m_mapLock);
    auto it = m_commands.find(WStringToLower(name));
    if (it == m_commands.end())
        return std::nullopt;
    return it->second;
}

size_t CommandListener::ParseCommands(const std::wstring& text, std::vector<CommandQueueEntry>& list)
{
    for (CommandQueueEntry& entry : ParseCommandString(text))
        list.push_back(std::move(entry));
    return list.size();
}

CommandHandler* CommandListener::FindHandler(const std::wstring& name, std::wstring& lowered, const std::wstring*& key)
{
    // Most names are written in lower case already; only the others need a copy.
    const bool lower = std::none_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'A' && c <= L'Z'; });
    if (!lower)
        lowered = WStringToLower(name);
    key = lower ? &name : &lowered;
    ScopedCriticalSection guard(m_mapLock);
    auto it = m_commands.find(*key);
    return it == m_commands.end() ? nullptr : it->second.mHandler;
}

void CommandListener::ExecuteCommand(const CommandQueueEntry& entry, CommandHandler* sender)
{
    if (entry.mName.empty())
        return;
    std::wstring lowered;
    const std::wstring* name = nullptr;
    CommandHandler* handler = FindHandler(entry.mName, lowered, name);
    if (!handler)
        return;
    m_currentSender = sender;
    m_currentName = entry.mName;
    handler->OnCommand(*name, entry.mArgs);
}

void CommandListener::ExecuteSplitCommand(const std::wstring& name, std::initializer_list<std::wstring_view> args,
    CommandHandler* sender)
{
    // What the parser keeps of a name or an argument as one piece, spaces dropped.
    const auto whole = [](std::wstring_view text, wchar_t breaksToo) {
        for (wchar_t c : text)
            if (c == L' ' || c == L'(' || c == L')' || c == breaksToo)
                return false;
        return !text.empty();
    };
    bool plain = whole(name, L';');
    for (std::wstring_view arg : args)
        plain = plain && whole(arg, L',');
    if (!plain) {
        ExecuteCommands(name + L"(" + CommandHandler::JoinArguments(args.begin(), args.size()) + L")", sender);
        return;
    }
    ScopedCriticalSection guard(m_lock);
    std::wstring lowered;
    const std::wstring* key = nullptr;
    CommandHandler* handler = FindHandler(name, lowered, key);
    if (!handler)
        return;
    m_currentSender = sender;
    m_currentName = name;
    handler->OnSplitCommand(*key, args.begin(), args.size());
}

void CommandListener::ExecuteCommands(const std::wstring& text, CommandHandler* sender)
{
    ScopedCriticalSection guard(m_lock);
    if (text.empty())
        return;
    std::vector<CommandQueueEntry> entries = ParseCommandString(text);
    for (size_t i = 0; i < entries.size(); ++i) {
        ExecuteCommand(entries[i], sender);
        if (m_running || m_deferred) {
            for (size_t k = i + 1; k < entries.size(); ++k) {
                entries[k].mSender = nullptr;
                m_queue.push_back(std::move(entries[k]));
            }
            return;
        }
    }
}

void CommandListener::QueueCommands(const std::wstring& text, CommandHandler* sender)
{
    ScopedCriticalSection guard(m_lock);
    for (CommandQueueEntry& entry : ParseCommandString(text)) {
        entry.mSender = sender;
        m_queue.push_back(std::move(entry));
    }
}

void CommandListener::QueueCommandsNarrow(const std::string& text, CommandHandler* sender)
{
    QueueCommands(StringToWString(text), sender);
}

void CommandListener::Update()
{
    if (m_running || m_deferred)
        return;
    m_running = true;
    // The waiting commands are taken out under the lock and run without it, so the
    // screen loader can queue more meanwhile; whatever arrives during a batch runs
    // in the next batch of the same walk, keeping first-in first-out order.
    for (;;) {
        m_batch.clear();
        {
            ScopedCriticalSection guard(m_lock);
            m_batch.swap(m_queue);
        }
        if (m_batch.empty())
            break;
        for (size_t i = 0; i < m_batch.size(); ++i) {
            ExecuteCommand(m_batch[i], nullptr);
            if (m_deferred) {
                // What the batch still held waits, ahead of anything queued since.
                ScopedCriticalSection guard(m_lock);
                m_queue.insert(m_queue.begin(), std::make_move_iterator(m_batch.begin() + static_cast<std::ptrdiff_t>(i + 1)),
                    std::make_move_iterator(m_batch.end()));
                m_batch.clear();
                m_running = false;
                return;
            }
        }
    }
    m_running = false;
}

void CommandListener::SendResult(int32_t value)
{
    if (m_currentSender)
        m_currentSender->OnCommandResult(value, m_currentName);
}

std::vector<CommandInfo> CommandListener::GetCommandList() const
{
    ScopedCriticalSection guard(m_mapLock);
    std::vector<CommandInfo> list;
    list.reserve(m_commands.size());
    for (const auto& [name, record] : m_commands)
        list.push_back(CommandInfo{name, ClassNameOf(*record.mHandler), record.mDescription});
    return list;
}

size_t CommandListener::GetCommandCount() const
{
    ScopedCriticalSection guard(m_mapLock);
    return m_commands.size();
}

void CommandListener::CopyCommandTable(const CommandListener& other)
{
    if (&other == this)
        return;
    CommandMap copy;
    {
        ScopedCriticalSection guard(other.m_mapLock);
        copy = other.m_commands;
    }
    ScopedCriticalSection guard(m_mapLock);
    m_commands.swap(copy);
}

void CommandListener::Shutdown()
{
    {
        ScopedCriticalSection guard(m_mapLock);
        for (auto& [name, record] : m_commands)
            m_dormant.insert_or_assign(name, record);
        m_commands.clear();
    }
    if (gBrioAppBase && gBrioAppBase->mWidgetManager)
        gBrioAppBase->mWidgetManager->RemoveWidget(this);
}

void CommandListener::Resume()
{
    ScopedCriticalSection guard(m_mapLock);
    for (auto& [name, record] : m_dormant)
        m_commands.emplace(name, record);
    m_dormant.clear();
}

void CommandListener::OnCommand(const std::wstring& name, const std::wstring& args)
{
    // There is no console of record for these; the debug output is where a developer looks.
    if (name == L"help") {
        std::wstring wanted = CommandArgs(name, args).GetArgOrEmpty(0);
        std::optional<CommandRecord> record = FindCommand(wanted);
        const std::wstring& usage = record && !record->mDescription.empty() ? record->mDescription : wanted;
        OutputDebugStrF(L"%s\n", usage.c_str());
    } else if (name == L"print_all_cmd") {
        for (const CommandInfo& info : GetCommandList())
            OutputDebugStrF(L"%s\n", info.mName.c_str());
    }
}

CommandListener& GetCommandListener()
{
    static CommandListener listener;
    return listener;
}

} // namespace Brio
