#pragma once
// A tutorial's customer: on a play screen with a tutorial it stops further arrivals
// while it is there (unless "stop_scenario" is false), and its patience is held while
// the screen has a tutorial. Depends on the behaviour base and the scenario holder's
// arrival helpers.

#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class Tutorialman : public UniqueData, public UDDummy<Tutorialman>
{
public:
    Tutorialman() : UniqueData(L"Tutorialman") {}
    Tutorialman(const Tutorialman& other)
        : UniqueData(other), UDDummy<Tutorialman>(), mStopScenario(other.mStopScenario), mReleased(other.mReleased)
    {
    }
    ~Tutorialman() override;

    void OnTimer() override;
    // "stop_scenario" (true when missing); always true.
    bool Load(const TiXmlElement* element) override;
    bool OnEnter() override;

    bool StopsScenario() const { return mStopScenario; }
    bool IsReleased() const { return mReleased; }

private:
    bool mStopScenario = true;
    bool mReleased = false;
    bool mHolding = false; // not copied: only the one that stopped the arrivals restarts them
};

} // namespace Brio
