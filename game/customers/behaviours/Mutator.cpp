// The Mutator.
#include "game/customers/behaviours/Mutator.h"

#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerRecords.h"
#include "game/customers/behaviours/BehaviourHelpers.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

Mutator::Mutator() : AttendedBehaviour(L"Mutator")
{
    mPatienceCountdown.mDuration = 10.0f;
    mActionCountdown.mDuration = 1.5f;
    Bind();
}

Mutator::Mutator(const Mutator& other) : AttendedBehaviour(), UDDummy<Mutator>() { Assign(other); }

void Mutator::Bind()
{
    mPatienceCountdown.mCallback = [this] { OnTimer(); };
    mActionCountdown.mCallback = [this] { MutateAll(); };
}

void Mutator::Assign(const Mutator& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mMutateTo = other.mMutateTo;
    mTemplate = other.mTemplate;
    mPatienceCountdown = other.mPatienceCountdown;
    mActionCountdown = other.mActionCountdown;
    mMutantUniqueData = other.mMutantUniqueData;
    mTransformed = other.mTransformed;
    Bind();
}

bool Mutator::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    float value = 10.0f;
    ReadBoundedXmlNumber(element, "patience", value, -86400.0f, 86400.0f);
    mPatienceCountdown.SetDuration(value);
    value = 1.5f;
    ReadBoundedXmlNumber(element, "actionWaiting", value, -86400.0f, 86400.0f);
    mActionCountdown.SetDuration(value);
    ReadXmlWString(element, L"mutateTo", mMutateTo);
    ReadMutantUniqueData(element);
    return true;
}

void Mutator::ReadMutantUniqueData(const TiXmlElement* element)
{
    mMutantUniqueData.clear();
    for (const TiXmlElement* list = element->FirstChildElement("MutantUniqueData"); list;
         list = list->NextSiblingElement("MutantUniqueData"))
        for (const TiXmlElement* child = list->FirstChildElement(); child; child = child->NextSiblingElement())
            if (UniqueDataPtr behaviour = CreateUniqueData(child))
                mMutantUniqueData.push_back(behaviour);
}

void Mutator::SetContext(Bubble* bubble) { ShowTimeline(bubble, &mPatienceCountdown); }

void Mutator::ResolveTemplate()
{
    CustomerManagerHost* manager = GetCustomerManagerHost();
    mTemplate = manager ? manager->FindTemplate(mMutateTo) : nullptr;
}

void Mutator::RestartPatience()
{
    Restart(mPatienceCountdown);
    PlayBehaviourSound("SOUND_ID_BLUEBUBBLE");
}

bool Mutator::OnEnter()
{
    RestartPatience();
    ResolveTemplate();
    return true;
}

bool Mutator::OnUpdate()
{
    if (mOwner && mOwner->IsInactive())
        return true;
    mPatienceCountdown.Step();
    mActionCountdown.Step();
    return true;
}

bool Mutator::OnAttended()
{
    if (!mTransformed)
        RestartPatience();
    return true;
}

bool Mutator::OnTreat(const std::shared_ptr<Product>&)
{
    if (mOwner && mOwner->IsOrderComplete())
        mPatienceCountdown.Stop();
    else if (!mTransformed)
        RestartPatience();
    return true;
}

bool Mutator::OnCheerUp()
{
    mPatienceCountdown.Stop();
    mActionCountdown.Stop();
    return true;
}

void Mutator::OnTimer()
{
    if (mTransformed)
        return;
    mTransformed = true;
    if (mOwner)
        mOwner->SetState(11, true);
    PlayBehaviourSound("SOUND_ID_TRANSFORM");
    Restart(mActionCountdown);
}

std::shared_ptr<Mutator> Mutator::FindMutator(const Customer& customer) { return customer.FindUniqueData<Mutator>(); }

void Mutator::MutateAll()
{
    CustomerManagerHost* manager = GetCustomerManagerHost();
    auto finished = [](const Customer& c) { return IsGoneOrLeaving(c) || c.IsOrderComplete(); };
    for (const auto& c : ManagerCustomers()) {
        if (!c)
            continue;
        const std::shared_ptr<Customer>& child = c->GetChildCustomer();
        if (finished(*c) && child && finished(*child))
            continue;
        if (Mutate(c, manager) && c.get() != mOwner && child)
            Mutate(child, manager);
    }
    if (CustomerEquipmentHost* equipment = GetCustomerEquipmentHost())
        equipment->ResetBlenderTray();
}

bool Mutator::Mutate(const std::shared_ptr<Customer>& customer, CustomerManagerHost* given)
{
    if (!customer || !mTemplate || customer.get() == mOwner || FindMutator(*customer))
        return false;
    CustomerManagerHost* manager = given ? given : GetCustomerManagerHost();
    if (!manager || !manager->IsCustomerAvailable(customer.get()))
        return false;
    if (customer->IsLockExempt() || customer->IsJackDelirium() || customer->IsDudeDelirium())
        return false;
    const int s = customer->GetState();
    if (s == 6 || s == 7 || s == 13 || customer->IsSmoked() || customer->IsFrozen() || customer->IsLocked()
        || customer->IsOrderComplete() || customer->GetTemplateName() == mTemplate->name)
        return false;
    const int hearts = customer->GetHearts();
    const std::shared_ptr<CustomerProperties> difficulty = customer->GetDifficultyNumber() >= 0
        ? manager->GetDifficulty(customer->GetDifficultyNumber())
        : nullptr;
    customer->SetMutation(manager->GetMutation());
    customer->SetNoMenuOnNextPart(true);
    customer->CreateSmoke(mTemplate->smoke);
    if (mTemplate->properties)
        customer->SetProperties(*mTemplate->properties);
    if (difficulty)
        customer->ApplyDifficulty(*difficulty);
    customer->SetAnimations(mTemplate->animations);
    customer->SetTemplateName(mTemplate->name);
    customer->ClearListeners();
    const bool parentless = !customer->GetLinkedCustomer();
    if (parentless) {
        customer->SetHearts(hearts);
        customer->SetUniqueData(mMutantUniqueData);
        customer->ReenterUniqueData();
    }
    if (customer->HasMenu())
        customer->SetState(3, true);
    if (parentless)
        manager->RebuildMutatedOrder(customer.get());
    customer->ClearServedMarks();
    if (const std::shared_ptr<Customer>& child = customer->GetChildCustomer())
        Mutate(child, manager);
    if (const std::shared_ptr<Bubble>& bubble = customer->GetBubble())
        bubble->SetColor(Color(255, 255, 255, 255));
    return true;
}

} // namespace Brio
