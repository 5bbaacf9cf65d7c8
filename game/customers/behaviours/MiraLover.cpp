// The heroine's admirer.
#include "game/customers/behaviours/MiraLover.h"

#include "game/customers/Customer.h"

namespace Brio {

void MiraLover::Assign(const MiraLover& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mEntered = other.mEntered;
}

void MiraLover::Attach(Customer* customer)
{
    if (customer)
        customer->SetMiraLover(true);
    UniqueData::Attach(customer);
}

bool MiraLover::OnEnter()
{
    mEntered = true;
    if (mOwner)
        mOwner->SetMiraLover(true);
    return true;
}

bool MiraLover::OnReact(int delta, const std::wstring&) { return !(mEntered && delta < 0); }

} // namespace Brio
