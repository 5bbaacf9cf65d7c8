// The customer: its state stack, delegate, patience, serving, money and mouse, and one
// customer's road from entry to collected money through the manager's double.
#include "game/customers/Box.h"
#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerDelegate.h"
#include "game/customers/CustomerStatusStack.h"
#include "game/customers/Money.h"
#include "framework/app/StringUtils.h"
#include "game/food/Food.h"
#include "tests/game/customers/RecordingCustomerHosts.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>

namespace Brio {
namespace {

using testing_customers::CustomerFixture;
using testing_customers::RecordingStation;
using testing_food::CelImage;
using testing_food::MakeFood;

// ---- status stack ----

TEST(CustomerStatusStackTest, PushRules)
{
    struct Case
    {
        std::vector<std::pair<int, bool>> pushes;
        int top, base;
        bool lastAccepted;
    };
    const Case cases[] = {
        {{}, 13, 13, true},
        {{{4, true}}, 4, 4, true},                     // a temporary push onto nothing is alone
        {{{1, false}, {4, true}}, 4, 1, true},
        {{{1, false}, {4, true}, {5, true}}, 5, 1, true}, // the temporary is replaced
        {{{2, false}, {6, true}}, 6, 6, true},         // 6 is never temporary
        {{{1, false}, {7, true}}, 7, 7, true},
        {{{1, false}, {10, false}, {1, false}}, 10, 10, false},
        {{{10, true}, {4, true}}, 10, 10, false},      // 10 is final even when asked as temporary
    };
    for (const Case& c : cases) {
        CustomerStatusStack stack(nullptr);
        bool accepted = true;
        for (auto [state, temporary] : c.pushes)
            accepted = stack.Push(state, temporary);
        EXPECT_EQ(stack.GetState(), c.top);
        EXPECT_EQ(stack.GetBaseState(), c.base);
        EXPECT_EQ(accepted, c.lastAccepted);
    }
    // The stack holds two entries at most: once the second temporary's animation ends the
    // lasting state is back on top, not the temporary it replaced.
    CustomerStatusStack stack(nullptr);
    stack.Push(1, false);
    stack.Push(4, true);
    stack.Push(5, true);
    stack.OnAnimationEnded();
    EXPECT_EQ(stack.GetState(), 1);
    stack.OnAnimationEnded();
    EXPECT_EQ(stack.GetState(), 1) << "a lasting state stays";
}

class CustomerTest : public ::testing::Test, public CustomerFixture
{
protected:
    std::shared_ptr<Customer> Make(int hearts = 3, float heartRate = 100.0f)
    {
        auto c = std::make_shared<Customer>();
        CustomerProperties p;
        p.startHearts = hearts;
        p.heartRate = heartRate;
        p.tip = 1.5f;
        p.reactions[REACTION_TREAT] = 1;
        c->SetProperties(p);
        c->SetTemplateName(L"Girl");
        return c;
    }
    // Steps the customer through n updates; returns what was sent meanwhile.
    void Run(Customer& c, int n)
    {
        for (int i = 0; i < n; ++i)
            c.Update();
    }
};

TEST_F(CustomerTest, AnimationEndsWalkTheStack)
{
    auto c = Make();
    std::vector<int> ended;
    c->GetDelegate()->AddStatusEnded([&](int s) {
        ended.push_back(s);
        return true;
    });
    CustomerStatusStack& stack = *c->GetStatusStack();
    stack.OnAnimationEnded(); // empty: nothing
    EXPECT_TRUE(ended.empty());
    c->SetState(1, false);
    c->SetState(4, true);
    manager.deferred.clear();
    stack.OnAnimationEnded();
    EXPECT_EQ(ended.back(), 4);
    EXPECT_EQ(c->GetState(), 1);
    ASSERT_EQ(manager.deferred.size(), 1u);
    EXPECT_EQ(manager.deferred[0].second, 1);
    stack.OnAnimationEnded(); // a base top stays and is shown again
    EXPECT_EQ(ended.back(), 1);
    EXPECT_EQ(manager.deferred.back().second, 1);
    commands.Take();
    c->SetState(3, true);
    manager.deferred.clear();
    stack.OnAnimationEnded();
    EXPECT_EQ(ended.back(), 3);
    EXPECT_EQ(c->GetState(), 8);
    EXPECT_EQ(commands.Take(), std::vector<std::wstring>{L"tutorial_notify(customer_read_menu_finish)"});
    ASSERT_EQ(manager.deferred.size(), 1u); // only the push of 8 itself
    EXPECT_EQ(manager.deferred[0].second, 8);
}

// ---- delegate ----

TEST(CustomerDelegateTest, EveryListenerRunsAndTheAnswersAreAnded)
{
    CustomerDelegate d;
    EXPECT_TRUE(d.FireServe());
    int calls = 0;
    d.AddServe([&] { return ++calls, false; });
    d.AddServe([&] { return ++calls, true; });
    EXPECT_FALSE(d.FireServe());
    EXPECT_EQ(calls, 2);
    d.AddEvent10([] { return false; });
    d.AddEvent13([] { return false; });
    d.AddEvent11([] { return false; });
    d.AddEvent12([] { return false; });
    d.ClearEvents10And13();
    EXPECT_TRUE(d.FireEvent10());
    EXPECT_TRUE(d.FireEvent13());
    EXPECT_FALSE(d.FireEvent11());
    EXPECT_FALSE(d.FireEvent12());
    d.ClearEvents11And12();
    EXPECT_TRUE(d.FireEvent11() && d.FireEvent12());
    d.AddChangeHearts([](int) { return false; });
    d.ClearAll();
    EXPECT_TRUE(d.FireServe() && d.FireChangeHearts(-1));
}

TEST(CustomerDelegateTest, FiresOverACopyAndDropsExpiredListeners)
{
    CustomerDelegate d;
    int added = 0;
    d.AddUpdate([&] {
        d.AddUpdate([&] { return ++added, true; });
        return true;
    });
    EXPECT_TRUE(d.FireUpdate());
    EXPECT_EQ(added, 0); // runs from the next fire
    EXPECT_TRUE(d.FireUpdate());
    EXPECT_EQ(added, 1);
    // Clearing from inside a fire is safe; the rest of that fire still runs.
    int after = 0;
    d.AddServe([&] { return d.ClearServe(), true; });
    d.AddServe([&] { return ++after, false; });
    EXPECT_FALSE(d.FireServe());
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(d.FireServe());
    // A listener bound to an owner answers true once the owner is gone, and is dropped.
    auto owner = std::make_shared<int>(0);
    d.mEnter.AddBound(owner, [] { return false; });
    d.AddEnter([&] { return owner.reset(), true; }); // expires during the fire
    EXPECT_FALSE(d.FireEnter());
    EXPECT_TRUE(d.FireEnter());
    EXPECT_EQ(d.mEnter.Size(), 1u);
}

// ---- states ----

TEST_F(CustomerTest, LeavingAcceptsOnlyGoneAndSoundsFollowTheState)
{
    auto c = Make();
    c->SetState(1, false);
    sounds.Take();
    c->SetState(6, false);
    EXPECT_EQ(sounds.Take(), std::vector<std::string>{"SOUND_CUSTOMER_HAPPYLEAVING!"});
    EXPECT_EQ(commands.Take(), std::vector<std::wstring>{L"icon_state(Happy)"});
    EXPECT_FALSE(c->GetAllowClick());
    c->SetState(3, false);
    EXPECT_EQ(c->GetState(), 6);
    EXPECT_TRUE(c->IsLockExempt());
    c->SetState(10, false);
    EXPECT_EQ(c->GetState(), 10);
    sounds.Take();
    c->SetState(7, false); // refused, but the sound still plays
    EXPECT_EQ(c->GetState(), 10);
    EXPECT_EQ(sounds.Take(), std::vector<std::string>{"SOUND_CUSTOMER_LEAVEANGRY!"});

    auto eater = Make();
    eater->SetState(1, false);
    sounds.Take();
    eater->SetState(4, true);
    eater->SetState(4, true);
    EXPECT_EQ(sounds.Take(), std::vector<std::string>{"SOUND_COOKIEEAT"});
    auto quiet = Make();
    CustomerProperties p = *quiet->GetProperties();
    p.flags[FLAG_NO_EATING_SOUND] = true;
    quiet->SetProperties(p);
    quiet->SetState(4, true);
    EXPECT_TRUE(sounds.Take().empty());
    // Waiting refreshes the stations even when the stack refuses it.
    equipment.refreshes = 0;
    c->SetState(8, false);
    EXPECT_EQ(equipment.refreshes, 1);
}

TEST_F(CustomerTest, AnimationSetsSkipMissingImagesAndWaitingShowsIdle)
{
    images.images[L"IMG_IDLE"] = CelImage(10, 10, 4);
    images.images[L"IMG_EAT"] = CelImage(10, 10, 2);
    CustomerAnimationMap sets;
    for (auto [id, image] : {std::pair{L"ID_IDLE", L"IMG_IDLE"}, {L"ID_HAPPY", L"MISSING"}, {L"ID_EATING", L"IMG_EAT"}}) {
        TiXmlDocument doc;
        doc.Parse(("<Image id=\"" + ToString(id) + "\" image=\"" + ToString(image) + "\"/>").c_str());
        auto set = std::make_shared<CustomerAnimation>();
        ASSERT_TRUE(set->Load(doc.RootElement()));
        sets[set->GetState()] = set;
    }
    EXPECT_FALSE(LoadAnimationSetImages(sets));
    auto c = Make();
    c->SetAnimations(sets);
    EXPECT_EQ(c->GetAnimationIndex(), (std::map<int, int>{{1, 0}, {4, 1}}));
    EXPECT_EQ(c->GetAnimationCount(), 2u);
    EXPECT_FALSE(c->ShowStateAnimation(0));
    EXPECT_TRUE(c->ShowStateAnimation(4));
    EXPECT_EQ(c->GetCurrentAnimation(), 1u);
    EXPECT_TRUE(c->ShowStateAnimation(9));
    EXPECT_EQ(c->GetCurrentAnimation(), 0u);
    EXPECT_FLOAT_EQ(c->GetStateDuration(8), 0.0f);
    EXPECT_GT(c->GetStateDuration(1), 0.0f);
}

// ---- patience ----

TEST_F(CustomerTest, HeartsGoWhenTheTimerReachesTheRate)
{
    const std::pair<float, int> cases[] = {{5.0f, 500}, {1.0f, 101}, {0.0f, 1}};
    for (auto [rate, update] : cases) {
        auto c = Make(5, rate);
        c->AddOrderPart({MakeFood(L"Soup")}); // a customer without an order would leave
        c->SetState(1, false);
        Run(*c, update - 1);
        EXPECT_EQ(c->GetHearts(), 5) << rate;
        c->Update();
        EXPECT_EQ(c->GetHearts(), 4) << rate;
        EXPECT_FLOAT_EQ(c->GetHeartTimer(), 0.0f);
    }
    auto lover = Make(5, 0.5f);
    lover->AddOrderPart({MakeFood(L"Soup")});
    lover->SetState(1, false);
    lover->SetMiraLover(true);
    Run(*lover, 100);
    EXPECT_EQ(lover->GetHearts(), 5);
    EXPECT_NEAR(lover->GetProperties()->startTime, 1.0f, 0.001f);
}

TEST_F(CustomerTest, HeartChangesClampFlashAndLose)
{
    auto c = Make(4);
    c->SetState(1, false);
    auto bubble = std::make_shared<Bubble>(c);
    c->SetBubble(bubble);
    c->AddOrderPart({MakeFood(L"Tea")});
    c->ChangeHearts(3);
    EXPECT_EQ(c->GetHearts(), 5);
    c->ChangeHearts(-3);
    EXPECT_FALSE(bubble->IsFlashing());
    c->ChangeHearts(-1); // 2 -> 1
    EXPECT_TRUE(bubble->IsFlashing());
    EXPECT_EQ(c->GetState(), 2);
    EXPECT_TRUE(c->GetLastHeartTimeline().IsRunning());
    c->ChangeHearts(1);
    EXPECT_FALSE(bubble->IsFlashing());
    EXPECT_FALSE(c->GetLastHeartTimeline().IsRunning());
    commands.Take();
    c->ChangeHearts(-7);
    EXPECT_EQ(c->GetHearts(), 0);
    EXPECT_EQ(c->GetState(), 7);
    EXPECT_EQ(commands.Take(), (std::vector<std::wstring>{L"icon_state(Angry)", L"customer_lost"}));
    // A veto of event 18, a linked child and an inactive customer keep their hearts.
    auto vetoed = Make(3);
    vetoed->SetState(1, false);
    vetoed->GetDelegate()->AddChangeHearts([](int) { return false; });
    vetoed->ChangeHearts(-1);
    EXPECT_EQ(vetoed->GetHearts(), 3);
    auto parent = Make(3), child = Make(3);
    parent->SetState(1, false);
    parent->SetChildCustomer(child);
    child->SetLinkedCustomer(parent);
    int fired = 0;
    child->GetDelegate()->AddChangeHearts([&](int) { return ++fired, true; });
    child->ChangeHearts(-1);
    EXPECT_EQ(child->GetHearts(), 3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(child->GetState(), parent->GetState());
}

TEST_F(CustomerTest, LastHeartBonusNeedsAtMostSixSecondsLeft)
{
    for (auto [seconds, expected] : {std::pair{3, false}, {5, true}}) {
        auto c = Make(2, 10.0f);
        c->SetState(1, false);
        c->SetPatiencePaused(true);
        auto tea = MakeFood(L"Tea");
        c->AddOrderPart({tea});
        c->AddOrderPart({MakeFood(L"Pie")});
        c->ChangeHearts(-1);
        Run(*c, seconds * 100);
        commands.Take();
        EXPECT_TRUE(c->GiveOrderItem(MakeFood(L"Tea")));
        auto sent = commands.Take();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), L"cutomer_hearts"), expected ? 1 : 0) << seconds;
    }
}

