// The rush meter's payments, sounds, command, equipment rush mode and trophies.
#include "game/screen/RushMeter.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/resources/CSoundManager.h"
#include "game/equipment/EquipmentManager.h"
#include "game/objects/CustomEffect.h"

namespace Brio {

namespace {
RushMeterHost* gRushMeterHost = nullptr;
}

RushMeterHost* GetRushMeterHost()
{
    return gRushMeterHost;
}
void SetRushMeterHost(RushMeterHost* host)
{
    gRushMeterHost = host;
}

RushMeter::RushMeter() = default;
RushMeter::~RushMeter() = default;

void RushMeter::AddPoints()
{
    ProgressMeter::AddPoints();
    const int d = GetDenomination(-1);
    if (d >= 1)
        GetCommandListener().ExecuteCommands(
            WStrFormat(L"mira_command( %d,earn_money,%d,%d )", d, static_cast<int>(GetX()), static_cast<int>(GetY())));
}

void RushMeter::StartWork()
{
    if (GetAlpha() == 0)
        Show();
    ClearAllChains();
    work = pointsToWork;
    points = 0;
    barColor = Color(255, 0, 0, 255);
    SetFraction(pointsToWork > 0 ? static_cast<float>(work) / static_cast<float>(pointsToWork) : 0.0f);
    secondTimer.SetPeriod(1000);
    state = STATE_WORKING;
    finishedPending = false;
    ++rushCount;
    if (RushMeterHost* host = GetRushMeterHost()) {
        const int id = host->FindTrophyIdByName(WStrFormat(L"SUGARRUSH_STARTED_%d_TIMES", rushCount));
        if (id > 0 && !host->HasTrophy(id))
            GetCommandListener().QueueCommands(WStrFormat(L"add_trophy(%d,1)", id));
    }
    SetPulse(true, 500, 1.3f, 2);
    logo->Start(0, -150);
}

void RushMeter::PlayMeterSound(const std::wstring& name)
{
    if (CSoundManager* sounds = CSoundManager::gSoundManager)
        sounds->PlaySoundW(name, true, -1, -1);
}

void RushMeter::Update()
{
    ProgressMeter::Update();
    EquipmentManager& equipment = GetEquipmentManager();
    if (TakeChainCompleted()) {
        const int n = chainsCompleted;
        if (n == 1)
            GetCommandListener().QueueCommands(L"activate_tutorial(TutorialFirstTimeShugarRush)");
        if (CSoundManager::gSoundManager && n >= 1 && static_cast<size_t>(n) <= stepSounds.size())
            PlayMeterSound(stepSounds[static_cast<size_t>(n - 1)]);
    }
    if (TakeWorkStarted()) {
        if (!startSound.empty())
            PlayMeterSound(startSound);
        if (!command.empty())
            GetCommandListener().QueueCommands(command);
        equipment.SetRushMode(true);
    }
    if (TakeFinished()) {
        if (!endSound.empty())
            PlayMeterSound(endSound);
        equipment.SetRushMode(false);
    }
    if (equipment.IsRushMode() && !IsWorking())
        equipment.SetRushMode(false);
}

} // namespace Brio
