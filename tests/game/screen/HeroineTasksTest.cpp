// The heroine's command grammar, her task queue with fake stations and customers, and
// her walk along a layout's way-points.
#include "HeroineDoubles.h"

#include "framework/app/commands/CommandListener.h"
#include "game/equipment/EquipmentManager.h"
#include "game/objects/Check.h"
#include "game/screen/IconCharacter.h"
#include "game/screen/TMMessage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Brio;

namespace {

std::vector<std::wstring> Args(std::initializer_list<const wchar_t*> list) { return {list.begin(), list.end()}; }

TEST(MiraCommand, GrammarTable)
{
    Check check;
    struct Case
    {
        std::vector<std::wstring> args;
        bool dailySpecial = false;
        bool made = false;
        TaskTarget target = TaskTarget::None;
        TaskAction action = TaskAction::NoAction;
        int index = -1;
        std::wstring objectName = L"";
        float amount = 0, tips = 0;
        int x = -1, y = -1;
        bool marker = false;
        int markerX = 0, markerY = 0, markerLayer = 0;
    };
    const Case cases[] = {
        {Args({L"equipment", L"put"}), false, false},
        {Args({L"equipment", L"put", L"7"}), false, true, TaskTarget::Equipment, TaskAction::Put, 7, L"", 0, 0, -1, -1, false},
        {Args({L"Equipment", L"GET", L"7", L"0", L"10", L"20"}), false, true, TaskTarget::Equipment, TaskAction::Get, 7,
            L"0", 0, 0, -1, -1, true, 10, 20, 255},
        {Args({L"customer", L"get_the_money", L"3", L"NULL", L"40", L"50", L"12"}), false, true, TaskTarget::Customer,
            TaskAction::GetTheMoney, 3, L"NULL", 0, 0, 40, 50, true, 40, 50, 12},
        {Args({L"foo", L"jump", L"1"}), false, true, TaskTarget::None, TaskAction::NoAction, 1, L"", 0, 0, -1, -1, false},
        {Args({L"-12.5", L"loose_money", L"100", L"200"}), false, true, TaskTarget::None, TaskAction::LooseMoney, -1, L"",
            -12.5f, 0, 100, 200, false},
        {Args({L"-12.5", L"loose_money", L"100", L"200"}), true, false},
        {Args({L"12.5", L"loose_money"}), false, false},
        {Args({L"12.5", L"loose_money", L"x"}), false, true, TaskTarget::None, TaskAction::LooseMoney, -1, L"", 0, 0, -1,
            -1, false},
        {Args({L"20", L"earn_money_plus_tips", L"5", L"6", L"3"}), false, true, TaskTarget::None,
            TaskAction::EarnMoneyPlusTips, -1, L"", 20, 3, 5, 6, false},
        {Args({L"20", L"earn_money_plus_tips", L"5", L"6"}), false, true, TaskTarget::None, TaskAction::EarnMoneyPlusTips,
            -1, L"", 20, 0, 5, 6, false},
        {Args({L"4", L"earn_tips", L"5", L"6"}), false, true, TaskTarget::None, TaskAction::EarnTips, -1, L"", 4, 4, 5, 6,
            false},
        {Args({L"equipment", L"put", L"99999999999", L"1x"}), false, true, TaskTarget::Equipment, TaskAction::Put,
            INT32_MAX, L"1x", 0, 0, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args.size()) + " args, first action " +
                     (c.args.size() > 1 ? std::string(c.args[1].begin(), c.args[1].end()) : ""));
        TMMessagePtr task = BuildMiraCommandTask(c.args, c.dailySpecial, &check);
        ASSERT_EQ(task != nullptr, c.made);
        if (!task)
            continue;
        EXPECT_EQ(task->target, c.target);
        EXPECT_EQ(task->action, c.action);
        EXPECT_EQ(task->index, c.index);
        EXPECT_EQ(task->objectName, c.objectName);
        EXPECT_FLOAT_EQ(task->amount, c.amount);
        EXPECT_FLOAT_EQ(task->tips, c.tips);
        EXPECT_EQ(task->x, c.x);
        EXPECT_EQ(task->y, c.y);
        ASSERT_EQ(task->marker != nullptr, c.marker);
        if (task->marker) {
            EXPECT_EQ(task->marker->GetPosition(), std::make_pair(c.markerX, c.markerY));
            EXPECT_EQ(task->marker->mSceneLayer, c.markerLayer);
        }
    }
    EXPECT_EQ(BuildMoveToTask(Args({L"400"})), nullptr);
    TMMessagePtr walk = BuildMoveToTask(Args({L"400", L"520"}));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->target, TaskTarget::Point);
    EXPECT_EQ(walk->x, 400);
    EXPECT_EQ(walk->y, 520);
}

