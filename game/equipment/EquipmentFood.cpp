// Food moving between the heroine, a station's food trays and its customers.
#include "game/equipment/Equipment.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/equipment/parts/POvenDoor.h"
#include "game/food/FoodManager.h"

#include <algorithm>

namespace Brio {

namespace {

EquipmentHost* Host() { return GetEquipmentHost(); }

EquipmentCustomerPtr CustomerAt(int index)
{
    return Host() && Host()->HasCustomerManager() ? Host()->GetCustomer(index) : nullptr;
}

// The food and its additions fit the order item as far as both reach; no food fits.
bool FoodMatchesOrderItem(const FoodPtr& item, const FoodPtr& food)
{
    return !food || (item && food->MatchesChainStart(item.get()));
}

} // namespace

bool Equipment::AcceptFood(int, int)
{
    const std::wstring event = L"equipment_" + LowerGroup() + L"_accepts_food";
    if (!CheckEquipmentTutorialEvent(event) || !Host())
        return false;
    // The heroine lets go of her item only for a customer here or a tray that takes it.
    FoodPtr food = std::dynamic_pointer_cast<Food>(Host()->GetHeldItem());
    if (!food)
        return false;
    if (OfferFoodToCustomer(food)) {
        Host()->TakeHeldItem();
        return true;
    }
    FoodPtr copy = CloneFood(food);
    if (!copy)
        return false;
    const std::shared_ptr<FoodTray>& tray = FindTrayForFood(copy);
    if (!tray)
        return false;
    Host()->TakeHeldItem();
    UpdateCustomerOrders();
    bool taken = false;
    tray->PutFood(copy, taken);
    QueueEquipmentCommand(L"tutorial_notify(" + event + L")");
    return true;
}

bool Equipment::PutFoodOnTray(FoodPtr& food, bool& taken, int trayId)
{
    if (!HasFoodTray(trayId))
        return false;
    mHeroineCalled = false;
    const std::wstring event = L"equipment_" + LowerGroup() + L"_accepts_food";
    if (!CheckEquipmentTutorialEvent(event))
        return false;
    if (!GetFoodTrayRef(trayId)->PutFood(food, taken))
        return false;
    QueueEquipmentCommand(L"tutorial_notify(" + event + L")");
    return true;
}

FoodPtr Equipment::GiveFood(int trayId)
{
    if (!HasFoodTray(trayId))
        return nullptr;
    const std::wstring event = L"equipment_" + LowerGroup() + L"_gives_food";
    if (!CheckEquipmentTutorialEvent(event))
        return nullptr;
    FoodPtr food = GetFoodTrayRef(trayId)->TakeFood();
    if (!food)
        return nullptr;
    if (IsCooker())
        food->SetCooked();
    QueueEquipmentCommand(L"tutorial_notify(" + event + L")");
    return food;
}

void Equipment::ServeFoodToCustomer(int customerIndex, int trayId, int)
{
    if (customerIndex < 0)
        return;
    const std::shared_ptr<FoodTray>& tray = GetFoodTrayRef(trayId);
    EquipmentCustomerPtr customer = CustomerAt(customerIndex);
    if (!tray || !customer)
        return;
    FoodPtr food = tray->GetFood();
    if (!food)
        return;
    if (IsBlender()) {
        tray->StartCooking();
        return;
    }
    if (PutIntoPOven(food)) {
        mServedCustomer = customer;
        mServedTrayId = trayId;
        customer->StartWaitingForOven();
        return;
    }
    UpdateFoodChainImages(food);
    customer->GiveOrderItem(food);
    if (customer->IsDoneWithOrder() || customer->IsOrderComplete())
        ClearFoodTrays();
    const FoodTrayMap trays = GetFoodTrays();
    for (const auto& entry : trays)
        if (entry.first != trayId)
            entry.second->OfferFoodToCustomers(true);
    if (!IsBlender())
        GetEquipmentManager().RecheckBlenderOrders();
    mServedTrayId = -1;
}

bool Equipment::FinishPOven()
{
    if (!mServedCustomer || !mPOvenDoor)
        return false;
    if (mServedCustomer->IsBusy()) {
        mServedCustomer->SetPendingEquipment(this);
        return false;
    }
    if (!mServedCustomer->GiveOrderItem(mPOvenDoor->GetFood()))
        return false;
    FinishPOvenServe(EquipmentCustomerPtr(mServedCustomer));
    QueueEquipmentCommand(L"tutorial_notify(equipment_poven_work_finished)");
    return true;
}

void Equipment::ServePOvenCustomer(const EquipmentCustomerPtr& customer)
{
    if (!customer || customer != mServedCustomer || !mPOvenDoor)
        return;
    if (!customer->GiveOrderItem(mPOvenDoor->GetFood()))
        return;
    customer->SetPendingEquipment(nullptr);
    FinishPOvenServe(customer);
}

// After the glass oven's food went to its customer: the trays are cleared when the
// order is done, the other trays offer their food again and the customer is let go.
void Equipment::FinishPOvenServe(const EquipmentCustomerPtr& customer)
{
    if (customer->IsDoneWithOrder() || customer->IsOrderComplete())
        ClearFoodTrays();
    const FoodTrayMap trays = GetFoodTrays();
    for (const auto& entry : trays)
        if (entry.first != mServedTrayId)
            entry.second->OfferFoodToCustomers(true);
    if (!IsBlender())
        GetEquipmentManager().RecheckBlenderOrders();
    mServedTrayId = -1;
    customer->StopWaitingForOven();
    mServedCustomer.reset();
}

bool Equipment::PutIntoPOven(const FoodPtr& food) { return mPOvenDoor && mPOvenDoor->PutFood(food); }

bool Equipment::IsBlenderMixUnwanted() const
{
    if (!IsBlender())
        return true;
    const std::shared_ptr<FoodTray>& tray = GetFoodTrayRef(0);
    if (!tray || !tray->HasFood())
        return true;
    const FoodPtr mix = tray->GetFood();
    for (int index : mCustomerIndexes) {
        EquipmentCustomerPtr customer = CustomerAt(index);
        if (!customer)
            continue;
        for (const FoodPtr& item : customer->GetOrderFoods(0)) {
            if (!item || !item->IsDrinkChain())
                continue;
            const Food* b = item->GetNextLink().get();
            int lengthB = 0;
            for (const Food* f = b; f; f = f->GetNextLink().get())
                ++lengthB;
            if (mix->GetChainLength() > lengthB)
                continue;
            bool same = true;
            for (const Food* a = mix.get(); a; a = a->GetNextLink().get(), b = b->GetNextLink().get())
                if (a->GetType() != b->GetType()) {
                    same = false;
                    break;
                }
            if (same)
                return false;
        }
    }
    return true;
}

void Equipment::UpdateCustomerOrders()
{
    if (mCustomerIndexes.empty() || !Host() || !Host()->HasCustomerManager())
        return;
    for (int index : mCustomerIndexes) {
        EquipmentCustomerPtr customer = CustomerAt(index);
        if (!customer || customer->GetState() == 3 || !customer->HasMenu())
            continue;
        std::vector<FoodPtr> items;
        customer->GetOrderItems(items);
        for (const auto& entry : GetFoodTrays()) {
            const std::shared_ptr<FoodTray>& tray = entry.second;
            const FoodPtr food = tray->GetFood();
            for (const FoodPtr& item : items) {
                if (!item)
                    continue;
                if (!food) {
                    FoodPtr candidate = item->HasShopType() ? item : item->GetNextLink();
                    if (candidate && tray->CanAcceptFoodType(candidate))
                        tray->SetRecipe(item);
                } else if (FoodMatchesOrderItem(item, food)) {
                    tray->SetRecipe(item);
                    break;
                }
            }
        }
    }
}

void Equipment::RecheckTrayOrders()
{
    const FoodTrayMap trays = GetFoodTrays();
    for (const auto& entry : trays)
        entry.second->OfferFoodToCustomers(true);
}

void Equipment::GiveFirstFood()
{
    if (!IsCooker() || IsBlender())
        return;
    for (const auto& entry : GetFoodTrays())
        if (entry.second->HasFood() || entry.second->IsFoodCooking()) {
            entry.second->GiveFood();
            return;
        }
}

bool Equipment::OfferFoodToCustomer(const FoodPtr& food)
{
    if (!food || mCustomerIndexes.size() != 1)
        return false;
    EquipmentCustomerPtr customer = CustomerAt(mCustomerIndexes.front());
    if (!customer || WStringToLower(food->GetType()) != L"cookie")
        return false;
    return customer->GiveOrderItem(food);
}

void Equipment::NotifyCustomer(int customerIndex, const IntPoint& value)
{
    if (customerIndex < 0)
        return;
    if (EquipmentCustomerPtr customer = CustomerAt(customerIndex))
        customer->NotifyOrder(value);
}

void Equipment::NotifyBlenderCustomers(const IntPoint& value)
{
    if (IsBlender() && Host() && Host()->HasCustomerManager())
        Host()->NotifyCustomers(value);
}

void UpdateFoodChainImages(const FoodPtr& food)
{
    if (!food)
        return;
    SharedImageRef image = GetEquipmentImages().GetImageResource(food->GetReadyImageName());
    for (Food* f = food.get(); f; f = f->GetNextLink().get())
        f->ClearAnimations();
    const IntPoint& position = food->GetReadyPos();
    food->AddAnimationById(image, position.mX, position.mY, 1.0f, false);
    food->ShowStateAnimation(0);
}

} // namespace Brio
