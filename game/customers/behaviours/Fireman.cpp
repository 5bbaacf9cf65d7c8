// The fireman and his stuntman neighbour.
#include "game/customers/behaviours/Fireman.h"

#include "game/customers/Customer.h"
#include "game/customers/behaviours/BehaviourHelpers.h"
#include "game/customers/behaviours/Stuntman.h"

#include <tinyxml.h>

namespace Brio {

Fireman::Fireman() : UniqueData(L"Fireman") { Bind(); }

Fireman::Fireman(const Fireman& other) : UniqueData(L"Fireman"), UDDummy<Fireman>() { Assign(other); }

void Fireman::Bind()
{
    mCountdown.mCallback = [this] { OnTimer(); };
    // A copied cue would turn the source towards its target.
    for (Timeline::Cue& cue : mCountdown.mCues)
        cue.mCallback = [this] { FaceTarget(); };
}

void Fireman::Assign(const Fireman& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mCountdown = other.mCountdown;
    mTarget = other.mTarget;
    mDone = other.mDone;
    mPatience = other.mPatience;
    Bind();
}

bool Fireman::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    if (ReadBehaviourFloat(element, L"patience", mPatience) && mPatience >= 0.0f)
        mCountdown.mDuration = mPatience;
    return true;
}

void Fireman::SetContext(Bubble* bubble) { ShowTimeline(bubble, &mCountdown); }

std::shared_ptr<Stuntman> Fireman::FindStuntman(const Customer& customer)
{
    return customer.FindUniqueData<Stuntman>();
}

bool Fireman::OnEnter()
{
    if (!mOwner)
        return true;
    const float d11 = mOwner->GetStateDuration(STATE_SPECIAL), d12 = mOwner->GetStateDuration(STATE_SPECIAL2);
    float cue = mPatience - (d12 <= d11 ? d12 : d11);
    if (!(cue > 0.0f))
        cue = 0.3f;
    mCountdown.mCues.clear();
    mCountdown.AddCue(cue)->mCallback = [this] { FaceTarget(); };
    return true;
}

bool Fireman::OnUpdate()
{
    if (mOwner && !mOwner->IsInactive())
        mCountdown.Step();
    return true;
}

void Fireman::Notify()
{
    if (mDone || !mOwner || IsGoneOrLeaving(*mOwner))
        return;
    const SideCandidates sides = FindSideCandidates(*mOwner,
        [](Customer& c) { return FindStuntman(c) && !IsGoneOrLeaving(c) && !c.IsLockExempt(); });
    const std::shared_ptr<Customer> target = mTarget.lock();
    if (target && sides.Contains(target.get()))
        return;
    const std::shared_ptr<Customer> chosen = sides.Preferred();
    mTarget = chosen;
    if (chosen) {
        Restart(mCountdown);
        mCountdown.RearmCues();
    }
}

void Fireman::FaceTarget()
{
    if (mDone || !mOwner || !mCountdown.IsRunning())
        return;
    const std::shared_ptr<Customer> target = mTarget.lock();
    if (!target || !IsCustomerAvailable(target.get()) || IsGoneOrLeaving(*target)) {
        // The Stuntman went: no performance for a customer that is not there.
        mTarget.reset();
        mCountdown.Stop();
        return;
    }
    mOwner->SetState(mOwner->GetX() > target->GetX() ? STATE_SPECIAL2 : STATE_SPECIAL, true);
    PlayBehaviourSound("SOUND_ID_FIREMAN");
}

void Fireman::OnTimer()
{
    const std::shared_ptr<Customer> target = mTarget.lock();
    if (!target || mDone || !IsCustomerAvailable(target.get()))
        return;
    if (const std::shared_ptr<Stuntman> stuntman = FindStuntman(*target)) {
        stuntman->OnTimer();
        mDone = true;
        if (mOwner)
            mOwner->ChangeHearts(5);
    }
}

} // namespace Brio
