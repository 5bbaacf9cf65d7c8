// The bakery's trash, phone and TV from the demo pack, driven as a short scripted day
// with the recording doubles: something is thrown away, a call rings, is answered and
// served, a channel starts; the 1024x768 frame is saved as service_demo_frame.png.
#include "framework/graphics/Graphics.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/stations/Phone.h"
#include "game/equipment/stations/TV.h"
#include "game/equipment/stations/Trash.h"
#include "game/food/BakeryProduct.h"
#include "game/food/ProductManager.h"
#include "tests/game/equipment/DemoTestSupport.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Brio {
namespace {

using namespace testing_equipment;

class OneCakeCall : public EquipmentPhoneCall
{
public:
    int GetOrderCount() override { return 1; }
    bool HasFirstItem() override { return true; }
    std::shared_ptr<Product> BuildFirstCake(const std::map<std::wstring, std::vector<std::wstring>>&) override
    {
        return cake;
    }
    int GetDifficulty() override { return 0; }
    std::shared_ptr<Product> cake = std::make_shared<BakeryProduct>();
};

TEST(DemoStations, ServiceStationsThrowAwayAnswerAndShowAChannel)
{
    ManifestImages images;
    ManagersReset reset;
    struct ProductsReset
    {
        ~ProductsReset() { GetProductManager()->Clear(); }
    } products;
    GetFoodManager()->SetImageSource(&images);
    ASSERT_TRUE(GetFoodManager()->LoadFoodDefinitions(StringToWString(kData + "/Resources/Food/FoodDefinition.xml")));
    EquipmentManager& manager = GetEquipmentManager();
    manager.SetImageSource(&images);
    manager.SetMistakePath(StringToWString(kData + "/Resources/Equipment/Advanced/Mistake.xml"));
    const int issues = GetEquipmentIssueCount();
    ASSERT_TRUE(manager.LoadInfos(StringToWString(kData + "/Resources/Equipment/Bakery/Description.xml")));
    ASSERT_TRUE(manager.LoadTemplates(StringToWString(kData + "/Resources/Equipment/Bakery/Equipment.xml"), true, false));
    EXPECT_EQ(GetEquipmentIssueCount(), issues);

    RecordingEquipmentHost host;
    CommandLog commands;
    std::vector<std::wstring> sounds;
    SetEquipmentSoundLog(&sounds);
    auto trash = std::dynamic_pointer_cast<Trash>(manager.CreateEquipmentByName(L"Trash"));
    auto phone = std::dynamic_pointer_cast<Phone>(manager.CreateEquipmentByName(L"Phone"));
    auto tv = std::dynamic_pointer_cast<TV>(manager.CreateEquipmentByName(L"TV"));
    ASSERT_TRUE(trash && phone && tv);
    EXPECT_EQ(trash->GetGroup(), L"trash");
    trash->SetPosition(120, 440);
    phone->SetPosition(860, 330);
    tv->SetPosition(560, 80);
    for (const auto& station : {std::static_pointer_cast<Equipment>(trash), std::static_pointer_cast<Equipment>(phone),
             std::static_pointer_cast<Equipment>(tv)})
        manager.AddEquipment(station);
    EXPECT_EQ(tv->GetCurrentChannelId(), 0) << "placed on its noise";
    auto step = [&manager](int updates) {
        for (int i = 0; i < updates; ++i)
            for (const auto& station : manager.GetEquipmentList())
                station->Update();
    };

    // The heroine throws a cake away.
    EXPECT_TRUE(trash->MouseDown(120 + 35, 440 + 50, 0, 1));
    auto spoiled = MakeFood(L"Spoiled", 3.0f);
    ASSERT_TRUE(trash->AcceptProduct(spoiled, 0));
    // A call rings; a channel starts from its button.
    auto properties = std::make_shared<PhoneCallProperties>();
    properties->startHearts = 3;
    properties->heartRate = 20.0f;
    properties->menuRate = 1.0f;
    properties->tip = 1.0f;
    host.callProperties = properties;
    OneCakeCall call;
    ASSERT_TRUE(manager.OfferPhoneOrder(call));
    const IntPoint button1(560 + 147 + 11, 80 + 19 + 11), button2(560 + 147 + 11, 80 + 49 + 11);
    EXPECT_TRUE(tv->MouseDown(button1.mX, button1.mY, 0, 1));
    EXPECT_EQ(host.tvStarts, (std::vector<std::pair<int, int>>{{1, 1}}));
    step(110);
    manager.UpdateHover(button2.mX, button2.mY);
    ASSERT_TRUE(phone->IsRinging());

    MemoryImage frame;
    DrawKitchen(manager, frame);
    EXPECT_TRUE(SavePng("service_demo_frame.png", frame));
    const uint32_t wall = 0xEBE1CDu;
    EXPECT_EQ(Pixel(frame, 5, 5), wall);
    const uint32_t bin = Pixel(frame, 120 + 30, 440 + 50);
    EXPECT_GT((bin >> 8) & 0xFF, (bin >> 16) & 0xFF) << "the green bin";
    EXPECT_NE(Pixel(frame, 860 + 35, 330 + 35), wall) << "the ringing phone";
    const uint32_t sky = Pixel(frame, 560 + 30, 80 + 24);
    EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << "the sunny channel's sky in the screen";
    EXPECT_NE(Pixel(frame, 560 + 5, 80 + 60), wall) << "the cabinet";
    EXPECT_NE(Pixel(frame, button2.mX, button2.mY), Pixel(frame, button1.mX, button1.mY))
        << "only the button under the mouse is shown";

    // The heroine answers, the customer dictates and the cake is brought.
    ASSERT_TRUE(phone->Answer());
    step(101);
    ASSERT_TRUE(phone->IsWaiting());
    ASSERT_TRUE(phone->AcceptProduct(call.cake, 0));
    SetEquipmentSoundLog(nullptr);
    const auto calls = commands.Flush();
    auto has = [&calls](const std::wstring& prefix) {
        return std::any_of(calls.begin(), calls.end(), [&](const std::wstring& c) { return c.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has(L"mira_command(equipment,getput,1,Trash,"));
    EXPECT_TRUE(has(L"mira_command(-3.000000,loose_money,"));
    EXPECT_TRUE(has(L"served_plus(ACTION_TV_STARTED)"));
    EXPECT_TRUE(has(L"mira_command(0,earn_money_plus_tips,"));
    EXPECT_TRUE(std::count(sounds.begin(), sounds.end(), L"play SOUND_PHONE once"));
    EXPECT_FALSE(phone->IsBusy());
}

} // namespace
} // namespace Brio
