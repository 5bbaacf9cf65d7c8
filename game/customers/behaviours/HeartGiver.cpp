// The heart giver.
#include "game/customers/behaviours/HeartGiver.h"

#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/behaviours/BehaviourHelpers.h"

namespace Brio {

void HeartGiver::Assign(const HeartGiver& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mHearts = other.mHearts;
}

bool HeartGiver::Load(const TiXmlElement* element)
{
    ReadBehaviourInt(element, L"hearts", mHearts);
    return true;
}

bool HeartGiver::OnEnter()
{
    OnTimer();
    return true;
}

void HeartGiver::OnTimer()
{
    if (!GetCustomerManagerHost())
        return;
    std::vector<std::shared_ptr<Customer>> candidates;
    for (const auto& c : ManagerCustomers())
        if (c && c.get() != mOwner && !c->IsInactive())
            candidates.push_back(c);
    if (candidates.empty())
        return;
    if (mOwner)
        mOwner->SetState(STATE_SPECIAL, true);
    const std::shared_ptr<Customer>& chosen = candidates[static_cast<size_t>(GameRand()) % candidates.size()];
    chosen->SetState(STATE_HAPPY, true);
    chosen->SetHearts(mHearts);
}

} // namespace Brio
