// The customers' side of the application's bridge: the third-person manager's start-up
// and shut-down, the day operations a screen asks for, and the hosts the managers ask.
#include "game/app/CustomerBridge.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerManager.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/CustomerPrototype.h"
#include "game/customers/TPSBubble.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/equipment/EquipmentCustomer.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/HeldServerIcon.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/equipment/stations/MiraStation.h"
#include "game/equipment/stations/Phone.h"
#include "game/food/BakeryProduct.h"
#include "game/food/SpecialCakeDecoration.h"
#include "game/progress/LevelManager.h"
#include "game/screen/CharacterManager.h"
#include "platform/system/DebugOutput.h"

#include <tinyxml.h>

#include <unordered_map>

namespace Brio {

namespace {

class Hosts : public CustomerScreenHosts, public CustomerSceneHost, public CustomerSublevelHost, public CustomerLevelHost
{
public:
    explicit Hosts(CustomerScreenSide& screen) : mScreen(screen) {}
    CustomerSceneHost& ForScene() override { return *this; }
    CustomerSublevelHost& ForSublevel() override { return *this; }
    CustomerLevelHost& ForLevel() override { return *this; }

    // The current day's daily special, from the level data.
    bool HasDailySpecial() override
    {
        LevelManager* levels = GetLevelManager();
        return levels && levels->HasDailySpecial();
    }
    float GetDailySpecialOrderPrice() override
    {
        LevelManager* levels = GetLevelManager();
        return levels ? levels->GetDailySpecialOrderPrice() : 0.0f;
    }

    bool HasActiveScreen() override { return mScreen.HasActiveScreen(); }
    void AddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer) override
    {
        mScreen.AddToActiveScene(object, layer);
    }
    void AddAllToActiveScene(const std::vector<std::pair<std::shared_ptr<ImageObject>, int>>& placements) override
    {
        mScreen.AddAllToActiveScene(placements);
    }
    bool RemoveFromActiveScene(ImageObject* object) override { return mScreen.RemoveFromActiveScene(object); }
    std::vector<WorkSpot> GetScreenWorkSpots(const std::wstring& screen) override
    {
        return mScreen.GetScreenSeatSpots(screen);
    }
    bool IsTutorialActive() override { return mScreen.IsTutorialActive(); }
    bool HasTutorial() override { return mScreen.HasTutorial(); }
    bool IsClosing() override { return mScreen.IsClosing(); }
    UpgradeTable GetUpgrades() override { return mScreen.GetUpgrades(); }
    // The group's images drop their memory copies; they stay registered and are drawn
    // from what remains, or read again when asked for.
    void PurgeGroupImages(const std::wstring& group) override
    {
        if (gBrioAppBase && gBrioAppBase->mResourceManager)
            gBrioAppBase->mResourceManager->PurgeGroupImages(WStringToString(group));
    }

