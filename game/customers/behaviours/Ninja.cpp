// The Ninja.
#include "game/customers/behaviours/Ninja.h"

#include "game/customers/Customer.h"
#include "game/customers/behaviours/BehaviourHelpers.h"

namespace Brio {

Ninja::Ninja() : AimingBehaviour(L"Ninja") { Bind(); }

Ninja::Ninja(const Ninja& other) : AimingBehaviour(), UDDummy<Ninja>() { Assign(other); }

void Ninja::Bind()
{
    mPatienceTimeline.mCallback = [this] { OnTimer(); };
    mActionTimeline.mCallback = [this] { SmokeTarget(); };
}

void Ninja::Assign(const Ninja& other)
{
    if (this == &other)
        return;
    mPatienceTimeline = other.mPatienceTimeline;
    mActed = other.mActed;
    mActionTimeline = other.mActionTimeline;
    Bind();
    UniqueData::Assign(other);
}

bool Ninja::Load(const TiXmlElement* element)
{
    ReadTimelineDuration(element, L"patience", mPatienceTimeline);
    if (!ReadTimelineDuration(element, L"action", mActionTimeline))
        mActionTimeline.SetDuration(1.0f);
    return true;
}

void Ninja::SetContext(Bubble* bubble) { ShowTimeline(bubble, &mPatienceTimeline); }

bool Ninja::OnUpdate()
{
    GiveThawedHeart();
    StepUnlessInactive(mOwner, {&mPatienceTimeline, &mActionTimeline});
    return true;
}

// Anything handed over makes it aim again.
bool Ninja::OnAttended()
{
    ChooseTarget();
    return true;
}

bool Ninja::OnCheerUp()
{
    StopAll({&mPatienceTimeline, &mActionTimeline});
    return true;
}

std::shared_ptr<Customer> Ninja::FindFrozenCustomer() const
{
    for (const auto& c : ManagerCustomers())
        if (c && c->IsFrozen())
            return c;
    return nullptr;
}

bool Ninja::OnEnter()
{
    if (std::shared_ptr<Customer> frozen = FindFrozenCustomer()) {
        if (mOwner)
            mOwner->SetState(11, true);
        frozen->Unfreeze(true);
        // The heart lands once the ice has melted: a frozen customer takes no hearts.
        mThawed = frozen;
        GiveThawedHeart();
    }
    ChooseTarget();
    return true;
}

void Ninja::GiveThawedHeart()
{
    std::shared_ptr<Customer> thawed = mThawed.lock();
    if (!thawed) {
        mThawed.reset();
        return;
    }
    if (thawed->IsFrozen())
        return;
    mThawed.reset();
    thawed->ChangeHearts(1);
}

void Ninja::ChooseTarget()
{
    if (mActed && !mActionTimeline.IsRunning()) {
        mTarget.reset();
        return;
    }
    if (!mOwner || IsGoneOrLeaving(*mOwner))
        return;
    AimAtNeighbour(*mOwner, mTarget, mPatienceTimeline, IsThrowTarget);
}

void Ninja::OnTimer()
{
    if (!mTarget.lock() || mActed || !mOwner)
        return;
    mOwner->SetState(11, true);
    mActed = true;
    Restart(mActionTimeline);
    PlayBehaviourSound("SOUND_ID_NINJASMOKE");
}

void Ninja::SmokeTarget()
{
    std::shared_ptr<Customer> target = mTarget.lock();
    if (CanStillBeHit(target.get()))
        target->StartSmoke();
}

} // namespace Brio
