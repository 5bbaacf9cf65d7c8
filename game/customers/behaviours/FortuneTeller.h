#pragma once
// A marker: while a customer carrying one is present, the others get their menu at
// once (the customer manager summons it). Depends on the behaviour base.

#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class FortuneTeller : public UniqueData, public UDDummy<FortuneTeller>
{
public:
    FortuneTeller() = default;
    FortuneTeller(const FortuneTeller& other) : UniqueData(other), UDDummy<FortuneTeller>() {}
    void OnTimer() override {}
    bool Load(const TiXmlElement*) override { return true; }
};

} // namespace Brio
