#pragma once
// What the stations need from the customers, the play screen, the player's progress
// and the front end, which all sit above them. The higher subsystems fill it when
// they land; until then nothing is set and the stations do without: no customer is
// there, every tutorial event is allowed, the heroine holds nothing.

#include "framework/graphics/Point.h"
#include "game/equipment/EquipmentCustomer.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class AutoServerIcon;
class Equipment;
class Food;
class ImageObject;
class Phone;
class Product;
class SpecialCakeDecoration;

// The work-spot record of a screen layout: a station keeps one by value, and the
// customer managers build their seats from copies of it.
struct WorkSpot
{
    int index = -1;
    std::wstring name;
    int layer = 0;
    IntPoint position;
    // Where a double customer's bubble goes (the layout's "x1", "y1").
    IntPoint secondPosition;
    int orientation = 0;
    int GetOrientation() const { return orientation; }
    std::vector<int> nearest;
    std::vector<int> neighbours;
    std::vector<std::wstring> allowedCharacters;
    bool flip = false;
    bool isDefault = false;

    // The name is among the allowed ones, compared exactly.
    bool IsAllowed(const std::wstring& who) const
    {
        for (const std::wstring& allowed : allowedCharacters)
            if (allowed == who)
                return true;
        return false;
    }
};

// The phone, the TV and their customers, as the stations see them.

// A queued customer whom the customer manager routes to the phone (its prototype).
class EquipmentPhoneCall
{
public:
    virtual ~EquipmentPhoneCall() = default;
    // The number of orders of the prototype.
    virtual int GetOrderCount() = 0;
    // The first order holds an item.
    virtual bool HasFirstItem() = 0;
    // BuildOrderCake of the first item of the first order from those foods (by product
    // type); null when no cake can be built.
    virtual std::shared_ptr<Product> BuildFirstCake(const std::map<std::wstring, std::vector<std::wstring>>& foods) = 0;
    virtual int GetDifficulty() = 0;
};

// What a phone call takes from the phone customer's properties.
struct PhoneCallProperties
{
    int startHearts = 0;
    float heartRate = 0.0f; // seconds a heart lasts
    float menuRate = -1.0f; // seconds of dictation
    float tip = 0.0f;       // per heart left
};

// The phone's order bubble (a PhoneBubble made from the customer manager's bubble template).
class EquipmentPhoneBubble
{
public:
    virtual ~EquipmentPhoneBubble() = default;
    // The object the scene holds.
    virtual std::shared_ptr<ImageObject> GetObject() = 0;
    virtual void ShowOrder(const std::deque<std::shared_ptr<Product>>& orders) = 0;
    virtual void UpdateHearts(int hearts) = 0;
    virtual void SetCount(int count) = 0;
    virtual void SetAngry(bool angry) = 0;
    virtual bool IsAngry() = 0;
    virtual void ClearAngry() = 0;
};

// A customer who keeps the TV on a channel of its own; the TV holds it weakly.
class TvWatcher
{
public:
    virtual ~TvWatcher() = default;
    virtual int GetFavoriteChanel() = 0;
};

class EquipmentHost
{
public:
    virtual ~EquipmentHost() = default;

    // The current customer manager.
    virtual bool HasCustomerManager() = 0;
    // True when the current customer manager plays with the walking heroine.
    virtual bool IsThirdPersonCustomerManager() = 0;
    virtual EquipmentCustomerPtr GetCustomer(int place) = 0;
    virtual bool HasCustomerAt(int place) = 0;
    // CustomerManager::IsCustomerWaitingAt: a customer is there, not in state 3, with its menu.
    virtual bool IsCustomerWaitingAt(int place) = 0;
    // CustomerManager::OfferFood: `taken` is set when the customer keeps the food;
    // the answer is the customer's (true for a mistake).
    virtual bool OfferFood(std::shared_ptr<Food>& food, int place, bool& taken) = 0;
    virtual bool HasHeldIcon() = 0;
    virtual void ClearHighlight() = 0;
    // CustomerManager::IsRunning and SetHeldIcon, for the automatic server; a host
    // without them has no running customer manager to hand an icon to.
    virtual bool IsCustomerManagerRunning() { return false; }
    virtual void SetHeldIcon(const std::shared_ptr<AutoServerIcon>&) {}
    virtual void NotifyCustomers(const IntPoint& value) = 0;
    virtual void NotifyTvStarted(int channel, int hearts) = 0;

    // The play screen: the tutorial gate, the tutorial, the scene queues.
    virtual bool CheckTutorialEvent(const std::wstring& event) = 0;
    virtual bool HasTutorial() = 0;
    virtual void QueueAddObject(const std::shared_ptr<ImageObject>& object, int layer) = 0;
    virtual void QueueRemoveObject(ImageObject* object) = 0;

    // The player's progress: the daily special and the equipment maps of a sublevel
    // (-1 the current one).
    virtual bool HasDailySpecial() = 0;
    virtual std::map<int, std::wstring> GetPossibleEquipment(int sublevel) = 0;
    virtual void SetPossibleEquipment(const std::map<int, std::wstring>& equipment) = 0;
    virtual std::map<int, std::wstring> GetScreenEquipment(int sublevel) = 0;
    virtual void SetScreenEquipment(const std::map<int, std::wstring>& equipment) = 0;

    // The scene manager: what the heroine holds and the customers of the active screen.
    // GetHeldItem looks without taking, so a station takes only what it will use.
    virtual std::shared_ptr<Product> GetHeldItem() = 0;
    virtual std::shared_ptr<Product> TakeHeldItem() = 0;
    // CSceneManager::OfferFoodToCustomers: as OfferFood, through the active screen.
    virtual bool OfferFoodToCustomers(std::shared_ptr<Food>& food, int place, bool& taken) = 0;

    // The heroine's special cake decorations (the character manager). Pick: one at
    // random (generator 3) among those that list the cake, among all for an empty
    // name. Get: the one registered under that name. Null when none; a host without
    // decorations keeps the defaults, so the decoration station decorates nothing.
    virtual std::shared_ptr<SpecialCakeDecoration> PickSpecialDecoration(const std::wstring& /*cakeName*/)
    {
        return nullptr;
    }
    virtual std::shared_ptr<SpecialCakeDecoration> GetSpecialDecoration(const std::wstring& /*name*/)
    {
        return nullptr;
    }
    // The trash, the phone and the TV.
    // The active screen is the play screen with the walking heroine.
    virtual bool IsThirdPersonScreen() = 0;
    // The active screen's work spots, in order; empty without a screen.
    virtual std::vector<WorkSpot> GetWorkSpots() = 0;
    // The phone customer template's properties with the difficulty record added
    // (CustomerProperties::Add when difficulty is not 0); null without a customer
    // manager, a phone customer template or that difficulty record.
    virtual std::shared_ptr<const PhoneCallProperties> GetPhoneCallProperties(int difficulty) = 0;
    // A new bubble from CustomerManager::GetBubbleTemplate (0) with its images loaded,
    // reading the phone; null without a template.
    virtual std::shared_ptr<EquipmentPhoneBubble> CreatePhoneBubble(Phone& phone) = 0;
};

// Null until a higher subsystem sets one; the setter does not take ownership.
EquipmentHost* GetEquipmentHost();
void SetEquipmentHost(EquipmentHost* host);

} // namespace Brio