    const SublevelCustomers* GetCurrentSublevel() override
    {
        LevelManager* levels = GetLevelManager();
        const std::shared_ptr<Sublevel>& sublevel = levels ? levels->GetCurrentSublevel() : nullptr;
        if (!sublevel)
            return nullptr;
        mSublevel.prototypes = sublevel->GetCustomers();
        mSublevel.maxCustomerCount = sublevel->GetMaxCustomerCount();
        return &mSublevel;
    }

private:
    CustomerScreenSide& mScreen;
    SublevelCustomers mSublevel;
};

// The station a customer comes back to once it can be served again: the customer
// holds it weakly as its watcher and calls it when its lock goes.
class ComeBackStation : public CustomerStation
{
public:
    ComeBackStation(const std::shared_ptr<Equipment>& equipment, const std::weak_ptr<EquipmentCustomer>& view)
        : mEquipment(equipment), mView(view)
    {
    }
    bool IsFor(const Equipment* equipment) const { return mEquipment.lock().get() == equipment; }
    void NotifyCustomer(Customer&) override
    {
        auto equipment = mEquipment.lock();
        auto view = mView.lock();
        if (equipment && view)
            equipment->ServePOvenCustomer(view);
    }
    // Only the come-back call is asked of a watcher; the tray questions are a holder's.
    bool FindTrayForFood(const std::shared_ptr<Food>&, IntPoint&) override { return false; }
    void RefreshForCustomers() override {}
    IntPoint GetStationPosition() override
    {
        auto equipment = mEquipment.lock();
        return equipment ? IntPoint(equipment->GetX(), equipment->GetY()) : IntPoint();
    }
    void ClearFoodTrays() override {}
    void ShowWrongFoodOnFirstTray() override {}

private:
    std::weak_ptr<Equipment> mEquipment;
    std::weak_ptr<EquipmentCustomer> mView;
};

// The placed station behind a pointer a station hands over; null when it is not placed.
std::shared_ptr<Equipment> PlacedStation(const Equipment* equipment)
{
    if (!equipment)
        return nullptr;
    for (const EquipmentPtr& placed : GetEquipmentManager().GetEquipmentList())
        if (placed.get() == equipment)
            return placed;
    return nullptr;
}

// A customer as the stations see it. It holds the customer weakly: a station may keep
// it after the customer left, and then it answers as an empty place. The customers'
// record has no tray-check or oven-wait mark, no order object for a station's note and
// no tray-binding flags (those belong to the cursor-served variant): the marks are kept
// here, the note goes nowhere and the flags answer false.
class StationCustomer : public EquipmentCustomer, public std::enable_shared_from_this<StationCustomer>
{
public:
    explicit StationCustomer(const std::shared_ptr<Customer>& customer) : mCustomer(customer) {}

    bool Expired() const { return mCustomer.expired(); }

