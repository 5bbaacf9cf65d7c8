// The product base.
#include "game/food/Product.h"

namespace Brio {

Product::Product() : ImageObject(kDesignRect) {}

Product::Product(const Product& other) : ImageObject(kDesignRect)
{
    if (&other == this)
        return;
    ImageObject::operator=(other);
    mPrice = other.mPrice;
    mProductName = other.mProductName;
    mApplied = other.mApplied;
}

bool Product::Equals(const Product&) const { return false; }

void Product::Assign(const Product& other)
{
    if (&other == this)
        return;
    ImageObject::operator=(other);
    mPrice = other.mPrice;
    mProductName = other.mProductName;
    mApplied = other.mApplied;
}

bool Product::Apply(SpecialCakeDecoration*)
{
    if (mProductName.empty())
        return false;
    mApplied = true;
    return true;
}

} // namespace Brio
