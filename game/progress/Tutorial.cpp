#include "game/progress/Tutorial.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/ProgressDialogs.h"
#include "libCore/DialogsManager.h"
#include "libCore/GUIDialog.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/TextManager.h"
#include "libCore/Xml/XmlDocument.h"

#include <algorithm>
#include <climits>

namespace Brio {

namespace {

TemplateRecord ReadTemplateRecord(const TiXmlElement& element)
{
    TemplateRecord record;
    ReadXmlWStringNarrow(&element, "DlgName", record.DlgName);
    ReadXmlWStringNarrow(&element, "Text", record.Text);
    ReadXmlPointNarrow(&element, "Pos", record.Pos);
    ReadXmlWStringNarrow(&element, "ArrowName", record.ArrowName);
    ReadXmlPointNarrow(&element, "ArrowPos", record.ArrowPos);
    record.NoParticle = ReadXmlBoolNarrow(&element, "NoParticle", false);
    int seconds = 0;
    if (ReadXmlIntNarrow(&element, "AutoHide", seconds) && seconds > 0) {
        record.autoHide = true;
        record.autoHideSeconds = seconds;
    }
    return record;
}

bool BothPlaced(const IntPoint& p) { return p.mX >= 0 && p.mY >= 0; }

} // namespace

Tutorial::Tutorial() = default;
Tutorial::~Tutorial() = default;

void Tutorial::OnCommand(const std::wstring& name, const std::wstring& args)
{
    const CommandArgs call(name, args);
    if (name == L"activate") {
        if (call.HasNoArgs())
            return;
        const bool placed = call.ArgCountAtLeast(3);
        ShowTemplate(call.GetArg(0), placed ? call.GetArgInt(1) : -1, placed ? call.GetArgInt(2) : -1);
    } else if (name == L"deactivate") {
        if (!call.HasNoArgs())
            HideStep(call.GetArg(0));
    } else if (name == L"reset") {
        Reset();
    }
}

bool Tutorial::IsConfinedDataPath(const std::wstring& path)
{
    if (path.empty() || path[0] == L'/' || path[0] == L'\\' || path.find(L':') != std::wstring::npos)
        return false;
    for (const std::wstring& part : SplitWString(path, L"/\\"))
        if (part == L"..")
            return false;
    return std::none_of(path.begin(), path.end(), [](wchar_t c) { return c < 32; });
}

bool Tutorial::LoadByName(const std::wstring& path) { return Load(WStringToString(path)); }

bool Tutorial::Load(const std::string& path)
{
    TiXmlDocument document;
    if (path.empty() || !LoadXmlDocumentNarrow(path, document)) {
        OutputDebugStrF(L"Tutorial \"%S\": the description cannot be read\n", path.c_str());
        return false;
    }
    return LoadDescription(document, path);
}

bool Tutorial::LoadDescription(const TiXmlDocument& document, const std::string& path)
{
    Clear();
    startDelay = 0;
    active = false;
    autoHideTimers.clear();

    const TiXmlElement* root = document.RootElement();
    if (!root) {
        OutputDebugStrF(L"Tutorial \"%S\": no root element\n", path.c_str());
        return false;
    }
    std::wstring templatesPath;
    ReadXmlWStringNarrow(root, "Templates", templatesPath);
    if (templatesPath.empty()) {
        OutputDebugStrF(L"Tutorial \"%S\": <%S> names no \"Templates\" file\n", path.c_str(), root->Value());
        return false;
    }
    if (!IsConfinedDataPath(templatesPath)) {
        OutputDebugStrF(L"Tutorial \"%S\": the templates file \"%s\" lies outside the game's folder\n",
            path.c_str(), templatesPath.c_str());
        return false;
    }
    auto loaded = std::make_unique<TiXmlDocument>();
    if (!LoadXmlDocument(templatesPath, *loaded)) {
        OutputDebugStrF(L"Tutorial \"%S\": the templates file \"%s\" cannot be read\n", path.c_str(),
            templatesPath.c_str());
        return false;
    }
    templatesDocument = std::move(loaded);

    std::wstring scenario;
    ReadXmlWStringNarrow(root, "Scenario", scenario);
    if (!scenario.empty())
        LoadScenario(scenario);

    for (const TiXmlElement* step = root->FirstChildElement(); step; step = step->NextSiblingElement())
        templates[StringToWString(step->ValueStr())] = ReadTemplateRecord(*step);
    return true;
}

void Tutorial::Clear()
{
    templates.clear();
    loadedActions.clear();
    runningActions.clear();
    stoodIn.clear();
    templatesDocument.reset();
}

void Tutorial::Reset()
{
    if (remembersPerPlayer)
        GetPlayerManager()->ClearTutorials();
}

bool Tutorial::LoadScenario(const std::wstring& path)
{
    if (path.empty())
        return false;
    if (!IsConfinedDataPath(path)) {
        OutputDebugStrF(L"Tutorial scenario \"%s\" lies outside the game's folder\n", path.c_str());
        return false;
    }
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"Tutorial scenario \"%s\": the file cannot be read\n", path.c_str());
        return false;
    }
    return ReadScenario(document, path);
}

