#pragma once
// A customer who, on entering, gets the Jack delirium in its bubble and the Jack mark,
// and never loses hearts. Depends on the behaviour base and the delirium effect.

#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class Jack : public UniqueData, public UDDummy<Jack>
{
public:
    Jack() : UniqueData(L"Jack") {}
    Jack(const Jack& other) : UniqueData(other), UDDummy<Jack>() {}
    using UniqueData::Assign;
    virtual void Assign(const Jack& other) { UniqueData::Assign(other); }

    void OnTimer() override {}
    bool Load(const TiXmlElement*) override { return true; }
    bool OnEnter() override;
    bool OnChangeHearts(int delta) override { return delta >= 0; }
};

} // namespace Brio