    bool AcceptsAnyFood() override { return false; }
    bool AwaitsOrderAtTray() override { return false; }
    std::shared_ptr<Food> GetOrderFood(int i) override
    {
        auto customer = mCustomer.lock();
        if (!customer || i < 0)
            return nullptr;
        return customer->GetCurrentItem(static_cast<size_t>(i));
    }
    std::deque<std::shared_ptr<Food>> GetOrderFoods(int index) override
    {
        auto customer = mCustomer.lock();
        if (!customer || index < 0)
            return {};
        return customer->GetOrderPart(static_cast<size_t>(index));
    }
    void GetOrderItems(std::vector<std::shared_ptr<Food>>& out) override
    {
        out.clear();
        if (auto customer = mCustomer.lock()) {
            const Customer::OrderPart items = customer->GetCurrentItems();
            out.assign(items.begin(), items.end());
        }
    }
    int GetState() override
    {
        auto customer = mCustomer.lock();
        return customer ? customer->GetState() : 0;
    }
    bool GiveOrderItem(const std::shared_ptr<Product>& item) override
    {
        auto customer = mCustomer.lock();
        return customer && item && customer->GiveItem(item);
    }
    bool HasMenu() override
    {
        auto customer = mCustomer.lock();
        return customer && customer->HasMenu();
    }
    // Smoked, frozen or locked by a behaviour, or being dragged to another seat.
    bool IsBlockedForTrays() override
    {
        auto customer = mCustomer.lock();
        return customer
            && (customer->IsSmoked() || customer->IsFrozen() || customer->IsLocked() || customer->IsDragStarted());
    }
    bool IsBusy() override
    {
        auto customer = mCustomer.lock();
        return !customer || customer->IsInactive();
    }
    bool IsDoneWithOrder() override
    {
        auto customer = mCustomer.lock();
        return customer && customer->IsOrderComplete();
    }
    bool IsOrderComplete() override
    {
        auto customer = mCustomer.lock();
        return customer && customer->IsOrderComplete();
    }
    bool IsTrayCheckPending() override { return mTrayCheck; }
    void SetTrayCheckPending(bool pending) override { mTrayCheck = pending; }
    bool MatchesOrder(const std::shared_ptr<Food>& food) override
    {
        auto customer = mCustomer.lock();
        return customer && food && customer->WantsItem(food);
    }
    void NotifyOrder(const IntPoint&) override {}
    // The customer's watcher: when it can be served again it calls the station back.
    void SetPendingEquipment(Equipment* equipment) override
    {
        auto customer = mCustomer.lock();
        if (!customer)
            return;
        std::shared_ptr<Equipment> placed = PlacedStation(equipment);
        if (equipment && !placed)
            platform::DebugOutput("A station that is not placed cannot wait for a customer\n");
        mComeBack = placed ? std::make_shared<ComeBackStation>(placed, weak_from_this()) : nullptr;
        customer->SetWatcher(mComeBack);
    }
    // The glass-door oven bakes for this customer: the customer is its delivery target
    // until the food is handed over, so no behaviour gives it another order meanwhile.
    void StartWaitingForOven() override
    {
        if (auto customer = mCustomer.lock())
            customer->SetDeliveryTarget();
    }
    void StopWaitingForOven() override
    {
        if (auto customer = mCustomer.lock())
            customer->ClearDeliveryTarget();
    }

private:
    std::weak_ptr<Customer> mCustomer;
    bool mTrayCheck = false;
    std::shared_ptr<ComeBackStation> mComeBack;
};

// The bakery's TV as the customers see it: each listener is handed on to the stations
// side, which keeps the TV's own record of it.
class StationsTv : public CustomerTv
{
public:
    explicit StationsTv(CustomerStationsSide& stations) : mStations(stations) {}
    void AddChanelListener(TvChanelListener* listener) override
    {
        if (listener)
            mStations.AddTvListener(listener, [listener] { return listener->GetFavoriteChanel(); });
    }
    void RemoveChanelListener(TvChanelListener* listener) override { mStations.RemoveTvListener(listener); }

private:
    CustomerStationsSide& mStations;
};

// A display-stand tray as the customers' order making sees it.
class StationStandTray : public StandTray
{
public:
    explicit StationStandTray(const std::shared_ptr<ProductTray>& tray) : mTray(tray) {}
    bool IsProductReserved() override { return mTray->IsProductMarked(); }
    // A copy of the cake itself: the tray's plain copy keeps only the product's base
    // part, and a customer could then never ask for what stands on the stand.
    std::shared_ptr<BakeryProduct> CopyProduct() override { return mTray->CloneBakeryProduct(); }
    void ReserveProduct() override { mTray->MarkProduct(); }

private:
    std::shared_ptr<ProductTray> mTray;
};

// A phone customer from the arrival schedule, as the phone takes its call.
class PrototypeCall : public EquipmentPhoneCall
{
public:
    explicit PrototypeCall(const CustomerPrototype& prototype) : mPrototype(prototype) {}
    int GetOrderCount() override { return static_cast<int>(mPrototype.GetOrders().size()); }
    bool HasFirstItem() override
    {
        const auto& orders = mPrototype.GetOrders();
        return !orders.empty() && !orders.front().empty();
    }
    std::shared_ptr<Product> BuildFirstCake(const std::map<std::wstring, std::vector<std::wstring>>& foods) override
    {
        return HasFirstItem() ? BuildOrderCake(mPrototype.GetOrders().front().front(), foods) : nullptr;
    }
    int GetDifficulty() override { return mPrototype.GetDifficulty(); }

private:
    const CustomerPrototype& mPrototype;
};

class EquipmentHosts : public CustomerStationHosts, public CustomerEquipmentHost, public CustomerOrderHost
{
public:
    explicit EquipmentHosts(CustomerStationsSide& stations)
        : mStations(stations), mTv(std::make_shared<StationsTv>(stations))
    {
    }
    CustomerEquipmentHost& ForEquipment() override { return *this; }
    CustomerOrderHost& ForOrders() override { return *this; }
    void RefreshStationsForCustomers() override { GetEquipmentManager().RefreshCustomerOrders(); }
    void ResetBlenderTray() override { mStations.ResetBlenderTray(); }
    std::shared_ptr<CustomerTv> FindTV() override { return mStations.HasTV() ? mTv : nullptr; }

