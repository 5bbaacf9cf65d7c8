// The glass-door oven part on a fake clock of 10 ms updates: which foods it takes, its
// cooking and door timelines with their sounds and frames, and its description.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/POvenDoor.h"
#include "game/food/FoodManager.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace Brio {
namespace {

using namespace testing_equipment;

class MainThreadApp : public BrioAppBase
{
public:
    MainThreadApp()
    {
        mRegKey = "TestStudio\\POvenDoorTest";
        mMainThreadId = std::this_thread::get_id();
    }
};

const char* kOven = "<POvenDoor cookingTime=\"5\"><GlassPosition x=\"3\" y=\"4\"/>"
                    "<DoorBase x=\"1\" y=\"2\" baseImage=\"IMAGE_BASE\"/>"
                    "<Animation animationTime=\"0.5\"><IMAGE_G0/><!-- half --><IMAGE_G1/> <IMAGE_G2/></Animation>"
                    "<FoodTypes><Pizza/> <!-- not this --> <Calzone/></FoodTypes></POvenDoor>";

class POvenDoorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetEquipmentManager().ReleaseAll();
        GetFoodManager()->AddFood(MakeFood(L"Dough"));
        for (const wchar_t* id : {L"IMAGE_BASE", L"IMAGE_G0", L"IMAGE_G1", L"IMAGE_G2"})
            images.Add(id, 20, 20);
        SetEquipmentSoundLog(&sounds);
    }
    void TearDown() override
    {
        SetEquipmentSoundLog(nullptr);
        GetEquipmentManager().ReleaseAll();
        GetFoodManager()->ClearFoods();
        GetCommandListener().Update();
    }
    std::shared_ptr<Equipment> Oven(const std::string& part)
    {
        auto oven = StationFromText("<Glassoven><Food foodType=\"Dough\"/>" + part + "</Glassoven>", true);
        if (oven)
            oven->SetPosition(100, 200);
        return oven;
    }
    std::shared_ptr<Food> ShopFood(const std::string& shopType)
    {
        const std::string shop = shopType.empty() ? "" : "<PizzaShopType>" + shopType + "</PizzaShopType>";
        return testing_food::ReadFood("<Pie price=\"2\">" + shop + "</Pie>", images.images);
    }
    int DrawnFrame(POvenDoor& part)
    {
        MemoryImage target;
        target.Create(1024, 768);
        Graphics g(&target);
        part.Draw(&g);
        return part.GetDoorFrame();
    }

    MainThreadApp app;
    StationImages images;
    RecordingEquipmentHost host;
    CommandLog commands;
    std::vector<std::wstring> sounds;
};

TEST_F(POvenDoorTest, TakesOnlyFoodsOfItsShopTypesWhateverTheirCase)
{
    for (const auto& c : std::vector<std::pair<std::string, bool>>{{"pIZZA", true}, {"Calzone", true}, {"Soup", false},
             {"", false}, {"not this", false}}) {
        SCOPED_TRACE(c.first);
        auto oven = Oven(kOven);
        ASSERT_TRUE(oven && oven->HasPOvenDoor());
        EXPECT_EQ(oven->PutIntoPOven(ShopFood(c.first)), c.second);
        EXPECT_EQ(oven->GetPOvenDoor()->GetCookingTimeline().IsRunning(), c.second);
    }
}

TEST_F(POvenDoorTest, ClosesBakesAndOpensSoThatTheDoorIsOpenWhenTheTimeIsUp)
{
    auto oven = Oven(kOven);
    ASSERT_TRUE(oven);
    POvenDoor& part = *oven->GetPOvenDoor();
    std::shared_ptr<Food> pizza = ShopFood("Pizza");
    ASSERT_TRUE(oven->PutIntoPOven(pizza));
    EXPECT_FLOAT_EQ(oven->GetWorkTime(), 5.0f);
    EXPECT_EQ(sounds, std::vector<std::wstring>{L"play SOUND_OVEN_WORKING"});
    part.Update();
    EXPECT_EQ(sounds.back(), L"play SOUND_OVEN_CLOSED no-pause");
    for (int i = 0; i < 60; ++i)
        part.Update();
    EXPECT_EQ(DrawnFrame(part), 2) << "closed";
    for (int i = 0; i < 388; ++i) // 4.49 s
        part.Update();
    EXPECT_EQ(part.GetDoorTimeline().mDirection, Timeline::Up);
    for (int i = 0; i < 2; ++i)
        part.Update();
    EXPECT_EQ(part.GetDoorTimeline().mDirection, Timeline::Down) << "opening from 4.5 s";
    EXPECT_EQ((std::vector<std::wstring>(sounds.end() - 2, sounds.end())),
        (std::vector<std::wstring>{L"stop SOUND_OVEN_WORKING", L"play SOUND_OVEN_OPEN"}));
    for (int i = 0; i < 51; ++i)
        part.Update();
    EXPECT_FALSE(part.GetCookingTimeline().IsRunning());
    EXPECT_FALSE(part.GetDoorTimeline().IsRunning());
    EXPECT_EQ(DrawnFrame(part), 0) << "fully open at 5.0 s";
    // Nobody waits at the oven: the food stays in it until the station serves it.
    EXPECT_EQ(part.GetFood(), pizza);
}

TEST_F(POvenDoorTest, DescriptionKeepsTimesItCannotUseAndZeroDoorTimeShowsTheOpenDoor)
{
    auto oven = Oven("<POvenDoor><Animation><IMAGE_G0/><IMAGE_G1/></Animation><FoodTypes>Pizza</FoodTypes></POvenDoor>");
    ASSERT_TRUE(oven);
    POvenDoor& part = *oven->GetPOvenDoor();
    EXPECT_FLOAT_EQ(part.GetCookingTimeline().mDuration, 0.0f);
    EXPECT_FLOAT_EQ(part.GetDoorTimeline().mDuration, 0.0f);
    EXPECT_EQ(part.GetFoodTypes(), std::deque<std::wstring>{L"Pizza"});
    ASSERT_TRUE(oven->PutIntoPOven(ShopFood("Pizza")));
    part.Update();
    part.Update();
    EXPECT_EQ(DrawnFrame(part), 0);

    auto negative = Oven(kOven);
    POvenDoor& loaded = *negative->GetPOvenDoor();
    EXPECT_EQ(loaded.GetDoorFrameIds().size(), 3u) << "comments and blank text are no frames";
    EXPECT_EQ(loaded.GetFoodTypes().size(), 2u);
    const int issues = GetEquipmentIssueCount();
    TiXmlDocument doc;
    doc.Parse("<POvenDoor cookingTime=\"-1\"><Animation animationTime=\"-2\"/></POvenDoor>");
    EXPECT_TRUE(loaded.LoadFromXml(doc.RootElement()));
    EXPECT_FLOAT_EQ(loaded.GetCookingTimeline().mDuration, 5.0f);
    EXPECT_FLOAT_EQ(loaded.GetDoorTimeline().mDuration, 0.5f);
    EXPECT_GT(GetEquipmentIssueCount(), issues) << "negative times and the missing food types are named";
}

} // namespace
} // namespace Brio
