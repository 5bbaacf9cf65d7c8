// The behaviours that act on groups of customers, played on a few seated customers:
// the Vip's lock, the heroine's admirers, the heart givers and takers, the filming,
// the fireman's stuntman, Jack and the dislikers; and the bad attribute values of all
// of them.
#include "game/customers/behaviours/Cameraman.h"
#include "game/customers/behaviours/DCWatcher.h"
#include "game/customers/behaviours/Disliker.h"
#include "game/customers/behaviours/Fireman.h"
#include "game/customers/behaviours/FortuneTeller.h"
#include "game/customers/behaviours/HeartGiver.h"
#include "game/customers/behaviours/HeartRemover.h"
#include "game/customers/behaviours/Jack.h"
#include "game/customers/behaviours/MiraLover.h"
#include "game/customers/behaviours/Politician.h"
#include "game/customers/behaviours/ScenarioHolder.h"
#include "game/customers/behaviours/SomebodyLover.h"
#include "game/customers/behaviours/Stuntman.h"
#include "game/customers/behaviours/Tutorialman.h"
#include "game/customers/behaviours/Vip.h"
#include "game/customers/effects/CustomerLocker.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"
#include "tests/game/customers/BehaviourTestSupport.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace Brio {
namespace {

using testing_customers::BakeryFixture;
using testing_customers::MakeBehaviour;
using testing_food::TempFile;

class GroupBehavioursTest : public ::testing::Test, public BakeryFixture
{
protected:
    void LoadLocker()
    {
        images.images[L"LOCK"] = testing_food::CelImage(20, 10);
        TempFile file("locker.xml", "<CustomerLocker><Animation imageID=\"LOCK\" animationTime=\"0.2\"/></CustomerLocker>");
        ASSERT_TRUE(manager.effects.LoadCustomerLocker(file.WPath()));
    }
    // Leaves a customer out of the manager's list and drops the test's hold on it.
    void Drop(std::shared_ptr<Customer>& c)
    {
        manager.customers.erase(std::find(manager.customers.begin(), manager.customers.end(), c));
        c.reset();
    }
};

TEST_F(GroupBehavioursTest, TheRegistryHoldsAll26KeysAndCopiesEachClass)
{
    EXPECT_EQ(GetUniqueDataRegistrySize(), 26u);
    const std::pair<const char*, const std::type_info*> keys[] = {{"<VIP/>", &typeid(Vip)},
        {"<DCWatcher/>", &typeid(DCWatcher)}, {"<MiraLover/>", &typeid(MiraLover)},
        {"<Politician/>", &typeid(Politician)}, {"<ScenarioHolder/>", &typeid(ScenarioHolder)},
        {"<HeartGiver/>", &typeid(HeartGiver)}, {"<FortuneTeller/>", &typeid(FortuneTeller)},
        {"<Cameraman/>", &typeid(Cameraman)}, {"<Stuntman/>", &typeid(Stuntman)}, {"<Fireman/>", &typeid(Fireman)},
        {"<Jack/>", &typeid(Jack)}, {"<Disliker/>", &typeid(Disliker)}, {"<HeartRemover/>", &typeid(HeartRemover)},
        {"<SomebodyLover/>", &typeid(SomebodyLover)}, {"<Tutorialman/>", &typeid(Tutorialman)}};
    for (const auto& [tag, type] : keys) {
        UniqueDataPtr made = MakeBehaviour(tag);
        ASSERT_TRUE(made) << tag;
        const auto& madeData = *made;
        EXPECT_EQ(typeid(madeData), *type) << tag;
        UniqueDataPtr copy = CloneUniqueData(made.get());
        ASSERT_TRUE(copy) << tag;
        const auto& copyData = *copy;
        EXPECT_EQ(typeid(copyData), *type) << tag;
    }
    // The customer's questions follow the classes, not the names.
    auto c = Seat(0);
    EXPECT_FALSE(c->HasVip());
    Give(*c, "<vip/>");
    Give(*c, "<DCWATCHER/>");
    EXPECT_TRUE(c->HasVip());
    EXPECT_TRUE(c->HasDCWatcher());
}

TEST_F(GroupBehavioursTest, VipLocksThoseWaitingWhenItsCountdownEndsAndAnItemReleasesThem)
{
    LoadLocker();
    auto vip = Seat(0);
    auto waiting = Seat(1);
    auto leavingHappy = Seat(2);
    auto gone = Seat(3);
    auto complete = Seat(4);
    auto exempt = Seat(5);
    leavingHappy->SetState(6, false);
    gone->SetState(10, false);
    complete->ClearOrder();
    exempt->SetLockExempt(true);
    auto b = Give<Vip>(*vip, "<VIP timeBeforeMenu=\"1.0\" timeAfterMenu=\"2.0\"/>");
    ASSERT_TRUE(vip->Enter());
    sounds.Take();
    Update(99);
    EXPECT_FALSE(b->IsLocking());
    Update(2);
    EXPECT_TRUE(b->IsLocking());
    struct Case
    {
        const char* who;
        std::shared_ptr<Customer> customer;
        bool locked;
    };
    const Case cases[] = {{"waiting", waiting, true}, {"leaving", leavingHappy, false}, {"gone", gone, false},
        {"complete", complete, false}, {"exempt", exempt, false}, {"the Vip", vip, false}};
    for (const Case& k : cases)
        EXPECT_EQ(k.customer->IsLocked(), k.locked) << k.who;
    // A customer that comes while the lock is in force locks itself; one put on a seat too.
    auto late = Seat(6);
    late->Enter();
    EXPECT_TRUE(late->IsLocked());
    // An item releases them all and restarts the wait of the stage the Vip is in.
    EXPECT_TRUE(b->OnGiveOrderItem(nullptr));
    EXPECT_FALSE(b->IsLocking());
    EXPECT_FALSE(waiting->IsLocked());
    EXPECT_FALSE(late->IsLocked());
    EXPECT_TRUE(b->GetCountdownBeforeMenu().IsRunning());
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_BLUEBUBBLE"), 1u);
    // The Vip lost releases its lock.
    Update(101);
    EXPECT_TRUE(waiting->IsLocked());
    vip->Lose();
    EXPECT_FALSE(waiting->IsLocked());
}

TEST_F(GroupBehavioursTest, VipGivenItsMenuInTimeNeverLocksInTheFirstStage)
{
    LoadLocker();
    auto vip = Seat(0);
    auto other = Seat(1);
    auto b = Give<Vip>(*vip, "<VIP timeBeforeMenu=\"1.0\" timeAfterMenu=\"3.0\"/>");
    vip->Enter();
    Update(50);
    ASSERT_TRUE(vip->GiveMenu());
    EXPECT_TRUE(b->IsMenuGiven());
    Update(150); // past the first stage's end
    EXPECT_FALSE(b->IsLocking());
    EXPECT_FALSE(other->IsLocked());
    EXPECT_NEAR(b->GetCountdownAfterMenu().mValue, 1.5f, 0.02f);
    Update(160);
    EXPECT_TRUE(other->IsLocked());
    // A Vip that goes unlocks the customers it held.
    vip->ClearUniqueData();
    b.reset();
    EXPECT_FALSE(other->IsLocked());
}

TEST_F(GroupBehavioursTest, PoliticianMakesOnlyThoseNotYetFondLoversAndLaterArrivalsStayPlain)
{
    auto fond = Seat(0);
    auto politician = Seat(1);
    auto plain = Seat(2);
    Give(*fond, "<MiraLover/>");
    Give(*politician, "<Politician/>");
    sounds.Take();
    politician->Enter();
    EXPECT_EQ(fond->GetUniqueData().size(), 1u) << "already fond: no second MiraLover";
    ASSERT_EQ(plain->GetUniqueData().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MiraLover>(plain->GetUniqueData().front()));
    EXPECT_EQ(politician->GetState(), 11);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_POLITICIANHEART"), 1u);
    auto late = Seat(3);
    late->Enter();
    // Neither fond customer loses a heart by time; the late one does.
    for (const auto& c : {fond, plain, late}) {
        CustomerProperties p = *c->GetProperties();
        p.heartRate = 0.5f;
        c->SetProperties(p);
    }
    Update(60);
    EXPECT_EQ(fond->GetHearts(), 3);
    EXPECT_EQ(plain->GetHearts(), 3);
    EXPECT_EQ(late->GetHearts(), 2);
}

TEST_F(GroupBehavioursTest, MiraLoverIgnoresLossesOnlyOnceEntered)
{
    struct Case
    {
        bool entered;
        int delta;
        int hearts;
    };
    const Case cases[] = {{true, -1, 3}, {true, 1, 4}, {false, -1, 2}};
    int seat = 0;
    for (const Case& k : cases) {
        auto c = Seat(seat++);
        Give(*c, "<MiraLover/>");
        EXPECT_TRUE(c->IsMiraLover());
        if (k.entered)
            c->Enter();
        c->React(k.delta, L"Boy");
        EXPECT_EQ(c->GetHearts(), k.hearts) << k.entered << " " << k.delta;
    }
}

TEST_F(GroupBehavioursTest, HeartGiverSetsTheChosenCustomersHeartsWithinTheClamp)
{
    const std::pair<const char*, int> cases[] = {{"10", 5}, {"0", 0}, {"2", 2}};
    for (const auto& [given, expected] : cases) {
        manager.customers.clear();
        auto giver = Seat(0);
        auto other = Seat(1, 3);
        Give(*giver, std::string("<HeartGiver hearts=\"") + given + "\"/>");
        giver->Enter();
        EXPECT_EQ(other->GetHearts(), expected) << given;
        EXPECT_EQ(giver->GetState(), 11) << given;
    }
    // Nobody else active: not even its own animation.
    manager.customers.clear();
    auto alone = Seat(0);
    auto gone = Seat(1);
    gone->SetState(10, false);
    Give(*alone, "<HeartGiver/>");
    alone->Enter();
    EXPECT_EQ(alone->GetState(), 8);
}

TEST_F(GroupBehavioursTest, CameramanFilmsTheLeftNeighbourForHalfItsShorterSpecialAnimation)
{
    auto right = Seat(2, 2);
    auto left = Seat(0, 2);
    auto cameraman = Seat(1, 3, L"Girl", 2.0f, 3.0f);
    auto b = Give<Cameraman>(*cameraman, "<Cameraman/>");
    cameraman->Enter();
    sounds.Take();
    EXPECT_FLOAT_EQ(b->GetFilmCountdown().mDuration, 1.0f);
    Update(29);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_FILMING"), 0u);
    Update(3);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_FILMING"), 1u) << "the cue at 0.3 s";
    EXPECT_EQ(b->GetTarget(), left);
    EXPECT_EQ(cameraman->GetState(), 12) << "it faces the customer on its left";
    Update(67);
    EXPECT_EQ(left->GetHearts(), 2);
    Update(3);
    EXPECT_EQ(left->GetHearts(), 5) << "at 1 s";
    EXPECT_EQ(right->GetHearts(), 2);
    EXPECT_FALSE(b->GetTarget());
}

TEST_F(GroupBehavioursTest, CameramanRewardsNobodyWhenItsTargetGoesOrThereIsNone)
{
    // No eligible neighbour: no sound, no state change, no reward.
    auto lonely = Seat(0, 3, L"Girl", 2.0f, 2.0f);
    auto frozenOut = Seat(1, 2);
    frozenOut->SetState(7, false);
    Give<Cameraman>(*lonely, "<Cameraman/>");
    lonely->Enter();
    sounds.Take();
    Update(120);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_FILMING"), 0u);
    EXPECT_EQ(lonely->GetState(), 8);

    // The filmed customer leaves the bakery altogether before the end.
    manager.customers.clear();
    auto target = Seat(0, 2);
    auto cameraman = Seat(1, 3, L"Girl", 2.0f, 2.0f);
    auto b = Give<Cameraman>(*cameraman, "<Cameraman/>");
    cameraman->Enter();
    Update(40);
    ASSERT_EQ(b->GetTarget(), target);
    std::weak_ptr<Customer> watch = target;
    Drop(target);
    EXPECT_TRUE(watch.expired());
    Update(80);
    EXPECT_FALSE(b->GetTarget());
}

TEST_F(GroupBehavioursTest, FiremanTurnsAtPatienceLessItsAnimationAndTheStuntmanPerformsAtTheEnd)
{
    auto stuntman = Seat(0, 2);
    auto fireman = Seat(1, 2, L"Boy", 1.2f, 1.5f);
    Give(*stuntman, "<Stuntman/>");
    auto b = Give<Fireman>(*fireman, "<Fireman patience=\"5\"/>");
    fireman->Enter();
    fireman->NotifyUniqueData();
    ASSERT_EQ(b->GetTarget(), stuntman);
    sounds.Take();
    Update(378);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_FIREMAN"), 0u);
    Update(4);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_FIREMAN"), 1u) << "the cue at 3.8 s";
    EXPECT_EQ(fireman->GetState(), 12);
    Update(116);
    EXPECT_FALSE(b->HasActed());
    Update(3);
    EXPECT_TRUE(b->HasActed()) << "at 5 s";
    EXPECT_EQ(stuntman->GetHearts(), 5);
    EXPECT_EQ(stuntman->GetState(), 11);
    EXPECT_EQ(fireman->GetHearts(), 5);
    // Once only; a copy keeps its patience.
    fireman->NotifyUniqueData();
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<Fireman>(CloneUniqueData(b.get()))->GetPatience(), 5.0f);
}

