#include "game/equipment/EquipmentManager.h"

#include "game/equipment/EquipmentInfo.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/resources/CSoundManager.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentFactory.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/equipment/stations/FoodGenerator.h"
#include "game/equipment/stations/MiraStation.h"
#include "game/equipment/stations/Phone.h"
#include "game/equipment/stations/TV.h"
#include "game/objects/ImageSource.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/objects/Check.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {

std::shared_ptr<Check>& GlobalCheck()
{
    static std::shared_ptr<Check> check;
    return check;
}

EquipmentHost* gEquipmentHost = nullptr;

const EquipmentPtr kNoEquipment;
const std::shared_ptr<FoodTray> kNoFoodTray;

} // namespace

EquipmentHost* GetEquipmentHost() { return gEquipmentHost; }
void SetEquipmentHost(EquipmentHost* host) { gEquipmentHost = host; }

EquipmentManager& GetEquipmentManager()
{
    // The command registry must outlive the manager, which unregisters itself.
    static EquipmentManager* manager = [] {
        GetCommandListener();
        static EquipmentManager instance;
        return &instance;
    }();
    return *manager;
}

Check* GetCheck() { return GlobalCheck().get(); }

EquipmentManager::EquipmentManager() : mImages(&GetResourceImages())
{
    GlobalCheck() = std::make_shared<Check>();
    RegisterCommands();
}

EquipmentManager::~EquipmentManager() = default;

void EquipmentManager::SetImageSource(ImageSource* images)
{
    mImages = images ? images : &GetResourceImages();
    SetEquipmentImages(images);
}

void EquipmentManager::RegisterCommands()
{
    CommandListener& commands = GetCommandListener();
    commands.RegisterCommand(L"load_equipment_templates", this, L"Load/Reload equipment templates");
    commands.RegisterCommand(L"tv_started", this, L"say to Customers about tv turned on (chanelID, heartsNum)");
    commands.RegisterCommand(L"sublevel_loosed", this, L"Play loose animations at equipment");
    commands.RegisterCommand(L"wraping_hided", this, L"");
    commands.RegisterCommand(L"sdd_close", this, L"");
}

void EquipmentManager::OnCommand(const std::wstring& name, const std::wstring& argumentText)
{
    CommandArgs args(name, argumentText);
    if (args.IsCommand(L"load_equipment_templates")) {
        // Without a screen the play mode follows the current customer manager.
        if (args.HasNoArgs())
            LoadDefaultTemplates();
        else
            LoadTemplates(args.GetArg(0), IsThirdPersonPlay(), false);
    } else if (args.IsCommand(L"tv_started")) {
        if (args.ArgCountLess(2))
            return;
        PlayEquipmentSoundOnce(L"SOUND_TV_" + args.GetArg(0));
        if (EquipmentHost* host = GetEquipmentHost())
            host->NotifyTvStarted(args.GetArgInt(0), args.GetArgInt(1));
    } else if (args.IsCommand(L"sublevel_loosed")) {
        PlayLooseAnimations();
    } else if (args.IsCommand(L"sdd_close")) {
        if (auto* station = dynamic_cast<MiraStation*>(FindEquipmentByGroup(L"MiraStation").get()))
            station->CloseDecorationDialog();
    }
    // "wraping_hided" has no effect by design.
}

bool EquipmentManager::IsThirdPersonPlay()
{
    EquipmentHost* host = GetEquipmentHost();
    return host && host->IsThirdPersonCustomerManager();
}

bool EquipmentManager::LoadDefaultTemplates() { return LoadTemplates(kDefaultTemplates, IsThirdPersonPlay(), false); }

bool EquipmentManager::LoadTemplates(const std::wstring& path, bool thirdPerson, bool append)
{
    EquipmentLoadScope scope(path);
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"%ls: equipment templates cannot be read; templates kept\n", path.c_str());
        return false;
    }
    if (!LoadMistakes() && !append) {
        OutputDebugStrF(L"%ls: %ls is missing or incomplete; templates kept\n", path.c_str(), mMistakePath.c_str());
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("Equipment");
    if (!root) {
        OutputDebugStrF(L"%ls: no element Equipment; templates kept\n", path.c_str());
        return false;
    }
    TemplateMap templates = append ? mTemplates : TemplateMap();
    std::map<std::wstring, TemplateMap> groups = append ? mGroups : std::map<std::wstring, TemplateMap>();
    for (const TiXmlNode* node = root->FirstChild(); node; node = node->NextSibling()) {
        if (node->Type() != TiXmlNode::TINYXML_ELEMENT)
            continue;
        std::wstring error;
        EquipmentPtr equipment = CreateEquipmentFromXml(node, thirdPerson, &error);
        if (!equipment) {
            OutputDebugStrF(L"%ls, line %d: template %ls skipped\n", path.c_str(), node->Row(), error.c_str());
            continue;
        }
        AddTemplateTo(templates, groups, equipment);
    }
    mTemplates.swap(templates);
    mGroups.swap(groups);
    return true;
}

