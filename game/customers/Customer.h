#pragma once
// One guest of the bakery: a sprite on a seat that shows its order in a bubble,
// waits with a patience counted in hearts, takes the items it is served into its
// take-away box, leaves a money pile and goes away happy or angry. Behaviours follow
// and veto it through its delegate. A double customer is a parent holding a child
// that shares its state stack; the child refers to its parent weakly.
// Depends on game/objects, game/food and the customers' records, bubble, box and pile;
// everything above (manager, screen, level, stations) is reached through
// CustomerHost.h.

#include "framework/app/Timeline.h"
#include "game/customers/CustomerDelegate.h"
#include "game/customers/CustomerRecords.h"
#include "game/customers/CustomerStatusStack.h"
#include "game/objects/ImageObject.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Brio {

namespace Zel {
class zelParticleSystem;
}

class Bubble;
class Box;
class CopyOrder;
class CustomerLocker;
class CustomerSmoke;
class Delirium;
class Ice;
class Mutation;
class UniqueData;
class Food;
class Money;
class Product;
class CustomerStation;

class Customer : public ImageObject, public std::enable_shared_from_this<Customer>
{
public:
    using FoodPtr = std::shared_ptr<Food>;
    using OrderPart = std::deque<FoodPtr>;
    // The order as the customer holds it: one queue of parts, front part first, whose
    // items are foods (first-person rule) or bakery products (third-person rule). The
    // food operations below read the food items of a part; TPSCustomer reads its
    // bakery products from the same queue.
    using ItemPtr = std::shared_ptr<Product>;
    using ItemPart = std::deque<ItemPtr>;
    using Order = std::deque<ItemPart>;
    using CustomerPtr = std::shared_ptr<Customer>;
    using GiveItemCallback = std::function<bool(const std::shared_ptr<Product>&)>;

    Customer();
    Customer(const Customer&) = delete;
    Customer& operator=(const Customer&) = delete;
    ~Customer() override;

    // ---- making, copying, linking ----
    virtual void CopyFrom(const Customer& other);
    virtual bool SetChildCustomer(const CustomerPtr& child);
    virtual bool SetLinkedCustomer(const CustomerPtr& parent);
    virtual const CustomerPtr& GetChildCustomer() const { return mChildCustomer; }
    virtual CustomerPtr GetLinkedCustomer() const { return mLinkedCustomer.lock(); }
    void ClearChildCustomer() { mChildCustomer.reset(); }
    void ClearLinkedCustomer() { mLinkedCustomer.reset(); }
    bool IsLinked() const { return !mLinkedCustomer.expired(); }
    virtual void SetProperties(const CustomerProperties& properties);
    virtual const CustomerPropertiesPtr& GetProperties() const { return mProperties; }
    void ApplyDifficulty(const CustomerProperties& difficulty) { mProperties->AddDifficulty(difficulty); }
    virtual const std::wstring& GetTemplateName() const { return mTemplateName; }
    virtual void SetTemplateName(const std::wstring& name) { mTemplateName = name; }
    virtual void SetSoundName(const std::wstring& name) { mSoundName = name; }
    virtual const std::wstring& GetSoundName() const { return mSoundName; }

    // ---- order ----
    virtual void AddOrderPart(const OrderPart& part);
    virtual size_t GetOrderPartCount() const { return mOrderParts.size(); }
    virtual size_t GetCurrentItemCount() const;
    virtual FoodPtr GetCurrentItem(size_t i) const;
    virtual OrderPart GetOrderPart(size_t i) const;
    virtual OrderPart GetCurrentItems() const;
    virtual OrderPart GetCurrentPart() const;
    virtual OrderPart GetChildCurrentItems() const;
    virtual void PushFrontOrderPart(const OrderPart& part);
    virtual bool GiveItem(const std::shared_ptr<Product>& product);
    virtual bool GiveOrderItem(const FoodPtr& food);
    virtual bool WantsItem(const FoodPtr& food) const;
    virtual void EatTreat();
    virtual bool IsCurrentPartDone() const;
    virtual bool IsOrderComplete() const;
    virtual bool IsPartAdvanced() const { return mPartAdvanced; }
    virtual void PopOrderPart();
    virtual void ClearOrder();
    virtual void ResetOrder();
    virtual bool AdvanceOrderPart();
    virtual bool IsInCurrentOrder(const FoodPtr& food) const;
    virtual bool CopyOrderFrom(const CustomerPtr& other);
    OrderPart::const_iterator FindItemInPart(const OrderPart& part, const FoodPtr& food) const;
    OrderPart::const_iterator FindMatchingItem(const OrderPart& part, const FoodPtr& food) const;
    const Order& GetOrder() const { return mOrderParts; }

