#pragma once
// The base of the behaviours that take the player's attention as one event: an item of
// the order, the menu and a treat handed over all reach OnAttended(), unless a behaviour
// tells one of them apart. Depends on the behaviour base and its registry, and brings the
// timelines these behaviours count down with.

#include "framework/app/Timeline.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class AttendedBehaviour : public UniqueData
{
public:
    using UniqueData::UniqueData;

    bool OnGiveOrderItem(const FoodPtr&) override { return OnAttended(); }
    bool OnGiveMenu() override { return OnAttended(); }
    bool OnTreat(const std::shared_ptr<Product>&) override { return OnAttended(); }

protected:
    // The customer was given something; true as every event answer.
    virtual bool OnAttended() { return true; }
};

} // namespace Brio
