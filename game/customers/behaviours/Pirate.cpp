// The pirate.
#include "game/customers/behaviours/Pirate.h"

#include "game/customers/Customer.h"
#include "game/customers/behaviours/BehaviourHelpers.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

PirateBase::PirateBase(const std::wstring& name) : UniqueData(name) { Bind(); }

PirateBase::PirateBase(const PirateBase& other) : UniqueData() { Assign(other); }

void PirateBase::Bind()
{
    mPatienceCountdown.mCallback = [this] { OnTimer(); };
    mKillCountdown.mCallback = [this] { Finish(); };
}

void PirateBase::Assign(const PirateBase& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mPatienceCountdown = other.mPatienceCountdown;
    mKillCountdown = other.mKillCountdown;
    Bind();
}

bool PirateBase::Load(const TiXmlElement* element)
{
    float value = 0.0f;
    ReadBoundedXmlNumber(element, "patience", value, -86400.0f, 86400.0f);
    mPatienceCountdown.SetDuration(value);
    value = 0.0f;
    ReadBoundedXmlNumber(element, "killTime", value, -86400.0f, 86400.0f);
    mKillCountdown.SetDuration(value);
    return true;
}

void PirateBase::SetContext(Bubble* bubble) { ShowTimeline(bubble, &mPatienceCountdown); }

bool PirateBase::OnUpdate()
{
    if (mOwner && mOwner->IsInactive())
        return true;
    mPatienceCountdown.Step();
    mKillCountdown.Step();
    return true;
}

bool PirateBase::OnChangeHearts(int delta)
{
    if (!mOwner)
        return true;
    // Summed wide: deltas come from data.
    const long long hearts = static_cast<long long>(mOwner->GetHearts()) + delta;
    if (hearts != 1) {
        mPatienceCountdown.Stop();
        mKillCountdown.Stop();
        return true;
    }
    if (mPatienceCountdown.IsRunning() || mKillCountdown.IsRunning())
        return true;
    ChooseTarget();
    if (!mPatienceCountdown.IsRunning()) {
        Restart(mPatienceCountdown);
        PlayBehaviourSound("SOUND_ID_BLUEBUBBLE");
    }
    return true;
}

void PirateBase::ChooseTarget()
{
    if (!mOwner || IsGoneOrLeaving(*mOwner))
        return;
    const SideCandidates sides =
        FindSideCandidates(*mOwner, [](Customer& c) { return !c.IsLockExempt() && !IsGoneOrLeaving(c); });
    mTarget = sides.Preferred();
    mTargetSet = sides.Preferred() != nullptr;
}

void PirateBase::OnTimer()
{
    std::shared_ptr<Customer> target = mTarget.lock();
    if (!mOwner || !target || !IsCustomerAvailable(target.get()) || target->IsInactive() || target->IsOrderComplete())
        return;
    mOwner->SetState(mOwner->GetX() < target->GetX() ? 12 : 11, true);
    Restart(mKillCountdown);
}

void PirateBase::Finish()
{
    // A target that has gone altogether still counts as chosen: the scare sound and
    // the refill follow as for one that only left.
    if (!mTargetSet)
        return;
    std::shared_ptr<Customer> target = mTarget.lock();
    if (target && IsCustomerAvailable(target.get()) && !target->IsInactive() && !target->IsOrderComplete())
        target->Lose();
    PlayBehaviourSound("SOUND_ID_PIRATESCARE");
    mTarget.reset();
    mTargetSet = false;
    if (mOwner)
        mOwner->SetHearts(10);
}

} // namespace Brio
