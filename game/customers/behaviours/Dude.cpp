// The Dude.
#include "game/customers/behaviours/Dude.h"

#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <cmath>

namespace Brio {

void Dude::Assign(const Dude& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mMinTips = other.mMinTips;
    mMaxTips = other.mMaxTips;
}

bool Dude::Load(const TiXmlElement* element)
{
    ReadBoundedXmlNumber(element, "minTips", mMinTips, 0.0f, 1000.0f);
    ReadBoundedXmlNumber(element, "maxTips", mMaxTips, 0.0f, 1000.0f);
    return true;
}

bool Dude::OnEnter()
{
    if (!mOwner)
        return true;
    CustomerManagerHost* manager = GetCustomerManagerHost();
    mOwner->CreateDelirium(manager ? manager->GetDudeDelirium() : nullptr);
    mOwner->SetDudeDelirium(true);
    return true;
}

float Dude::GetTip() const
{
    const double width = std::trunc(static_cast<double>(mMaxTips) - static_cast<double>(mMinTips));
    // A width below one leaves no whole step to choose (and would divide by zero).
    if (!(width >= 1.0) || width > 2147483647.0)
        return mMinTips;
    const int r = GameRand();
    return static_cast<float>(static_cast<double>(mMinTips) + r % static_cast<int>(width));
}

} // namespace Brio
