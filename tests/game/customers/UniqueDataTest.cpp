// The behaviour base (timer, flags, handlers bound to the delegate, copies) and the
// registry (case-blind keys, copies of the behaviour's own class).
#include "game/customers/Bubble.h"
#include "game/customers/CustomerPrototype.h"
#include "game/customers/behaviours/Freezer.h"
#include "game/customers/behaviours/MoneyGrabber.h"
#include "game/customers/behaviours/Pirate.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"
#include "tests/game/customers/BehaviourTestSupport.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

using testing_customers::BakeryFixture;
using testing_customers::MakeBehaviour;

// Counts the events it hears and answers as told.
class Listener : public UniqueData
{
public:
    Listener() : UniqueData(L"Listener") {}
    void OnTimer() override { ++timers; }
    bool Load(const TiXmlElement*) override { return true; }
    bool OnServe() override
    {
        ++serves;
        return answer;
    }
    bool OnChangeHearts(int) override
    {
        ++hearts;
        return true;
    }
    int timers = 0, serves = 0, hearts = 0;
    bool answer = true;
};

class UniqueDataTest : public ::testing::Test, public BakeryFixture
{
};

TEST_F(UniqueDataTest, TimerAndFlags)
{
    Listener b;
    b.SetDuration(1.0f);
    b.SetDuration(-1.0f);
    EXPECT_FLOAT_EQ(b.GetDuration(), 1.0f);
    b.SetDuration(0.0f);
    EXPECT_FLOAT_EQ(b.GetDuration(), 0.0f);
    // At duration 0 every step reaches the end and calls the timer again.
    b.Step();
    b.Step();
    EXPECT_EQ(b.timers, 2);
    EXPECT_FLOAT_EQ(b.GetElapsed(), 0.0f);
    b.Activate();
    b.Step();
    EXPECT_EQ(b.timers, 2);
    b.Finish();
    b.Deactivate();
    b.Activate();
    EXPECT_FALSE(b.IsActive());
}

TEST_F(UniqueDataTest, HandlersFollowTheDelegateAndOnlyAVetoStops)
{
    auto c = Seat(0);
    auto quiet = std::make_shared<Listener>();
    c->AddUniqueData(quiet);
    c->ChangeHearts(1);
    EXPECT_EQ(c->GetHearts(), 4);
    // Attached twice, every handler runs twice.
    quiet->Attach(c.get());
    c->ChangeHearts(-1);
    EXPECT_EQ(quiet->hearts, 3);
    quiet->answer = false;
    c->GiveMenu(); // no listener vetoes the menu
    EXPECT_TRUE(c->HasMenu());
    EXPECT_FALSE(c->GetDelegate()->FireServe());
}

TEST_F(UniqueDataTest, DroppedBehavioursAreNeverCalledAgain)
{
    // Cleared, replaced by a list, or gone altogether: none answers for its customer.
    for (int way = 0; way < 3; ++way) {
        auto c = Seat(way);
        auto held = std::make_shared<Listener>();
        held->answer = false;
        c->AddUniqueData(held);
        EXPECT_FALSE(c->GetDelegate()->FireServe());
        if (way == 0)
            c->ClearUniqueData();
        else if (way == 1)
            c->SetUniqueData({});
        else
            c->SetUniqueData({MakeBehaviour("<SRStarter/>")});
        EXPECT_TRUE(c->GetDelegate()->FireServe()) << way;
        EXPECT_EQ(held->serves, 1) << way;
    }
    auto c = Seat(4);
    {
        auto gone = std::make_shared<Listener>();
        gone->answer = false;
        c->AddUniqueData(gone);
    }
    c->ClearUniqueData();
    EXPECT_TRUE(c->GetDelegate()->FireServe());
}

TEST_F(UniqueDataTest, CopiesKeepOwnerAndFlagsButNoContext)
{
    auto c = Seat(0);
    auto bubble = std::make_shared<Bubble>(c);
    auto grabber = std::static_pointer_cast<MoneyGrabber>(MakeBehaviour("<MoneyGrabber grabTimer=\"2\"/>"));
    c->AddUniqueData(grabber);
    c->SetBubble(bubble);
    grabber->SetDone();
    MoneyGrabber copy(*grabber);
    EXPECT_EQ(copy.GetOwner(), c.get());
    EXPECT_TRUE(copy.IsDone());
    EXPECT_EQ(copy.GetContext(), nullptr);
    EXPECT_EQ(grabber->GetContext(), bubble.get());
    EXPECT_FLOAT_EQ(copy.GetGrab().mDuration, 2.0f);
    copy.Assign(*grabber);
    EXPECT_EQ(copy.GetContext(), nullptr);
}

