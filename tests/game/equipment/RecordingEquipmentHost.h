#pragma once
// Recording stand-ins for what sits above the stations: customers at places that
// take what they ordered, a tutorial gate that can refuse, the heroine's hands, and a
// log of what the stations told them.
#include "game/equipment/EquipmentHost.h"
#include "game/food/Food.h"
#include "game/objects/ImageObject.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Brio::testing_equipment {

class FakeCustomer : public EquipmentCustomer
{
public:
    bool AcceptsAnyFood() override { return acceptsAny; }
    bool AwaitsOrderAtTray() override { return awaitsAtTray; }
    std::shared_ptr<Food> GetOrderFood(int i) override
    {
        return i >= 0 && static_cast<size_t>(i) < order.size() ? order[static_cast<size_t>(i)] : nullptr;
    }
    std::deque<std::shared_ptr<Food>> GetOrderFoods(int) override { return {order.begin(), order.end()}; }
    void GetOrderItems(std::vector<std::shared_ptr<Food>>& out) override { out = order; }
    int GetState() override { return state; }
    // Takes an item whose type is ordered (or anything when `takesAll`).
    bool GiveOrderItem(const std::shared_ptr<Product>& item) override
    {
        auto food = std::dynamic_pointer_cast<Food>(item);
        bool wanted = takesAll;
        for (const auto& f : order)
            if (food && f && f->GetType() == food->GetType())
                wanted = true;
        if (wanted)
            received.push_back(food);
        return wanted;
    }
    bool HasMenu() override { return hasMenu; }
    bool IsBlockedForTrays() override { return false; }
    bool IsBusy() override { return busy; }
    bool IsDoneWithOrder() override { return done; }
    bool IsOrderComplete() override { return false; }
    bool IsTrayCheckPending() override { return trayCheck; }
    void SetTrayCheckPending(bool pending) override { trayCheck = pending; }
    // An ordered food of that type in that cooked state.
    bool MatchesOrder(const std::shared_ptr<Food>& food) override
    {
        for (const auto& f : order)
            if (food && f && f->GetType() == food->GetType() && f->IsCooked() == food->IsCooked())
                return true;
        return false;
    }
    bool OrdersType(const std::wstring& type) const
    {
        for (const auto& f : order)
            if (f && f->GetType() == type)
                return true;
        return false;
    }
    void NotifyOrder(const IntPoint& value) override { notified.push_back(value); }
    void SetPendingEquipment(Equipment* equipment) override { pending = equipment; }
    void StartWaitingForOven() override { waitingForOven = true; }
    void StopWaitingForOven() override { waitingForOven = false; }

    std::vector<std::shared_ptr<Food>> order;
    std::vector<std::shared_ptr<Food>> received;
    std::vector<IntPoint> notified;
    bool acceptsAny = false, awaitsAtTray = false, takesAll = false, hasMenu = true, busy = false, done = false;
    bool trayCheck = false, waitingForOven = false;
    int state = 0;
    Equipment* pending = nullptr;
};

// The phone's bubble: what it was last told, on an object of its own.
class FakePhoneBubble : public EquipmentPhoneBubble
{
public:
    std::shared_ptr<ImageObject> GetObject() override { return object; }
    void ShowOrder(const std::deque<std::shared_ptr<Product>>& orders) override { shown = orders.size(); }
    void UpdateHearts(int value) override { hearts = value; }
    void SetCount(int value) override { count = value; }
    void SetAngry(bool on) override { angry = on; }
    bool IsAngry() override { return angry; }
    void ClearAngry() override { angry = false; }

    std::shared_ptr<ImageObject> object = std::make_shared<ImageObject>();
    Phone* phone = nullptr;
    size_t shown = 0;
    int hearts = -1;
    int count = 0;
    bool angry = false;
};

class RecordingEquipmentHost : public EquipmentHost
{
public:
    RecordingEquipmentHost() { SetEquipmentHost(this); }
    ~RecordingEquipmentHost() override { SetEquipmentHost(nullptr); }

