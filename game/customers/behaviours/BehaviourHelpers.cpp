// The neighbour behaviours' shared helpers.
#include "game/customers/behaviours/BehaviourHelpers.h"

#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"

namespace Brio {

SideCandidates FindSideCandidates(Customer& owner, const std::function<bool(Customer&)>& fits)
{
    SideCandidates sides;
    CustomerManagerHost* manager = GetCustomerManagerHost();
    if (!manager)
        return sides;
    const int s = owner.GetSeatIndex();
    for (const auto& c : manager->GetNeighbours(&owner)) {
        if (!c || c.get() == &owner || !fits(*c))
            continue;
        if (c->GetSeatIndex() == s - 1)
            sides.left = c;
        else if (c->GetSeatIndex() == s + 1)
            sides.right = c;
    }
    return sides;
}

std::vector<std::shared_ptr<Customer>> ManagerCustomers()
{
    CustomerManagerHost* manager = GetCustomerManagerHost();
    return manager ? manager->GetCustomers() : std::vector<std::shared_ptr<Customer>>();
}

bool IsCustomerAvailable(const Customer* customer)
{
    CustomerManagerHost* manager = GetCustomerManagerHost();
    return customer && manager && manager->IsCustomerAvailable(customer);
}

bool IsGoneOrLeaving(const Customer& customer)
{
    const int s = customer.GetState();
    return s == 10 || s == 6 || s == 7;
}

void PlayBehaviourSound(const char* name) { GetCustomerSounds().PlaySound(name); }

void Restart(Timeline& timeline)
{
    timeline.Stop();
    timeline.Start(Timeline::Up);
}

} // namespace Brio