TEST_F(GroupBehavioursTest, FiremanRestartsForANewStuntmanAndDropsOneThatWent)
{
    auto first = Seat(0);
    auto fireman = Seat(1, 3, L"Boy", 1.0f, 1.0f);
    Give(*first, "<Stuntman/>");
    auto b = Give<Fireman>(*fireman, "<Fireman patience=\"3\"/>");
    fireman->Enter();
    fireman->NotifyUniqueData();
    Update(100);
    // Another Stuntman takes the same side: the countdown starts again for it.
    Drop(first);
    auto second = Seat(0);
    Give(*second, "<Stuntman/>");
    fireman->NotifyUniqueData();
    EXPECT_EQ(b->GetTarget(), second);
    EXPECT_LT(b->GetCountdown().mValue, 0.02f);
    // That one goes before the cue: the cue cancels, nobody performs, and the Fireman
    // may act later.
    Drop(second);
    sounds.Take();
    Update(400);
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_FIREMAN"), 0u);
    EXPECT_FALSE(b->HasActed());
    EXPECT_EQ(fireman->GetHearts(), 3);
}

TEST_F(GroupBehavioursTest, JackNeverLosesHeartsAndCarriesTheMark)
{
    auto jack = Seat(0, 3);
    Give(*jack, "<Jack/>");
    jack->Enter();
    EXPECT_TRUE(jack->IsJackDelirium());
    const std::pair<int, int> cases[] = {{-1, 3}, {-5, 3}, {1, 4}, {0, 4}};
    for (const auto& [delta, hearts] : cases) {
        jack->ChangeHearts(delta);
        EXPECT_EQ(jack->GetHearts(), hearts) << delta;
    }
}

