// The customer's order, serving, menu, money, arrival and departure.
#include "game/customers/Customer.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/Box.h"
#include "game/customers/Bubble.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/Money.h"
#include "game/customers/behaviours/Dude.h"
#include "game/customers/behaviours/FortuneTeller.h"
#include "game/food/Food.h"
#include "game/food/FoodManager.h"
#include "game/objects/SceneHost.h"

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {

const Customer::ItemPart& EmptyPart()
{
    static const Customer::ItemPart part;
    return part;
}

bool TutorialAllows(const wchar_t* event)
{
    CustomerScreenHost* screen = GetCustomerScreenHost();
    return !screen || screen->CheckTutorialEvent(event);
}

void Queue(const std::wstring& text) { GetCommandListener().QueueCommands(text); }

} // namespace

// ---- order ----

Customer::OrderPart Customer::FoodsOf(const ItemPart& part)
{
    OrderPart foods;
    for (const ItemPtr& item : part)
        if (auto food = std::dynamic_pointer_cast<Food>(item))
            foods.push_back(std::move(food));
    return foods;
}

const Customer::ItemPart& Customer::GetStoredPart(size_t i) const
{
    if (CustomerPtr parent = GetLinkedCustomer())
        return parent->GetStoredPart(i);
    return i < mOrderParts.size() ? mOrderParts[i] : EmptyPart();
}

void Customer::AddOrderPart(const OrderPart& part)
{
    if (mDelegate->FireAddOrderItem(part))
        mOrderParts.emplace_back(part.begin(), part.end());
}

void Customer::PushFrontOrderPart(const OrderPart& part)
{
    mOrderParts.emplace_front(part.begin(), part.end());
    mOrderValue = GetOrderValue();
}

size_t Customer::GetCurrentItemCount() const
{
    const size_t own = mOrderParts.empty() ? 0 : mOrderParts.front().size();
    return own + (mChildCustomer ? mChildCustomer->GetCurrentItemCount() : 0);
}

Customer::FoodPtr Customer::GetCurrentItem(size_t i) const
{
    const OrderPart part = GetCurrentPart();
    return i < part.size() ? part[i] : nullptr;
}

Customer::OrderPart Customer::GetOrderPart(size_t i) const { return FoodsOf(GetStoredPart(i)); }

Customer::OrderPart Customer::GetCurrentPart() const
{
    return mOrderParts.empty() ? OrderPart() : FoodsOf(mOrderParts.front());
}

Customer::OrderPart Customer::GetChildCurrentItems() const
{
    return mChildCustomer ? mChildCustomer->GetCurrentItems() : OrderPart();
}

Customer::OrderPart Customer::GetCurrentItems() const
{
    OrderPart items = GetCurrentPart();
    for (const FoodPtr& item : GetChildCurrentItems())
        items.push_back(item);
    return items;
}

bool Customer::IsCurrentPartDone() const
{
    const bool own = mOrderParts.empty() || mOrderParts.front().empty();
    return own && (!mChildCustomer || mChildCustomer->IsCurrentPartDone());
}

bool Customer::IsOrderComplete() const
{
    return mOrderParts.empty() && (!mChildCustomer || mChildCustomer->IsOrderComplete());
}

void Customer::PopOrderPart()
{
    if (mChildCustomer)
        mChildCustomer->PopOrderPart();
    if (!mOrderParts.empty())
        mOrderParts.pop_front();
}

void Customer::ClearOrder()
{
    if (mChildCustomer)
        mChildCustomer->ClearOrder();
    mOrderParts.clear();
}

void Customer::ResetOrder()
{
    if (CustomerPtr parent = GetLinkedCustomer())
        parent->ResetOrder();
    mOrderParts.clear();
}

bool Customer::AdvanceOrderPart()
{
    if (IsLinked() || !IsCurrentPartDone())
        return false;
    if (!mOrderParts.empty())
        mOrderParts.pop_front();
    return true;
}

bool Customer::ItemMatches(const FoodPtr& item, const FoodPtr& food)
{
    if (!item)
        return false;
    const Food* compared = item->HasShopType() || !item->HasNext() ? item.get() : item->GetNextLink().get();
    return compared->Matches(food);
}

Customer::OrderPart::const_iterator Customer::FindItemInPart(const OrderPart& part, const FoodPtr& food) const
{
    for (auto it = part.begin(); it != part.end(); ++it)
        if (ItemMatches(*it, food))
            return it;
    return part.end();
}

