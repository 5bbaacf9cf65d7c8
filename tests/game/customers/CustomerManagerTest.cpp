// The customer managers: the update chain and its flags, commands, the arrival
// schedule, seats and capacity, moves, leaving and removal, neighbours and upgrades.
#include "game/customers/CustomerManager.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/FPSCustomer.h"
#include "game/customers/effects/Ice.h"
#include "tests/game/customers/ManagerTestSupport.h"

#include <utility>
#include <gtest/gtest.h>

#include <fstream>
#include <filesystem>
#include <atomic>
#include <thread>
#include <unistd.h>

namespace Brio {
namespace {

using testing_customers::ManagerFixture;
using testing_customers::Prototype;
using testing_customers::SixSeatLayout;

class ManagerTest : public ::testing::Test, public ManagerFixture
{
protected:
    // Updates until the seated count changes; the number of updates taken, or -1.
    int StepsUntilCount(unsigned count, int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (manager.GetCustomerCount() == count)
                return i;
        }
        return -1;
    }
};

std::string Girl(float delta, const std::string& extra = "")
{
    return "<Customer name='Girl' difficulty='-1' deltaTime='" + std::to_string(delta) + "' " + extra +
        "><Orders><x/></Orders></Customer>";
}

// ---- the update chain ----

TEST_F(ManagerTest, TheUpdateChainFollowsTheActiveAndStartedFlags)
{
    struct Case
    {
        bool active, started;
        bool clockRuns, deferredRuns, leaversGo, arranged;
    };
    const Case cases[] = {
        {false, false, false, false, false, false},
        {false, true, false, false, false, false},
        {true, false, false, true, true, true},
        {true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.active) + std::to_string(c.started));
        OpenDay({Prototype(Girl(100.0f))});
        CustomerPtr leaver = Seat();
        CustomerPtr other = Seat();
        ASSERT_TRUE(leaver && other);
        Step(); // the placement's own arrangement and animations
        ASSERT_TRUE(manager.CustomerLeaves(leaver.get()));
        other->SetState(STATE_UPSET, false);
        auto* tps = dynamic_cast<TPSCustomer*>(other.get());
        tps->SetPositionF(0, 0);
        manager.RequestArrange();
        c.active ? manager.Activate(false) : manager.Deactivate();
        c.started ? manager.Start() : manager.Stop();
        const float clock = manager.GetArrivalClock();
        Step();
        EXPECT_EQ(manager.GetArrivalClock() > clock, c.clockRuns);
        EXPECT_EQ(manager.GetLeaving().empty(), c.leaversGo);
        EXPECT_EQ(manager.HasCustomerAt(static_cast<size_t>(leaver->GetSeatIndex())), !c.leaversGo);
        EXPECT_EQ(manager.IsArrangeRequested(), !c.arranged);
        EXPECT_EQ(other->GetXF() != 0.0f, c.arranged);
        manager.ClearCustomers();
    }
}

