// Placing the day's stations at the layout's work spots: the compulsory food
// generators, then the player's equipment in the versions bought (oven doors,
// trays and buttons, decorator and station buttons, the microwave's level), marked
// when broken.
#include "game/screen/Screen.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentFactory.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/equipment/stations/Microwave.h"
#include "game/screen/ScreenLayout.h"

#include <algorithm>

namespace Brio {

namespace {

// The part codes kept in the equipment map beside the real spots.
constexpr int kOvenTrayKey = 1280;
constexpr int kOvenButtonKey = 1536;
constexpr int kDecoratorAButtonKey = 1792;
constexpr int kDecoratorBButtonKey = 1808;
constexpr int kMiraStationButtonKey = 1824;
constexpr int kMicrowaveLevelKey = 1840;

int DigitAtEnd(const std::wstring& name)
{
    return !name.empty() && name.back() >= L'0' && name.back() <= L'9' ? name.back() - L'0' : 0;
}

// The name without its last character, lower-cased: the part an entry names.
std::wstring PartOf(const std::wstring& name)
{
    return name.empty() ? name : WStringToLower(name.substr(0, name.size() - 1));
}

void DeselectButtonsForSale(Equipment& equipment)
{
    for (const auto& button : equipment.GetButtons())
        if (button && button->IsForSale())
            button->SetSelected(false);
}

void SelectBoughtButtons(
    Equipment& equipment, const std::map<int, std::wstring>& entries, const wchar_t* part, int keyStart)
{
    for (const auto& [key, name] : entries)
        if (PartOf(name) == part)
            equipment.SetButtonSelected(key - keyStart, true);
}

void PlaceAt(Equipment& equipment, const WorkSpot& spot, bool centred)
{
    if (centred) {
        equipment.SetXF(static_cast<float>(spot.position.mX - equipment.GetImageWidth() / 2));
        equipment.SetYF(static_cast<float>(spot.position.mY - equipment.GetImageHeight()));
    } else {
        equipment.SetXF(static_cast<float>(spot.position.mX));
        equipment.SetYF(static_cast<float>(spot.position.mY));
    }
}

// Tray 0 tells whether its station is the last of its upgrade chain.
void MarkLastUpgrade(Equipment& equipment)
{
    if (const std::shared_ptr<ProductTray>& tray = equipment.GetProductTray(0))
        tray->SetLastUpgrade(equipment.GetNextEquipment().empty());
}

void HookUp(Equipment& equipment, const WorkSpot& spot)
{
    equipment.AttachButtons();
    equipment.mSceneLayer = spot.layer;
    equipment.SetAllowClick(true);
    equipment.SetWorkSpot(spot);
}

} // namespace

bool ListContainsIgnoreCase(const std::wstring& name, const std::vector<std::wstring>& list)
{
    const std::wstring lower = WStringToLower(name);
    return std::any_of(
        list.begin(), list.end(), [&](const std::wstring& entry) { return WStringToLower(entry) == lower; });
}

void Screen::PlaceCompulsoryGenerators()
{
    for (const EquipmentPtr& generator : GetEquipmentManager().CloneCompulsoryGenerators()) {
        auto spot = std::find_if(workSpots.begin(), workSpots.end(), [&](const WorkSpot& s) {
            return ListContainsIgnoreCase(generator->GetTemplateName(), s.allowedCharacters);
        });
        if (spot == workSpots.end())
            continue;
        EquipmentPtr copy = CloneEquipmentPtr(generator);
        copy->ReloadAnimationImages();
        PlaceAt(*copy, *spot, true);
        HookUp(*copy, *spot);
        AddEquipmentToScene(copy);
        // The manager reloads the images when it registers the copy; the size may change.
        PlaceAt(*copy, *spot, true);
        if (!copy->GetTutorialFirstTime().empty())
            deferredCommands.push_back(WStrFormat(L"activate_tutorial(%s)", copy->GetTutorialFirstTime().c_str()));
    }
}

void Screen::BuildPurchasedEquipment()
{
    PlaceCompulsoryGenerators();
    EquipmentManager& manager = GetEquipmentManager();
    const std::deque<EquipmentPtr> templates = manager.CloneCompulsoryTemplates();
    // A day reached without the shop may hold only what was bought for it: the layout's
    // own stations stand on every spot the list leaves free.
    for (const auto& [spot, name] : spotDefaults)
        screenEquipment.emplace(spot, name);
    if (screenEquipment.empty())
        return;
    for (const auto& [spotIndex, name] : screenEquipment) {
        if (spotIndex < 0 || static_cast<size_t>(spotIndex) >= workSpots.size() || name.empty())
            continue;
        const WorkSpot& spot = workSpots[static_cast<size_t>(spotIndex)];
        const std::wstring lowerName = WStringToLower(name);
        const std::wstring group = WStringToLower(manager.GetTemplateGroup(name));
        auto found = std::find_if(templates.begin(), templates.end(), [&](const EquipmentPtr& t) {
            return !t->GetTemplateName().empty() && WStringToLower(t->GetName()) == group && IsAllowed(spot, group)
                && WStringToLower(t->GetTemplateName()) == lowerName;
        });
        if (found == templates.end())
            continue;
        EquipmentPtr copy = CloneEquipmentPtr(*found);
        copy->ReloadAnimationImages();
        PlaceAt(*copy, spot, spot.orientation == 1);

        if (group == L"oven") {
            DeselectButtonsForSale(*copy);
            const int hold = DigitAtEnd(copy->GetTemplateName());
            for (int door = 1; door <= 3; ++door)
                copy->SetDoorHoldIndex(door, hold);
            SelectBoughtButtons(*copy, screenEquipment, L"ovenbtn", kOvenButtonKey);
            for (const auto& [key, entry] : screenEquipment) {
                if (PartOf(entry) != L"oventray")
                    continue;
                copy->SetDoorHoldIndex(key - kOvenTrayKey, -1);
                copy->EnableProductTray(key - kOvenTrayKey);
            }
        } else if (group == L"decoratora") {
            DeselectButtonsForSale(*copy);
            SelectBoughtButtons(*copy, screenEquipment, L"decoratorabtn", kDecoratorAButtonKey);
            MarkLastUpgrade(*copy);
        } else if (group == L"decoratorb") {
            DeselectButtonsForSale(*copy);
            SelectBoughtButtons(*copy, screenEquipment, L"decoratorbbtn", kDecoratorBButtonKey);
            MarkLastUpgrade(*copy);
        } else if (group == L"froster") {
            MarkLastUpgrade(*copy);
        } else if (group == L"mirastation") {
            DeselectButtonsForSale(*copy);
            SelectBoughtButtons(*copy, screenEquipment, L"mirastationbtn", kMiraStationButtonKey);
        } else if (group == L"microwave") {
            if (auto* microwave = dynamic_cast<Microwave*>(copy.get())) {
                microwave->SetPlate(0);
                auto level = screenEquipment.find(kMicrowaveLevelKey);
                if (level != screenEquipment.end())
                    microwave->SetPlate(DigitAtEnd(level->second));
                for (const auto& [id, tray] : microwave->GetProductTrays())
                    if (tray)
                        tray->SetEnabled(!tray->IsForSale() || tray->GetUnlock() <= microwave->GetPlate());
            }
        }
        HookUp(*copy, spot);
        if (brokenEquipment.count(spotIndex)) {
            copy->SetAnimation(Equipment::PICTURE_BROKEN);
            copy->SetBroken(true);
        }
        AddEquipmentToScene(copy);
        if (group == L"autoserver")
            deferredCommands.push_back(
                WStrFormat(L"activate_tutorial(TutorialFirstTimeAutoserver%s)", GetName().c_str()));
    }
}

void Screen::BuildEquipment()
{
    BuildPurchasedEquipment();
}

void Screen::ReleasePlacedEquipment()
{
    EquipmentManager& manager = GetEquipmentManager();
    const auto& list = manager.GetEquipmentList();
    // The manager's list is cleared only when it holds nothing but this screen's stations.
    const bool allOurs = !placedEquipment.empty() && std::all_of(list.begin(), list.end(), [&](const EquipmentPtr& e) {
        return std::find(placedEquipment.begin(), placedEquipment.end(), e) != placedEquipment.end();
    });
    if (allOurs)
        manager.ClearEquipmentList();
    placedEquipment.clear();
}

} // namespace Brio