// The same search under the name the serving operations use.
Customer::OrderPart::const_iterator Customer::FindMatchingItem(const OrderPart& part, const FoodPtr& food) const
{
    return FindItemInPart(part, food);
}

bool Customer::IsInCurrentOrder(const FoodPtr& food) const
{
    if (!food)
        return false;
    for (const FoodPtr& item : GetCurrentItems()) {
        if (!item || item->GetChainMode() != food->GetChainMode())
            continue;
        const auto stack = GetFoodStack(food);
        const auto additions = item->GetAdditions();
        if (stack.size() > additions.size())
            return false;
        for (size_t i = 0; i < stack.size(); ++i)
            if (!stack[i]->IsSameFood(additions[i]))
                return false;
        return true;
    }
    return false;
}

bool Customer::WantsItem(const FoodPtr& food) const
{
    if (!food)
        return false;
    if (mDudeDelirium)
        return true;
    const OrderPart part = GetCurrentPart();
    return FindItemInPart(part, food) != part.end();
}

bool Customer::CopyOrderFrom(const CustomerPtr& other)
{
    if (!other || other.get() == this || other->IsInactive() || other->IsOrderComplete())
        return false;
    const OrderPart front = other->GetCurrentPart();
    for (ItemPart& part : mOrderParts) {
        part.clear();
        for (const FoodPtr& item : front)
            part.push_back(CloneFood(item));
    }
    if (mChildCustomer)
        return mChildCustomer->CopyOrderFrom(other);
    if (!IsLinked() && mBubble)
        mBubble->RefreshItems();
    if (auto holder = mHolder.lock()) {
        holder->ShowWrongFoodOnFirstTray();
        holder->ClearFoodTrays();
    }
    return true;
}

float Customer::GetOrderValue() const
{
    float value = 0.0f;
    for (const ItemPtr& item : GetStoredPart(0))
        if (item)
            value -= item->GetPrice();
    return value + (mChildCustomer ? mChildCustomer->GetOrderValue() : 0.0f);
}

// ---- serving ----

bool Customer::GiveItem(const std::shared_ptr<Product>& product)
{
    auto food = std::dynamic_pointer_cast<Food>(product);
    return food && GiveOrderItem(food);
}

bool Customer::GiveOrderItem(const FoodPtr& food)
{
    if (!food || IsLocked() || IsInactive())
        return false;
    if (food->GetType() == L"Cookie") {
        EatTreat();
        return true;
    }
    // The parent's listeners are asked before the child takes the item, so that a
    // veto leaves both orders as they were.
    if (mChildCustomer && mChildCustomer->WantsItem(food) && !mChildCustomer->IsLocked()
        && !mChildCustomer->IsInactive()) {
        if (!mDelegate->FireGiveOrderItem(food))
            return false;
        if (mChildCustomer->GiveOrderItem(food)) {
            mPartAdvanced = AdvanceOrderPart();
            CheerUpGroup();
            return true;
        }
    }
    if (mDudeDelirium) {
        if (!mDelegate->FireGiveOrderItem(food))
            return false;
        mOrderParts.clear();
        AddToBox(food, std::wstring());
    } else {
        if (mOrderParts.empty())
            return false;
        ItemPart& part = mOrderParts.front();
        auto found = part.begin();
        FoodPtr item;
        for (; found != part.end(); ++found) {
            item = std::dynamic_pointer_cast<Food>(*found);
            if (ItemMatches(item, food))
                break;
        }
        if (found == part.end())
            return false;
        // A listener may change the order: the item is taken out by identity below.
        const ItemPtr stored = *found;
        if (!mDelegate->FireGiveOrderItem(food))
            return false;
        const FoodPtr& source = item->HasNext() ? item->GetNextLink() : item;
        Food* given = food.get();
        for (const Food* from = source.get(); given && from;
             given = given->GetNextLink().get(), from = from->GetNextLink().get())
            given->CopyOffset(from);
        AddToBox(food, item->GetType());
        mItemMoney += item->GetPrice();
        if (!mOrderParts.empty()) {
            ItemPart& front = mOrderParts.front();
            if (auto at = std::find(front.begin(), front.end(), stored); at != front.end())
                front.erase(at);
        }
        CheckLastHeartBonus();
        mPartAdvanced = AdvanceOrderPart();
        if (mBubble)
            mBubble->RefreshItems();
        if (mPartAdvanced)
            ChangeHearts(mProperties->reactions[REACTION_TREAT]);
    }
    SetState(0, true);
    CheerUpGroup();
    if (IsOrderComplete())
        mLockExempt = true;
    Queue(L"served_plus(ACTION_ORDER_GIVEN)");
    return true;
}