TEST_F(ManagerTest, CommandsSelectAndLoadWithinTheDataFolder)
{
    TPSCustomerManager& singleton = GetTPSCustomerManager();
    manager.RegisterCommands();
    SetCustomerManager(nullptr);
    GetCommandListener().ExecuteCommands(L"select_customer_manager(TpsShop)");
    EXPECT_EQ(GetCustomerManager(), &singleton);
    SetCustomerManager(&manager);
    GetCommandListener().ExecuteCommands(L"select_customer_manager(fpsshop)");
    EXPECT_EQ(GetCustomerManager(), &manager) << "another name keeps the current manager";

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "custmgr_cmd";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "good.xml") << "<Bubble><FoodPositions><FoodPosition x='1' y='2'/></FoodPositions></Bubble>";
    std::ofstream(folder / "broken.xml") << "<Bubble><oops";
    const std::wstring good = (folder / "good.xml").wstring();
    // Absolute and climbing paths are refused before anything is read.
    GetCommandListener().ExecuteCommands(L"load_single_bubble(" + good + L")");
    EXPECT_EQ(manager.GetBubbleTemplate(0), nullptr);
    GetCommandListener().ExecuteCommands(L"load_single_bubble(../x.xml)");
    EXPECT_EQ(manager.GetBubbleTemplate(0), nullptr);

    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    GetCommandListener().ExecuteCommands(L"load_single_bubble(good.xml)");
    BubblePtr loaded = manager.GetBubbleTemplate(0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetFoodPositionCount(), 1u);
    GetCommandListener().ExecuteCommands(L"load_single_bubble(broken.xml)");
    EXPECT_EQ(manager.GetBubbleTemplate(0), loaded) << "a failed load keeps the old template";
    GetCommandListener().ExecuteCommands(L"load_single_bubble()");
    EXPECT_EQ(manager.GetBubbleTemplate(0), loaded);
    EXPECT_EQ(manager.GetBubbleTemplate(1), nullptr);
    manager.SetBubbleTemplate(nullptr, 2);
    EXPECT_EQ(manager.GetBubbleTemplate(2), nullptr);
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(folder);
    manager.UnregisterCommands();
    singleton.UnregisterCommands();
}

// ---- arrivals ----

TEST_F(ManagerTest, ArrivalsComeOnTheirScheduleOnePerStep)
{
    OpenDay({Prototype(Girl(5.0f)), Prototype(Girl(0.0f)), Prototype(Girl(3.0f))});
    const int first = StepsUntilCount(1, 1000);
    EXPECT_GE(first, 500);
    EXPECT_LE(first, 501);
    EXPECT_EQ(StepsUntilCount(2, 10), 1) << "the second due at 5 comes one step later";
    const int third = StepsUntilCount(3, 1000);
    EXPECT_NEAR(first + 1 + third, 800, 1);
    // Numbers follow the schedule; the seat is chosen at random.
    std::vector<int> numbers;
    for (const CustomerPtr& c : manager.GetCustomers())
        if (c)
            numbers.push_back(c->GetSeatNumber());
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
}

TEST_F(ManagerTest, LoopingRestartsTheScheduleAndNumbersRunOn)
{
    OpenDay({Prototype(Girl(0.5f)), Prototype(Girl(0.5f))});
    manager.SetLoopArrivals(true);
    EXPECT_TRUE(manager.GetLoopArrivals());
    Step(250);
    std::vector<int> numbers;
    for (const CustomerPtr& c : manager.GetCustomers())
        if (c)
            numbers.push_back(c->GetSeatNumber());
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3})) << "a restart never repeats a number";

    manager.ClearArrivals();
    manager.SetLoopArrivals(true);
    EXPECT_FALSE(manager.GetLoopArrivals()) << "an empty schedule never loops";
}

