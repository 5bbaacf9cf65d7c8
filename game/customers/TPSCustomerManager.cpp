// The third-person customer manager: the seat table, waiting arrivals, seating and
// arranging, moves between seats, upgrades and the third-person order rule.
#include "game/customers/TPSCustomerManager.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/ValueParsing.h"
#include "framework/graphics/MemoryImage.h"
#include "game/customers/Box.h"
#include "game/customers/Customer.h"
#include "game/customers/Money.h"
#include "game/customers/TPSBubble.h"
#include "game/customers/TPSCustomer.h"
#include "game/customers/effects/CustomerLocker.h"
#include "game/customers/effects/Ice.h"
#include "game/food/BakeryProduct.h"
#include "game/food/ProductManager.h"
#include "game/food/SpecialCakeDecoration.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace Brio {

namespace {

TPSCustomerManager* gBuilt = nullptr;
CustomerBehaviourQuery gCopyOrderQuery;
CustomerBehaviourQuery gDCWatcherQuery;

int SumUpgrade(const UpgradeTable& upgrades, const wchar_t* name)
{
    auto it = upgrades.find(name);
    if (it == upgrades.end())
        return 0;
    long long sum = 0;
    for (const std::wstring& value : it->second)
        if (!value.empty())
            sum += ParseIntOrZero(value);
    return static_cast<int>(std::clamp<long long>(sum, -1000000, 1000000));
}

void PositionOnSpot(ImageObject& object, const WorkSpot& spot)
{
    object.SetPositionF(spot.position.mX - object.GetImageWidth() * 0.5f, static_cast<float>(spot.position.mY - object.GetImageHeight()),
        true);
}

// A guest on its seat's spot, drawn on the spot's layer; its ice goes with it.
void SeatOnSpot(Customer& customer, const WorkSpot& spot)
{
    PositionOnSpot(customer, spot);
    customer.mSceneLayer = spot.layer;
    customer.RestartIce();
}

} // namespace

TPSCustomerManager& GetTPSCustomerManager()
{
    static TPSCustomerManager manager;
    return manager;
}

TPSCustomerManager* FindTPSCustomerManager() { return gBuilt; }

void SetCopyOrderQuery(CustomerBehaviourQuery query) { gCopyOrderQuery = std::move(query); }
void SetDCWatcherQuery(CustomerBehaviourQuery query) { gDCWatcherQuery = std::move(query); }

TPSCustomerManager::TPSCustomerManager() { gBuilt = this; }

TPSCustomerManager::~TPSCustomerManager()
{
    if (gBuilt == this)
        gBuilt = nullptr;
}

// ---- commands ----

void TPSCustomerManager::OnCommand(const std::wstring& name, const std::wstring& args)
{
    if (TemplateCommand(name, args, *this))
        return;
    CustomerManager::OnCommand(name, args);
}

// ---- templates ----

BubblePtr TPSCustomerManager::LoadBubbleTemplate(const std::wstring& fileName)
{
    return LoadTPSBubbleTemplate(fileName);
}

bool TPSCustomerManager::LoadBubbleTemplates()
{
    LoadEffectTemplates();
    bool ok = true;
    for (int index = 0; index < 2; ++index) {
        BubblePtr bubble = LoadBubbleTemplate(index == 0 ? kSingleBubbleFile : kDoubleBubbleFile);
        if (bubble)
            SetBubbleTemplate(bubble, index);
        else
            ok = false;
    }
    return ok;
}

bool TPSCustomerManager::LoadBoxTemplates() { return CustomerManager::LoadBoxTemplate(kBoxFile); }

// ---- seat table ----

unsigned TPSCustomerManager::GetCapacity() const
{
    const size_t spots = mCustomerSpots.size();
    const size_t maximum = mMaxCustomers > 0 ? static_cast<size_t>(mMaxCustomers) : 0;
    return static_cast<unsigned>(std::min(spots, maximum));
}

bool TPSCustomerManager::CanAcceptCustomer() const { return mSeatedCount < GetCapacity(); }

