// The Freezer.
#include "game/customers/behaviours/Freezer.h"

#include "game/customers/Customer.h"
#include "game/customers/behaviours/BehaviourHelpers.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

Freezer::Freezer() : AimingBehaviour(L"Freezer") { Bind(); }

Freezer::Freezer(const Freezer& other) : AimingBehaviour(), UDDummy<Freezer>() { Assign(other); }

void Freezer::Bind()
{
    mPatienceTimeline.mCallback = [this] { OnTimer(); };
    mUnsmokeTimeline.mCallback = [this] { Unsmoke(); };
    // A copied cue would call the source's throw.
    for (Timeline::Cue& cue : mPatienceTimeline.mCues)
        cue.mCallback = [this] { BeginFreeze(); };
}

void Freezer::Assign(const Freezer& other)
{
    if (this == &other)
        return;
    mPatienceTimeline = other.mPatienceTimeline;
    mActed = other.mActed;
    mUnsmokeTimeline = other.mUnsmokeTimeline;
    mPatience = other.mPatience;
    mUnsmokeTime = other.mUnsmokeTime;
    Bind();
    UniqueData::Assign(other);
}

bool Freezer::Load(const TiXmlElement* element)
{
    if (ReadBoundedXmlNumber(element, "patience", mPatience, -86400.0f, 86400.0f))
        mPatienceTimeline.SetDuration(mPatience);
    ReadBoundedXmlNumber(element, "unsmokeTime", mUnsmokeTime, -86400.0f, 86400.0f);
    mUnsmokeTimeline.SetDuration(mUnsmokeTime);
    return true;
}

void Freezer::SetContext(Bubble* bubble) { ShowTimeline(bubble, &mPatienceTimeline); }

bool Freezer::OnUpdate()
{
    StepUnlessInactive(mOwner, {&mPatienceTimeline, &mUnsmokeTimeline});
    return true;
}

// Anything handed over makes it aim again.
bool Freezer::OnAttended()
{
    ChooseTarget();
    return true;
}

bool Freezer::OnCheerUp()
{
    StopAll({&mPatienceTimeline, &mUnsmokeTimeline});
    return true;
}

std::shared_ptr<Customer> Freezer::FindSmokedCustomer() const
{
    for (const auto& c : ManagerCustomers())
        if (c && c->IsSmoked())
            return c;
    return nullptr;
}

void Freezer::ChooseTarget()
{
    if (mFoundSmoked)
        mActed = true;
    if (mActed) {
        mTarget.reset();
        mTargetSet = false;
        return;
    }
    if (!mOwner || IsGoneOrLeaving(*mOwner))
        return;
    const NeighbourAim aim = AimAtNeighbour(*mOwner, mTarget, mPatienceTimeline, IsThrowTarget);
    if (aim != NeighbourAim::Kept)
        mTargetSet = aim == NeighbourAim::NewTarget;
}

bool Freezer::OnEnter()
{
    std::shared_ptr<Customer> smoked = FindSmokedCustomer();
    mSmokedCustomer = smoked;
    mFoundSmoked = smoked != nullptr;
    if (smoked)
        mUnsmokeTimeline.Start(Timeline::Up);
    ChooseTarget();
    if (mOwner) {
        const float d11 = mOwner->GetStateDuration(11), d12 = mOwner->GetStateDuration(12);
        const float d = mOwner->GetStateDuration(d12 <= d11 ? 12 : 11);
        float cue = mPatience - d;
        if (cue <= 0.0f)
            cue = 0.3f;
        mPatienceTimeline.mCues.clear();
        mPatienceTimeline.AddCue(cue)->mCallback = [this] { BeginFreeze(); };
    }
    return true;
}

void Freezer::BeginFreeze()
{
    std::shared_ptr<Customer> target = mTarget.lock();
    if (!target || mActed || !mOwner)
        return;
    mOwner->SetState(mOwner->GetX() - target->GetX() <= 0 ? 11 : 12, true);
    PlayBehaviourSound("SOUND_ID_FREEZE");
}

void Freezer::OnTimer()
{
    // A target that has gone altogether still counts: the Freezer has acted.
    if (!mTargetSet || mActed)
        return;
    std::shared_ptr<Customer> target = mTarget.lock();
    if (CanStillBeHit(target.get()))
        target->Freeze();
    mActed = true;
}

void Freezer::Unsmoke()
{
    std::shared_ptr<Customer> smoked = mSmokedCustomer.lock();
    if (!smoked)
        return;
    smoked->StopSmoke();
    smoked->ChangeHearts(1);
}

} // namespace Brio
