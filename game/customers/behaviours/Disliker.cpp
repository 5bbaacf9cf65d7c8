// The disliker.
#include "game/customers/behaviours/Disliker.h"

#include "framework/app/StringUtils.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

void Disliker::Assign(const Disliker& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mName = other.mName;
    mValue = other.mValue;
    mSource = other.mSource;
}

bool Disliker::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    ReadXmlWString(element, L"name", mName);
    ReadBehaviourInt(element, L"value", mValue);
    mSource = DescribeBehaviourElement(element);
    return true;
}

void Disliker::Attach(Customer* customer)
{
    UniqueData::Attach(customer);
    // The templates are known once customers are made, not while the day file is read.
    if (customer)
        CheckTemplateName(mName, *customer, mSource, L"name");
}

std::vector<std::shared_ptr<Customer>> Disliker::GetDisliked() const
{
    std::vector<std::shared_ptr<Customer>> out;
    for (const auto& weak : mDisliked)
        if (auto c = weak.lock())
            out.push_back(c);
    return out;
}

void Disliker::FindDisliked()
{
    mDisliked.clear();
    // Leaving or gone, it acts on nobody: its old neighbours may have left as well.
    if (!mOwner || IsGoneOrLeaving(*mOwner))
        return;
    CustomerManagerHost* manager = GetCustomerManagerHost();
    if (!manager)
        return;
    const std::wstring lower = WStringToLower(mName);
    for (const auto& c : manager->GetNeighbours(mOwner))
        if (c && c.get() != mOwner && !IsGoneOrLeaving(*c) && !c->IsLockExempt() && IsTemplateNamed(*c, lower))
            mDisliked.push_back(c);
}

// One turn of a dislike: the owner's hearts move by `delta` and every disliked customer
// in reach hears of it through `tell`. Nobody in reach leaves the hearts as they are.
static bool ShareDislike(Disliker& self, Customer* owner, int delta, bool (Customer::*tell)())
{
    if (!owner)
        return true;
    self.FindDisliked();
    const auto disliked = self.GetDisliked();
    if (disliked.empty())
        return true;
    owner->ChangeHearts(delta);
    for (const auto& c : disliked)
        ((*c).*tell)();
    return true;
}

bool Disliker::OnEvent10() { return ShareDislike(*this, mOwner, mValue, &Customer::QueryEvent13); }

bool Disliker::OnEvent11() { return ShareDislike(*this, mOwner, -mValue, &Customer::QueryEvent12); }

bool Disliker::OnEvent12()
{
    if (!mOwner)
        return true;
    FindDisliked();
    if (!GetDisliked().empty())
        mOwner->ChangeHearts(-mValue);
    return true;
}

bool Disliker::OnEvent13()
{
    if (!mOwner)
        return true;
    FindDisliked();
    if (!GetDisliked().empty())
        mOwner->ChangeHearts(mValue);
    return true;
}

} // namespace Brio