void TPSCustomerManager::CountSeatFreed()
{
    mWaiting = false;
    if (mSeatedCount != 0)
        --mSeatedCount;
}

void TPSCustomerManager::ClearCustomers()
{
    mCustomers.clear();
    mArrangedSeats.clear();
    mSeatedCount = 0;
}

void TPSCustomerManager::ClearAll()
{
    mSeatedCount = 0;
    mWaiting = false;
    mArrangedSeats.clear();
    CustomerManager::ClearAll();
}

void TPSCustomerManager::Activate(bool reset)
{
    mActive = true;
    if (reset) {
        mCustomers.assign(mCustomerSpots.size(), nullptr);
        mWaiting = false;
    }
}

bool TPSCustomerManager::HasCustomerAt(size_t index) const
{
    // Bounded by the seat table, not by the seated count.
    return index < mCustomers.size() && mCustomers[index];
}

bool TPSCustomerManager::IsWaitingAt(size_t index) const
{
    if (index >= mCustomers.size() || !mCustomers[index])
        return false;
    return mCustomers[index]->GetState() != STATE_MENU && mCustomers[index]->HasMenu();
}

bool TPSCustomerManager::IsSeatFree(int seat) const
{
    return seat >= 0 && static_cast<size_t>(seat) < mCustomers.size() && !mCustomers[seat];
}

std::vector<int> TPSCustomerManager::UnclaimedSeats() const
{
    std::vector<int> free;
    for (size_t i = 0; i < mCustomerSpots.size(); ++i)
        free.push_back(static_cast<int>(i));
    for (const CustomerPtr& entry : mCustomers) {
        if (!entry)
            continue;
        auto it = std::find(free.begin(), free.end(), entry->GetSeatIndex());
        if (it != free.end())
            free.erase(it);
        if (free.empty())
            break;
    }
    return free;
}

std::vector<int> TPSCustomerManager::GetFreeSeats() const
{
    if (mSeatedCount >= mCustomerSpots.size())
        return {};
    return UnclaimedSeats();
}

CustomerManager::CustomerList TPSCustomerManager::GetNeighboursAt(size_t index) const
{
    CustomerList out;
    if (index >= mCustomers.size() || index >= mCustomerSpots.size())
        return out;
    const WorkSpot& spot = *mCustomerSpots[index];
    for (size_t j = 0; j < mCustomerSpots.size(); ++j) {
        if (j == index || j >= mCustomers.size())
            continue;
        const int workSpot = mCustomerSpots[j]->index;
        if (std::find(spot.neighbours.begin(), spot.neighbours.end(), workSpot) != spot.neighbours.end())
            out.push_back(mCustomers[j]);
    }
    return out;
}

// ---- arrivals ----

bool TPSCustomerManager::UpdateArrivals()
{
    const ArrivalStep step = StepArrivalSchedule();
    if (step == ArrivalStep::Stopped)
        return false;
    // A due arrival with every seat taken waits, and stops the clock until a seat frees.
    if (step == ArrivalStep::Due) {
        if (!CanAcceptCustomer())
            mWaiting = true;
        else
            MakeNextArrival();
    }
    return true;
}

CustomerPtr TPSCustomerManager::NewCustomer() const { return std::make_shared<TPSCustomer>(); }

CustomerPtr TPSCustomerManager::MakeCustomerFromPrototype(const CustomerPrototypePtr& prototype)
{
    if (!prototype || mSeatedCount >= GetCapacity())
        return nullptr;
    CustomerPtr customer = PrepareCustomer(prototype);
    if (!customer)
        return nullptr;
    CustomerSceneHost* scene = GetCustomerSceneHost();
    if (scene && scene->HasActiveScreen()) {
        const UpgradeTable upgrades = scene->GetUpgrades();
        if (!upgrades.empty()) {
            CustomerProperties upgraded = *customer->GetProperties();
            if (const int tips = SumUpgrade(upgrades, L"tipsplus"); tips > 0)
                upgraded.tip += static_cast<float>(tips);
            if (const int patience = SumUpgrade(upgrades, L"patienceplus"); patience > 0)
                upgraded.heartRate += static_cast<float>(patience);
            customer->SetProperties(upgraded);
        }
    }
    if (const CustomerPrototypePtr& childPrototype = prototype->GetChildCustomer())
        if (CustomerPtr child = MakeCustomerFromPrototype(childPrototype))
            LinkDoubleCustomer(customer, child);
    customer->SetState(STATE_SEATED, false);
    return customer;
}

