#pragma once
// The sugar-rush meter of the play screen: a ProgressMeter that pays the heroine
// money for every point (a denomination table), plays its step, start and end
// sounds, runs its command, switches the equipment's rush mode and awards the
// trophies named after the number of rushes started. The trophy catalogue and the
// player sit above the screen; they are reached through RushMeterHost.

#include "game/screen/ProgressMeter.h"

#include <string>

namespace Brio {

class RushMeterHost
{
public:
    virtual ~RushMeterHost() = default;
    // TrophyManager::FindTrophyIdByName: 0 or less when the catalogue has no such name.
    virtual int FindTrophyIdByName(const std::wstring& name) = 0;
    // PlayerManager::HasTrophy of the current player.
    virtual bool HasTrophy(int id) = 0;
};

// Borrowed; null until the game application sets one (no trophies then).
RushMeterHost* GetRushMeterHost();
void SetRushMeterHost(RushMeterHost* host);

class RushMeter : public ProgressMeter
{
public:
    static constexpr const char* kDefaultConfig = "Data/Resources/PowerUps/Config_ShugarRush_Bakery.xml";

    RushMeter();
    ~RushMeter() override;

    void AddPoints() override;
    void StartWork() override;
    void Update() override;

protected:
    virtual void PlayMeterSound(const std::wstring& name);
};

} // namespace Brio
