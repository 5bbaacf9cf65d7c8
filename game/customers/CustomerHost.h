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
#include <vector>

namespace Brio {

class Customer;
class CustomerLocker;
class CustomerTemplate;
class Delirium;
class Food;
class Ice;
class ImageSource;
class Mutation;
struct CustomerProperties;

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
    // Arrangements asked for between a hold and its release are made once, when the
    // last hold is released: the layout then is the one the last of them would give.
    virtual void HoldArrangements() {}
    virtual void ReleaseArrangements() {}
    // The automatic-server icon the manager may hold.
    virtual bool HasAutoServerIcon() = 0;
    virtual void UseAutoServerIcon() = 0;
    // CustomerManager::SummonFortuneTeller: a present fortune teller was found and shown.
    virtual bool SummonFortuneTeller() = 0;

    // What behaviours ask of the manager about the other customers and its effect
    // templates; without a manager there are no other customers and no templates.
    // CustomerManager::GetCustomers: the present customers, in list order.
    virtual std::vector<std::shared_ptr<Customer>> GetCustomers() { return {}; }
    // CustomerManager::GetNeighbours: the customers on the seats beside this one's.
    virtual std::vector<std::shared_ptr<Customer>> GetNeighbours(Customer*) { return {}; }
    // CustomerManager::IsCustomerAvailable: present, not leaving, not being dragged.
    virtual bool IsCustomerAvailable(const Customer*) { return false; }
    // CustomerManager::ForgetCustomer: drops it from the present list (frees its seat).
    virtual bool ForgetCustomer(Customer*) { return false; }
    // CustomerManager::GetSpot: where seat `seatIndex` stands, from its customer spot
    // (list 0) or double-customer spot (list 1); false when there is no such spot.
    virtual bool GetSpot(int /*seatIndex*/, int /*list*/, IntPoint& /*position*/) { return false; }
    virtual std::shared_ptr<CustomerTemplate> FindTemplate(const std::wstring&) { return nullptr; }
    virtual std::shared_ptr<CustomerProperties> GetDifficulty(int) { return nullptr; }
    virtual std::shared_ptr<Ice> GetIce() { return nullptr; }
    virtual std::shared_ptr<CustomerLocker> GetCustomerLocker() { return nullptr; }
    virtual std::shared_ptr<Mutation> GetMutation() { return nullptr; }
    virtual std::shared_ptr<Delirium> GetDudeDelirium() { return nullptr; }
    virtual std::shared_ptr<Delirium> GetJackDelirium() { return nullptr; }
    // Mutator::RebuildTpsOrder or Mutator::RebuildOrderFood as the manager's kind
    // says: a customer turned into another kind orders anew from the bakery.
    virtual void RebuildMutatedOrder(Customer*) {}
    // TPSCustomer::RefreshBubble when the customer is a third-person one: a joined
    // pair gets its double bubble.
    virtual void RefreshCustomerBubble(Customer*) {}
    // The first-person manager refreshes its customers' bubbles after an order change;
    // the third-person one has nothing to do.
    virtual void RefreshFirstPersonCustomers() {}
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
    // EquipmentManager::FindTV: the bakery's TV, null when it has none. Shared, so a
    // listener can hold it weakly and outlive it.
    virtual std::shared_ptr<class CustomerTv> FindTV() { return nullptr; }
};

// Who keeps the TV on a channel of their own: the TV asks each registered listener,
// in registration order, when another channel is requested.
class TvChanelListener
{
public:
    virtual ~TvChanelListener() = default;
    virtual int GetFavoriteChanel() = 0;
};

// The TV as a customer sees it; listeners are borrowed and remove themselves.
class CustomerTv
{
public:
    virtual ~CustomerTv() = default;
    virtual void AddChanelListener(TvChanelListener* listener) = 0;
    virtual void RemoveChanelListener(TvChanelListener* listener) = 0;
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