void Customer::EatTreat()
{
    SetState(4, true);
    ChangeHearts(mProperties->reactions[REACTION_TREAT]);
}

bool Customer::GiveMenu()
{
    if (mMenuGiven || !mDelegate->FireGiveMenu() || IsLocked())
        return false;
    SetState(3, true);
    mMenuGiven = true;
    ChangeHearts(mProperties->menu);
    Queue(L"served_plus(ACTION_MENUS_GIVEN)");
    GetCustomerSounds().PlaySoundNoPause("SOUND_CUSTOMER_GIVEMENU");
    return true;
}

void Customer::CopyParentMenuFlag()
{
    if (CustomerPtr parent = GetLinkedCustomer(); parent && !mChildCustomer)
        mMenuGiven = parent->HasMenu();
}

void Customer::SkipMenuIfServed()
{
    CustomerManagerHost* manager = GetCustomerManagerHost();
    if (FindUniqueData<FortuneTeller>() || !manager || !manager->SummonFortuneTeller())
        return;
    SetState(8, false);
    mMenuGiven = true;
    if (mChildCustomer) {
        mChildCustomer->SetState(8, false);
        mChildCustomer->CopyParentMenuFlag();
    }
}

void Customer::Serve()
{
    if (!mDelegate->FireServe() || IsLocked())
        return;
    CustomerManagerHost* manager = GetCustomerManagerHost();
    if (manager && manager->HasAutoServerIcon() && GiveHeldItem(0)) {
        manager->UseAutoServerIcon();
        return;
    }
    // The first-person play screen's hand-over has no screen in this game.
    if (TutorialAllows(L"customer_give_menu") && GiveMenu())
        Queue(L"tutorial_notify(customer_give_menu)");
}

bool Customer::GiveHeldItem(size_t i)
{
    if (IsOrderComplete())
        return false;
    const OrderPart items = GetCurrentItems();
    if (i >= items.size())
        i = 0;
    if (items.empty() || !items[i])
        return false;
    const FoodPtr food = items[i];
    if (!mMenuGiven) {
        SetState(8, false);
        mMenuGiven = true;
    }
    auto holder = mHolder.lock();
    if (holder) {
        IntPoint trayOffset;
        if (holder->FindTrayForFood(food, trayOffset)) {
            holder->RefreshForCustomers();
            food->Stop();
            food->GetDrawOffsets().clear();
            const IntPoint at = holder->GetStationPosition();
            food->SetPosition(at.mX + trayOffset.mX, at.mY + trayOffset.mY);
        }
    }
    if (!GiveOrderItem(food))
        return false;
    if (holder)
        holder->ClearFoodTrays();
    return true;
}

bool Customer::OfferFoodToBubble(const FoodPtr& food, bool& accepted)
{
    accepted = false;
    return mBubble && mBubble->OfferFood(food, accepted);
}

// ---- money ----

float Customer::GetMoney() const { return mItemMoney + (mChildCustomer ? mChildCustomer->GetMoney() : 0.0f); }

float Customer::GetTip() const
{
    if (mDudeDelirium)
        if (std::shared_ptr<Dude> dude = FindUniqueData<Dude>())
            return dude->GetTip();
    return static_cast<float>(GetHearts()) * mProperties->tip;
}

bool Customer::HasDailySpecial() const
{
    CustomerLevelHost* level = GetCustomerLevelHost();
    return level && level->HasDailySpecial();
}

IntPoint Customer::GetMoneyPosition()
{
    if (mMoneyPile)
        return mMoneyPile->GetCenter();
    return IntPoint(GetX() + GetImageWidth() / 2, GetY() + GetImageHeight() / 2);
}

void Customer::LeaveMoney(float money, float tip)
{
    SetAllowClick(false);
    if (mBubble)
        mBubble->SetAllowClick(false);
    mMoneyPile = std::make_shared<Money>(money, tip);
    mMoneyPile->SetOwner(this);
    mMoneyPile->LoadImages();
    if (CustomerEquipmentHost* equipment = GetCustomerEquipmentHost())
        equipment->ResetBlenderTray();
    if (CustomerManagerHost* manager = GetCustomerManagerHost())
        manager->RequestArrange();
}

