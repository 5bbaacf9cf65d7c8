#pragma once
// A customer who, on entering, gives every available customer of one kind (a template
// name, any letter case) a number of hearts and becomes happy when it found one.
// Depends on the behaviour base.

#include "game/customers/behaviours/BehaviourHelpers.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class SomebodyLover : public UniqueData, public UDDummy<SomebodyLover>
{
public:
    SomebodyLover() : UniqueData(L"SomebodyLover") {}
    SomebodyLover(const SomebodyLover& other) : UniqueData(other), UDDummy<SomebodyLover>() { Assign(other); }
    using UniqueData::Assign;
    virtual void Assign(const SomebodyLover& other);

    void OnTimer() override;
    void Attach(Customer* customer) override;
    // "hearts" (5 when missing) and "name"; always true.
    bool Load(const TiXmlElement* element) override;
    bool OnEnter() override;

    const std::wstring& GetLovedName() const { return mName; }

private:
    int mHearts = 5;
    std::wstring mName;
    BehaviourSourcePtr mSource;
};

} // namespace Brio
