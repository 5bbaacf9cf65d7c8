#pragma once
// A customer whose order catches on: "menuRate" plus "actionTime" seconds after it
// got the menu, every other customer who has the menu and still waits gets a copy
// of its remaining order. Acts once. Depends on the behaviour base.

#include "framework/app/Timeline.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class CopyOrder : public UniqueData, public UDDummy<CopyOrder>
{
public:
    CopyOrder();
    CopyOrder(const CopyOrder& other);
    using UniqueData::Assign;
    virtual void Assign(const CopyOrder& other);
    virtual void CopyToOthers();

    void Reset() override;
    void OnTimer() override;
    bool Load(const TiXmlElement* element) override;
    bool OnUpdate() override;
    bool OnGiveMenu() override;

    const Timeline& GetDelay() const { return mDelay; }
    float GetActionTime() const { return mActionTime; }

private:
    Timeline mDelay;
    float mActionTime = 0.0f;
    bool mActed = false;
};

} // namespace Brio
