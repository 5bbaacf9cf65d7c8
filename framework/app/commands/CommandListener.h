#pragma once
// The command registry and interpreter. Handlers register command names (the first
// registration of a name wins); senders hand it strings such as
// "hide_dlg(AttractionUnlock);load_screen(ProgressMap)", which it splits into
// commands and dispatches by lower-cased name, either at once or from its queue in
// its next update. Names nobody registered are ignored.
//
// Grammar: commands are separated by ";" outside parentheses; spaces are dropped
// everywhere; the outermost parentheses enclose the argument text, kept verbatim
// (nested commands included) for the handler to split with CommandArgs.

#include "framework/app/CriticalSection.h"
#include "framework/app/commands/CommandHandler.h"
#include "framework/widgets/Widget.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Brio {

struct CommandRecord
{
    CommandHandler* mHandler = nullptr; // not owned
    std::wstring mDescription;          // usage text, as registered
};

struct CommandQueueEntry
{
    std::wstring mName; // as written, not lower-cased
    std::wstring mArgs;
    CommandHandler* mSender = nullptr;
};

struct CommandInfo
{
    std::wstring mName;
    std::wstring mOwner; // the handler's class name
    std::wstring mDescription;
};

// Splits a command string into (name, argument text) entries with null senders.
std::vector<CommandQueueEntry> ParseCommandString(const std::wstring& text);

// A widget so that the widget manager's update runs its queue once per update; it
// draws nothing. While an application object exists the listener sits in its widget
// manager from construction to Shutdown.
class CommandListener : public CommandHandler, public Widget
{
public:
    using CommandMap = std::map<std::wstring, CommandRecord>;

    CommandListener();
    ~CommandListener() override;
    CommandListener(const CommandListener&) = delete;
    CommandListener& operator=(const CommandListener&) = delete;

    void RegisterCommand(const std::wstring& name, CommandHandler* handler, const std::wstring& description = L"");
    void ReplaceCommand(const std::wstring& name, CommandHandler* handler, const std::wstring& description = L"");
    void UnregisterCommand(const std::wstring& name);
    void UnregisterHandler(CommandHandler* handler);
    bool IsCommandRegistered(const std::wstring& name) const;
    // A copy of the record registered under the name, if any.
    std::optional<CommandRecord> FindCommand(const std::wstring& name) const;

    // Runs the commands of the text at once, in order, under the lock. Once the
    // running flag is set (a queue walk, a deferral, or a command that began one)
    // the rest of the text goes to the end of the queue instead.
    void ExecuteCommands(const std::wstring& text, CommandHandler* sender = nullptr);
    // Runs at once, as ExecuteCommands runs the text "name(arg,arg,...)", the one command
    // of that text from its name and arguments as the sender has them, with no text
    // formatted and parsed again: the handler registered for the name gets them split.
    // An argument that text would not keep whole (empty, or holding a space, a comma or
    // a parenthesis), or a name it would not, sends the text itself instead.
    void ExecuteSplitCommand(const std::wstring& name, std::initializer_list<std::wstring_view> args,
        CommandHandler* sender = nullptr);
    // Appends the commands of the text to the queue; safe from any thread.
    void QueueCommands(const std::wstring& text, CommandHandler* sender = nullptr);
    void QueueCommandsNarrow(const std::string& text, CommandHandler* sender = nullptr);
    // Appends the parsed commands of the text to the list; returns its new size.
    static size_t ParseCommands(const std::wstring& text, std::vector<CommandQueueEntry>& list);

    // Runs the queue once per update: commands queued while it runs run in the same
    // walk, after those already waiting. Does nothing while deferring.
    void Update() override;
    // Held across frames by the screen loader: queued commands wait, and a walk of the
    // queue stops at the command that began it, until EndDeferring (from any thread).
    void BeginDeferring() { m_deferred = true; }
    void EndDeferring() { m_deferred = false; }
    bool IsDeferring() const { return m_deferred; }

    // Answers the sender of the command being dispatched, if it gave one.
    void SendResult(int32_t value);

    std::vector<CommandInfo> GetCommandList() const;
    size_t GetCommandCount() const;
    void CopyCommandTable(const CommandListener& other);
    // Empties the command map and leaves the application's widget tree.
    void Shutdown();
    // For the next application of the same process: the names Shutdown emptied whose
    // handlers still live (those made once a process) are served again, unless taken
    // meanwhile.
    void Resume();

    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    // Called by a handler's destructor through the set of live listeners.
    static void ForgetHandlerEverywhere(CommandHandler* handler);

private:
    void ExecuteCommand(const CommandQueueEntry& entry, CommandHandler* sender);
    // The handler registered for the name, lower-cased into `lowered` where it has
    // capitals; null for a name nobody registered.
    CommandHandler* FindHandler(const std::wstring& name, std::wstring& lowered, const std::wstring*& key);
    void ForgetHandler(CommandHandler* handler);

    // Held through ExecuteCommands and while queueing; re-entrant, so handlers may
    // send commands again from the same thread.
    CriticalSection m_lock;
    // Guards the map alone and is never held while a handler runs, so threads that
    // register (the screen loader) cannot deadlock with a handler waiting on them.
    mutable CriticalSection m_mapLock;
    CommandMap m_commands;
    // What Shutdown emptied, less what was unregistered or whose handler went since.
    CommandMap m_dormant;
    std::vector<CommandQueueEntry> m_queue;
    std::vector<CommandQueueEntry> m_batch; // the part of the queue being walked
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_deferred{false};
    CommandHandler* m_currentSender = nullptr;
    std::wstring m_currentName;
};

// The program's one registry, created on first use and destroyed at exit.
CommandListener& GetCommandListener();

} // namespace Brio
