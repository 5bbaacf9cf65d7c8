#pragma once
// A relaxed customer: on entry it puts on the dude delirium and takes any food; it
// tips a random whole amount from minTips up to maxTips. Depends on the behaviour
// base and the delirium effect.

#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class Dude : public UniqueData, public UDDummy<Dude>
{
public:
    Dude() : UniqueData(L"Dude") {}
    Dude(const Dude& other) : UniqueData(), UDDummy<Dude>() { Assign(other); }
    using UniqueData::Assign;
    virtual void Assign(const Dude& other);
    // minTips plus a random whole part of the width; minTips when the width is
    // below one.
    virtual float GetTip() const;

    void OnTimer() override {}
    bool Load(const TiXmlElement* element) override;
    bool OnEnter() override;

    float GetMinTips() const { return mMinTips; }
    float GetMaxTips() const { return mMaxTips; }

private:
    float mMinTips = 1.0f;
    float mMaxTips = 10.0f;
};

} // namespace Brio
