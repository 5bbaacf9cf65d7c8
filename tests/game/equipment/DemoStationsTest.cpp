// The demo kitchen's stations as the game would show them: the description and the
// mistake file load cleanly with the manifest's pictures, an oven with two trays and
// a crate with a button are placed, a cookie bakes on a tray, and the 1024x768 frame
// is saved as PNG beside the test (equipment_demo_frame.png) for a look.
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/parts/EqDoor.h"
#include "game/equipment/parts/EqStatusbar.h"
#include "game/equipment/stations/FoodGenerator.h"
#include "game/equipment/stations/Microwave.h"
#include "game/food/BakeryCatalogues.h"
#include "game/food/BakeryProduct.h"
#include "game/food/ProductManager.h"
#include "game/food/FoodManager.h"
#include "tests/game/equipment/DemoTestSupport.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Brio {
namespace {

using namespace testing_equipment;

TEST(DemoStations, LoadPlaceBakeAndDraw)
{
    ManifestImages images;
    ManagersReset reset;
    ASSERT_TRUE(images.images.count(L"IMAGE_EQUIPMENT_MISTAKE"));
    GetFoodManager()->SetImageSource(&images);
    ASSERT_TRUE(GetFoodManager()->LoadFoodDefinitions(StringToWString(kData + "/Resources/Food/FoodDefinition.xml")));
    EquipmentManager& manager = GetEquipmentManager();
    manager.SetImageSource(&images);
    manager.SetMistakePath(StringToWString(kData + "/Resources/Equipment/Advanced/Mistake.xml"));
    const int issues = GetEquipmentIssueCount();
    ASSERT_TRUE(manager.LoadTemplates(StringToWString(kData + "/Resources/Equipment/Equipment.xml"), false, false));
    EXPECT_EQ(GetEquipmentIssueCount(), issues); // nothing in the demo files is faulty
    EXPECT_EQ(manager.GetTemplates().size(), 2u);
    ASSERT_TRUE(manager.GetMistakeAnimation());
    EXPECT_EQ(manager.GetMistakeAnimation()->GetFrameCount(), 4u);

    auto crate = std::dynamic_pointer_cast<FoodGenerator>(manager.CreateEquipmentByName(L"CookieCrate"));
    auto oven = manager.CreateEquipmentByName(L"Oven");
    ASSERT_TRUE(crate && oven);
    EXPECT_EQ(manager.CloneCompulsoryGenerators().size(), 1u);
    crate->SetPosition(260, 430, true);
    oven->SetPosition(520, 400, true);
    manager.AddEquipment(crate);
    manager.AddEquipment(oven);
    EXPECT_EQ(oven->GetFoodTrayCount(), 2u);
    ASSERT_EQ(crate->GetButtons().size(), 1u);
    EXPECT_EQ(oven->GetTopImages().size(), 1u);

    // A customer at the oven's place waits for a baked cookie; one cookie bakes on
    // the first plate and a raw one waits on the second.
    RecordingEquipmentHost host;
    auto customer = host.AddCustomer(0);
    customer->order.push_back(CloneFood(crate->GetFood()));
    customer->order.back()->SetCookedFlag(true);
    bool taken = false;
    FoodPtr baking = CloneFood(crate->GetFood());
    FoodPtr waiting = CloneFood(crate->GetFood());
    ASSERT_TRUE(oven->PutFoodOnTray(baking, taken, 0));
    EXPECT_TRUE(oven->GetFoodTrayRef(0)->IsFoodCooking());
    for (int i = 0; i < 250; ++i)
        for (const auto& station : manager.GetEquipmentList())
            station->Update();
    oven->SetCookingTime(0.0f);
    ASSERT_TRUE(oven->PutFoodOnTray(waiting, taken, 1));
    EXPECT_TRUE(oven->GetFoodTrayRef(0)->IsFoodCooking()); // 4 s take 400 updates
    oven->PlaySpecificAnimation(L"Glow");
    oven->Update();

    MemoryImage frame;
    DrawKitchen(manager, frame);
    EXPECT_TRUE(SavePng("equipment_demo_frame.png", frame));

    EXPECT_EQ(Pixel(frame, 5, 5), 0xEBE1CDu);                 // the wall
    EXPECT_NE(Pixel(frame, 520 + 100, 400 + 60), 0xEBE1CDu);  // the oven's body
    EXPECT_NE(Pixel(frame, 260 + 55, 430 + 60), 0xEBE1CDu);   // the crate
    const IntPoint button = crate->GetButtons().front()->GetPoint();
    EXPECT_EQ(button, IntPoint(260 + 37, 430 - 30));
    EXPECT_NE(Pixel(frame, button.mX + 18, button.mY + 18), 0xEBE1CDu);
    const IntPoint cookie = oven->GetFoodTrayRef(1)->GetFood()->GetPoint();
    EXPECT_EQ(cookie, IntPoint(520 + 110 + 35 - 24, 400 + 36 + 54 - 48));
    EXPECT_NE(Pixel(frame, cookie.mX + 24, cookie.mY + 24), Pixel(frame, 520 + 100, 400 + 60));
}

// The demo bakery's foods, products and stations, loaded as a day loads them; every
// manager is reset and the products cleared again when the test ends.
class BakeryStations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetFoodManager()->SetImageSource(&images);
        ASSERT_TRUE(GetFoodManager()->LoadFoodDefinitions(StringToWString(kData + "/Resources/Food/FoodDefinition.xml")));
        ASSERT_TRUE(GetProductManager()->LoadProducts(StringToWString(kData + "/Resources/Products/Bakery/"), {}, images));
        manager.SetImageSource(&images);
        manager.SetMistakePath(StringToWString(kData + "/Resources/Equipment/Advanced/Mistake.xml"));
        const int issues = GetEquipmentIssueCount();
        ASSERT_TRUE(manager.LoadInfos(StringToWString(kData + "/Resources/Equipment/Bakery/Description.xml")));
        ASSERT_TRUE(
            manager.LoadTemplates(StringToWString(kData + "/Resources/Equipment/Bakery/Equipment.xml"), true, false));
        EXPECT_EQ(GetEquipmentIssueCount(), issues); // nothing in the demo files is faulty
    }
    void TearDown() override { GetProductManager()->Clear(); }

    ManifestImages images;
    ManagersReset reset;
    EquipmentManager& manager = GetEquipmentManager();
};