// Once the last guest of a looping day is in, the sublevel is read again: the next
// round follows on the same clock and the day's counts stay. A sublevel that gives no
// guest then leaves the old round to be repeated as it was.
TEST_F(ManagerTest, ALoopingDayReadsItsSublevelAgainOnTheSameClockAndKeepsItsCounts)
{
    OpenDay({Prototype(Girl(0.5f)), Prototype(Girl(0.5f))});
    manager.SetLoopArrivals(true);
    manager.CountServedLeaver();
    Step(120);
    EXPECT_EQ(manager.GetArrivalTimes(), (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(manager.GetArrivalIndex(), 0);
    EXPECT_GT(manager.GetArrivalClock(), 1.1f) << "the clock ran on";
    EXPECT_EQ(manager.GetServedLeavers(), 1);

    sublevel.present = false;
    Step(100);
    EXPECT_EQ(manager.GetArrivalTimes(), (std::vector<float>{1.5f, 2.0f})) << "the round is kept";
    EXPECT_EQ(manager.GetCustomerCount(), 4u);
    Step(160);
    EXPECT_EQ(manager.GetCustomerCount(), 5u) << "and comes again";
}

TEST_F(ManagerTest, ANewDaysScheduleStartsItsLeaveCountsAtZero)
{
    manager.CountServedLeaver();
    manager.CountServedLeaver();
    manager.CountUnservedLeaver();
    OpenDay({Prototype(Girl(1.0f))});
    EXPECT_EQ(manager.GetServedLeavers(), 0);
    EXPECT_EQ(manager.GetUnservedLeavers(), 0);
}

TEST_F(ManagerTest, PhoneCustomersNeedAPhone)
{
    auto phone = Prototype("<Customer name='Boy' difficulty='-1' deltaTime='1'><Phone/></Customer>");
    ASSERT_TRUE(manager.IsPhonePrototype(phone));
    sublevel.sublevel.prototypes = {Prototype(Girl(1.0f)), phone, Prototype(Girl(2.0f))};
    manager.StartCurrentSublevel();
    EXPECT_EQ(manager.GetArrivalTimes(), (std::vector<float>{1.0f, 3.0f})) << "no phone: left out with its delta";
    orders.phone = true;
    manager.StartCurrentSublevel();
    EXPECT_EQ(manager.GetArrivalTimes(), (std::vector<float>{1.0f, 2.0f, 4.0f}));
    manager.Activate(true);
    manager.Start();
    Step(450);
    EXPECT_EQ(orders.phoneCalls.size(), 1u);
    EXPECT_EQ(manager.GetCustomerCount(), 2u);
}

TEST_F(ManagerTest, ABadCustomerIsNotMadeAndTheScheduleGoesOn)
{
    EXPECT_EQ(manager.MakeCustomer(L"nobody", -1), nullptr);
    EXPECT_EQ(manager.MakeCustomer(L"girl", 7), nullptr) << "unknown difficulty";
    CustomerPtr plain = manager.MakeCustomer(L"GIRL", -1);
    CustomerPtr harder = manager.MakeCustomer(L"girl", 1);
    ASSERT_TRUE(plain && harder);
    EXPECT_EQ(plain->GetHearts(), 4);
    EXPECT_EQ(harder->GetHearts(), 5);
    OpenDay({Prototype("<Customer name='nobody' deltaTime='0.1'/>"), Prototype(Girl(0.1f))});
    Step(30);
    EXPECT_EQ(manager.GetArrivalIndex(), 2);
    EXPECT_EQ(manager.GetCustomerCount(), 1u);
}

// ---- seats and capacity ----

TEST_F(ManagerTest, AFullBakeryStopsTheClockUntilASeatFrees)
{
    scene.spots = SixSeatLayout(4);
    OpenDay({Prototype(Girl(0.1f)), Prototype(Girl(0.1f)), Prototype(Girl(0.1f)), Prototype(Girl(0.1f)),
        Prototype(Girl(0.1f))});
    Step(60);
    ASSERT_EQ(manager.GetCustomerCount(), 4u);
    EXPECT_TRUE(manager.IsWaiting());
    const float stopped = manager.GetArrivalClock();
    Step(50);
    EXPECT_EQ(manager.GetArrivalClock(), stopped);
    ASSERT_TRUE(manager.RemoveSharedCustomer(manager.GetCustomerAt(0) ? manager.GetCustomerAt(0)
                                                                      : std::as_const(manager).GetCustomers()[1]));
    EXPECT_FALSE(manager.IsWaiting());
    Step();
    EXPECT_EQ(manager.GetCustomerCount(), 4u) << "the late one comes at once";
}

TEST_F(ManagerTest, AtMostTheMaximumIsSeated)
{
    OpenDay({Prototype(Girl(0.1f)), Prototype(Girl(0.1f)), Prototype(Girl(0.1f))}, 2);
    Step(100);
    EXPECT_EQ(manager.GetCustomerCount(), 2u);
}

TEST_F(ManagerTest, SpecialPositionIsUsedOnlyWhenInRangeAndFree)
{
    manager.Activate(true);
    CustomerPtr first = Seat(L"Girl", 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetSeatIndex(), 2);
    CustomerPtr taken = Seat(L"Girl", 2);
    ASSERT_TRUE(taken);
    EXPECT_NE(taken->GetSeatIndex(), 2) << "a taken special seat gives a random free one";
    CustomerPtr outside = Seat(L"Girl", 9);
    ASSERT_TRUE(outside);
    EXPECT_LT(outside->GetSeatIndex(), 6);
    EXPECT_EQ(manager.GetCustomerCount(), 3u);
    for (int seat = 0; seat < 6; ++seat) {
        CustomerPtr at = std::as_const(manager).GetCustomers()[static_cast<size_t>(seat)];
        if (at) {
            EXPECT_EQ(at->GetSeatIndex(), seat);
        }
    }
}

TEST_F(ManagerTest, SeatWritesAfterClearingWaitForTheNextActivation)
{
    manager.Activate(true);
    manager.ClearCustomers();
    EXPECT_EQ(manager.GetFreeSeats(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Seat(L"Girl", 2), nullptr) << "no entry to write to";
    EXPECT_EQ(Seat(), nullptr);
    EXPECT_EQ(manager.GetCustomerCount(), 0u);
    manager.Activate(true);
    EXPECT_TRUE(Seat());
}

TEST_F(ManagerTest, SeatLookupsAreBoundedByTheSeatTable)
{
    manager.Activate(true);
    ASSERT_TRUE(Seat(L"Girl", 3));
    EXPECT_TRUE(manager.HasCustomerAt(3)) << "seat 3 of five is found with one seated";
    EXPECT_FALSE(manager.HasCustomerAt(2));
    EXPECT_FALSE(manager.HasCustomerAt(6));
    EXPECT_FALSE(manager.IsWaitingAt(3)) << "no menu yet";
    bool matched = true;
    EXPECT_FALSE(manager.OfferFoodAt(nullptr, 3, matched));
    EXPECT_FALSE(matched);
    EXPECT_FALSE(manager.OfferFoodAt(nullptr, 40, matched));
    EXPECT_FALSE(manager.OfferFoodAt(nullptr, -1, matched));
}

TEST_F(ManagerTest, AFrozenCustomersIceGoesWithItToItsNewSeat)
{
    manager.Activate(true);
    CustomerPtr a = Seat(L"Girl", 0), b = Seat(L"Boy", 1);
    ASSERT_TRUE(a && b);
    dynamic_cast<TPSCustomer*>(a.get())->AppendOrderPart({std::make_shared<BakeryProduct>()});
    dynamic_cast<TPSCustomer*>(b.get())->AppendOrderPart({std::make_shared<BakeryProduct>()});
    images.images[L"ICE"] = testing_food::CelImage(30, 30);
    testing_food::TempFile file("ice.xml", "<Ice timeToFreazing=\"0.5\" timeToUnfreaze=\"3.0\" imageID=\"ICE\"/>");
    auto ice = std::make_shared<Ice>();
    ASSERT_TRUE(ice->Load(file.WPath()));
    a->CreateIce(ice);
    a->Freeze();
    manager.ArrangeCustomers();
    const IntPoint before = a->GetIce()->GetPosition();
    ASSERT_TRUE(manager.MoveCustomerToSeat(a, 4));
    manager.ArrangeCustomers();
    // The ice stands over seat 4's spot now (150 to the right per seat), not over the old seat.
    EXPECT_EQ(a->GetIce()->GetPosition().mX - before.mX, 4 * 150);
    EXPECT_EQ(a->GetIce()->GetPosition().mY, before.mY);
}

TEST_F(ManagerTest, MovesBetweenSeats)
{
    manager.Activate(true);
    CustomerPtr a = Seat(L"Girl", 0), b = Seat(L"Boy", 1);
    ASSERT_TRUE(a && b);
    auto* ta = dynamic_cast<TPSCustomer*>(a.get());
    ta->AppendOrderPart({std::make_shared<BakeryProduct>()});
    dynamic_cast<TPSCustomer*>(b.get())->AppendOrderPart({std::make_shared<BakeryProduct>()});
    const auto seats = [this] {
        std::vector<std::wstring> names;
        for (const CustomerPtr& c : std::as_const(manager).GetCustomers())
            names.push_back(c ? c->GetTemplateName() : L"-");
        return names;
    };
    EXPECT_TRUE(manager.MoveCustomerToSeat(a, 4));
    EXPECT_EQ(seats(), (std::vector<std::wstring>{L"-", L"Boy", L"-", L"-", L"Girl", L"-"}));
    EXPECT_TRUE(manager.MoveCustomerToSeat(a, 1));
    EXPECT_EQ(seats(), (std::vector<std::wstring>{L"-", L"Girl", L"-", L"-", L"Boy", L"-"}));
    EXPECT_EQ(b->GetSeatIndex(), 4);
    manager.ClearArrangeRequest();
    EXPECT_TRUE(manager.MoveCustomerToSeat(a, 1));
    EXPECT_TRUE(manager.IsArrangeRequested()) << "its own seat still asks for an arrangement";
    EXPECT_FALSE(manager.MoveCustomerToSeat(a, 6)) << "out of range";
    EXPECT_FALSE(manager.MoveCustomerToSeat(a, -1));

    // A pile waiting on the target seat is collected.
    b->LeaveMoney(5.0f, 1.0f);
    b->SetState(STATE_GONE, false);
    commands.Take();
    EXPECT_TRUE(manager.MoveCustomerToSeat(a, 4));
    EXPECT_EQ(manager.GetLeaving().size(), 1u);
    EXPECT_EQ(manager.GetLeaving().front(), b);

    a->SetLockExempt(true);
    EXPECT_FALSE(manager.MoveCustomerToSeat(a, 0));
}

TEST_F(ManagerTest, LeavingCountsOnlyWhoJoinsTheListAndRemovalTakesEverythingOff)
{
    manager.Activate(true);
    CustomerManager::GetBoxTemplate() = std::make_shared<Box>();
    CustomerPtr c = Seat();
    ASSERT_TRUE(c);
    c->LeaveMoney(5.0f, 1.0f);
    manager.ArrangeCustomers();
    manager.ArrangeCustomers();
    ASSERT_TRUE(scene.Holds(c.get())) << "arranging twice re-layers, never adds twice";
    ASSERT_TRUE(scene.Holds(c->GetBubble().get()));
    ASSERT_TRUE(scene.Holds(c->GetMoneyPile().get()));
    ImageObject* box = c->GetBox().get();
    ASSERT_TRUE(box && scene.Holds(box));
    EXPECT_EQ(scene.scene.GetCount(), 4u);

    EXPECT_TRUE(manager.CustomerLeaves(c.get()));
    EXPECT_FALSE(manager.CustomerLeaves(c.get()));
    Customer stranger;
    EXPECT_FALSE(manager.CustomerLeaves(&stranger));
    EXPECT_EQ(manager.GetServedLeavers() + manager.GetUnservedLeavers(), 1);
    EXPECT_FALSE(manager.IsSharedCustomerAvailable(c));
    EXPECT_FALSE(c->GetAllowClick());
    Step();
    EXPECT_EQ(scene.scene.GetCount(), 0u) << "the box leaves with its customer";
    EXPECT_EQ(manager.GetCustomerCount(), 0u);
    EXPECT_EQ(scene.purged, (std::vector<std::wstring>{L"Customers"}));
    EXPECT_EQ(commands.Take().back(), L"tutorial_notify(customer_leaves)");
}

TEST_F(ManagerTest, BaseQueueDropsPlacedCustomers)
{
    class LineManager : public CustomerManager
    {
    public:
        void ArrangeCustomers() override {}
    } line;
    SetCustomerManager(&line);
    line.SetupWorkSpots(L"");
    line.Activate();
    auto one = line.MakeCustomer(L"girl", -1), two = line.MakeCustomer(L"boy", -1);
    EXPECT_TRUE(line.EnqueueCustomer(one));
    EXPECT_FALSE(line.EnqueueCustomer(one));
    EXPECT_TRUE(line.EnqueueCustomer(two));
    line.Update();
    line.Update();
    EXPECT_TRUE(line.GetArrivalQueue().empty());
    EXPECT_EQ(line.GetCustomerCount(), 2u) << "each placed once";
    // Neighbours in a line: at 0, last and alone.
    auto three = line.MakeCustomer(L"girl", -1);
    line.PlaceCustomer(three);
    EXPECT_EQ(line.GetNeighboursAt(0), (CustomerManager::CustomerList{two}));
    EXPECT_EQ(line.GetNeighboursAt(2), (CustomerManager::CustomerList{two}));
    EXPECT_EQ(line.GetNeighboursAt(1), (CustomerManager::CustomerList{one, three}));
    line.ForgetCustomer(two.get());
    line.ForgetCustomer(three.get());
    EXPECT_TRUE(line.GetNeighboursAt(0).empty());
    SetCustomerManager(&manager);
}

TEST_F(ManagerTest, SeatNeighboursFollowTheLayout)
{
    manager.Activate(true);
    CustomerPtr a = Seat(L"Girl", 0), b = Seat(L"Boy", 1), last = Seat(L"Girl", 5);
    EXPECT_EQ(manager.GetNeighboursAt(0), (CustomerManager::CustomerList{b}));
    EXPECT_EQ(manager.GetNeighboursAt(5), (CustomerManager::CustomerList{nullptr})) << "a free seat stays in";
    EXPECT_EQ(std::as_const(manager).GetNeighbours(b.get()), (CustomerManager::CustomerList{a, nullptr}));
    EXPECT_EQ(manager.GetNeighbours(b.get()), (std::vector<CustomerPtr>{a})) << "behaviours see seated neighbours only";
    EXPECT_TRUE(manager.GetNeighboursAt(6).empty());
}

TEST_F(ManagerTest, UpgradesRaiseTipsAndPatience)
{
    struct Case
    {
        std::vector<std::wstring> tips, patience;
        float tip, heartRate;
    };
    const Case cases[] = {
        {{L"2", L"3"}, {}, 6.5f, 100.0f},
        {{L"-4", L"1"}, {L"", L"5"}, 1.5f, 105.0f},
        {{}, {L"0"}, 1.5f, 100.0f},
    };
    manager.Activate(true);
    for (const Case& c : cases) {
        scene.upgrades = {{L"tipsplus", c.tips}, {L"patienceplus", c.patience}};
        CustomerPtr customer = manager.MakeCustomerFromPrototype(Prototype(Girl(0.0f)));
        ASSERT_TRUE(customer);
        EXPECT_FLOAT_EQ(customer->GetProperties()->tip, c.tip);
        EXPECT_FLOAT_EQ(customer->GetProperties()->heartRate, c.heartRate);
    }
}

TEST_F(ManagerTest, SpreadingAReactionReachesEveryOtherCustomer)
{
    manager.Activate(true);
    CustomerPtr a = Seat(L"Girl", 0), b = Seat(L"Boy", 1);
    CustomerProperties p = *a->GetProperties();
    p.reactions[REACTION_INTERACTION] = -1;
    a->SetProperties(p);
    manager.SpreadReaction(a.get());
    EXPECT_EQ(a->GetHearts(), 4);
    EXPECT_EQ(b->GetHearts(), 3);
}

TEST_F(ManagerTest, DeferredAnimationsKeepTheirCustomersAlive)
{
    manager.Activate(true);
    std::weak_ptr<Customer> watch;
    {
        CustomerPtr c = Seat();
        ASSERT_TRUE(c);
        watch = c;
        c->SetState(STATE_UPSET, false);
        manager.ForgetCustomer(c.get());
        scene.scene.Clear();
    }
    EXPECT_FALSE(watch.expired()) << "the queued animation holds it";
    Step();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ManagerTest, TheFortuneTellerIsTheFirstOneNotLeaving)
{
    manager.Activate(true);
    CustomerPtr leaving = Seat(L"Girl", 0), first = Seat(L"Boy", 1), second = Seat(L"Boy", 2);
    CustomerManager::SetFortuneTellerQuery([](const Customer& c) { return c.GetTemplateName() != L"Nobody"; });
    leaving->SetState(STATE_AWAY_ANGRY, false);
    EXPECT_TRUE(manager.SummonFortuneTeller());
    EXPECT_EQ(first->GetState(), STATE_SPECIAL);
    EXPECT_NE(second->GetState(), STATE_SPECIAL);
    CustomerManager::SetFortuneTellerQuery(nullptr);
    EXPECT_FALSE(manager.SummonFortuneTeller());
}

TEST_F(ManagerTest, TheHeldIconIsWeak)
{
    struct Icon : HeldServerIcon
    {
        void RemoveFromScreen() override { ++removed; }
        void NotifyUsed() override { ++used; }
        int removed = 0, used = 0;
    };
    manager.UseAutoServerIcon(); // nothing held: nothing happens
    auto icon = std::make_shared<Icon>();
    manager.HoldAutoServerIcon(icon);
    EXPECT_TRUE(manager.HasAutoServerIcon());
    manager.UseAutoServerIcon();
    EXPECT_EQ(icon->used, 1);
    EXPECT_EQ(icon->removed, 1);
    EXPECT_FALSE(manager.HasAutoServerIcon());
    manager.HoldAutoServerIcon(icon);
    icon.reset();
    EXPECT_FALSE(manager.HasAutoServerIcon()) << "an icon that went is not used";
    manager.UseAutoServerIcon();
}

TEST_F(ManagerTest, FailedLoadsKeepWhatIsThereAndEmptyItemsAreSkipped)
{
    auto box = std::make_shared<Box>();
    CustomerManager::GetBoxTemplate() = box;
    EXPECT_FALSE(manager.LoadBoxTemplate(L"no/such/box.xml"));
    EXPECT_EQ(CustomerManager::GetBoxTemplate(), box);
    // No bakery catalogue: an order item gives no product and is left out, not kept empty.
    auto customer = std::dynamic_pointer_cast<TPSCustomer>(
        manager.MakeCustomerFromPrototype(Prototype("<Customer name='Girl' difficulty='-1'><Orders><x/><y/></Orders></Customer>")));
    ASSERT_TRUE(customer);
    ASSERT_EQ(customer->GetTpsOrderParts().size(), 1u);
    EXPECT_TRUE(customer->GetTpsOrderParts()[0].empty());
    // The base line refuses a customer beyond its spots.
    class LineManager : public CustomerManager
    {
    public:
        void ArrangeCustomers() override {}
    } line;
    line.SetupWorkSpots(L"");
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(line.PlaceCustomer(line.MakeCustomer(L"girl", -1)));
    EXPECT_FALSE(line.PlaceCustomer(line.MakeCustomer(L"girl", -1)));
    EXPECT_EQ(line.GetCustomerCount(), 6u);
    SetCustomerManager(&manager);
}

// The play screen reloads the templates on the screen-loading thread while the game
// thread looks them up: every lookup finds either table whole, and the ids the reload
// collects are the day's.
TEST_F(ManagerTest, TemplatesReloadOnTheLoadingThreadWhileTheGameLooksThemUp)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("customer_reload_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The templates' pictures: a sequence file is read from inside the data folder.
    const std::string sequence = "customer_reload_" + std::to_string(::getpid()) + "_seq.xml";
    std::ofstream(sequence) << "<Customers><Customer><Image id='ID_IDLE' image='IMG'/></Customer></Customers>";
    const std::string animation = "<Animation sequenceFile='" + sequence + "'/>";
    std::ofstream(folder / "CustomerTemplates.xml")
        << "<Customers><Customer id='1' name='Girl'><Properties startHearts='4'/>" + animation + "</Customer>"
           "<Customer id='2' name='Boy'><Properties startHearts='3'/>" + animation + "</Customer></Customers>";
    CustomerTables& tables = CustomerManager::GetTables();
    tables.SetFolder(folder.wstring() + L"/");
    tables.SetManifestParser([](const std::string&) { return true; });
    OpenDay({Prototype(Girl(100.0f))});

    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            std::vector<std::wstring> ids;
            manager.LoadCustomerResources(ids);
        }
        done = true;
    });
    int lookups = 0, misses = 0;
    while (!done || lookups < 200) {
        const CustomerTemplatePtr girl = manager.FindTemplate(L"girl");
        if (!girl || girl->properties->startHearts != 4)
            ++misses;
        if (tables.GetTemplates().size() != 2u)
            ++misses;
        ++lookups;
    }
    loader.join();
    tables.SetFolder(CustomerTables::kFolder);
    tables.SetManifestParser(nullptr);
    fs::remove_all(folder);
    fs::remove(sequence);
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(scene.purged.size(), 200u);
}

} // namespace
} // namespace Brio

