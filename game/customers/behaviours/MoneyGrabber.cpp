// The money grabber.
#include "game/customers/behaviours/MoneyGrabber.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/Money.h"
#include "game/customers/behaviours/BehaviourHelpers.h"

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
    ReadTimelineDuration(element, L"grabTimer", mGrab);
    ReadTimelineDuration(element, L"leftGrabTimer", mLeftGrab);
    ReadTimelineDuration(element, L"rightGrabTimer", mRightGrab);
    return true;
}

void MoneyGrabber::SetContext(Bubble* bubble) { ShowTimeline(bubble, &mGrab); }

bool MoneyGrabber::OnUpdate()
{
    StepUnlessInactive(mOwner, {&mLeftGrab, &mRightGrab, &mGrab});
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
    StopAll({&mLeftGrab, &mRightGrab, &mGrab});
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
    if (AimAtNeighbour(*mOwner, mTarget, mGrab, [this](Customer& c) { return IsValidTarget(&c); }) ==
        NeighbourAim::NoTarget)
        mGrab.Stop();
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
    // A loss travels as a negative amount; the receiver books its size.
    const double amount = -std::trunc(static_cast<double>(pile->GetAmount()) + static_cast<double>(pile->GetTip()));
    GetCommandListener().QueueCommands(WStrFormat(L"mira_command( %f,loose_money,%d,%d )", amount, at.mX, at.mY));
    if (CustomerManagerHost* manager = GetCustomerManagerHost())
        manager->CustomerLeaves(target.get());
    PlayBehaviourSound("SOUND_ID_STEAL");
    if (mOwner)
        mOwner->SetHearts(10);
    mTarget.reset();
}

} // namespace Brio
