#include "game/progress/SaveDocument.h"

#include "framework/app/StringUtils.h"
#include "game/progress/Player.h"
#include "game/progress/TrophyManager.h"
#include "game/progress/TutorialManager.h"
#include "libCore/Parsers/XmlReaders.h"
#include "platform/system/DebugOutput.h"

#include <charconv>
#include <cmath>

namespace Brio {
namespace {

// Whether the bytes are well-formed UTF-8 (older files may hold other 8-bit text).
bool IsUtf8(const std::string& bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t length = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

bool IsXmlName(const std::string& name)
{
    if (name.empty())
        return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0]))
        return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
    return true;
}

const char kEscapedName[] = "Item";

void WriteWorkSpots(TiXmlElement& parent, const char* element, const WorkSpotMap& map)
{
    if (map.empty())
        return;
    TiXmlElement* list = parent.InsertEndChild(TiXmlElement(element))->ToElement();
    for (const auto& entry : map)
        AppendNamedChild(*list, entry.second)->SetAttribute("workspot", entry.first);
}

template <typename List> void WriteList(TiXmlElement& parent, const char* element, const List& names)
{
    if (names.empty())
        return;
    TiXmlElement* list = parent.InsertEndChild(TiXmlElement(element))->ToElement();
    for (const std::wstring& name : names)
        AppendNamedChild(*list, name);
}

bool WriteDay(TiXmlElement& location, int32_t id, const SublevelRecord& day)
{
    TiXmlElement* e = location.InsertEndChild(TiXmlElement("Sublevel"))->ToElement();
    e->SetAttribute("ID", id);
    e->SetAttribute("MoneyEarned", SaveNumber(day.MoneyEarned));
    e->SetAttribute("PointsEarned", SaveNumber(day.PointsEarned));
    e->SetAttribute("CustomersLost", day.CustomersLost);
    if (day.SuperStar)
        e->SetAttribute("SuperStar", "true");
    WriteList(*e, "BoughtRecipes", day.BoughtRecipes);
    TiXmlElement* shop = e->InsertEndChild(TiXmlElement("ShopExpences"))->ToElement();
    shop->SetAttribute("MoneySpend", SaveNumber(day.MoneySpend));
    shop->SetAttribute("MoneyGet", SaveNumber(day.MoneyGet));
    WriteWorkSpots(*e, "ScreenEquipment", day.ScreenEquipment);
    WriteWorkSpots(*e, "PossibleEquipment", day.PossibleEquipment);
    WriteWorkSpots(*e, "BrokenEquipment", day.BrokenEquipment);
    bool hasInterior = false;
    for (const auto& entry : day.ScreenInterior)
        hasInterior = hasInterior || !entry.first.empty();
    if (hasInterior) {
        TiXmlElement* list = e->InsertEndChild(TiXmlElement("ScreenInterior"))->ToElement();
        for (const auto& entry : day.ScreenInterior)
            if (!entry.first.empty())
                AppendNamedChild(*list, entry.first)->SetAttribute("upgrade", entry.second);
    }
    bool ok = true;
    if (!day.FridgeProducts.empty()) {
        TiXmlElement* list = e->InsertEndChild(TiXmlElement("FridgeProducts"))->ToElement();
        for (const FridgeProducts& product : day.FridgeProducts)
            ok = product.Save(list->InsertEndChild(TiXmlElement("Product"))->ToElement()) && ok;
    }
    WriteList(*e, "BuyedComponents", day.BuyedComponents);
    WriteList(*e, "DecorationSegments", day.DecorationSegments);
    return ok;
}

// Fills the map from the children that carry a work spot of 0 or more.
void ReadWorkSpots(const TiXmlElement* list, WorkSpotMap& map)
{
    map.clear();
    if (!list)
        return;
    for (const TiXmlElement* c = list->FirstChildElement(); c; c = c->NextSiblingElement()) {
        int spot = -1;
        if (ReadXmlIntNarrow(c, "workspot", spot) && spot >= 0)
            map[spot] = SavedNodeName(*c);
    }
}

