#pragma once
// A station that hands out one food: the heroine takes it by clicking. Its food is a
// clone of the catalogue's definition, so marking it cooked touches no other user.

#include "game/equipment/Equipment.h"
#include "game/food/FoodManager.h"

namespace Brio {

class FoodGenerator : public Equipment
{
public:
    FoodGenerator(int kind, const std::wstring& name, const FoodPtr& food);
    FoodGenerator(const FoodGenerator& other);
    void AssignFromTemplate(const Equipment& other) override;

    const FoodPtr& GetFood() const { return mFood; }
    int GetKind() const { return mKind; }

private:
    int mKind = 0;
    FoodPtr mFood;
};

// Stands as a station in its template; a placed collector is a plain Equipment.
class FoodCollector : public Equipment
{
public:
    FoodCollector(const std::wstring& name, bool stackCollecting)
        : Equipment(name), mStackCollecting(stackCollecting) {}
    bool IsStackCollecting() const { return mStackCollecting; }

private:
    bool mStackCollecting = false;
};

} // namespace Brio
