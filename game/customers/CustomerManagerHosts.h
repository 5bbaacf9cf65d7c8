#pragma once
// What the customer managers need of the subsystems above them: the screen manager
// and the active screen (scene list, work spots, upgrades, tutorial mode), the level
// (the current sublevel's customers), the equipment (offered components, the display
// stand's trays, the phone) and the character manager (special orders). Each higher
// subsystem registers its implementation when it lands; without one the scene
// requests do nothing and the questions get the answer of an empty bakery.

#include "game/customers/CustomerPrototype.h"
#include "game/equipment/EquipmentHost.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class BakeryProduct;
class ImageObject;
class SpecialCakeDecoration;

using WorkSpotPtr = std::shared_ptr<WorkSpot>;

using UpgradeTable = std::map<std::wstring, std::vector<std::wstring>>;

class CustomerSceneHost
{
public:
    virtual ~CustomerSceneHost() = default;
    virtual bool HasActiveScreen() = 0;
    // CSceneManager::AddToActiveScene; an object the scene already holds is moved to
    // the layer, never added twice.
    virtual void AddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer) = 0;
    // The objects added in turn (the scene may leave alone what is already in that order).
    virtual void AddAllToActiveScene(const std::vector<std::pair<std::shared_ptr<ImageObject>, int>>& placements)
    {
        for (const auto& [object, layer] : placements)
            AddToActiveScene(object, layer);
    }
    // CSceneManager::RemoveFromActiveScene: false without a screen.
    virtual bool RemoveFromActiveScene(ImageObject* object) = 0;
    // CSceneManager::GetScreenWorkSpots: the active screen's when the name is empty.
    virtual std::vector<WorkSpot> GetScreenWorkSpots(const std::wstring& screen) = 0;
    virtual bool IsTutorialActive() = 0;
    // Screen::HasTutorial: a tutorial object is attached to the active screen (the
    // tutorial customers hold the arrivals only then).
    virtual bool HasTutorial() { return false; }
    // The active screen is a play screen that has reached closing time (held arrivals
    // are not started again then).
    virtual bool IsClosing() { return false; }
    virtual UpgradeTable GetUpgrades() = 0;
    // ResourceManager::PurgeGroupImages ("Customers").
    virtual void PurgeGroupImages(const std::wstring& group) = 0;
};

// The sublevel's customers as the arrival schedule takes them.
struct SublevelCustomers
{
    std::deque<CustomerPrototypePtr> prototypes;
    int maxCustomerCount = 4;
};

class CustomerSublevelHost
{
public:
    virtual ~CustomerSublevelHost() = default;
    // The level manager's current sublevel; null when there is none.
    virtual const SublevelCustomers* GetCurrentSublevel() = 0;
};

// One product tray of the display stand.
class StandTray
{
public:
    virtual ~StandTray() = default;
    virtual bool IsProductReserved() = 0;
    // A new product copied from the tray's; null when the tray is empty.
    virtual std::shared_ptr<BakeryProduct> CopyProduct() = 0;
    virtual void ReserveProduct() = 0;
};

using OfferedComponents = std::map<std::wstring, std::vector<std::wstring>>;

class CustomerOrderHost
{
public:
    virtual ~CustomerOrderHost() = default;
    // EquipmentManager::GetOfferedComponents: product type (lower case) to names.
    virtual OfferedComponents GetOfferedComponents(bool withoutMiraStation) = 0;
    // The display stand's trays in key order; empty without a stand.
    virtual std::vector<std::shared_ptr<StandTray>> GetDisplayStandTrays() = 0;
    virtual bool HasMiraStation() = 0;
    // The heroine's station is a MiraStation and adjusted the decoration's name.
    virtual bool AdjustDecorationName(SpecialCakeDecoration& decoration) = 0;
    // CharacterManager::FindSpecialOrder and ::GetSpecialDecoration; null when none.
    virtual std::shared_ptr<SpecialCakeDecoration> FindSpecialOrder(const std::wstring& id) = 0;
    virtual std::shared_ptr<SpecialCakeDecoration> GetSpecialDecoration(const std::wstring& name) = 0;
    virtual bool HasPhone() = 0;
    // EquipmentManager::OfferPhoneCustomer.
    virtual bool OfferPhoneCustomer(const CustomerPrototypePtr& prototype) = 0;
};

// Borrowed; the owner hands over null before it goes.
void SetCustomerSceneHost(CustomerSceneHost* host);
CustomerSceneHost* GetCustomerSceneHost();
void SetCustomerSublevelHost(CustomerSublevelHost* host);
CustomerSublevelHost* GetCustomerSublevelHost();
void SetCustomerOrderHost(CustomerOrderHost* host);
CustomerOrderHost* GetCustomerOrderHost();

} // namespace Brio
