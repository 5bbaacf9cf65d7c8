#pragma once
// The interior and equipment records a bakery screen reads of player progress, answered
// by the real managers: the player's lists of a day, the current day's equipment
// folder and automatic purchases, and the trophy catalogue. The application makes one
// at start-up; the play screens and the shop read their day's purchases through it, and
// the sugar rush meter asks it for the trophies of its starts.

#include "game/screen/RushMeter.h"
#include "game/screen/ScreenInterior.h"

namespace Brio {

class GameInteriorHost : public InteriorHost, public RushMeterHost
{
public:
    // Installed as the interior host and the rush meter's by the composition root
    // (GameHosts).
    GameInteriorHost();
    ~GameInteriorHost() override;
    GameInteriorHost(const GameInteriorHost&) = delete;
    GameInteriorHost& operator=(const GameInteriorHost&) = delete;

    DayEquipmentLists GetDayEquipment(int dayId) override;
    InteriorLevels GetScreenInterior(int dayId) override;
    std::wstring DayEquipmentFolder() override;
    std::map<int, std::wstring> AutoBuyEquipment() override;
    int FindTrophyIdByName(const std::wstring& name) override;
    bool HasTrophy(int id) override;
};

} // namespace Brio
