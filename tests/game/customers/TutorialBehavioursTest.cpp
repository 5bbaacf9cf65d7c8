// The behaviours that hold the arrivals or hand out menus, on the real third-person
// manager: the scenario holder and the tutorial man with and without a tutorial, their
// removal at the tutorial's end, and the fortune teller's summons.
#include "game/customers/behaviours/FortuneTeller.h"
#include "game/customers/behaviours/ScenarioHolder.h"
#include "game/customers/behaviours/Tutorialman.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"
#include "tests/game/customers/ManagerTestSupport.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

using testing_customers::ManagerFixture;

class TutorialBehavioursTest : public ::testing::Test, public ManagerFixture
{
protected:
    void SetUp() override
    {
        RegisterUniqueDataTypes();
        manager.Activate(true);
        manager.Start();
    }
    // A customer of the template with a behaviour from element text, placed on a
    // seat (which makes it enter).
    CustomerPtr SeatWith(const std::string& behaviour, const std::wstring& name = L"Girl")
    {
        auto customer = manager.MakeCustomer(name, -1);
        if (!behaviour.empty()) {
            TiXmlDocument doc;
            doc.Parse(behaviour.c_str());
            customer->AddUniqueData(CreateUniqueData(doc.RootElement()));
        }
        customer->SetState(STATE_SEATED, false);
        return manager.PlaceCustomer(customer) ? customer : nullptr;
    }
};

TEST_F(TutorialBehavioursTest, HoldersStopArrivalsAndHeartsOnlyOnATutorialScreen)
{
    struct Case
    {
        const char* behaviour;
        bool tutorial;
        bool arrivals;  // still started after it entered
        bool hearts;    // a heart change goes through
        bool patience;  // patience runs with time
    };
    const Case cases[] = {
        {"<ScenarioHolder/>", false, true, true, true},
        {"<ScenarioHolder/>", true, false, false, true},
        {"<Tutorialman/>", false, true, true, true},
        {"<Tutorialman/>", true, false, true, false},
        {"<Tutorialman stop_scenario=\"false\"/>", true, true, true, false},
    };
    for (const Case& k : cases) {
        manager.Start();
        scene.hasTutorial = k.tutorial;
        CustomerPtr c = SeatWith(k.behaviour);
        ASSERT_TRUE(c) << k.behaviour;
        EXPECT_EQ(manager.IsStarted(), k.arrivals) << k.behaviour << k.tutorial;
        const int hearts = c->GetHearts();
        c->ChangeHearts(-1);
        EXPECT_EQ(c->GetHearts() != hearts, k.hearts) << k.behaviour << k.tutorial;
        EXPECT_EQ(c->IsPatienceHeld(), !k.patience) << k.behaviour << k.tutorial;
        manager.RemoveCustomer(c.get());
        EXPECT_TRUE(manager.IsStarted()) << "its going lets the customers come again";
    }
}

TEST_F(TutorialBehavioursTest, RemovingTheScenarioBehavioursResumesArrivalsAndLeavesNoListener)
{
    scene.hasTutorial = true;
    auto plain = manager.MakeCustomer(L"Girl", -1);
    const size_t bare = plain->GetDelegate()->mChangeHearts.Size();
    CustomerPtr c = SeatWith("<ScenarioHolder/>");
    TiXmlDocument doc;
    doc.Parse("<Tutorialman/>");
    c->AddUniqueData(CreateUniqueData(doc.RootElement()));
    c->Enter();
    ASSERT_FALSE(manager.IsStarted());
    std::weak_ptr<UniqueData> holder = c->FindUniqueData<ScenarioHolder>();
    manager.RemoveScenarioBehaviours();
    EXPECT_TRUE(holder.expired());
    EXPECT_FALSE(c->FindUniqueData<Tutorialman>());
    EXPECT_TRUE(manager.IsStarted());
    EXPECT_FALSE(c->IsPatienceHeld());
    const int hearts = c->GetHearts();
    c->ChangeHearts(-1);
    EXPECT_EQ(c->GetHearts(), hearts - 1);
    EXPECT_EQ(c->GetDelegate()->mChangeHearts.Size(), bare) << "no listener of theirs is left";
    // The next fire of each event drops the rest.
    EXPECT_TRUE(c->GetDelegate()->FireEnter());
    EXPECT_EQ(c->GetDelegate()->mEnter.Size(), plain->GetDelegate()->mEnter.Size());
}

TEST_F(TutorialBehavioursTest, OnlyAHolderThatStoppedTheArrivalsStartsThemAgain)
{
    // A sublevel's prototype goes at the end of the day without ever entering.
    manager.Stop();
    {
        TiXmlDocument doc;
        doc.Parse("<ScenarioHolder/>");
        UniqueDataPtr prototype = CreateUniqueData(doc.RootElement());
        ASSERT_TRUE(prototype);
    }
    EXPECT_FALSE(manager.IsStarted());
    // Closing time: a held customer that goes leaves the arrivals stopped.
    manager.Start();
    scene.hasTutorial = true;
    CustomerPtr c = SeatWith("<ScenarioHolder/>");
    ASSERT_FALSE(manager.IsStarted());
    scene.closing = true;
    manager.RemoveCustomer(c.get());
    EXPECT_FALSE(manager.IsStarted());
}

TEST_F(TutorialBehavioursTest, AFortuneTellerPresentGivesNewcomersTheirMenuAtOnce)
{
    CustomerPtr teller = SeatWith("<FortuneTeller/>");
    ASSERT_TRUE(teller);
    EXPECT_FALSE(teller->HasMenu()) << "a fortune teller does not summon itself";
    CustomerPtr guest = SeatWith("");
    ASSERT_TRUE(guest);
    EXPECT_TRUE(guest->HasMenu());
    EXPECT_EQ(guest->GetState(), STATE_WAITING);
    EXPECT_EQ(teller->GetState(), STATE_SPECIAL);
    // One that is leaving summons nobody.
    teller->SetState(STATE_AWAY_HAPPY, false);
    CustomerPtr late = SeatWith("");
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->HasMenu());
}

} // namespace
} // namespace Brio
