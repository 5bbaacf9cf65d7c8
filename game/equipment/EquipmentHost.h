#pragma once
// What the stations need from the customers and the play screens, which sit above
// them. The higher subsystems fill it when they land; until then nothing is set and
// the stations do without (the customers are simply not told).

namespace Brio {

class EquipmentHost
{
public:
    virtual ~EquipmentHost() = default;
    // The current customer manager's CustomerManager::NotifyTvStarted.
    virtual void NotifyTvStarted(int channel, int hearts) = 0;
    // True when the current customer manager plays with the walking heroine.
    virtual bool IsThirdPersonCustomerManager() = 0;
};

// Null until a higher subsystem sets one; the setter does not take ownership.
EquipmentHost* GetEquipmentHost();
void SetEquipmentHost(EquipmentHost* host);

} // namespace Brio
