#pragma once
// The customers' side of the hosts test, in a file of its own: the customers' and the
// stations' work-spot records never meet in one file.
#include <memory>
#include <string>

namespace Brio {
class Food;
namespace testing_hosts {
// Seats a customer of that template on the current manager with a one-food order;
// its place, -1 when it could not be seated.
int SeatCustomer(const std::wstring& templateName, const std::shared_ptr<Food>& order);
void ClearCustomers();
// The manager's held icon (what the automatic server handed over) is there.
bool ManagerHoldsIcon();
// The customers' scene host and its answers about the active screen.
bool HasSceneHost();
bool SceneHasTutorial();
bool SceneIsClosing();
// The customers' way to the TV, and one listener of theirs on it.
bool CustomersSeeTv();
void ListenToTv(int favorite);
void StopListeningToTv();
} // namespace testing_hosts
} // namespace Brio
