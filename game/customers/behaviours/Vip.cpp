// The Vip.
#include "game/customers/behaviours/Vip.h"

#include "game/customers/Customer.h"
#include "game/customers/behaviours/BehaviourHelpers.h"

#include <tinyxml.h>

namespace Brio {

Vip::Vip() : AttendedBehaviour(L"Vip") { Bind(); }

Vip::Vip(const Vip& other) : AttendedBehaviour(L"Vip"), UDDummy<Vip>() { Assign(other); }

Vip::~Vip()
{
    // The base destructor takes the countdown out of the bubble.
    if (!IsAppShuttingDown())
        UnlockOthers();
}

void Vip::Bind()
{
    mCountdownBeforeMenu.mCallback = [this] { LockOthers(); };
    mCountdownAfterMenu.mCallback = [this] { LockOthers(); };
}

void Vip::Assign(const Vip& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mTimeBeforeMenu = other.mTimeBeforeMenu;
    mTimeAfterMenu = other.mTimeAfterMenu;
    mMenuGiven = other.mMenuGiven;
    mCountdownBeforeMenu = other.mCountdownBeforeMenu;
    mCountdownAfterMenu = other.mCountdownAfterMenu;
    mLocking = other.mLocking;
    Bind();
}

bool Vip::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    ReadBehaviourFloat(element, L"timeBeforeMenu", mTimeBeforeMenu);
    ReadBehaviourFloat(element, L"timeAfterMenu", mTimeAfterMenu);
    if (mTimeBeforeMenu >= 0.0f)
        mCountdownBeforeMenu.mDuration = mTimeBeforeMenu;
    if (mTimeAfterMenu >= 0.0f)
        mCountdownAfterMenu.mDuration = mTimeAfterMenu;
    return true;
}

void Vip::Attach(Customer* customer)
{
    UniqueData::Attach(customer);
    if (customer && customer->GetBubble())
        SetContext(customer->GetBubble().get());
}

void Vip::SetContext(Bubble* bubble)
{
    // A bubble that comes after the menu shows the countdown that runs.
    ShowTimeline(bubble, mMenuGiven ? &mCountdownAfterMenu : &mCountdownBeforeMenu);
}

void Vip::Step()
{
    if (mMenuGiven)
        mCountdownAfterMenu.Step();
    else
        mCountdownBeforeMenu.Step();
}

bool Vip::OnUpdate()
{
    if (mOwner && !mOwner->IsInactive())
        Step();
    return true;
}

bool Vip::OnEnter()
{
    RestartCountdowns();
    PlayBehaviourSound("SOUND_ID_BLUEBUBBLE");
    return true;
}

void Vip::StopCountdowns()
{
    mCountdownBeforeMenu.Stop();
    mCountdownAfterMenu.Stop();
}

void Vip::RestartCountdowns()
{
    Restart(mCountdownBeforeMenu);
    Restart(mCountdownAfterMenu);
}

void Vip::LockOthers()
{
    mLocking = true;
    for (const auto& c : ManagerCustomers()) {
        if (!c || c.get() == mOwner || c->IsLockExempt() || IsGoneOrLeaving(*c) || c->IsOrderComplete())
            continue;
        LockCustomer(*c);
    }
}

void Vip::LockCustomer(Customer& customer)
{
    customer.Lock(this);
    const std::weak_ptr<Customer> weak = customer.weak_from_this();
    if (weak.expired())
        return;
    for (const auto& held : mLocked)
        if (!held.owner_before(weak) && !weak.owner_before(held))
            return;
    mLocked.push_back(weak);
}

void Vip::UnlockOthers()
{
    mLocking = false;
    // Only customers this Vip locked can hold its lock; those gone are passed over.
    std::vector<std::weak_ptr<Customer>> locked;
    locked.swap(mLocked);
    for (const auto& weak : locked)
        if (const std::shared_ptr<Customer> c = weak.lock())
            if (c.get() != mOwner)
                c->Unlock(this);
}

bool Vip::OnGiveMenu()
{
    if (mMenuGiven)
        return true;
    UnlockOthers();
    if (Bubble* bubble = GetContext())
        ShowTimeline(bubble, &mCountdownAfterMenu);
    mMenuGiven = true;
    return true;
}

bool Vip::OnAttended()
{
    StopCountdowns();
    if (mOwner && !mOwner->IsOrderComplete()) {
        RestartCountdowns();
        PlayBehaviourSound("SOUND_ID_BLUEBUBBLE");
    }
    UnlockOthers();
    return true;
}

bool Vip::OnCheerUp()
{
    StopCountdowns();
    UnlockOthers();
    return true;
}

void Vip::SetDone()
{
    StopCountdowns();
    UnlockOthers();
    UniqueData::SetDone();
}

} // namespace Brio
