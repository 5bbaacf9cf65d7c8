// The interior of a location (items, images, improvements) on a screen, the
// improvement values other parts read, and the location's equipment folders,
// descriptions and templates.
#include "game/screen/Screen.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/PakInterface.h"
#include "framework/app/StringUtils.h"
#include "framework/resources/ResourceManager.h"
#include "game/equipment/EquipmentFactory.h"
#include "game/equipment/EquipmentInfo.h"
#include "game/equipment/EquipmentManager.h"
#include "game/objects/ImageObject.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/ScreenFiles.h"
#include "game/screen/ScreenWorld.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/TextManager.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwctype>
#include <set>

namespace Brio {

namespace {

InteriorHost* gInteriorHost = nullptr;

enum class XmlFile { Missing, Broken, Loaded };

// A file that is not there is told apart from one that is there and does not parse.
XmlFile OpenXml(const std::string& path, TiXmlDocument& document)
{
    if (LoadXmlDocumentNarrow(path, document))
        return XmlFile::Loaded;
    if (PFILE* file = PakFOpen(path.c_str(), "rb")) {
        PakFClose(file);
        return XmlFile::Broken;
    }
    return XmlFile::Missing;
}

std::wstring ChildText(const TiXmlElement* parent, const char* name)
{
    std::wstring out;
    if (const TiXmlElement* e = parent->FirstChildElement(name))
        ReadXmlWStringText(e, out);
    return out;
}

// A present child must hold a whole number; an absent one leaves `out` and gives false.
bool ChildInt(const TiXmlElement* parent, const char* name, int32_t& out, bool& present, std::string& error,
    const std::string& where)
{
    const TiXmlElement* e = parent->FirstChildElement(name);
    present = e != nullptr;
    if (!e)
        return true;
    const char* text = e->GetText() ? e->GetText() : "";
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n'))
        ++end;
    if (end == text || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        error = where + ": <" + name + "> is not a whole number: \"" + text + "\"";
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

std::wstring TextOf(const std::wstring& id)
{
    return id.empty() ? id : TextManager::Get().GetText(id);
}

// The level an item name spells with its last character; 0 for a letter.
int32_t LevelOfName(const std::wstring& name)
{
    return !name.empty() && name.back() >= L'0' && name.back() <= L'9' ? name.back() - L'0' : 0;
}

std::string RootFault(const std::string& path, const TiXmlElement* root, const char* expected)
{
    return path + ": root <" + expected + "> expected, found <" + (root ? root->Value() : "") + ">";
}

} // namespace

InteriorHost* GetInteriorHost()
{
    return gInteriorHost;
}
void SetInteriorHost(InteriorHost* host)
{
    gInteriorHost = host;
}

bool ReadInteriorItems(const TiXmlElement* root, const std::string& file,
    std::map<std::wstring, std::shared_ptr<InteriorUpgradeInfo>>& out, std::string& error)
{
    if (!root || std::string(root->Value()) != "Interior") {
        error = RootFault(file, root, "Interior");
        return false;
    }
    std::map<std::wstring, std::shared_ptr<InteriorUpgradeInfo>> items;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        auto info = std::make_shared<InteriorUpgradeInfo>();
        info->name = WStringToLower(StringToWString(e->Value()));
        const std::string where = file + ": <" + e->Value() + ">";
        info->group = WStringToLower(ChildText(e, "Group"));
        info->next = WStringToLower(ChildText(e, "Next"));
        info->desc = TextOf(ChildText(e, "Desc"));
        info->text = TextOf(ChildText(e, "Text"));
        info->improvement = ChildText(e, "Improvement");
        bool hasPrice = false, hasSell = false;
        if (!ChildInt(e, "Price", info->price, hasPrice, error, where)
            || !ChildInt(e, "SellPrice", info->sellPrice, hasSell, error, where))
            return false;
        if (!hasSell)
            info->sellPrice = info->price;
        if (!info->name.empty())
            items[info->name] = info;
    }
    out = std::move(items);
    return true;
}

bool ReadInteriorImages(const TiXmlElement* root, const std::string& file,
    std::map<std::wstring, std::vector<ImageObjectDescList>>& images, std::map<std::wstring, std::wstring>& icons,
    std::string& error)
{
    if (!root || std::string(root->Value()) != "Interior") {
        error = RootFault(file, root, "Interior");
        return false;
    }
    images.clear();
    icons.clear();
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::wstring key = WStringToLower(StringToWString(e->Value()));
        std::vector<ImageObjectDescList>& lists = images[key];
        lists.resize(3);
        lists[0] = ReadImageObjectDescList(e, "Images", true);
        lists[1] = ReadImageObjectDescList(e, "ImagesHL", true);
        const char* icon = e->Attribute("icon_image");
        icons[key] = icon ? StringToWString(icon) : std::wstring();
    }
    return true;
}

bool ReadInteriorImprovements(const TiXmlElement* root, const std::string& file,
    std::map<std::wstring, std::shared_ptr<InteriorImprovement>>& out, std::string& error)
{
    if (!root || std::string(root->Value()) != "Improvements") {
        error = RootFault(file, root, "Improvements");
        return false;
    }
    out.clear();
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        auto imp = std::make_shared<InteriorImprovement>();
        imp->name = WStringToLower(StringToWString(e->Value()));
        imp->group = WStringToLower(ChildText(e, "Group"));
        imp->text = TextOf(ChildText(e, "Text"));
        imp->value = ChildText(e, "Value");
        if (!imp->name.empty())
            out[imp->name] = imp;
    }
    return true;
}

