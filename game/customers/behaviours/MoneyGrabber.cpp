// The money grabber.
#include "game/customers/behaviours/MoneyGrabber.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/Money.h"
#include "game/customers/behaviours/BehaviourHelpers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <cmath>

namespace Brio {

MoneyGrabber::MoneyGrabber() : UniqueData(L"MoneyGrabber") { Bind(); }

MoneyGrabber::MoneyGrabber(const MoneyGrabber& other) : UniqueData(), UDDummy<MoneyGrabber>() { Assign(other); }

void MoneyGrabber::Bind()
{
    mGrab.mCallback = [this] { OnTimer(); };
    mLeftGrab.mCallback = [this] { Finish(); };
    mRightGrab.mCallback = [this] { Finish(); };
}

void MoneyGrabber::Assign(const MoneyGrabber& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mLeftGrab = other.mLeftGrab;
    mRightGrab = other.mRightGrab;
    mGrab = other.mGrab;
    Bind();
}

bool MoneyGrabber::Load(const TiXmlElement* element)
{
    float value = 0.0f;
    if (ReadXmlFloat(element, L"grabTimer", value))
        mGrab.SetDuration(value);
    value = 0.0f;
    if (ReadXmlFloat(element, L"leftGrabTimer", value))
        mLeftGrab.SetDuration(value);
    value = 0.0f;
    if (ReadXmlFloat(element, L"rightGrabTimer", value))
        mRightGrab.SetDuration(value);
    return true;
}

void MoneyGrabber::SetContext(Bubble* bubble) { ShowTimeline(bubble, &mGrab); }

bool MoneyGrabber::OnUpdate()
{
    if (mOwner && mOwner->IsInactive())
        return true;
    mLeftGrab.Step();
    mRightGrab.Step();
    mGrab.Step();
    return true;
}

bool MoneyGrabber::OnGiveOrderItem(const FoodPtr&)
{
    ChooseTarget();
    return true;
}

bool MoneyGrabber::OnGiveMenu()
{
    ChooseTarget();
    return true;
}

bool MoneyGrabber::OnTreat(const std::shared_ptr<Product>&)
{
    ChooseTarget();
    return true;
}

bool MoneyGrabber::OnCheerUp()
{
    mLeftGrab.Stop();
    mRightGrab.Stop();
    mGrab.Stop();
    return true;
}

bool MoneyGrabber::IsValidTarget(const Customer* c) const
{
    return c && IsCustomerAvailable(c) && c->GetState() == 10 && !c->IsSmoked() && !c->IsFrozen() && !c->IsLocked();
}

void MoneyGrabber::ChooseTarget()
{
    if (!mOwner || IsGoneOrLeaving(*mOwner) || mLeftGrab.IsRunning() || mRightGrab.IsRunning())
        return;
    const SideCandidates sides = FindSideCandidates(*mOwner, [this](Customer& c) { return IsValidTarget(&c); });
    std::shared_ptr<Customer> target = mTarget.lock();
    if (target && sides.Contains(target.get()))
        return;
    target = sides.Preferred();
    mTarget = target;
    if (target) {
        Restart(mGrab);
        PlayBehaviourSound("SOUND_ID_BLUEBUBBLE");
    } else {
        mGrab.Stop();
    }
}

void MoneyGrabber::OnTimer()
{
    ChooseTarget();
    std::shared_ptr<Customer> target = mTarget.lock();
    if (!mOwner || !IsValidTarget(target.get()))
        return;
    const bool right = mOwner->GetX() < target->GetX();
    const int state = right ? 12 : 11;
    Timeline& reach = right ? mLeftGrab : mRightGrab;
    mOwner->SetState(state, true);
    if (!(reach.mDuration > 0.0f)) {
        const float animation = mOwner->GetStateDuration(state);
        if (animation >= 0.0f)
            reach.mDuration = animation;
    }
    Restart(reach);
}

void MoneyGrabber::Finish()
{
    std::shared_ptr<Customer> target = mTarget.lock();
    if (!IsValidTarget(target.get())) {
        mTarget.reset();
        return;
    }
    const std::shared_ptr<Money>& pile = target->GetMoneyPile();
    if (!pile)
        return;
    const IntPoint at = target->GetMoneyPosition();
    // The receiver adds what it is given to the money lost, so the theft goes as a
    // positive amount.
    const double amount = std::trunc(static_cast<double>(pile->GetAmount()) + static_cast<double>(pile->GetTip()));
    GetCommandListener().QueueCommands(WStrFormat(L"mira_command( %f,loose_money,%d,%d )", amount, at.mX, at.mY));
    if (CustomerManagerHost* manager = GetCustomerManagerHost())
        manager->CustomerLeaves(target.get());
    PlayBehaviourSound("SOUND_ID_STEAL");
    if (mOwner)
        mOwner->SetHearts(10);
    mTarget.reset();
}

} // namespace Brio
