#pragma once
// A line typed into the developer console that would leave the day on show is asked
// about first, with the question the day's menu asks before it leaves
// ("MenuQuitDialog"): its "Leave" runs the line, its "Stay" drops it. Depends on the
// command grammar and the dialogs manager only.

#include <functional>
#include <string>

namespace Brio {

class ControlContainer;
class DialogsManager;

class ConsoleLeaveQuestion
{
public:
    // `dialogs`: the dialogs of the screen on show; `inDay`: whether a day is on show.
    ConsoleLeaveQuestion(std::function<DialogsManager*()> dialogs, std::function<bool()> inDay);

    // Whether the console may run the line now; false when it waits for the answer.
    bool MayRun(const std::wstring& line);
    // Once a frame: when the question has gone, its buttons get their own commands back.
    void Update();

    // Whether any command of the text, nested ones included, leaves the screen or the
    // game (a screen load, a dialog button that leads off the day, the game's end).
    static bool LeavesTheDay(const std::wstring& text);

private:
    ControlContainer* Dialog() const;
    void Restore();

    std::function<DialogsManager*()> mDialogs;
    std::function<bool()> mInDay;
    // The question while it holds a line: the dialog (compared, never kept past its
    // life), whether it has been seen on show, and its buttons' own commands.
    ControlContainer* mAsked = nullptr;
    bool mShown = false;
    std::wstring mLeaveCommand, mStayCommand;
};

} // namespace Brio
