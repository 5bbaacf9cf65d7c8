#pragma once
// One scripted tutorial: named steps, each shown as a dialog and an arrow built from a
// dialog-templates file, and an optional scenario, the ordered actions that show one
// step after another as the game reports the events they wait for. A play screen keeps
// one per day and asks it, as the tutorial gate, whether a game event may happen.
// Depends on libCore (dialogs, controls, texts) and the player manager.
//
// Description file (root element of any name):
//   <Tutorial Templates="Data\...\Templates.xml" Scenario="Data\...\Scenario.xml">
//     <StepName DlgName="..." Text="ID_..." Pos="x y" ArrowName="..." ArrowPos="x y"
//               NoParticle="true" AutoHide="seconds"/>
//   </Tutorial>
// Scenario file: <Scenario start_delay="s" pause_game_play="b">
//   <Action message="event" tutorial="StepName" timeout="s" command="..."/> ...

#include "framework/app/CriticalSection.h"
#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Point.h"
#include "game/objects/TimerCounter.h"

#include <tinyxml.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

// One step: which templates make its dialog and arrow, its text and where they go.
struct TemplateRecord
{
    std::wstring DlgName;
    std::wstring Text;
    IntPoint Pos{-1, -1};
    IntPoint ArrowPos{-1, -1};
    bool autoHide = false;
    bool NoParticle = false;
    int32_t autoHideSeconds = 0;
    std::wstring ArrowName;
};

// One scenario action: it becomes current when its message arrives.
struct ScenarioAction
{
    std::wstring message;
    std::wstring tutorial;
    float timeout = 0.0f;
    std::wstring command;
};

class Tutorial : public CommandHandler
{
public:
    Tutorial();
    ~Tutorial() override;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // The verbs "activate" (step, optional x, y), "deactivate" (step) and "reset".
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    virtual void Detach() { }
    virtual bool LoadByName(const std::wstring& path);
    // False, with a debug line naming the file and what was wrong, when the description,
    // its root or its templates file cannot be read; the tutorial is then left cleared
    // (or, when the description itself cannot be read, unchanged).
    virtual bool Load(const std::string& path);
    // The same for a description already parsed; `path` names it in messages.
    bool LoadDescription(const TiXmlDocument& document, const std::string& path);
    virtual void Clear();
    // Forgets the current player's shown steps; only for a tutorial that remembers them.
    virtual void Reset();
    virtual bool LoadScenario(const std::wstring& path);
    bool ReadScenario(const TiXmlDocument& document, const std::wstring& path);

    bool IsScenarioEmpty() const { return loadedActions.empty(); }
    bool Start();
    bool Notify(const std::wstring& event);
    bool IsCurrentEvent(const std::wstring& event) const;
    // The gate: whether the event is the one the scenario waits for. `passed` are the
    // events already let through whose notices have not arrived: as far as they match
    // the actions ahead in order, the gate looks past them.
    bool IsAwaitedEvent(const std::wstring& event, const std::vector<std::wstring>& passed = {}) const;
    // What the screen's gate lets happen: an awaited event, or the player's own action
    // for an event the screen sent in the player's place (StandIn) and the player has
    // not done yet, so a step that moved on by its time-out never refuses the click it
    // asked for.
    bool IsAllowedEvent(const std::wstring& event, const std::vector<std::wstring>& passed = {}) const;
    // The screen sends `event` in the player's place (a step's time-out): the scenario
    // moves on, and the player may still do it once.
    void StandIn(const std::wstring& event);
    const std::vector<std::wstring>& GetStoodInEvents() const { return stoodIn; }
    bool IsOnlyStepShown() const;
    const std::wstring& GetStepName() const;
    const std::wstring& GetStepEvent() const;
    const std::wstring& GetNextEvent() const;
    bool IsFinished() const { return runningActions.empty(); }
    bool IsLastStep() const { return runningActions.size() == 1; }
    float GetStepTimeout() const;
    const std::wstring& GetStepCommand() const;
    void ShowCurrentStep();
    void HideCurrentStep();
    bool IsActive() const { return active; }
    bool PausesGamePlay() const { return pauseGamePlay; }
    void ClearPauseGamePlay() { pauseGamePlay = false; }
    int32_t GetStartDelay() const { return startDelay; }

    void ShowStep(const std::wstring& name, const std::wstring& closeCommand, int x, int y);
    void ShowTemplate(const std::wstring& name, int x, int y) { ShowStep(name, std::wstring(), x, y); }
    void HideStep(const std::wstring& name);

    bool HasStep(const std::wstring& name) const { return templates.count(name) != 0; }
    const std::map<std::wstring, TemplateRecord>& GetTemplates() const { return templates; }
    const std::vector<ScenarioAction>& GetLoadedActions() const { return loadedActions; }

    // Whether a path from data stays inside the game's folder: relative, no "..", no
    // drive or device part.
    static bool IsConfinedDataPath(const std::wstring& path);

protected:
    // One tick of every auto-hide timer in name order, up to the first that runs out:
    // that popup is hidden by "deactivate_tutorial" and its timer dropped.
    void RunAutoHideTimers();

    std::map<std::wstring, TemplateRecord> templates;
    std::unique_ptr<TiXmlDocument> templatesDocument;
    std::vector<ScenarioAction> loadedActions;
    std::deque<ScenarioAction> runningActions;
    // Events sent in the player's place whose own action has not been done yet, in order.
    std::vector<std::wstring> stoodIn;
    int32_t startDelay = 0;
    bool active = false;
    bool pauseGamePlay = false;
    std::wstring emptyText;
    CriticalSection lock;
    bool remembersPerPlayer = false;
    std::map<std::wstring, TimerCounter> autoHideTimers;
};

// How a screen runs a step's command text: the commands it serves itself, in order,
// and whether the text holds any other command, in which case the whole text is queued
// once at the command registry.
struct StepCommandPlan
{
    std::vector<CommandQueueEntry> local;
    bool queueWhole = false;
};
StepCommandPlan PlanStepCommand(const std::wstring& text);

} // namespace Brio
