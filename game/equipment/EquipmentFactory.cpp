#include "game/equipment/EquipmentFactory.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/stations/AutoServer.h"
#include "game/equipment/stations/DrinkMachine.h"
#include "game/equipment/stations/FoodGenerator.h"
#include "game/equipment/stations/Microwave.h"
#include "game/equipment/stations/MiraStation.h"
#include "game/equipment/stations/Phone.h"
#include "game/equipment/stations/TV.h"
#include "game/equipment/stations/Trash.h"
#include "game/food/FoodManager.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

namespace {

struct TypeMarker
{
    const char* element;
    int type;
};

// Tested in this order; a later marker overwrites an earlier one.
const TypeMarker kTypeMarkers[] = {
    {"ClickGenerator", EQUIPMENT_CLICK_GENERATOR}, {"FSBasket", EQUIPMENT_FS_BASKET},
    {"FoodCollector", EQUIPMENT_FOOD_COLLECTOR}, {"Trash", EQUIPMENT_TRASH}, {"TV", EQUIPMENT_TV},
    {"Microwave", EQUIPMENT_MICROWAVE}, {"DrinkMachine", EQUIPMENT_DRINK_MACHINE},
    {"Autoserver", EQUIPMENT_AUTOSERVER}, {"Phone", EQUIPMENT_PHONE}, {"MiraStation", EQUIPMENT_MIRA_STATION},
    {"WrapperStation", EQUIPMENT_WRAPPER_STATION},
};

bool NeedsFood(int type)
{
    return type == EQUIPMENT_CLICK_GENERATOR || type == EQUIPMENT_PLAIN || type == EQUIPMENT_DRINK_MACHINE;
}

// A picture of its own read from "Images": the plain, highlighted, working or broken one.
bool HasBodyPicture(Equipment& equipment)
{
    for (const auto& animation : equipment.GetAnimations())
        if (animation && !animation->mImage.expired())
            return true;
    return false;
}

std::shared_ptr<Equipment> Reject(std::wstring* error, const std::wstring& name, const std::wstring& cause)
{
    if (error)
        *error = name + L": " + cause;
    return nullptr;
}

} // namespace

bool IsClickedOnlyOnItsBody(int type, bool thirdPerson, bool ignoresMouse, bool hasFoodTrays, bool hasButtons)
{
    if (ignoresMouse)
        return false;
    switch (type) {
    case EQUIPMENT_TRASH:
    case EQUIPMENT_PHONE:
        return true;
    case EQUIPMENT_CLICK_GENERATOR:
        // A product station is clicked on its trays, a food station on its food trays
        // and buttons too.
        return !thirdPerson && !hasFoodTrays && !hasButtons;
    default:
        // A plain station holds food on its trays and may be drawn by its top pictures,
        // doors or trays alone; ovens, drink machines, auto-servers, the heroine's station
        // and the TV click and draw through their own parts.
        return false;
    }
}

int GetEquipmentTypeOfXml(const TiXmlElement* element)
{
    int type = EQUIPMENT_PLAIN;
    for (const auto& marker : kTypeMarkers)
        if (element->FirstChildElement(marker.element))
            type = marker.type;
    return type;
}

std::shared_ptr<Equipment> CreateEquipmentByType(int type, const std::wstring& name, bool stackCollecting,
    const FoodPtr& food)
{
    switch (type) {
    case EQUIPMENT_CLICK_GENERATOR:
        return std::make_shared<FoodGenerator>(0, name, food);
    case EQUIPMENT_FOOD_COLLECTOR:
        return std::make_shared<FoodCollector>(name, stackCollecting);
    case EQUIPMENT_MICROWAVE:
        return std::make_shared<Microwave>(name);
    case EQUIPMENT_DRINK_MACHINE:
        return std::make_shared<DrinkMachine>(name);
    case EQUIPMENT_AUTOSERVER:
        return std::make_shared<AutoServer>(name);
    case EQUIPMENT_MIRA_STATION:
        return std::make_shared<MiraStation>(name);
    case EQUIPMENT_TRASH:
        return std::make_shared<Trash>(name);
    case EQUIPMENT_TV:
        return std::make_shared<TV>(name);
    case EQUIPMENT_PHONE:
        return std::make_shared<Phone>(name);
    default:
        return std::make_shared<Equipment>(name);
    }
}