    // ---- states ----
    virtual int GetState() const { return mStatusStack->GetState(); }
    virtual void SetState(int state, bool temporary);
    virtual int GetBaseState() const { return mStatusStack->GetBaseState(); }
    // Builds the sprite's animations from the sets; a set whose image is missing is
    // skipped (and logged) and gets no index.
    virtual void SetAnimations(const CustomerAnimationMap& sets);
    virtual const CustomerAnimationMap& GetAnimations() const { return mAnimationSets; }
    const std::map<int, int>& GetAnimationIndex() const { return mAnimationIndex; }
    virtual bool ShowStateAnimation(int state);
    virtual float GetStateDuration(int state);
    virtual bool FireStatusEnded(int state) { return mDelegate->FireStatusEnded(state); }
    const CustomerStatusStackPtr& GetStatusStack() const { return mStatusStack; }
    void SetStatusStack(const CustomerStatusStackPtr& stack)
    {
        if (stack)
            mStatusStack = stack;
    }

    // ---- serving and menu ----
    virtual void Serve();
    virtual void ScheduleServe() { mClickCountdown = 10; }
    int GetClickCountdown() const { return mClickCountdown; }
    virtual bool GiveMenu();
    virtual bool HasMenu() const { return mMenuGiven; }
    virtual void CopyParentMenuFlag();
    virtual void SkipMenuIfServed();
    virtual bool GiveHeldItem(size_t i);
    virtual bool OfferFoodToBubble(const FoodPtr& food, bool& accepted);

    // ---- money ----
    virtual void TakeMoney();
    virtual bool EarnMoney();
    virtual bool HasDailySpecial() const;
    virtual float GetMoney() const;
    virtual float GetTip() const;
    virtual float GetOrderValue() const;
    virtual IntPoint GetMoneyPosition();
    virtual void LeaveMoney(float money, float tip);
    virtual std::pair<float, float> CollectMoney();
    virtual const std::shared_ptr<Money>& GetMoneyPile() const { return mMoneyPile; }
    virtual bool MoneyMouseDown(int x, int y, int clicks);
    virtual bool MoneyHitTest(int x, int y);
    virtual void ShowHappyIconIfDone();
    void ReleaseBubbleAndMoney();

    // ---- arrival and departure ----
    virtual bool Enter();
    virtual void Lose();
    virtual void LoseWithAmount(int amount);
    virtual bool IsNoUpdate() const { return mProperties->noUpdate; }
    virtual void SetNoUpdate(bool on = true) { mProperties->noUpdate = on; }

    // ---- patience ----
    void Update() override;
    virtual int GetHearts() const { return mProperties->startHearts; }
    virtual void SetHearts(int hearts);
    virtual void ChangeHearts(int delta);
    virtual void React(int delta, const std::wstring& source);
    virtual void WatchTv(int channel, int delta);
    virtual void CheerUp();
    virtual void CheerUpGroup();
    virtual bool IsInactive() const;
    // A Tutorialman's customer holds its patience while the screen has a tutorial.
    virtual bool IsPatienceHeld() const;
    void SetPatiencePaused(bool paused) { mPatiencePaused = paused; }
    virtual void CheckLastHeartBonus();
    virtual void SendHeartsKeptBonus();
    virtual void StartBubbleFlashing(bool repeat);
    virtual void StopBubbleFlashing();
    float GetHeartTimer() const { return mHeartTimer; }
    const Timeline& GetLastHeartTimeline() const { return mLastHeartTimeline; }
    bool IsHeartLost() const { return mHeartLost; }

    // ---- effects ----
    // A copy of preloaded particle effect n, placed on the bubble's outline; nothing
    // without such an effect or without a bubble.
    virtual void CreateParticleEffect(int number);
    bool HasParticleEffect() const { return mParticleEffect != nullptr; }

    // ---- drawing and mouse ----
    void Draw(Graphics* g) override;
    bool MouseDown(int x, int y, int button, int clicks) override;
    void BeginDrag(int x, int y) override;
    bool Drag(int x, int y) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    bool HitTest(int x, int y, unsigned char minAlpha, int frame) override;
    bool HitTestIfOverAllowed(int x, int y) override;
    void SetPosition(int x, int y, bool fit = false) override { ImageObject::SetPosition(x, y, fit); }
    void SetPositionF(float x, float y, bool fit = false) override { ImageObject::SetPositionF(x, y, fit); }
    virtual bool QueryEvent10();
    virtual bool QueryEvent11();
    virtual bool QueryEvent12() { return mDelegate->FireEvent12(); }
    virtual bool QueryEvent13() { return mDelegate->FireEvent13(); }
    virtual void Deactivate();