// The bakery's product stations: the oven bakes a cake behind its door with its bar
// running, the cookie oven bakes a layer by itself, and the frame is saved as
// bakery_demo_frame.png.
TEST_F(BakeryStations, TheOvenMakesACakeAndTheCookieOvenBakesCookies)
{
    for (const auto& [name, info] : manager.GetInfos()) {
        EXPECT_GT(info->workTime, 0.0f) << WStringToString(name);
        EXPECT_EQ(info->group, WStringToLower(info->group));
    }

    RecordingEquipmentHost host;
    CommandLog commands;
    std::vector<std::wstring> sounds;
    SetEquipmentSoundLog(&sounds);
    auto oven = manager.CreateEquipmentByName(L"Oven");
    auto cookies = std::dynamic_pointer_cast<Microwave>(manager.CreateEquipmentByName(L"CookieOven"));
    ASSERT_TRUE(oven && cookies);
    oven->SetPosition(300, 330, true);
    cookies->SetPosition(600, 360, true);
    manager.AddEquipment(oven);
    manager.AddEquipment(cookies);
    EXPECT_EQ(oven->GetGroup(), L"oven");
    ASSERT_TRUE(oven->GetMainDoor() && oven->GetMainDoor()->GetFlame());
    ASSERT_EQ(oven->GetStatusbars().size(), 1u);
    ASSERT_EQ(oven->GetButtons().size(), 1u);
    EXPECT_TRUE(cookies->IsCooking());

    // The button sends the heroine to put in what she carries and start; here the cake is made at once.
    const IntPoint button = oven->GetButtons().front()->GetPoint();
    EXPECT_TRUE(oven->MouseDown(button.mX + 18, button.mY + 18, 0, 1));
    ASSERT_EQ(commands.calls.size(), 1u);
    EXPECT_EQ(commands.calls.front().rfind(L"mira_command(equipment,put_create,1,Vanilla,", 0), 0u)
        << WStringToString(commands.calls.front());
    ASSERT_TRUE(oven->MakeProduct(L"Vanilla"));
    auto step = [this](int updates) {
        for (int i = 0; i < updates; ++i)
            for (const auto& station : manager.GetEquipmentList())
                station->Update();
    };
    step(150);
    EXPECT_TRUE(oven->GetMainDoor()->IsClosed());
    EXPECT_TRUE(oven->GetStatusbars().front()->GetTimeline().IsRunning());
    EXPECT_FALSE(oven->CanGiveProduct(0)) << "behind the closed door";
    step(160);
    EXPECT_FALSE(oven->IsWorking());
    EXPECT_FALSE(oven->GetMainDoor()->IsClosed());
    ASSERT_TRUE(oven->TrayHasProduct(0));
    auto cake = std::dynamic_pointer_cast<BakeryProduct>(oven->GetTrayProduct(0));
    ASSERT_TRUE(cake);
    ASSERT_EQ(cake->GetComponents().size(), 1u);
    EXPECT_EQ(cake->GetComponents().front().second, L"vanilla");
    EXPECT_TRUE(std::count(sounds.begin(), sounds.end(), L"play SOUND_CAKEOVENOPEN no-pause"));
    EXPECT_TRUE(std::count(sounds.begin(), sounds.end(), L"play SOUND_CAKEREADY"));

    // The bakery's batch takes 110 s and is one layer: the second plate opens with the gold one.
    step(10500);
    EXPECT_TRUE(cookies->IsCooking());
    step(300);
    EXPECT_FALSE(cookies->IsCooking());
    EXPECT_FALSE(cookies->TrayHasProduct(0));
    EXPECT_TRUE(cookies->TrayHasProduct(1));
    EXPECT_FALSE(cookies->TrayHasProduct(2));
    EXPECT_TRUE(std::count(sounds.begin(), sounds.end(), L"play SOUND_COOKIEREADY once"));
    SetEquipmentSoundLog(nullptr);

    // A second cake starts while its bar runs, for the picture.
    ASSERT_TRUE(oven->TakeProduct(0));
    ASSERT_TRUE(oven->MakeProduct(L"Vanilla"));
    step(100);
    MemoryImage frame;
    DrawKitchen(manager, frame);
    EXPECT_TRUE(SavePng("bakery_demo_frame.png", frame));

    EXPECT_EQ(Pixel(frame, 5, 5), 0xEBE1CDu);
    EXPECT_NE(Pixel(frame, 300 + 10, 330 + 75), 0xEBE1CDu);  // the oven's body
    EXPECT_NE(Pixel(frame, 600 + 170, 360 + 100), 0xEBE1CDu); // the cookie oven's body
    EXPECT_NE(Pixel(frame, 300 + 40 + 30, 330 - 20 + 7), 0xEBE1CDu) << "the oven's status bar";
    const IntPoint cookie = cookies->GetTrayProduct(1)->GetPoint();
    EXPECT_EQ(cookie, IntPoint(600 + 14, 360 + 14));
}