bool EquipmentManager::LoadMistakes()
{
    TiXmlDocument document;
    if (!LoadXmlDocument(mMistakePath, document))
        return false;
    const TiXmlElement* sequence = FindXmlElementByPath(&document, L"Customers/Customer/Image/Sequence");
    if (!sequence || !sequence->Attribute("frames")) {
        OutputDebugStrF(L"%ls: no Customers/Customer/Image/Sequence with \"frames\"\n", mMistakePath.c_str());
        return false;
    }
    SharedImageRef image = mImages->GetImageResource(L"IMAGE_EQUIPMENT_MISTAKE");
    if (!image) {
        OutputDebugStrF(L"%ls: unknown image id IMAGE_EQUIPMENT_MISTAKE\n", mMistakePath.c_str());
        return false;
    }
    const int cels = image->GetCelColumns() * image->GetCelRows();
    for (int frame : ParseIntegersCStr(sequence->Attribute("frames")))
        if (frame < 0 || frame >= cels) {
            OutputDebugStrF(L"%ls, line %d: Sequence: frame %d is past the %d cels of IMAGE_EQUIPMENT_MISTAKE\n",
                mMistakePath.c_str(), sequence->Row(), frame, cels);
            return false;
        }
    auto animation = std::make_shared<ImageObject>(Rect(0, 0, 1024, 768));
    animation->AddAnimationById(image, 0, 0, 1.0f, true);
    if (!animation->GetAnimations().empty())
        animation->GetAnimations().back()->mFps = 12; // 83 ms a frame
    mMistakeAnimation = animation;
    return true;
}

void EquipmentManager::ClearTemplates()
{
    mTemplates.clear();
    mGroups.clear();
}

void EquipmentManager::AddTemplateTo(TemplateMap& templates, std::map<std::wstring, TemplateMap>& groups,
    const EquipmentPtr& equipment)
{
    const std::wstring key = WStringToLower(equipment->GetTemplateName());
    const std::wstring groupKey = WStringToLower(equipment->GetGroup());
    // A replaced name leaves its old group, so a group never offers a stale template.
    auto old = templates.find(key);
    if (old != templates.end()) {
        const std::wstring oldGroup = WStringToLower(old->second->GetGroup());
        auto group = groups.find(oldGroup);
        if (group != groups.end()) {
            group->second.erase(key);
            if (group->second.empty())
                groups.erase(group);
        }
    }
    templates[key] = equipment;
    groups[groupKey][key] = equipment;
}

void EquipmentManager::AddTemplate(const EquipmentPtr& equipment)
{
    if (equipment)
        AddTemplateTo(mTemplates, mGroups, equipment);
}

const EquipmentPtr& EquipmentManager::FindTemplate(const std::wstring& name) const
{
    auto it = mTemplates.find(WStringToLower(name));
    return it == mTemplates.end() ? kNoEquipment : it->second;
}

std::wstring EquipmentManager::GetTemplateGroup(const std::wstring& name) const
{
    const std::wstring key = WStringToLower(name);
    for (const auto& [group, templates] : mGroups)
        if (templates.count(key))
            return group;
    return std::wstring();
}

std::wstring EquipmentManager::GetFirstTemplateOfGroup(const std::wstring& group) const
{
    if (group.empty())
        return std::wstring();
    auto it = mGroups.find(WStringToLower(group));
    if (it == mGroups.end() || it->second.empty())
        return std::wstring();
    return it->second.begin()->first;
}

EquipmentPtr EquipmentManager::CreateEquipmentByName(const std::wstring& name) const
{
    const std::wstring key = WStringToLower(name);
    for (const auto& entry : mGroups) {
        auto it = entry.second.find(key);
        if (it != entry.second.end())
            return CloneEquipment(*it->second);
    }
    return nullptr;
}

