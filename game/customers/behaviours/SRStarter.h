#pragma once
// A customer whose arrival starts the rush: on entry its special animation plays and,
// "wait" seconds later, it sends "start_rush". Depends on the behaviour base.

#include "framework/app/Timeline.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class SRStarter : public UniqueData, public UDDummy<SRStarter>
{
public:
    SRStarter();
    SRStarter(const SRStarter& other);
    using UniqueData::Assign;
    virtual void Assign(const SRStarter& other);

    void OnTimer() override;
    bool Load(const TiXmlElement* element) override;
    bool OnUpdate() override;
    bool OnEnter() override;

    const Timeline& GetWait() const { return mWait; }

private:
    Timeline mWait;
};

} // namespace Brio
