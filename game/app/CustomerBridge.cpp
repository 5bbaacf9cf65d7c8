// The customers' side of the application's bridge: the third-person manager's start-up
// and shut-down, the day operations a screen asks for, and the hosts the managers ask.
#include "game/app/CustomerBridge.h"

#include "game/customers/CustomerManager.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/CustomerPrototype.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/progress/LevelManager.h"

#include <tinyxml.h>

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

} // namespace

std::unique_ptr<CustomerHosts> InstallCustomerHosts(CustomerScreenSide& screen)
{
    return std::make_unique<Hosts>(screen);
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

std::shared_ptr<CustomerPrototype> ParsePrototype(const TiXmlElement& element)
{
    auto prototype = std::make_shared<CustomerPrototype>();
    if (!prototype->Load(&element, false))
        return nullptr;
    return prototype;
}

} // namespace CustomerBridge

} // namespace Brio