// The oven's tray makes the cake of its next batch ahead, in the updates of the work: the
// cake a put hands over must be the one made there and then, whether the batch is of
// the layer made ahead or of another, and a cake already on the tray at the put is
// added to, not replaced by the one made ahead.
TEST_F(BakeryStations, TheOvensTrayPutsTheCakeItWouldMakeAtThePut)
{
    RecordingEquipmentHost host;
    CommandLog commands;
    auto oven = manager.CreateEquipmentByName(L"Oven");
    ASSERT_TRUE(oven);
    oven->SetPosition(300, 330, true);
    manager.AddEquipment(oven);
    const std::shared_ptr<ProductTray>& tray = oven->GetProductTray(0);
    ASSERT_TRUE(tray);
    const int updatesPerBatch = static_cast<int>(oven->GetWorkTime() * 100.0f) + 10;

    const auto pixels = [](const BakeryProduct& cake) {
        auto* canvas = dynamic_cast<MemoryImage*>(cake.GetCanvasImage());
        if (!canvas || !canvas->GetBits())
            return std::vector<uint32_t>();
        const uint32_t* bits = canvas->GetBits();
        return std::vector<uint32_t>(bits, bits + static_cast<size_t>(canvas->GetWidth()) * canvas->GetHeight());
    };
    struct Batch
    {
        const wchar_t* layer;
        bool cakeOnTray; // a vanilla cake put on the tray before the batch's put
    };
    const Batch batches[] = {{L"Vanilla", false}, {L"Vanilla", false}, {L"Chocolate", false}, {L"Chocolate", false},
        {L"Chocolate", true}, {L"Vanilla", false}};
    for (size_t i = 0; i < std::size(batches); ++i) {
        const Batch& b = batches[i];
        SCOPED_TRACE(testing::Message() << "batch " << i << ", " << WStringToString(b.layer));
        const BakeryProductTemplate* recipe = GetBakeryProductTemplateLoader().FindTemplate(b.layer);
        ASSERT_TRUE(recipe);
        const ComponentPair layer(L"Cake", b.layer);
        tray->TakeProduct();
        std::shared_ptr<BakeryProduct> onTray;
        if (b.cakeOnTray) {
            onTray = std::make_shared<BakeryProduct>(ComponentPair(L"Cake", L"Vanilla"), recipe->definition);
            ASSERT_TRUE(tray->AcceptProduct(onTray));
        }
        tray->StartWork(layer.first, layer.second, 0);
        ASSERT_TRUE(tray->IsWorking());
        for (int u = 0; u < updatesPerBatch; ++u)
            oven->Update();
        ASSERT_FALSE(tray->IsWorking());
        auto cake = std::dynamic_pointer_cast<BakeryProduct>(tray->GetProduct());
        ASSERT_TRUE(cake);
        if (b.cakeOnTray) {
            EXPECT_EQ(cake, onTray) << "the cake on the tray is kept";
            continue;
        }
        const BakeryProduct there(layer, recipe->definition);
        EXPECT_EQ(cake->GetComponents(), there.GetComponents());
        EXPECT_EQ(cake->IsIncomplete(), there.IsIncomplete());
        const std::vector<uint32_t> drawn = pixels(*cake);
        ASSERT_FALSE(drawn.empty());
        EXPECT_TRUE(drawn == pixels(there)) << "the cake's picture";
    }
}

} // namespace
} // namespace Brio