TEST_F(GroupBehavioursTest, DislikersBetweenDislikedNeighboursLoseOnceAndMutuallyAndGetItBack)
{
    auto boyLeft = Seat(0, 4, L"boy");
    auto girl = Seat(1, 4, L"Girl");
    auto boyRight = Seat(2, 4, L"boy");
    auto plain = Seat(3, 4, L"Girl");
    // Written in capitals; the template names are lower case.
    Give(*girl, "<Disliker name=\"BOY\" value=\"2\"/>");
    Give(*boyLeft, "<Disliker name=\"girl\" value=\"1\"/>");
    Give(*boyRight, "<Disliker name=\"Girl\" value=\"1\"/>");
    EXPECT_TRUE(girl->QueryEvent11());
    EXPECT_EQ(girl->GetHearts(), 2) << "once, not once per neighbour";
    EXPECT_EQ(boyLeft->GetHearts(), 3);
    EXPECT_EQ(boyRight->GetHearts(), 3) << "both neighbours asked through event 12";
    EXPECT_EQ(plain->GetHearts(), 4);
    EXPECT_TRUE(girl->QueryEvent10());
    EXPECT_EQ(girl->GetHearts(), 4);
    EXPECT_EQ(boyLeft->GetHearts(), 4);
    EXPECT_EQ(boyRight->GetHearts(), 4);
    // A name that matches nobody changes nothing.
    Give(*plain, "<Disliker name=\"Caller\" value=\"3\"/>");
    plain->QueryEvent11();
    EXPECT_EQ(plain->GetHearts(), 4);
}

