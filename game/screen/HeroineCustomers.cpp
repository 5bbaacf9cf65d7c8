// The customers' half of the heroine's view of the game: the walking-mode customer
// manager's customers, their seats and their payment.
#include "game/screen/HeroineWorld.h"

#include "game/customers/TPSCustomer.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/food/BakeryProduct.h"

namespace Brio {

namespace {

class SeatedCustomer : public HeroineCustomer
{
public:
    SeatedCustomer(std::shared_ptr<Customer> customer, const TPSCustomerManager& manager)
        : mCustomer(std::move(customer)), mManager(manager)
    {
    }

    IntPoint GetCenter() override { return mCustomer->GetCenter(); }
    std::vector<int> GetNearestPoints() override
    {
        // The seat's spot names its work spot of the layout, which lists the way-points.
        const int seat = mCustomer->GetSeatIndex();
        WorkSpotPtr spot = seat < 0 ? nullptr : mManager.GetSpot(SPOT_CUSTOMER, static_cast<size_t>(seat));
        return spot ? ActiveScreenSpotNearest(spot->index) : std::vector<int>();
    }
    bool Treat(const std::shared_ptr<Product>& product) override
    {
        auto* tps = dynamic_cast<TPSCustomer*>(mCustomer.get());
        auto cake = std::dynamic_pointer_cast<BakeryProduct>(product);
        return tps && cake && tps->Treat(cake);
    }
    bool GiveMenu() override { return mCustomer->GiveMenu(); }
    void GetPayment(float& money, float& tips) override
    {
        const std::pair<float, float> paid = mCustomer->CollectMoney();
        money = paid.first;
        tips = paid.second;
    }

private:
    std::shared_ptr<Customer> mCustomer;
    const TPSCustomerManager& mManager;
};

} // namespace

bool HasGameCustomerManager() { return GetCustomerManager() != nullptr; }

std::shared_ptr<HeroineCustomer> FindGameCustomer(int id)
{
    TPSCustomerManager* manager = FindTPSCustomerManager();
    if (!manager)
        return nullptr;
    CustomerPtr customer = manager->FindCustomerById(id);
    return customer ? std::make_shared<SeatedCustomer>(customer, *manager) : nullptr;
}

void KillGameCustomer(int id)
{
    if (TPSCustomerManager* manager = FindTPSCustomerManager())
        if (CustomerPtr customer = manager->FindCustomerById(id))
            manager->RemoveCustomer(customer.get());
}

} // namespace Brio
