#include "game/app/screens/ShopProgress.h"

#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/Sublevel.h"
#include "game/progress/TrophyManager.h"

namespace Brio {

GameInteriorHost::GameInteriorHost() = default;

GameInteriorHost::~GameInteriorHost() = default;

DayEquipmentLists GameInteriorHost::GetDayEquipment(int dayId)
{
    DayEquipmentLists lists;
    PlayerManager* players = GetPlayerManager();
    if (!players)
        return lists;
    const WorkSpotMap& screen = players->GetScreenEquipment(dayId);
    const WorkSpotMap& possible = players->GetPossibleEquipment(dayId);
    const WorkSpotMap& broken = players->GetBrokenEquipment(dayId);
    lists.screen.insert(screen.begin(), screen.end());
    lists.possible.insert(possible.begin(), possible.end());
    lists.broken.insert(broken.begin(), broken.end());
    lists.interior = GetScreenInterior(dayId);
    return lists;
}

InteriorLevels GameInteriorHost::GetScreenInterior(int dayId)
{
    PlayerManager* players = GetPlayerManager();
    if (!players)
        return {};
    const InteriorMap& interior = players->GetScreenInterior(dayId);
    return InteriorLevels(interior.begin(), interior.end());
}

std::wstring GameInteriorHost::DayEquipmentFolder()
{
    LevelManager* levels = GetLevelManager();
    const std::shared_ptr<Sublevel>& day = levels ? levels->GetCurrentSublevel() : nullptr;
    return day ? day->GetEquipmentFolder() : std::wstring();
}

std::map<int, std::wstring> GameInteriorHost::AutoBuyEquipment()
{
    LevelManager* levels = GetLevelManager();
    if (!levels)
        return {};
    const auto& bought = levels->GetAutoBuyEquipment(levels->GetCurrentLevelId(), levels->GetCurrentSublevelId());
    return std::map<int, std::wstring>(bought.begin(), bought.end());
}

int GameInteriorHost::FindTrophyIdByName(const std::wstring& name)
{
    TrophyManager* trophies = GetTrophyManager();
    return trophies ? trophies->FindTrophyIdByName(name) : -1;
}

bool GameInteriorHost::HasTrophy(int id)
{
    PlayerManager* players = GetPlayerManager();
    return players && players->HasTrophy(id);
}

} // namespace Brio