bool Tutorial::ReadScenario(const TiXmlDocument& document, const std::wstring& path)
{
    const TiXmlElement* scenario = document.FirstChildElement("Scenario");
    if (!scenario) {
        OutputDebugStrF(L"Tutorial scenario \"%s\": no <Scenario> element\n", path.c_str());
        return false;
    }
    startDelay = 0;
    ReadBoundedXmlNumber(scenario, "start_delay", startDelay, 0, 86400000);
    pauseGamePlay = ReadXmlBoolNarrow(scenario, "pause_game_play", false);

    loadedActions.clear();
    for (const TiXmlElement* a = scenario->FirstChildElement("Action"); a; a = a->NextSiblingElement("Action")) {
        ScenarioAction action;
        ReadXmlWStringNarrow(a, "message", action.message);
        ReadXmlWStringNarrow(a, "tutorial", action.tutorial);
        ReadBoundedXmlNumber(a, "timeout", action.timeout, 0.0f, 86400.0f);
        ReadXmlWStringNarrow(a, "command", action.command);
        if (action.message.empty() && action.command.empty()) {
            OutputDebugStrF(L"Tutorial scenario \"%s\", line %d: an <Action> without \"message\" and "
                            L"\"command\" is skipped\n", path.c_str(), a->Row());
            continue;
        }
        loadedActions.push_back(std::move(action));
    }
    return !loadedActions.empty();
}

bool Tutorial::Start()
{
    if (loadedActions.empty())
        return false;
    active = true;
    runningActions.assign(loadedActions.begin(), loadedActions.end());
    stoodIn.clear();
    ShowCurrentStep();
    return true;
}

bool Tutorial::IsCurrentEvent(const std::wstring& event) const
{
    return !runningActions.empty() && runningActions.front().message == event;
}

bool Tutorial::IsAwaitedEvent(const std::wstring& event, const std::vector<std::wstring>& passed) const
{
    // The first action is the step on show; the event that ends it is its successor's
    // (the last step's own event is the one it awaits).
    if (runningActions.empty())
        return false;
    size_t next = runningActions.size() == 1 ? 0 : 1;
    for (const std::wstring& done : passed) {
        if (next >= runningActions.size() || runningActions[next].message != done)
            break;
        if (done == event)
            return true;
        ++next;
    }
    return next < runningActions.size() && runningActions[next].message == event;
}

bool Tutorial::IsAllowedEvent(const std::wstring& event, const std::vector<std::wstring>& passed) const
{
    if (runningActions.empty())
        return false;
    return IsAwaitedEvent(event, passed) || std::find(stoodIn.begin(), stoodIn.end(), event) != stoodIn.end();
}

void Tutorial::StandIn(const std::wstring& event)
{
    if (!event.empty())
        stoodIn.push_back(event);
}

bool Tutorial::Notify(const std::wstring& event)
{
    if (!IsAwaitedEvent(event)) {
        // The player's own action for an event sent in the player's place: it is done
        // now and lets nothing more through.
        const auto done = std::find(stoodIn.begin(), stoodIn.end(), event);
        if (done != stoodIn.end())
            stoodIn.erase(done);
        return false;
    }
    HideCurrentStep();
    runningActions.pop_front();
    ShowCurrentStep();
    return true;
}

bool Tutorial::IsOnlyStepShown() const
{
    DialogsManager* dialogs = GetDialogsManager();
    if (IsFinished() || !dialogs)
        return false;
    const std::wstring& step = GetStepName();
    return dialogs->AreOnlyTheseShown({step, step + L"_Arrow"});
}

const std::wstring& Tutorial::GetStepName() const
{
    return runningActions.empty() ? emptyText : runningActions.front().tutorial;
}

const std::wstring& Tutorial::GetStepEvent() const
{
    return runningActions.empty() ? emptyText : runningActions.front().message;
}

