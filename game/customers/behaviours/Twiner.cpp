// The Twiner.
#include "game/customers/behaviours/Twiner.h"

#include "game/customers/Bubble.h"
#include "game/customers/Box.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/behaviours/BehaviourHelpers.h"
#include "game/objects/SceneHost.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <cwctype>

namespace Brio {

namespace {

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

} // namespace

Twiner::Twiner() : UniqueData(L"Twiner") { mWait.mCallback = [this] { OnTimer(); }; }

Twiner::Twiner(const Twiner& other) : UniqueData(), UDDummy<Twiner>() { Assign(other); }

void Twiner::Assign(const Twiner& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mLinkWith = other.mLinkWith;
    mWait = other.mWait;
    mHearts = other.mHearts;
    mWait.mCallback = [this] { OnTimer(); };
}

bool Twiner::Load(const TiXmlElement* element)
{
    std::wstring link;
    ReadXmlWString(element, L"linkWith", link);
    mLinkWith = Lower(link);
    if (mLinkWith.empty())
        return false;
    float wait = 2.0f;
    ReadBoundedXmlNumber(element, "waitTime", wait, -86400.0f, 86400.0f);
    mWait.SetDuration(wait);
    int hearts = 1;
    ReadBoundedXmlNumber(element, "hearts", hearts, -5, 5);
    mHearts = hearts;
    return true;
}

void Twiner::Attach(Customer* customer)
{
    UniqueData::Attach(customer);
    if (customer && customer->GetBubble())
        mBubble = customer->GetBubble().get();
}

bool Twiner::OnUpdate()
{
    mWait.Step();
    return true;
}

bool Twiner::OnEnter()
{
    StartWaiting();
    return true;
}

bool Twiner::IsPresent(const Customer* c) const
{
    if (!c || !IsCustomerAvailable(c) || c->IsLockExempt())
        return false;
    const int s = c->GetState();
    return s != 6 && s != 7 && s != 13;
}

bool Twiner::IsFree(const Customer* c) const
{
    return c && IsCustomerAvailable(c) && !c->IsSmoked() && !c->IsFrozen() && !c->IsLocked();
}

bool Twiner::TryPartner(const std::shared_ptr<Customer>& c)
{
    if (!c || c.get() == mOwner || c->IsOrderComplete() || c->IsLockExempt() || c->GetChildCustomer())
        return false;
    if (Lower(c->GetTemplateName()) != mLinkWith)
        return false;
    std::shared_ptr<Twiner> other = c->FindUniqueData<Twiner>();
    if (!other || other->HasPartner())
        return false;
    // The owner as the manager holds it, so that the partner can hold it weakly.
    std::shared_ptr<Customer> self;
    for (const auto& candidate : ManagerCustomers())
        if (candidate.get() == mOwner)
            self = candidate;
    if (!self)
        return false;
    other->SetPartner(self);
    SetPartner(c);
    return true;
}

void Twiner::StartWaiting()
{
    if (!mOwner || mOwner->GetChildCustomer() || !IsPresent(mOwner))
        return;
    bool found = false;
    for (const auto& c : ManagerCustomers())
        if (TryPartner(c)) {
            found = true;
            break;
        }
    if (!found)
        return;
    mWait.mValue = 0.0f;
    mWait.Start(Timeline::Up);
    if (mOwner->GetBubble())
        mBubble = mOwner->GetBubble().get();
    if (mBubble) {
        ShowTimeline(mBubble, &mWait);
        mBubble->SetAllowClick(false);
        mBubble->SetAllowOver(false);
    }
}

void Twiner::HandOverBubble()
{
    SceneHost* scene = GetSceneHost();
    if (!mOwner || !scene || !scene->HasActiveScreen())
        return;
    const std::shared_ptr<Bubble> bubble = mOwner->GetBubble();
    mOwner->ClearBubble();
    mBubble = nullptr;
    mShownTimeline = nullptr;
    if (bubble)
        scene->QueueRemoveFromActiveScene(bubble.get());
    // Its items go into the partner's box from now on; its own would stay on the scene.
    if (const std::shared_ptr<Box>& box = mOwner->GetBox())
        scene->QueueRemoveFromActiveScene(box.get());
}

void Twiner::OnTimer()
{
    if (!IsPresent(mOwner))
        return;
    std::shared_ptr<Customer> partner, owner;
    const std::shared_ptr<Customer> wanted = mPartner.lock();
    bool busy = false;
    for (const auto& c : ManagerCustomers()) {
        if (!IsPresent(c.get()))
            continue;
        if (!IsFree(c.get())) {
            busy = true;
            continue;
        }
        if (c == wanted)
            partner = c;
        if (c.get() == mOwner)
            owner = c;
    }
    if (partner && owner) {
        partner->SetChildCustomer(owner);
        owner->SetLinkedCustomer(partner);
        HandOverBubble();
        if (CustomerManagerHost* manager = GetCustomerManagerHost()) {
            manager->ForgetCustomer(owner.get());
            manager->RequestArrange();
        }
        partner->SetState(11, true);
        partner->ChangeHearts(mHearts);
        if (CustomerManagerHost* manager = GetCustomerManagerHost())
            manager->RefreshCustomerBubble(partner.get());
        PlayBehaviourSound("SOUND_ID_CUPID_LINK");
    } else if (busy) {
        mWait.mValue = 0.0f;
        mWait.Start(Timeline::Up);
    }
}

} // namespace Brio
