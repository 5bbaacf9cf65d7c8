#pragma once
// A recording stand-in for the customers above the stations: it notes what it is told.
#include "game/equipment/EquipmentHost.h"

#include <utility>
#include <vector>

namespace Brio::testing_equipment {

class RecordingEquipmentHost : public EquipmentHost
{
public:
    RecordingEquipmentHost() { SetEquipmentHost(this); }
    ~RecordingEquipmentHost() override { SetEquipmentHost(nullptr); }
    void NotifyTvStarted(int channel, int hearts) override { tvStarts.emplace_back(channel, hearts); }
    bool IsThirdPersonCustomerManager() override { return thirdPerson; }

    std::vector<std::pair<int, int>> tvStarts;
    bool thirdPerson = false;
};

} // namespace Brio::testing_equipment
