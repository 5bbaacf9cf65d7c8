// Plays the demo customer day headless from the first arrival to the last departure:
// the demo layout's six seats, the demo sublevel's ten customers (one double, one on
// the phone), the demo templates, bubbles, box and cakes, and a heroine that carries
// out each request the moment it is sent.
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/food/ProductManager.h"
#include "tests/game/customers/ManagerTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace Brio {
namespace {

using testing_customers::OrderDouble;
using testing_customers::SceneDouble;
using testing_customers::SublevelDouble;

// Every picture the day asks for is the same small sprite.
class AnyImage : public ImageSource
{
public:
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        return id.empty() ? nullptr : image;
    }
    std::shared_ptr<MemoryImage> image = testing_food::CelImage(64, 128, 1, 0xFF8040C0u);
};

// The screen's customer-slot setup: reserved slots take customers.
std::vector<WorkSpot> ReadLayout(const std::string& path)
{
    std::vector<WorkSpot> spots;
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str()))
        return spots;
    const TiXmlElement* list = document.RootElement()->FirstChildElement("customerslot");
    for (const TiXmlElement* e = list ? list->FirstChildElement("WorkSpot") : nullptr; e;
         e = e->NextSiblingElement("WorkSpot")) {
        WorkSpot spot;
        e->QueryIntAttribute("index", &spot.index);
        e->QueryIntAttribute("x", &spot.position.mX);
        e->QueryIntAttribute("y", &spot.position.mY);
        e->QueryIntAttribute("x1", &spot.secondPosition.mX);
        e->QueryIntAttribute("y1", &spot.secondPosition.mY);
        e->QueryIntAttribute("layer", &spot.layer);
        spot.flip = e->Attribute("flip") && std::string(e->Attribute("flip")) == "true";
        spot.neighbours = ParseIntegers(e->Attribute("neighbor") ? e->Attribute("neighbor") : "");
        std::istringstream names(e->Attribute("allowed") ? e->Attribute("allowed") : "");
        for (std::string name; names >> name;) {
            spot.allowedCharacters.push_back(ToWString(name));
            if (name == "customer_reserved")
                spot.allowedCharacters.push_back(L"customer");
            if (name == "doubleCustomer_reserved")
                spot.allowedCharacters.push_back(L"doubleCustomer");
        }
        spots.push_back(spot);
    }
    return spots;
}

// What a bubble shows and how it answers the pointer and the clock next.
std::vector<uint32_t> Shown(Bubble& bubble)
{
    MemoryImage frame;
    frame.Create(1024, 768);
    Graphics g(&frame);
    bubble.Draw(&g);
    std::vector<uint32_t> shown(frame.GetBits(), frame.GetBits() + 1024 * 768);
    for (const auto value : {bubble.GetCurrentAnimation(), bubble.mFrameIndex, bubble.mCel,
             static_cast<unsigned>(bubble.GetAllowClick()), static_cast<unsigned>(bubble.IsHovered()),
             static_cast<unsigned>(bubble.mLayerOffset), static_cast<unsigned>(bubble.mSceneLayer),
             static_cast<unsigned>(bubble.IsPlaying()), bubble.mFrameTimer.mPeriod, bubble.GetColor().ToInt()})
        shown.push_back(value);
    return shown;
}

// The character manager's side of the heroine requests.
class Heroine : public CommandHandler
{
public:
    Heroine() { GetCommandListener().RegisterCommand(L"mira_command", this); }
    ~Heroine() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override
    {
        const CommandArgs call(name, args);
        if (call.GetArg(0) != L"customer")
            return;
        CustomerManager* manager = GetCustomerManager();
        CustomerPtr customer = manager ? manager->FindCustomerById(call.GetArgInt(2)) : nullptr;
        auto* tps = dynamic_cast<TPSCustomer*>(customer.get());
        if (!tps)
            return;
        const std::wstring& action = call.GetArg(1);
        if (action == L"want_menu") {
            ++menus;
            tps->GiveMenu();
        } else if (action == L"get") {
            // She brings what the customer (or its child) still wants first.
            auto items = tps->GetOrderItems();
            if (!items.empty() && items.front() && tps->Treat(std::make_shared<BakeryProduct>(*items.front())))
                ++products;
        } else if (action == L"get_the_money") {
            ++collections;
            tps->Customer::TakeMoney();
        }
    }
    int menus = 0, products = 0, collections = 0;
};

