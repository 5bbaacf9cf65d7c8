#include "game/equipment/stations/FoodGenerator.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentManager.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

FoodGenerator::FoodGenerator(int code, const std::wstring& name, const FoodPtr& food)
    : Equipment(name), mCode(code), mFood(CloneFood(food))
{
}

FoodGenerator::FoodGenerator(const FoodGenerator& other) : Equipment(other)
{
    mCode = other.mCode;
    mFood = other.mFood;
    mAdditionalFoodTypes = other.mAdditionalFoodTypes;
}

void FoodGenerator::AssignFrom(const FoodGenerator& other)
{
    if (this == &other)
        return;
    Equipment::AssignFromTemplate(other);
    mCode = other.mCode;
    mFood = other.mFood;
    mAdditionalFoodTypes = other.mAdditionalFoodTypes;
}

void FoodGenerator::AssignFromTemplate(const Equipment& other)
{
    Equipment::AssignFromTemplate(other);
    if (auto* generator = dynamic_cast<const FoodGenerator*>(&other); generator && generator != this) {
        mCode = generator->mCode;
        mFood = generator->mFood;
    }
}

bool FoodGenerator::LoadSpecificXml(const TiXmlElement* element)
{
    mAdditionalFoodTypes.clear();
    const TiXmlElement* list = element ? element->FirstChildElement("AdditionalFoodTypes") : nullptr;
    if (!list)
        return true;
    for (const TiXmlElement* e = list->FirstChildElement("FoodType"); e; e = e->NextSiblingElement("FoodType")) {
        std::wstring type;
        ReadXmlWStringText(e, type);
        mAdditionalFoodTypes.push_back(type);
    }
    return true;
}

bool FoodGenerator::CanAcceptFood(const std::wstring& type, bool cooked) const
{
    if (mFood && mFood->GetType() == type && mFood->IsCooked() == cooked)
        return true;
    return HasAdditionalFoodType(type);
}

bool FoodGenerator::HasAdditionalFoodType(const std::wstring& type) const
{
    return std::find(mAdditionalFoodTypes.begin(), mAdditionalFoodTypes.end(), type) != mAdditionalFoodTypes.end();
}

std::wstring FoodGenerator::GetFoodType() const { return mFood ? mFood->GetType() : std::wstring(); }

bool FoodGenerator::MouseDown(int x, int y, int button, int clickCount)
{
    if (!Equipment::MouseDown(x, y, button, clickCount))
        return false;
    if (!mFood)
        return true;
    const std::wstring event = L"equipment_" + WStringToLower(GetName()) + L"_gives_food";
    if (!CheckEquipmentTutorialEvent(event))
        return false;
    QueueEquipmentCommand(L"tutorial_notify(" + event + L")");
    QueueEquipmentCommand(L"served_plus(ACTION_FOOD_TAKEN)");
    SetEquipmentCursor(12);
    EquipmentHost* host = GetEquipmentHost();
    // Whatever she held leaves her hands; the heroine's task brings the food.
    FoodPtr held = host ? std::dynamic_pointer_cast<Food>(host->TakeHeldItem()) : nullptr;
    PlayEquipmentSound(L"SOUND_PICKUP");
    if (held && held->Matches(mFood))
        return true;
    GetEquipmentManager().UpdateHover(x, y);
    if (host)
        host->ClearHighlight();
    return true;
}

} // namespace Brio
