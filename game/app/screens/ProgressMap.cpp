// The town map: which locations are open, which day of the chosen one comes next, and
// the way from the map into that day or, after a won day, on through the shop.
#include "game/app/screens/ProgressMap.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "game/progress/DayTrophies.h"
#include "game/progress/LevelManager.h"
#include "game/objects/GameFader.h"
#include "game/progress/PlayerManager.h"
#include "libCore/TextManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUIImage.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Layer.h"
#include "platform/system/DebugOutput.h"

#include <set>

namespace Brio {
namespace {

const wchar_t kLocationPrefix[] = L"location_";
const wchar_t* const kCommands[] = {L"map_location", L"map_day", L"map_continue", L"load_shop_screen"};

void Queue(const std::wstring& commands) { GetCommandListener().QueueCommands(commands); }

void Debug(const std::wstring& text) { platform::DebugOutput("Town map: " + WStringToUtf8(text) + "\n"); }

bool SameName(const std::wstring& a, const std::wstring& b) { return WStringToLower(a) == WStringToLower(b); }

int32_t HighestDay(const Level& level)
{
    int32_t highest = 0;
    for (const auto& entry : level.GetSublevels())
        highest = std::max(highest, entry.first);
    return highest;
}

} // namespace

ProgressMap::ProgressMap() : Screen(L"ProgressMap") {}

void ProgressMap::Update()
{
    // The screen's fade ("fadein_command") and pause run here, as on the play screen.
    if (StepFadeAndPause())
        Screen::Update();
}

std::vector<ProgressMap::LocationView> ProgressMap::BuildLocations()
{
    std::vector<LocationView> views;
    LevelManager* levels = GetLevelManager();
    PlayerManager* players = GetPlayerManager();
    if (!levels || !players)
        return views;
    // The first location is open from the start; each further one opens when the one
    // before it is finished, or once the player has played there.
    bool previousFinished = true;
    for (const auto& [id, level] : levels->GetLevels()) {
        if (!level)
            continue;
        LocationView view;
        view.id = id;
        view.name = level->GetName();
        view.dayCount = level->GetSublevelCount();
        const int32_t highest = HighestDay(*level);
        if (highest < 1) {
            Debug(L"the location \"" + view.name + L"\" has no days in the data; it is shown locked");
            previousFinished = false;
            views.push_back(view);
            continue;
        }
        view.open = previousFinished || players->GetLastSublevelId(id) >= 1;
        int32_t day = 1;
        while (day <= highest && players->IsSublevelPlayed(id, day))
            ++day;
        view.finished = IsLocationFinished(*players, *levels, id);
        if (day > highest) {
            // every day played: nothing comes next here
        } else if (!level->GetSublevel(day)) {
            Debug(L"day " + std::to_wstring(day) + L" of \"" + view.name + L"\" is missing from the data; it is shown locked");
        } else if (view.open) {
            view.nextDay = day;
        }
        previousFinished = view.finished;
        views.push_back(view);
    }
    return views;
}

const ProgressMap::LocationView* ProgressMap::GetChosen() const
{
    return chosen >= 0 && static_cast<size_t>(chosen) < locations.size() ? &locations[static_cast<size_t>(chosen)]
                                                                          : nullptr;
}

ProgressMap::DayState ProgressMap::GetDayState(int day) const
{
    const LocationView* view = GetChosen();
    LevelManager* levels = GetLevelManager();
    PlayerManager* players = GetPlayerManager();
    if (!view || !levels || !players || day < 1)
        return DayState::Hidden;
    auto found = levels->GetLevels().find(view->id);
    if (found == levels->GetLevels().end() || !found->second || day > HighestDay(*found->second))
        return DayState::Hidden;
    if (!found->second->GetSublevel(day))
        return DayState::Locked;
    if (players->IsSublevelPlayed(view->id, day))
        return DayState::Won;
    return view->open && view->nextDay == day ? DayState::Next : DayState::Locked;
}

void ProgressMap::RegisterCommands()
{
    Screen::RegisterCommands();
    for (const wchar_t* command : kCommands)
        GetCommandListener().RegisterCommand(command, this, L"");
}

void ProgressMap::Activate(WidgetManager* manager)
{
    Screen::Activate(manager);
    locations = BuildLocations();
    ChooseFromArguments();
    Refresh();
    PlayerManager* players = GetPlayerManager();
    if (!players || !players->GetCurrentPlayer()) {
        // A day played by nobody would be kept nowhere: a baker is chosen first.
        Debug(L"no baker is chosen; the save slots come first");
        Queue(L"fadein_command(load_screen(SaveSlots))");
        return;
    }
    AnnounceTrophies();
    GetCommandListener().QueueCommands(L"activate_tutorial(TutorialFirstTimeTownScreen)");
}

void ProgressMap::ChooseFromArguments()
{
    chosen = -1;
    continuing = parameters.size() > 2 && SameName(parameters[2], L"Continue");
    const auto indexOf = [this](const std::wstring& name) {
        for (size_t i = 0; i < locations.size(); ++i)
            if (SameName(locations[i].name, name))
                return static_cast<int>(i);
        return -1;
    };
    if (parameters.size() > 1 && !parameters[1].empty()) {
        const int index = indexOf(parameters[1]);
        if (index < 0)
            Debug(L"the screen \"" + parameters[1] + L"\" is no location of the map");
        else if (!locations[static_cast<size_t>(index)].open)
            Debug(L"the location \"" + parameters[1] + L"\" is locked");
        else
            chosen = index;
    }
    if (chosen < 0) {
        // The player's own location, else the furthest one open.
        PlayerManager* players = GetPlayerManager();
        const int32_t current = players ? players->GetCurrentLocationId() : -1;
        for (size_t i = 0; i < locations.size(); ++i)
            if (locations[i].open && (chosen < 0 || locations[static_cast<size_t>(chosen)].id != current))
                chosen = static_cast<int>(i);
    }
    if (chosen < 0)
        continuing = false;
}

void ProgressMap::OnCommand(const std::wstring& name, const std::wstring& args)
{
    const CommandArgs parsed(name, args);
    if (name == L"map_location")
        ChooseLocation(parsed.GetArg(0));
    else if (name == L"map_day")
        PlayDay(parsed.GetArgIntOr(0, -1));
    else if (name == L"map_continue")
        Continue();
    else
        Screen::OnCommand(name, args);
}

void ProgressMap::ChooseLocation(const std::wstring& name)
{
    for (size_t i = 0; i < locations.size(); ++i)
        if (SameName(locations[i].name, name)) {
            if (!locations[i].open) {
                Debug(L"the location \"" + name + L"\" is locked");
                return;
            }
            chosen = static_cast<int>(i);
            Refresh();
            return;
        }
    Debug(L"the location \"" + name + L"\" is not in the level data; it stays locked");
}

void ProgressMap::PlayDay(int day)
{
    const LocationView* view = GetChosen();
    PlayerManager* players = GetPlayerManager();
    const DayState state = GetDayState(day);
    if (!view || !players || !players->GetCurrentPlayer() || (state != DayState::Next && state != DayState::Won)) {
        Debug(L"day " + std::to_wstring(day) + L" cannot be played now");
        return;
    }
    LevelManager* levels = GetLevelManager();
    if (state == DayState::Won) {
        // A won day is played again to beat its stored result; the player's own day
        // stays where it is.
        if (!levels->SetCurrentLevelAndSublevel(view->id, day)) {
            Debug(L"day " + std::to_wstring(day) + L" of \"" + view->name + L"\" cannot be selected");
            return;
        }
        locationName = view->name;
        Queue(L"fadein_command(load_screen(" + view->name + L",ReplayMode))");
        return;
    }
    if (!levels->SetCurrentLevelAndSublevel(view->id, day)) {
        Debug(L"day " + std::to_wstring(day) + L" of \"" + view->name + L"\" cannot be selected");
        return;
    }
    levels->StoreCurrentInPlayer();
    locationName = view->name;
    Queue(L"fadein_command(load_game_screen)");
}

void ProgressMap::Continue()
{
    const LocationView* view = GetChosen();
    if (!view || view->nextDay < 1) {
        Debug(L"there is no next day to go on to");
        return;
    }
    const bool throughShop = parameters.size() > 3 && !parameters[3].empty();
    if (!throughShop) {
        PlayDay(view->nextDay);
        return;
    }
    LevelManager* levels = GetLevelManager();
    if (!levels->SetCurrentLevelAndSublevel(view->id, view->nextDay)) {
        Debug(L"the next day of \"" + view->name + L"\" cannot be selected");
        return;
    }
    levels->StoreCurrentInPlayer();
    Queue(L"fadein_command(load_shop_screen(" + parameters[3] + L"))");
}

void ProgressMap::AnnounceTrophies()
{
    PlayerManager* players = GetPlayerManager();
    if (!players)
        return;
    // Awards a finished day noted for announcement; "add_trophy" takes each off the list.
    const std::map<int32_t, int32_t> due = players->GetTrophyNotifies();
    for (const auto& entry : due)
        Queue(L"add_trophy(" + std::to_wstring(entry.first) + L",1)");
}

GUIButton* ProgressMap::Button(const std::wstring& name) const
{
    Layer* layer = GetLayer(L"");
    return layer ? ControlContainer::FindGUIButton(layer, name) : nullptr;
}

GUILabel* ProgressMap::Label(const std::wstring& name) const
{
    Layer* layer = GetLayer(L"");
    return layer ? ControlContainer::FindGUILabel(layer, name) : nullptr;
}

GUIImage* ProgressMap::Picture(const std::wstring& name) const
{
    Layer* layer = GetLayer(L"");
    return layer ? ControlContainer::FindGUIImage(layer, name) : nullptr;
}

void ProgressMap::Refresh()
{
    Layer* layer = GetLayer(L"");
    if (!layer)
        return;
    std::set<std::wstring> shown;
    for (const LocationView& view : locations) {
        GUIButton* button = Button(kLocationPrefix + view.name);
        if (!button) {
            Debug(L"the map has no place for the location \"" + view.name + L"\"");
            continue;
        }
        shown.insert(WStringToLower(view.name));
        button->SetDisabled(!view.open);
        if (GUIImage* lock = Picture(L"lock_" + view.name))
            lock->SetVisible(!view.open);
        if (GUILabel* caption = Label(L"caption_" + view.name))
            caption->SetTextById(!view.open ? L"Locked"
                    : view.finished         ? L"Every day won"
                    : view.nextDay > 0      ? L"Day " + std::to_wstring(view.nextDay) + L" of " +
                                             std::to_wstring(view.dayCount)
                                            : L"Closed for now");
    }
    // A place the scene has for a location the level data lacks stays locked.
    const std::wstring prefix = kLocationPrefix;
    for (const auto& control : layer->GetControls()) {
        if (!control || control->mName.compare(0, prefix.size(), prefix) != 0 || !Button(control->mName))
            continue;
        const std::wstring name = control->mName.substr(prefix.size());
        if (shown.count(WStringToLower(name)))
            continue;
        Debug(L"the location \"" + name + L"\" is not in the level data; it is shown locked");
        if (GUIButton* button = Button(control->mName))
            button->SetDisabled(true);
        if (GUIImage* lock = Picture(L"lock_" + name))
            lock->SetVisible(true);
        if (GUILabel* caption = Label(L"caption_" + name))
            caption->SetTextById(L"Locked");
    }

    const LocationView* view = GetChosen();
    if (GUILabel* title = Label(L"map_title"))
        title->SetTextById(view ? L"ID_TEXT__" + WStringToUpper(view->name) + L"_DESCRIPTION" : L"The town");
    for (int day = 1; day <= kDaySlots; ++day) {
        GUIButton* button = Button(L"day_" + std::to_wstring(day));
        if (!button)
            continue;
        const DayState state = GetDayState(day);
        button->SetVisible(state != DayState::Hidden);
        button->SetDisabled(state != DayState::Next && state != DayState::Won);
        std::wstring text = L"Day " + std::to_wstring(day);
        if (state == DayState::Won)
            text += L" - won, again?";
        else if (state == DayState::Locked)
            text += L" - locked";
        button->SetTextById(text);
    }
    if (GUIButton* next = Button(L"continue"))
        next->SetVisible(continuing && view && view->nextDay > 0);
    PlayerManager* players = GetPlayerManager();
    if (GUILabel* player = Label(L"player"))
        player->SetTextById(players && players->GetCurrentPlayer()
                ? players->GetCurrentPlayerName() + L", " + std::to_wstring(static_cast<int>(players->GetPoints())) +
                    L" points"
                : std::wstring(L"No baker chosen"));
    MarkDirty();
}

} // namespace Brio