// ---- seating ----

bool TPSCustomerManager::PlaceCustomer(const CustomerPtr& customer)
{
    if (!customer || mSeatedCount >= mCustomerSpots.size())
        return false;
    std::vector<int> free = UnclaimedSeats();
    if (free.empty())
        return false;
    // Between ClearCustomers and the next Activate the table has no entries: there is
    // no seat to write to.
    free.erase(std::remove_if(free.begin(), free.end(), [this](int seat) { return !IsSeatFree(seat); }), free.end());
    if (free.empty()) {
        OutputDebugStrF(L"customer \"%ls\": the seat table has no free entry; not placed\n",
            customer->GetTemplateName().c_str());
        return false;
    }
    int seat = customer->GetSpecialPosition();
    if (seat >= 0 && !IsSeatFree(seat)) {
        OutputDebugStrF(L"customer \"%ls\": special position %d is %ls; a free seat is taken instead\n",
            customer->GetTemplateName().c_str(), seat,
            static_cast<size_t>(seat) < mCustomers.size() ? L"taken" : L"out of range");
        seat = -1;
    }
    if (seat < 0)
        seat = free[static_cast<size_t>(GameRand()) % free.size()];
    mCustomers[seat] = customer;
    customer->SetSeatIndex(seat);
    CountSeatTaken();
    SeatCustomer(customer);
    PlaceBubble(MakeBubble(customer));
    SpreadSharedReaction(customer);
    if (const auto& locker = mEffects.GetCustomerLocker())
        customer->CreateLock(locker);
    const std::shared_ptr<Ice> ice = GetIce();
    if (ice)
        ice->PrepareImages();
    customer->CreateIce(ice);
    customer->SetBoxFromTemplate(GetBoxTemplate());
    RequestArrange();
    return true;
}

void TPSCustomerManager::SeatCustomer(const CustomerPtr& customer)
{
    WorkSpotPtr spot = GetSpot(SPOT_CUSTOMER, static_cast<size_t>(customer->GetSeatIndex()));
    if (!spot)
        return;
    StandOnSpot(*customer, *spot);
    AddToScene(customer, spot->layer);
    customer->Enter();
    RequestArrange();
}

BubblePtr TPSCustomerManager::MakeBubble(const CustomerPtr& customer)
{
    if (!customer)
        return nullptr;
    auto bubble = std::make_shared<TPSBubble>(customer);
    const bool isDouble = TPSCustomer::TakesDoubleBubble(*customer);
    // No empty template is dressed onto a bubble.
    if (auto* look = dynamic_cast<TPSBubble*>(GetBubbleTemplate(isDouble ? 1 : 0).get()))
        bubble->CopyFromTemplate(*look);
    bubble->SetCustomer(customer);
    bubble->LoadImages();
    bubble->RefreshItems();
    customer->SetBubble(bubble);
    return bubble;
}

namespace {

uint64_t Pair(uint32_t low, uint32_t high) { return static_cast<uint64_t>(high) << 32 | low; }

uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint32_t Bits(int value) { return static_cast<uint32_t>(value); }

// An object's part of a layout: where it stands and is drawn, its picture's size, its
// mirroring, layer and scale.
void PrintObject(const ImageObject* object, std::vector<uint64_t>& print)
{
    print.push_back(reinterpret_cast<uintptr_t>(object));
    if (!object)
        return;
    auto& shown = const_cast<ImageObject&>(*object);
    print.push_back(Pair(Bits(object->GetXF()), Bits(object->GetYF())));
    print.push_back(Pair(Bits(object->mDrawX), Bits(object->mDrawY)));
    print.push_back(Pair(Bits(object->mDrawWidth), Bits(object->mDrawHeight)));
    print.push_back(Pair(Bits(shown.GetImageWidth()), Bits(shown.GetImageHeight())));
    print.push_back(Pair(Bits(object->mSceneLayer), Bits(object->mScale)));
    print.push_back(object->GetFlip());
}

} // namespace