const std::wstring& Tutorial::GetNextEvent() const
{
    return runningActions.size() < 2 ? emptyText : runningActions[1].message;
}

float Tutorial::GetStepTimeout() const { return runningActions.empty() ? 0.0f : runningActions.front().timeout; }

const std::wstring& Tutorial::GetStepCommand() const
{
    return runningActions.empty() ? emptyText : runningActions.front().command;
}

void Tutorial::ShowCurrentStep()
{
    if (IsFinished())
        return;
    // The step's OK closes its popup and nothing more: the step ends on the action it
    // asks for (or its time-out), never on the button, which would skip ahead of what
    // the player has done. Its arrow stays, pointing at what to click.
    const std::wstring& name = GetStepName();
    ShowStep(name, L"hide_dlg(" + name + L")", -1, -1);
}

void Tutorial::HideCurrentStep()
{
    if (!IsFinished())
        HideStep(GetStepName());
}

void Tutorial::ShowStep(const std::wstring& name, const std::wstring& closeCommand, int x, int y)
{
    ScopedCriticalSection guard(lock);
    auto found = templates.find(name);
    if (!templatesDocument || found == templates.end())
        return;
    const TemplateRecord step = found->second;
    if (remembersPerPlayer) {
        if (GetPlayerManager()->HasTutorial(name))
            return;
        GetPlayerManager()->AddTutorial(name);
    }
    DialogsManager* dialogs = GetDialogsManager();
    const TiXmlElement* root = templatesDocument->RootElement();
    if (!dialogs || !root)
        return;
    const std::wstring arrowName = name + L"_Arrow";
    GUIDialog* dialog = step.DlgName.empty() ? nullptr : dialogs->CreateDialogFromElement(root, step.DlgName, name);
    GUIDialog* arrow =
        step.ArrowName.empty() ? nullptr : dialogs->CreateDialogFromElement(root, step.ArrowName, arrowName);

    if (dialog) {
        dialog->mNoParticle = step.NoParticle;
        if (!step.Text.empty() && !TextManager::Get().GetText(step.Text).empty())
            SetLabelTextById(dialog, L"label_text", step.Text);
        if (BothPlaced(step.Pos))
            dialog->Move(step.Pos.mX, step.Pos.mY);
        if (step.autoHide) {
            // Seconds from data: the period is capped where milliseconds would overflow.
            const uint32_t seconds = std::min<uint32_t>(static_cast<uint32_t>(step.autoHideSeconds), UINT32_MAX / 1000);
            autoHideTimers[name].SetPeriod(seconds * 1000);
        }
        std::wstring close = closeCommand;
        if (close.empty())
            close = arrow ? L"hide_dlg(" + name + L");hide_dlg(" + arrowName + L")" : L"hide_dlg(" + name + L")";
        SetButtonDepress(dialog, L"close_this", close);
        QueueCommand(L"show_dlg(" + name + L")");
    }
    if (arrow) {
        if (x >= 0 && y >= 0)
            arrow->Move(x, y);
        else if (BothPlaced(step.ArrowPos))
            arrow->Move(step.ArrowPos.mX, step.ArrowPos.mY);
        QueueCommand(L"show_dlg(" + arrowName + L")");
    }
}

void Tutorial::HideStep(const std::wstring& name)
{
    if (!HasStep(name))
        return;
    QueueCommand(L"hide_dlg(" + name + L")");
    QueueCommand(L"hide_dlg(" + name + L"_Arrow)");
}

void Tutorial::RunAutoHideTimers()
{
    for (auto it = autoHideTimers.begin(); it != autoHideTimers.end(); ++it)
        if (it->second.Tick()) {
            QueueCommand(L"deactivate_tutorial(" + it->first + L")");
            autoHideTimers.erase(it);
            return;
        }
}

StepCommandPlan PlanStepCommand(const std::wstring& text)
{
    static const wchar_t* const kStepCommands[] = {L"start_game_play", L"break_tutorial", L"lock_mouse_events",
        L"unlock_mouse_events", L"show_mouse_events", L"hide_mouse_events", L"mouse_move", L"mouse_click",
        L"mouse_drag", L"mouse_down", L"mouse_up", L"set_cash"};
    StepCommandPlan plan;
    for (CommandQueueEntry& entry : ParseCommandString(text)) {
        const std::wstring name = WStringToLower(entry.mName);
        if (std::find(std::begin(kStepCommands), std::end(kStepCommands), name) != std::end(kStepCommands))
            plan.local.push_back(std::move(entry));
        else
            plan.queueWhole = true;
    }
    return plan;
}

} // namespace Brio
