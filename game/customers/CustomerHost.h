#pragma once
// What customers need of the subsystems above them: the customer manager, the play
// screen's character manager (the tutorial gate), the level manager (the daily
// special), the equipment manager and the stations that wait for or hold food for a
// customer. Each higher subsystem registers its implementation when it lands and
// clears it when it goes; without one the requests do nothing and the questions get
// the answer of a game without that subsystem (no daily special, every tutorial
// event allowed). Sounds and images go to the sound and resource managers unless a
// test hands in its own.

#include "framework/graphics/Point.h"

#include <memory>
#include <string>

namespace Brio {

class Customer;
class Food;
class ImageSource;

class CustomerManagerHost
{
public:
    virtual ~CustomerManagerHost() = default;
    // CustomerManager::DeferAnimation: show the state's animation at the next update.
    virtual void DeferAnimation(Customer* customer, int state) = 0;
    // CustomerManager::CustomerLeaves: the customer is taken off at the next update.
    virtual bool CustomerLeaves(Customer* customer) = 0;
    // CustomerManager::RequestArrange: arrange the seats at the next update.
    virtual void RequestArrange() = 0;
    // CustomerManager::ArrangeCustomers: arrange them now.
    virtual void ArrangeCustomers() = 0;
    // The automatic-server icon the manager may hold.
    virtual bool HasAutoServerIcon() = 0;
    virtual void UseAutoServerIcon() = 0;
    // CustomerManager::SummonFortuneTeller: a present fortune teller was found and shown.
    virtual bool SummonFortuneTeller() = 0;
};

class CustomerScreenHost
{
public:
    virtual ~CustomerScreenHost() = default;
    // CharacterManager::CheckTutorialEvent: false while a running tutorial refuses it.
    virtual bool CheckTutorialEvent(const std::wstring& event) = 0;
};

class CustomerLevelHost
{
public:
    virtual ~CustomerLevelHost() = default;
    virtual bool HasDailySpecial() = 0;
    // 0.0 when the day has none.
    virtual float GetDailySpecialOrderPrice() = 0;
};

class CustomerEquipmentHost
{
public:
    virtual ~CustomerEquipmentHost() = default;
    // EquipmentManager::RefreshStationsForCustomers: a customer now waits for its order.
    virtual void RefreshStationsForCustomers() = 0;
    // EquipmentManager::ResetBlenderTray.
    virtual void ResetBlenderTray() = 0;
};

// A station as a customer sees it: the one that waits for it (watcher) or holds food
// for it (holder). Customers keep these as weak references.
class CustomerStation
{
public:
    virtual ~CustomerStation() = default;
    // Equipment::NotifyCustomer: the customer may be served again.
    virtual void NotifyCustomer(Customer& customer) = 0;
    // Equipment::FindTrayForFood: true with the tray's offset when a tray takes it.
    virtual bool FindTrayForFood(const std::shared_ptr<Food>& food, IntPoint& trayOffset) = 0;
    // The station's per-station refresh for customers.
    virtual void RefreshForCustomers() = 0;
    virtual IntPoint GetStationPosition() = 0;
    virtual void ClearFoodTrays() = 0;
    // FoodTray::ShowWrongFood on tray 0, when there is one.
    virtual void ShowWrongFoodOnFirstTray() = 0;
};

class CustomerSounds
{
public:
    virtual ~CustomerSounds() = default;
    virtual void PlaySound(const std::string& name) = 0;
    // Keeps playing while all sounds are paused.
    virtual void PlaySoundNoPause(const std::string& name) = 0;
};

// Borrowed; the owner hands over null before it goes.
void SetCustomerManagerHost(CustomerManagerHost* host);
CustomerManagerHost* GetCustomerManagerHost();
void SetCustomerScreenHost(CustomerScreenHost* host);
CustomerScreenHost* GetCustomerScreenHost();
void SetCustomerLevelHost(CustomerLevelHost* host);
CustomerLevelHost* GetCustomerLevelHost();
void SetCustomerEquipmentHost(CustomerEquipmentHost* host);
CustomerEquipmentHost* GetCustomerEquipmentHost();
// Null restores the sound manager and the resource manager.
void SetCustomerSounds(CustomerSounds* sounds);
CustomerSounds& GetCustomerSounds();
void SetCustomerImageSource(ImageSource* images);
ImageSource& GetCustomerImages();

// The game's one random generator for customer choices: 0 to 32767, seedable so that
// a day replays the same.
int GameRand();
void SeedGameRand(unsigned seed);

} // namespace Brio
