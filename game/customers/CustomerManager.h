#pragma once
// The object that runs a bakery day's customers: the seats (work spots sorted by
// use), the arrival schedule of the sublevel, the customers present, waiting to be
// placed and leaving, and the shared templates customers copy their bubble and box
// from. A widget of the application's WidgetManager, so its Update runs once per
// 10 ms step, and a command handler for the loading commands. Abstract: the derived
// manager says how seated customers are laid out.
// Depends on the customer core; the screen, level and equipment are reached through
// CustomerManagerHosts.h.

#include "framework/app/commands/CommandHandler.h"
#include "framework/graphics/Point.h"
#include "framework/widgets/Widget.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/CustomerPrototype.h"
#include "game/customers/CustomerRecords.h"
#include "game/customers/effects/CustomerEffectTemplates.h"
#include "game/equipment/HeldServerIcon.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brio {

class Box;
class Bubble;
class Customer;
class Food;
class WidgetManager;

using CustomerPtr = std::shared_ptr<Customer>;
using BubblePtr = std::shared_ptr<Bubble>;

enum SpotKind { SPOT_CUSTOMER = 0, SPOT_DOUBLE_CUSTOMER, SPOT_BUBBLE, SPOT_MONEY, SPOT_BOX };

class CustomerManager : public Widget, public CommandHandler, public CustomerManagerHost
{
public:
    using CustomerList = std::deque<CustomerPtr>;
    using SpotList = std::deque<WorkSpotPtr>;

    CustomerManager();
    CustomerManager(const CustomerManager&) = delete;
    CustomerManager& operator=(const CustomerManager&) = delete;
    ~CustomerManager() override;

    // ---- frame ----
    void Update() override;
    // While the screen loader runs, it empties and fills the customer lists: the main
    // loop's frames leave every customer manager alone until the loader has ended.
    static void HoldFrames(bool held);
    static bool FramesHeld();
    virtual void FrameHook() {}
    virtual void Activate(bool reset = true);
    virtual void Deactivate() { mActive = false; }
    virtual bool IsActive() const { return mActive; }
    // Joins the widget manager whose frames run Update, leaving the one before; null
    // leaves only. A manager kept from one application to the next joins each one's.
    void JoinWidgetManager(WidgetManager* manager);
    WidgetManager* GetJoinedWidgetManager() const { return mJoined; }
    virtual void Start() { mStarted = true; }
    virtual void Stop() { mStarted = false; }
    virtual bool IsStarted() const { return mStarted; }
    void RequestArrange() override { mArrangeRequested = true; }
    virtual bool IsArrangeRequested() const { return mArrangeRequested; }
    virtual void ClearArrangeRequest() { mArrangeRequested = false; }
    void ArrangeCustomers() override = 0;
    void HoldArrangements() override { ++mArrangeHolds; }
    void ReleaseArrangements() override;
    void DeferAnimation(Customer* customer, int state) override;
    virtual void RunDeferredAnimations();

    // ---- commands ----
    void OnCommand(const std::wstring& name, const std::wstring& args) override;
    virtual void RegisterCommands();
    virtual void UnregisterCommands();

    // ---- loading ----
    virtual bool LoadAll();
    virtual void ClearAll();
    virtual bool LoadCustomerTemplates();
    virtual bool LoadCustomerDifficulties();
    virtual CustomerTemplatePtr FindTemplate(const std::wstring& name) const;
    virtual CustomerPropertiesPtr GetDifficulty(int number) const;
    virtual void AddTemplate(const CustomerTemplatePtr& customerTemplate);
    virtual void AddDifficulty(int number, const CustomerPropertiesPtr& properties);
    virtual void ClearTemplates();
    virtual void ClearDifficulties();
    static CustomerTables& GetTables();

    // ---- bubble, box and effect templates ----
    virtual BubblePtr LoadBubbleTemplate(const std::wstring& fileName);
    virtual bool LoadBubbleTemplates();
    virtual void ClearBubbleTemplates();
    virtual BubblePtr GetBubbleTemplate(int index) const;
    virtual void SetBubbleTemplate(const BubblePtr& bubble, int index);
    virtual bool LoadBoxTemplate(const std::wstring& fileName);
    virtual bool LoadBoxTemplates();
    static std::shared_ptr<Box>& GetBoxTemplate();
    virtual bool LoadJackDelirium(const std::wstring& fileName);
    virtual bool LoadDudeDelirium(const std::wstring& fileName);
    // Ice, mutation, lock and the missing deliria; each keeps its old template on failure.
    virtual bool LoadEffectTemplates();
    CustomerEffectTemplates& GetEffectTemplates() { return mEffects; }

