// Lena.
#include "game/customers/behaviours/Lena.h"

#include "game/customers/Customer.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

Lena::~Lena()
{
    if (std::shared_ptr<CustomerTv> tv = mTv.lock())
        tv->RemoveChanelListener(this);
}

void Lena::Assign(const Lena& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mFavoriteChanelID = other.mFavoriteChanelID;
}

bool Lena::Load(const TiXmlElement* element)
{
    int value = 0;
    if (!ReadXmlInt(element, L"favoriteChanelID", value))
        return false;
    mFavoriteChanelID = value;
    return true;
}

void Lena::Attach(Customer* customer)
{
    UniqueData::Attach(customer);
    if (customer)
        mFavoriteChanelID = customer->GetProperties()->reactions[REACTION_TV_PREFERENCE];
}

bool Lena::OnEnter()
{
    CustomerEquipmentHost* equipment = GetCustomerEquipmentHost();
    std::shared_ptr<CustomerTv> tv = equipment ? equipment->FindTV() : nullptr;
    std::shared_ptr<CustomerTv> old = mTv.lock();
    if (tv && tv != old) {
        if (old)
            old->RemoveChanelListener(this);
        mTv = tv;
        tv->AddChanelListener(this);
    }
    return true;
}

void Lena::SetDone()
{
    UniqueData::SetDone();
    if (std::shared_ptr<CustomerTv> tv = mTv.lock())
        tv->RemoveChanelListener(this);
    mTv.reset();
}

} // namespace Brio