bool Screen::LoadInterior()
{
    const std::string location = WStringToString(locationName.empty() ? GetName() : locationName);
    const std::string folder = NormaliseDataPath(StrFormat("Data/Resources/Interior/%s/", location.c_str()));
    if (folder.empty()) {
        lastError = "interior folder of \"" + location + "\" leaves the data folder";
        return false;
    }
    ResourceManager* resources = gBrioAppBase ? gBrioAppBase->mResourceManager.get() : nullptr;
    if (resources) {
        if (!resources->ParseResourceManifest(folder + "resources.xml") || !resources->LoadResources(location)) {
            lastError = folder + "resources.xml: the manifest or its group \"" + location + "\" does not load";
            OutputDebugStrF(L"%S\n", lastError.c_str());
            return false;
        }
    }

    // Every file is read whole before a table changes, so a broken one leaves them all.
    std::string error;
    bool haveItems = false, haveImages = false, haveImprovements = false;
    std::map<std::wstring, std::shared_ptr<InteriorUpgradeInfo>> items;
    std::map<std::wstring, std::vector<ImageObjectDescList>> images;
    std::map<std::wstring, std::wstring> icons;
    std::map<std::wstring, std::shared_ptr<InteriorImprovement>> improvements;

    TiXmlDocument document;
    const std::string descriptionPath = folder + "Description.xml";
    XmlFile state = OpenXml(descriptionPath, document);
    if (state == XmlFile::Broken)
        error = descriptionPath + ": the file does not parse";
    else if (state == XmlFile::Loaded)
        haveItems = ReadInteriorItems(document.RootElement(), descriptionPath, items, error);

    const std::string imagesPath = folder + "Interior.xml";
    state = error.empty() ? OpenXml(imagesPath, document) : XmlFile::Missing;
    if (state == XmlFile::Broken)
        error = imagesPath + ": the file does not parse";
    else if (state == XmlFile::Loaded)
        haveImages = ReadInteriorImages(document.RootElement(), imagesPath, images, icons, error);

    const std::string improvementsPath = folder + "Improvements.xml";
    state = error.empty() ? OpenXml(improvementsPath, document) : XmlFile::Missing;
    if (state == XmlFile::Broken)
        error = improvementsPath + ": the file does not parse";
    else if (state == XmlFile::Loaded)
        haveImprovements = ReadInteriorImprovements(document.RootElement(), improvementsPath, improvements, error);
    if (!error.empty()) {
        lastError = error;
        OutputDebugStrF(L"%S\n", lastError.c_str());
        return false;
    }

    defaultInterior.clear();
    if (haveItems) {
        interiorItems = std::move(items);
        for (const auto& [name, info] : interiorItems)
            if (info->price <= 0)
                defaultInterior[name] = LevelOfName(name);
    }
    if (haveImages) {
        interiorImages = std::move(images);
        interiorIcons = std::move(icons);
    }
    ScreenWorld* world = World();
    if (world && world->HasSublevel() && world->SublevelId() > 1)
        if (InteriorHost* host = GetInteriorHost())
            screenInterior = host->GetScreenInterior(world->SublevelId());
    if (screenInterior.empty())
        screenInterior = defaultInterior;
    if (haveImprovements)
        interiorImprovements = std::move(improvements);
    return true;
}

