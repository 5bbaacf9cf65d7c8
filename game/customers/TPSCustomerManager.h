#pragma once
// The customer manager of the bakery in play: a seat table with one entry per
// customer spot (an empty entry is a free seat), a seated count, a random or named
// seat for each newcomer, arrivals that wait while every seat is taken, the layout of
// customers, bubbles, money piles and boxes on their seat's spots, moving a customer
// to another seat, the screen's "tipsplus" and "patienceplus" upgrades, and the
// third-person order rule (display-stand products and composed order cakes).

#include "game/customers/CustomerManager.h"
#include "game/customers/CustomerManagerHosts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class BakeryProduct;

class TPSCustomerManager : public CustomerManager
{
public:
    static constexpr const wchar_t* kBoxFile = L"Data/Resources/Customers/Boxes/TPS_Box.xml";
    static constexpr const wchar_t* kSingleBubbleFile = L"Data/Resources/Customers/Bubbles/TPSBubble.xml";
    static constexpr const wchar_t* kDoubleBubbleFile = L"Data/Resources/Customers/Bubbles/TPSBubbleBig.xml";

    TPSCustomerManager();
    ~TPSCustomerManager() override;

    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    bool PlaceCustomer(const CustomerPtr& customer) override;
    unsigned GetCustomerCount() const override { return mSeatedCount; }
    void ClearCustomers() override;
    CustomerList GetNeighboursAt(size_t index) const override;
    void Activate(bool reset = true) override;
    void MakeOrder(const CustomerPrototypePtr& prototype, const CustomerPtr& customer) override;
    CustomerPtr NewCustomer() const override;
    CustomerPtr MakeCustomerFromPrototype(const CustomerPrototypePtr& prototype) override;
    BubblePtr MakeBubble(const CustomerPtr& customer) override;
    bool LoadBubbleTemplates() override;
    BubblePtr LoadBubbleTemplate(const std::wstring& fileName) override;
    bool IsWaitingAt(size_t index) const override;
    bool HasCustomerAt(size_t index) const override;
    void ClearAll() override;
    void ArrangeCustomers() override;
    bool LoadBoxTemplates() override;
    using CustomerManager::ForgetCustomer;
    bool ForgetCustomer(const Customer* customer) override;
    void RebuildMutatedOrder(Customer* customer) override;
    void RefreshCustomerBubble(Customer* customer) override;
    std::vector<int> GetFreeSeats() const override;
    bool MoveCustomerToSeat(const CustomerPtr& customer, int seat) override;
    bool UpdateArrivals() override;
    bool IsArrivalClockRunning() const override { return !mWaiting; }
    bool CanAcceptCustomer() const override;

    virtual void SeatCustomer(const CustomerPtr& customer);
    virtual void CountSeatTaken() { ++mSeatedCount; }
    virtual void CountSeatFreed();

    bool IsWaiting() const { return mWaiting; }
    size_t GetSeatTableSize() const { return mCustomers.size(); }

private:
    // Capacity: the smaller of the customer spots and the maximum customers.
    unsigned GetCapacity() const;
    bool IsSeatFree(int seat) const;
    // The seats no present customer names as its own, in seat order.
    std::vector<int> UnclaimedSeats() const;
    // Everything a seat's layout reads and sets, as plain values: the spot lists, and per
    // entry its customer, child, bubble, order and money with their seats, pictures'
    // sizes and places. A seat whose values still read as its last layout left them
    // would be laid out to the same places, so it is not laid out again.
    void PrintSpotLists(std::vector<uint64_t>& print) const;
    static void PrintSeat(Customer& customer, std::vector<uint64_t>& print);

    bool mWaiting = false;
    unsigned mSeatedCount = 0;
    // The values the last arrangement left, its spot lists' and each entry's.
    std::vector<uint64_t> mArrangedSpots;
    std::vector<std::vector<uint64_t>> mArrangedSeats;
    std::vector<uint64_t> mPrint;
};

// The one third-person manager, built on first use.
TPSCustomerManager& GetTPSCustomerManager();
// GetTPSCustomerManager when it has been built; null before.
TPSCustomerManager* FindTPSCustomerManager();

// A cake of the named bakery template composed from the offered components, or the
// default template's product; null when neither gives one.
std::shared_ptr<BakeryProduct> BuildOrderCake(const std::wstring& templateName, const OfferedComponents& offered);
// A product from the display stand, reserved there; null when none was picked.
std::shared_ptr<BakeryProduct> PickDisplayStandProduct(int chance);

// Whether a customer carries the order-copier or display-stand-watcher behaviour;
// the behaviours answer it when they land.
using CustomerBehaviourQuery = std::function<bool(const Customer&)>;
void SetCopyOrderQuery(CustomerBehaviourQuery query);
void SetDCWatcherQuery(CustomerBehaviourQuery query);

} // namespace Brio