std::shared_ptr<Equipment> CreateEquipmentFromXml(const TiXmlNode* node, bool thirdPerson, std::wstring* error)
{
    if (!node || node->Type() != TiXmlNode::TINYXML_ELEMENT)
        return nullptr;
    const TiXmlElement* element = node->ToElement();
    const std::wstring name = StringToWString(element->ValueStr());
    // The name is the group until an info record says otherwise, and groups go into
    // command texts, where these characters would split the arguments.
    if (name.find_first_of(L",;()") != std::wstring::npos)
        return Reject(error, name, L"the name holds one of \",;()\"");

    const int type = GetEquipmentTypeOfXml(element);
    bool stackCollecting = false;
    if (const TiXmlElement* collector = element->FirstChildElement("FoodCollector"))
        stackCollecting = ReadXmlBool(collector, L"stackCollecting", false);

    FoodPtr food;
    if (NeedsFood(type)) {
        const TiXmlElement* foodElement = element->FirstChildElement("Food");
        if (!foodElement)
            return Reject(error, name, L"no \"Food\" child");
        std::wstring foodType;
        if (!ReadXmlWString(foodElement, L"foodType", foodType))
            return Reject(error, name, L"\"Food\" has no \"foodType\"");
        FoodPtr definition = GetFoodManager()->FindFood(foodType);
        if (!definition)
            return Reject(error, name, L"unknown food \"" + foodType + L"\"");
        food = definition;
        // The station gets its own copy: the catalogue's definition stays uncooked.
        if (ReadXmlBool(foodElement, L"cooked", false)) {
            food = CloneFood(definition);
            food->SetCookedFlag(true);
        }
    }

    std::shared_ptr<Equipment> equipment = CreateEquipmentByType(type, name, stackCollecting, food);
    if (!equipment)
        return Reject(error, name, L"this kind of station is not available");

    // The record comes first: the kinds read their own elements with its work time.
    if (auto info = GetEquipmentManager().FindInfo(name))
        equipment->ApplyInfo(*info);
    if (const TiXmlElement* tutorial = element->FirstChildElement("Tutorial"))
        ReadXmlWString(tutorial, L"first_time", equipment->mTutorialFirstTime);
    equipment->mSingleUse = element->FirstChildElement("SingleUse") != nullptr;
    equipment->mMultyEquipment = element->FirstChildElement("MultyEquipment") != nullptr;
    equipment->mTray = element->FirstChildElement("Tray") != nullptr;
    equipment->mIgnoreMouse = element->FirstChildElement("IgnoreMouse") != nullptr;
    equipment->LoadBookName(element);
    equipment->mCompulsory = ReadXmlBool(element, L"itCompulsory", false);
    equipment->mCooker = ReadXmlBool(element, L"itCooker", false);
    equipment->mStore = ReadXmlBool(element, L"itStore", false);
    equipment->mBlender = ReadXmlBool(element, L"itBlener", false);
    equipment->LoadSpecificXml(element);
    if (!equipment->GetDescriptionFault().empty())
        return Reject(error, name, equipment->GetDescriptionFault());

    // A work time that is no number of seconds is noted and the record's stays.
    float cookingTime = -1.0f;
    if (ReadCheckedDuration(element, "cookingTime", cookingTime) && cookingTime >= 0.0f)
        equipment->SetWorkTime(cookingTime);

    equipment->LoadFoodTrays(element);

    if (const TiXmlElement* indexes = element->FirstChildElement("CustomerIndexes"))
        if (const char* text = indexes->Attribute("indexes"))
            equipment->AddCustomerIndexes(ParseIntegersCStr(text));

    equipment->LoadImages(element->FirstChildElement("Images"));
    const bool hasBody = HasBodyPicture(*equipment);
    equipment->LoadTopImages(element->FirstChildElement("TopImages"));
    equipment->LoadOilAnimation(element);
    equipment->SetButtons(LoadEqButtons(element));
    equipment->AttachButtons();
    if (!hasBody
        && IsClickedOnlyOnItsBody(type, thirdPerson, equipment->mIgnoreMouse, !equipment->GetFoodTrays().empty(),
            !equipment->GetButtons().empty()))
        return Reject(error, name, L"no picture of its own (\"Images\" with a known \"Image\" or \"Animation\"), where it is clicked");

    if (thirdPerson) {
        equipment->SetHasProductTrays(true);
        std::wstring productType;
        ReadXmlWString(element, L"productType", productType);
        // Product types go into the heroine's and the product manager's command texts.
        if (!IsCommandSafeText(productType))
            return Reject(error, name, L"\"productType\" holds one of \",;()\"");
        equipment->SetProductType(productType);
        equipment->LoadWorkingAnimation(element);
        equipment->LoadProductTrays(element);
    }
    equipment->LoadStatusbars(element);
    equipment->LoadDoors(element);
    equipment->LoadSCDCreator(element);
    equipment->LoadSpecificAnimations(element);
    equipment->LoadPOvenDoor(element);

    std::wstring text;
    if (element->GetText())
        text = StringToWString(element->GetText());
    equipment->SetElementText(text);
    equipment->mFlowerMachine = equipment->GetGroup() == L"flowermate";
    return equipment;
}

std::vector<std::shared_ptr<EqButton>> LoadEqButtons(const TiXmlElement* element)
{
    std::vector<std::shared_ptr<EqButton>> buttons;
    if (!element)
        return buttons;
    for (const TiXmlElement* list = element->FirstChildElement("EqButtons"); list;
         list = list->NextSiblingElement("EqButtons"))
        for (const TiXmlElement* e = list->FirstChildElement("EqButton"); e; e = e->NextSiblingElement("EqButton")) {
            auto button = std::make_shared<EqButton>();
            if (button->LoadFromXml(e))
                buttons.push_back(button);
        }
    return buttons;
}

std::shared_ptr<Equipment> CloneEquipment(const Equipment& source)
{
    if (auto* station = dynamic_cast<const MiraStation*>(&source))
        return std::make_shared<MiraStation>(*station);
    if (auto* oven = dynamic_cast<const Microwave*>(&source))
        return std::make_shared<Microwave>(*oven);
    if (auto* machine = dynamic_cast<const DrinkMachine*>(&source))
        return std::make_shared<DrinkMachine>(*machine);
    if (auto* server = dynamic_cast<const AutoServer*>(&source))
        return std::make_shared<AutoServer>(*server);
    if (auto* generator = dynamic_cast<const FoodGenerator*>(&source))
        return std::make_shared<FoodGenerator>(*generator);
    if (auto* trash = dynamic_cast<const Trash*>(&source))
        return std::make_shared<Trash>(*trash);
    if (auto* tv = dynamic_cast<const TV*>(&source))
        return std::make_shared<TV>(*tv);
    if (auto* phone = dynamic_cast<const Phone*>(&source))
        return std::make_shared<Phone>(*phone);
    return std::make_shared<Equipment>(source);
}

std::shared_ptr<Equipment> CloneEquipmentPtr(const std::shared_ptr<Equipment>& source)
{
    return source ? CloneEquipment(*source) : nullptr;
}

} // namespace Brio
