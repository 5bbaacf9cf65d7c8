#pragma once
// A customer who, on entering, gives one random other active customer a number of
// hearts (the customer's own 0..5 clamp applies). Depends on the behaviour base and
// the game's random generator.

#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class HeartGiver : public UniqueData, public UDDummy<HeartGiver>
{
public:
    HeartGiver() : UniqueData(L"HeartGiver") {}
    HeartGiver(const HeartGiver& other) : UniqueData(other), UDDummy<HeartGiver>() { Assign(other); }
    using UniqueData::Assign;
    virtual void Assign(const HeartGiver& other);

    void OnTimer() override;
    // "hearts" (5 when missing); always true.
    bool Load(const TiXmlElement* element) override;
    bool OnEnter() override;

    int GetHearts() const { return mHearts; }

private:
    int mHearts = 5;
};

} // namespace Brio
