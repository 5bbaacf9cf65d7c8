// The tutorial's customer.
#include "game/customers/behaviours/Tutorialman.h"

#include "game/customers/CustomerManager.h"
#include "game/customers/behaviours/BehaviourHelpers.h"
#include "game/customers/behaviours/ScenarioHolder.h"

namespace Brio {

Tutorialman::~Tutorialman()
{
    if (!mReleased)
        ResumeHeldArrivals(mHolding);
}

bool Tutorialman::Load(const TiXmlElement* element)
{
    ReadBehaviourBool(element, L"stop_scenario", mStopScenario);
    return true;
}

bool Tutorialman::OnEnter()
{
    OnTimer();
    return true;
}

void Tutorialman::OnTimer()
{
    if (!mStopScenario || !GetCustomerManager())
        return;
    mReleased = HoldArrivalsForTutorial(mHolding);
}

} // namespace Brio
