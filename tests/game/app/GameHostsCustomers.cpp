#include "GameHostsCustomers.h"

#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerManager.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/CustomerPrototype.h"
#include "game/customers/TPSCustomer.h"
#include "game/food/BakeryProduct.h"
#include "game/customers/behaviours/Lena.h"

#include <tinyxml.h>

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

int SeatGuest(const std::string& prototypeXml)
{
    CustomerManager* manager = GetCustomerManager();
    TiXmlDocument document;
    document.Parse(prototypeXml.c_str());
    auto prototype = std::make_shared<CustomerPrototype>();
    if (!manager || !document.RootElement() || !prototype->Load(document.RootElement(), false))
        return -1;
    CustomerPtr customer = manager->MakeCustomerFromPrototype(prototype);
    return customer && manager->PlaceCustomer(customer) ? customer->GetSeatIndex() : -1;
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
bool LevelHasDailySpecial() { return GetCustomerLevelHost() && GetCustomerLevelHost()->HasDailySpecial(); }
float DailySpecialPrice() { return GetCustomerLevelHost() ? GetCustomerLevelHost()->GetDailySpecialOrderPrice() : -1.0f; }
bool SceneHasTutorial() { return GetCustomerSceneHost() && GetCustomerSceneHost()->HasTutorial(); }
bool SceneIsClosing() { return GetCustomerSceneHost() && GetCustomerSceneHost()->IsClosing(); }

namespace {
struct Listener : TvChanelListener
{
    int favorite = 0;
    int GetFavoriteChanel() override { return favorite; }
} gListener;
std::shared_ptr<CustomerTv> Tv() { return GetCustomerEquipmentHost() ? GetCustomerEquipmentHost()->FindTV() : nullptr; }
} // namespace

bool CustomersSeeTv() { return Tv() != nullptr; }

void ListenToTv(int favorite)
{
    gListener.favorite = favorite;
    if (std::shared_ptr<CustomerTv> tv = Tv())
        tv->AddChanelListener(&gListener);
}

void StopListeningToTv()
{
    if (std::shared_ptr<CustomerTv> tv = Tv())
        tv->RemoveChanelListener(&gListener);
}

namespace {
CustomerPtr CustomerAt(int place)
{
    // The place is an entry of the seat table, as the stations name it.
    const CustomerManager* manager = GetCustomerManager();
    if (!manager || place < 0)
        return nullptr;
    const CustomerManager::CustomerList customers = manager->GetCustomers();
    return static_cast<size_t>(place) < customers.size() ? customers[static_cast<size_t>(place)] : nullptr;
}
} // namespace

bool LockCustomer(int place, bool locked)
{
    static const int holder = 0;
    CustomerPtr customer = CustomerAt(place);
    if (!customer)
        return false;
    if (locked)
        customer->Lock(&holder);
    else
        customer->Unlock(&holder);
    return customer->IsLocked() == locked;
}

bool GiveMenu(int place)
{
    CustomerPtr customer = CustomerAt(place);
    return customer && customer->GiveMenu();
}

bool SetCustomerState(int place, int state)
{
    CustomerPtr customer = CustomerAt(place);
    if (customer)
        customer->SetState(state, false);
    return customer != nullptr;
}

bool OfferPhoneCaller(const std::wstring& cake)
{
    TiXmlDocument document;
    const std::string xml = "<Customer name=\"Caller\" difficulty=\"0\"><Phone/><Orders><" +
        std::string(cake.begin(), cake.end()) + "/></Orders></Customer>";
    document.Parse(xml.c_str());
    auto prototype = std::make_shared<CustomerPrototype>();
    CustomerOrderHost* orders = GetCustomerOrderHost();
    return orders && document.RootElement() && prototype->Load(document.RootElement(), false) &&
        orders->OfferPhoneCustomer(prototype);
}

bool OrderHostHasPhone() { return GetCustomerOrderHost() && GetCustomerOrderHost()->HasPhone(); }

std::map<std::wstring, std::vector<std::wstring>> OfferedComponents()
{
    return GetCustomerOrderHost() ? GetCustomerOrderHost()->GetOfferedComponents(true)
                                  : std::map<std::wstring, std::vector<std::wstring>>();
}

std::shared_ptr<SpecialCakeDecoration> FindSpecialOrder(const std::wstring& id)
{
    return GetCustomerOrderHost() ? GetCustomerOrderHost()->FindSpecialOrder(id) : nullptr;
}

bool AdjustDecorationName(SpecialCakeDecoration& decoration)
{
    return GetCustomerOrderHost() && GetCustomerOrderHost()->AdjustDecorationName(decoration);
}

std::shared_ptr<void> EnterTvKeeper()
{
    auto lena = std::make_shared<Lena>();
    lena->OnEnter();
    return lena;
}

bool LoopsArrivals() { return GetCustomerManager() && GetCustomerManager()->GetLoopArrivals(); }
bool IsManagerStarted() { return GetCustomerManager() && GetCustomerManager()->IsStarted(); }

void CountServedCustomer()
{
    if (GetCustomerManager())
        GetCustomerManager()->CountServedLeaver();
}

std::vector<WorkSpot> SceneSeats()
{
    return GetCustomerSceneHost() ? GetCustomerSceneHost()->GetScreenWorkSpots(L"") : std::vector<WorkSpot>();
}

std::map<std::wstring, std::vector<std::wstring>> SceneUpgrades()
{
    return GetCustomerSceneHost() ? GetCustomerSceneHost()->GetUpgrades()
                                  : std::map<std::wstring, std::vector<std::wstring>>();
}

void StepCustomers(int updates)
{
    for (int i = 0; i < updates; ++i)
        if (const CustomerManager* manager = GetCustomerManager())
            for (const CustomerPtr& customer : manager->GetCustomers())
                if (customer)
                    customer->Update();
}

std::vector<std::wstring> OrderNames(int place)
{
    std::vector<std::wstring> names;
    if (auto customer = std::dynamic_pointer_cast<TPSCustomer>(CustomerAt(place)))
        for (const auto& item : customer->GetFrontOrderPart())
            names.push_back(item ? item->GetProductName() : L"");
    return names;
}

} // namespace Brio::testing_hosts
