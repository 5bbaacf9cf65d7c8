#pragma once
// Stand-ins for what the customer managers reach above them: a scene backed by a real
// SceneObjectList, a sublevel, the equipment's offered components, display stand and
// phone; and a fixture that installs them with the customers' own recording hosts, a
// six-seat layout, two templates and a difficulty.
#include "framework/graphics/MemoryImage.h"
#include "game/customers/Box.h"
#include "game/customers/Bubble.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/Money.h"
#include "game/customers/TPSBubble.h"
#include "game/customers/TPSCustomer.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/food/BakeryProduct.h"
#include "game/objects/SceneObjectList.h"
#include "tests/game/customers/RecordingCustomerHosts.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Brio::testing_customers {

class SceneDouble : public CustomerSceneHost
{
public:
    SceneDouble() { SetCustomerSceneHost(this); }
    ~SceneDouble() override { SetCustomerSceneHost(nullptr); }
    bool HasActiveScreen() override { return active; }
    void AddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer) override
    {
        if (!active || !object)
            return;
        if (scene.Contains(object))
            scene.Remove(object);
        scene.Add(object, layer);
    }
    bool RemoveFromActiveScene(ImageObject* object) override { return active && scene.RemoveByPointer(object); }
    std::vector<WorkSpot> GetScreenWorkSpots(const std::wstring&) override { return spots; }
    bool IsTutorialActive() override { return tutorial; }
    bool HasTutorial() override { return hasTutorial; }
    bool IsClosing() override { return closing; }
    UpgradeTable GetUpgrades() override { return upgrades; }
    void PurgeGroupImages(const std::wstring& group) override { purged.push_back(group); }
    bool Holds(ImageObject* object) const
    {
        auto all = scene.GetObjects();
        return std::count(all.begin(), all.end(), object) == 1;
    }

    bool active = true;
    bool tutorial = false;
    bool hasTutorial = false;
    bool closing = false;
    SceneObjectList scene;
    std::vector<WorkSpot> spots;
    UpgradeTable upgrades;
    std::vector<std::wstring> purged;
};

class SublevelDouble : public CustomerSublevelHost
{
public:
    SublevelDouble() { SetCustomerSublevelHost(this); }
    ~SublevelDouble() override { SetCustomerSublevelHost(nullptr); }
    const SublevelCustomers* GetCurrentSublevel() override { return present ? &sublevel : nullptr; }
    bool present = true;
    SublevelCustomers sublevel;
};

class TrayDouble : public StandTray
{
public:
    explicit TrayDouble(std::shared_ptr<BakeryProduct> p) : product(std::move(p)) {}
    bool IsProductReserved() override { return reserved; }
    std::shared_ptr<BakeryProduct> CopyProduct() override
    {
        return product ? std::make_shared<BakeryProduct>(*product) : nullptr;
    }
    void ReserveProduct() override { reserved = true; }
    std::shared_ptr<BakeryProduct> product;
    bool reserved = false;
};

class OrderDouble : public CustomerOrderHost
{
public:
    OrderDouble() { SetCustomerOrderHost(this); }
    ~OrderDouble() override { SetCustomerOrderHost(nullptr); }
    OfferedComponents GetOfferedComponents(bool) override { return offered; }
    std::vector<std::shared_ptr<StandTray>> GetDisplayStandTrays() override { return trays; }
    bool HasMiraStation() override { return station; }
    bool AdjustDecorationName(SpecialCakeDecoration&) override { return station; }
    std::shared_ptr<SpecialCakeDecoration> FindSpecialOrder(const std::wstring& id) override
    {
        auto it = decorations.find(id);
        return it == decorations.end() ? nullptr : it->second;
    }
    std::shared_ptr<SpecialCakeDecoration> GetSpecialDecoration(const std::wstring& name) override
    {
        return FindSpecialOrder(name);
    }
    bool HasPhone() override { return phone; }
    bool OfferPhoneCustomer(const CustomerPrototypePtr& prototype) override
    {
        phoneCalls.push_back(prototype);
        return true;
    }
    OfferedComponents offered;
    std::vector<std::shared_ptr<StandTray>> trays;
    bool phone = false;
    std::vector<CustomerPrototypePtr> phoneCalls;
    // The heroine's decoration station, and the special decorations by name.
    bool station = false;
    std::map<std::wstring, std::shared_ptr<SpecialCakeDecoration>> decorations;
};

