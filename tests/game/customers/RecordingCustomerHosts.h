#pragma once
// Recording stand-ins for what customers reach above them: the customer manager, the
// character manager's tutorial gate, the level's daily special, the equipment
// manager, a station, the sounds; plus a fixture that installs them with an image
// source and a command recorder.
#include "game/customers/CustomerHost.h"
#include "game/customers/Customer.h"
#include "tests/game/food/FoodTestSupport.h"
#include "tests/game/objects/ObjectTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace Brio::testing_customers {

class RecordingManager : public CustomerManagerHost
{
public:
    RecordingManager() { SetCustomerManagerHost(this); }
    ~RecordingManager() override { SetCustomerManagerHost(nullptr); }
    void DeferAnimation(Customer* customer, int state) override { deferred.emplace_back(customer, state); }
    bool CustomerLeaves(Customer* customer) override
    {
        leaving.push_back(customer);
        return true;
    }
    void RequestArrange() override { ++arrangeRequests; }
    void ArrangeCustomers() override { ++arrangements; }
    bool HasAutoServerIcon() override { return false; }
    void UseAutoServerIcon() override {}
    bool SummonFortuneTeller() override { return false; }

    // What the real manager does with a deferred state at its next update.
    void RunDeferred()
    {
        auto pending = std::move(deferred);
        deferred.clear();
        for (auto& [customer, state] : pending)
            customer->ShowStateAnimation(state);
    }

    std::vector<std::pair<Customer*, int>> deferred;
    std::vector<Customer*> leaving;
    int arrangeRequests = 0;
    int arrangements = 0;
};

class RecordingScreen : public CustomerScreenHost
{
public:
    RecordingScreen() { SetCustomerScreenHost(this); }
    ~RecordingScreen() override { SetCustomerScreenHost(nullptr); }
    bool CheckTutorialEvent(const std::wstring& event) override
    {
        asked.push_back(event);
        return allow;
    }
    bool allow = true;
    std::vector<std::wstring> asked;
};

class RecordingLevel : public CustomerLevelHost
{
public:
    RecordingLevel() { SetCustomerLevelHost(this); }
    ~RecordingLevel() override { SetCustomerLevelHost(nullptr); }
    bool HasDailySpecial() override { return price != 0.0f; }
    float GetDailySpecialOrderPrice() override { return price; }
    float price = 0.0f;
};

class RecordingEquipment : public CustomerEquipmentHost
{
public:
    RecordingEquipment() { SetCustomerEquipmentHost(this); }
    ~RecordingEquipment() override { SetCustomerEquipmentHost(nullptr); }
    void RefreshStationsForCustomers() override { ++refreshes; }
    void ResetBlenderTray() override { ++blenderResets; }
    int refreshes = 0;
    int blenderResets = 0;
};

class RecordingSounds : public CustomerSounds
{
public:
    RecordingSounds() { SetCustomerSounds(this); }
    ~RecordingSounds() override { SetCustomerSounds(nullptr); }
    void PlaySound(const std::string& name) override { played.push_back(name); }
    void PlaySoundNoPause(const std::string& name) override { played.push_back(name + "!"); }
    std::vector<std::string> Take()
    {
        auto out = std::move(played);
        played.clear();
        return out;
    }
    std::vector<std::string> played;
};

class RecordingStation : public CustomerStation
{
public:
    void NotifyCustomer(Customer&) override { ++notified; }
    bool FindTrayForFood(const std::shared_ptr<Food>&, IntPoint& offset) override
    {
        offset = IntPoint(4, 5);
        return true;
    }
    void RefreshForCustomers() override { ++refreshed; }
    IntPoint GetStationPosition() override { return IntPoint(100, 200); }
    void ClearFoodTrays() override { ++cleared; }
    void ShowWrongFoodOnFirstTray() override { ++wrong; }
    int notified = 0, refreshed = 0, cleared = 0, wrong = 0;
};

// Every command a customer sends, by name.
inline std::vector<std::wstring> CustomerCommandNames()
{
    return {L"served_plus", L"tutorial_notify", L"activate_tutorial", L"mira_command", L"customer_lost",
        L"cutomer_hearts", L"icon_state", L"finger_on", L"finger_on_press"};
}

class CustomerFixture
{
public:
    CustomerFixture()
    {
        SetCustomerImageSource(&images);
        SeedGameRand(1);
    }
    ~CustomerFixture() { SetCustomerImageSource(nullptr); }

    RecordingManager manager;
    RecordingScreen screen;
    RecordingLevel level;
    RecordingEquipment equipment;
    RecordingSounds sounds;
    testing_food::MapImages images;
    testing_objects::CommandRecorder commands{CustomerCommandNames()};
};

} // namespace Brio::testing_customers
