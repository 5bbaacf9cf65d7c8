// The product side of a station: taking products the heroine brings, starting the
// making of a component on a free tray with its bars and doors, handing products out
// past the door, and the sugar rush of the station's parts.

#include "game/equipment/Equipment.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/parts/EqDoor.h"
#include "game/equipment/parts/FlowermateDoor.h"
#include "game/equipment/parts/EqStatusbar.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/food/BakeryCatalogues.h"
#include "game/food/BakeryProduct.h"
#include "game/food/FoodManager.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/food/ProductManager.h"
#include "particles/zelParticleSystem.h"

namespace Brio {

namespace {

const std::shared_ptr<ProductTray> kNoTray;
const std::shared_ptr<Product> kNoProduct;

} // namespace

const std::shared_ptr<ProductTray>& TPSEquipment::GetProductTray(int trayId) const
{
    auto it = mProductTrays.find(trayId);
    return it == mProductTrays.end() ? kNoTray : it->second;
}

std::shared_ptr<ProductTray> TPSEquipment::GetFreeProductTray() const
{
    if (mProductTrays.size() == 1)
        return mProductTrays.begin()->second;
    return FindFreeProductTray();
}

std::shared_ptr<ProductTray> TPSEquipment::FindFreeProductTray() const
{
    for (const auto& entry : mProductTrays)
        if (entry.second->IsEnabled() && !entry.second->HasProduct() && !entry.second->IsWorking())
            return entry.second;
    return nullptr;
}

bool TPSEquipment::HasProduct() const
{
    for (const auto& entry : mProductTrays)
        if (entry.second->HasProduct())
            return true;
    return false;
}

bool TPSEquipment::TrayHasProduct(int trayId) const
{
    const auto& tray = GetProductTray(trayId);
    return tray && tray->HasProduct();
}

bool TPSEquipment::IsTrayProductApplied(int trayId) const
{
    const auto& tray = GetProductTray(trayId);
    return tray && tray->IsProductApplied();
}

std::wstring TPSEquipment::GetTrayProductName(int trayId) const
{
    const auto& tray = GetProductTray(trayId);
    return tray ? tray->GetProductName() : std::wstring();
}

const std::shared_ptr<Product>& TPSEquipment::GetTrayProduct(int trayId) const
{
    const auto& tray = GetProductTray(trayId);
    return tray ? tray->GetProduct() : kNoProduct;
}

std::shared_ptr<Product> TPSEquipment::CopyTrayProduct(int trayId) const
{
    const auto& tray = GetProductTray(trayId);
    return tray ? tray->CopyProduct() : nullptr;
}

void TPSEquipment::ClearTrayProduct(int trayId)
{
    if (const auto& tray = GetProductTray(trayId))
        tray->ClearProduct();
}

std::shared_ptr<Product> TPSEquipment::TakeTrayProduct(int trayId)
{
    const auto& tray = GetProductTray(trayId);
    return tray ? tray->TakeProduct() : nullptr;
}

std::vector<std::shared_ptr<Product>> TPSEquipment::TakeAllProducts()
{
    // Every tray, whatever its id: trays with gaps in their ids lose nothing.
    std::vector<std::shared_ptr<Product>> products;
    for (const auto& entry : mProductTrays)
        if (!entry.second->IsWorking())
            if (auto product = entry.second->TakeProduct())
                products.push_back(std::move(product));
    return products;
}

bool TPSEquipment::AcceptProduct(const std::shared_ptr<Product>& product, int trayId)
{
    if (!product)
        return false;
    auto* bakery = dynamic_cast<BakeryProduct*>(product.get());
    const std::wstring kind = bakery ? bakery->GetKind() : std::wstring();
    if (bakery && (kind == L"treat" || kind == L"drink"))
        return false;
    const auto& tray = GetProductTray(trayId);
    if (!tray)
        return false;
    const std::wstring group = WStringToLower(GetName());
    if (tray->IsWorking()) {
        const bool doorStation = group == L"oven" || group == L"flowermate";
        if (!doorStation || tray->HasProduct() || !mMainDoor || mMainDoor->IsClosed())
            return false;
    }
    if (bakery && kind == L"flower") {
        bool allFlowers = true;
        for (const auto& component : bakery->GetComponents())
            if (WStringToLower(component.first) != L"flower")
                allFlowers = false;
        if (tray->HasProduct() && !allFlowers)
            return false;
    }
    const std::wstring event = L"equipment_" + group + L"_accepts_product";
    if (!CheckEquipmentTutorialEvent(event) || !tray->AcceptProduct(product))
        return false;
    QueueEquipmentCommand(L"tutorial_notify(" + event + L")");
    return true;
}

bool TPSEquipment::CanGiveProduct(int trayId)
{
    if (mMainDoor && mMainDoor->IsClosed())
        return false;
    const auto& tray = GetProductTray(trayId);
    if (!tray)
        return false;
    if (mMainDoor && tray->IsWorking()) {
        auto* flowermate = dynamic_cast<FlowermateDoor*>(mMainDoor.get());
        if (flowermate && !flowermate->TakeOldFlower())
            return false;
        mMainDoor->Close();
        return tray->HasProduct();
    }
    return !tray->IsWorking();
}

std::shared_ptr<Product> TPSEquipment::TakeProduct(int trayId)
{
    if (mMainDoor && mMainDoor->IsClosed())
        return nullptr;
    const auto& tray = GetProductTray(trayId);
    if (!tray)
        return nullptr;
    if (mMainDoor && tray->IsWorking()) {
        auto* flowermate = dynamic_cast<FlowermateDoor*>(mMainDoor.get());
        if (flowermate && !flowermate->TakeOldFlower())
            return nullptr;
        mMainDoor->Close();
        return tray->HasProduct() ? tray->TakeProduct() : nullptr;
    }
    return tray->IsWorking() ? nullptr : tray->TakeProduct();
}

bool TPSEquipment::MakeProduct(const std::wstring& componentName, bool* ready)
{
    if (ready)
        *ready = false;
    std::shared_ptr<ProductTray> tray = GetFreeProductTray();
    if (!tray || tray->IsWorking())
        return false;
    if (!mMainDoor) {
        std::shared_ptr<Product> product = GetTrayProduct(tray->GetId());
        if (!product)
            if (const BakeryProductTemplate* found = GetBakeryProductTemplateLoader().FindTemplate(componentName))
                product = std::make_shared<BakeryProduct>(GetBakeryProductConfiguration().GetLayout(found->definition));
        SetProductAppearTime(GetWorkTime() * 0.5f);
        if (GetProductManager()->CheckToAdd(mProductType, componentName, product)) {
            if (ready)
                *ready = true;
        } else {
            if (!tray->IsReplaceMode())
                return false;
            auto* bakery = dynamic_cast<BakeryProduct*>(product.get());
            if (!bakery)
                return false;
            if (!MayReplaceTopComponent(GetName(), bakery->GetTopComponent().first))
                return false;
        }
    }
    StartStatusbars(mProductType, tray->GetId());
    tray->StartWork(mProductType, componentName, mProductAnimationIndex);
    if (mRushMode) {
        StopStatusbars();
        tray->FinishOnNextUpdate();
    } else {
        StartDoor(tray->GetId());
    }
    return true;
}

void TPSEquipment::SetProductAppearTime(float seconds)
{
    for (const auto& entry : mProductTrays)
        entry.second->SetPutDelay(seconds);
}

void TPSEquipment::CloseDoor(int index)
{
    if (auto door = GetDoor(index))
        door->Close();
    if (mMainDoor)
        mMainDoor->Close();
}

void TPSEquipment::StartDoor(int index)
{
    if (auto door = GetDoor(index)) {
        if (!mDoorItemImage.empty()) {
            door->SetItemImage(mDoorItemImage);
            mDoorItemImage.clear();
        }
        door->StartWork();
    }
    if (mMainDoor)
        mMainDoor->StartWork();
    if (dynamic_cast<FlowermateDoor*>(mMainDoor.get()))
        SetProductAppearTime(GetWorkTime());
}

bool Equipment::MakeProduct(const std::wstring& name, bool* ready)
{
    if (ready)
        *ready = false;
    mHeroineCalled = false;
    if (!IsWorking(-1))
        StopButtonPulses();
    mProductAnimationIndex = 0;
    const std::wstring lowerName = WStringToLower(name);
    for (size_t i = 0; i < mButtons.size(); ++i)
        if (WStringToLower(mButtons[i]->GetFoodDefinition()) == lowerName) {
            mProductAnimationIndex = static_cast<int>(i);
            SetDoorItemImage(mButtons[i]->GetImageIdByKey(L"ImageWorkingIcon"));
            break;
        }
    std::wstring event = L"equipment_" + WStringToLower(GetName()) + L"_makes_" + WStringToLower(mProductType);
    if (!name.empty())
        event += L"_" + lowerName;
    const bool made = CheckEquipmentTutorialEvent(event) && TPSEquipment::MakeProduct(name, ready);
    if (made) {
        QueueEquipmentCommand(L"tutorial_notify(" + event + L")");
        PlayEquipmentSoundNoPause(L"SOUND_BUTTONPRESS");
        SetWorkingSoundChannel(PlayEquipmentSound(L"SOUND_" + WStringToUpper(GetName())));
        PlaySpecificAnimation(name);
    }
    mHeroineCalled = false;
    return made;
}

void Equipment::EnableProductTray(int id)
{
    if (const auto& tray = GetProductTray(id))
        tray->SetEnabled(true);
}

bool Equipment::FinishBlending()
{
    if (!mBlender || mFoodTrays.size() < 2 || !HasFoodTray(0) || !HasFoodTray(1))
        return false;
    const auto& mixTray = mFoodTrays.at(0);
    const auto& drinkTray = mFoodTrays.at(1);
    drinkTray->ClearFood();
    if (!mixTray->HasFood())
        return false;
    // The drink: the tray's recipe, else the first description that matches the mix.
    FoodPtr recipe = mixTray->GetRecipe();
    if (!recipe)
        recipe = GetFoodManager()->FindMatchingFood(mixTray->GetFood());
    if (!recipe)
        return false;
    FoodPtr definition = GetFoodManager()->FindFood(recipe->GetType());
    if (!definition)
        return false;
    FoodPtr drink = CloneFood(definition);
    FoodPtr mix = mixTray->GetFood();
    mixTray->ClearFood();
    for (const auto& food : GetFoodStack(mix))
        food->ClearAnimations();
    static_cast<ImageObject&>(*mix) = static_cast<const ImageObject&>(*drink);
    mix->ShowStateAnimation(0);
    mix->ImageObject::Update();
    bool taken = false;
    if (!drinkTray->PutFood(mix, taken)) {
        drinkTray->ClearFood();
        return false;
    }
    mix->PlayDoneAnimation();
    NotifyBlenderCustomers(mix->GetPoint());
    return true;
}

std::vector<std::wstring> Equipment::GetSelectedButtonFoods() const
{
    std::vector<std::wstring> foods;
    for (const auto& button : GetButtons())
        if (button->IsSelected())
            foods.push_back(button->GetFoodDefinition());
    return foods;
}

void Equipment::ApplyInfo(const EquipmentInfo& info)
{
    mInfo = info;
    // A record without "Group" leaves the station in no group: found by its name, never
    // offered as the first of a group.
    SetGroup(info.group);
    SetWorkTime(info.workTime);
    SetBrokenWorkTime(info.brokenWorkTime);
}

void TPSEquipment::SetRushMode(bool on)
{
    mRushMode = on;
    if (on)
        CreateRushEffect();
    if (mRushEffect) {
        if (on)
            mRushEffect->Restart(3);
        else
            mRushEffect->Stop(true); // its live particles go with it
    }
    if (mMainDoor)
        mMainDoor->FinishWork();
    for (const auto& door : mDoors)
        door->FinishWork();
    for (const auto& entry : mProductTrays)
        entry.second->FinishWork();
    for (const auto& bar : mStatusbars)
        bar->Stop();
}

} // namespace Brio