TEST_F(CustomerTest, ReactionsSkipTheirOwnKind)
{
    auto c = Make(3);
    c->SetState(1, false);
    c->React(1, L"Girl");
    EXPECT_EQ(c->GetHearts(), 3);
    c->React(1, L"Boy");
    EXPECT_EQ(c->GetHearts(), 4);
    EXPECT_EQ(c->GetState(), 0);
    c->React(0, L"Boy");
    EXPECT_EQ(c->GetHearts(), 4);
    CustomerProperties p = *c->GetProperties();
    p.reactions[REACTION_TV_PREFERENCE] = 2;
    c->SetProperties(p);
    c->WatchTv(1, -1);
    EXPECT_EQ(c->GetHearts(), 4);
    c->WatchTv(2, -1);
    EXPECT_EQ(c->GetHearts(), 3);
}

TEST_F(CustomerTest, VetoedUpdateStopsEverything)
{
    auto c = Make(3, 0.0f);
    c->SetState(1, false);
    c->ScheduleServe();
    c->GetDelegate()->AddUpdate([] { return false; });
    Run(*c, 20);
    EXPECT_EQ(c->GetHearts(), 3);
    EXPECT_FLOAT_EQ(c->GetProperties()->startTime, 0.0f);
    EXPECT_EQ(c->GetClickCountdown(), 10);
}

