#pragma once
// A customer whose act (its special animation and 5 more hearts) a neighbouring
// Fireman starts; it does nothing by itself. Depends on the behaviour base.

#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class Stuntman : public UniqueData, public UDDummy<Stuntman>
{
public:
    Stuntman() = default;
    Stuntman(const Stuntman& other) : UniqueData(other), UDDummy<Stuntman>() {}
    void OnTimer() override;
    bool Load(const TiXmlElement*) override { return true; }
};

} // namespace Brio