void TPSCustomerManager::PrintSpotLists(std::vector<uint64_t>& print) const
{
    print.clear();
    for (const SpotList* spots : {&mCustomerSpots, &mDoubleCustomerSpots, &mBubbleSpots, &mMoneySpots, &mBoxSpots}) {
        print.push_back(spots->size());
        print.push_back(spots->empty() ? 0 : reinterpret_cast<uintptr_t>(spots->front().get()));
    }
}

void TPSCustomerManager::PrintSeat(Customer& customer, std::vector<uint64_t>& print)
{
    print.clear();
    print.push_back(Bits(customer.GetSeatIndex()));
    PrintObject(&customer, print);
    if (const CustomerPtr& child = customer.GetChildCustomer()) {
        print.push_back(Bits(child->GetSeatIndex()));
        PrintObject(child.get(), print);
    } else {
        print.push_back(0);
    }
    const BubblePtr bubble = customer.GetBubble();
    PrintObject(bubble.get(), print);
    // Nearly every bubble here is a plain TPSBubble: its type is compared before a cast.
    const TPSBubble* tps = nullptr;
    if (const Bubble* shown = bubble.get())
        tps = typeid(*shown) == typeid(TPSBubble) ? static_cast<const TPSBubble*>(shown)
                                                  : dynamic_cast<const TPSBubble*>(shown);
    if (tps) {
        print.push_back(tps->GetProducts().size());
        // A cake is centred on its picture's visible pixels, which a redraw changes.
        for (const auto& product : tps->GetProducts()) {
            PrintObject(product.get(), print);
            Image* picture = product ? product->GetCurrentImage() : nullptr;
            const MemoryImage* memory = picture ? picture->AsMemoryImage() : nullptr;
            print.push_back(reinterpret_cast<uintptr_t>(picture));
            print.push_back(Bits(memory ? memory->mBitsChangedCount : 0));
        }
    }
    PrintObject(customer.GetMoneyPile().get(), print);
    // The ice stands by the seat and its picture, and places its stars when it is on.
    for (const Customer* iced : {&customer, customer.GetChildCustomer().get()}) {
        const Ice* ice = iced ? iced->GetIce().get() : nullptr;
        print.push_back(reinterpret_cast<uintptr_t>(ice));
        if (ice) {
            print.push_back(Pair(Bits(ice->GetPosition().mX), Bits(ice->GetPosition().mY)));
            print.push_back(ice->IsActive());
        }
    }
}

