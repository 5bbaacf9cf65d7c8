#pragma once
// A marker: the third-person order making gives a customer carrying one the other
// order chance. It acts on nothing. Depends on the behaviour base.

#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class DCWatcher : public UniqueData, public UDDummy<DCWatcher>
{
public:
    DCWatcher() : UniqueData(L"DCWatcher") {}
    DCWatcher(const DCWatcher& other) : UniqueData(other), UDDummy<DCWatcher>() {}
    void OnTimer() override {}
    bool Load(const TiXmlElement*) override { return true; }
    bool Reenter() override { return true; }
};

} // namespace Brio
