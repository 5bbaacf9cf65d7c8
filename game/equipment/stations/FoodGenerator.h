#pragma once
// A station that stands for the source of one food: a click on it is reported to the
// tutorial and counted as a taken food, and empties the heroine's hands. Its food is
// its own copy of the catalogue's definition, shared only with its clones; it also
// answers for a list of additional food types. The food collector beside it is a
// template kind only: a placed collector is a plain Equipment.

#include "game/equipment/Equipment.h"
#include "game/food/FoodManager.h"

#include <deque>

namespace Brio {

class FoodGenerator : public Equipment
{
public:
    FoodGenerator(int code, const std::wstring& name, const FoodPtr& food);
    FoodGenerator(const FoodGenerator& other);
    ~FoodGenerator() override = default;

    bool LoadSpecificXml(const TiXmlElement* element) override;
    // Takes code and food (shared), not the additional types.
    void AssignFromTemplate(const Equipment& other) override;
    // Its own food uncooked-or-cooked as given, or an additional type whatever the flag.
    bool CanAcceptFood(const std::wstring& type, bool cooked) const override;
    bool MouseDown(int x, int y, int button, int clickCount) override;
    // No mouse-enter command and no finger hint over a generator.
    void OnMouseEnter() override {}

    using Equipment::AssignFrom;
    virtual void AssignFrom(const FoodGenerator& other);
    std::wstring GetFoodType() const;
    FoodPtr& GetFoodRef() { return mFood; }
    const FoodPtr& GetFood() const { return mFood; }
    int GetCode() const { return mCode; }
    int GetKind() const { return mCode; }
    bool HasAdditionalFoodType(const std::wstring& type) const;
    const std::deque<std::wstring>& GetAdditionalFoodTypes() const { return mAdditionalFoodTypes; }

private:
    int mCode = 0;
    FoodPtr mFood;
    std::deque<std::wstring> mAdditionalFoodTypes;
};

class FoodCollector : public Equipment
{
public:
    FoodCollector(const std::wstring& name, bool stackCollecting)
        : Equipment(name), mStackCollecting(stackCollecting) {}
    using Equipment::AssignFrom;
    void AssignFrom(const FoodCollector& other)
    {
        if (this == &other)
            return;
        Equipment::AssignFromTemplate(other);
        mStackCollecting = other.mStackCollecting;
    }
    bool IsStackCollecting() const { return mStackCollecting; }

private:
    bool mStackCollecting = false;
};

} // namespace Brio
