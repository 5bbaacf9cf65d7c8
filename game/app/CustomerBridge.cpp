// The customers' side of the application's bridge: the third-person manager's start-up
// and shut-down, the day operations a screen asks for, and the hosts the managers ask.
#include "game/app/CustomerBridge.h"

#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerManager.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/CustomerPrototype.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/equipment/EquipmentCustomer.h"
#include "game/equipment/HeldServerIcon.h"
#include "game/progress/LevelManager.h"

#include <tinyxml.h>

#include <unordered_map>

namespace Brio {

namespace {

class Hosts : public CustomerHosts, public CustomerSceneHost, public CustomerSublevelHost
{
public:
    explicit Hosts(CustomerScreenSide& screen) : mScreen(screen)
    {
        SetCustomerSceneHost(this);
        SetCustomerSublevelHost(this);
    }
    ~Hosts() override
    {
        if (GetCustomerSceneHost() == this)
            SetCustomerSceneHost(nullptr);
        if (GetCustomerSublevelHost() == this)
            SetCustomerSublevelHost(nullptr);
    }

    bool HasActiveScreen() override { return mScreen.HasActiveScreen(); }
    void AddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer) override
    {
        mScreen.AddToActiveScene(object, layer);
    }
    bool RemoveFromActiveScene(ImageObject* object) override { return mScreen.RemoveFromActiveScene(object); }
    std::vector<WorkSpot> GetScreenWorkSpots(const std::wstring& screen) override
    {
        std::vector<WorkSpot> spots;
        for (const SeatSpot& seat : mScreen.GetScreenSeatSpots(screen)) {
            WorkSpot spot;
            spot.index = seat.index;
            spot.layer = seat.layer;
            spot.flip = seat.flip;
            spot.x = seat.x;
            spot.y = seat.y;
            spot.x1 = seat.x1;
            spot.y1 = seat.y1;
            spot.neighbours = seat.neighbours;
            spot.allowed = seat.allowed;
            spots.push_back(std::move(spot));
        }
        return spots;
    }
    bool IsTutorialActive() override { return mScreen.IsTutorialActive(); }
    bool HasTutorial() override { return mScreen.HasTutorial(); }
    bool IsClosing() override { return mScreen.IsClosing(); }
    UpgradeTable GetUpgrades() override { return mScreen.GetUpgrades(); }
    // Customer images stay loaded for the program's life: the manifest's groups are
    // released together when the resource manager goes.
    void PurgeGroupImages(const std::wstring&) override {}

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

// A customer as the stations see it. It holds the customer weakly: a station may keep
// it after the customer left, and then it answers as an empty place. What the stations
// mark on a customer (a tray check, the station to come back to, waiting at the oven)
// has no place in the customers' record and is kept here.
class StationCustomer : public EquipmentCustomer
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
    bool IsBlockedForTrays() override { return false; }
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
    // The customers keep no record of a station's note on their order.
    void NotifyOrder(const IntPoint&) override {}
    void SetPendingEquipment(Equipment* equipment) override { mPending = equipment; }
    void StartWaitingForOven() override { mWaitingForOven = true; }
    void StopWaitingForOven() override { mWaitingForOven = false; }

private:
    std::weak_ptr<Customer> mCustomer;
    bool mTrayCheck = false;
    bool mWaitingForOven = false;
    Equipment* mPending = nullptr; // not owned; only remembered for the station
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

class EquipmentHosts : public CustomerHosts, public CustomerEquipmentHost
{
public:
    explicit EquipmentHosts(CustomerStationsSide& stations) : mStations(stations), mTv(stations)
    {
        SetCustomerEquipmentHost(this);
    }
    ~EquipmentHosts() override
    {
        if (GetCustomerEquipmentHost() == this)
            SetCustomerEquipmentHost(nullptr);
    }
    // The stations look at the customers themselves at each update.
    void RefreshStationsForCustomers() override {}
    void ResetBlenderTray() override { mStations.ResetBlenderTray(); }
    CustomerTv* FindTV() override { return mStations.HasTV() ? &mTv : nullptr; }

private:
    CustomerStationsSide& mStations;
    StationsTv mTv;
};

// One view per customer, dropped once its customer is gone.
std::unordered_map<const Customer*, std::shared_ptr<StationCustomer>>& StationCustomers()
{
    static std::unordered_map<const Customer*, std::shared_ptr<StationCustomer>> views;
    return views;
}

} // namespace

std::unique_ptr<CustomerHosts> InstallCustomerHosts(CustomerScreenSide& screen)
{
    return std::make_unique<Hosts>(screen);
}

std::unique_ptr<CustomerHosts> InstallCustomerEquipmentHost(CustomerStationsSide& stations)
{
    return std::make_unique<EquipmentHosts>(stations);
}

namespace CustomerBridge {

void LoadAll()
{
    TPSCustomerManager& manager = GetTPSCustomerManager();
    SetCustomerManager(&manager);
    manager.LoadAll();
}

void ClearAll()
{
    if (TPSCustomerManager* manager = FindTPSCustomerManager()) {
        manager->ClearAll();
        if (GetCustomerManager() == manager)
            SetCustomerManager(nullptr);
    }
}

bool HasManager() { return GetCustomerManager() != nullptr; }

void SetStopped(bool stopped)
{
    if (CustomerManager* manager = GetCustomerManager()) {
        if (stopped)
            manager->Stop();
        else
            manager->Start();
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

void StartDay()
{
    if (CustomerManager* manager = GetCustomerManager()) {
        manager->Activate(true);
        manager->Start();
    }
}

void StopArrivals()
{
    if (CustomerManager* manager = GetCustomerManager())
        manager->ClearArrivals();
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

std::shared_ptr<CustomerPrototype> ParsePrototype(const TiXmlElement& element)
{
    auto prototype = std::make_shared<CustomerPrototype>();
    if (!prototype->Load(&element, false))
        return nullptr;
    return prototype;
}

} // namespace CustomerBridge

} // namespace Brio