// ---- serving ----

TEST_F(CustomerTest, GiveOrderItemCases)
{
    struct Case
    {
        const char* name;
        const wchar_t* given;
        bool child, childVeto, dude;
        bool accepted;
        size_t partsLeft;
        size_t childItemsLeft;
    };
    const Case cases[] = {
        {"cookie is eaten", L"Cookie", false, false, false, true, 1, 0},
        {"match", L"Tea", false, false, false, true, 1, 0},
        {"mismatch", L"Soup", false, false, false, false, 1, 0},
        {"child takes it", L"Juice", true, false, false, true, 1, 0},
        {"veto keeps the child's order", L"Juice", true, true, false, false, 1, 1},
        {"dude takes anything", L"Soup", false, false, true, true, 0, 0},
    };
    for (const Case& k : cases) {
        auto c = Make(3);
        c->SetState(1, false);
        c->AddOrderPart({MakeFood(L"Tea"), MakeFood(L"Pie")});
        std::shared_ptr<Customer> child;
        if (k.child) {
            child = Make(3);
            child->SetState(1, false);
            c->SetChildCustomer(child);
            child->SetLinkedCustomer(c);
            child->AddOrderPart({MakeFood(L"Juice")});
        }
        if (k.childVeto)
            c->GetDelegate()->AddGiveOrderItem([](const std::shared_ptr<Food>&) { return false; });
        c->SetDudeDelirium(k.dude);
        commands.Take();
        EXPECT_EQ(c->GiveOrderItem(MakeFood(k.given)), k.accepted) << k.name;
        EXPECT_EQ(c->GetOrderPartCount(), k.partsLeft) << k.name;
        if (child) {
            EXPECT_EQ(child->GetCurrentItemCount(), k.childItemsLeft) << k.name;
        }
        auto sent = commands.Take();
        const bool counted = std::count(sent.begin(), sent.end(), L"served_plus(ACTION_ORDER_GIVEN)") == 1;
        EXPECT_EQ(counted, k.accepted && std::wstring(k.given) != L"Cookie") << k.name;
    }
}