std::deque<EquipmentPtr> EquipmentManager::CloneCompulsoryTemplates() const
{
    std::deque<EquipmentPtr> clones;
    for (const auto& entry : mTemplates)
        if (entry.second->IsCompulsory())
            clones.push_back(CloneEquipment(*entry.second));
    return clones;
}

std::deque<EquipmentPtr> EquipmentManager::CloneCompulsoryGenerators() const
{
    std::deque<EquipmentPtr> clones;
    for (const auto& entry : mTemplates)
        if (entry.second->IsCompulsory() && dynamic_cast<FoodGenerator*>(entry.second.get()))
            clones.push_back(CloneEquipment(*entry.second));
    return clones;
}

void EquipmentManager::AddEquipment(const EquipmentPtr& equipment)
{
    if (!equipment)
        return;
    mEquipment.push_back(equipment);
    equipment->SetUniqId(static_cast<int>(mEquipment.size()));
    equipment->ReloadImages();
}

void EquipmentManager::ClearEquipmentList()
{
    // An icon held for a server of this list stands for nothing once it is gone.
    if (EquipmentHost* host = GetEquipmentHost())
        if (host->HasHeldIcon())
            host->ClearHighlight();
    mEquipment.clear();
}

const EquipmentPtr& EquipmentManager::FindEquipmentByUniqId(int id) const
{
    for (const auto& equipment : mEquipment)
        if (equipment->GetUniqId() == id)
            return equipment;
    return kNoEquipment;
}

const EquipmentPtr& EquipmentManager::FindEquipmentByGroup(const std::wstring& group) const
{
    const std::wstring key = WStringToLower(group);
    for (const auto& equipment : mEquipment)
        if (WStringToLower(equipment->GetGroup()) == key)
            return equipment;
    return kNoEquipment;
}

const EquipmentPtr& EquipmentManager::FindTV() const
{
    for (const auto& equipment : mEquipment)
        if (dynamic_cast<TV*>(equipment.get()))
            return equipment;
    return kNoEquipment;
}

const EquipmentPtr& EquipmentManager::FindPhone() const
{
    for (const auto& equipment : mEquipment)
        if (dynamic_cast<Phone*>(equipment.get()))
            return equipment;
    return kNoEquipment;
}

const EquipmentPtr& EquipmentManager::FindMiraStation() const
{
    for (const auto& equipment : mEquipment)
        if (dynamic_cast<MiraStation*>(equipment.get()))
            return equipment;
    return kNoEquipment;
}

bool EquipmentManager::IsPhoneBusy() const
{
    auto* phone = dynamic_cast<Phone*>(FindPhone().get());
    return phone && phone->IsBusy();
}

bool EquipmentManager::OfferPhoneOrder(EquipmentPhoneCall& call)
{
    auto* phone = dynamic_cast<Phone*>(FindPhone().get());
    return phone && !phone->IsBusy() && phone->TakeOrder(call);
}

void EquipmentManager::SetRushMode(bool on)
{
    mRushMode = on;
    // A station may change the list from its callback: walk a snapshot.
    const std::deque<EquipmentPtr> snapshot = mEquipment;
    for (const auto& equipment : snapshot)
        equipment->SetRushMode(on);
}

void EquipmentManager::UpdateHover(int x, int y)
{
    const std::deque<EquipmentPtr> snapshot = mEquipment;
    for (const auto& equipment : snapshot)
        equipment->MouseEnter(x, y);
}

std::deque<EquipmentPtr> EquipmentManager::GetTemplatesAcceptingFood(const std::wstring& foodType) const
{
    std::deque<EquipmentPtr> found;
    for (const auto& entry : mTemplates)
        if (entry.second->CanAcceptFood(foodType, false))
            found.push_back(entry.second);
    return found;
}

const std::shared_ptr<FoodTray>& EquipmentManager::FindTrayForCustomer(int customerIndex) const
{
    for (const auto& equipment : mEquipment) {
        const std::vector<int>& indexes = equipment->GetCustomerIndexes();
        if (indexes.size() != 1 || indexes.front() != customerIndex)
            continue;
        for (const auto& entry : equipment->GetFoodTrays())
            if (entry.second->GetMode() == FoodTray::MODE_DRINK)
                return entry.second;
    }
    return kNoFoodTray;
}

void EquipmentManager::ResetBlenderTray()
{
    const std::deque<EquipmentPtr> snapshot = mEquipment;
    for (const auto& equipment : snapshot)
        if (equipment->IsBlender() && equipment->IsBlenderMixUnwanted()) {
            if (const auto& tray = equipment->GetFoodTrayRef(0))
                tray->ClearFood();
            equipment->StopBlender();
            return;
        }
}