template <typename List> void ReadElementNames(const TiXmlElement* list, List& names)
{
    names.clear();
    if (!list)
        return;
    for (const TiXmlElement* c = list->FirstChildElement(); c; c = c->NextSiblingElement())
        names.push_back(SavedNodeName(*c));
}

void ReadDay(const TiXmlElement& e, SublevelRecord& day)
{
    ReadXmlFloatNarrow(&e, "MoneyEarned", day.MoneyEarned);
    ReadXmlFloatNarrow(&e, "PointsEarned", day.PointsEarned);
    ReadXmlIntNarrow(&e, "CustomersLost", day.CustomersLost);
    day.SuperStar = ReadXmlBoolNarrow(&e, "SuperStar", false);
    day.BoughtRecipes.clear();
    for (const TiXmlElement* list = e.FirstChildElement("BoughtRecipes"); list;
         list = list->NextSiblingElement("BoughtRecipes"))
        for (const TiXmlNode* n = list->FirstChild(); n; n = n->NextSibling()) {
            std::wstring name = SavedNodeName(*n);
            if (!name.empty())
                day.BoughtRecipes.push_back(name);
        }
    if (const TiXmlElement* shop = e.FirstChildElement("ShopExpences")) {
        ReadXmlFloatNarrow(shop, "MoneySpend", day.MoneySpend);
        ReadXmlFloatNarrow(shop, "MoneyGet", day.MoneyGet);
    }
    ReadWorkSpots(e.FirstChildElement("ScreenEquipment"), day.ScreenEquipment);
    ReadWorkSpots(e.FirstChildElement("PossibleEquipment"), day.PossibleEquipment);
    ReadWorkSpots(e.FirstChildElement("BrokenEquipment"), day.BrokenEquipment);
    day.ScreenInterior.clear();
    if (const TiXmlElement* list = e.FirstChildElement("ScreenInterior"))
        for (const TiXmlNode* n = list->FirstChild(); n; n = n->NextSibling()) {
            std::wstring name = SavedNodeName(*n);
            if (name.empty())
                continue;
            int upgrade = 0;
            ReadXmlIntNarrow(n->ToElement(), "upgrade", upgrade);
            day.ScreenInterior[WStringToLower(name)] = upgrade;
        }
    day.FridgeProducts.clear();
    if (const TiXmlElement* list = e.FirstChildElement("FridgeProducts"))
        for (const TiXmlElement* p = list->FirstChildElement("Product"); p; p = p->NextSiblingElement("Product")) {
            FridgeProducts product;
            if (product.Load(p))
                day.FridgeProducts.push_back(product);
        }
    ReadElementNames(e.FirstChildElement("BuyedComponents"), day.BuyedComponents);
    ReadElementNames(e.FirstChildElement("DecorationSegments"), day.DecorationSegments);
}

} // namespace

std::string SaveTextOut(const std::wstring& text) { return WStringToUtf8(text); }

std::wstring SaveTextIn(const char* text)
{
    if (!text)
        return std::wstring();
    std::string bytes(text);
    return IsUtf8(bytes) ? Utf8ToWString(bytes) : StringToWString(bytes);
}

std::string SaveNumber(float value)
{
    if (!std::isfinite(value))
        return "0";
    char text[128];
    auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return "0";
    return std::string(text, result.ptr);
}

TiXmlElement* AppendNamedChild(TiXmlElement& parent, const std::wstring& name)
{
    std::string text = SaveTextOut(name);
    if (IsXmlName(text) && text != kEscapedName)
        return parent.InsertEndChild(TiXmlElement(text))->ToElement();
    TiXmlElement* child = parent.InsertEndChild(TiXmlElement(kEscapedName))->ToElement();
    child->SetAttribute("name", text);
    return child;
}

