#pragma once
// The customers' side of the hosts test: what the test does to the current customer
// manager and asks of the customers' hosts.
#include "game/equipment/EquipmentHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {
class Food;
class SpecialCakeDecoration;
namespace testing_hosts {
// Seats a customer of that template on the current manager with a one-food order;
// its place, -1 when it could not be seated.
int SeatCustomer(const std::wstring& templateName, const std::shared_ptr<Food>& order);
void ClearCustomers();
// Seats a customer made from a prototype element, as the arrival schedule makes it (its
// behaviours and its order from the bakery); its place, -1 when it could not be seated.
int SeatGuest(const std::string& prototypeXml);
// Runs the present customers' own update that many times, as the play screen's scene
// does each frame (the test's screen stays behind its intro dialog).
void StepCustomers(int updates);
// The product names of the current order part of the customer at that place.
std::vector<std::wstring> OrderNames(int place);
// The manager's held icon (what the automatic server handed over) is there.
bool ManagerHoldsIcon();
// The customers' level host: the current day's daily special and its order price
// (-1 without the host).
bool LevelHasDailySpecial();
float DailySpecialPrice();
// The customers' scene host and its answers about the active screen.
bool HasSceneHost();
bool SceneHasTutorial();
bool SceneIsClosing();
// The customers' way to the TV, and one listener of theirs on it.
bool CustomersSeeTv();
void ListenToTv(int favorite);
void StopListeningToTv();
// The customer at that place locked (as by a behaviour) or let go; false without one.
bool LockCustomer(int place, bool locked);
// The customer at that place handed its menu, or put in a state; false without one.
bool GiveMenu(int place);
bool SetCustomerState(int place, int state);
// A phone caller ordering that bakery template, offered as the arrival schedule does.
bool OfferPhoneCaller(const std::wstring& cake);
// The order making's answers: a phone placed, and the offered components.
bool OrderHostHasPhone();
std::map<std::wstring, std::vector<std::wstring>> OfferedComponents();
// The order making's special orders: the decoration an order id finds, and whether the
// placed decoration station paints what it puts on a cake.
std::shared_ptr<SpecialCakeDecoration> FindSpecialOrder(const std::wstring& id);
bool AdjustDecorationName(SpecialCakeDecoration& decoration);
// A behaviour keeping the TV on its channel, entered with the customers' equipment
// host of the moment; the caller lets it go when it likes.
std::shared_ptr<void> EnterTvKeeper();
// The current manager's arrival loop and running state.
bool LoopsArrivals();
bool IsManagerStarted();
// One customer more counted as served and gone by the current manager.
void CountServedCustomer();
// The seats the customers' scene host gives for the active screen.
std::vector<WorkSpot> SceneSeats();
std::map<std::wstring, std::vector<std::wstring>> SceneUpgrades();
} // namespace testing_hosts
} // namespace Brio
