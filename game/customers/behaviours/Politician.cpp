// The Politician.
#include "game/customers/behaviours/Politician.h"

#include "game/customers/Customer.h"
#include "game/customers/behaviours/BehaviourHelpers.h"
#include "game/customers/behaviours/MiraLover.h"

namespace Brio {

bool Politician::OnEnter()
{
    OnTimer();
    return true;
}

void Politician::OnTimer()
{
    for (const auto& c : ManagerCustomers())
        if (c && c.get() != mOwner && !c->IsMiraLover())
            c->AddUniqueData(std::make_shared<MiraLover>());
    if (mOwner)
        mOwner->SetState(STATE_SPECIAL, true);
    PlayBehaviourSound("SOUND_ID_POLITICIANHEART");
}

} // namespace Brio
