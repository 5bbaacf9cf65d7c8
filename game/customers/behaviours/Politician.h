#pragma once
// A customer who, on entering, makes every other customer present fond of the heroine
// (a new MiraLover for each one not fond yet), with its special animation and a sound.
// Depends on the behaviour base and MiraLover.

#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class Politician : public UniqueData, public UDDummy<Politician>
{
public:
    Politician() : UniqueData(L"Politician") {}
    Politician(const Politician& other) : UniqueData(other), UDDummy<Politician>() {}
    using UniqueData::Assign;
    virtual void Assign(const Politician& other) { UniqueData::Assign(other); }

    void OnTimer() override;
    bool Load(const TiXmlElement*) override { return true; }
    bool OnEnter() override;
};

} // namespace Brio