void TPSCustomerManager::ArrangeCustomers()
{
    if (ArrangementHeld())
        return;
    // The scene takes every placed object at the end of the pass, in the order they were
    // placed, and moves only those a re-add would move: most layouts change no order.
    std::vector<std::pair<std::shared_ptr<ImageObject>, int>> placed;
    placed.reserve(5 * mCustomers.size());
    // Most arrangements follow a change of animation that leaves every seat as it was:
    // only the seats whose values changed since their last layout are laid out again.
    PrintSpotLists(mPrint);
    const bool sameSpots = mPrint == mArrangedSpots;
    if (!sameSpots)
        mArrangedSpots = mPrint;
    // Copies: a behaviour told of the new seats may change the list.
    const std::vector<CustomerPtr> customers(mCustomers.begin(), mCustomers.end());
    mArrangedSeats.resize(customers.size());
    // The spot lists, asked for once; their spots are read without a share of each.
    const SpotList* lists[] = {&GetSpots(SPOT_CUSTOMER), &GetSpots(SPOT_DOUBLE_CUSTOMER), &GetSpots(SPOT_BUBBLE),
        &GetSpots(SPOT_MONEY), &GetSpots(SPOT_BOX)};
    const auto spotAt = [&lists](int kind, size_t seat) -> const WorkSpot* {
        const SpotList& spots = *lists[kind];
        return seat < spots.size() ? spots[seat].get() : nullptr;
    };
    for (size_t entry = 0; entry < customers.size(); ++entry) {
        const CustomerPtr& customer = customers[entry];
        // The records are looked up by index each time: a behaviour told of the seats
        // may have the seats arranged again, and the table resized, within this pass.
        if (!customer || customer->mDragging) {
            if (entry < mArrangedSeats.size())
                mArrangedSeats[entry].clear();
            continue;
        }
        PrintSeat(*customer, mPrint);
        const bool layOut = !sameSpots || entry >= mArrangedSeats.size() || mPrint != mArrangedSeats[entry];
        const CustomerPtr child = customer->GetChildCustomer();
        const int seatIndex = customer->GetSeatIndex();
        const size_t seat = seatIndex >= 0 ? static_cast<size_t>(seatIndex) : mCustomerSpots.size();
        if (const WorkSpot* spot = spotAt(SPOT_CUSTOMER, seat)) {
            if (layOut)
                SeatOnSpot(*customer, *spot);
            placed.emplace_back(customer, spot->layer);
        }
        if (const BubblePtr bubble = customer->GetBubble())
            if (const WorkSpot* spot = spotAt(SPOT_BUBBLE, seat)) {
                if (layOut) {
                    if (child)
                        bubble->SetPositionF(static_cast<float>(spot->secondPosition.mX), static_cast<float>(spot->secondPosition.mY), true);
                    else
                        bubble->SetPositionF(static_cast<float>(spot->position.mX), static_cast<float>(spot->position.mY), true);
                    bubble->SetFlip(spot->flip);
                }
                bubble->AttachHearts();
                placed.emplace_back(bubble, spot->layer);
                if (layOut) {
                    bubble->LayoutItems();
                    bubble->CentreCakes();
                }
            }
        if (child) {
            if (layOut)
                child->SetSeatIndex(seatIndex);
            if (const WorkSpot* spot = spotAt(SPOT_DOUBLE_CUSTOMER, seat)) {
                if (layOut)
                    SeatOnSpot(*child, *spot);
                placed.emplace_back(child, spot->layer);
            }
        }
        if (const auto& money = customer->GetMoneyPile())
            if (const WorkSpot* spot = spotAt(SPOT_MONEY, seat)) {
                if (layOut) {
                    PositionOnSpot(*money, *spot);
                    if (const WorkSpot* bubbleSpot = spotAt(SPOT_BUBBLE, seat))
                        money->SetFlip(bubbleSpot->flip);
                }
                placed.emplace_back(money, spot->layer);
            }
        // The box places its contents whenever it is placed: it is laid out every time.
        if (const auto& box = customer->GetBox())
            if (const WorkSpot* spot = spotAt(SPOT_BOX, seat)) {
                box->SetXF(spot->position.mX - box->GetImageWidth() * 0.5f);
                box->SetYF(static_cast<float>(spot->position.mY - box->GetImageHeight()));
                box->SetFlip(spot->flip);
                box->SetPositionF(static_cast<float>(box->GetX()), static_cast<float>(box->GetY()), true);
                placed.emplace_back(box, spot->layer);
            }
        // Noted before the behaviours look: a seat they change reads as changed next time.
        if (layOut && entry < mArrangedSeats.size())
            PrintSeat(*customer, mArrangedSeats[entry]);
        // Behaviours that follow the seats (the Fireman, the Disliker) look again.
        customer->NotifyUniqueData();
    }
    AddAllToScene(placed);
    // Grabbers and freezers choose their targets among the new neighbours.
    for (const CustomerPtr& customer : CustomerList(mCustomers))
        if (customer)
            customer->TriggerGrabbersAndFreezers();
}

