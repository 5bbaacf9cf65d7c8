#pragma once
// What the play screen asks of the walking-mode customer manager: making it current,
// its seats, and the customers the player drags to another seat. Kept apart so that
// the play screen's header does not pull in the customer manager's.

#include "framework/graphics/Point.h"

#include <memory>
#include <vector>

namespace Brio {

class Customer;

namespace PlayCustomers {

// The walking-mode manager becomes current with its commands registered; with
// `fullSwitch` the current one unregisters its commands first and the bubble templates
// are loaded.
void MakeWalkingManagerCurrent(bool fullSwitch);
// The positions of the current manager's customer seats; false without a manager.
bool SeatPositions(std::vector<IntPoint>& positions);
// The current manager's shared pointer to the customer; empty when it no longer holds it.
std::shared_ptr<Customer> FindHeld(const Customer* customer);
// Moves the customer to the seat and has the seats laid out again; false when it did not move.
bool MoveToSeat(const std::shared_ptr<Customer>& customer, int seat);

} // namespace PlayCustomers
} // namespace Brio
