#pragma once
// The game application's way to the customer managers: the screen side speaks to the
// customers through the calls here and the plain sides below, and CustomerBridge.cpp
// alone includes the customers' headers, so the application's other files build
// without them.

#include "game/equipment/EquipmentHost.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class CustomerEquipmentHost;
class CustomerLevelHost;
class CustomerOrderHost;
class CustomerSceneHost;
class CustomerSublevelHost;
class EquipmentCustomer;
class Food;
class HeldServerIcon;
class ImageObject;
class CustomerPrototype;
class Phone;

// What the customers ask of the screen manager and its active screen.
class CustomerScreenSide
{
public:
    virtual ~CustomerScreenSide() = default;
    virtual bool HasActiveScreen() = 0;
    virtual void AddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer) = 0;
    // The objects added in turn.
    virtual void AddAllToActiveScene(const std::vector<std::pair<std::shared_ptr<ImageObject>, int>>& placements)
    {
        for (const auto& [object, layer] : placements)
            AddToActiveScene(object, layer);
    }
    virtual bool RemoveFromActiveScene(ImageObject* object) = 0;
    virtual std::vector<WorkSpot> GetScreenSeatSpots(const std::wstring& screen) = 0;
    virtual bool IsTutorialActive() = 0;
    // A tutorial is attached to the active screen.
    virtual bool HasTutorial() { return false; }
    // The active screen has reached closing time.
    virtual bool IsClosing() { return false; }
    virtual std::map<std::wstring, std::vector<std::wstring>> GetUpgrades() = 0;
};

// The customers' scene, sublevel and level hosts over the screen side and the level
// manager. Made here, where the customers' headers are known; the application's one
// wiring place (GameHosts) sets them and gives them back.
class CustomerScreenHosts
{
public:
    virtual ~CustomerScreenHosts() = default;
    virtual CustomerSceneHost& ForScene() = 0;
    virtual CustomerSublevelHost& ForSublevel() = 0;
    virtual CustomerLevelHost& ForLevel() = 0;
};
std::unique_ptr<CustomerScreenHosts> MakeCustomerScreenHosts(CustomerScreenSide& screen);

// What the customers ask of the stations, answered by the application's stations host.
// A TV listener is named by its address and asked for its channel through `favorite`.
class CustomerStationsSide
{
public:
    virtual ~CustomerStationsSide() = default;
    virtual void ResetBlenderTray() = 0;
    // False when the bakery has no TV.
    virtual bool HasTV() = 0;
    virtual void AddTvListener(const void* listener, std::function<int()> favorite) = 0;
    virtual void RemoveTvListener(const void* listener) = 0;
};
// The customers' equipment and order hosts over the stations side, set by GameHosts.
class CustomerStationHosts
{
public:
    virtual ~CustomerStationHosts() = default;
    virtual CustomerEquipmentHost& ForEquipment() = 0;
    virtual CustomerOrderHost& ForOrders() = 0;
};
std::unique_ptr<CustomerStationHosts> MakeCustomerStationHosts(CustomerStationsSide& stations);

namespace CustomerBridge {

// The start-up step: the third-person manager built, selected and loaded.
void LoadAll();
// The shut-down step: every template and customer of the third-person manager let go.
void ClearAll();

bool HasManager();
void SetStopped(bool stopped);
void StopAndClear();
// Keeps the main loop's frames away from the customer managers while the screen loader
// runs, and gives them back.
void HoldFrames(bool held);
// Activated with its timers reset, arrivals looping on a relaxed day (it ends only
// when the player closes), and started.
void StartDay(bool relaxed);
void StopArrivals();
int CustomersInBakery();
int ServedCustomers();
void SetBreak(bool on);
// The manager's spots from the screen's (through the scene host), then the day's customers.
void BuildSeats(const std::wstring& screenName);
// CustomerManager::OfferFoodAt on the current manager; false without one.
bool OfferFood(const std::shared_ptr<Food>& food, int index, bool& matched);
// ---- what the stations ask of the current manager (nothing without one) ----
bool IsThirdPersonManager();
// Started and active: a customer can be served with the automatic server's icon.
bool IsRunning();
// The station's view of the customer at that place; the same object for the same
// customer while it is there, so what a station marks on it stays. Null when none.
std::shared_ptr<EquipmentCustomer> CustomerAt(int place);
bool HasCustomerAt(int place);
bool IsCustomerWaitingAt(int place);
// The image ids of the day's customers, and their pictures fetched.
std::vector<std::wstring> CustomerImageIds();
void LoadCustomerImages(std::vector<std::wstring> ids);
bool HasHeldIcon();
void HoldAutoServerIcon(const std::shared_ptr<HeldServerIcon>& icon);
void ClearFoodHints();
void BroadcastTvChannel(int channel, int hearts);

// The phone customer template's figures with the difficulty record added (none for 0);
// false without a manager, a phone customer template or that difficulty record.
struct PhoneFigures
{
    int startHearts = 0;
    float heartRate = 0.0f;
    float menuRate = -1.0f;
    float tip = 0.0f;
};
bool GetPhoneFigures(int difficulty, PhoneFigures& out);

// The phone's order bubble: a PhoneBubble copied from the current manager's bubble
// template 0, its images loaded, reading that phone; null without a third-person
// template.
std::shared_ptr<EquipmentPhoneBubble> CreatePhoneBubble(Phone& phone);

// A day file's "Customer" element as a prototype; null when refused.
std::shared_ptr<CustomerPrototype> ParsePrototype(const TiXmlElement& element);

} // namespace CustomerBridge

} // namespace Brio
