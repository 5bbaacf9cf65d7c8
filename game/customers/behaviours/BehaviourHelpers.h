#pragma once
// Small helpers the neighbour behaviours share: the customers on the seats beside
// the owner's, the manager's availability test, a behaviour's sound, and restarting
// a countdown from 0. Depends on the customer and its hosts.

#include "framework/app/Timeline.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class Customer;

struct SideCandidates
{
    std::shared_ptr<Customer> left;  // seat index one lower
    std::shared_ptr<Customer> right; // seat index one higher
    bool Contains(const Customer* c) const { return c && (left.get() == c || right.get() == c); }
    // The left one when there is one.
    std::shared_ptr<Customer> Preferred() const { return left ? left : right; }
};

// The owner's neighbours that fit, by side; a later match replaces an earlier one.
SideCandidates FindSideCandidates(Customer& owner, const std::function<bool(Customer&)>& fits);
std::vector<std::shared_ptr<Customer>> ManagerCustomers();
bool IsCustomerAvailable(const Customer* customer);
// In state 10 (gone), 6 or 7 (leaving).
bool IsGoneOrLeaving(const Customer& customer);
void PlayBehaviourSound(const char* name);
void Restart(Timeline& timeline);

} // namespace Brio
