#include "game/equipment/EquipmentInfo.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "libCore/TextManager.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdlib>

namespace Brio {

namespace {

// The element's text widened byte by byte; empty for a missing element or text.
std::wstring Text(const TiXmlElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text ? StringToWString(text) : std::wstring();
}

std::wstring Localised(const TiXmlElement* element)
{
    const std::wstring id = Text(element);
    return id.empty() ? id : TextManager::Get().GetText(id);
}

// Whole text as a number in the C locale; an empty text reads as 0.
template <class T>
bool ReadNumber(const TiXmlElement* element, T& out)
{
    const char* text = element->GetText();
    if (!text) {
        out = T();
        return true;
    }
    double value = 0.0;
    if (!ParseStrictNumber(text, value) || value > 2147483647.0 || value < -2147483648.0) {
        NoteEquipmentIssue(element, L"\"" + StringToWString(text) + L"\" is no number; left out");
        return false;
    }
    out = static_cast<T>(value);
    return true;
}

} // namespace

EquipmentInfo ReadEquipmentInfo(const TiXmlElement* element)
{
    EquipmentInfo info;
    if (!element)
        return info;
    info.name = WStringToLower(StringToWString(element->ValueStr()));
    info.group = WStringToLower(Text(element->FirstChildElement("Group")));
    if (!IsCommandSafeText(info.group)) {
        NoteEquipmentIssue(element->FirstChildElement("Group"), L"the group holds one of \",;()\"; left out");
        info.group.clear();
    }
    info.next = WStringToLower(Text(element->FirstChildElement("Next")));
    info.desc = Localised(element->FirstChildElement("Desc"));
    info.text = Localised(element->FirstChildElement("Text"));
    info.parent = WStringToLower(Text(element->FirstChildElement("Parent")));
    info.repairText = Localised(element->FirstChildElement("TextRepair"));
    info.exchangeText = Localised(element->FirstChildElement("TextExchange"));
    info.specialLayout = Text(element->FirstChildElement("SpecialLayout"));

    if (const TiXmlElement* e = element->FirstChildElement("Price"))
        ReadNumber(e, info.price);
    struct Defaulted
    {
        const char* tag;
        int& field;
    };
    for (const Defaulted& d : {Defaulted{"SellPrice", info.sellPrice}, Defaulted{"Repair", info.repairPrice},
             Defaulted{"SellBroken", info.sellBrokenPrice}}) {
        d.field = info.price;
        if (const TiXmlElement* e = element->FirstChildElement(d.tag))
            ReadNumber(e, d.field);
    }
    for (const char* tag : {"TimeToWork", "TimeToWorkBroken"}) {
        const TiXmlElement* e = element->FirstChildElement(tag);
        float& field = tag[10] ? info.brokenWorkTime : info.workTime;
        field = tag[10] ? 2.0f * info.workTime : 0.0f;
        float value = 0.0f;
        if (!e || !ReadNumber(e, value))
            continue;
        if (value < 0.0f) {
            NoteEquipmentIssue(e, L"a negative time; left out");
            continue;
        }
        field = value;
    }
    return info;
}

} // namespace Brio
