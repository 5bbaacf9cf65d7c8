// What a screen hands to and takes from the player's progress: the current location
// and day, replay mode and the result a replay must beat, the day's stored result, the
// trophies a won day earns with the town-map unlock, and the once-only high score.
// Depends on game/progress (level, player, trophy and high-score managers).
#include "game/screen/Screen.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/resources/ResourceManager.h"
#include "game/progress/DayTrophies.h"
#include "game/progress/HSDB.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/ScreenFiles.h"

#include <climits>

namespace Brio {

void Screen::SelectCurrentLocation()
{
    LevelManager* levels = GetLevelManager();
    location = levels->GetCurrentLevel();
    if (!location)
        return;
    locationName = location->GetName();
    // A location chosen without a day starts at its first.
    if (levels->GetCurrentSublevelId() == -1)
        levels->SetCurrentSublevel(1);
    location = levels->GetCurrentLevel();
    sublevel = levels->GetCurrentSublevel();
}

void Screen::SetupReplayMode()
{
    StopCustomerFlow();
    replayMode = parameters.size() >= 2 && parameters[1] == L"ReplayMode";
    LevelManager* levels = GetLevelManager();
    PlayerManager* players = GetPlayerManager();
    if (!replayMode)
        levels->SelectPlayersSublevel();
    location = levels->GetCurrentLevel();
    sublevel = levels->GetCurrentSublevel();
    if (!sublevel)
        levels->SetCurrentSublevel(1); // the screen keeps no day this time
    locationName = location ? location->GetName() : std::wstring();
    if (replayMode) {
        replayReference = LevelResult();
        float money = 0, points = 0;
        if (location && sublevel && players->GetSublevelResult(location->GetId(), sublevel->GetId(), money, points)) {
            replayReference.earned = points;
            replayReference.total = money;
            replayReference.net = points;
            replayReference.computed = true;
        }
    }
    if (levels->GetLevelIdByName(GetName()) < 0 || !sublevel || sublevel->GetInteriorFolder().empty())
        return;
    const std::string folder = NormaliseDataPath(WStringToString(sublevel->GetInteriorFolder()));
    ResourceManager* resources = gBrioAppBase ? gBrioAppBase->mResourceManager.get() : nullptr;
    if (folder.empty()) {
        OutputDebugStrF(L"Screen \"%s\": interior folder \"%s\" refused\n", GetName().c_str(),
            sublevel->GetInteriorFolder().c_str());
        return;
    }
    if (resources && resources->ParseResourceManifest(folder + "/resources.xml"))
        replayFolder = folder;
}

void Screen::StoreLevelResult()
{
    PlayerManager* players = GetPlayerManager();
    const bool superStar = levelResult.ReachesGoal(superGoal);
    if (replayMode) {
        LevelManager* levels = GetLevelManager();
        players->SetSublevelResult(levels->GetCurrentLevelId(), levels->GetCurrentSublevelId(), levelResult.total,
            levelResult.total, superStar, levelResult.lostCustomers);
    } else {
        players->SetCurrentSublevelResult(levelResult.total, levelResult.total, superStar, levelResult.lostCustomers);
    }
}

std::map<int32_t, int32_t> Screen::EvaluateLevelTrophies()
{
    highscoreDue = false;
    DayOutcome day;
    day.won = IsGoalReached(); // computes the day's result when the flow has not
    day.superStar = levelResult.ReachesGoal(superGoal);
    day.replay = replayMode;
    day.screenName = GetName();
    day.dayPoints = dayPoints;
    day.lostCustomers = levelResult.lostCustomers;
    DayTrophies earned = EvaluateDayTrophies(day);
    highscoreDue = earned.highscoreDue;
    return earned.ids;
}

bool Screen::CheckTrophiesEarned()
{
    bool found = false;
    if (sublevel) {
        PlayerManager* players = GetPlayerManager();
        const std::wstring& unlock = sublevel->GetUnlockTownObject();
        if (!replayMode && !unlock.empty() && players->GetTownMapObjects().count(unlock) == 0)
            players->AddUnlockNotify(unlock);
        const std::map<int32_t, int32_t> ids = EvaluateLevelTrophies();
        if (!ids.empty()) {
            players->SetTrophyNotifies(ids);
            found = true;
        }
    }
    // The day is stored first, so the last day's points are in the score.
    OnDayEnded();
    if (!replayMode && highscoreDue)
        AddHighscore();
    return found;
}

void Screen::AddHighscore()
{
    PlayerManager* players = GetPlayerManager();
    if (highscoreAdded || players->GetCurrentPlayerName().empty())
        return;
    const float points = players->GetPoints();
    const int32_t p = points > 0.0f ? (points >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(points)) : 0;
    // Entered directly: a name with spaces or commas would not survive a command text.
    HSDB* scores = GetHSDB();
    scores->AddScore(players->GetCurrentPlayerName(), p, 0, 0);
    ScoreTable table = scores->GetLocalTable(0);
    HSDB::SortTable(table); // the shared entries are numbered in their new order
    highscoreAdded = true;
}

bool Screen::AreAllLocationsFinished()
{
    LevelManager* levels = GetLevelManager();
    PlayerManager* players = GetPlayerManager();
    if (!levels || !players)
        return false;
    for (const auto& [id, level] : levels->GetLevels())
        if (level && !IsLocationFinished(*players, *levels, id))
            return false;
    return true;
}

} // namespace Brio