TEST(CustomerDayTest, TheDemoDayRunsFromFirstArrivalToLastDeparture)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(BRIO_DATA_DIR).parent_path());
    AnyImage images;
    SetCustomerImageSource(&images);
    SeedGameRand(7);
    testing_customers::RecordingScreen tutorial;
    testing_customers::RecordingLevel level;
    testing_customers::RecordingEquipment equipment;
    testing_customers::RecordingSounds sounds;
    SceneDouble scene;
    SublevelDouble sublevel;
    OrderDouble orders;
    orders.phone = true;
    Heroine heroine;
    ASSERT_TRUE(GetProductManager()->LoadProducts(L"Data/Resources/Products/Bakery/", {}, images));

    TPSCustomerManager manager;
    CustomerManager::GetTables().SetManifestParser([](const std::string&) { return true; });
    ASSERT_TRUE(manager.LoadCustomerTemplates());
    ASSERT_TRUE(manager.LoadCustomerDifficulties());
    ASSERT_TRUE(manager.LoadBubbleTemplates());
    ASSERT_TRUE(manager.LoadBoxTemplates());
    scene.spots = ReadLayout(std::string(BRIO_DATA_DIR) + "/Resources/Customers/DemoLayout.xml");
    ASSERT_EQ(scene.spots.size(), 6u);
    TiXmlDocument day;
    ASSERT_TRUE(day.LoadFile((std::string(BRIO_DATA_DIR) + "/Resources/Customers/DemoSublevel.xml").c_str()));
    for (const TiXmlElement* e = day.RootElement()->FirstChildElement("Customer"); e;
         e = e->NextSiblingElement("Customer")) {
        auto prototype = std::make_shared<CustomerPrototype>();
        ASSERT_TRUE(prototype->Load(e, false));
        sublevel.sublevel.prototypes.push_back(prototype);
    }
    day.RootElement()->QueryIntAttribute("maxCustomerCount", &sublevel.sublevel.maxCustomerCount);
    ASSERT_EQ(sublevel.sublevel.prototypes.size(), 10u);

    // The play screen's part: select, set up the slots, open the day.
    SetCustomerManager(&manager);
    manager.SetupWorkSpots(L"");
    EXPECT_EQ(manager.GetSpotCount(SPOT_CUSTOMER), 6u);
    EXPECT_EQ(manager.GetSpotCount(SPOT_DOUBLE_CUSTOMER), 6u);
    manager.StartCurrentSublevel();
    EXPECT_EQ(manager.GetArrivalCount(), 10u);
    manager.Activate(true);
    manager.SetLoopArrivals(false);
    manager.Start();

    int firstArrival = -1, lastDeparture = -1, mostSeated = 0;
    bool doubleSeen = false;
    // A guest's state change dresses its bubble again, nearly always with the look it
    // wears: such a bubble must show what a bubble dressed from the template anew shows.
    std::map<const Customer*, int> states;
    int redressesKept = 0;
    const int limit = 100 * 240;
    for (int step = 0; step < limit; ++step) {
        scene.scene.Update();
        manager.Update();
        GetCommandListener().Update();
        for (const CustomerPtr& customer : manager.GetCustomers()) {
            auto* tps = dynamic_cast<TPSCustomer*>(customer.get());
            const BubblePtr bubble = tps && !tps->IsLinked() ? tps->GetBubble() : nullptr;
            const BubblePtr look = manager.GetBubbleTemplate(TPSCustomer::TakesDoubleBubble(*tps) ? 1 : 0);
            if (!bubble || !look || std::exchange(states[tps], tps->GetState()) == tps->GetState())
                continue;
            // A guest on its way out is put out of play after the redress (or without one).
            if (tps->IsLeaving() || !bubble->WearsLookOf(*look))
                continue;
            ++redressesKept;
            const auto kept = Shown(*bubble);
            bubble->ClearFoodPositions(); // the next dressing copies the template
            ASSERT_FALSE(bubble->WearsLookOf(*look));
            tps->RefreshBubble();
            manager.ArrangeCustomers(); // as the step did after the guest's own redress
            const auto now = Shown(*bubble);
            const size_t at = std::mismatch(now.begin(), now.end(), kept.begin()).first - now.begin();
            ASSERT_EQ(at, now.size()) << "step " << step << ", state " << tps->GetState() << ": " << now[at]
                                      << " where the redress left " << kept[at] << " (past the pixels: "
                                      << static_cast<long>(at) - 1024 * 768 << ")";
        }
        const int seated = static_cast<int>(manager.GetCustomerCount());
        mostSeated = std::max(mostSeated, seated);
        if (seated > 0 && firstArrival < 0)
            firstArrival = step;
        // The player clicks every customer and pile twice a second.
        if (step % 50 == 0)
            for (const CustomerPtr& customer : manager.GetCustomers()) {
                if (!customer)
                    continue;
                doubleSeen = doubleSeen || customer->GetChildCustomer() != nullptr;
                if (customer->GetMoneyPile())
                    customer->TakeMoney();
                else if (!customer->IsInactive())
                    customer->Serve();
            }
        if (manager.GetArrivalIndex() == 10 && seated == 0 && manager.GetLeaving().empty() && firstArrival >= 0) {
            lastDeparture = step;
            break;
        }
    }
    std::filesystem::current_path(previous);
    EXPECT_GE(firstArrival, 190);
    EXPECT_LE(firstArrival, 201) << "the first customer is due at 2 s";
    ASSERT_GT(lastDeparture, 0) << "the day never emptied";
    EXPECT_LE(mostSeated, 4) << "maxCustomerCount";
    EXPECT_TRUE(doubleSeen);
    EXPECT_EQ(orders.phoneCalls.size(), 1u);
    EXPECT_EQ(manager.GetServedLeavers() + manager.GetUnservedLeavers(), 9);
    EXPECT_EQ(manager.GetServedLeavers(), 9) << "an attentive heroine loses nobody";
    EXPECT_EQ(heroine.collections, 9);
    EXPECT_GE(heroine.products, 12) << "eleven cakes for the parents and one for the child";
    EXPECT_EQ(scene.scene.GetCount(), 0u) << "everyone's sprites, bubbles, piles and boxes are gone";
    EXPECT_GE(redressesKept, 40) << "state changes that kept the bubble's look";

    SetCustomerManager(nullptr);
    manager.ClearAll();
    manager.ClearBubbleTemplates();
    CustomerManager::GetBoxTemplate().reset();
    CustomerManager::GetTables().SetManifestParser(nullptr);
    GetProductManager()->Clear();
    SetCustomerImageSource(nullptr);
}

} // namespace
} // namespace Brio
