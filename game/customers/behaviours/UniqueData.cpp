// The behaviour base: timer, flags, the weak binding of the 18 handlers.
#include "game/customers/behaviours/UniqueData.h"

#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"

namespace Brio {

namespace {

// The listener of one event: the behaviour's handler while it lives and is attached,
// otherwise a plain yes.
template <typename Event, typename Handler>
void Bind(Event& event, const std::weak_ptr<UniqueData>& self, UniqueData* raw, Handler handler)
{
    if (self.expired()) {
        // Not held by a shared pointer (a behaviour on the stack of a test): bound
        // plainly, its owner keeps it alive.
        event.Add([raw, handler](auto&&... args) { return raw->IsDetached() || (raw->*handler)(args...); });
        return;
    }
    // The delegate skips (and drops) a listener whose behaviour has gone before it is
    // called, so the raw pointer is only followed while the behaviour lives; the
    // customer drops behaviours only outside their own handlers.
    event.AddBound(self, [raw, handler](auto&&... args) { return raw->IsDetached() || (raw->*handler)(args...); });
}

} // namespace

UniqueData::UniqueData(const UniqueData& other)
    : std::enable_shared_from_this<UniqueData>(), mName(other.mName), mElapsed(other.mElapsed),
      mDuration(other.mDuration), mOwner(other.mOwner), mActive(other.mActive), mFinished(other.mFinished),
      mDone(other.mDone)
{
}

UniqueData::~UniqueData()
{
    if (mAttached && !mDetached)
        ReleaseOwner();
}

void UniqueData::ReleaseOwner()
{
    // Only this behaviour's own countdown leaves the bubble; another behaviour's stays.
    if (mOwner && mShownTimeline) {
        if (const std::shared_ptr<Bubble>& bubble = mOwner->GetBubble())
            if (bubble->GetTimeline() == mShownTimeline)
                bubble->ClearTimeline();
    }
    mShownTimeline = nullptr;
    mDetached = true;
}

void UniqueData::Assign(const UniqueData& other)
{
    if (this == &other)
        return;
    mName = other.mName;
    mElapsed = other.mElapsed;
    mDuration = other.mDuration;
    mOwner = other.mOwner;
    mActive = other.mActive;
    mFinished = other.mFinished;
    mDone = other.mDone;
}

void UniqueData::Step()
{
    if (mActive)
        return;
    mElapsed = static_cast<float>(static_cast<double>(mElapsed) + static_cast<double>(0.01f));
    if (mElapsed >= mDuration) {
        mElapsed = mDuration;
        mActive = false;
        OnTimer();
    }
}

void UniqueData::Reset()
{
    mActive = false;
    mElapsed = 0.0f;
}

void UniqueData::Activate()
{
    if (!mFinished)
        mActive = true;
}

void UniqueData::SetDuration(float duration)
{
    if (duration >= 0.0f)
        mDuration = duration;
}

void UniqueData::Attach(Customer* customer)
{
    mOwner = customer;
    if (!customer)
        return;
    mAttached = true;
    mDetached = false;
    const std::shared_ptr<CustomerDelegate> delegate = customer->GetDelegate();
    if (!delegate)
        return;
    const std::weak_ptr<UniqueData> self = weak_from_this();
    CustomerDelegate& d = *delegate;
    Bind(d.mAddOrderItem, self, this, &UniqueData::OnAddOrderItem);
    Bind(d.mDraw, self, this, &UniqueData::OnDraw);
    Bind(d.mUpdate, self, this, &UniqueData::OnUpdate);
    Bind(d.mGiveOrderItem, self, this, &UniqueData::OnGiveOrderItem);
    Bind(d.mMouseDown, self, this, &UniqueData::OnMouseDown);
    Bind(d.mServe, self, this, &UniqueData::OnServe);
    Bind(d.mTakeMoney, self, this, &UniqueData::OnTakeMoney);
    Bind(d.mGiveMenu, self, this, &UniqueData::OnGiveMenu);
    Bind(d.mEnter, self, this, &UniqueData::OnEnter);
    Bind(d.mEvent10, self, this, &UniqueData::OnEvent10);
    Bind(d.mEvent11, self, this, &UniqueData::OnEvent11);
    Bind(d.mEvent12, self, this, &UniqueData::OnEvent12);
    Bind(d.mEvent13, self, this, &UniqueData::OnEvent13);
    Bind(d.mReact, self, this, &UniqueData::OnReact);
    Bind(d.mCheerUp, self, this, &UniqueData::OnCheerUp);
    Bind(d.mStatusEnded, self, this, &UniqueData::OnStatusEnded);
    Bind(d.mTreat, self, this, &UniqueData::OnTreat);
    Bind(d.mChangeHearts, self, this, &UniqueData::OnChangeHearts);
}

void UniqueData::ShowTimeline(Bubble* bubble, Timeline* timeline)
{
    if (bubble) {
        bubble->SetTimeline(timeline);
        mShownTimeline = timeline;
    }
    UniqueData::SetContext(bubble);
}

void UniqueData::RefreshFpsCustomers()
{
    if (CustomerManagerHost* manager = GetCustomerManagerHost())
        manager->RefreshFirstPersonCustomers();
}

} // namespace Brio