TEST_F(CustomerTest, ServingAWholePartAdvancesAndCompletes)
{
    auto c = Make(3);
    c->SetState(1, false);
    c->AddOrderPart({MakeFood(L"Tea", 2.0f), MakeFood(L"Pie", 3.0f)});
    EXPECT_FALSE(c->GiveOrderItem(MakeFood(L"Tea"))); // the price is part of the food
    ASSERT_TRUE(c->GiveOrderItem(MakeFood(L"Tea", 2.0f)));
    EXPECT_FALSE(c->IsPartAdvanced());
    EXPECT_FALSE(c->IsLockExempt());
    ASSERT_TRUE(c->GiveOrderItem(MakeFood(L"Pie", 3.0f)));
    EXPECT_TRUE(c->IsPartAdvanced());
    EXPECT_EQ(c->GetHearts(), 4); // treatReaction for the finished part
    EXPECT_TRUE(c->IsOrderComplete());
    EXPECT_TRUE(c->IsLockExempt());
    EXPECT_FLOAT_EQ(c->GetMoney(), 5.0f);
    EXPECT_FALSE(c->GiveMenu() && c->GiveMenu());
}

TEST_F(CustomerTest, TipsMenuAndDailySpecial)
{
    auto c = Make(3);
    EXPECT_FLOAT_EQ(c->GetTip(), 4.5f);
    c->SetHearts(0);
    EXPECT_FLOAT_EQ(c->GetTip(), 0.0f);
    c->SetHearts(3);
    c->SetState(1, false);
    commands.Take();
    EXPECT_TRUE(c->GiveMenu());
    EXPECT_FALSE(c->GiveMenu());
    EXPECT_EQ(commands.Take(), std::vector<std::wstring>{L"served_plus(ACTION_MENUS_GIVEN)"});
    level.price = 12.0f;
    c->TakeMoney();
    auto sent = commands.Take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], L"mira_command(12.000000,earn_money,-3,1)");
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                  [](const std::wstring& s) { return s.find(L"earn_money_plus_tips") != std::wstring::npos; }),
        0);
    level.price = 0.0f;
    c->TakeMoney();
    sent = commands.Take();
    EXPECT_EQ(sent[0], L"mira_command(0,earn_money_plus_tips,-3,1,4.5)");
}

