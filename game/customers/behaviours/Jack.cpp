// Jack.
#include "game/customers/behaviours/Jack.h"

#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/effects/Delirium.h"

namespace Brio {

bool Jack::OnEnter()
{
    if (!mOwner)
        return true;
    CustomerManagerHost* manager = GetCustomerManagerHost();
    mOwner->CreateDelirium(manager ? manager->GetJackDelirium() : nullptr);
    mOwner->SetJackDelirium(true);
    return true;
}

} // namespace Brio
