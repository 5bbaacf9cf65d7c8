// The cameraman.
#include "game/customers/behaviours/Cameraman.h"

#include "game/customers/Customer.h"
#include "game/customers/behaviours/BehaviourHelpers.h"

namespace Brio {

namespace {

// The shorter of the two special animations; state 12's when they are equal.
float ShorterSpecial(Customer& customer)
{
    const float d11 = customer.GetStateDuration(STATE_SPECIAL), d12 = customer.GetStateDuration(STATE_SPECIAL2);
    return d12 <= d11 ? d12 : d11;
}

} // namespace

bool Cameraman::OnEnter()
{
    if (!mOwner)
        return true;
    const float length = ShorterSpecial(*mOwner);
    mFilmCountdown.mCallback = [this] { OnTimer(); };
    if (length * 0.5f >= 0.0f)
        mFilmCountdown.mDuration = length * 0.5f;
    mFilmCountdown.mCues.clear();
    mFilmCountdown.AddCue(0.3f)->mCallback = [this] { Film(); };
    Restart(mFilmCountdown);
    return true;
}

bool Cameraman::OnUpdate()
{
    mFilmCountdown.Step();
    return true;
}

void Cameraman::Film()
{
    if (!mOwner)
        return;
    const SideCandidates sides =
        FindSideCandidates(*mOwner, [](Customer& c) { return !c.IsInactive() && !c.IsLockExempt(); });
    const std::shared_ptr<Customer> target = sides.Preferred();
    mTarget = target;
    if (!target) {
        mFilmCountdown.Stop();
        return;
    }
    mOwner->SetState(mOwner->GetX() > target->GetX() ? STATE_SPECIAL2 : STATE_SPECIAL, true);
    PlayBehaviourSound("SOUND_ID_FILMING");
}

void Cameraman::OnTimer()
{
    const std::shared_ptr<Customer> target = mTarget.lock();
    mTarget.reset();
    if (target && IsCustomerAvailable(target.get()) && !target->IsInactive() && !target->IsOrderComplete()) {
        target->ChangeHearts(5);
        target->SetState(STATE_HAPPY, true);
    }
}

} // namespace Brio