    // ---- what the behaviours ask (non-const forms of the host's questions) ----
    std::vector<CustomerPtr> GetCustomers() override;
    std::vector<CustomerPtr> GetNeighbours(Customer* customer) override;
    bool IsCustomerAvailable(const Customer* customer) override;
    bool ForgetCustomer(Customer* customer) override;
    bool GetSpot(int seatIndex, int list, IntPoint& position) override;
    CustomerTemplatePtr FindTemplate(const std::wstring& name) override;
    CustomerPropertiesPtr GetDifficulty(int number) override;
    std::shared_ptr<Ice> GetIce() override { return mEffects.GetIce(); }
    std::shared_ptr<CustomerLocker> GetCustomerLocker() override { return mEffects.GetCustomerLocker(); }
    std::shared_ptr<Mutation> GetMutation() override { return mEffects.GetMutation(); }
    std::shared_ptr<Delirium> GetDudeDelirium() override { return mEffects.GetDudeDelirium(); }
    std::shared_ptr<Delirium> GetJackDelirium() override { return mEffects.GetJackDelirium(); }
    // The base manager has no order rule of its own for a mutant; the modes do.
    void RebuildMutatedOrder(Customer*) override {}
    void RefreshCustomerBubble(Customer* customer) override;
    void RefreshFirstPersonCustomers() override { RefreshFpsBubbles(); }

    // ---- spots ----
    virtual void SetupWorkSpots(const std::wstring& screenName);
    virtual SpotList FilterSpots(const std::wstring& name) const;
    virtual void ClearWorkSpots() { mWorkSpots.clear(); }
    virtual const SpotList& GetSpots(int kind) const;
    virtual WorkSpotPtr GetSpot(int kind, size_t index) const;
    virtual size_t GetSpotCount(int kind) const { return GetSpots(kind).size(); }
    virtual IntPoint GetMoneySpotPosition(size_t index) const;
    const SpotList& GetWorkSpots() const { return mWorkSpots; }

    // ---- the present list ----
    virtual unsigned GetCustomerCount() const { return static_cast<unsigned>(mCustomers.size()); }
    virtual void ClearCustomers() { mCustomers.clear(); }
    virtual CustomerPtr GetCustomerAt(size_t index) const;
    virtual CustomerList GetCustomers() const { return mCustomers; }
    virtual CustomerPtr FindSharedCustomer(const Customer* customer) const;
    virtual CustomerPtr FindCustomerById(int number) const;
    virtual bool HasCustomerAt(size_t index) const;
    virtual bool IsWaitingAt(size_t index) const;
    virtual bool OfferFoodAt(const std::shared_ptr<Food>& food, int index, bool& matched);
    virtual CustomerList GetNeighbours(const Customer* customer) const;
    virtual CustomerList GetNeighboursOfShared(const CustomerPtr& customer) const;
    virtual CustomerList GetNeighboursAt(size_t index) const;
    virtual bool IsCustomerAvailable(const Customer* customer) const;
    virtual bool IsSharedCustomerAvailable(const CustomerPtr& customer) const;
    virtual void SetMaxCustomers(int count) { mMaxCustomers = count; }
    virtual int GetMaxCustomers() const { return mMaxCustomers; }
    virtual std::vector<int> GetFreeSeats() const { return {}; }
    virtual bool MoveCustomerToSeat(const CustomerPtr&, int) { return false; }
    virtual bool CopyCustomersFrom(const CustomerManager& other);

    // ---- making customers ----
    // The class of customer this manager's mode makes.
    virtual CustomerPtr NewCustomer() const;
    virtual CustomerPtr MakeCustomer(const std::wstring& templateName, int difficulty);
    virtual CustomerPtr MakeCustomerFromPrototype(const CustomerPrototypePtr& prototype);
    // What both modes do first: the prototype's customer, dressed and with its order.
    CustomerPtr PrepareCustomer(const CustomerPrototypePtr& prototype);
    virtual void MakeOrder(const CustomerPrototypePtr& prototype, const CustomerPtr& customer);
    virtual BubblePtr MakeBubble(const CustomerPtr& customer);
    virtual bool LoadTemplateImages(const CustomerTemplatePtr& customerTemplate);

