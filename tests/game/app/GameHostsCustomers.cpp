#include "GameHostsCustomers.h"

#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerManager.h"
#include "game/customers/CustomerManagerHosts.h"

namespace Brio::testing_hosts {

int SeatCustomer(const std::wstring& templateName, const std::shared_ptr<Food>& order)
{
    CustomerManager* manager = GetCustomerManager();
    auto customer = manager ? manager->MakeCustomer(templateName, -1) : nullptr;
    if (!customer)
        return -1;
    customer->AddOrderPart({order});
    return manager->PlaceCustomer(customer) ? customer->GetSeatIndex() : -1;
}

void ClearCustomers()
{
    // Activated again, so its seat table has free entries.
    if (CustomerManager* manager = GetCustomerManager()) {
        manager->ClearCustomers();
        manager->Activate(true);
    }
}

bool ManagerHoldsIcon()
{
    CustomerManager* manager = GetCustomerManager();
    return manager && manager->HasAutoServerIcon();
}

bool HasSceneHost() { return GetCustomerSceneHost() != nullptr; }
bool SceneHasTutorial() { return GetCustomerSceneHost() && GetCustomerSceneHost()->HasTutorial(); }
bool SceneIsClosing() { return GetCustomerSceneHost() && GetCustomerSceneHost()->IsClosing(); }

namespace {
struct Listener : TvChanelListener
{
    int favorite = 0;
    int GetFavoriteChanel() override { return favorite; }
} gListener;
CustomerTv* Tv() { return GetCustomerEquipmentHost() ? GetCustomerEquipmentHost()->FindTV() : nullptr; }
} // namespace

bool CustomersSeeTv() { return Tv() != nullptr; }

void ListenToTv(int favorite)
{
    gListener.favorite = favorite;
    if (CustomerTv* tv = Tv())
        tv->AddChanelListener(&gListener);
}

void StopListeningToTv()
{
    if (CustomerTv* tv = Tv())
        tv->RemoveChanelListener(&gListener);
}

} // namespace Brio::testing_hosts
