// The customer manager's frame, commands, tables and templates, seats, arrival
// schedule, departures and the operations on every customer.
#include "game/customers/CustomerManager.h"
#include "game/customers/FPSCustomer.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/customers/Box.h"
#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/Money.h"
#include "game/customers/behaviours/ScenarioHolder.h"
#include "game/customers/behaviours/Tutorialman.h"
#include "game/customers/effects/CustomerLocker.h"
#include "game/customers/effects/Ice.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/food/Food.h"
#include "game/food/FoodManager.h"
#include "game/objects/ImageSource.h"
#include "libCore/Xml/XmlDocument.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <tinyxml.h>

namespace Brio {

namespace {

CustomerManager* gCurrentManager = nullptr;
std::atomic<bool> gFramesHeld{false};
CustomerManager::BehaviourQuery gFortuneTellerQuery;

std::pair<BubblePtr, BubblePtr>& BubbleTemplates()
{
    static std::pair<BubblePtr, BubblePtr> templates;
    return templates;
}

const wchar_t* const kCustomerGroup = L"Customers";

} // namespace

// ---- current manager ----

CustomerManager* GetCustomerManager()
{
    if (gBrioAppBase && gBrioAppBase->IsShuttingDown())
        return nullptr;
    return gCurrentManager;
}

void SetCustomerManager(CustomerManager* manager)
{
    gCurrentManager = manager;
    SetCustomerManagerHost(manager);
}

void SelectCustomerManager(const std::wstring& name)
{
    if (CustomerManager* current = GetCustomerManager())
        current->UnregisterCommands();
    if (WStringToLower(name) == L"tpsshop")
        SetCustomerManager(&GetTPSCustomerManager());
    if (CustomerManager* current = GetCustomerManager()) {
        current->RegisterCommands();
        current->LoadBubbleTemplates();
    }
}

bool IsFPSCustomerManager(const CustomerManager* manager)
{
    return dynamic_cast<const BaseFPSCustomerManager*>(manager) != nullptr;
}

bool IsCommandFileArgument(const std::wstring& path) { return IsConfinedDataPath(path); }

void LinkDoubleCustomer(const CustomerPtr& parent, const CustomerPtr& child)
{
    if (!parent || !child)
        return;
    parent->SetChildCustomer(child);
    child->SetLinkedCustomer(parent);
}

CustomerTemplatePtr FindPhoneCustomerTemplate()
{
    for (const auto& [name, customerTemplate] : CustomerManager::GetTables().GetTemplates())
        if (customerTemplate && customerTemplate->HasPhoneFlag())
            return customerTemplate;
    return nullptr;
}

// ---- construction ----

CustomerManager::CustomerManager()
{
    if (gBrioAppBase && gBrioAppBase->mWidgetManager)
        JoinWidgetManager(gBrioAppBase->mWidgetManager.get());
}

CustomerManager::~CustomerManager()
{
    if (mJoined && gBrioAppBase && gBrioAppBase->mWidgetManager.get() == mJoined)
        JoinWidgetManager(nullptr);
    if (gCurrentManager == this)
        SetCustomerManager(nullptr);
    // The command registrations go with the handler base, which is safe at exit too.
}

CustomerTables& CustomerManager::GetTables()
{
    static CustomerTables tables;
    return tables;
}

std::shared_ptr<Box>& CustomerManager::GetBoxTemplate()
{
    static std::shared_ptr<Box> box;
    return box;
}

void CustomerManager::SetFortuneTellerQuery(BehaviourQuery query) { gFortuneTellerQuery = std::move(query); }

// ---- frame ----

void CustomerManager::HoldFrames(bool held) { gFramesHeld.store(held); }

bool CustomerManager::FramesHeld() { return gFramesHeld.load(); }

void CustomerManager::Update()
{
    if (FramesHeld() || !IsActive())
        return;
    // The deferred animations, the leavers and the newly placed each ask for the seats to be
    // laid out, and only the last layout is seen: a step lays them out once, at its end.
    HoldArrangements();
    FrameHook();
    if (IsStarted()) {
        if (IsArrivalClockRunning())
            mArrivalClock += 0.01f;
        UpdateArrivals();
        // A looping day reads its sublevel again once the last guest came in, so the
        // next round follows on the same clock and the day's counts go on.
        CheckArrivalsExhausted();
    }
    RunDeferredAnimations();
    RemoveLeavingCustomers();
    PlaceQueuedCustomers();
    if (IsArrangeRequested()) {
        ClearArrangeRequest();
        ArrangeCustomers();
    }
    ReleaseArrangements();
}

void CustomerManager::Activate(bool) { mActive = true; }

void CustomerManager::JoinWidgetManager(WidgetManager* manager)
{
    if (mJoined && mJoined != manager && mJoined->HasWidget(this))
        mJoined->RemoveWidget(this);
    mJoined = manager;
    if (mJoined && !mJoined->HasWidget(this))
        mJoined->AddWidget(this);
}

void CustomerManager::DeferAnimation(Customer* customer, int state)
{
    if (!customer)
        return;
    // A shared reference keeps the customer alive until its animation runs; one not
    // owned by a shared pointer cannot be kept and runs its animation at once.
    if (CustomerPtr held = customer->weak_from_this().lock())
        mDeferredAnimations.emplace_back(std::move(held), state);
    else
        customer->ShowStateAnimation(state);
}

void CustomerManager::RunDeferredAnimations()
{
    auto pending = std::move(mDeferredAnimations);
    mDeferredAnimations.clear();
    // Each animation shown lays out every seat again, and nothing but the animations
    // changes between those layouts: the last one alone decides what is seen, so the
    // queue is laid out once, after its last animation.
    HoldArrangements();
    for (auto& [customer, state] : pending)
        customer->ShowStateAnimation(state);
    if (mArrangeHolds == 1 && mArrangeDue) {
        // That layout also answers an arrangement asked for before it; one asked for
        // later (a customer leaving or placed in this update) is still made at the end.
        ClearArrangeRequest();
    }
    ReleaseArrangements();
}

void CustomerManager::ReleaseArrangements()
{
    if (mArrangeHolds == 0 || --mArrangeHolds > 0 || !mArrangeDue)
        return;
    mArrangeDue = false;
    ArrangeCustomers();
}

bool CustomerManager::ArrangementHeld()
{
    if (mArrangeHolds == 0)
        return false;
    mArrangeDue = true;
    return true;
}

// ---- commands ----

void CustomerManager::RegisterCommands()
{
    CommandListener& registry = GetCommandListener();
    registry.RegisterCommand(L"load_box_template", this, L"load_box_template(filename)");
    registry.RegisterCommand(L"load_double_bubble", this, L"load_double_bubble(filename)");
    registry.RegisterCommand(L"load_single_bubble", this, L"load_single_bubble(filename)");
    registry.RegisterCommand(L"load_jack_delirium", this, L"");
    registry.RegisterCommand(L"load_dude_delirium", this, L"");
    registry.RegisterCommand(L"select_customer_manager", this, L"");
}

void CustomerManager::UnregisterCommands() { GetCommandListener().UnregisterHandler(this); }

// A file argument is refused, with the command named, when it leaves the data folder.
static bool CheckFileArgument(const std::wstring& command, const std::wstring& path)
{
    if (IsCommandFileArgument(path))
        return true;
    OutputDebugStrF(L"%ls: file \"%ls\" is outside the data folder; ignored\n", command.c_str(), path.c_str());
    return false;
}

bool CustomerManager::TemplateCommand(const std::wstring& name, const std::wstring& args, CustomerManager& target)
{
    const CommandArgs call(name, args);
    if (call.IsCommand(L"load_box_template")) {
        if (call.HasNoArgs())
            target.LoadBoxTemplates();
        else if (CheckFileArgument(name, call.GetArg(0)))
            target.LoadBoxTemplate(call.GetArg(0));
        return true;
    }
    const bool single = call.IsCommand(L"load_single_bubble");
    if (!single && !call.IsCommand(L"load_double_bubble"))
        return false;
    if (call.HasNoArgs()) {
        OutputDebugStrF(L"%ls: no file given\n", name.c_str());
        return true;
    }
    if (!CheckFileArgument(name, call.GetArg(0)))
        return true;
    // A file that fails keeps the template there was.
    if (BubblePtr bubble = LoadBubbleTemplate(call.GetArg(0)))
        target.SetBubbleTemplate(bubble, single ? 0 : 1);
    else
        OutputDebugStrF(L"%ls: \"%ls\" not loaded; the previous bubble stays\n", name.c_str(),
            call.GetArg(0).c_str());
    return true;
}

void CustomerManager::OnCommand(const std::wstring& name, const std::wstring& args)
{
    const CommandArgs call(name, args);
    CustomerManager* current = GetCustomerManager();
    if (call.IsCommand(L"select_customer_manager")) {
        if (call.HasNoArgs())
            OutputDebugStrF(L"select_customer_manager: no manager name given\n");
        else
            SelectCustomerManager(call.GetArg(0));
        return;
    }
    if (!current || TemplateCommand(name, args, *current))
        return;
    const bool jack = call.IsCommand(L"load_jack_delirium");
    if (jack || call.IsCommand(L"load_dude_delirium")) {
        if (call.HasNoArgs() || !CheckFileArgument(name, call.GetArg(0)))
            return;
        if (jack)
            current->LoadJackDelirium(call.GetArg(0));
        else
            current->LoadDudeDelirium(call.GetArg(0));
    }
}

// ---- loading ----

bool CustomerManager::LoadAll()
{
    ResetArrivals();
    const char* failed = nullptr;
    if (!LoadCustomerTemplates())
        failed = "customer templates";
    else if (!LoadCustomerDifficulties())
        failed = "customer difficulties";
    else if (!LoadBubbleTemplates())
        failed = "bubble templates";
    else if (!LoadBoxTemplates())
        failed = "box template";
    if (failed)
        OutputDebugStrF(L"customer manager: loading stopped at the %hs\n", failed);
    return failed == nullptr;
}

void CustomerManager::ClearAll()
{
    mCustomers.clear();
    ClearTemplates();
    ClearDifficulties();
    mArrivalQueue.clear();
    mLeaving.clear();
    mWorkSpots.clear();
    mCustomerSpots.clear();
    mDoubleCustomerSpots.clear();
    mBubbleSpots.clear();
    mMoneySpots.clear();
    mArrivalPrototypes.clear();
    mArrivalTimes.clear();
    mDeferredAnimations.clear();
    mBoxSpots.clear();
    ClearBubbleTemplates();
    GetBoxTemplate().reset();
    mEffects.Clear();
    mHeldIcon.reset();
    mActive = mStarted = mArrangeRequested = false;
    ResetArrivals();
}

bool CustomerManager::LoadCustomerTemplates() { return GetTables().LoadCustomerTemplates(); }
bool CustomerManager::LoadCustomerDifficulties() { return GetTables().LoadCustomerDifficulties(); }
CustomerTemplatePtr CustomerManager::FindTemplate(const std::wstring& name) const { return GetTables().FindTemplate(name); }
CustomerPropertiesPtr CustomerManager::GetDifficulty(int number) const { return GetTables().GetDifficulty(number); }
void CustomerManager::AddTemplate(const CustomerTemplatePtr& customerTemplate) { GetTables().AddTemplate(customerTemplate); }
void CustomerManager::AddDifficulty(int number, const CustomerPropertiesPtr& properties)
{
    GetTables().AddDifficulty(number, properties);
}
void CustomerManager::ClearTemplates() { GetTables().ClearTemplates(); }
void CustomerManager::ClearDifficulties() { GetTables().ClearDifficulties(); }

// ---- templates ----

BubblePtr CustomerManager::LoadBubbleTemplate(const std::wstring& fileName) { return Brio::LoadBubbleTemplate(fileName); }

bool CustomerManager::LoadBubbleTemplates()
{
    LoadEffectTemplates();
    return GetBubbleTemplate(0) != nullptr;
}

bool CustomerManager::LoadEffectTemplates()
{
    // Each loader logs its own failure; a missing effect leaves the bubbles usable.
    bool ok = mEffects.LoadIce();
    ok = mEffects.LoadMutation() && ok;
    ok = mEffects.LoadCustomerLocker() && ok;
    ok = mEffects.LoadMissingDeliria() && ok;
    return ok;
}

void CustomerManager::ClearBubbleTemplates() { BubbleTemplates() = {}; }

BubblePtr CustomerManager::GetBubbleTemplate(int index) const
{
    if (index == 0)
        return BubbleTemplates().first;
    if (index == 1)
        return BubbleTemplates().second;
    return nullptr;
}

void CustomerManager::SetBubbleTemplate(const BubblePtr& bubble, int index)
{
    if (index == 0)
        BubbleTemplates().first = bubble;
    else if (index == 1)
        BubbleTemplates().second = bubble;
}

bool CustomerManager::LoadBoxTemplate(const std::wstring& fileName)
{
    // Built aside and swapped in on success, so a broken file keeps the old box.
    auto box = std::make_shared<Box>(nullptr);
    if (!box->LoadTemplate(fileName)) {
        OutputDebugStrF(L"%ls: box template not loaded; the previous one stays\n", fileName.c_str());
        return false;
    }
    GetBoxTemplate() = box;
    return true;
}

bool CustomerManager::LoadBoxTemplates() { return GetBoxTemplate() != nullptr; }

bool CustomerManager::LoadJackDelirium(const std::wstring& fileName) { return mEffects.LoadJackDelirium(fileName); }

bool CustomerManager::LoadDudeDelirium(const std::wstring& fileName) { return mEffects.LoadDudeDelirium(fileName); }

// ---- spots ----

void CustomerManager::SetupWorkSpots(const std::wstring& screenName)
{
    ClearWorkSpots();
    if (CustomerSceneHost* scene = GetCustomerSceneHost())
        for (const WorkSpot& spot : scene->GetScreenWorkSpots(screenName))
            mWorkSpots.push_back(std::make_shared<WorkSpot>(spot));
    // The five spot lists, each the work spots that allow its name, filled in this order.
    static constexpr struct {
        const wchar_t* name;
        SpotList CustomerManager::*list;
    } CollectCustomerSpots[] = {
        {L"customer", &CustomerManager::mCustomerSpots},
        {L"doubleCustomer", &CustomerManager::mDoubleCustomerSpots},
        {L"bubble", &CustomerManager::mBubbleSpots},
        {L"money", &CustomerManager::mMoneySpots},
        {L"box", &CustomerManager::mBoxSpots},
    };
    for (const auto& entry : CollectCustomerSpots)
        this->*entry.list = FilterSpots(entry.name);
}

CustomerManager::SpotList CustomerManager::FilterSpots(const std::wstring& name) const
{
    SpotList out;
    for (const WorkSpotPtr& spot : mWorkSpots)
        if (spot && spot->IsAllowed(name))
            out.push_back(spot);
    return out;
}

const CustomerManager::SpotList& CustomerManager::GetSpots(int kind) const
{
    static const SpotList none;
    switch (kind) {
    case SPOT_CUSTOMER: return mCustomerSpots;
    case SPOT_DOUBLE_CUSTOMER: return mDoubleCustomerSpots;
    case SPOT_BUBBLE: return mBubbleSpots;
    case SPOT_MONEY: return mMoneySpots;
    case SPOT_BOX: return mBoxSpots;
    default: return none;
    }
}

WorkSpotPtr CustomerManager::GetSpot(int kind, size_t index) const
{
    const SpotList& spots = GetSpots(kind);
    return index < spots.size() ? spots[index] : nullptr;
}

IntPoint CustomerManager::GetMoneySpotPosition(size_t index) const
{
    if (index >= mMoneySpots.size())
        return IntPoint(0, 0);
    return mMoneySpots[index]->position;
}

int CustomerManager::SeatOfWorkSpot(int workSpotIndex) const
{
    for (size_t i = 0; i < mCustomerSpots.size(); ++i)
        if (mCustomerSpots[i]->index == workSpotIndex)
            return static_cast<int>(i);
    return -1;
}

// ---- the present list ----

CustomerPtr CustomerManager::GetCustomerAt(size_t index) const
{
    if (index >= GetCustomerCount() || index >= mCustomers.size())
        return nullptr;
    return mCustomers[index];
}

CustomerPtr CustomerManager::FindSharedCustomer(const Customer* customer) const
{
    for (const CustomerPtr& entry : mCustomers)
        if (entry && entry.get() == customer)
            return entry;
    return nullptr;
}

CustomerPtr CustomerManager::FindCustomerById(int number) const
{
    for (const CustomerPtr& entry : mCustomers)
        if (entry && entry->GetSeatNumber() == number)
            return entry;
    return nullptr;
}

bool CustomerManager::HasCustomerAt(size_t index) const { return index < mCustomers.size() && mCustomers[index]; }

bool CustomerManager::IsWaitingAt(size_t index) const
{
    if (index >= mCustomers.size() || !mCustomers[index])
        return false;
    return mCustomers[index]->GetState() != STATE_MENU && mCustomers[index]->HasMenu();
}

bool CustomerManager::OfferFoodAt(const std::shared_ptr<Food>& food, int index, bool& matched)
{
    matched = false;
    if (index < 0 || static_cast<size_t>(index) >= mCustomers.size() || !mCustomers[index])
        return false;
    return mCustomers[index]->OfferFoodToBubble(food, matched);
}

CustomerManager::CustomerList CustomerManager::GetNeighbours(const Customer* customer) const
{
    for (size_t i = 0; i < mCustomers.size(); ++i)
        if (mCustomers[i] && mCustomers[i].get() == customer)
            return GetNeighboursAt(i);
    return {};
}

CustomerManager::CustomerList CustomerManager::GetNeighboursOfShared(const CustomerPtr& customer) const
{
    return GetNeighbours(customer.get());
}

CustomerManager::CustomerList CustomerManager::GetNeighboursAt(size_t index) const
{
    CustomerList out;
    if (mCustomers.empty() || index >= mCustomers.size())
        return out;
    if (index > 0)
        out.push_back(mCustomers[index - 1]);
    if (index + 1 < mCustomers.size())
        out.push_back(mCustomers[index + 1]);
    return out;
}

bool CustomerManager::IsCustomerAvailable(const Customer* customer) const
{
    if (!customer || customer->mDragging)
        return false;
    const auto holds = [customer](const CustomerPtr& entry) {
        return entry && (entry.get() == customer || entry->GetChildCustomer().get() == customer);
    };
    return std::any_of(mCustomers.begin(), mCustomers.end(), holds)
        && std::none_of(mLeaving.begin(), mLeaving.end(), holds);
}

// ---- what the behaviours ask ----

std::vector<CustomerPtr> CustomerManager::GetCustomers()
{
    std::vector<CustomerPtr> present;
    for (const CustomerPtr& entry : mCustomers)
        if (entry)
            present.push_back(entry);
    return present;
}

std::vector<CustomerPtr> CustomerManager::GetNeighbours(Customer* customer)
{
    std::vector<CustomerPtr> beside;
    for (const CustomerPtr& entry : std::as_const(*this).GetNeighbours(static_cast<const Customer*>(customer)))
        if (entry)
            beside.push_back(entry);
    return beside;
}

bool CustomerManager::IsCustomerAvailable(const Customer* customer)
{
    return std::as_const(*this).IsCustomerAvailable(customer);
}

bool CustomerManager::ForgetCustomer(Customer* customer) { return ForgetCustomer(static_cast<const Customer*>(customer)); }

bool CustomerManager::GetSpot(int seatIndex, int list, IntPoint& position)
{
    if (seatIndex < 0 || (list != 0 && list != 1))
        return false;
    const WorkSpotPtr spot = GetSpot(list == 0 ? SPOT_CUSTOMER : SPOT_DOUBLE_CUSTOMER, static_cast<size_t>(seatIndex));
    if (!spot)
        return false;
    position = spot->position;
    return true;
}

CustomerTemplatePtr CustomerManager::FindTemplate(const std::wstring& name) { return std::as_const(*this).FindTemplate(name); }

CustomerPropertiesPtr CustomerManager::GetDifficulty(int number) { return std::as_const(*this).GetDifficulty(number); }

void CustomerManager::RefreshCustomerBubble(Customer*) {}

bool CustomerManager::IsSharedCustomerAvailable(const CustomerPtr& customer) const
{
    return IsCustomerAvailable(customer.get());
}

bool CustomerManager::CopyCustomersFrom(const CustomerManager& other)
{
    mCustomers = other.mCustomers;
    return true;
}

// ---- making customers ----

CustomerPtr CustomerManager::NewCustomer() const { return std::make_shared<Customer>(); }

CustomerPtr CustomerManager::MakeCustomer(const std::wstring& templateName, int difficulty)
{
    CustomerTemplatePtr customerTemplate = FindTemplate(templateName);
    if (!customerTemplate) {
        OutputDebugStrF(L"Customer \"%ls\": no customer template of that name; not made\n", templateName.c_str());
        return nullptr;
    }
    CustomerPropertiesPtr offsets;
    if (difficulty != -1) {
        offsets = GetDifficulty(difficulty);
        if (!offsets) {
            OutputDebugStrF(L"Customer \"%ls\": no difficulty %d; not made\n", templateName.c_str(), difficulty);
            return nullptr;
        }
    }
    CustomerPtr customer = MakeCustomerOfMode(*this, customerTemplate.get());
    if (!customer)
        return nullptr;
    // Kept so that a mutation can apply the same difficulty to the new kind.
    customer->SetDifficultyNumber(difficulty);
    if (offsets)
        customer->ApplyDifficulty(*offsets);
    return customer;
}

CustomerPtr MakeCustomerOfMode(const CustomerManager& manager, const CustomerTemplate* customerTemplate)
{
    if (!customerTemplate)
        return nullptr;
    CustomerPtr customer = manager.NewCustomer();
    if (!customer)
        return nullptr;
    if (customerTemplate->properties)
        customer->SetProperties(*customerTemplate->properties);
    customer->SetAnimations(customerTemplate->animations);
    customer->CreateSmoke(customerTemplate->smoke);
    customer->SetSoundName(customerTemplate->sound);
    customer->SetTemplateName(customerTemplate->name);
    return customer;
}

// The prototype's customer with its seat wish, text and colour flags, its own copies
// of the behaviours and its order; null when its template or difficulty is unknown.
CustomerPtr CustomerManager::PrepareCustomer(const CustomerPrototypePtr& prototype)
{
    CustomerPtr customer = MakeCustomer(prototype->GetName(), prototype->GetDifficulty());
    if (!customer)
        return nullptr;
    CustomerProperties properties = *customer->GetProperties();
    if (prototype->GetSpecialPosition() != -1)
        properties.specialPosition = prototype->GetSpecialPosition();
    properties.flags[FLAG_USE_TEXT] = prototype->GetUseText();
    properties.flags[FLAG_USE_COLOR] = prototype->GetUseColor();
    customer->SetProperties(properties);
    // Each customer gets its own copies of the behaviours.
    customer->SetUniqueData(prototype->GetUniqueData());
    MakeOrder(prototype, customer);
    return customer;
}

CustomerPtr CustomerManager::MakeCustomerFromPrototype(const CustomerPrototypePtr& prototype)
{
    if (!prototype)
        return nullptr;
    CustomerPtr customer = PrepareCustomer(prototype);
    if (!customer)
        return nullptr;
    if (const CustomerPrototypePtr& childPrototype = prototype->GetChildCustomer())
        if (CustomerPtr child = MakeCustomerFromPrototype(childPrototype))
            LinkDoubleCustomer(customer, child);
    customer->SetState(STATE_SEATED, false);
    return customer;
}

void CustomerManager::MakeOrder(const CustomerPrototypePtr& prototype, const CustomerPtr& customer)
{
    FoodManager* foods = GetFoodManager();
    if (!prototype || !customer || !foods)
        return;
    for (const auto& names : prototype->GetOrders()) {
        Customer::OrderPart items;
        for (const std::wstring& name : names) {
            auto recipe = foods->FindRecipe(name);
            if (!recipe)
                continue;
            // The recipe's own food when the player can make it, else a substitute.
            auto food = foods->IsRecipeBought(name) ? recipe : foods->FindSubstituteRecipe(recipe, false);
            if (!food && items.empty())
                food = foods->FindSubstituteRecipe(recipe, true);
            if (food)
                items.push_back(CloneFood(food));
        }
        if (!items.empty())
            customer->AddOrderPart(items);
    }
}

BubblePtr CustomerManager::MakeBubble(const CustomerPtr& customer)
{
    if (!customer)
        return nullptr;
    BubblePtr bubble;
    if (BubblePtr single = GetBubbleTemplate(0)) {
        bubble = std::make_shared<Bubble>(*single);
        bubble->SetCustomer(customer);
    } else {
        bubble = std::make_shared<Bubble>(customer);
    }
    bubble->LoadImages();
    bubble->RefreshItems();
    customer->SetBubble(bubble);
    return bubble;
}

bool CustomerManager::LoadTemplateImages(const CustomerTemplatePtr& customerTemplate)
{
    return customerTemplate && LoadAnimationSetImages(customerTemplate->animations);
}

// ---- placing and leaving ----

void CustomerManager::AddToScene(const std::shared_ptr<ImageObject>& object, int layer)
{
    if (object)
        if (CustomerSceneHost* scene = GetCustomerSceneHost())
            scene->AddToActiveScene(object, layer);
}

void CustomerManager::AddAllToScene(const std::vector<std::pair<std::shared_ptr<ImageObject>, int>>& placements)
{
    if (!placements.empty())
        if (CustomerSceneHost* scene = GetCustomerSceneHost())
            scene->AddAllToActiveScene(placements);
}

void CustomerManager::RemoveFromScene(ImageObject* object)
{
    if (object)
        if (CustomerSceneHost* scene = GetCustomerSceneHost())
            scene->RemoveFromActiveScene(object);
}

bool CustomerManager::PlaceCustomer(const CustomerPtr& customer)
{
    if (!customer)
        return false;
    const size_t seat = mCustomers.size();
    if (seat >= mCustomerSpots.size()) {
        OutputDebugStrF(L"customer \"%ls\": no customer spot %u for it; not placed\n",
            customer->GetTemplateName().c_str(), static_cast<unsigned>(seat));
        return false;
    }
    mCustomers.push_back(customer);
    customer->SetSeatIndex(static_cast<int>(seat));
    PlaceAtEntrance(customer);
    PlaceBubble(MakeBubble(customer));
    customer->CreateIce(GetIce());
    customer->SetBoxFromTemplate(GetBoxTemplate());
    if (const auto& locker = mEffects.GetCustomerLocker())
        customer->CreateLock(locker);
    return true;
}

void CustomerManager::StandOnSpot(Customer& customer, const WorkSpot& spot)
{
    customer.SetXF(spot.position.mX - customer.GetImageWidth() * 0.5f);
    customer.SetYF(static_cast<float>(spot.position.mY - customer.GetImageHeight()));
    customer.mSceneLayer = spot.layer;
    customer.StepFrame();
    customer.SetBoxFromTemplate(GetBoxTemplate());
}

void CustomerManager::PlaceAtEntrance(const CustomerPtr& customer)
{
    if (!customer)
        return;
    const unsigned count = GetCustomerCount();
    WorkSpotPtr spot = count > 0 ? GetSpot(SPOT_CUSTOMER, count - 1) : nullptr;
    if (!spot) {
        OutputDebugStrF(L"customer \"%ls\": no customer spot %d at the entrance; not placed\n",
            customer->GetTemplateName().c_str(), static_cast<int>(count) - 1);
        return;
    }
    StandOnSpot(*customer, *spot);
    customer->SetAllowClick(true);
    customer->SetAllowOver(true);
    AddToScene(customer, spot->layer);
    customer->Enter();
}

void CustomerManager::PlaceBubble(const BubblePtr& bubble)
{
    if (!bubble)
        return;
    CustomerPtr customer = bubble->GetCustomer();
    if (!customer)
        return;
    WorkSpotPtr spot = customer->GetSeatIndex() >= 0 ? GetSpot(SPOT_BUBBLE, customer->GetSeatIndex()) : nullptr;
    if (!spot) {
        OutputDebugStrF(L"customer \"%ls\": no bubble spot %d\n", customer->GetTemplateName().c_str(),
            customer->GetSeatIndex());
        return;
    }
    bubble->SetPositionF(static_cast<float>(spot->position.mX), static_cast<float>(spot->position.mY), true);
    bubble->SetFlip(spot->flip);
    AddToScene(bubble, spot->layer);
}

bool CustomerManager::EnqueueCustomer(const CustomerPtr& customer)
{
    if (!customer || std::find(mArrivalQueue.begin(), mArrivalQueue.end(), customer) != mArrivalQueue.end())
        return false;
    mArrivalQueue.push_back(customer);
    return true;
}

void CustomerManager::PlaceQueuedCustomers()
{
    // A placed customer leaves the queue; the first one refused waits for a seat.
    while (!mArrivalQueue.empty()) {
        if (!PlaceCustomer(mArrivalQueue.front()))
            return;
        mArrivalQueue.pop_front();
    }
}

bool CustomerManager::CustomerLeaves(Customer* customer)
{
    if (!customer)
        return false;
    CustomerPtr entry = FindSharedCustomer(customer);
    if (!entry || std::find(mLeaving.begin(), mLeaving.end(), entry) != mLeaving.end())
        return false;
    // Only a customer that really joins the leaving list is counted.
    if (customer->IsOrderComplete())
        CountServedLeaver();
    else
        CountUnservedLeaver();
    customer->SetAllowClick(false);
    customer->SetAllowOver(false);
    mLeaving.push_back(entry);
    GetCommandListener().QueueCommands(L"tutorial_notify(customer_leaves)");
    return true;
}

void CustomerManager::RemoveLeavingCustomers()
{
    auto leaving = std::move(mLeaving);
    mLeaving.clear();
    for (const CustomerPtr& customer : leaving)
        RemoveSharedCustomer(customer);
}

bool CustomerManager::RemoveCustomer(Customer* customer)
{
    auto it = std::find_if(mCustomers.begin(), mCustomers.end(),
        [customer](const CustomerPtr& entry) { return entry && entry.get() == customer; });
    if (it == mCustomers.end())
        return false;
    CustomerPtr held = *it;
    // Its behaviours go first, so none of them acts on a customer that has left.
    held->ClearUniqueData();
    held->ClearListeners();
    // The present list's own way of letting it go: a seat table empties its seat.
    ForgetCustomer(held.get());
    RemoveFromScene(held->GetBubble().get());
    if (held->GetMoneyPile())
        RemoveFromScene(held->GetMoneyPile().get());
    RemoveFromScene(held.get());
    if (held->GetChildCustomer())
        RemoveFromScene(held->GetChildCustomer().get());
    // The box goes with its customer.
    if (held->GetBox())
        RemoveFromScene(held->GetBox().get());
    held->ReleaseBubbleAndMoney();
    // The others may close up on the seat it left.
    RequestArrange();
    if (CustomerSceneHost* scene = GetCustomerSceneHost())
        scene->PurgeGroupImages(kCustomerGroup);
    return true;
}

CustomerManager::CustomerList::iterator CustomerManager::FindEntry(const Customer* customer)
{
    return std::find_if(mCustomers.begin(), mCustomers.end(),
        [customer](const CustomerPtr& entry) { return entry && entry.get() == customer; });
}

bool CustomerManager::ForgetCustomer(const Customer* customer)
{
    auto it = FindEntry(customer);
    if (it == mCustomers.end())
        return false;
    mCustomers.erase(it);
    return true;
}

// ---- the arrival schedule ----

void CustomerManager::ResetArrivals()
{
    mNextArrival = 0;
    mArrivalClock = 0.0f;
    mNumberBase = 0;
    // A new schedule is a new day: yesterday's served and lost customers do not count.
    ResetLeaveCounts();
}

void CustomerManager::ClearArrivals()
{
    mArrivalPrototypes.clear();
    mArrivalTimes.clear();
    ResetArrivals();
}

void CustomerManager::AddArrival(const CustomerPrototypePtr& prototype, float delta)
{
    if (!prototype)
        return;
    const float last = mArrivalTimes.empty() ? 0.0f : mArrivalTimes.back();
    mArrivalPrototypes.push_back(prototype);
    mArrivalTimes.push_back(last + delta);
}

void CustomerManager::StartSublevel(const SublevelCustomers* sublevel, bool clear)
{
    if (!sublevel)
        return;
    if (clear)
        ClearArrivals();
    const bool hasPhone = HasPhoneForPhoneCustomers();
    mMaxCustomers = sublevel->maxCustomerCount;
    for (const CustomerPrototypePtr& prototype : sublevel->prototypes)
        if (prototype && (!IsPhonePrototype(prototype) || hasPhone))
            AddArrival(prototype, prototype->GetDeltaTime());
}

void CustomerManager::StartCurrentSublevel()
{
    CustomerSublevelHost* level = GetCustomerSublevelHost();
    StartSublevel(level ? level->GetCurrentSublevel() : nullptr, true);
}

bool CustomerManager::CanAcceptCustomer() const { return static_cast<int>(GetCustomerCount()) < mMaxCustomers; }

CustomerManager::ArrivalStep CustomerManager::StepArrivalSchedule()
{
    if (!IsArrivalClockRunning())
        return ArrivalStep::Stopped;
    if (mNextArrival >= static_cast<int>(mArrivalPrototypes.size())) {
        if (!mLoopArrivals)
            return ArrivalStep::Stopped;
        mNumberBase += mNextArrival;
        mArrivalClock = 0.0f;
        mNextArrival = 0;
        ResetLeaveCounts();
    }
    if (mArrivalPrototypes.empty())
        return ArrivalStep::Empty;
    return mArrivalTimes[mNextArrival] <= mArrivalClock ? ArrivalStep::Due : ArrivalStep::NotDue;
}

bool CustomerManager::UpdateArrivals()
{
    const ArrivalStep step = StepArrivalSchedule();
    if (step == ArrivalStep::Due)
        MakeNextArrival();
    return step == ArrivalStep::Due || step == ArrivalStep::NotDue;
}

void CustomerManager::MakeNextArrival()
{
    if (mNextArrival < 0 || mNextArrival >= static_cast<int>(mArrivalPrototypes.size()))
        return;
    const CustomerPrototypePtr prototype = mArrivalPrototypes[mNextArrival];
    if (IsPhonePrototype(prototype)) {
        if (CustomerOrderHost* equipment = GetCustomerOrderHost())
            equipment->OfferPhoneCustomer(prototype);
    } else if (CustomerPtr customer = MakeCustomerFromPrototype(prototype)) {
        PlaceCustomer(customer);
        customer->SetSeatNumber(mNumberBase + mNextArrival);
    }
    ++mNextArrival;
}

void CustomerManager::SetLoopArrivals(bool loop)
{
    // An empty schedule has nothing to repeat.
    mLoopArrivals = loop && !mArrivalPrototypes.empty();
}

void CustomerManager::RestartSublevelArrivals()
{
    const size_t n = mArrivalPrototypes.size();
    CustomerSublevelHost* level = GetCustomerSublevelHost();
    StartSublevel(level ? level->GetCurrentSublevel() : nullptr, false);
    // A sublevel that gives no guest now leaves the old round for the plain repeat.
    if (mArrivalPrototypes.size() <= n)
        return;
    mNextArrival -= static_cast<int>(n);
    mNumberBase += static_cast<int>(n);
    mArrivalPrototypes.erase(mArrivalPrototypes.begin(), mArrivalPrototypes.begin() + static_cast<long>(n));
    mArrivalTimes.erase(mArrivalTimes.begin(), mArrivalTimes.begin() + static_cast<long>(n));
}

void CustomerManager::CheckArrivalsExhausted()
{
    if (mLoopArrivals && mStarted && mNextArrival == static_cast<int>(mArrivalPrototypes.size()))
        RestartSublevelArrivals();
}

bool CustomerManager::HasPhoneForPhoneCustomers() const
{
    CustomerOrderHost* equipment = GetCustomerOrderHost();
    return equipment && equipment->HasPhone();
}

bool CustomerManager::IsPhonePrototype(const CustomerPrototypePtr& prototype) const
{
    if (!prototype)
        return false;
    if (prototype->IsPhone())
        return true;
    CustomerTemplatePtr customerTemplate = FindTemplate(prototype->GetName());
    return customerTemplate && customerTemplate->HasPhoneFlag();
}

// ---- operations on every customer ----

void CustomerManager::SpreadReaction(const Customer* customer)
{
    if (!customer)
        return;
    const int value = customer->GetProperties()->reactions[REACTION_INTERACTION];
    if (value == 0)
        return;
    for (const CustomerPtr& entry : GetCustomers())
        if (entry && entry.get() != customer)
            entry->React(value, customer->GetTemplateName());
}

void CustomerManager::BroadcastTvChannel(int channel, int delta)
{
    for (const CustomerPtr& entry : GetCustomers())
        if (entry)
            entry->WatchTv(channel, delta);
}

void CustomerManager::SetCustomersOnBreak(bool on)
{
    for (const CustomerPtr& entry : mCustomers)
        if (entry)
            entry->SetPatiencePaused(on);
}

void CustomerManager::CheckFoodHints(const std::shared_ptr<Food>& food)
{
    for (const CustomerPtr& entry : GetCustomers())
        if (entry)
            if (BubblePtr bubble = entry->GetBubble())
                bubble->CheckFoodHintAlias(food);
}

void CustomerManager::ClearFoodHints()
{
    for (const CustomerPtr& entry : GetCustomers())
        if (entry)
            if (BubblePtr bubble = entry->GetBubble())
                bubble->ClearFoodHint();
}

void CustomerManager::CheckFoodHintsDirect(const std::shared_ptr<Food>& food)
{
    for (const CustomerPtr& entry : GetCustomers())
        if (entry)
            if (BubblePtr bubble = entry->GetBubble())
                bubble->CheckFoodHint(food);
}

bool CustomerManager::SummonFortuneTeller()
{
    if (!gFortuneTellerQuery)
        return false;
    for (const CustomerPtr& entry : GetCustomers()) {
        if (!entry || !gFortuneTellerQuery(*entry))
            continue;
        const int state = entry->GetState();
        if (state == STATE_AWAY_HAPPY || state == STATE_AWAY_ANGRY || state == STATE_GONE)
            continue;
        entry->SetState(STATE_SPECIAL, false);
        if (entry->GetChildCustomer())
            entry->GetChildCustomer()->SetState(STATE_SPECIAL, false);
        return true;
    }
    return false;
}

void CustomerManager::RemoveScenarioBehaviours()
{
    for (const CustomerPtr& entry : GetCustomers()) {
        if (!entry)
            continue;
        // Held while they go, since a holder's going may start the arrivals.
        if (const auto holder = entry->FindUniqueData<ScenarioHolder>())
            entry->RemoveUniqueData(holder.get());
        if (const auto tutorialman = entry->FindUniqueData<Tutorialman>())
            entry->RemoveUniqueData(tutorialman.get());
    }
}

std::vector<std::wstring> CustomerManager::CollectCustomerImageIds() const
{
    std::vector<std::wstring> ids;
    auto add = [&ids](const CustomerTemplatePtr& customerTemplate) {
        if (!customerTemplate)
            return;
        for (const auto& [state, set] : customerTemplate->animations)
            if (set && std::find(ids.begin(), ids.end(), set->GetImageId()) == ids.end())
                ids.push_back(set->GetImageId());
    };
    std::function<void(const CustomerPrototypePtr&, int)> walk = [&](const CustomerPrototypePtr& prototype, int depth) {
        if (!prototype || depth > CustomerPrototype::kMaxChildDepth)
            return;
        add(FindTemplate(prototype->GetName()));
        walk(prototype->GetChildCustomer(), depth + 1);
    };
    for (const CustomerPrototypePtr& prototype : mArrivalPrototypes)
        walk(prototype, 0);
    return ids;
}

void CustomerManager::LoadCustomerResources(std::vector<std::wstring>& ids)
{
    // The day starts from the customer files as they are: yesterday's images go and
    // the templates are read again (a file that fails keeps the templates there were).
    if (CustomerSceneHost* scene = GetCustomerSceneHost())
        scene->PurgeGroupImages(kCustomerGroup);
    LoadCustomerTemplates();
    if (ids.empty())
        ids = CollectCustomerImageIds();
    ImageSource& images = GetCustomerImages();
    for (const std::wstring& id : ids)
        if (!images.GetImageResource(id))
            OutputDebugStrF(L"customer image \"%ls\" not found\n", id.c_str());
}

// ---- held automatic-server icon ----

void CustomerManager::DropAutoServerIcon()
{
    if (std::shared_ptr<HeldServerIcon> icon = mHeldIcon.lock())
        icon->RemoveFromScreen();
    mHeldIcon.reset();
}

void CustomerManager::UseAutoServerIcon()
{
    std::shared_ptr<HeldServerIcon> icon = mHeldIcon.lock();
    if (!icon)
        return;
    icon->NotifyUsed();
    DropAutoServerIcon();
}

} // namespace Brio
