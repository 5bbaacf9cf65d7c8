// The stuntman's act.
#include "game/customers/behaviours/Stuntman.h"

#include "game/customers/Customer.h"

namespace Brio {

void Stuntman::OnTimer()
{
    if (!mOwner)
        return;
    mOwner->SetState(STATE_SPECIAL, true);
    mOwner->ChangeHearts(5);
}

} // namespace Brio
