#pragma once
// The trophies a finished day earns, worked out from the player's progress, the level
// catalogue and the trophy catalogue: trophy names built from the location, the day and
// the points, each turned into an id. The play screen hands in what it knows of the day
// and passes the ids on as the player's trophy notifications.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brio {

struct DayOutcome
{
    bool won = false;       // a replay beats its stored result; any other day reaches its goal
    bool superStar = false; // the result reaches the day's super goal
    bool replay = false;
    std::wstring screenName; // the location's name, as the screen is named
    float dayPoints = 0.0f;
    int32_t lostCustomers = 0;
};

struct DayTrophies
{
    std::map<int32_t, int32_t> ids; // each new trophy id once, mapped to itself
    std::vector<std::wstring> names; // every name tried, in order
    bool highscoreDue = false;       // the whole story is completed
};

// For the current level and day of the level manager and the current player.
DayTrophies EvaluateDayTrophies(const DayOutcome& day);

class LevelManager;
class PlayerManager;

// The current player's last won day of a location: the last recorded day, one less
// when that day earned no money (or holds no result).
int32_t LastWonDay(const PlayerManager& players, int32_t levelId);
// A location is finished when its last won day is its number of days.
bool IsLocationFinished(const PlayerManager& players, const LevelManager& levels, int32_t levelId);

} // namespace Brio