    // ---- the order making ----
    OfferedComponents GetOfferedComponents(bool withoutMiraStation) override
    {
        return GetEquipmentManager().GetFoodsByProductType(withoutMiraStation);
    }
    std::vector<std::shared_ptr<StandTray>> GetDisplayStandTrays() override
    {
        std::vector<std::shared_ptr<StandTray>> trays;
        if (const EquipmentPtr& stand = GetEquipmentManager().FindDisplayStand())
            for (const auto& [id, tray] : stand->GetProductTrays())
                if (tray)
                    trays.push_back(std::make_shared<StationStandTray>(tray));
        return trays;
    }
    bool HasMiraStation() override { return GetEquipmentManager().HasMiraStation(); }
    // A special order names one of the heroine's decorations; one the placed decoration
    // station cannot paint is swapped for one it can. The ordered cake carries what the
    // decoration puts on it, so only a cake decorated at the station satisfies it.
    bool AdjustDecorationName(SpecialCakeDecoration& decoration) override
    {
        auto* mira = dynamic_cast<MiraStation*>(GetEquipmentManager().FindMiraStation().get());
        if (!mira)
            return false;
        std::wstring segment = decoration.GetProduct().second;
        mira->NormalizeSegment(segment);
        return !segment.empty();
    }
    std::shared_ptr<SpecialCakeDecoration> FindSpecialOrder(const std::wstring& id) override
    {
        return GetCharacterManager().GetSpecialDecorations().FindSpecialOrder(id);
    }
    // A customer handed a plain cake for a decorated order does not decorate it.
    std::shared_ptr<SpecialCakeDecoration> GetSpecialDecoration(const std::wstring&) override { return nullptr; }
    bool HasPhone() override { return GetEquipmentManager().FindPhone() != nullptr; }
    bool OfferPhoneCustomer(const CustomerPrototypePtr& prototype) override
    {
        if (!prototype)
            return false;
        PrototypeCall call(*prototype);
        return GetEquipmentManager().OfferPhoneOrder(call);
    }

private:
    CustomerStationsSide& mStations;
    std::shared_ptr<StationsTv> mTv;
};

// The phone's bubble over a customers' PhoneBubble. The bubble reads its phone through
// this object, which the phone owns; it lets the bubble go when it goes, since the
// scene may keep the bubble a little longer.
class PhoneBubbleOfPhone : public EquipmentPhoneBubble, public PhoneBubbleSource
{
public:
    explicit PhoneBubbleOfPhone(Phone& phone) : mPhone(phone), mBubble(std::make_shared<PhoneBubble>(this)) {}
    ~PhoneBubbleOfPhone() override { mBubble->SetPhone(nullptr); }

    PhoneBubble& Bubble() { return *mBubble; }

    // ---- what the phone does to its bubble ----
    std::shared_ptr<ImageObject> GetObject() override { return mBubble; }
    void ShowOrder(const std::deque<std::shared_ptr<Product>>&) override { mBubble->RefreshItems(); }
    void UpdateHearts(int) override { mBubble->RefreshHearts(); }
    void SetCount(int count) override { mBubble->SetCount(count); }
    // The bubble flashes while the caller is angry.
    void SetAngry(bool angry) override
    {
        if (angry)
            mBubble->StartFlashing(true);
        else
            mBubble->StopFlashing();
    }
    bool IsAngry() override { return mBubble->IsFlashing(); }
    void ClearAngry() override { mBubble->StopFlashing(); }

    // ---- what the bubble reads of its phone ----
    std::vector<std::shared_ptr<Product>> GetOrderProducts() override
    {
        const auto& orders = mPhone.GetOrders();
        return std::vector<std::shared_ptr<Product>>(orders.begin(), orders.end());
    }
    bool IsRinging() override { return mPhone.IsRinging(); }
    bool IsOrderTaken() override { return !mPhone.IsRinging() && mPhone.GetCurrentOrder() != nullptr; }
    int GetHearts() override { return mPhone.GetHearts(); }
    void RequestHeroine() override { mPhone.SendHeroine(); }
    bool HitTest(int x, int y) override { return mPhone.HitTestPhone(x, y); }

private:
    Phone& mPhone;
    std::shared_ptr<PhoneBubble> mBubble;
};

// One view per customer, dropped once its customer is gone.
std::unordered_map<const Customer*, std::shared_ptr<StationCustomer>>& StationCustomers()
{
    static std::unordered_map<const Customer*, std::shared_ptr<StationCustomer>> views;
    return views;
}

} // namespace