    // ---- placing and leaving ----
    virtual bool PlaceCustomer(const CustomerPtr& customer);
    virtual void PlaceAtEntrance(const CustomerPtr& customer);
    virtual void PlaceBubble(const BubblePtr& bubble);
    virtual bool EnqueueCustomer(const CustomerPtr& customer);
    virtual void PlaceQueuedCustomers();
    bool CustomerLeaves(Customer* customer) override;
    virtual bool SharedCustomerLeaves(const CustomerPtr& customer) { return CustomerLeaves(customer.get()); }
    virtual void RemoveLeavingCustomers();
    virtual bool RemoveCustomer(Customer* customer);
    virtual bool RemoveSharedCustomer(const CustomerPtr& customer) { return RemoveCustomer(customer.get()); }
    virtual bool ForgetCustomer(const Customer* customer);
    const CustomerList& GetLeaving() const { return mLeaving; }
    const CustomerList& GetArrivalQueue() const { return mArrivalQueue; }

    // ---- counters ----
    virtual void ResetLeaveCounts() { mServedLeavers = mUnservedLeavers = 0; }
    virtual void CountServedLeaver() { ++mServedLeavers; }
    virtual void CountUnservedLeaver() { ++mUnservedLeavers; }
    virtual int GetServedLeavers() const { return mServedLeavers; }
    virtual int GetUnservedLeavers() const { return mUnservedLeavers; }
    virtual int GetArrivalIndex() const { return mNextArrival; }

    // ---- the arrival schedule ----
    virtual void StartSublevel(const SublevelCustomers* sublevel, bool clear);
    virtual void StartCurrentSublevel();
    virtual void ResetArrivals();
    virtual void ClearArrivals();
    virtual void AddArrival(const CustomerPrototypePtr& prototype, float delta);
    virtual bool UpdateArrivals();
    // Where the arrival schedule stands this update: stopped (no clock, or run out and not
    // looping), empty, not yet due, or due. A looping schedule that ran out is rewound.
    enum class ArrivalStep { Stopped, Empty, NotDue, Due };
    ArrivalStep StepArrivalSchedule();
    virtual bool IsArrivalClockRunning() const { return CanAcceptCustomer(); }
    virtual bool CanAcceptCustomer() const;
    virtual void MakeNextArrival();
    virtual void SetLoopArrivals(bool loop);
    virtual bool GetLoopArrivals() const { return mLoopArrivals; }
    virtual void RestartSublevelArrivals();
    virtual void CheckArrivalsExhausted();
    virtual bool HasPhoneForPhoneCustomers() const;
    virtual bool IsPhonePrototype(const CustomerPrototypePtr& prototype) const;
    float GetArrivalClock() const { return mArrivalClock; }
    const std::vector<float>& GetArrivalTimes() const { return mArrivalTimes; }
    size_t GetArrivalCount() const { return mArrivalPrototypes.size(); }

    // ---- operations on every customer ----
    virtual void SpreadReaction(const Customer* customer);
    virtual void SpreadSharedReaction(const CustomerPtr& customer) { SpreadReaction(customer.get()); }
    virtual void BroadcastTvChannel(int channel, int delta);
    virtual void SetCustomersOnBreak(bool on);
    virtual void CheckFoodHints(const std::shared_ptr<Food>& food);
    virtual void ClearFoodHints();
    virtual void CheckFoodHintsDirect(const std::shared_ptr<Food>& food);
    virtual void RefreshFpsBubbles() {}
    bool SummonFortuneTeller() override;
    // At a tutorial's end: each customer's first ScenarioHolder and first Tutorialman
    // go (arrivals held by them resume); they leave no listener behind.
    virtual void RemoveScenarioBehaviours();
    // Whether a customer carries the fortune teller's behaviour; the behaviours
    // answer it when they land.
    using BehaviourQuery = std::function<bool(const Customer&)>;
    static void SetFortuneTellerQuery(BehaviourQuery query);
    virtual std::vector<std::wstring> CollectCustomerImageIds() const;
    virtual void LoadCustomerResources(std::vector<std::wstring>& ids);
    virtual void UpdateBlockers(int) { mBlocked = false; }
    virtual bool IsBlocked() const { return mBlocked; }