void Screen::RebuildInterior(bool decorating)
{
    for (const auto& [id, object] : equipmentObjects)
        sceneObjects.Remove(object);
    for (const auto& [id, object] : interiorObjects)
        sceneObjects.Remove(object);
    equipmentObjects.clear();
    interiorObjects.clear();
    improvementValues.clear();

    ImageSource& images = GetImages();
    for (const auto& [item, level] : screenInterior) {
        auto found = interiorImages.find(item);
        const bool hasImages = found != interiorImages.end() && !found->second.empty();
        if (hasImages) {
            for (const ImageObjectDesc& d : found->second[0]) {
                ObjectPtr object = CreateSceneObject(d, images);
                if (!object)
                    continue;
                object->SetAllowClick(d.allowClick);
                object->SetAllowOver(d.allowOver);
                object->mFingerHint = d.doFinger;
                if (d.excludeFromScene) {
                    if (!decorating)
                        continue;
                    object->mState1 = 1; // the shop's state: hidden until it shows it
                    object->SetCurrentAlpha(0);
                }
                if (object->GetFrameCount() > 0) {
                    object->Play(false, 0);
                    if (object->mPause > 0)
                        object->ScheduleCommand(L"animate", 0);
                    else
                        object->SetLoop(true);
                }
                AddObjectToScene(object, d.layer);
                equipmentObjects[d.id] = object;
            }
        }
        if (decorating && hasImages && !equipmentObjects.empty() && found->second.size() >= 2) {
            std::wstring show, hide;
            for (const ImageObjectDesc& h : found->second[1]) {
                ObjectPtr object = CreateSceneObject(h, images);
                if (!object)
                    continue;
                object->SetCurrentAlpha(0);
                AddObjectToScene(object, h.layer);
                interiorObjects[h.id] = object;
                show += WStrFormat(L"show_image(%s);", h.id.c_str());
                hide += WStrFormat(L"hide_image(%s);", h.id.c_str());
            }
            for (const auto& [id, object] : equipmentObjects) {
                if (object->GetAllowOver()) {
                    object->mMouseEnterCommand = show;
                    object->mMouseLeaveCommand = hide;
                }
                if (object->GetAllowClick())
                    object->mClickCommand = WStrFormat(L"interior_upgrade(%s)", item.c_str());
                object->SetAllowClick(false);
                object->SetAllowOver(false);
                object->mFingerHint = false;
            }
        }
        if (decorating)
            continue;
        auto info = interiorItems.find(item);
        if (info == interiorItems.end())
            continue;
        auto imp = interiorImprovements.find(WStringToLower(info->second->improvement));
        if (imp == interiorImprovements.end())
            continue;
        std::vector<std::wstring>& values = improvementValues[imp->second->group];
        for (const std::wstring& piece : SplitWString(imp->second->value, L" ;,."))
            values.push_back(piece);
    }
}

void Screen::AddEquipmentToScene(const std::shared_ptr<Equipment>& equipment)
{
    if (!equipment)
        return;
    GetEquipmentManager().AddEquipment(equipment);
    placedEquipment.push_back(equipment);
    AddObjectToScene(equipment, equipment->mSceneLayer);
}

std::deque<std::shared_ptr<Equipment>> Screen::CloneScreenEquipment()
{
    std::deque<std::shared_ptr<Equipment>> out;
    ScreenWorld* world = World();
    if (!world || !world->HasSublevel())
        return out;
    for (const auto& [spot, name] : world->SavedScreenEquipment())
        if (const EquipmentPtr& found = GetEquipmentManager().FindTemplate(name))
            out.push_back(CloneEquipmentPtr(found));
    return out;
}

