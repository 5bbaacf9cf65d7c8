// The demo sublevel of special guests, read from data/ with the demo effect files and
// templates, played on the bakery double through a freeze, a smoke, a theft and a
// mutation.
#include "game/customers/CustomerPrototype.h"
#include "game/customers/CustomerRecords.h"
#include "game/customers/effects/CustomerSmoke.h"
#include "game/customers/effects/Delirium.h"
#include "game/food/Food.h"
#include "tests/game/customers/BehaviourTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Brio {
namespace {

class DemoBehavioursTest : public ::testing::Test, public testing_customers::BakeryFixture
{
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(BRIO_DATA_DIR).parent_path());
    }
    void TearDown() override { std::filesystem::current_path(previous); }
    std::filesystem::path previous;
};

TEST_F(DemoBehavioursTest, TheSpecialGuestsFreezeSmokeStealAndMutate)
{
    CustomerTables tables;
    tables.SetManifestParser([](const std::string&) { return true; });
    ASSERT_TRUE(tables.LoadCustomerTemplates());
    ASSERT_TRUE(tables.LoadCustomerDifficulties());
    for (const auto& [key, customerTemplate] : tables.GetTemplates())
        manager.templates[customerTemplate->name] = customerTemplate;
    ASSERT_TRUE(manager.templates[L"Girl"]->smoke);
    ASSERT_TRUE(manager.effects.LoadIce());
    ASSERT_TRUE(manager.effects.LoadMutation());
    ASSERT_TRUE(manager.effects.LoadCustomerLocker());
    ASSERT_TRUE(manager.effects.LoadMissingDeliria());
    ASSERT_EQ(manager.effects.GetDudeDelirium()->GetImageIds().size(), 3u);

    TiXmlDocument sublevel;
    ASSERT_TRUE(sublevel.LoadFile((std::string(BRIO_DATA_DIR) + "/Resources/Customers/Sublevels/SpecialGuests.xml").c_str()));
    std::vector<std::shared_ptr<Customer>> seats;
    for (const TiXmlElement* element = sublevel.RootElement()->FirstChildElement("Customer"); element;
         element = element->NextSiblingElement("Customer")) {
        CustomerPrototype prototype;
        ASSERT_TRUE(prototype.Load(element, true));
        auto customerTemplate = tables.FindTemplate(prototype.GetName());
        ASSERT_TRUE(customerTemplate);
        auto c = std::make_shared<Customer>();
        c->SetProperties(*customerTemplate->properties);
        if (auto difficulty = tables.GetDifficulty(prototype.GetDifficulty()))
            c->ApplyDifficulty(*difficulty);
        c->SetDifficultyNumber(prototype.GetDifficulty());
        c->SetAnimations(customerTemplate->animations);
        c->CreateSmoke(customerTemplate->smoke);
        c->SetTemplateName(customerTemplate->name);
        c->CreateIce(manager.effects.GetIce());
        c->CreateLock(manager.effects.GetCustomerLocker());
        c->SetSeatIndex(prototype.GetSpecialPosition());
        c->SetPosition(100 * prototype.GetSpecialPosition(), 300);
        c->AddOrderPart({testing_food::MakeFood(L"Soup")});
        c->SetUniqueData(prototype.GetUniqueData());
        c->SetState(8, false);
        manager.customers.push_back(c);
        seats.push_back(c);
    }
    ASSERT_EQ(seats.size(), 6u);
    for (const auto& c : seats)
        c->Enter();
    // The pirate's seat empties and leaves its money beside the grabber.
    seats[4]->SetState(10, false);
    seats[4]->LeaveMoney(10.0f, 2.0f);
    seats[3]->TriggerGrabbersAndFreezers();
    commands.Take();
    sounds.Take();

    Update(410); // the Freezer's aim of 4 s
    EXPECT_TRUE(seats[0]->IsFrozen());
    EXPECT_TRUE(seats[0]->IsLocked());
    Update(300); // the Ninja's 6 s and its 1 s throw
    EXPECT_TRUE(seats[1]->IsSmoked());
    Update(260); // the Mutator's 8 s and 1.5 s
    const auto sent = commands.Take();
    EXPECT_EQ(CountCommands(sent, L"-12.000000,loose_money"), 1u);
    EXPECT_EQ(seats[3]->GetTemplateName(), L"Girl"); // the grabber turned
    EXPECT_TRUE(seats[3]->GetMutation());
    EXPECT_EQ(seats[1]->GetTemplateName(), L"Boy"); // smoked, so passed over
    const auto played = sounds.Take();
    // (The throw sounds of the Freezer need its special animations' pictures, which this
    // double's image source does not hold.)
    for (const char* sound : {"SOUND_ID_NINJASMOKE", "SOUND_ID_STEAL", "SOUND_ID_TRANSFORM"})
        EXPECT_EQ(CountSounds(played, sound), 1u) << sound;
}

} // namespace
} // namespace Brio
