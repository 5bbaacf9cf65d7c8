#pragma once
// The records of a location's interior ("Interior/<location>/Description.xml" and
// "Improvements.xml") and what the interior and equipment code of a screen asks of
// player progress, which sits above the screen: the interior chosen for a day, the
// day's automatic purchases and equipment folder, and the trophy catalogue.

#include "game/objects/ImageObjectDesc.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

// Item name -> upgrade level.
using InteriorLevels = std::map<std::wstring, int32_t>;

struct InteriorUpgradeInfo
{
    std::wstring name; // lower case; the key
    std::wstring group;
    std::wstring next;
    std::wstring desc;
    std::wstring text;
    std::wstring improvement;
    int32_t price = 0;
    int32_t sellPrice = 0;
};

struct InteriorImprovement
{
    std::wstring name; // lower case; the key
    std::wstring group;
    std::wstring text;
    std::wstring value; // one or more values separated by blanks, ";", "," or "."
};

// A player's equipment and interior lists of one day.
struct DayEquipmentLists
{
    std::map<int, std::wstring> screen, possible, broken;
    InteriorLevels interior;
};

class InteriorHost
{
public:
    virtual ~InteriorHost() = default;
    // PlayerManager: the current player's ScreenEquipment, PossibleEquipment,
    // BrokenEquipment and ScreenInterior of a day (all empty without one).
    virtual DayEquipmentLists GetDayEquipment(int dayId) = 0;
    // PlayerManager: the current player's ScreenInterior of a day (empty without one).
    virtual InteriorLevels GetScreenInterior(int dayId) = 0;
    // LevelManager: the current day's EquipmentFolder (empty without a day).
    virtual std::wstring DayEquipmentFolder() = 0;
    // LevelManager: AutoBuyEquipment of the current location and day.
    virtual std::map<int, std::wstring> AutoBuyEquipment() = 0;
    // TrophyManager::FindTrophyIdByName (0 or less: none) and PlayerManager::HasTrophy.
    virtual int FindTrophyIdByName(const std::wstring& name) = 0;
    virtual bool HasTrophy(int id) = 0;
};

// The readers of the three interior files, from their root elements. False, with
// `error` naming the file, the element and the fault, for a wrong root or a price that
// does not read; `out` is replaced only on success. Text ids are replaced by their texts.
bool ReadInteriorItems(const TiXmlElement* root, const std::string& file,
    std::map<std::wstring, std::shared_ptr<InteriorUpgradeInfo>>& out, std::string& error);
// Per lower-case item: three lists (its images, its highlights, an empty one) and its icon.
bool ReadInteriorImages(const TiXmlElement* root, const std::string& file,
    std::map<std::wstring, std::vector<ImageObjectDescList>>& images, std::map<std::wstring, std::wstring>& icons,
    std::string& error);
bool ReadInteriorImprovements(const TiXmlElement* root, const std::string& file,
    std::map<std::wstring, std::shared_ptr<InteriorImprovement>>& out, std::string& error);

// Borrowed; null until the game application sets one: no stored interior, no day folder,
// no purchases and no trophies then.
InteriorHost* GetInteriorHost();
void SetInteriorHost(InteriorHost* host);

} // namespace Brio