int Screen::GetShoesLevel() const
{
    for (int k = 1001; k <= 1005; ++k) {
        auto found = screenEquipment.find(k);
        if (found != screenEquipment.end() && found->second == L"shoes")
            return k - 1000;
    }
    return 1;
}

bool Screen::ApplyShoesUpgrade(const std::wstring& characterName)
{
    CharacterManager& characters = GetCharacterManager();
    if (const std::shared_ptr<Character>& old = characters.GetHeroine())
        RemoveObjectFromScene(old.get());
    bool loaded = !characterName.empty() && characters.LoadMainCharacter(characterName, quietHeroineMiss);
    if (!loaded)
        loaded = characters.LoadMainCharacter(GetName(), quietHeroineMiss);
    const std::shared_ptr<Character>& heroine = characters.GetHeroine();
    if (!loaded || !heroine) {
        lastError = "the heroine \"" + WStringToString(characterName.empty() ? GetName() : characterName)
            + "\" does not load (nor under the screen's name \"" + WStringToString(GetName()) + "\")";
        return false;
    }
    heroine->idleEnabled = true;
    // Her default point is a way-point index kept in a byte; the graph checks its range.
    if (defaultCharacterSpot >= 0 && defaultCharacterSpot <= UINT8_MAX)
        heroine->defaultPoint = static_cast<uint8_t>(defaultCharacterSpot);
    heroine->Load(pathNodes, pathLinks);
    ApplyShoesToHeroine();
    heroine->SetAllowClick(shopScreen);
    heroine->SetAllowOver(shopScreen);
    heroine->locked = shopScreen;
    int bonus = 0;
    auto faster = improvementValues.find(L"fastermira");
    if (faster != improvementValues.end())
        for (const std::wstring& text : faster->second)
            for (int value : ParseIntegersW(text)) {
                bonus = value > 0 && bonus > INT_MAX - value ? INT_MAX : bonus + value;
                break; // one number per text
            }
    if (bonus > 0)
        heroine->speedUp = static_cast<float>(heroine->speedUp + static_cast<double>(bonus) / 100.0);
    AddObjectToScene(heroine, -1);
    sceneObjects.ResetTransformRects();
    return true;
}

void Screen::ApplyShoesToHeroine()
{
    const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine();
    if (!heroine)
        return;
    heroine->idleEnabled = true;
    heroine->ShowShoesEffect(false);
    heroine->SetShoesLevel(GetShoesLevel());
    heroine->ReleaseShoes();
    heroine->LoadShoes();
}

bool Screen::LoadEquipmentResources(const std::wstring& name)
{
    StopCustomerFlow();
    const std::wstring n = !name.empty() ? name : !locationName.empty() ? locationName : GetName();
    const std::string folder = NormaliseDataPath(StrFormat("Data/Resources/Equipment/%s/", WStringToString(n).c_str()));
    if (folder.empty()) {
        lastError = "equipment folder of \"" + WStringToString(n) + "\" leaves the data folder";
        return false;
    }
    equipmentFolder = StringToWString(folder);
    const std::string descriptions = folder + "Description.xml";
    TiXmlDocument probe;
    const XmlFile state = OpenXml(descriptions, probe);
    const TiXmlElement* root = probe.RootElement();
    if (state == XmlFile::Broken
        || (state == XmlFile::Loaded && (!root || std::string(root->Value()) != "Equipment"))) {
        lastError = state == XmlFile::Broken ? descriptions + ": the file does not parse"
                                             : RootFault(descriptions, root, "Equipment");
        OutputDebugStrF(L"%S\n", lastError.c_str());
        return false;
    }
    if (state == XmlFile::Loaded)
        GetEquipmentManager().LoadInfos(equipmentFolder + L"Description.xml");

    if (InteriorHost* host = GetInteriorHost()) {
        const std::wstring day = host->DayEquipmentFolder();
        if (!day.empty()) {
            const std::string dayFolder = NormaliseDataPath(folder + WStringToString(day) + "/");
            if (dayFolder.empty()) {
                lastError = descriptions + ": the day's equipment folder \"" + WStringToString(day)
                    + "\" leaves the data folder";
                OutputDebugStrF(L"%S\n", lastError.c_str());
                return false;
            }
            dayEquipmentFolder = StringToWString(dayFolder);
        }
    }
    if (ResourceManager* resources = gBrioAppBase ? gBrioAppBase->mResourceManager.get() : nullptr) {
        resources->ParseResourceManifest(folder + "resources.xml");
        if (!dayEquipmentFolder.empty())
            resources->ParseResourceManifest(WStringToString(dayEquipmentFolder) + "resources.xml");
    }
    return true;
}

