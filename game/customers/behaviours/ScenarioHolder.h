#pragma once
// A scripted (tutorial) customer: on a play screen with a tutorial it freezes its own
// hearts and stops further arrivals while it is there; arrivals resume when it goes
// (unless the place is closing). Depends on the behaviour base, the customer manager
// and the scene host's tutorial question.

#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class ScenarioHolder : public UniqueData, public UDDummy<ScenarioHolder>
{
public:
    ScenarioHolder() : UniqueData(L"ScenarioHolder") {}
    ScenarioHolder(const ScenarioHolder& other) : UniqueData(other), UDDummy<ScenarioHolder>() { Assign(other); }
    ~ScenarioHolder() override;
    using UniqueData::Assign;
    virtual void Assign(const ScenarioHolder& other);

    void OnTimer() override;
    bool Load(const TiXmlElement*) override { return true; }
    bool OnEnter() override;
    bool OnChangeHearts(int) override { return mReleased; }

    bool IsReleased() const { return mReleased; }

private:
    bool mReleased = false;
    // Only a holder that stopped the arrivals starts them again: a prototype's copy
    // that never entered must not.
    bool mHolding = false;
};

// Shared by ScenarioHolder and Tutorialman: stops the arrivals on a tutorial screen;
// true when released (no tutorial), false when the arrivals were stopped.
bool HoldArrivalsForTutorial(bool& holding);
// Starts the arrivals again when this holder stopped them and the place is not closing.
void ResumeHeldArrivals(bool holding);

} // namespace Brio
