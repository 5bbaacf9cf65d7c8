#pragma once
// Builds station templates from the elements of "Equipment.xml" and clones them for
// placing. A kind whose class is not built yet is refused with a message.

#include "game/equipment/Equipment.h"
#include "game/food/FoodManager.h"

#include <deque>
#include <vector>
#include <string>

class TiXmlNode;

namespace Brio {

class EqButton;

enum EquipmentType
{
    EQUIPMENT_CLICK_GENERATOR = 0,
    EQUIPMENT_PLAIN = 1,
    EQUIPMENT_FOOD_COLLECTOR = 2,
    EQUIPMENT_TRASH = 3,
    EQUIPMENT_TV = 4,
    EQUIPMENT_MICROWAVE = 5,
    EQUIPMENT_DRINK_MACHINE = 6,
    EQUIPMENT_PHONE = 7,
    EQUIPMENT_MIRA_STATION = 9,
    EQUIPMENT_FS_BASKET = 10,
    EQUIPMENT_AUTOSERVER = 11,
    EQUIPMENT_WRAPPER_STATION = 12,
};

// The type from the marker children; when several are present the later in the
// table wins.
int GetEquipmentTypeOfXml(const TiXmlElement* element);
// Whether a station of this kind can be clicked only on its own body picture, so that
// one without it is left out: the trash and the phone always, a food generator with no
// food trays or buttons, and never one that ignores the mouse.
bool IsClickedOnlyOnItsBody(int type, bool thirdPerson, bool ignoresMouse, bool hasFoodTrays, bool hasButtons);
// Null for a comment, a null node or a rejected element; the reason of a rejection is
// written to `error` (element and cause) when it is given.
std::shared_ptr<Equipment> CreateEquipmentFromXml(const TiXmlNode* node, bool thirdPerson,
    std::wstring* error = nullptr);
// Null for the kinds whose classes are not built yet.
std::shared_ptr<Equipment> CreateEquipmentByType(int type, const std::wstring& name, bool stackCollecting,
    const FoodPtr& food);
// The buttons of every "EqButtons" child; a button its reader refuses is dropped.
std::vector<std::shared_ptr<EqButton>> LoadEqButtons(const TiXmlElement* element);
// A new object of the template's class; a food collector becomes a plain Equipment.
std::shared_ptr<Equipment> CloneEquipment(const Equipment& source);
std::shared_ptr<Equipment> CloneEquipmentPtr(const std::shared_ptr<Equipment>& source);

} // namespace Brio