bool Screen::LoadEquipmentXml()
{
    EquipmentManager& manager = GetEquipmentManager();
    const std::wstring path = equipmentFolder + L"Equipment.xml";
    if (!manager.LoadTemplates(path, true, false)) {
        lastError = WStringToString(path) + ": the equipment templates do not load";
        OutputDebugStrF(L"%S\n", lastError.c_str());
        return false;
    }
    if (!dayEquipmentFolder.empty()) {
        const std::wstring dayPath = dayEquipmentFolder + L"Equipment.xml";
        TiXmlDocument probe;
        const XmlFile state = OpenXml(WStringToString(dayPath), probe);
        if (state == XmlFile::Broken || (state == XmlFile::Loaded && !manager.LoadTemplates(dayPath, true, true))) {
            lastError = WStringToString(dayPath) + ": the day's equipment templates do not load";
            OutputDebugStrF(L"%S\n", lastError.c_str());
            return false;
        }
    }
    BuildEquipment();
    return true;
}

void Screen::LoadPurchasedItems()
{
    ScreenWorld* world = World();
    InteriorHost* host = GetInteriorHost();
    if (!world || !host || !world->HasLocation() || !world->HasSublevel())
        return;
    for (const auto& [spot, name] : host->AutoBuyEquipment())
        screenEquipment.emplace(spot, name);
}

bool Screen::PrepareShopDay(const std::wstring& name)
{
    const bool loaded = LoadEquipmentResources(name.empty() ? GetName() : name);
    ScreenWorld* world = World();
    int day = 0;
    if (world && world->HasLocation() && world->HasSublevel()) {
        // Clearing the result takes the day's money and points back out of the totals;
        // the day then counts as not played and gives back its shop expenses.
        world->RecordEmptyResult();
        world->ResetDayForRestart();
        day = world->SublevelId();
    }
    startMoney = world ? world->PlayerMoney() : 0.0f;
    if (InteriorHost* host = GetInteriorHost(); host && day > 2) {
        DayEquipmentLists lists = host->GetDayEquipment(day);
        if (lists.screen.empty())
            lists = host->GetDayEquipment(day - 1);
        screenEquipment = lists.screen;
        possibleEquipment = lists.possible;
        brokenEquipment = lists.broken;
        screenInterior = lists.interior;
    }
    cash = startMoney;
    cashDirty = true;
    return loaded;
}

std::map<int, int> Screen::ApplyShopUpgrade()
{
    std::map<int, int> result;
    InteriorHost* host = GetInteriorHost();
    if (!host)
        return result;
    const EquipmentManager& manager = GetEquipmentManager();
    std::set<std::wstring> placed;
    for (const auto& [spot, name] : screenEquipment)
        placed.insert(WStringToLower(name));
    for (const auto& [spot, name] : screenEquipment) {
        const std::wstring lower = WStringToLower(name);
        if (lower.empty() || lower == L"autoserver" || lower == L"shoes")
            continue;
        auto info = manager.FindInfo(lower);
        if (!info || !info->parent.empty() || !info->next.empty())
            continue;
        const std::wstring group = WStringToLower(info->group);
        bool pending = false;
        for (const auto& [otherName, other] : manager.GetInfos())
            if (WStringToLower(other->parent) == group && !placed.count(WStringToLower(otherName)))
                pending = true;
        if (pending)
            continue;
        const int id
            = host->FindTrophyIdByName(WStrFormat(L"BAKERYSHOPSCREEN_%s_UPGRADED", WStringToUpper(group).c_str()));
        if (id > 0 && !host->HasTrophy(id))
            result[id] = id;
    }
    return result;
}

} // namespace Brio
