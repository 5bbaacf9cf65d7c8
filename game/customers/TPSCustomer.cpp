// The third-person customer: heroine requests, its queue of ordered products, the
// hand-over of a product (Treat) and the choice of its bubble's template.
#include "game/customers/TPSCustomer.h"

#include "game/customers/behaviours/CopyOrder.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/Box.h"
#include "game/customers/Bubble.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerManager.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/Money.h"
#include "game/customers/TPSBubble.h"
#include "game/food/BakeryProduct.h"
#include "game/food/SpecialCakeDecoration.h"

#include <algorithm>

namespace Brio {

namespace {

TPSCustomer* AsTps(const CustomerPtr& customer) { return dynamic_cast<TPSCustomer*>(customer.get()); }

} // namespace

TPSCustomer::TPSCustomer() { mAllowDrag = true; }

TPSCustomer::TpsOrderPart TPSCustomer::ProductsOf(const ItemPart& part)
{
    TpsOrderPart products;
    for (const ItemPtr& item : part)
        if (auto product = std::dynamic_pointer_cast<BakeryProduct>(item))
            products.push_back(std::move(product));
    return products;
}

std::deque<TPSCustomer::TpsOrderPart> TPSCustomer::GetTpsOrderParts() const
{
    std::deque<TpsOrderPart> parts;
    for (const ItemPart& part : mOrderParts)
        parts.push_back(ProductsOf(part));
    return parts;
}

void TPSCustomer::AssignFrom(const Customer& other)
{
    if (&other == this)
        return;
    CopyFrom(other);
    mAllowDrag = true;
}

void TPSCustomer::AppendOrderPart(const TpsOrderPart& part)
{
    mOrderParts.emplace_back(part.begin(), part.end());
    mOrderValue = GetOrderValue();
}

void TPSCustomer::PushFrontTpsOrderPart(const TpsOrderPart& part)
{
    mOrderParts.emplace_front(part.begin(), part.end());
    mOrderValue = GetOrderValue();
}

TPSCustomer::ProductPtr TPSCustomer::GetOrderItem(size_t i) const
{
    if (mOrderParts.empty() || i >= mOrderParts.front().size())
        return nullptr;
    return std::dynamic_pointer_cast<BakeryProduct>(mOrderParts.front()[i]);
}

TPSCustomer::TpsOrderPart TPSCustomer::GetTpsOrderPart(size_t i) const { return ProductsOf(GetStoredPart(i)); }

TPSCustomer::TpsOrderPart TPSCustomer::GetOrderItems() const
{
    TpsOrderPart items = GetFrontOrderPart();
    for (const ProductPtr& item : GetChildOrderItems())
        items.push_back(item);
    return items;
}

void TPSCustomer::AppendOrderItems(std::vector<std::shared_ptr<Product>>& out) const
{
    if (!mOrderParts.empty())
        for (const ItemPtr& item : mOrderParts.front())
            if (dynamic_cast<BakeryProduct*>(item.get()))
                out.push_back(item);
    if (const TPSCustomer* child = AsTps(mChildCustomer))
        child->AppendOrderItems(out);
}

TPSCustomer::TpsOrderPart TPSCustomer::GetFrontOrderPart() const
{
    return mOrderParts.empty() ? TpsOrderPart() : ProductsOf(mOrderParts.front());
}

TPSCustomer::TpsOrderPart TPSCustomer::GetChildOrderItems() const
{
    if (TPSCustomer* child = AsTps(mChildCustomer))
        return child->GetOrderItems();
    return {};
}

bool TPSCustomer::IsLeaving() const
{
    const int s = GetState();
    return s == STATE_AWAY_HAPPY || s == STATE_AWAY_ANGRY || s == STATE_GONE;
}

TPSCustomer::ProductPtr TPSCustomer::AsBakeryProduct(const std::shared_ptr<Product>& product)
{
    if (auto bakery = std::dynamic_pointer_cast<BakeryProduct>(product))
        return std::make_shared<BakeryProduct>(*bakery);
    return nullptr;
}

// ---- order queries ----

bool TPSCustomer::AdvanceOrderPart()
{
    if (IsLinked() || !IsCurrentPartDone())
        return false;
    PopOrderPart();
    return true;
}

float TPSCustomer::GetOrderValue() const
{
    float value = 0.0f;
    if (!mOrderParts.empty())
        for (const ItemPtr& item : mOrderParts.front())
            if (item)
                value -= item->GetPrice();
    return value + (mChildCustomer ? mChildCustomer->GetOrderValue() : 0.0f);
}

// ---- states and the bubble ----

bool TPSCustomer::TakesDoubleBubble(const Customer& customer)
{
    // Its bubble stands at the pair's place (the seat's second position) whatever it
    // shows, so the menu it waits for and reads is shown in the wide one as well: a
    // narrow one there stood over one of the two.
    return customer.GetChildCustomer() && customer.GetCurrentItemCount() != 1;
}

void TPSCustomer::SetState(int state, bool temporary)
{
    Customer::SetState(state, temporary);
    RefreshBubble();
}

void TPSCustomer::RefreshBubble()
{
    if (CustomerPtr parent = GetLinkedCustomer()) {
        if (TPSCustomer* tps = AsTps(parent))
            tps->RefreshBubble();
        return;
    }
    BubblePtr bubble = mBubble;
    if (!bubble)
        return;
    CustomerManager* manager = GetCustomerManager();
    const bool single = !TakesDoubleBubble(*this);
    BubblePtr look = manager ? manager->GetBubbleTemplate(single ? 0 : 1) : nullptr;
    // An empty template would strip the bubble of its images: keep its look then.
    if (!look)
        return;
    const float x = bubble->GetXF(), y = bubble->GetYF();
    const bool flip = bubble->GetFlip();
    // Nearly every state change dresses the bubble with the look it wears: then only the
    // state a dressing resets is set again, not the look copied and its animations built.
    if (bubble->WearsLookOf(*look)) {
        bubble->ResetToLook(*look);
        bubble->SetLockerOpen(single);
        bubble->SetFlip(flip);
        bubble->SetPositionF(x, y);
        SetBubble(bubble);
        bubble->SelectWornLook();
    } else {
        FlashTimer kept;
        const bool hadTimer = bubble->GetFlashTimer() != nullptr;
        if (hadTimer)
            kept.Assign(*bubble->GetFlashTimer());
        const std::vector<Bubble::HeartState> hearts = bubble->GetHeartStates();
        if (auto* tpsLook = dynamic_cast<TPSBubble*>(look.get()); tpsLook && dynamic_cast<TPSBubble*>(bubble.get()))
            static_cast<TPSBubble*>(bubble.get())->CopyAppearanceFromTemplate(*tpsLook);
        else
            bubble->AssignAppearance(*look);
        bubble->SetLockerOpen(single);
        bubble->CopyHeartStates(hearts);
        bubble->SetFlip(flip);
        bubble->SetPositionF(x, y);
        SetBubble(bubble);
        bubble->LoadImages();
        if (hadTimer)
            bubble->SetFlashSettings(kept);
    }
    bubble->RefreshItems();
    if (manager)
        manager->RequestArrange();
}

bool TPSCustomer::Drag(int x, int y)
{
    const float oldX = GetXF(), oldY = GetYF();
    const bool result = Customer::Drag(x, y);
    if ((GetXF() != oldX || GetYF() != oldY) && mBubble)
        mBubble->RefreshItems();
    return result;
}

// ---- heroine requests ----

void TPSCustomer::SendHeroine(const wchar_t* action, const IntPoint& at, int layer)
{
    // "mira_command(customer,ACTION,SEAT,NULL,X,Y,LAYER)", handed over split.
    static const std::wstring command = L"mira_command";
    GetCommandListener().ExecuteSplitCommand(command,
        {L"customer", action, CommandNumber(static_cast<unsigned>(GetSeatNumber())), L"NULL", CommandNumber(at.mX),
            CommandNumber(at.mY), CommandNumber(layer)});
}

void TPSCustomer::Serve()
{
    if (CustomerPtr parent = GetLinkedCustomer()) {
        parent->Serve();
        return;
    }
    if (!mDelegate->FireServe())
        return;
    CustomerManager* manager = GetCustomerManager();
    if (manager && manager->HasAutoServerIcon() && GiveHeldItem(0)) {
        manager->UseAutoServerIcon();
        GetCustomerSounds().PlaySoundNoPause("SOUND_CAKEMAKER");
        return;
    }
    if (!mBubble)
        return;
    SendHeroine(HasMenu() ? L"get" : L"want_menu", mBubble->GetCenter(), mBubble->mSceneLayer);
}

void TPSCustomer::TakeMoney()
{
    if (!mMoneyPile || !mDelegate->FireTakeMoney())
        return;
    SendHeroine(L"get_the_money", GetMoneyPosition(), mMoneyPile->mSceneLayer);
}

bool TPSCustomer::GiveHeldItem(size_t)
{
    if (IsOrderComplete())
        return false;
    const TpsOrderPart items = GetOrderItems();
    if (items.empty() || !items.front())
        return false;
    ProductPtr copy = AsBakeryProduct(items.front());
    if (!copy)
        return false;
    if (!mMenuGiven) {
        SetState(STATE_WAITING, false);
        mMenuGiven = true;
    }
    if (!Treat(copy))
        return false;
    // Served on the spot, the order has nothing left to spread to the other guests.
    if (const std::shared_ptr<CopyOrder> copier = GetCopyOrder())
        copier->Reset();
    return true;
}

// ---- the hand-over ----

bool TPSCustomer::WouldTake(const ProductPtr& product) const
{
    if (IsInactive() || !product)
        return false;
    if (IsDudeDelirium())
        return true;
    if (auto* child = AsTps(mChildCustomer); child && child->WouldTake(product))
        return true;
    if (mOrderParts.empty())
        return false;
    for (const ItemPtr& item : mOrderParts.front())
        if (item && item->Equals(*product))
            return true;
    return false;
}

void TPSCustomer::AddProductToBox(const ProductPtr& product)
{
    if (CustomerPtr parent = GetLinkedCustomer()) {
        if (TPSCustomer* tps = AsTps(parent)) {
            tps->AddProductToBox(product);
            return;
        }
    }
    if (mBox)
        mBox->SetProduct(product, std::wstring());
}

Customer::ItemPart::iterator TPSCustomer::FindOrderEntry(ItemPart& part, const ProductPtr& product, std::wstring& name)
{
    for (auto it = part.begin(); it != part.end(); ++it)
        if (*it && product && (*it)->Equals(*product)) {
            name = (*it)->GetName();
            return it;
        }
    return part.end();
}

bool TPSCustomer::ApplySpecialOrder(const ProductPtr& entry, const ProductPtr& product, const std::wstring& name)
{
    // An entry that already carries its decoration was matched by a cake that has it
    // too: decorating that cake again would give it the decoration twice.
    if (!entry || entry->IsApplied() || !product || product->IsApplied())
        return false;
    CustomerOrderHost* equipment = GetCustomerOrderHost();
    if (!equipment || !equipment->HasMiraStation())
        return false;
    std::shared_ptr<SpecialCakeDecoration> decoration = equipment->GetSpecialDecoration(name);
    if (!decoration)
        return false;
    equipment->AdjustDecorationName(*decoration);
    if (!product->Apply(decoration.get()))
        return false;
    // The entry takes the same decoration, so the decorated cake matches it when it is
    // brought again and the refreshed bubble shows what is now wanted.
    entry->Apply(decoration.get());
    return true;
}

bool TPSCustomer::Treat(const ProductPtr& product)
{
    if (IsInactive())
        return false;
    const int treatReaction = mProperties->reactions[REACTION_TREAT];
    if (product && product->GetName() == L"Treat") {
        EatTreat();
        return true;
    }
    if (TPSCustomer* child = AsTps(mChildCustomer); child && child->WouldTake(product)) {
        // The parent's veto is asked before the child takes anything.
        if (!mDelegate->FireTreat(product)) {
            GetCustomerSounds().PlaySound("SOUND_WRONG");
            return false;
        }
        if (child->Treat(product)) {
            if (!IsOrderComplete())
                ChangeHearts(treatReaction);
            mPartAdvanced = AdvanceOrderPart();
            CheerUpGroup();
            // The state change dresses the bubble for what is left of the order.
            SetState(STATE_HAPPY, true);
            CheckLastHeartBonus();
            if (!IsOrderComplete())
                ChangeHearts(treatReaction);
            RefreshBubble();
            return true;
        }
    }
    if (IsDudeDelirium()) {
        mOrderParts.clear();
        AddProductToBox(product);
        if (!mDelegate->FireTreat(product))
            return false;
    } else {
        if (mOrderParts.empty()) {
            GetCustomerSounds().PlaySound("SOUND_WRONG");
            return false;
        }
        ItemPart& front = mOrderParts.front();
        std::wstring name;
        auto entry = FindOrderEntry(front, product, name);
        if (entry == front.end()) {
            if (!IsLinked() && mBubble)
                mBubble->StartFlashing(false);
            return false;
        }
        const ItemPtr stored = *entry;
        if (ApplySpecialOrder(std::dynamic_pointer_cast<BakeryProduct>(stored), product, name)) {
            CustomerPtr parent = GetLinkedCustomer();
            if (const BubblePtr& bubble = parent ? parent->GetBubble() : mBubble)
                bubble->RefreshItems();
            return false;
        }
        if (!mDelegate->FireTreat(product))
            return false;
        AddProductToBox(product);
        mItemMoney += stored->GetPrice();
        // A listener may have changed the order: the entry is taken out by identity.
        if (!mOrderParts.empty()) {
            ItemPart& current = mOrderParts.front();
            if (auto at = std::find(current.begin(), current.end(), stored); at != current.end())
                current.erase(at);
        }
    }
    mPartAdvanced = AdvanceOrderPart();
    CheerUpGroup();
    GetCustomerSounds().PlaySound("SOUND_HAPPY");
    // The state change dresses the bubble for what is left of the order: nothing reads
    // the bubble between here and there, so dressing it before as well only did it twice.
    SetState(STATE_HAPPY, true);
    if (IsOrderComplete())
        SetLockExempt(true);
    CheckLastHeartBonus();
    if (!IsOrderComplete())
        ChangeHearts(treatReaction);
    mDelegate->FireTreat(product);
    return true;
}

// ---- copying another customer's order ----

bool TPSCustomer::CopyOrderFrom(const CustomerPtr& other)
{
    TPSCustomer* source = AsTps(other);
    if (!source || source == this || source->IsInactive() || source->IsOrderComplete())
        return false;
    const TpsOrderPart front = source->GetFrontOrderPart();
    for (ItemPart& part : mOrderParts) {
        part.clear();
        for (const ProductPtr& item : front)
            if (item)
                part.push_back(std::make_shared<BakeryProduct>(*item));
    }
    if (mChildCustomer)
        return mChildCustomer->CopyOrderFrom(other);
    RefreshBubble();
    return true;
}

} // namespace Brio
