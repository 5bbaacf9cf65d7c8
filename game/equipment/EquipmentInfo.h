#pragma once
// What the shop and the game know of a station beyond its description: group, next
// station of its upgrade chain, prices, work times and shop texts, read from a
// screen's "Description.xml". Depends on TinyXML and the text manager.

#include <string>

class TiXmlElement;

namespace Brio {

struct EquipmentInfo
{
    std::wstring name;
    std::wstring group;
    std::wstring next;
    std::wstring desc;
    std::wstring text;
    std::wstring parent;
    std::wstring repairText;
    std::wstring exchangeText;
    std::wstring specialLayout;
    int price = 0;
    int sellPrice = 0;
    int repairPrice = 0;
    int sellBrokenPrice = 0;
    float workTime = 0.0f;
    float brokenWorkTime = 0.0f;
};

// One record from its element; the defaults that refer to other fields apply only to
// absent elements. Faults (a group that would break a command, a negative time, a
// number that does not read) are logged naming the element and leave that value out.
EquipmentInfo ReadEquipmentInfo(const TiXmlElement* element);

} // namespace Brio
