#include "game/screen/PlayScreenCustomers.h"

#include "game/customers/TPSCustomerManager.h"

namespace Brio {
namespace PlayCustomers {

void MakeWalkingManagerCurrent(bool fullSwitch)
{
    if (fullSwitch) {
        SelectCustomerManager(L"tpsshop");
        return;
    }
    TPSCustomerManager& manager = GetTPSCustomerManager();
    SetCustomerManager(&manager);
    manager.RegisterCommands();
}

bool SeatPositions(std::vector<IntPoint>& positions)
{
    positions.clear();
    CustomerManager* manager = GetCustomerManager();
    if (!manager)
        return false;
    for (const WorkSpotPtr& spot : manager->GetSpots(SPOT_CUSTOMER))
        if (spot)
            positions.push_back(spot->position);
    return true;
}

std::shared_ptr<Customer> FindHeld(const Customer* customer)
{
    CustomerManager* manager = GetCustomerManager();
    return manager && customer ? manager->FindSharedCustomer(customer) : nullptr;
}

bool MoveToSeat(const std::shared_ptr<Customer>& customer, int seat)
{
    CustomerManager* manager = GetCustomerManager();
    if (!manager || !manager->MoveCustomerToSeat(customer, seat))
        return false;
    manager->RequestArrange();
    return true;
}

} // namespace PlayCustomers
} // namespace Brio
