#pragma once
// A customer fond of the heroine: its patience no longer runs down with time, and
// once it has entered it ignores every reaction that would cost it hearts. Depends on
// the behaviour base.

#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class MiraLover : public UniqueData, public UDDummy<MiraLover>
{
public:
    MiraLover() : UniqueData(L"MiraLover") {}
    MiraLover(const MiraLover& other) : UniqueData(other), UDDummy<MiraLover>() { Assign(other); }
    using UniqueData::Assign;
    virtual void Assign(const MiraLover& other);

    void OnTimer() override {}
    void Attach(Customer* customer) override;
    bool Load(const TiXmlElement*) override { return true; }
    bool OnEnter() override;
    bool OnReact(int delta, const std::wstring& source) override;

    bool HasEntered() const { return mEntered; }

private:
    bool mEntered = false;
};

} // namespace Brio