bool TPSCustomerManager::MoveCustomerToSeat(const CustomerPtr& customer, int seat)
{
    if (!customer || customer->IsLockExempt() || customer->IsOrderComplete())
        return false;
    if (seat < 0 || static_cast<size_t>(seat) >= mCustomers.size()) {
        OutputDebugStrF(L"customer \"%ls\": seat %d is not in the seat table; not moved\n",
            customer->GetTemplateName().c_str(), seat);
        return false;
    }
    int from = customer->GetSeatIndex();
    if (from < 0 || static_cast<size_t>(from) >= mCustomers.size() || mCustomers[from] != customer) {
        auto it = std::find(mCustomers.begin(), mCustomers.end(), customer);
        if (it == mCustomers.end()) {
            OutputDebugStrF(L"customer \"%ls\": not seated; not moved\n", customer->GetTemplateName().c_str());
            return false;
        }
        from = static_cast<int>(it - mCustomers.begin());
    }
    const CustomerPtr occupant = mCustomers[seat];
    if (occupant != customer) {
        mCustomers[from] = occupant;
        if (occupant)
            occupant->SetSeatIndex(from);
        mCustomers[seat] = customer;
        customer->SetSeatIndex(seat);
    }
    RequestArrange();
    if (const BubblePtr bubble = customer->GetBubble())
        bubble->CentreCakes();
    customer->QueryEvent11();
    if (occupant && occupant != customer) {
        if (occupant->GetState() == STATE_GONE) {
            occupant->Customer::TakeMoney();
        } else {
            if (const BubblePtr bubble = occupant->GetBubble())
                bubble->CentreCakes();
            occupant->QueryEvent11();
        }
    }
    return true;
}

bool TPSCustomerManager::ForgetCustomer(const Customer* customer)
{
    auto it = FindEntry(customer);
    if (it == mCustomers.end())
        return false;
    it->reset();
    CountSeatFreed();
    return true;
}

// ---- orders ----

std::shared_ptr<BakeryProduct> PickDisplayStandProduct(int chance)
{
    CustomerOrderHost* equipment = GetCustomerOrderHost();
    if (!equipment)
        return nullptr;
    for (const std::shared_ptr<StandTray>& tray : equipment->GetDisplayStandTrays()) {
        if (!tray || tray->IsProductReserved())
            continue;
        std::shared_ptr<BakeryProduct> copy = tray->CopyProduct();
        if (!copy || copy->IsEmpty() || WStringToLower(copy->GetTopComponent().second) == L"cake")
            continue;
        if (GameRand() % 100 <= chance) {
            tray->ReserveProduct();
            return copy;
        }
    }
    return nullptr;
}

std::shared_ptr<BakeryProduct> BuildOrderCake(const std::wstring& templateName, const OfferedComponents& offered)
{
    const BakeryProductTemplateLoader& loader = GetBakeryProductTemplateLoader();
    if (const BakeryProductTemplate* recipe = loader.GetTemplate(templateName)) {
        auto product =
            std::make_shared<BakeryProduct>(GetBakeryProductConfiguration().GetLayout(recipe->definition));
        // Drawn once, below, when every component is on.
        product->HoldRedraw(true);
        std::wstring fallbackKind, fallbackName;
        for (const auto& [kind, preferred] : recipe->entries) {
            const std::wstring k = WStringToLower(kind), p = WStringToLower(preferred);
            auto found = offered.find(k);
            if (found == offered.end())
                continue;
            std::vector<std::wstring> candidates;
            for (const std::wstring& name : found->second)
                candidates.push_back(WStringToLower(name));
            fallbackKind = k;
            bool done = false;
            size_t pick = 0;
            if (!p.empty() && !candidates.empty()
                && std::find(candidates.begin(), candidates.end(), p) != candidates.end()) {
                product->AddComponent(ComponentPair(kind, p));
                done = true;
            } else if (!candidates.empty()) {
                pick = static_cast<size_t>(GameRand()) % candidates.size();
            }
            for (size_t i = 0; i < candidates.size(); ++i) {
                fallbackName = candidates[i];
                if (!done && ((p.empty() && i == pick) || candidates[i] == p)) {
                    product->AddComponent(ComponentPair(kind, candidates[i]));
                    done = true;
                }
            }
        }
        if (product->IsEmpty())
            product->AddComponent(ComponentPair(fallbackKind, fallbackName));
        product->HoldRedraw(false);
        if (!product->IsEmpty()) {
            product->RedrawLayers();
            return product;
        }
    }
    const std::wstring& fallback = loader.GetDefaultTemplate();
    if (fallback.empty())
        return nullptr;
    if (ProductManager* products = GetProductManager())
        return products->CreateBakeryProduct(fallback);
    return std::make_shared<BakeryProduct>(fallback);
}

