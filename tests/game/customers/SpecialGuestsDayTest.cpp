// The demo sublevel of special guests seated and run by the real third-person
// manager, with the demo templates, effect files and cakes, through its scene,
// sublevel and equipment doubles: a freeze, a smoke, a theft and a mutation happen.
#include "framework/app/commands/CommandListener.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"
#include "game/food/ProductManager.h"
#include "tests/game/customers/ManagerTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>

namespace Brio {
namespace {

using testing_customers::OrderDouble;
using testing_customers::SceneDouble;
using testing_customers::SublevelDouble;

class AnyImage : public ImageSource
{
public:
    SharedImageRef GetImageResource(const std::wstring& id) override { return id.empty() ? nullptr : image; }
    std::shared_ptr<MemoryImage> image = testing_food::CelImage(64, 128, 1, 0xFF8040C0u);
};

TEST(SpecialGuestsDayTest, TheRealManagerSeatsThemAndTheyFreezeSmokeStealAndMutate)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(BRIO_DATA_DIR).parent_path());
    AnyImage images;
    SetCustomerImageSource(&images);
    SeedGameRand(3);
    RegisterUniqueDataTypes();
    testing_customers::RecordingScreen tutorial;
    testing_customers::RecordingLevel level;
    testing_customers::RecordingEquipment equipment;
    testing_customers::RecordingSounds sounds;
    testing_objects::CommandRecorder commands{{L"mira_command"}};
    SceneDouble scene;
    SublevelDouble sublevel;
    OrderDouble orders;
    ASSERT_TRUE(GetProductManager()->LoadProducts(L"Data/Resources/Products/Bakery/", {}, images));

    TPSCustomerManager manager;
    CustomerManager::GetTables().SetManifestParser([](const std::string&) { return true; });
    ASSERT_TRUE(manager.LoadCustomerTemplates());
    ASSERT_TRUE(manager.LoadCustomerDifficulties());
    ASSERT_TRUE(manager.LoadBubbleTemplates());
    ASSERT_TRUE(manager.LoadBoxTemplates());
    // The bubble loader brings the effect templates with it.
    ASSERT_TRUE(manager.GetIce());
    ASSERT_TRUE(manager.GetCustomerLocker());
    ASSERT_TRUE(manager.GetMutation());
    ASSERT_TRUE(manager.GetDudeDelirium());
    ASSERT_TRUE(manager.GetJackDelirium());

    TiXmlDocument guests;
    ASSERT_TRUE(guests.LoadFile((std::string(BRIO_DATA_DIR) + "/Resources/Customers/Sublevels/SpecialGuests.xml").c_str()));
    for (TiXmlElement* e = guests.RootElement()->FirstChildElement("Customer"); e;
         e = e->NextSiblingElement("Customer")) {
        // Each guest orders the demo cake, so that there is something to wait for.
        TiXmlElement ordersElement("Orders");
        ordersElement.InsertEndChild(TiXmlElement("BirthdayCake"));
        e->InsertEndChild(ordersElement);
        auto prototype = std::make_shared<CustomerPrototype>();
        ASSERT_TRUE(prototype->Load(e, true));
        sublevel.sublevel.prototypes.push_back(prototype);
    }
    guests.RootElement()->QueryIntAttribute("maxCustomerCount", &sublevel.sublevel.maxCustomerCount);
    ASSERT_EQ(sublevel.sublevel.prototypes.size(), 6u);

    scene.spots = testing_customers::SixSeatLayout();
    SetCustomerManager(&manager);
    manager.SetupWorkSpots(L"");
    manager.StartCurrentSublevel();
    manager.Activate(true);
    manager.SetLoopArrivals(false);
    manager.Start();

    auto step = [&] {
        scene.scene.Update();
        manager.Update();
        GetCommandListener().Update();
    };
    for (int i = 0; i < 600 && manager.GetCustomerCount() < 6; ++i)
        step();
    ASSERT_EQ(manager.GetCustomerCount(), 6u);
    std::vector<CustomerPtr> seats;
    for (int seat = 0; seat < 6; ++seat) {
        ASSERT_TRUE(manager.GetCustomerAt(static_cast<size_t>(seat))) << seat;
        seats.push_back(manager.GetCustomerAt(static_cast<size_t>(seat)));
        EXPECT_EQ(seats.back()->GetSeatIndex(), seat);
        EXPECT_FALSE(seats.back()->GetUniqueData().empty() && seat > 0) << seat;
    }
    EXPECT_EQ(seats[4]->GetDifficultyNumber(), 1) << "the manager keeps the difficulty a mutation reapplies";
    // The behaviours see only seated neighbours, by the layout.
    EXPECT_EQ(manager.GetNeighbours(seats[0].get()), (std::vector<CustomerPtr>{seats[1]}));
    IntPoint spot;
    ASSERT_TRUE(manager.GetSpot(2, 0, spot));
    EXPECT_EQ(spot, IntPoint(400, 500));
    EXPECT_FALSE(manager.GetSpot(6, 0, spot));

    // The pirate's seat shows money beside the grabber; arranging lets it aim there.
    seats[4]->SetState(STATE_GONE, false);
    seats[4]->LeaveMoney(10.0f, 2.0f);
    manager.ArrangeCustomers();
    commands.Take();

    bool frozen = false, smoked = false, mutated = false;
    CustomerPtr mutant;
    for (int i = 0; i < 1500 && !(frozen && smoked && mutated); ++i) {
        step();
        for (const CustomerPtr& c : seats) {
            frozen = frozen || c->IsFrozen();
            smoked = smoked || c->IsSmoked();
            if (!mutant && c != seats[5] && c->GetMutation()) {
                mutant = c;
                mutated = true;
            }
        }
    }
    EXPECT_TRUE(frozen);
    EXPECT_TRUE(smoked);
    ASSERT_TRUE(mutant);
    EXPECT_EQ(mutant->GetTemplateName(), L"Girl");
    // The mutant orders anew from the bakery, the way the manager makes orders.
    auto* tps = dynamic_cast<TPSCustomer*>(mutant.get());
    ASSERT_TRUE(tps);
    ASSERT_EQ(tps->GetFrontOrderPart().size(), 1u);
    EXPECT_EQ(tps->GetFrontOrderPart().front()->GetProductName(), L"BirthdayCake");
    size_t thefts = 0;
    for (const std::wstring& sent : commands.Take())
        thefts += sent.find(L"-12.000000,loose_money") != std::wstring::npos;
    EXPECT_EQ(thefts, 1u);

    for (const CustomerPtr& c : seats)
        manager.RemoveCustomer(c.get());
    for (const CustomerPtr& c : seats)
        EXPECT_TRUE(c->GetUniqueData().empty()) << "a removed customer drops its behaviours";

    SetCustomerManager(nullptr);
    manager.ClearAll();
    CustomerManager::GetBoxTemplate().reset();
    SetCustomerImageSource(nullptr);
    std::filesystem::current_path(previous);
}

} // namespace
} // namespace Brio