TEST_F(GroupBehavioursTest, DislikerLeavingDropsItsListOfNeighboursThatMayHaveGone)
{
    auto boy = Seat(0, 4, L"Boy");
    auto girl = Seat(1, 4, L"Girl");
    auto b = Give<Disliker>(*girl, "<Disliker name=\"Boy\" value=\"1\"/>");
    girl->NotifyUniqueData();
    ASSERT_EQ(b->GetDisliked().size(), 1u);
    girl->SetState(7, false);
    Drop(boy);
    EXPECT_TRUE(b->OnEvent10());
    EXPECT_TRUE(b->OnEvent11());
    EXPECT_TRUE(b->GetDisliked().empty());
}

TEST_F(GroupBehavioursTest, HeartRemoverArmedAtOneHeartTakesFromEveryAvailableOther)
{
    LoadLocker();
    auto remover = Seat(0, 2);
    auto plain = Seat(1, 4);
    auto leaving = Seat(2, 4);
    auto locked = Seat(3, 4);
    auto idle = Seat(4, 4);
    leaving->SetState(6, false);
    int holder = 0;
    locked->Lock(&holder);
    idle->SetState(13, false);
    auto b = Give<HeartRemover>(*remover, "<HeartRemover hearts=\"2\" patience=\"0.5\"/>");
    sounds.Take();
    // A change to another value than one heart disarms; the coming drop to one arms.
    remover->ChangeHearts(1);
    EXPECT_FALSE(b->GetCountdown().IsRunning());
    remover->ChangeHearts(-2);
    EXPECT_TRUE(b->GetCountdown().IsRunning());
    EXPECT_EQ(CountSounds(sounds.Take(), "SOUND_ID_BLUEBUBBLE"), 1u);
    Update(51);
    EXPECT_EQ(plain->GetHearts(), 2);
    for (const auto& spared : {leaving, locked, idle})
        EXPECT_EQ(spared->GetHearts(), 4);
    EXPECT_EQ(remover->GetHearts(), 1);
}

