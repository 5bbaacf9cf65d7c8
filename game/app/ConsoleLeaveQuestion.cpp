// The question before a console line leaves the day.
#include "game/app/ConsoleLeaveQuestion.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/app/commands/Console.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/Control.h"
#include "libCore/controls/ControlContainer.h"

#include <algorithm>
#include <iterator>

namespace Brio {

namespace {

const wchar_t kQuestion[] = L"MenuQuitDialog";
const wchar_t kLeaveButton[] = L"mainmenu";
const wchar_t kStayButton[] = L"stay";
const wchar_t kEvent[] = L"ButtonDepress";
// Commands that switch the screen or end the game whatever their arguments.
const wchar_t* const kLeaving[] = {L"load_screen", L"reload_screen", L"load_game_screen", L"load_shop_screen",
    L"exit_game"};
// The day's dialog commands, and the buttons they are given that lead off the day.
const wchar_t* const kDayDialogs[] = {L"intro_dialog", L"success_dialog", L"failed_dialog", L"menu_dialog"};
const wchar_t* const kLeavingButtons[] = {L"mainmenu", L"townscreen", L"progress_screen", L"restart",
    L"post_continue"};
// Far deeper than any command a person types; a bound on the recursion all the same.
constexpr int kMaxNesting = 16;

template <typename List>
bool Holds(const List& list, const std::wstring& name)
{
    return std::find_if(std::begin(list), std::end(list), [&](const wchar_t* item) { return name == item; }) !=
        std::end(list);
}

bool Leaves(const std::wstring& text, int depth)
{
    if (depth > kMaxNesting)
        return false;
    for (const CommandQueueEntry& entry : ParseCommandString(text)) {
        const std::wstring name = WStringToLower(entry.mName);
        if (Holds(kLeaving, name))
            return true;
        CommandArgs args(name, entry.mArgs);
        const std::wstring first = WStringToLower(args.GetArgOrEmpty(0));
        if (name == L"exit_dialog" && first == L"close_game")
            return true;
        if (Holds(kDayDialogs, name) && Holds(kLeavingButtons, first))
            return true;
        // A command's argument may be a command string of its own ("fadein_command(...)").
        for (size_t i = 0; i < args.GetArgCount(); ++i)
            if (Leaves(args.GetArg(i), depth + 1))
                return true;
    }
    return false;
}

Control* Button(ControlContainer* dialog, const wchar_t* name)
{
    return dialog ? dialog->GetControlByName(name) : nullptr;
}

std::wstring Command(Control* button)
{
    if (!button)
        return std::wstring();
    auto it = button->mCmdMap.find(kEvent);
    return it == button->mCmdMap.end() ? std::wstring() : it->second;
}

} // namespace

ConsoleLeaveQuestion::ConsoleLeaveQuestion(std::function<DialogsManager*()> dialogs, std::function<bool()> inDay)
    : mDialogs(std::move(dialogs)), mInDay(std::move(inDay))
{
}

bool ConsoleLeaveQuestion::LeavesTheDay(const std::wstring& text) { return Leaves(text, 0); }

ControlContainer* ConsoleLeaveQuestion::Dialog() const
{
    DialogsManager* dialogs = mDialogs ? mDialogs() : nullptr;
    return dialogs ? dynamic_cast<ControlContainer*>(dialogs->GetDialog(kQuestion)) : nullptr;
}

bool ConsoleLeaveQuestion::MayRun(const std::wstring& line)
{
    if (!mInDay || !mInDay() || !LeavesTheDay(line))
        return true;
    ControlContainer* dialog = Dialog();
    Control* leave = Button(dialog, kLeaveButton);
    Control* stay = Button(dialog, kStayButton);
    if (!leave || !stay) {
        // A day without the question cannot ask it; the line runs as it would elsewhere.
        return true;
    }
    if (mAsked != dialog) {
        mAsked = dialog;
        mLeaveCommand = Command(leave);
        mStayCommand = Command(stay);
    }
    mShown = false;
    // The newest line is the one the answer is about.
    ControlContainer::SetMapEntry(leave->mCmdMap, kEvent, std::wstring(L"hide_dlg(") + kQuestion + L");" + line);
    ControlContainer::SetMapEntry(stay->mCmdMap, kEvent, std::wstring(L"hide_dlg(") + kQuestion + L")");
    if (Console* console = Console::Instance())
        console->Print(L"This leaves the day: answer the question first.");
    GetCommandListener().QueueCommands(std::wstring(L"show_dlg(") + kQuestion + L")");
    return false;
}

void ConsoleLeaveQuestion::Update()
{
    if (!mAsked)
        return;
    DialogsManager* dialogs = mDialogs ? mDialogs() : nullptr;
    if (Dialog() != mAsked) {
        // The dialogs were read again (another screen): nothing of ours is left in them.
        mAsked = nullptr;
        return;
    }
    const bool shown = dialogs && dialogs->IsDialogShown(kQuestion);
    if (shown)
        mShown = true;
    else if (mShown)
        Restore();
}

void ConsoleLeaveQuestion::Restore()
{
    ControlContainer* dialog = mAsked;
    if (Control* leave = Button(dialog, kLeaveButton))
        ControlContainer::SetMapEntry(leave->mCmdMap, kEvent, mLeaveCommand);
    if (Control* stay = Button(dialog, kStayButton))
        ControlContainer::SetMapEntry(stay->mCmdMap, kEvent, mStayCommand);
    mAsked = nullptr;
    mShown = false;
}

} // namespace Brio