// A task's numbers are read as strtoll reads the 8-bit form of the text, saturated to 32 bits.
TEST(MiraCommand, NumbersAreReadAsFromTheirEightBitText)
{
    const std::pair<std::wstring, int32_t> cases[] = {
        {L"42", 42}, {L"+42x", 42}, {L"\t\n 7", 7}, {L"-0012", -12}, {L"", 0}, {L"-", 0}, {L"x1", 0},
        {L"2147483647", INT32_MAX}, {L"2147483648", INT32_MAX}, {L"-2147483648", INT32_MIN},
        {L"-99999999999999999999999", INT32_MIN}, {std::wstring(L"1") + wchar_t(0x132) + L"9", 129}, // 0x32 is '2'
        {std::wstring(L"5") + wchar_t(0x100) + L"9", 5}, // a NUL in 8 bits ends the number
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadTaskInt(text), value) << std::string(text.begin(), text.end());
}

class HeroineTasks : public testing::Test
{
protected:
    void SetUp() override
    {
        GetEquipmentManager(); // holds the check-marker template
        manager.StopAll();
        manager.SetWorld(&world);
        world.screen = &screen;
        heroine().locked = false;
        heroine().TakeFromHands();
        LoadLShape(heroine());
        oven = std::make_shared<FakeStation>();
        world.stations[7] = oven;
    }
    void TearDown() override
    {
        manager.StopAll();
        manager.SetWorld(nullptr);
    }
    Character& heroine() { return *manager.GetHeroine(); }
    void Post(const std::wstring& text) { GetCommandListener().ExecuteCommands(text); }
    // Runs frames (the heroine's own update, then the manager's) until the queue empties.
    int RunUntilIdle(int limit = 1000)
    {
        int frames = 0;
        while (!manager.GetTasks().empty() && frames < limit) {
            heroine().Update();
            manager.Update();
            ++frames;
        }
        return frames;
    }

    CharacterManager& manager = GetCharacterManager();
    FakeWorld world;
    MoneyScreen screen;
    std::shared_ptr<FakeStation> oven;
};

TEST_F(HeroineTasks, EqualStationTasksReplaceEachOtherOnlyWhenTheStationIsFull)
{
    oven->freeTray = false;
    Post(L"mira_command(equipment,put,7,0,10,20,3)");
    Post(L"mira_command(equipment,put,7,1,10,20,3)");
    ASSERT_EQ(manager.GetTasks().size(), 1u);
    EXPECT_EQ(manager.GetTasks().front()->objectName, L"1");
    // Both markers were queued one layer above the sender's.
    ASSERT_EQ(screen.added.size(), 2u);
    EXPECT_EQ(screen.added[0].second, 4);

    oven->freeTray = true;
    Post(L"mira_command(equipment,put,7,2)");
    EXPECT_EQ(manager.GetTasks().size(), 2u);

    // A station that vanished cannot be asked: the new task is appended.
    manager.StopAll();
    world.stations.erase(7);
    Post(L"mira_command(equipment,put,7,0)");
    Post(L"mira_command(equipment,put,7,1)");
    EXPECT_EQ(manager.GetTasks().size(), 2u);
}

TEST_F(HeroineTasks, AMarkerGoesOneLayerAboveItsSenderAndNeverAboveTheTop)
{
    Post(L"mira_command(equipment,put,7,0,10,20,-5)");
    Post(L"mira_command(equipment,put,7,0,10,20,9999999999)"); // read as the largest int
    Post(L"mira_command(customer,get,3,NULL,10,20,300)");
    ASSERT_EQ(screen.added.size(), 3u);
    EXPECT_EQ(screen.added[0].second, -4);
    EXPECT_EQ(screen.added[1].second, 256);
    EXPECT_EQ(screen.added[2].second, 256);
}