    bool HasCustomerManager() override { return customerManager; }
    bool IsThirdPersonCustomerManager() override { return thirdPerson; }
    EquipmentCustomerPtr GetCustomer(int place) override
    {
        auto it = customers.find(place);
        return it == customers.end() ? nullptr : it->second;
    }
    bool HasCustomerAt(int place) override { return customers.count(place) != 0; }
    bool IsCustomerWaitingAt(int place) override
    {
        auto c = GetCustomer(place);
        return c && c->GetState() != 3 && c->HasMenu();
    }
    // The customer there keeps a food it ordered; a food of a type it did not order
    // is a mistake; an ordered type not ready yet is neither.
    bool OfferFood(std::shared_ptr<Food>& food, int place, bool& taken) override
    {
        taken = false;
        offers.push_back(place);
        auto c = std::dynamic_pointer_cast<FakeCustomer>(GetCustomer(place));
        if (!c || !food)
            return false;
        if (c->MatchesOrder(food)) {
            taken = true;
            c->received.push_back(food);
            return false;
        }
        return !c->OrdersType(food->GetType());
    }
    bool HasHeldIcon() override { return heldIcon; }
    void ClearHighlight() override
    {
        heldIcon = false;
        ++highlightClears;
    }
    void NotifyCustomers(const IntPoint& value) override { notified.push_back(value); }
    void NotifyTvStarted(int channel, int hearts) override { tvStarts.emplace_back(channel, hearts); }

    bool CheckTutorialEvent(const std::wstring& event) override
    {
        asked.push_back(event);
        return refused.count(event) == 0;
    }
    bool HasTutorial() override { return tutorial; }
    void QueueAddObject(const std::shared_ptr<ImageObject>& object, int layer) override
    {
        added.emplace_back(object, layer);
    }
    void QueueRemoveObject(ImageObject* object) override { removed.push_back(object); }

    bool HasDailySpecial() override { return dailySpecial; }
    std::map<int, std::wstring> GetPossibleEquipment(int) override { return {}; }
    void SetPossibleEquipment(const std::map<int, std::wstring>&) override {}
    std::map<int, std::wstring> GetScreenEquipment(int) override { return {}; }
    void SetScreenEquipment(const std::map<int, std::wstring>&) override {}

    std::shared_ptr<Product> GetHeldItem() override { return held; }
    std::shared_ptr<Product> TakeHeldItem() override
    {
        ++takes;
        return std::move(held);
    }
    bool OfferFoodToCustomers(std::shared_ptr<Food>& food, int place, bool& taken) override
    {
        return OfferFood(food, place, taken);
    }

    bool IsThirdPersonScreen() override { return thirdPersonScreen; }
    std::vector<WorkSpot> GetWorkSpots() override { return workSpots; }
    std::shared_ptr<const PhoneCallProperties> GetPhoneCallProperties(int difficulty) override
    {
        propertyRequests.push_back(difficulty);
        return callProperties;
    }
    std::shared_ptr<EquipmentPhoneBubble> CreatePhoneBubble(Phone& phone) override
    {
        if (!bubbleTemplate)
            return nullptr;
        auto bubble = std::make_shared<FakePhoneBubble>();
        bubble->phone = &phone;
        bubbles.push_back(bubble);
        return bubble;
    }

    std::shared_ptr<FakeCustomer> AddCustomer(int place)
    {
        auto c = std::make_shared<FakeCustomer>();
        customers[place] = c;
        return c;
    }

    bool customerManager = true;
    bool thirdPerson = false;
    bool heldIcon = false;
    int highlightClears = 0;
    int takes = 0;
    std::map<int, std::shared_ptr<FakeCustomer>> customers;
    std::set<std::wstring> refused;
    std::vector<std::wstring> asked;
    std::vector<int> offers;
    std::vector<IntPoint> notified;
    std::vector<std::pair<int, int>> tvStarts;
    std::vector<std::pair<std::shared_ptr<ImageObject>, int>> added;
    std::shared_ptr<Product> held;
    // The trash, the phone and the TV.
    bool tutorial = false;
    bool dailySpecial = false;
    bool thirdPersonScreen = true;
    bool bubbleTemplate = true;
    std::vector<WorkSpot> workSpots;
    std::shared_ptr<const PhoneCallProperties> callProperties;
    std::vector<int> propertyRequests;
    std::vector<std::shared_ptr<FakePhoneBubble>> bubbles;
    std::vector<ImageObject*> removed;
};

} // namespace Brio::testing_equipment
