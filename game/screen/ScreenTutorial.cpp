// The screen's side of a day's scripted tutorial: it creates the one Tutorial, starts
// its scenario at once or after the start delay, hands it the game's events, arms each
// step's time-out, runs each step's command (the scripted mouse among them) and stops
// and deletes it at the end. Depends on game/progress for the Tutorial itself.
#include "game/screen/Screen.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/progress/Sublevel.h"
#include "game/progress/Tutorial.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/scenes/Layer.h"

#include <algorithm>

namespace Brio {

namespace {

void Queue(const std::wstring& text)
{
    GetCommandListener().QueueCommands(text, nullptr);
}

// An event that holds command syntax would make "tutorial_notify(...)" run other commands.
bool IsPlainEvent(const std::wstring& event)
{
    return event.find_first_of(L";(),") == std::wstring::npos;
}

enum class ScriptedMouse { Move, Down, Up };

} // namespace

bool Screen::IsEventAllowed(const std::wstring& event) const
{
    return tutorial && !tutorial->IsFinished() && tutorial->IsAllowedEvent(event, tutorialEventsLetThrough);
}

bool Screen::CheckTutorialEvent(const std::wstring& event) const
{
    if (!tutorialActive)
        return true;
    if (!IsEventAllowed(event))
        return false;
    if (std::find(tutorialEventsLetThrough.begin(), tutorialEventsLetThrough.end(), event) ==
        tutorialEventsLetThrough.end())
        tutorialEventsLetThrough.push_back(event);
    return true;
}

// While a tutorial runs the scene offers "skip_tutorial" in place of "Menu".
static void ShowTutorialButtons(Layer* layer, bool tutorialOn)
{
    if (!layer)
        return;
    if (GUIButton* skip = ControlContainer::FindGUIButton(layer, L"skip_tutorial"))
        skip->SetVisible(tutorialOn);
    if (GUIButton* menu = ControlContainer::FindGUIButton(layer, L"Menu"))
        menu->SetVisible(!tutorialOn);
}

bool Screen::StartTutorialSystem(const std::wstring& configuration)
{
    if (tutorial || replayMode)
        return false; // one tutorial a screen; a replayed day has none
    if (!Tutorial::IsConfinedDataPath(configuration)) {
        OutputDebugStrF(L"Screen \"%s\": tutorial \"%s\" refused: not a path inside the data folder\n",
            GetName().c_str(), configuration.c_str());
        return false;
    }
    tutorial = std::make_unique<Tutorial>();
    if (tutorial->LoadByName(configuration))
        tutorialActive = true;
    if (tutorial->IsScenarioEmpty()) {
        tutorial.reset();
        tutorialActive = false;
        return false;
    }
    const int32_t delay = tutorial->GetStartDelay();
    if (delay == 0) {
        StartTutorial();
        return true;
    }
    tutorialStartTimer.mCallback = [this] { StartTutorial(); };
    if (delay > 0)
        tutorialStartTimer.SetDuration(static_cast<float>(delay));
    tutorialStartTimer.mValue = 0.0f;
    tutorialStartTimer.Start(Timeline::Up);
    return true;
}

void Screen::StartTutorial()
{
    if (!tutorial || tutorial->IsScenarioEmpty() || tutorial->IsActive())
        return;
    tutorialStartTimer.Stop();
    tutorial->Start();
    tutorialStepTimer.mCallback = [this] { OnTutorialStepTimeout(); };
    ArmTutorialStep();
    ShowTutorialButtons(GetLayer(L""), true);
}

void Screen::ArmTutorialStep()
{
    if (!tutorial)
        return;
    const float timeout = tutorial->GetStepTimeout();
    if (timeout > 0.0f) {
        tutorialStepTimer.SetDuration(timeout);
        tutorialStepTimer.mValue = 0.0f;
        tutorialStepTimer.Start(Timeline::Up);
    } else if (timeout < 0.0f) {
        tutorialStepTimer.mValue = 0.0f;
        tutorialStepTimer.Start(Timeline::Up);
    } else {
        // A step without a time-out waits for the player: the time left of the step
        // before must not move it on.
        tutorialStepTimer.Stop();
    }
    const std::wstring command = tutorial->GetStepCommand();
    if (!command.empty())
        RunTutorialStepCommand(command);
}

bool Screen::OnTutorialStepTimeout()
{
    if (!tutorial || tutorial->IsFinished())
        return false;
    const std::wstring next = tutorial->GetNextEvent();
    if (!next.empty()) {
        if (!IsPlainEvent(next)) {
            OutputDebugStrF(L"Screen \"%s\": tutorial event \"%s\" not sent: it holds command syntax\n",
                GetName().c_str(), next.c_str());
            return false;
        }
        // The step moves on as if the player had done it; the player still may.
        tutorial->StandIn(next);
        Queue(L"tutorial_notify(" + next + L")");
        return true;
    }
    if (tutorial->IsLastStep()) {
        Queue(L"deactivate_tutorial_system");
        return true;
    }
    return false;
}

void Screen::StopTutorialSystem()
{
    if (tutorial) {
        if (tutorial->PausesGamePlay()) {
            ShowDailySpecial();
            tutorial->ClearPauseGamePlay();
        }
        tutorial->HideCurrentStep();
        tutorial.reset();
    }
    tutorialStepTimer.Stop();
    tutorialStartTimer.Stop();
    tutorialActive = false;
    ownCursor = false;
    ownCursorImage = nullptr;
    ownCursorNumber = 0;
    ShowTutorialButtons(GetLayer(L""), false);
    Queue(L"hide_dlg(TranparentLocker)");
}

void Screen::OnTutorialNotify(const std::wstring& event)
{
    if (!tutorial)
        return;
    if (tutorialActive && !tutorial->IsActive())
        StartTutorial(); // the event came before the start delay ran out
    lastTutorialEvent = event;
    const auto passed = std::find(tutorialEventsLetThrough.begin(), tutorialEventsLetThrough.end(), event);
    if (passed != tutorialEventsLetThrough.end())
        tutorialEventsLetThrough.erase(tutorialEventsLetThrough.begin(), passed + 1);
    if (!tutorial->Notify(event))
        return;
    ArmTutorialStep();
    if (tutorial && tutorial->IsFinished()) {
        tutorialActive = false;
        Queue(L"deactivate_tutorial_system");
    }
}

std::wstring Screen::DayTutorialConfig() const
{
    if (!sublevel)
        return std::wstring();
    return shopScreen ? sublevel->GetTutorialConfigShop() : sublevel->GetTutorialConfig();
}

// A scripted mouse event reaches the widget under the point as if the locker dialog
// were not there; without the locker or a widget below it, the normal input path.
static void SendScriptedMouse(WidgetManager* manager, ScriptedMouse kind, int x, int y)
{
    if (!manager)
        return;
    DialogsManager* dialogs = GetDialogsManager();
    Widget* locker = dialogs ? dialogs->GetDialog(L"TranparentLocker") : nullptr;
    int localX = x, localY = y;
    Widget* target = locker ? manager->GetWidgetAtBelow(locker, x, y, &localX, &localY) : nullptr;
    if (!target) {
        if (kind == ScriptedMouse::Move)
            manager->MouseMove(x, y);
        else if (kind == ScriptedMouse::Down)
            manager->MouseDown(x, y, 1);
        else
            manager->MouseUp(x, y, 1);
        return;
    }
    if (kind == ScriptedMouse::Move) {
        // The top-level widget holding the target; everything drawn after it loses the hover.
        Widget* top = target;
        while (top->mParent && top->mParent != manager)
            top = static_cast<Widget*>(top->mParent);
        auto at = std::find(manager->mWidgets.begin(), manager->mWidgets.end(), top);
        if (at != manager->mWidgets.end()) {
            const std::vector<Widget*> above(std::next(at), manager->mWidgets.end());
            for (Widget* widget : above) {
                if (widget->mVisible && widget->mMouseVisible) {
                    widget->mIsOver = false;
                    widget->MouseLeave();
                }
            }
        }
        target->mIsOver = true;
        target->MouseEnter();
        target->MouseMove(localX, localY);
    } else if (kind == ScriptedMouse::Down) {
        target->mIsOver = true;
        target->MouseDownClicks(localX, localY, 1);
    } else {
        target->mIsOver = true;
        target->MouseUpClicks(localX, localY, 1);
    }
}

void Screen::RunTutorialStepCommand(const std::wstring& text)
{
    const StepCommandPlan plan = PlanStepCommand(text);
    for (const CommandQueueEntry& entry : plan.local) {
        const std::wstring name = WStringToLower(entry.mName);
        const CommandArgs args(name, entry.mArgs);
        const int x = args.GetArgInt(0), y = args.GetArgInt(1);
        const int appCursor = gBrioAppBase ? gBrioAppBase->GetCursor() : 0;
        if (name == L"start_game_play") {
            if (tutorial && tutorial->PausesGamePlay()) {
                ShowDailySpecial();
                tutorial->ClearPauseGamePlay();
            }
        } else if (name == L"break_tutorial") {
            tutorialActive = false;
            Queue(L"deactivate_tutorial_system");
        } else if (name == L"lock_mouse_events") {
            Queue(L"show_dlg(TranparentLocker)");
            if (gBrioAppBase)
                gBrioAppBase->SetCursor(0);
        } else if (name == L"unlock_mouse_events") {
            Queue(L"hide_dlg(TranparentLocker)");
        } else if (name == L"show_mouse_events") {
            ownCursor = true;
            SetCursor(appCursor);
        } else if (name == L"hide_mouse_events") {
            ownCursor = false;
            SetCursor(appCursor);
        } else if (name == L"mouse_move") {
            ownCursorX = x;
            ownCursorY = y;
            SendScriptedMouse(mWidgetManager, ScriptedMouse::Move, x, y);
        } else if (name == L"mouse_click") {
            SetCursor(12);
            ownCursorX = x;
            ownCursorY = y;
            SendScriptedMouse(mWidgetManager, ScriptedMouse::Down, x, y);
            SendScriptedMouse(mWidgetManager, ScriptedMouse::Up, x, y);
        } else if (name == L"mouse_drag") {
            SetCursor(2);
            ownCursorX = x;
            ownCursorY = y;
            MouseDrag(x, y);
        } else if (name == L"mouse_down") {
            SetCursor(2);
            ownCursorX = x;
            ownCursorY = y;
            SendScriptedMouse(mWidgetManager, ScriptedMouse::Down, x, y);
        } else if (name == L"mouse_up") {
            SetCursor(1);
            ownCursorX = x;
            ownCursorY = y;
            SendScriptedMouse(mWidgetManager, ScriptedMouse::Up, x, y);
        } else if (name == L"set_cash") {
            cash = static_cast<float>(x);
            cashDirty = true;
        }
    }
    if (plan.queueWhole)
        Queue(text);
}

} // namespace Brio