TEST_F(GroupBehavioursTest, SomebodyLoverFillsEveryLovedCustomersPatience)
{
    auto lover = Seat(0, 2);
    auto boy1 = Seat(1, 1, L"boy");
    auto boy2 = Seat(2, 3, L"Boy");
    auto girl = Seat(3, 2, L"Girl");
    Give(*lover, "<SomebodyLover hearts=\"5\" name=\"BOY\"/>");
    lover->Enter();
    EXPECT_EQ(boy1->GetHearts(), 5);
    EXPECT_EQ(boy2->GetHearts(), 5);
    EXPECT_EQ(girl->GetHearts(), 2);
    EXPECT_EQ(lover->GetState(), 0);
    // Nobody of that kind: not even its own happy state.
    auto other = Seat(4, 2);
    Give(*other, "<SomebodyLover name=\"Caller\"/>");
    other->Enter();
    EXPECT_EQ(other->GetState(), 8);
}

// Bad values in a day file: the message names the file, the customer and the
// attribute, the default stays and the behaviour is still made.
class BadBehaviourInputTest : public GroupBehavioursTest
{
protected:
    void SetUp() override { previous = platform::SetDebugSink([this](const std::string& line) { log += line; }); }
    void TearDown() override { platform::SetDebugSink(previous); }
    platform::DebugSink previous;
    std::string log;
};