namespace Brio {
namespace {

// The first-person kind, made current: the customers it seats are first-person
// customers with first-person bubbles, and a behaviour's refresh reaches their seat
// stations' trays.
TEST_F(ManagerTest, AFirstPersonManagerSeatsFirstPersonCustomersWithTheirBubbles)
{
    struct Tray : FPSFoodTray
    {
        bool HasFood() override { return food; }
        void OfferFood(bool force) override { offers.push_back(force); }
        bool food = true;
        std::vector<bool> offers;
    };
    struct Station : FPSSeatStation
    {
        std::vector<std::shared_ptr<FPSFoodTray>> GetFoodTrays() override { return trays; }
        std::vector<std::shared_ptr<FPSFoodTray>> trays;
    };
    BaseFPSCustomerManager fps;
    SetCustomerManager(&fps);
    EXPECT_TRUE(IsFPSCustomerManager(&fps));
    EXPECT_FALSE(IsFPSCustomerManager(&manager));
    fps.SetupWorkSpots(L"");
    CustomerPtr customer = fps.MakeCustomer(L"Girl", 1);
    ASSERT_TRUE(fps.PlaceCustomer(customer));
    auto person = std::dynamic_pointer_cast<FPSCustomer>(customer);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(customer->GetProperties()->startHearts, 5) << "the template's hearts and the difficulty's";
    auto bubble = std::dynamic_pointer_cast<FPSBubble>(customer->GetBubble());
    ASSERT_NE(bubble, nullptr);

    bubble->SetGroupRow(0, 2);
    ASSERT_TRUE(bubble->SetServedMark(1, 0, 1));
    customer->ClearServedMarks();
    EXPECT_EQ(bubble->GetServedMarks(), (std::vector<std::vector<int>>{{0, 0}}));

    auto station = std::make_shared<Station>();
    auto full = std::make_shared<Tray>(), empty = std::make_shared<Tray>();
    empty->food = false;
    station->trays = {full, empty};
    person->SetSeatStation(station);
    fps.RefreshFirstPersonCustomers();
    EXPECT_EQ(full->offers, (std::vector<bool>{false}));
    EXPECT_TRUE(empty->offers.empty());
    fps.ClearCustomers();
    SetCustomerManager(&manager);
}

} // namespace
} // namespace Brio