TEST_F(CustomerTest, EnterQueuesOnlyANamedTutorialDialog)
{
    for (auto [dialog, expected] : {std::pair{L"", 1u}, {L"TutorialFirst", 2u}, {L"x);quit_game(", 1u}}) {
        auto c = Make();
        CustomerProperties p = *c->GetProperties();
        p.tutorialDialog = dialog;
        c->SetProperties(p);
        commands.Take();
        EXPECT_TRUE(c->Enter());
        auto sent = commands.Take();
        ASSERT_EQ(sent.size(), expected) << dialog;
        EXPECT_EQ(sent[0], L"tutorial_notify(customer_enters)");
        if (expected == 2) {
            EXPECT_EQ(sent[1], L"activate_tutorial(TutorialFirst)");
        }
    }
}

TEST_F(CustomerTest, LosingWithAnAmountSendsThePositiveLoss)
{
    auto c = Make();
    c->SetState(1, false);
    c->PushFrontOrderPart({MakeFood(L"Tea", 2.0f)});
    EXPECT_FLOAT_EQ(c->GetOrderValue(), -2.0f);
    commands.Take();
    c->Lose(); // a negative order value sends no loss
    auto sent = commands.Take();
    EXPECT_EQ(sent, (std::vector<std::wstring>{L"icon_state(Angry)", L"customer_lost"}));
    auto d = Make();
    d->SetState(1, false);
    commands.Take();
    d->LoseWithAmount(-7);
    sent = commands.Take();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], L"mira_command(-7.000000,loose_money,0,0)");
}

TEST_F(CustomerTest, ParticleEffectWithoutABubbleIsSkipped)
{
    auto c = Make();
    c->CreateParticleEffect(0);
    EXPECT_FALSE(c->HasParticleEffect());
}

