// The scenario holder.
#include "game/customers/behaviours/ScenarioHolder.h"

#include "game/customers/CustomerManager.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/behaviours/BehaviourHelpers.h"

namespace Brio {

bool HoldArrivalsForTutorial(bool& holding)
{
    CustomerManager* manager = GetCustomerManager();
    if (!manager)
        return false;
    CustomerSceneHost* scene = GetCustomerSceneHost();
    if (scene && scene->HasActiveScreen() && !scene->HasTutorial())
        return true;
    manager->Stop();
    holding = true;
    return false;
}

void ResumeHeldArrivals(bool holding)
{
    if (!holding || IsAppShuttingDown())
        return;
    CustomerManager* manager = GetCustomerManager();
    if (!manager)
        return;
    CustomerSceneHost* scene = GetCustomerSceneHost();
    if (scene && scene->IsClosing())
        return;
    manager->Start();
}

ScenarioHolder::~ScenarioHolder()
{
    if (!mReleased)
        ResumeHeldArrivals(mHolding);
}

void ScenarioHolder::Assign(const ScenarioHolder& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mReleased = other.mReleased;
}

bool ScenarioHolder::OnEnter()
{
    OnTimer();
    return true;
}

void ScenarioHolder::OnTimer()
{
    if (!GetCustomerManager())
        return;
    mReleased = HoldArrivalsForTutorial(mHolding);
}

} // namespace Brio