std::pair<float, float> Customer::CollectMoney()
{
    if (mMoneyPile) {
        if (SceneHost* scene = GetSceneHost())
            scene->QueueRemoveFromActiveScene(mMoneyPile.get());
        mMoneyPile->SetOwner(nullptr);
        mMoneyPile.reset();
    }
    if (CustomerManagerHost* manager = GetCustomerManagerHost())
        manager->CustomerLeaves(this);
    return {GetMoney(), GetTip()};
}

bool Customer::EarnMoney()
{
    CustomerLevelHost* level = GetCustomerLevelHost();
    const float price = level ? level->GetDailySpecialOrderPrice() : 0.0f;
    if (price == 0.0f)
        return false;
    const IntPoint p = GetMoneyPosition();
    GetCommandListener().ExecuteCommands(
        WStrFormat(L"mira_command( %f,earn_money,%d,%d )", static_cast<double>(price), p.mX - 3, p.mY + 1));
    return true;
}

void Customer::TakeMoney()
{
    if (!TutorialAllows(L"customer_click_money") || !mDelegate->FireTakeMoney())
        return;
    GetCustomerSounds().PlaySoundNoPause("SOUND_CASH");
    Queue(WStrFormat(L"tutorial_notify(%ls)", L"customer_click_money"));
    if (!EarnMoney()) {
        const IntPoint p = GetMoneyPosition();
        GetCommandListener().ExecuteCommands(WStrFormat(L"mira_command( %g,earn_money_plus_tips,%d,%d,%g )",
            static_cast<double>(GetMoney()), p.mX - 3, p.mY + 1, static_cast<double>(GetTip())));
    }
    if (CustomerManagerHost* manager = GetCustomerManagerHost())
        manager->CustomerLeaves(this);
    Queue(L"served_plus(ACTION_MONEY_TAKEN)");
}

bool Customer::MoneyMouseDown(int x, int y, int clicks) { return mMoneyPile && mMoneyPile->Click(x, y, clicks); }

bool Customer::MoneyHitTest(int x, int y) { return mMoneyPile && mMoneyPile->HitTestIfOverAllowed(x, y); }

void Customer::ShowHappyIconIfDone()
{
    static const std::wstring iconState = L"icon_state";
    if (!IsLinked() && IsOrderComplete())
        GetCommandListener().ExecuteSplitCommand(iconState, {L"Happy"});
}

void Customer::ReleaseBubbleAndMoney()
{
    mBubble.reset();
    if (mMoneyPile)
        mMoneyPile->SetOwner(nullptr);
    mMoneyPile.reset();
}

// ---- arrival and departure ----

bool Customer::Enter()
{
    if (!mDelegate->FireEnter())
        return false;
    if (!mSoundName.empty())
        GetCustomerSounds().PlaySoundNoPause(ToString(mSoundName));
    LockByVips();
    Queue(L"tutorial_notify(customer_enters)");
    const std::wstring& dialog = mProperties->tutorialDialog;
    if (!dialog.empty()) {
        if (IsCommandIdentifier(dialog))
            Queue(WStrFormat(L"activate_tutorial(%ls)", dialog.c_str()));
        else
            OutputDebugStrF(L"customer \"%ls\": tutorialDialog \"%ls\" is no name; not activated\n",
                mTemplateName.c_str(), dialog.c_str());
    }
    SetAllowClick(true);
    SetAllowOver(true);
    SkipMenuIfServed();
    return true;
}

void Customer::Lose()
{
    SetState(7, false);
    const IntPoint p = GetMoneyPosition();
    if (!HasDailySpecial() && mOrderValue > 0.0f)
        Queue(WStrFormat(L"mira_command( %f,loose_money,%d,%d )", static_cast<double>(mOrderValue), p.mX, p.mY));
    StopSmoke();
    Unfreeze(false);
    ReleaseVipLock();
    Queue(L"customer_lost");
}

void Customer::LoseWithAmount(int amount)
{
    SetState(7, false);
    if (!HasDailySpecial()) {
        // Sent as given: a loss is a negative amount, as every sender of a loss writes it.
        const IntPoint p = GetMoneyPosition();
        Queue(WStrFormat(L"mira_command( %f,loose_money,%d,%d )", static_cast<double>(amount), p.mX, p.mY));
    }
    ReleaseVipLock();
    Queue(L"customer_lost");
}

} // namespace Brio