// Six seats in a row, each with its customer, doubleCustomer, bubble, money and box
// spot; seat i's neighbours are the seats beside it.
inline std::vector<WorkSpot> SixSeatLayout(size_t seats = 6)
{
    std::vector<WorkSpot> spots;
    for (size_t i = 0; i < seats; ++i) {
        WorkSpot spot;
        spot.index = static_cast<int>(i);
        spot.layer = 10 + static_cast<int>(i);
        spot.position = IntPoint(100 + 150 * static_cast<int>(i), 500);
        spot.secondPosition = IntPoint(spot.position.mX + 5, 300);
        spot.flip = i % 2 == 1;
        if (i > 0)
            spot.neighbours.push_back(static_cast<int>(i) - 1);
        if (i + 1 < seats)
            spot.neighbours.push_back(static_cast<int>(i) + 1);
        spot.allowedCharacters = {L"customer", L"doubleCustomer", L"bubble", L"money", L"box"};
        spots.push_back(spot);
    }
    return spots;
}

inline CustomerPrototypePtr Prototype(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    auto prototype = std::make_shared<CustomerPrototype>();
    prototype->Load(document.RootElement(), false);
    return prototype;
}

class ManagerFixture
{
public:
    ManagerFixture()
    {
        SetCustomerImageSource(&images);
        SeedGameRand(1);
        images.images[L"walk"] = testing_food::CelImage(40, 80, 1, 0xFF3366CCu);
        for (const wchar_t* name : {L"Girl", L"Boy"}) {
            auto t = std::make_shared<CustomerTemplate>();
            t->name = name;
            t->properties->startHearts = 4;
            t->properties->heartRate = 100.0f;
            t->properties->tip = 1.5f;
            auto set = std::make_shared<CustomerAnimation>();
            TiXmlElement element("Image");
            element.SetAttribute("id", "ID_IDLE");
            element.SetAttribute("image", "walk");
            set->Load(&element);
            t->animations[STATE_IDLE] = set;
            CustomerManager::GetTables().AddTemplate(t);
        }
        auto offsets = std::make_shared<CustomerProperties>();
        offsets->startHearts = 1;
        CustomerManager::GetTables().AddDifficulty(1, offsets);
        scene.spots = SixSeatLayout();
        SetCustomerManager(&manager);
        manager.SetupWorkSpots(L"");
    }
    ~ManagerFixture()
    {
        SetCustomerManager(nullptr);
        CustomerManager::GetTables().ClearTemplates();
        CustomerManager::GetTables().ClearDifficulties();
        manager.ClearBubbleTemplates();
        CustomerManager::GetBoxTemplate().reset();
        SetCustomerImageSource(nullptr);
    }
    // Opens the day on the current spots with these customers.
    void OpenDay(const std::vector<CustomerPrototypePtr>& prototypes, int maxCustomers = 6)
    {
        sublevel.sublevel.prototypes.assign(prototypes.begin(), prototypes.end());
        sublevel.sublevel.maxCustomerCount = maxCustomers;
        manager.SetupWorkSpots(L"");
        manager.StartCurrentSublevel();
        manager.Activate(true);
        manager.Start();
    }
    // Seats a customer of the template directly.
    CustomerPtr Seat(const std::wstring& name = L"Girl", int special = -1)
    {
        auto customer = manager.MakeCustomer(name, -1);
        customer->SetState(STATE_SEATED, false);
        if (special >= 0) {
            CustomerProperties p = *customer->GetProperties();
            p.specialPosition = special;
            customer->SetProperties(p);
        }
        return manager.PlaceCustomer(customer) ? customer : nullptr;
    }
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            manager.Update();
    }

    RecordingScreen screen;
    RecordingLevel level;
    RecordingEquipment equipment;
    RecordingSounds sounds;
    testing_food::MapImages images;
    testing_objects::CommandRecorder commands{CustomerCommandNames()};
    SceneDouble scene;
    SublevelDouble sublevel;
    OrderDouble orders;
    TPSCustomerManager manager;
};

} // namespace Brio::testing_customers