    // ---- held automatic-server icon (weak: the icon's owner may drop it) ----
    virtual void HoldAutoServerIcon(const std::shared_ptr<HeldServerIcon>& icon) { mHeldIcon = icon; }
    bool HasAutoServerIcon() override { return !mHeldIcon.expired(); }
    virtual void DropAutoServerIcon();
    virtual void ForgetAutoServerIcon() { mHeldIcon.reset(); }
    void UseAutoServerIcon() override;

    virtual bool ReservedQuery(int) { return false; }
    virtual bool AnswerFalse() { return false; }

protected:
    void AddToScene(const std::shared_ptr<ImageObject>& object, int layer);
    void AddAllToScene(const std::vector<std::pair<std::shared_ptr<ImageObject>, int>>& placements);
    void RemoveFromScene(ImageObject* object);
    // The seat of a customer spot with this work-spot index; -1 when none.
    int SeatOfWorkSpot(int workSpotIndex) const;
    // True while an arrangement is held: the derived ArrangeCustomers then notes that
    // one is due and returns; the release makes it.
    bool ArrangementHeld();
    // "load_box_template", "load_single_bubble" and "load_double_bubble" for `target`
    // (bubbles read by this manager's kind); false for any other command.
    bool TemplateCommand(const std::wstring& name, const std::wstring& args, CustomerManager& target);
    // The entry of mCustomers that holds `customer`, or its end.
    CustomerList::iterator FindEntry(const Customer* customer);
    // A customer standing on `spot`: its feet on the spot, on its layer, in its first frame
    // and with the box it takes its order away in.
    void StandOnSpot(Customer& customer, const WorkSpot& spot);

    std::deque<std::pair<CustomerPtr, int>> mDeferredAnimations;
    CustomerList mCustomers;
    int mMaxCustomers = 4;
    bool mActive = false;
    CustomerList mArrivalQueue;
    CustomerList mLeaving;
    SpotList mWorkSpots;
    SpotList mCustomerSpots, mDoubleCustomerSpots, mBubbleSpots, mMoneySpots, mBoxSpots;
    std::vector<CustomerPrototypePtr> mArrivalPrototypes;
    std::vector<float> mArrivalTimes;
    int mNextArrival = 0;
    float mArrivalClock = 0.0f;
    bool mBlocked = false;
    bool mArrangeRequested = false;
    int mArrangeHolds = 0;
    bool mArrangeDue = false;
    bool mStarted = false;
    int mServedLeavers = 0;
    int mUnservedLeavers = 0;
    bool mLoopArrivals = false;
    std::weak_ptr<HeldServerIcon> mHeldIcon;
    // Customer numbers run on through the day, so a restarted schedule never
    // gives a number twice.
    int mNumberBase = 0;
    CustomerEffectTemplates mEffects;

private:
    WidgetManager* mJoined = nullptr;
};

// The manager the rest of the game talks to; null before one is selected and once
// the application has begun shutting down.
CustomerManager* GetCustomerManager();
// Makes the manager current and the customers' host; null clears both.
void SetCustomerManager(CustomerManager* manager);
// "select_customer_manager": "tpsshop" in any case selects the third-person manager.
void SelectCustomerManager(const std::wstring& name);
// A path from a command argument: relative, no "..", no drive or root.
bool IsCommandFileArgument(const std::wstring& path);
// LinkDoubleCustomer: the parent holds the child, the child refers to the parent.
void LinkDoubleCustomer(const CustomerPtr& parent, const CustomerPtr& child);
// FindPhoneCustomerTemplate: the first template, in key order, with "itPhone".
CustomerTemplatePtr FindPhoneCustomerTemplate();

// Whether the manager is of the first-person kind (BaseFPSCustomerManager, made only
// where a first-person mode is wanted: the play screens are third-person).
class BaseFPSCustomerManager;
bool IsFPSCustomerManager(const CustomerManager* manager);

// A new customer of the manager's kind (NewCustomer: first-person, third-person or the
// plain base), filled from the template: its properties (a fresh copy), animation sets,
// smoke, sound and name. Null without a template.
CustomerPtr MakeCustomerOfMode(const CustomerManager& manager, const CustomerTemplate* customerTemplate);

} // namespace Brio