std::unique_ptr<CustomerScreenHosts> MakeCustomerScreenHosts(CustomerScreenSide& screen)
{
    return std::make_unique<Hosts>(screen);
}

std::unique_ptr<CustomerStationHosts> MakeCustomerStationHosts(CustomerStationsSide& stations)
{
    return std::make_unique<EquipmentHosts>(stations);
}

namespace CustomerBridge {

void LoadAll()
{
    TPSCustomerManager& manager = GetTPSCustomerManager();
    // The manager outlives an application: its frames come from this one's widgets.
    manager.JoinWidgetManager(gBrioAppBase ? gBrioAppBase->mWidgetManager.get() : nullptr);
    SetCustomerManager(&manager);
    manager.LoadAll();
}

void ClearAll()
{
    if (TPSCustomerManager* manager = FindTPSCustomerManager()) {
        // Nothing of this application's day is left for the next one.
        manager->JoinWidgetManager(nullptr);
        manager->ClearAll();
        if (GetCustomerManager() == manager)
            SetCustomerManager(nullptr);
    }
}

bool HasManager() { return GetCustomerManager() != nullptr; }

void SetStopped(bool stopped)
{
    // A pause switches the whole manager off and back on, its seats and schedule kept.
    // The arrivals' own switch belongs to the day: closing time turns it off for good and
    // a tutorial's guest holds it while she stays, so a resume must not turn it on again.
    if (CustomerManager* manager = GetCustomerManager()) {
        if (stopped)
            manager->Deactivate();
        else
            manager->Activate(false);
    }
}

void StopAndClear()
{
    const auto clear = [](CustomerManager* manager) {
        manager->Stop();
        manager->ClearCustomers();
        manager->ForgetAutoServerIcon();
    };
    CustomerManager* current = GetCustomerManager();
    CustomerManager* thirdPerson = FindTPSCustomerManager();
    if (current)
        clear(current);
    if (thirdPerson && thirdPerson != current)
        clear(thirdPerson);
}

void HoldFrames(bool held) { CustomerManager::HoldFrames(held); }

void StartDay(bool relaxed)
{
    if (CustomerManager* manager = GetCustomerManager()) {
        manager->Activate(true);
        manager->SetLoopArrivals(relaxed);
        manager->Start();
    }
}

void StopArrivals()
{
    // Closing time lets nobody in any more; the customers inside are still served and
    // counted (the schedule and the day's counts are reset when the next day starts).
    if (CustomerManager* manager = GetCustomerManager())
        manager->Stop();
}

int CustomersInBakery()
{
    CustomerManager* manager = GetCustomerManager();
    return manager ? static_cast<int>(manager->GetCustomerCount()) : 0;
}

int ServedCustomers()
{
    CustomerManager* manager = GetCustomerManager();
    return manager ? manager->GetServedLeavers() : 0;
}

void SetBreak(bool on)
{
    if (CustomerManager* manager = GetCustomerManager())
        manager->SetCustomersOnBreak(on);
}

void BuildSeats(const std::wstring& screenName)
{
    if (CustomerManager* manager = GetCustomerManager()) {
        manager->SetupWorkSpots(screenName);
        manager->StartCurrentSublevel();
    }
}

bool OfferFood(const std::shared_ptr<Food>& food, int index, bool& matched)
{
    CustomerManager* manager = GetCustomerManager();
    return manager && manager->OfferFoodAt(food, index, matched);
}

bool IsThirdPersonManager()
{
    CustomerManager* manager = GetCustomerManager();
    return manager && manager == FindTPSCustomerManager();
}

bool IsRunning()
{
    CustomerManager* manager = GetCustomerManager();
    return manager && manager->IsActive() && manager->IsStarted();
}

std::shared_ptr<EquipmentCustomer> CustomerAt(int place)
{
    CustomerManager* manager = GetCustomerManager();
    if (!manager || place < 0)
        return nullptr;
    auto& views = StationCustomers();
    for (auto it = views.begin(); it != views.end();)
        it = it->second->Expired() ? views.erase(it) : std::next(it);
    // The place is an entry of the manager's table (the seat table of the third-person
    // manager, whose GetCustomerAt is bounded by the seated count instead).
    if (!manager->HasCustomerAt(static_cast<size_t>(place)))
        return nullptr;
    const CustomerManager::CustomerList customers = static_cast<const CustomerManager*>(manager)->GetCustomers();
    std::shared_ptr<Customer> customer =
        static_cast<size_t>(place) < customers.size() ? customers[static_cast<size_t>(place)] : nullptr;
    if (!customer)
        return nullptr;
    std::shared_ptr<StationCustomer>& view = views[customer.get()];
    if (!view)
        view = std::make_shared<StationCustomer>(customer);
    return view;
}

bool HasCustomerAt(int place)
{
    CustomerManager* manager = GetCustomerManager();
    return manager && place >= 0 && manager->HasCustomerAt(static_cast<size_t>(place));
}

bool IsCustomerWaitingAt(int place)
{
    CustomerManager* manager = GetCustomerManager();
    return manager && place >= 0 && manager->IsWaitingAt(static_cast<size_t>(place));
}

std::vector<std::wstring> CustomerImageIds()
{
    CustomerManager* manager = GetCustomerManager();
    return manager ? manager->CollectCustomerImageIds() : std::vector<std::wstring>();
}

void LoadCustomerImages(std::vector<std::wstring> ids)
{
    if (CustomerManager* manager = GetCustomerManager())
        manager->LoadCustomerResources(ids);
}

bool HasHeldIcon()
{
    CustomerManager* manager = GetCustomerManager();
    return manager && manager->HasAutoServerIcon();
}

void HoldAutoServerIcon(const std::shared_ptr<HeldServerIcon>& icon)
{
    if (CustomerManager* manager = GetCustomerManager())
        manager->HoldAutoServerIcon(icon);
}

void ClearFoodHints()
{
    if (CustomerManager* manager = GetCustomerManager())
        manager->ClearFoodHints();
}

void BroadcastTvChannel(int channel, int hearts)
{
    if (CustomerManager* manager = GetCustomerManager())
        manager->BroadcastTvChannel(channel, hearts);
}

bool GetPhoneFigures(int difficulty, PhoneFigures& out)
{
    CustomerManager* manager = GetCustomerManager();
    CustomerTemplatePtr phone = manager ? FindPhoneCustomerTemplate() : nullptr;
    if (!phone || !phone->properties)
        return false;
    CustomerProperties properties = *phone->properties;
    if (difficulty != 0) {
        CustomerPropertiesPtr record = static_cast<const CustomerManager*>(manager)->GetDifficulty(difficulty);
        if (!record)
            return false;
        properties.AddDifficulty(*record);
    }
    out.startHearts = properties.startHearts;
    out.heartRate = properties.heartRate;
    out.menuRate = properties.menuRate;
    out.tip = properties.tip;
    return true;
}

std::shared_ptr<EquipmentPhoneBubble> CreatePhoneBubble(Phone& phone)
{
    CustomerManager* manager = GetCustomerManager();
    auto bubbleTemplate = manager ? std::dynamic_pointer_cast<TPSBubble>(manager->GetBubbleTemplate(0)) : nullptr;
    if (!bubbleTemplate)
        return nullptr;
    auto bubble = std::make_shared<PhoneBubbleOfPhone>(phone);
    bubble->Bubble().CopyFromTemplate(*bubbleTemplate);
    bubble->Bubble().LoadImages();
    return bubble;
}

std::shared_ptr<CustomerPrototype> ParsePrototype(const TiXmlElement& element)
{
    auto prototype = std::make_shared<CustomerPrototype>();
    if (!prototype->Load(&element, false))
        return nullptr;
    return prototype;
}

} // namespace CustomerBridge

} // namespace Brio
