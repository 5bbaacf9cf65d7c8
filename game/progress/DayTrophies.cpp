#include "game/progress/DayTrophies.h"

#include "framework/app/StringUtils.h"
#include "game/progress/Level.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/TrophyManager.h"

#include <climits>

namespace Brio {

namespace {

int32_t SuperStarDays(const PlayerManager& players, int32_t levelId)
{
    return static_cast<int32_t>(players.GetSuperStarSublevels(levelId).size());
}

uint32_t ToUnsigned(float value)
{
    if (!(value > 0))
        return 0;
    return value >= 4294967295.0f ? UINT_MAX : static_cast<uint32_t>(value);
}

} // namespace

int32_t LastWonDay(const PlayerManager& players, int32_t levelId)
{
    int32_t last = players.GetLastSublevelId(levelId);
    float money = 0, points = 0;
    if (last >= 0 && (!players.GetSublevelResult(levelId, last, money, points) || money <= 0))
        --last;
    return last;
}

bool IsLocationFinished(const PlayerManager& players, const LevelManager& levels, int32_t levelId)
{
    auto level = levels.GetLevels().find(levelId);
    if (level == levels.GetLevels().end() || !level->second)
        return false;
    const int32_t count = level->second->GetSublevelCount();
    return count > 0 && LastWonDay(players, levelId) == count;
}

DayTrophies EvaluateDayTrophies(const DayOutcome& day)
{
    DayTrophies result;
    if (!day.won)
        return result;
    const LevelManager& levels = *GetLevelManager();
    const PlayerManager& players = *GetPlayerManager();
    const int32_t levelId = levels.GetCurrentLevelId();
    const int32_t dayId = levels.GetCurrentSublevelId();
    const int32_t levelCount = static_cast<int32_t>(levels.GetLevels().size());
    bool locationFinished = false, locationSuperStar = false, allSuperStar = false, allFinished = false;

    if (day.replay) {
        int32_t finished = 0, superStars = 0, currentCount = 0;
        for (const auto& entry : levels.GetLevels()) {
            const int32_t count = levels.GetSublevelCountByName(entry.second->GetName());
            if (entry.first == levelId)
                currentCount = count;
            if (IsLocationFinished(players, levels, entry.first)) {
                ++finished;
                if (entry.first == levelId)
                    locationFinished = true;
            }
            if (SuperStarDays(players, entry.first) == count)
                ++superStars;
        }
        allFinished = finished == levelCount;
        if (day.superStar && SuperStarDays(players, levelId) == currentCount - 1) {
            locationSuperStar = true;
            allSuperStar = superStars == levelCount - 1;
        }
    } else if (dayId == levels.GetSublevelCountByName(day.screenName)) {
        locationFinished = true;
        int32_t finished = 1, superStars = 0;
        for (const auto& entry : levels.GetLevels()) {
            if (entry.first == levelId)
                continue;
            const int32_t count = levels.GetSublevelCountByName(entry.second->GetName());
            if (IsLocationFinished(players, levels, entry.first))
                ++finished;
            if (SuperStarDays(players, entry.first) == count)
                ++superStars;
        }
        allFinished = finished == levelCount;
        if (day.superStar && SuperStarDays(players, levelId) == dayId - 1) {
            locationSuperStar = true;
            allSuperStar = superStars == levelCount - 1;
        }
    }

    int64_t lost = day.lostCustomers;
    for (int32_t d = 1; d < dayId; ++d)
        lost += std::max(0, players.GetCustomersLost(levelId, d));

    const std::wstring place = WStringToUpper(day.screenName);
    const std::wstring dayText = std::to_wstring(dayId);
    std::vector<std::wstring>& names = result.names;
    if (lost == 0)
        names.push_back(locationFinished ? place + L"_0_CUSTOMERS_LOST" : place + L"_" + dayText + L"_LEVELS_0_CUSTOMERS_LOST");
    names.push_back(place + L"_" + dayText + L"_LEVELS_COMPLETED");
    // Only the largest thousand below the points is tried, none at an exact thousand.
    const uint32_t points = ToUnsigned(players.GetPoints() + day.dayPoints);
    for (uint32_t t = points - points % 1000; t >= 1000 && t < points && t < 200000; t += 1000)
        names.push_back(place + L"_" + std::to_wstring(t) + L"_POINTS_RECEIVED");
    if (locationFinished)
        names.push_back(place + L"_FINISHED");
    if (locationSuperStar)
        names.push_back(place + L"_FINISHED_SUPERSTAR");
    if (allSuperStar)
        names.push_back(L"ALL_FINISHED_SUPERSTAR");
    if (allFinished) {
        names.push_back(L"STORY_MODE_COMPLEETED");
        result.highscoreDue = true;
        names.push_back(L"COLLECTORS_EDITION_FINISHED");
    }

    const TrophyManager& trophies = *GetTrophyManager();
    for (const std::wstring& name : names) {
        const int32_t id = trophies.FindTrophyIdByName(name);
        if (id > 0 && !players.HasTrophy(id))
            result.ids[id] = id;
    }
    return result;
}

} // namespace Brio
