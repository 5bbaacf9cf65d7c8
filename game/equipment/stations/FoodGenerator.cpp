#include "game/equipment/stations/FoodGenerator.h"

namespace Brio {

FoodGenerator::FoodGenerator(int kind, const std::wstring& name, const FoodPtr& food)
    : Equipment(name), mKind(kind), mFood(food)
{
}

FoodGenerator::FoodGenerator(const FoodGenerator& other) : Equipment(other)
{
    mKind = other.mKind;
    mFood = other.mFood;
}

void FoodGenerator::AssignFromTemplate(const Equipment& other)
{
    Equipment::AssignFromTemplate(other);
    if (auto* generator = dynamic_cast<const FoodGenerator*>(&other); generator && generator != this) {
        mKind = generator->mKind;
        mFood = generator->mFood;
    }
}

} // namespace Brio