std::wstring SavedNodeName(const TiXmlNode& node)
{
    if (const TiXmlElement* element = node.ToElement()) {
        if (node.ValueStr() == kEscapedName)
            if (const char* name = element->Attribute("name"))
                return SaveTextIn(name);
        return SaveTextIn(node.Value());
    }
    if (node.ToText())
        return SaveTextIn(node.Value());
    return std::wstring();
}

void WriteNameList(TiXmlElement& parent, const char* element, const NameSet& names, bool always)
{
    if (names.empty() && !always)
        return;
    TiXmlElement* list = parent.InsertEndChild(TiXmlElement(element))->ToElement();
    for (const auto& entry : names)
        AppendNamedChild(*list, entry.first);
}

void ReadNameList(const TiXmlElement* list, NameSet& names)
{
    names.clear();
    if (!list)
        return;
    for (const TiXmlNode* n = list->FirstChild(); n; n = n->NextSibling()) {
        std::wstring name = SavedNodeName(*n);
        if (!name.empty())
            names.emplace(name, 0);
    }
}

bool WriteProgressRecord(TiXmlElement& settings, const ProgressRecord& record)
{
    settings.SetAttribute("ID", record.ID);
    settings.SetAttribute("points", SaveNumber(record.points));
    settings.SetAttribute("curLocationID", record.curLocationID);
    settings.SetAttribute("curSubLevelID", record.curSubLevelID);

    TrophyManager::WriteTrophies(settings, record.openedTrophies, record.newTrophies);

    if (!record.townMapObjects.empty()) {
        TiXmlElement* map = settings.InsertEndChild(TiXmlElement("TownMap"))->ToElement();
        map->SetAttribute("money", SaveNumber(record.townMapMoney));
        for (const auto& entry : record.townMapObjects)
            AppendNamedChild(*map, entry.first)->SetAttribute("upgrade", entry.second);
    }

    if (!record.movies.empty()) {
        TiXmlElement* movies = settings.InsertEndChild(TiXmlElement("Movies"))->ToElement();
        for (const auto& group : record.movies) {
            if (group.second.empty())
                continue;
            std::wstring joined;
            for (const std::wstring& movie : group.second)
                joined += (joined.empty() ? L"" : L",") + movie;
            AppendNamedChild(*movies, group.first)->SetAttribute("opened", SaveTextOut(joined));
        }
    }

    TutorialManager::WriteTutorials(settings, record.tutorials);
    WriteNameList(settings, "UnlockNotifies", record.unlockNotifies, false);
    TrophyManager::WriteTrophyNotifies(settings, record.trophyNotifies);

    bool ok = true;
    for (const auto& location : record.locations) {
        TiXmlElement* e = settings.InsertEndChild(TiXmlElement("Location"))->ToElement();
        e->SetAttribute("ID", location.first);
        e->SetAttribute("Money", SaveNumber(location.second.Money));
        e->SetAttribute("MoveCustomers", location.second.MoveCustomers ? "true" : "false");
        for (const auto& day : location.second.sublevels)
            ok = WriteDay(*e, day.first, day.second) && ok;
    }
    return ok;
}

