#pragma once
// A customer as a station sees it. A header of its own, so that the side that wraps the
// customers' records reaches it without the stations' layout records.

#include "framework/graphics/Point.h"

#include <deque>
#include <memory>
#include <vector>

namespace Brio {

class Equipment;
class Food;
class Product;

// A customer as a station sees it (one at each of the customer manager's places).
class EquipmentCustomer
{
public:
    virtual ~EquipmentCustomer() = default;
    // A tray bound to this customer alone takes any food and hands it over.
    virtual bool AcceptsAnyFood() = 0;
    // A tray bound to this customer alone takes only its first ordered food.
    virtual bool AwaitsOrderAtTray() = 0;
    // The i-th food of the current order; null past its end or without an order.
    virtual std::shared_ptr<Food> GetOrderFood(int i) = 0;
    virtual std::deque<std::shared_ptr<Food>> GetOrderFoods(int index) = 0;
    virtual void GetOrderItems(std::vector<std::shared_ptr<Food>>& out) = 0;
    virtual int GetState() = 0;
    // False when the customer does not want the item.
    virtual bool GiveOrderItem(const std::shared_ptr<Product>& item) = 0;
    virtual bool HasMenu() = 0;
    virtual bool IsBlockedForTrays() = 0;
    virtual bool IsBusy() = 0;
    virtual bool IsDoneWithOrder() = 0;
    virtual bool IsOrderComplete() = 0;
    virtual bool IsTrayCheckPending() = 0;
    virtual void SetTrayCheckPending(bool pending) = 0;
    virtual bool MatchesOrder(const std::shared_ptr<Food>& food) = 0;
    virtual void NotifyOrder(const IntPoint& value) = 0;
    // The station the customer comes back to; null clears it.
    virtual void SetPendingEquipment(Equipment* equipment) = 0;
    virtual void StartWaitingForOven() = 0;
    virtual void StopWaitingForOven() = 0;
};

using EquipmentCustomerPtr = std::shared_ptr<EquipmentCustomer>;

} // namespace Brio
