// The order copier.
#include "game/customers/behaviours/CopyOrder.h"

#include "game/customers/Customer.h"
#include "game/customers/behaviours/BehaviourHelpers.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

CopyOrder::CopyOrder() : UniqueData(L"CopyOrder") { mDelay.mCallback = [this] { CopyToOthers(); }; }

CopyOrder::CopyOrder(const CopyOrder& other) : UniqueData(), UDDummy<CopyOrder>() { Assign(other); }

void CopyOrder::Assign(const CopyOrder& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mDelay = other.mDelay;
    mActionTime = other.mActionTime;
    mActed = other.mActed;
    mDelay.mCallback = [this] { CopyToOthers(); };
}

bool CopyOrder::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    ReadBoundedXmlNumber(element, "actionTime", mActionTime, -86400.0f, 86400.0f);
    return true;
}

bool CopyOrder::OnGiveMenu()
{
    OnTimer();
    return true;
}

bool CopyOrder::OnUpdate()
{
    mDelay.Step();
    return true;
}

void CopyOrder::OnTimer()
{
    if (mActed)
        return;
    const float menuRate = mOwner ? mOwner->GetProperties()->menuRate : 0.0f;
    mDelay.SetDuration(menuRate + mActionTime);
    Restart(mDelay);
    mActed = true;
}

void CopyOrder::Reset()
{
    mDelay.Stop();
    mActed = true;
}

void CopyOrder::CopyToOthers()
{
    bool copied = false;
    Customer* owner = mOwner;
    const auto customers = ManagerCustomers();
    // The order is copied from the owner as the manager holds it.
    std::shared_ptr<Customer> source;
    for (const auto& candidate : customers)
        if (candidate && candidate.get() == owner)
            source = candidate;
    for (const auto& c : customers) {
        if (!c || c.get() == owner)
            continue;
        if (!c->IsFreeForDelivery() || c->IsLockExempt() || c->IsJackDelirium() || c->IsDudeDelirium()
            || !c->HasMenu() || c->GetCopyOrder() || c->IsOrderComplete() || !source || source->IsOrderComplete())
            continue;
        c->CopyOrderFrom(source);
        c->CreateParticleEffect(28);
        copied = true;
    }
    RefreshFpsCustomers();
    if (copied)
        PlayBehaviourSound("SOUND_ID_MATCHORDER");
}

} // namespace Brio