TEST_F(UniqueDataTest, ADroppedBehaviourTakesOnlyItsOwnCountdownFromTheBubble)
{
    auto c = Seat(0);
    auto bubble = std::make_shared<Bubble>(c);
    c->SetBubble(bubble);
    c->AddUniqueData(MakeBehaviour("<Ninja/>"));
    auto lone = MakeBehaviour("<Pirate/>");
    lone->Attach(c.get());
    lone->SetContext(bubble.get());
    Timeline* pirates = bubble->GetTimeline();
    c->SetBubble(bubble); // the list's Ninja shows its own now
    Timeline* ninjas = bubble->GetTimeline();
    ASSERT_NE(ninjas, nullptr);
    ASSERT_NE(ninjas, pirates);
    lone.reset();
    EXPECT_EQ(bubble->GetTimeline(), ninjas);
    c->ClearUniqueData();
    EXPECT_EQ(bubble->GetTimeline(), nullptr);
}

TEST_F(UniqueDataTest, RegistryKeysAreCaseBlindAndCopiesKeepTheirClass)
{
    const std::pair<const char*, const wchar_t*> made[] = {{"<moneygrabber/>", L"MoneyGrabber"},
        {"<PIRATE/>", L"Pirate"}, {"<sRsTaRtEr/>", L"SRStarter"}, {"<Twiner linkWith=\"Boy\"/>", L"Twiner"},
        {"<Lena favoriteChanelID=\"2\"/>", L"Lena"}};
    for (auto [text, name] : made) {
        UniqueDataPtr b = MakeBehaviour(text);
        ASSERT_TRUE(b) << text;
        EXPECT_EQ(b->GetName(), name);
        UniqueDataPtr copy = CloneUniqueData(b.get());
        ASSERT_TRUE(copy) << text;
        EXPECT_EQ(copy->GetName(), name);
        const auto &copyData = *copy, &original = *b;
        EXPECT_EQ(typeid(copyData), typeid(original));
    }
    // Unknown tags and refused elements give nothing; an unregistered class has no copy.
    for (const char* text : {"<Nobody/>", "<Twiner/>", "<Lena/>"})
        EXPECT_FALSE(MakeBehaviour(text)) << text;
    PirateBase base;
    EXPECT_FALSE(CloneUniqueData(&base));
    EXPECT_FALSE(CloneUniqueData(nullptr));
    const size_t size = GetUniqueDataRegistrySize();
    UDDummy<Pirate>::RegisterUD(L"PiRaTe");
    EXPECT_EQ(GetUniqueDataRegistrySize(), size);
}

TEST_F(UniqueDataTest, APrototypesBehavioursAreReadByTagAndAnUnknownOneRefusesIt)
{
    TiXmlDocument unknown;
    unknown.Parse("<Customer name=\"Girl\"><UniqueData><Nobody/><Ninja patience=\"2\"/></UniqueData></Customer>");
    CustomerPrototype refused;
    EXPECT_FALSE(refused.Load(unknown.RootElement(), false));
    TiXmlDocument doc;
    doc.Parse("<Customer name=\"Girl\"><UniqueData><Ninja patience=\"2\"/><dude/></UniqueData></Customer>");
    CustomerPrototype prototype;
    ASSERT_TRUE(prototype.Load(doc.RootElement(), false));
    ASSERT_EQ(prototype.GetUniqueData().size(), 2u);
    EXPECT_EQ(prototype.GetUniqueData()[0]->GetName(), L"Ninja");
    EXPECT_EQ(prototype.GetUniqueData()[1]->GetName(), L"Dude");
    // A customer built from it carries clones, attached to itself.
    auto c = Seat(0);
    c->SetUniqueData(prototype.GetUniqueData());
    ASSERT_EQ(c->GetUniqueData().size(), 2u);
    EXPECT_NE(c->GetUniqueData()[0], prototype.GetUniqueData()[0]);
    EXPECT_EQ(c->GetUniqueData()[0]->GetOwner(), c.get());
}

} // namespace
} // namespace Brio