    // ---- bubble, box ----
    virtual const std::shared_ptr<Bubble>& GetBubble() const { return mBubble; }
    void ClearBubble() { mBubble.reset(); }
    virtual void SetBox(const Box& boxTemplate);
    virtual void SetBoxFromTemplate(const std::shared_ptr<Box>& boxTemplate);
    virtual const std::shared_ptr<Box>& GetBox() const { return mBox; }
    virtual void AddToBox(const FoodPtr& food, const std::wstring& name);
    virtual void SetBoxExtra(const std::pair<int32_t, int32_t>& value);

    // ---- plain fields ----
    const std::shared_ptr<CustomerDelegate>& GetDelegate() const { return mDelegate; }
    int GetSeatIndex() const { return mSeatIndex; }
    void SetSeatIndex(int index) { mSeatIndex = index; }
    int GetSeatNumber() const { return mSeatNumber; }
    void SetSeatNumber(int number) { mSeatNumber = number; }
    bool IsMiraLover() const { return mMiraLover; }
    void SetMiraLover(bool on) { mMiraLover = on; }
    bool GetNoMenuOnNextPart() const { return mNoMenuOnNextPart; }
    void SetNoMenuOnNextPart(bool on) { mNoMenuOnNextPart = on; }
    bool IsJackDelirium() const { return mJackDelirium; }
    void SetJackDelirium(bool on) { mJackDelirium = on; }
    bool IsDudeDelirium() const { return mDudeDelirium; }
    void SetDudeDelirium(bool on) { mDudeDelirium = on; }
    void SetDeliveryTarget() { mDeliveryTarget = true; }
    void ClearDeliveryTarget() { mDeliveryTarget = false; }
    bool IsFreeForDelivery() const { return !mDeliveryTarget; }
    void SetWatcher(const std::shared_ptr<CustomerStation>& station) { mWatcher = station; }
    void SetHolder(const std::shared_ptr<CustomerStation>& station) { mHolder = station; }
    void NotifyWatcher();
    bool IsLockExempt() const { return mLockExempt; }
    void SetLockExempt(bool on) { mLockExempt = on; }
    const GiveItemCallback& GetGiveItemCallback() const { return mGiveItemCallback; }
    const std::wstring& GetTutorialDialog() const { return mProperties->tutorialDialog; }
    int GetSpecialPosition() const { return mProperties->specialPosition; }
    float GetItemMoney() const { return mItemMoney; }
    bool IsDragStarted() const { return mDragStarted; }

    // ---- behaviours and their effects: the smoke, ice, lock, mutation and delirium
    // each customer animates as its own copy of a template; an empty template
    // removes the effect. ----
    using UniqueDataList = std::deque<std::shared_ptr<UniqueData>>;
    virtual void AddUniqueData(const std::shared_ptr<UniqueData>& behaviour);
    virtual void SetUniqueData(const UniqueDataList& list);
    virtual void StepUniqueData();
    virtual const UniqueDataList& GetUniqueData() const { return mUniqueData; }
    // The dropped behaviours never answer an event again.
    virtual void ClearUniqueData();
    virtual void NotifyUniqueData();
    virtual void TriggerGrabbersAndFreezers();
    virtual void ReenterUniqueData();
    template <typename T>
    std::shared_ptr<T> FindUniqueData() const
    {
        for (const auto& behaviour : mUniqueData)
            if (auto typed = std::dynamic_pointer_cast<T>(behaviour))
                return typed;
        return nullptr;
    }
    bool HasUniqueDataNamed(const std::wstring& name) const;
    virtual bool HasVip() const;
    virtual bool HasDCWatcher() const;
    // Locks itself for every other customer's Vip whose lock is in force.
    virtual void LockByVips();
    // This customer's Vips let the others go.
    virtual void ReleaseVipLock();
    // Takes the behaviour out of the list; it never answers an event again. False when
    // the customer does not carry it. Not to be called from the behaviour's own handler.
    bool RemoveUniqueData(const UniqueData* behaviour);
    virtual bool HasFreezer() const;
    std::shared_ptr<CopyOrder> GetCopyOrder() const;
    virtual void ClearServedMarks() {}
    // The difficulty number the customer was made with (-1 for none); the manager
    // sets it, a mutation keeps it.
    int GetDifficultyNumber() const { return mDifficultyNumber; }
    void SetDifficultyNumber(int number) { mDifficultyNumber = number; }

    virtual void CreateSmoke(const std::shared_ptr<CustomerSmoke>& smokeTemplate);
    virtual void StartSmoke();
    virtual void StopSmoke();
    virtual bool IsSmoked() const;
    virtual void UpdateSmoke();
    virtual void DrawSmoke(Graphics* g);
    const std::shared_ptr<CustomerSmoke>& GetSmoke() const { return mSmoke; }