bool ReadProgressRecord(const TiXmlElement& settings, ProgressRecord& record, std::string* error, std::string* lost)
{
    ReadXmlIntNarrow(&settings, "ID", record.ID);
    for (const char* required : {"points", "curLocationID", "curSubLevelID"})
        if (!settings.Attribute(required)) {
            if (error)
                *error = std::string("a \"Settings\" element lacks \"") + required + "\"";
            return false;
        }
    ReadXmlFloatNarrow(&settings, "points", record.points);
    ReadXmlIntNarrow(&settings, "curLocationID", record.curLocationID);
    ReadXmlIntNarrow(&settings, "curSubLevelID", record.curSubLevelID);

    TrophyManager::ReadTrophies(settings, record.openedTrophies, record.newTrophies);
    if (const TiXmlElement* map = settings.FirstChildElement("TownMap")) {
        record.townMapObjects.clear();
        record.townMapExtras.clear();
        float money = 0;
        if (ReadXmlFloatNarrow(map, "money", money) && money > -1)
            record.townMapMoney = money;
        for (const TiXmlElement* c = map->FirstChildElement(); c; c = c->NextSiblingElement()) {
            int upgrade = -1;
            if (ReadXmlIntNarrow(c, "upgrade", upgrade) && upgrade >= 0)
                record.townMapObjects[SavedNodeName(*c)] = upgrade;
        }
    }
    if (const TiXmlElement* movies = settings.FirstChildElement("Movies")) {
        record.movies.clear();
        for (const TiXmlElement* c = movies->FirstChildElement(); c; c = c->NextSiblingElement()) {
            std::wstring group = SavedNodeName(*c);
            std::wstring opened = SaveTextIn(c->Attribute("opened"));
            if (group.empty() || opened.empty())
                continue;
            for (const std::wstring& movie : SplitWString(opened, L","))
                record.movies[group].push_back(movie);
        }
    }
    TutorialManager::ReadTutorials(settings, record.tutorials);
    ReadNameList(settings.FirstChildElement("UnlockNotifies"), record.unlockNotifies);
    TrophyManager::ReadTrophyNotifies(settings, record.trophyNotifies);

    record.locations.clear();
    auto drop = [&](const TiXmlElement& e, const char* what) {
        if (lost && lost->empty())
            *lost = std::string("a \"") + e.Value() + "\" element " + what + " (line " + std::to_string(e.Row()) +
                ") is dropped";
    };
    for (const TiXmlElement* l = settings.FirstChildElement("Location"); l; l = l->NextSiblingElement("Location")) {
        int id = -1;
        if (!ReadXmlIntNarrow(l, "ID", id) || id < 0) {
            drop(*l, "without a usable \"ID\"");
            continue;
        }
        LocationRecord& location = record.locations[id];
        float money = 0;
        if (ReadXmlFloatNarrow(l, "Money", money) && money >= 0)
            location.Money = money;
        location.MoveCustomers = ReadXmlBoolNarrow(l, "MoveCustomers", false);
        for (const TiXmlElement* d = l->FirstChildElement("Sublevel"); d; d = d->NextSiblingElement("Sublevel")) {
            int day = 0;
            if (ReadXmlIntNarrow(d, "ID", day) && day >= 1)
                ReadDay(*d, location.sublevels[day]);
            else
                drop(*d, "without a usable \"ID\"");
        }
    }
    return true;
}

bool Player::Save(TiXmlElement* element)
{
    if (!element)
        return false;
    progress.ID = -1;
    bool ok = WriteProgressRecord(*element->InsertEndChild(TiXmlElement("Settings"))->ToElement(), progress);
    for (const auto& slot : saveSlots)
        ok = WriteProgressRecord(*element->InsertEndChild(TiXmlElement("Settings"))->ToElement(), slot.second) && ok;
    return ok;
}

bool Player::Load(const TiXmlElement* element)
{
    saveSlots.clear();
    if (!element)
        return false;
    bool ok = true;
    for (const TiXmlElement* s = element->FirstChildElement("Settings"); s; s = s->NextSiblingElement("Settings")) {
        ProgressRecord record;
        std::string error;
        std::string lost;
        if (!ReadProgressRecord(*s, record, &error, &lost)) {
            // One bad record costs only itself; the slots after it are still the player's.
            platform::DebugOutput("Save document: player \"" + SaveTextOut(name) + "\": " + error +
                " (line " + std::to_string(s->Row()) + "); that record is skipped\r\n");
            ok = false;
            continue;
        }
        if (!lost.empty()) {
            platform::DebugOutput("Save document: player \"" + SaveTextOut(name) + "\": " + lost + "\r\n");
            ok = false;
        }
        if (record.ID == -1)
            progress = record;
        else
            saveSlots[record.ID] = record;
    }
    return ok;
}

} // namespace Brio
