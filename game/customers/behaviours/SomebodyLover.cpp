// The somebody lover.
#include "game/customers/behaviours/SomebodyLover.h"

#include "framework/app/StringUtils.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

void SomebodyLover::Assign(const SomebodyLover& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mHearts = other.mHearts;
    mName = other.mName;
    mSource = other.mSource;
}

bool SomebodyLover::Load(const TiXmlElement* element)
{
    ReadBehaviourInt(element, L"hearts", mHearts);
    ReadXmlWString(element, L"name", mName);
    mSource = DescribeBehaviourElement(element);
    return true;
}

void SomebodyLover::Attach(Customer* customer)
{
    UniqueData::Attach(customer);
    if (customer)
        CheckTemplateName(mName, *customer, mSource, L"name");
}

bool SomebodyLover::OnEnter()
{
    OnTimer();
    return true;
}

void SomebodyLover::OnTimer()
{
    if (!GetCustomerManagerHost())
        return;
    const std::wstring lower = WStringToLower(mName);
    std::vector<std::shared_ptr<Customer>> loved;
    for (const auto& c : ManagerCustomers())
        if (c && c.get() != mOwner && !c->IsInactive() && IsTemplateNamed(*c, lower))
            loved.push_back(c);
    if (loved.empty())
        return;
    for (const auto& c : loved)
        c->ChangeHearts(mHearts);
    if (mOwner)
        mOwner->SetState(STATE_HAPPY, true);
}

} // namespace Brio