    virtual void CreateIce(const std::shared_ptr<Ice>& iceTemplate);
    virtual void Freeze();
    virtual void Unfreeze(bool quick);
    virtual void RestartIce();
    virtual bool IsFrozen() const;
    const std::shared_ptr<Ice>& GetIce() const { return mIce; }

    virtual void CreateLock(const std::shared_ptr<CustomerLocker>& lockTemplate);
    virtual void Lock(const void* holder);
    virtual void Unlock(const void* holder);
    virtual void HideLock();
    virtual bool IsLocked() const;
    const std::shared_ptr<CustomerLocker>& GetLock() const { return mLocker; }

    virtual void SetMutation(const std::shared_ptr<Mutation>& mutationTemplate);
    virtual void UpdateMutation();
    virtual void DrawMutation(Graphics* g);
    const std::shared_ptr<Mutation>& GetMutation() const { return mMutation; }

    virtual void CreateDelirium(const std::shared_ptr<Delirium>& deliriumTemplate);
    virtual void UpdateDelirium();
    virtual void ClearDelirium() { mDelirium.reset(); }
    virtual void DrawDelirium(Graphics* g);
    const std::shared_ptr<Delirium>& GetDelirium() const { return mDelirium; }

    // The delirium goes and every listener of the delegate is dropped.
    virtual void ClearListeners();
    // The lock, the delirium and every behaviour learn the new bubble.
    virtual void SetBubble(const std::shared_ptr<Bubble>& bubble);

protected:
    // Part i of the order, the linked parent's when there is one; a shared empty part
    // when i is out of range.
    const ItemPart& GetStoredPart(size_t i) const;
    // The food items of a stored part, in order.
    static OrderPart FoodsOf(const ItemPart& part);
    // Whether the order item stands for the food (an item with a shop type, or
    // without a linked food, is compared itself; otherwise its linked food is).
    static bool ItemMatches(const FoodPtr& item, const FoodPtr& food);

    void PlayStateSound(int state);
    void ClearUniqueDataList();
    void RestartBox();

    int mClickCountdown = 0;
    bool mDragStarted = false;
    bool mPatiencePaused = false;
    std::wstring mTemplateName;
    CustomerPtr mChildCustomer;
    std::weak_ptr<Customer> mLinkedCustomer;
    Order mOrderParts;
    CustomerPropertiesPtr mProperties;
    CustomerStatusStackPtr mStatusStack;
    CustomerAnimationMap mAnimationSets;
    std::map<int, int> mAnimationIndex;
    bool mMenuGiven = false;
    std::shared_ptr<Bubble> mBubble;
    float mHeartTimer = 0.0f;
    int mSeatIndex = 0;
    int mSeatNumber = 0;
    std::shared_ptr<Money> mMoneyPile;
    float mItemMoney = 0.0f;
    std::shared_ptr<Box> mBox;
    std::shared_ptr<CustomerDelegate> mDelegate;
    bool mMiraLover = false;
    std::wstring mSoundName;
    bool mPartAdvanced = false;
    bool mHeartLost = false;
    Timeline mLastHeartTimeline;
    bool mNoMenuOnNextPart = false;
    GiveItemCallback mGiveItemCallback;
    bool mJackDelirium = false;
    bool mDudeDelirium = false;
    std::weak_ptr<CustomerStation> mWatcher;
    bool mDeliveryTarget = false;
    std::weak_ptr<CustomerStation> mHolder;
    bool mLockExempt = false;
    std::unique_ptr<Zel::zelParticleSystem> mParticleEffect;
    IntPoint mBubbleDragOffset;
    IntPoint mChildDragOffset;
    float mOrderValue = 0.0f;
    // Declared last so that they go first, while the bubble is still there.
    std::shared_ptr<CustomerSmoke> mSmoke;
    std::shared_ptr<Ice> mIce;
    std::shared_ptr<CustomerLocker> mLocker;
    std::shared_ptr<Mutation> mMutation;
    std::shared_ptr<Delirium> mDelirium;
    UniqueDataList mUniqueData;
    int mDifficultyNumber = -1;
};

using CustomerPtr = std::shared_ptr<Customer>;

// Has the image of every set loaded (the day's customers before they come); true when
// every image was found.
bool LoadAnimationSetImages(const CustomerAnimationMap& sets);

// A tutorial dialog name fit to go into a command: letters, digits and "_", not
// starting with a digit.
bool IsCommandIdentifier(const std::wstring& text);

} // namespace Brio