TEST_F(BadBehaviourInputTest, MalformedNumbersAreNamedAndTheDefaultsKept)
{
    struct Case
    {
        const char* element;
        const char* attribute;
        std::function<bool(const UniqueData&)> defaultKept;
    };
    const Case cases[] = {
        {"<VIP timeBeforeMenu=\"soon\" timeAfterMenu=\"2\"/>", "timeBeforeMenu",
            [](const UniqueData& b) {
                auto& v = dynamic_cast<const Vip&>(b);
                return v.GetCountdownBeforeMenu().mDuration == 1.0f && v.GetCountdownAfterMenu().mDuration == 2.0f;
            }},
        {"<HeartGiver hearts=\"5x\"/>", "hearts",
            [](const UniqueData& b) { return dynamic_cast<const HeartGiver&>(b).GetHearts() == 5; }},
        {"<Fireman patience=\"1e999\"/>", "patience",
            [](const UniqueData& b) { return dynamic_cast<const Fireman&>(b).GetPatience() == 0.0f; }},
        {"<HeartRemover hearts=\"\" patience=\"2\"/>", "hearts",
            [](const UniqueData& b) { return dynamic_cast<const HeartRemover&>(b).GetHearts() == 1; }},
        {"<Disliker name=\"Boy\" value=\"two\"/>", "value",
            [](const UniqueData& b) { return dynamic_cast<const Disliker&>(b).GetValue() == 0; }},
        {"<SomebodyLover hearts=\"9999999999\"/>", "hearts", [](const UniqueData&) { return true; }},
        {"<Tutorialman stop_scenario=\"yes\"/>", "stop_scenario",
            [](const UniqueData& b) { return dynamic_cast<const Tutorialman&>(b).StopsScenario(); }},
    };
    for (const Case& k : cases) {
        TempFile file("day7.xml",
            std::string("<Sublevel><Customer name=\"Lena\"><UniqueData>") + k.element + "</UniqueData></Customer></Sublevel>");
        TiXmlDocument document;
        ASSERT_TRUE(LoadXmlDocument(file.WPath(), document));
        log.clear();
        UniqueDataPtr b = CreateUniqueData(
            document.RootElement()->FirstChildElement("Customer")->FirstChildElement("UniqueData")->FirstChildElement());
        ASSERT_TRUE(b) << k.element;
        EXPECT_TRUE(k.defaultKept(*b)) << k.element;
        EXPECT_NE(log.find(ToString(file.WPath())), std::string::npos) << log;
        EXPECT_NE(log.find("customer \"Lena\""), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("attribute \"") + k.attribute + "\""), std::string::npos) << log;
    }
    // Well-formed values say nothing.
    log.clear();
    EXPECT_TRUE(MakeBehaviour("<HeartRemover hearts=\" +2 \" patience=\"0.5\"/>"));
    EXPECT_TRUE(MakeBehaviour("<Tutorialman stop_scenario=\"FALSE\"/>"));
    EXPECT_EQ(log, "");
}

TEST_F(BadBehaviourInputTest, AnUnknownTemplateNameIsReportedOnceAndMatchesNobody)
{
    for (const wchar_t* name : {L"Girl", L"Boy"}) {
        auto t = std::make_shared<CustomerTemplate>();
        t->name = name;
        manager.templates[name] = t;
    }
    TiXmlDocument document("Days/day3.xml");
    document.Parse("<Sublevel><Customer name=\"Girl\"><UniqueData><Disliker name=\"Nobody\" value=\"1\"/>"
                   "<SomebodyLover name=\"Boy\"/></UniqueData></Customer></Sublevel>");
    const TiXmlElement* list = document.RootElement()->FirstChildElement()->FirstChildElement();
    UniqueDataPtr disliker = CreateUniqueData(list->FirstChildElement());
    UniqueDataPtr lover = CreateUniqueData(list->FirstChildElement()->NextSiblingElement());
    ASSERT_TRUE(disliker && lover);
    EXPECT_EQ(log, "") << "the templates are checked when customers are made";
    auto first = Seat(0);
    auto second = Seat(1);
    first->SetUniqueData({disliker, lover});
    second->SetUniqueData({disliker, lover});
    EXPECT_NE(log.find("\"Days/day3.xml\", customer \"Girl\", behaviour \"Disliker\""), std::string::npos) << log;
    EXPECT_NE(log.find("attribute \"name\": no customer template is named \"Nobody\""), std::string::npos) << log;
    EXPECT_EQ(log.find("Nobody"), log.rfind("Nobody")) << "once for the element, not per customer";
    EXPECT_EQ(log.find("SomebodyLover"), std::string::npos) << "a known name in any case stays";
    EXPECT_EQ(first->FindUniqueData<Disliker>()->GetDislikedName(), L"");
    EXPECT_EQ(first->FindUniqueData<SomebodyLover>()->GetLovedName(), L"Boy");
}

} // namespace
} // namespace Brio
