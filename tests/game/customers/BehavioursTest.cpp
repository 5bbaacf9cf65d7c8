// The neighbour behaviours played on a few seated customers: what each sends, plays
// and changes, and when.
#include "game/customers/Money.h"
#include "game/customers/behaviours/CopyOrder.h"
#include "game/customers/behaviours/Dude.h"
#include "game/customers/behaviours/Freezer.h"
#include "game/customers/behaviours/MenuHelper.h"
#include "game/customers/behaviours/MoneyGrabber.h"
#include "game/customers/behaviours/Mutator.h"
#include "game/customers/behaviours/Ninja.h"
#include "game/customers/behaviours/Pirate.h"
#include "game/customers/behaviours/SRStarter.h"
#include "game/customers/behaviours/Twiner.h"
#include "game/customers/effects/CustomerSmoke.h"
#include "game/customers/effects/Ice.h"
#include "game/customers/effects/Mutation.h"
#include "game/food/Food.h"
#include "tests/game/customers/BehaviourTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace Brio {
namespace {

using testing_customers::BakeryFixture;
using testing_customers::MakeBehaviour;
using testing_food::MakeFood;
using testing_food::TempFile;

class BehavioursTest : public ::testing::Test, public BakeryFixture
{
protected:
    // A gone customer with its money pile left on its seat.
    std::shared_ptr<Customer> Gone(int seat, float money, float tip)
    {
        auto c = Seat(seat);
        c->SetState(10, false);
        c->LeaveMoney(money, tip);
        return c;
    }
    std::shared_ptr<Ice> IceTemplate()
    {
        images.images[L"ICE"] = testing_food::CelImage(30, 30);
        TempFile file("ice.xml", "<Ice timeToFreazing=\"0.5\" timeToUnfreaze=\"3.0\" imageID=\"ICE\"/>");
        auto ice = std::make_shared<Ice>();
        EXPECT_TRUE(ice->Load(file.WPath()));
        return ice;
    }
    std::shared_ptr<CustomerSmoke> SmokeTemplate(const std::string& attributes = "")
    {
        images.images[L"SMOKE"] = testing_food::CelImage(30, 30);
        TiXmlDocument doc;
        doc.Parse(("<Smoke" + attributes + "><Sequence>1,0</Sequence><Image imageID=\"SMOKE\"/></Smoke>").c_str());
        return LoadCustomerSmoke(doc.RootElement());
    }
};

TEST_F(BehavioursTest, MoneyGrabberTakesTheLowerSeatsPileAndIsRefilled)
{
    auto low = Gone(0, 12.5f, 3.0f);
    auto grabber = Seat(1, 2);
    auto high = Gone(2, 40.0f, 0.0f);
    auto b = Give<MoneyGrabber>(*grabber, "<MoneyGrabber grabTimer=\"0\"/>");
    commands.Take();
    sounds.Take();
    grabber->TriggerGrabbersAndFreezers();
    EXPECT_EQ(b->GetTarget(), low);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_BLUEBUBBLE"), 1u);
    // The aim ends on the first update; the reach lasts the state 11 animation.
    Update();
    EXPECT_EQ(grabber->GetState(), 11);
    EXPECT_FLOAT_EQ(b->GetRightGrab().mDuration, 0.5f);
    Update(49);
    EXPECT_EQ(CountCommands(commands.Take(), L"loose_money"), 0u);
    Update(2);
    const auto sent = commands.Take();
    const IntPoint at = low->GetMoneyPosition();
    EXPECT_EQ(CountCommands(sent, WStrFormat(L"(-15.000000,loose_money,%d,%d", at.mX, at.mY)), 1u);
    EXPECT_EQ(manager.leaving, std::vector<Customer*>{low.get()});
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_STEAL"), 1u);
    EXPECT_EQ(grabber->GetHearts(), 5);
    EXPECT_FALSE(b->GetTarget());
}

TEST_F(BehavioursTest, MoneyGrabberPassesOverWaitingFrozenAndGrabbingItself)
{
    auto frozen = Gone(0, 5.0f, 0.0f);
    frozen->CreateIce(IceTemplate());
    frozen->Freeze();
    auto grabber = Seat(1);
    auto waiting = Seat(2);
    auto b = Give<MoneyGrabber>(*grabber, "<MoneyGrabber/>");
    grabber->TriggerGrabbersAndFreezers();
    EXPECT_FALSE(b->GetTarget());
    EXPECT_FALSE(b->GetGrab().IsRunning());
    auto left = Gone(3, 5.0f, 0.0f);
    (void)left;
    auto leaving = Seat(4);
    Gone(5, 1.0f, 0.0f);
    auto b2 = Give<MoneyGrabber>(*leaving, "<MoneyGrabber/>");
    leaving->SetState(7, false);
    leaving->TriggerGrabbersAndFreezers();
    EXPECT_FALSE(b2->GetTarget());
}

TEST_F(BehavioursTest, SRStarterSendsTheRushAfterItsWait)
{
    // The default second is a hundred updates, give or take the float steps' rounding; a
    // wait that is no number or past a day is named and the default kept.
    const std::pair<const char*, int> cases[] = {{"", 99}, {" wait=\"0\"", 0}, {" wait=\"-2\"", 0},
        {" wait=\"nan\"", 99}, {" wait=\"1e30\"", 99}, {" wait=\"2s\"", 99}};
    for (auto [attributes, quiet] : cases) {
        manager.customers.clear();
        auto c = Seat(0);
        Give(*c, std::string("<SRStarter") + attributes + "/>");
        c->Enter();
        EXPECT_EQ(c->GetState(), 11);
        commands.Take();
        Update(quiet);
        EXPECT_EQ(CountCommands(commands.Take(), L"start_rush"), 0u) << attributes;
        Update(quiet == 0 ? 1 : 2);
        EXPECT_EQ(CountCommands(commands.Take(), L"start_rush"), 1u) << attributes;
        Update(150);
        EXPECT_EQ(CountCommands(commands.Take(), L"start_rush"), 0u) << attributes;
        // Entering again sends it again at once.
        c->ReenterUniqueData();
        Update();
        EXPECT_EQ(CountCommands(commands.Take(), L"start_rush"), 1u) << attributes;
    }
}

TEST_F(BehavioursTest, CopyOrderHandsItsOrderOnOnce)
{
    auto owner = Seat(0);
    owner->ClearOrder();
    owner->AddOrderPart({MakeFood(L"Cake")});
    auto withMenu = Seat(1);
    auto withoutMenu = Seat(2);
    auto copier = Seat(3);
    auto another = Seat(4);
    withMenu->GiveMenu();
    copier->GiveMenu();
    another->GiveMenu();
    Give(*copier, "<CopyOrder/>");
    auto b = Give<CopyOrder>(*owner, "<CopyOrder actionTime=\"1.5\"/>");
    owner->GiveMenu();
    EXPECT_FLOAT_EQ(b->GetDelay().mDuration, 3.5f);
    sounds.Take();
    Update(349);
    EXPECT_EQ(withMenu->GetCurrentItem(0)->GetType(), L"Soup");
    Update(2);
    EXPECT_EQ(withMenu->GetCurrentItem(0)->GetType(), L"Cake");
    EXPECT_EQ(another->GetCurrentItem(0)->GetType(), L"Cake");
    EXPECT_EQ(withoutMenu->GetCurrentItem(0)->GetType(), L"Soup");
    EXPECT_EQ(copier->GetCurrentItem(0)->GetType(), L"Soup");
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_MATCHORDER"), 1u);
    // A second menu starts nothing more.
    withMenu->ClearOrder();
    withMenu->AddOrderPart({MakeFood(L"Tea")});
    b->OnGiveMenu();
    Update(400);
    EXPECT_EQ(withMenu->GetCurrentItem(0)->GetType(), L"Tea");
}

TEST_F(BehavioursTest, FreezerThrowsAtItsCueAndFreezesAtTheEnd)
{
    struct Case
    {
        float patience, special, special2;
        int cueUpdate;
    };
    const Case cases[] = {{2.0f, 0.5f, 0.8f, 150}, {0.4f, 0.5f, 0.5f, 30}};
    const auto ice = IceTemplate();
    for (const Case& k : cases) {
        manager.customers.clear();
        auto target = Seat(0);
        target->CreateIce(ice);
        auto freezer = Seat(1, 3, L"Girl", k.special, k.special2);
        Seat(2);
        auto b = Give<Freezer>(*freezer, "<Freezer patience=\"" + std::to_string(k.patience) + "\"/>");
        freezer->Enter();
        EXPECT_EQ(b->GetTarget(), target);
        sounds.Take();
        Update(k.cueUpdate);
        EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_FREEZE"), 0u) << k.patience;
        Update(2);
        EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_FREEZE"), 1u) << k.patience;
        EXPECT_EQ(freezer->GetState(), 12); // the target stands to its left
        EXPECT_FALSE(target->IsFrozen());
        Update(static_cast<int>(k.patience * 100.0f) - k.cueUpdate);
        EXPECT_TRUE(target->IsFrozen()) << k.patience;
        EXPECT_TRUE(b->HasActed());
    }
}

TEST_F(BehavioursTest, FreezerRetargetsWhenItsNeighbourLeavesAndHoldsItWeakly)
{
    auto target = Seat(0);
    auto freezer = Seat(1);
    auto right = Seat(2);
    auto b = Give<Freezer>(*freezer, "<Freezer patience=\"1\"/>");
    freezer->Enter();
    EXPECT_EQ(b->GetTarget(), target);
    Update(50);
    manager.gone.insert(target.get());
    sounds.Take();
    freezer->GiveMenu();
    EXPECT_EQ(b->GetTarget(), right);
    EXPECT_FLOAT_EQ(b->GetPatienceTimeline().mValue, 0.0f);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_BLUEBUBBLE"), 1u);
    // The aimed customer goes away altogether: the throw and the end find no one.
    manager.customers = {freezer};
    manager.deferred.clear();
    right.reset();
    Update(120);
    EXPECT_FALSE(b->GetTarget());
    EXPECT_TRUE(b->HasActed());
}

TEST_F(BehavioursTest, FreezerFindingASmokedCustomerThawsItInstead)
{
    auto smoked = Seat(4);
    smoked->CreateSmoke(SmokeTemplate(" timeToSmoke=\"60\""));
    smoked->StartSmoke();
    auto neighbour = Seat(0);
    auto freezer = Seat(1);
    auto b = Give<Freezer>(*freezer, "<Freezer patience=\"0.5\" unsmokeTime=\"0.2\"/>");
    freezer->Enter();
    EXPECT_FALSE(b->GetTarget());
    const int hearts = smoked->GetHearts();
    Update(21);
    EXPECT_FALSE(smoked->IsSmoked());
    EXPECT_EQ(smoked->GetHearts(), hearts + 1);
    Update(100);
    EXPECT_FALSE(neighbour->IsFrozen());
    // A thawed customer that has gone is not touched.
    auto again = Seat(3);
    again->CreateSmoke(SmokeTemplate());
    again->StartSmoke();
    auto late = Seat(5);
    Give(*late, "<Freezer unsmokeTime=\"0.1\"/>");
    late->Enter();
    manager.customers = {late};
    manager.deferred.clear();
    again.reset();
    Update(20);
}

TEST_F(BehavioursTest, DudeTipsAWholeStepAboveItsMinimum)
{
    struct Case
    {
        const char* text;
        std::set<float> tips;
    };
    const Case cases[] = {{"<Dude minTips=\"2.5\" maxTips=\"5.0\"/>", {2.5f, 3.5f}},
        {"<Dude minTips=\"3.0\" maxTips=\"3.9\"/>", {3.0f}}, {"<Dude maxTips=\"1.5\"/>", {1.0f}}};
    for (const Case& k : cases) {
        manager.customers.clear();
        auto c = Seat(0);
        auto b = Give<Dude>(*c, k.text);
        c->Enter();
        EXPECT_TRUE(c->IsDudeDelirium());
        std::set<float> seen;
        for (int i = 0; i < 200; ++i)
            seen.insert(c->GetTip());
        EXPECT_EQ(seen, k.tips) << k.text;
    }
    auto c = Seat(1);
    auto b = Give<Dude>(*c, "<Dude/>");
    std::set<float> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(b->GetTip());
    EXPECT_EQ(seen, (std::set<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Marked without a Dude, the customer tips hearts times tip.
    c->ClearUniqueData();
    c->SetDudeDelirium(true);
    EXPECT_FLOAT_EQ(c->GetTip(), 3.0f);
}

TEST_F(BehavioursTest, NinjaSmokesItsNeighbourAfterAimAndActionAndMeltsTheFrozen)
{
    auto frozenA = Seat(4);
    auto frozenB = Seat(5);
    for (auto& f : {frozenA, frozenB}) {
        f->CreateIce(IceTemplate());
        f->Freeze();
    }
    auto target = Seat(0);
    target->CreateSmoke(SmokeTemplate());
    auto ninja = Seat(1);
    auto b = Give<Ninja>(*ninja, "<Ninja patience=\"3.0\"/>");
    ninja->Enter();
    EXPECT_EQ(frozenA->GetIce()->GetFade().mDirection, Timeline::Down);
    EXPECT_EQ(frozenB->GetIce()->GetFade().mDirection, Timeline::Up);
    EXPECT_EQ(b->GetTarget(), target);
    // The melted customer's heart lands when its ice is gone (0.5 s), the other keeps its three.
    EXPECT_EQ(frozenA->GetHearts(), 3);
    sounds.Take();
    Update(60);
    EXPECT_FALSE(frozenA->IsFrozen());
    EXPECT_EQ(frozenA->GetHearts(), 4);
    EXPECT_EQ(frozenB->GetHearts(), 3);
    EXPECT_FALSE(b->GetThawed());
    Update(241);
    EXPECT_EQ(ninja->GetState(), 11);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_NINJASMOKE"), 1u);
    Update(98);
    EXPECT_FALSE(target->IsSmoked());
    Update(3);
    EXPECT_TRUE(target->IsSmoked());
    EXPECT_TRUE(target->IsInactive());
    // The next retarget clears the target for good.
    ninja->NotifyUniqueData();
    EXPECT_FALSE(b->GetTarget());
}

TEST_F(BehavioursTest, PirateIsArmedOnlyByTheStepToOneHeart)
{
    struct Case
    {
        int hearts, delta;
        bool armed;
    };
    const Case cases[] = {{2, -1, true}, {3, -1, false}, {1, 1, false}};
    for (const Case& k : cases) {
        manager.customers.clear();
        Seat(0);
        auto pirate = Seat(1, k.hearts);
        auto b = Give<PirateBase>(*pirate, "<Pirate patience=\"5\"/>");
        pirate->ChangeHearts(k.delta);
        EXPECT_EQ(b->GetPatienceCountdown().IsRunning(), k.armed) << k.hearts << k.delta;
    }
    // Armed, a further change away from one heart disarms it.
    auto pirate = Seat(2, 2);
    auto b = Give<PirateBase>(*pirate, "<Pirate patience=\"5\"/>");
    pirate->ChangeHearts(-1);
    pirate->ChangeHearts(1);
    EXPECT_FALSE(b->GetPatienceCountdown().IsRunning());
}

TEST_F(BehavioursTest, PirateScaresItsNeighbourAwayAndIsRefilled)
{
    auto victim = Seat(0);
    auto pirate = Seat(1, 2);
    Seat(2);
    auto b = Give<PirateBase>(*pirate, "<Pirate/>");
    sounds.Take();
    commands.Take();
    pirate->ChangeHearts(-1);
    EXPECT_EQ(b->GetTarget(), victim);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_BLUEBUBBLE"), 1u);
    Update(2);
    EXPECT_EQ(victim->GetState(), 7);
    EXPECT_EQ(CountCommands(commands.Take(), L"customer_lost"), 1u);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_PIRATESCARE"), 1u);
    EXPECT_EQ(pirate->GetHearts(), 5);
}

TEST_F(BehavioursTest, TwinerJoinsItsPartnerOfAnyLetterCase)
{
    auto twiner = Seat(0, 3, L"Boy");
    auto partner = Seat(1, 2, L"Girl");
    auto b = Give<Twiner>(*twiner, "<Twiner linkWith=\"gIrL\" hearts=\"2\"/>");
    Give(*partner, "<Twiner linkWith=\"Boy\"/>");
    twiner->Enter();
    EXPECT_EQ(b->GetPartner(), partner);
    EXPECT_TRUE(b->GetWait().IsRunning());
    EXPECT_FALSE(twiner->GetDelegate()->FireServe());
    EXPECT_TRUE(partner->GetDelegate()->FireServe());
    sounds.Take();
    Update(201);
    EXPECT_EQ(partner->GetChildCustomer(), twiner);
    EXPECT_EQ(twiner->GetLinkedCustomer(), partner);
    EXPECT_EQ(manager.forgotten, std::vector<Customer*>{twiner.get()});
    EXPECT_EQ(partner->GetHearts(), 4);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_CUPID_LINK"), 1u);
}

TEST_F(BehavioursTest, TwinerWaitsAgainWhileItsPartnerIsBusyAndSkipsWithAChild)
{
    auto twiner = Seat(0, 3, L"Boy");
    auto partner = Seat(1, 3, L"Girl");
    auto b = Give<Twiner>(*twiner, "<Twiner linkWith=\"girl\" waitTime=\"1\"/>");
    Give(*partner, "<Twiner linkWith=\"boy\"/>");
    twiner->Enter();
    partner->CreateSmoke(SmokeTemplate(" timeToSmoke=\"1.5\""));
    partner->StartSmoke();
    Update(101);
    EXPECT_FALSE(partner->GetChildCustomer());
    EXPECT_TRUE(b->GetWait().IsRunning());
    Update(103);
    EXPECT_EQ(partner->GetChildCustomer(), twiner);
    // A customer that already has a child does not go looking.
    auto parent = Seat(3, 3, L"Boy");
    parent->SetChildCustomer(Seat(4));
    auto idle = Give<Twiner>(*parent, "<Twiner linkWith=\"girl\"/>");
    parent->Enter();
    EXPECT_FALSE(idle->GetPartner());
}

TEST_F(BehavioursTest, MutatorTurnsTheEligibleOthersIntoItsKind)
{
    auto robot = std::make_shared<CustomerTemplate>();
    robot->name = L"Robot";
    robot->properties = std::make_shared<CustomerProperties>();
    robot->properties->tip = 7.0f;
    robot->properties->startHearts = 5;
    robot->properties->heartRate = 1000.0f;
    robot->animations = SpecialAnimations(0.3f, 0.3f);
    manager.templates[L"Robot"] = robot;
    auto offset = std::make_shared<CustomerProperties>();
    offset->tip = 1.0f;
    manager.difficulties[1] = offset;
    images.images[L"MUT"] = testing_food::CelImage(16, 16, 5);
    TempFile file("mutation.xml", "<Mutation imageID=\"MUT\"/>");
    ASSERT_TRUE(manager.effects.LoadMutation(file.WPath()));

    auto mutator = Seat(0);
    auto b = Give<Mutator>(*mutator, "<Mutator mutateTo=\"Robot\" patience=\"0.5\" actionWaiting=\"0.2\">"
                                     "<MutantUniqueData><SRStarter/><Nobody/></MutantUniqueData></Mutator>");
    ASSERT_EQ(b->GetMutantUniqueData().size(), 1u);
    auto plain = Seat(1, 2);
    plain->SetDifficultyNumber(1);
    plain->AddUniqueData(MakeBehaviour("<Ninja/>"));
    auto frozen = Seat(2);
    frozen->CreateIce(IceTemplate());
    frozen->Freeze();
    auto other = Seat(3);
    Give(*other, "<Mutator mutateTo=\"Robot\"/>");
    auto dude = Seat(4);
    dude->SetDudeDelirium(true);
    auto already = Seat(5, 3, L"Robot");
    mutator->Enter();
    sounds.Take();
    Update(51);
    EXPECT_TRUE(b->IsTransformed());
    EXPECT_EQ(mutator->GetState(), 11);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_TRANSFORM"), 1u);
    const int resets = equipment.blenderResets;
    Update(21);
    EXPECT_EQ(plain->GetTemplateName(), L"Robot");
    EXPECT_EQ(plain->GetHearts(), 2);
    EXPECT_FLOAT_EQ(plain->GetProperties()->tip, 8.0f);
    ASSERT_EQ(plain->GetUniqueData().size(), 1u);
    EXPECT_EQ(plain->GetUniqueData()[0]->GetName(), L"SRStarter");
    EXPECT_EQ(plain->GetState(), 11); // the new behaviour entered at once
    EXPECT_TRUE(plain->GetMutation());
    EXPECT_EQ(manager.rebuilt, std::vector<Customer*>{plain.get()});
    for (const auto& untouched : {frozen, other, dude})
        EXPECT_EQ(untouched->GetTemplateName(), L"Girl");
    EXPECT_FALSE(already->GetMutation());
    EXPECT_EQ(mutator->GetTemplateName(), L"Girl");
    EXPECT_EQ(equipment.blenderResets, resets + 1);
}

TEST_F(BehavioursTest, MenuHelperServesItsLeftThenItsRightThenItself)
{
    auto farLeft = Seat(0);
    auto left = Seat(1);
    auto helper = Seat(2, 3, L"Girl", 2.0f, 2.0f);
    auto right = Seat(3);
    auto same = Seat(4);
    same->SetPosition(helper->GetX(), 300); // at its X counts as its right
    Give(*helper, "<MenuHelper leftTimer=\"0.5\" rightTimer=\"0.3\"/>");
    helper->Enter();
    EXPECT_EQ(helper->GetState(), 11);
    Update(51);
    EXPECT_TRUE(farLeft->HasMenu());
    EXPECT_TRUE(left->HasMenu());
    EXPECT_FALSE(right->HasMenu());
    // The right side's countdown starts when the left turn's animation has ended.
    int updates = 0;
    while (!right->HasMenu() && updates++ < 400)
        Update();
    EXPECT_GT(updates, 100);
    EXPECT_TRUE(same->HasMenu());
    EXPECT_FALSE(helper->HasMenu());
    Update(400);
    EXPECT_TRUE(helper->HasMenu());
    // With nobody waiting for a menu it takes its own at once.
    manager.customers.clear();
    auto alone = Seat(0);
    Give(*alone, "<MenuHelper/>");
    alone->Enter();
    EXPECT_TRUE(alone->HasMenu());
}

} // namespace
} // namespace Brio