void EquipmentManager::RecheckBlenderOrders()
{
    const std::deque<EquipmentPtr> snapshot = mEquipment;
    for (const auto& equipment : snapshot)
        if (equipment->IsBlender())
            equipment->RecheckTrayOrders();
}

void EquipmentManager::RefreshCustomerOrders()
{
    const std::deque<EquipmentPtr> snapshot = mEquipment;
    for (const auto& equipment : snapshot)
        equipment->UpdateCustomerOrders();
}

void EquipmentManager::PlayLooseAnimations()
{
    const std::deque<EquipmentPtr> snapshot = mEquipment;
    for (const auto& equipment : snapshot)
        equipment->PlayLooseAnimation();
}

void EquipmentManager::ReleaseAll()
{
    mEquipment.clear();
    ClearTemplates();
    mMistakeAnimation.reset();
}

} // namespace Brio

namespace Brio {

bool EquipmentManager::LoadInfos(const std::wstring& path)
{
    EquipmentLoadScope scope(path);
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"%ls: equipment infos cannot be read; infos kept\n", path.c_str());
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("Equipment");
    if (!root) {
        OutputDebugStrF(L"%ls: no element Equipment; infos kept\n", path.c_str());
        return false;
    }
    mInfos.clear();
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        ReadInfo(e);
    return true;
}

void EquipmentManager::ReadInfo(const TiXmlElement* element)
{
    auto info = std::make_shared<EquipmentInfo>(ReadEquipmentInfo(element));
    if (!info->name.empty())
        mInfos[info->name] = info;
}

std::shared_ptr<const EquipmentInfo> EquipmentManager::FindInfo(const std::wstring& name) const
{
    auto it = mInfos.find(WStringToLower(name));
    return it == mInfos.end() ? nullptr : it->second;
}

bool EquipmentManager::LoadLevelEquipment(const std::wstring& path, bool append)
{
    EquipmentLoadScope scope(path);
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document))
        return false;
    const bool thirdPerson = IsThirdPersonPlay();
    if (!append)
        mLevelFoods.clear();
    auto add = [this](const std::wstring& type, const std::wstring& name) {
        mLevelFoods[WStringToLower(type)][WStringToLower(name)] = 0;
    };
    const TiXmlElement* root = document.FirstChildElement("Equipment");
    for (const TiXmlElement* e = root && thirdPerson ? root->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        std::wstring type, definition;
        ReadXmlWString(e, L"productType", type);
        ReadXmlWString(e, L"foodDefinition", definition);
        if (type.empty())
            continue;
        if (!definition.empty()) {
            add(type, definition);
            continue;
        }
        for (const TiXmlElement* list = e->FirstChildElement("EqButtons"); list; list = list->NextSiblingElement("EqButtons"))
            for (const TiXmlElement* b = list->FirstChildElement("EqButton"); b; b = b->NextSiblingElement("EqButton")) {
                std::wstring food;
                if (ReadXmlWString(b, L"foodDefinition", food) && !food.empty())
                    add(type, food);
            }
        for (const TiXmlElement* list = e->FirstChildElement("Segments"); list; list = list->NextSiblingElement("Segments"))
            for (const TiXmlElement* segment = list->FirstChildElement(); segment; segment = segment->NextSiblingElement())
                add(type, StringToWString(segment->ValueStr()));
    }
    if (!append)
        if (Check* check = GetCheck()) {
            check->LoadXml();
            check->ReloadImage(GetEquipmentImages());
        }
    return true;
}

std::map<std::wstring, std::vector<std::wstring>> EquipmentManager::GetFoodsByProductType(bool skipDecorationStations) const
{
    std::map<std::wstring, std::vector<std::wstring>> foods;
    for (const auto& equipment : mEquipment) {
        const bool decorationStation = dynamic_cast<const MiraStation*>(equipment.get()) != nullptr;
        if (skipDecorationStations && decorationStation)
            continue;
        const std::wstring key = WStringToLower(equipment->GetProductType());
        if (key.empty())
            continue;
        std::vector<std::wstring>& list = foods[key];
        // The decoration station's own answer is its segments; here only its buttons count.
        for (auto& food : decorationStation ? equipment->Equipment::GetSelectedButtonFoods()
                                            : equipment->GetSelectedButtonFoods())
            list.push_back(std::move(food));
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return foods;
}

} // namespace Brio