void TPSCustomerManager::MakeOrder(const CustomerPrototypePtr& prototype, const CustomerPtr& customer)
{
    auto* tps = dynamic_cast<TPSCustomer*>(customer.get());
    if (!prototype || !tps)
        return;
    CustomerOrderHost* equipment = GetCustomerOrderHost();
    const bool station = equipment && equipment->HasMiraStation();
    const OfferedComponents offered = equipment ? equipment->GetOfferedComponents(true) : OfferedComponents();
    int chance = gDCWatcherQuery && gDCWatcherQuery(*customer) ? 101 : 20;
    CustomerSceneHost* scene = GetCustomerSceneHost();
    if (scene && scene->HasActiveScreen() && scene->IsTutorialActive())
        chance = -1;
    if (gCopyOrderQuery && gCopyOrderQuery(*customer))
        chance = -1;
    const auto& orders = prototype->GetOrders();
    const auto& specials = prototype->GetSpecialOrderIds();
    for (size_t i = 0; i < orders.size(); ++i) {
        TPSCustomer::TpsOrderPart items;
        for (size_t j = 0; j < orders[i].size(); ++j) {
            const std::wstring& name = orders[i][j];
            std::shared_ptr<BakeryProduct> product = PickDisplayStandProduct(chance);
            if (!product)
                product = BuildOrderCake(name, offered);
            if (!product) {
                OutputDebugStrF(L"customer \"%ls\": order item \"%ls\" gives no product (no such template and no "
                                L"default); skipped\n",
                    prototype->GetName().c_str(), name.c_str());
                continue;
            }
            product->SetProductName(name);
            const std::wstring special = i < specials.size() && j < specials[i].size() ? specials[i][j] : L"";
            if (station && !special.empty())
                if (std::shared_ptr<SpecialCakeDecoration> order = equipment->FindSpecialOrder(special)) {
                    product->SetName(special);
                    if (equipment->AdjustDecorationName(*order))
                        product->Apply(order.get());
                }
            items.push_back(product);
        }
        tps->AppendOrderPart(items);
    }
}

// ---- behaviours ----

void TPSCustomerManager::RebuildMutatedOrder(Customer* customer)
{
    auto* tps = dynamic_cast<TPSCustomer*>(customer);
    if (!tps)
        return;
    CustomerOrderHost* equipment = GetCustomerOrderHost();
    const OfferedComponents offered = equipment ? equipment->GetOfferedComponents(true) : OfferedComponents();
    // The new kind orders one cake of the first entry's bakery template, composed anew.
    const auto rebuild = [&offered](const TPSCustomer::TpsOrderPart& old) {
        TPSCustomer::TpsOrderPart items;
        if (old.empty() || !old.front())
            return items;
        const std::wstring name = old.front()->GetProductName();
        if (std::shared_ptr<BakeryProduct> product = BuildOrderCake(name, offered)) {
            product->SetProductName(name);
            items.push_back(product);
        }
        return items;
    };
    auto* child = dynamic_cast<TPSCustomer*>(tps->GetChildCustomer().get());
    const TPSCustomer::TpsOrderPart own = rebuild(tps->GetFrontOrderPart());
    const TPSCustomer::TpsOrderPart childOwn = child ? rebuild(child->GetFrontOrderPart()) : TPSCustomer::TpsOrderPart();
    tps->ClearOrder();
    tps->AppendOrderPart(own);
    if (child) {
        child->ClearOrder();
        child->AppendOrderPart(childOwn);
    }
    if (const BubblePtr& bubble = tps->GetBubble())
        bubble->RefreshItems();
}

void TPSCustomerManager::RefreshCustomerBubble(Customer* customer)
{
    if (auto* tps = dynamic_cast<TPSCustomer*>(customer))
        tps->RefreshBubble();
}

} // namespace Brio
