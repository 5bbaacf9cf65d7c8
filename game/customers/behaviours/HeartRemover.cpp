// The heart remover.
#include "game/customers/behaviours/HeartRemover.h"

#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/behaviours/BehaviourHelpers.h"

namespace Brio {

void HeartRemover::Assign(const HeartRemover& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mHearts = other.mHearts;
    mCountdown = other.mCountdown;
    Bind();
}

bool HeartRemover::Load(const TiXmlElement* element)
{
    ReadBehaviourInt(element, L"hearts", mHearts);
    float patience = 0.0f;
    ReadBehaviourFloat(element, L"patience", patience);
    if (patience >= 0.0f)
        mCountdown.mDuration = patience;
    return true;
}

bool HeartRemover::OnUpdate()
{
    if (mOwner && !mOwner->IsInactive())
        mCountdown.Step();
    return true;
}

bool HeartRemover::OnChangeHearts(int delta)
{
    if (!mOwner)
        return true;
    // Summed wide: deltas come from data.
    if (static_cast<long long>(mOwner->GetHearts()) + delta == 1) {
        if (!mCountdown.IsRunning()) {
            Restart(mCountdown);
            PlayBehaviourSound("SOUND_ID_BLUEBUBBLE");
        }
    } else {
        mCountdown.Stop();
    }
    return true;
}

void HeartRemover::OnTimer()
{
    if (!GetCustomerManagerHost())
        return;
    for (const auto& c : ManagerCustomers())
        if (c && c.get() != mOwner && !c->IsInactive())
            c->ChangeHearts(-mHearts);
}

} // namespace Brio