// A customer hands its request to the listener split: the task queued (and its marker)
// must be the one the request's text makes.
TEST_F(HeroineTasks, ARequestHandedOverSplitQueuesTheTaskItsTextQueues)
{
    const std::vector<std::vector<std::wstring>> requests = {
        {L"customer", L"get", L"3", L"NULL", L"-10", L"20", L"300"},
        {L"Customer", L"WANT_MENU", L"4294967295", L"NULL", L"1", L"2", L"3"},
        {L"customer", L"get_the_money", L"2", L"NULL", L"40", L"50", L"12"},
        {L"equipment", L"put", L"7", L"1x", L"10", L"20"},
    };
    const auto queued = [&] {
        EXPECT_EQ(manager.GetTasks().size(), 1u);
        if (manager.GetTasks().empty())
            return std::wstring(L"none");
        const TMMessage& t = *manager.GetTasks().back();
        std::wstring made = std::to_wstring(static_cast<int>(t.target)) + L"," + std::to_wstring(static_cast<int>(t.action))
            + L"," + std::to_wstring(t.index) + L"," + t.objectName + L"," + std::to_wstring(t.x) + L","
            + std::to_wstring(t.y);
        if (t.marker)
            made += L" marker " + std::to_wstring(t.marker->GetPosition().first) + L","
                + std::to_wstring(t.marker->GetPosition().second) + L"," + std::to_wstring(t.marker->mSceneLayer);
        manager.StopAll();
        return made;
    };
    for (const auto& args : requests) {
        std::wstring text = L"mira_command(";
        for (size_t i = 0; i < args.size(); ++i)
            text += (i ? L"," : L"") + args[i];
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        Post(text + L")");
        const std::wstring byText = queued();
        const std::vector<std::wstring_view> v(args.begin(), args.end());
        if (v.size() == 7)
            GetCommandListener().ExecuteSplitCommand(L"mira_command", {v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
        else
            GetCommandListener().ExecuteSplitCommand(L"mira_command", {v[0], v[1], v[2], v[3], v[4], v[5]});
        EXPECT_EQ(queued(), byText);
    }
}

TEST_F(HeroineTasks, QueueRules)
{
    // No target: refused instead of holding up the queue.
    Post(L"mira_command(foo,put,7)");
    EXPECT_TRUE(manager.GetTasks().empty());
    // Three floor clicks, then a station: only the last floor click stays before it.
    Post(L"mira_moveto(200,100);mira_moveto(200,200);mira_moveto(100,100)");
    Post(L"mira_command(equipment,create,7)");
    ASSERT_EQ(manager.GetTasks().size(), 2u);
    EXPECT_EQ(manager.GetTasks()[0]->x, 100);
    EXPECT_EQ(manager.GetTasks()[1]->target, TaskTarget::Equipment);
    // In relaxed mode after closing time clicks make nothing.
    manager.StopAll();
    screen.SetRelaxedMode(true);
    screen.SetClosedForTest(false, true);
    Post(L"mira_command(equipment,create,7,0,1,2,3)");
    EXPECT_TRUE(manager.GetTasks().empty());
    EXPECT_TRUE(screen.added.empty());
}

TEST_F(HeroineTasks, MoneyRequestsActAtOnce)
{
    Post(L"mira_command( -12.5,loose_money,100,200 )");
    EXPECT_FLOAT_EQ(screen.GetMoneyLost(), 12.5f);
    Post(L"mira_command( 0,earn_money,10,10 )");
    Post(L"mira_command( 20,earn_money_plus_tips,5,6,3 )");
    screen.SetClosedForTest(true, false);
    Post(L"mira_command( 9,earn_money,10,10 )");
    EXPECT_FLOAT_EQ(screen.GetMoneyEarned(), 20.0f);
    EXPECT_FLOAT_EQ(screen.GetTipsEarned(), 3.0f);
    ASSERT_EQ(screen.moneyUps.size(), 2u);
    EXPECT_EQ(screen.moneyUps[0].text, L"-$12.50");
    EXPECT_FLOAT_EQ(screen.moneyUps[0].y, 150.0f); // a loss shows 50 px above
    EXPECT_EQ(screen.moneyUps[1].text, L"$23.00");
    EXPECT_FLOAT_EQ(screen.moneyUps[1].y, 6.0f);
    EXPECT_TRUE(manager.GetTasks().empty());
}

TEST_F(HeroineTasks, WalksToTheStationThenPutsAndStartsItsWork)
{
    ASSERT_TRUE(heroine().PutInHands(std::make_shared<Product>()));
    Post(L"mira_command(equipment,put_create,7,0,200,200,3)");
    const int frames = RunUntilIdle();
    EXPECT_GT(frames, 50); // she walked two segments of 100 px
    EXPECT_EQ(heroine().GetCurrentPoint(), 2);
    EXPECT_FALSE(heroine().HasItem());
    EXPECT_TRUE(oven->TrayHasProduct(0));
    EXPECT_EQ(oven->made, std::vector<std::wstring>{L"0"});
    EXPECT_EQ(world.sounds, std::vector<std::string>{"SOUND_PLACE"});
    EXPECT_EQ(world.commands, std::vector<std::wstring>{L"served_plus(ACTION_OVENS_STARTED)"});
}

TEST_F(HeroineTasks, AGeneratorHandsAFreshFoodToFreeHandsOnly)
{
    auto sack = std::make_shared<FakeStation>();
    sack->name = L"floursack";
    sack->nearest = {0};
    sack->generates = true;
    world.stations[8] = sack;
    Post(L"mira_command(equipment,get,8,0,10,20,3)");
    RunUntilIdle();
    const std::shared_ptr<Product> first = heroine().GetCarried();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(sack->HasProduct()); // nothing was put on its tray
    EXPECT_EQ(world.sounds, std::vector<std::string>{"SOUND_PICKUP"});
    EXPECT_EQ(world.commands, std::vector<std::wstring>{L"tutorial_notify(mira_takes_product_from_floursack)"});
    // Full hands: she keeps what she holds, whatever the click's action word.
    Post(L"mira_command(equipment,getput,8)");
    RunUntilIdle();
    EXPECT_EQ(heroine().GetCarried(), first);
    EXPECT_EQ(world.sounds.size(), 1u);
    // Each fetch is a new food, not the one handed out before.
    heroine().TakeFromHands();
    Post(L"mira_command(equipment,get,8)");
    RunUntilIdle();
    ASSERT_NE(heroine().GetCarried(), nullptr);
    EXPECT_NE(heroine().GetCarried(), first);
}

TEST_F(HeroineTasks, StationHandOvers)
{
    // Get: a microwave refuses while she carries; a locked heroine takes nothing.
    auto micro = std::make_shared<FakeStation>();
    micro->name = L"microwave";
    micro->nearest = {0};
    micro->trays[0] = std::make_shared<Product>();
    world.stations[8] = micro;
    auto mine = std::make_shared<Product>();
    heroine().PutInHands(mine);
    Post(L"mira_command(equipment,get,8)");
    RunUntilIdle();
    EXPECT_TRUE(micro->TrayHasProduct(0));
    heroine().TakeFromHands();
    heroine().locked = true;
    Post(L"mira_command(equipment,get,8)");
    RunUntilIdle();
    EXPECT_TRUE(micro->TrayHasProduct(0));
    heroine().locked = false;
    Post(L"mira_command(equipment,get,8)");
    RunUntilIdle();
    EXPECT_TRUE(heroine().HasItem());
    EXPECT_FALSE(micro->TrayHasProduct(0));
    EXPECT_EQ(world.commands.back(), L"tutorial_notify(mira_takes_product_from_microwave)");

    // Getput at the trash.
    auto trash = std::make_shared<FakeStation>();
    trash->name = L"trash";
    trash->nearest = {0};
    world.stations[9] = trash;
    world.sounds.clear();
    Post(L"mira_command(equipment,getput,9)");
    RunUntilIdle();
    EXPECT_EQ(world.sounds, std::vector<std::string>{"SOUND_TRASH"});
    EXPECT_EQ(world.commands.back(), L"served_plus(ACTION_USE_TRASH)");

    // A swap that the station refuses puts everything back.
    micro->trays[0] = std::make_shared<Product>();
    auto theirs = micro->trays[0];
    heroine().PutInHands(mine);
    micro->accepts = false;
    Post(L"mira_command(equipment,change,8)");
    RunUntilIdle();
    EXPECT_EQ(heroine().GetCarried(), mine);
    micro->accepts = true;
    micro->trays[0] = theirs;
    Post(L"mira_command(equipment,change,8)");
    RunUntilIdle();
    EXPECT_EQ(heroine().GetCarried(), theirs);
    EXPECT_EQ(micro->trays[0], mine);
}

TEST_F(HeroineTasks, TutorialFrostsOnTheFirstFrosterOnly)
{
    screen.SetTutorialRunning(true);
    screen.SetAwaitedTutorialEvent(L"none");
    auto a = std::make_shared<FakeStation>(), b = std::make_shared<FakeStation>();
    a->name = b->name = L"froster";
    a->nearest = b->nearest = {0};
    world.stations[1] = a;
    world.stations[2] = b;
    heroine().PutInHands(std::make_shared<Product>());
    Post(L"mira_command(equipment,put,1)");
    RunUntilIdle();
    EXPECT_EQ(manager.GetTutorialStation(), 1);
    heroine().PutInHands(std::make_shared<Product>());
    world.sounds.clear();
    Post(L"mira_command(equipment,put,2)");
    RunUntilIdle();
    EXPECT_TRUE(heroine().HasItem());
    EXPECT_TRUE(world.sounds.empty());
    // The gate relays the tutorial; once it ends the station is forgotten.
    EXPECT_FALSE(manager.CheckTutorialEvent(L"customer_give_menu"));
    EXPECT_TRUE(manager.CheckTutorialEvent(L"none"));
    screen.SetTutorialRunning(false);
    EXPECT_TRUE(manager.CheckTutorialEvent(L"customer_give_menu"));
    EXPECT_EQ(manager.GetTutorialStation(), -1);
    world.screen = nullptr;
    EXPECT_TRUE(manager.CheckTutorialEvent(L"anything"));
}

TEST_F(HeroineTasks, DetachingTakesHerOffTheSceneAndStopsHerWork)
{
    const std::shared_ptr<Character> her = manager.GetHeroine();
    screen.GetSceneObjects().Add(her, 2);
    Post(L"mira_command(equipment,get,7)");
    ASSERT_FALSE(manager.GetTasks().empty());
    screen.DetachHeroine();
    EXPECT_FALSE(screen.GetSceneObjects().Contains(her));
    EXPECT_TRUE(manager.GetTasks().empty());
    EXPECT_EQ(her->GetFrame(), 0u);
    screen.DetachHeroine(); // nothing left to take off
}

TEST_F(HeroineTasks, Customers)
{
    auto customer = std::make_shared<FakeCustomer>();
    world.customers[3] = customer;
    // She stands on the seat's way-point: performed in the next frame, no walk.
    auto cake = std::make_shared<Product>();
    heroine().PutInHands(cake);
    Post(L"mira_command(customer,get,3,NULL,100,300,4)");
    manager.Update();
    EXPECT_FALSE(manager.IsWalking());
    manager.Update();
    EXPECT_TRUE(manager.GetTasks().empty());
    EXPECT_EQ(customer->got, std::vector<std::shared_ptr<Product>>{cake});

    // A refused product goes back into her hands.
    customer->treats = false;
    heroine().PutInHands(cake);
    Post(L"mira_command(customer,get,3,NULL,100,300,4)");
    RunUntilIdle();
    EXPECT_EQ(heroine().GetCarried(), cake);
    EXPECT_EQ(world.sounds.back(), "SOUND_WRONG");

    // Money: the payment, shown 2 px left and below; on a daily special the order price.
    customer->money = 10;
    customer->tips = 2.4f;
    Post(L"mira_command(customer,get_the_money,3,NULL,50,60,4)");
    RunUntilIdle();
    EXPECT_FLOAT_EQ(screen.GetMoneyEarned(), 10.0f);
    EXPECT_FLOAT_EQ(screen.GetTipsEarned(), 2.4f);
    ASSERT_EQ(screen.moneyUps.size(), 1u);
    EXPECT_EQ(screen.moneyUps[0].text, L"$12.40"); // the cents too
    EXPECT_FLOAT_EQ(screen.moneyUps[0].x, 48.0f);
    EXPECT_FLOAT_EQ(screen.moneyUps[0].y, 62.0f);
    world.dailySpecial = true;
    world.dailyPrice = 7;
    Post(L"mira_command(customer,get_the_money,3,NULL,50,60,4)");
    RunUntilIdle();
    EXPECT_FLOAT_EQ(screen.GetMoneyEarned(), 17.0f);
    EXPECT_EQ(world.commands.back(), L"served_plus(ACTION_MONEY_TAKEN)");
    EXPECT_EQ(world.sounds.back(), "SOUND_CASH");

    // A customer who left removes the task when the walk would start.
    Post(L"mira_command(customer,want_menu,44,NULL,1,2,3)");
    EXPECT_EQ(RunUntilIdle(), 1);
}

TEST_F(HeroineTasks, IconStateOnlyInIconMode)
{
    IconCharacter::State angry;
    angry.timeMs = 500;
    manager.GetIcon()->AddState(L"Angry", angry);
    Post(L"mira_moveto(200,200)");
    Post(L"icon_state(Angry)");
    EXPECT_TRUE(manager.GetIcon()->GetTimedState().empty());
    EXPECT_EQ(manager.GetMode(), CharacterManager::ManagerMode::Walking);
    manager.SetMode(CharacterManager::ManagerMode::Icon);
    Post(L"icon_state(Angry)");
    EXPECT_EQ(manager.GetIcon()->GetTimedState(), L"angry");
    for (int i = 0; i < 50; ++i)
        manager.GetIcon()->Update();
    EXPECT_TRUE(manager.GetIcon()->GetTimedState().empty());
}

// Heroine walks with no animations loaded: the timing is the move logic's alone.
TEST(Walk, ReachesTheSpotInTheExpectedNumberOfUpdates)
{
    struct Case
    {
        int shoesLevel;
        bool effect;
        int step;
        int updates;
        int storedLevel;
    };
    // 2 segments of 100 px: 100 / step points each plus the end point, one point every
    // second update; the arrival is reported in the update after the last point.
    for (const Case& c : {Case{1, false, 4, 104, 1}, Case{0, false, 4, 104, 1}, Case{5, false, 16, 28, 5},
             Case{9, false, 16, 28, 5}, Case{2, true, 4, 104, 2}, Case{3, false, 10, 44, 3}}) {
        SCOPED_TRACE(c.shoesLevel);
        CharacterManager& manager = GetCharacterManager();
        manager.StopAll();
        Character heroine;
        LoadLShape(heroine);
        heroine.shoesLevel = static_cast<uint8_t>(c.shoesLevel);
        heroine.shoesEffectOn = c.effect;
        ASSERT_FALSE(heroine.WalkToPointIndex(0)); // already there
        ASSERT_TRUE(heroine.WalkToPointIndex(2));
        EXPECT_FALSE(heroine.WalkToPointIndex(1)); // moving
        EXPECT_EQ(heroine.GetCurrentPoint(), -1);
        EXPECT_EQ(heroine.GetSpeedStep(), c.step);
        EXPECT_EQ(heroine.shoesLevel, c.storedLevel);
        int updates = 0;
        manager.SetMode(CharacterManager::ManagerMode::Off);
        while (heroine.IsMoving() || updates == 0 || heroine.GetCurrentPoint() != 2) {
            heroine.Update();
            ++updates;
            if (updates > 1000)
                break;
        }
        // One more update reports the arrival.
        heroine.Update();
        ++updates;
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(heroine.GetPoint(), IntPoint(200, 200));
        EXPECT_TRUE(heroine.idlePlaying);
    }
}

TEST(Walk, CarriedProductFollowsTheTableOfItsType)
{
    Character heroine;
    LoadLShape(heroine);
    heroine.treatOffsets[8] = {1, 2, false};
    heroine.drinkOffsets[8] = {3, 4, false};
    heroine.drinkOffsetsLoaded = true;
    heroine.treatHoldOffsets[8] = {5, 6, false};
    auto product = std::make_shared<Product>();
    ASSERT_TRUE(heroine.PutInHands(product));
    EXPECT_FALSE(heroine.PutInHands(std::make_shared<Product>())); // hands full
    // Standing with no animations, her animation number is 0; use the idle slot's row.
    heroine.animOffsets.assign(24, HoldOffset());
    for (auto [type, dx, dy] : {std::tuple{L"", 1, 2}, {L"drink", 3, 4}, {L"treat", 5, 6}}) {
        heroine.heldType = type;
        heroine.treatOffsets[0] = heroine.treatOffsets[8];
        heroine.drinkOffsets[0] = heroine.drinkOffsets[8];
        heroine.treatHoldOffsets[0] = heroine.treatHoldOffsets[8];
        heroine.Update();
        EXPECT_EQ(product->GetPoint(), IntPoint(100 + dx, 100 + dy)) << std::string(type, type + wcslen(type));
    }
    heroine.plateAllowed = {L"drink"};
    heroine.TakeFromHands();
    heroine.PutInHands(product);
    EXPECT_FALSE(heroine.plateShown);
}

} // namespace