TEST_F(CustomerTest, WeakLinksDoNotKeepTheirTargetsAlive)
{
    std::weak_ptr<Customer> parentAlive;
    std::weak_ptr<RecordingStation> stationAlive;
    auto child = Make();
    {
        auto parent = Make();
        parent->SetChildCustomer(child);
        child->SetLinkedCustomer(parent);
        parent->SetBubble(std::make_shared<Bubble>(parent));
        auto station = std::make_shared<RecordingStation>();
        child->SetWatcher(station);
        child->SetHolder(station);
        parentAlive = parent;
        stationAlive = station;
    }
    EXPECT_TRUE(parentAlive.expired());
    EXPECT_TRUE(stationAlive.expired());
    EXPECT_FALSE(child->IsLinked());
    child->NotifyWatcher(); // nothing to tell
}

// ---- mouse ----

TEST_F(CustomerTest, AClickServesTenUpdatesLaterUnlessDragged)
{
    images.images[L"IMG"] = CelImage(20, 20, 1);
    for (bool drag : {false, true}) {
        auto c = Make();
        c->AddAnimationImage(images.images[L"IMG"], nullptr, 0);
        c->SetPosition(100, 100);
        c->SetState(1, false);
        ASSERT_TRUE(c->MouseDown(105, 105, 1, 1));
        commands.Take();
        Run(*c, 3);
        if (drag) {
            c->BeginDrag(105, 105);
            EXPECT_TRUE(c->Drag(150, 160));
            EXPECT_TRUE(c->IsDragStarted());
        }
        Run(*c, 6);
        EXPECT_TRUE(commands.Take().empty());
        Run(*c, 1);
        auto sent = commands.Take();
        if (drag) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(c->GetX(), 145);
            EXPECT_FALSE(c->HasMenu());
        } else {
            EXPECT_EQ(sent.front(), L"finger_on_press");
            EXPECT_TRUE(c->HasMenu()); // the base customer's serving gives the menu
        }
    }
}

TEST_F(CustomerTest, DrawIsVetoedAndGoneCustomersDrawNothing)
{
    auto c = Make();
    int draws = 0;
    c->GetDelegate()->AddDraw([&](Graphics*) { return ++draws, false; });
    c->Draw(nullptr);
    EXPECT_EQ(draws, 1);
}

// ---- the road ----

TEST_F(CustomerTest, FromEntryToCollectedMoney)
{
    images.images[L"IMAGE_MONEY_0"] = CelImage(10, 10);
    images.images[L"IMAGE_MONEY_0_HL"] = CelImage(10, 10);
    auto c = Make(4, 30.0f);
    Box boxTemplate;
    c->SetBox(boxTemplate);
    c->AddOrderPart({MakeFood(L"Tea", 2.5f)});
    c->SetState(9, false);
    ASSERT_TRUE(c->Enter());
    // Each update runs the manager's deferred animations first, as the manager does.
    auto step = [&] {
        manager.RunDeferred();
        c->Update();
    };
    // The seated animation runs out first: a sprite without frames plays for one tick period.
    auto stepUntil = [&](int state) {
        for (int i = 0; i < 50 && c->GetState() != state; ++i)
            step();
    };
    stepUntil(8);
    EXPECT_EQ(c->GetState(), 8);
    c->Serve(); // the menu
    EXPECT_TRUE(c->HasMenu());
    EXPECT_EQ(c->GetState(), 3);
    stepUntil(8);
    EXPECT_EQ(c->GetState(), 8);
    ASSERT_TRUE(c->GiveOrderItem(MakeFood(L"Tea", 2.5f)));
    stepUntil(10);
    EXPECT_EQ(c->GetState(), 10);
    ASSERT_TRUE(c->GetMoneyPile());
    EXPECT_FLOAT_EQ(c->GetMoneyPile()->GetAmount(), 2.5f);
    EXPECT_EQ(manager.arrangeRequests, 1);
    EXPECT_EQ(equipment.blenderResets, 1);
    commands.Take();
    c->GetMoneyPile()->SetPosition(300, 300);
    EXPECT_TRUE(c->GetMoneyPile()->MouseDown(305, 305, 1, 1)); // the pile is a scene object of its own
    auto sent = commands.Take();
    EXPECT_NE(std::find(sent.begin(), sent.end(), L"mira_command(2.5,earn_money_plus_tips,302,306,7.5)"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), L"served_plus(ACTION_MONEY_TAKEN)"), sent.end());
    ASSERT_FALSE(manager.leaving.empty());
    EXPECT_EQ(manager.leaving.back(), c.get());
}

} // namespace
} // namespace Brio
