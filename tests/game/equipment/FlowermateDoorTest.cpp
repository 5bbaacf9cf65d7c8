// The flower machine on a fake clock of 10 ms updates: its door's empty and old-flower
// cycles, the growing and withering flower, taking the old flower, drawing order and
// the description's required parts.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/FlowerCarcase.h"
#include "game/equipment/parts/FlowermateDoor.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/food/FoodManager.h"
#include "game/food/Product.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace Brio {
namespace {

using namespace testing_equipment;

constexpr uint32_t kLeafColor = 0xFF0000FFu;
constexpr uint32_t kGrowColor = 0xFF00FF00u;
constexpr uint32_t kFadeColor = 0xFFFF0000u;
constexpr uint32_t kMask = 0xFF808080u;

class MainThreadApp : public BrioAppBase
{
public:
    MainThreadApp()
    {
        mRegKey = "TestStudio\\FlowermateDoorTest";
        mMainThreadId = std::this_thread::get_id();
    }
};

struct PricedProduct : Product
{
    explicit PricedProduct(float price) { mPrice = price; }
};

// W = 10 s, D = 1 s, G = 2 s, F = 3 s. The leaves cover the flower's place, so a pixel
// there tells whether the flower is drawn behind or in front of them.
std::string FlowerMachine(const std::string& door)
{
    return "<Flowermate cookingTime=\"10\"><Food foodType=\"Dough\"/><ProductTrays><ProductTray id=\"0\"/></ProductTrays>"
        + door + "</Flowermate>";
}

const char* kDoor =
    "<FlowermateDoor doorTime=\"1\" x=\"10\" y=\"20\">"
    "<FlowerCarcase x=\"1\" y=\"2\">"
    "<GrowAnimation animationTime=\"2\" imageID=\"IMAGE_GROW\" sequence=\"0,1,2,3\"/>"
    "<FadeAnimation animationTime=\"3\" imageID=\"IMAGE_FADE\" sequence=\"0 1 9\"/></FlowerCarcase>"
    "<BackWall imageID=\"IMAGE_WALL\"/><DoorStuff imageID=\"IMAGE_STUFF\" x=\"200\"/>"
    "<SpecialAnimation imageID=\"IMAGE_SPECIAL\" sequence=\"0,1\" animationTime=\"0.5\" x=\"300\"/>"
    "<LeftDoor imageID=\"IMAGE_LEAF\" sequence=\"0,1,2\"/><RightDoor imageID=\"IMAGE_LEAF\" sequence=\"0,1,2\" x=\"20\"/>"
    "</FlowermateDoor>";

class FlowermateDoorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetEquipmentManager().ReleaseAll();
        GetFoodManager()->AddFood(MakeFood(L"Dough"));
        images.Add(L"IMAGE_GROW", 10, 10, 4, kGrowColor);
        images.Add(L"IMAGE_FADE", 10, 10, 2, kFadeColor);
        images.Add(L"IMAGE_WALL", 50, 50);
        images.Add(L"IMAGE_STUFF", 10, 10);
        images.Add(L"IMAGE_SPECIAL", 10, 10, 2);
        images.Add(L"IMAGE_LEAF", 40, 40, 3, kLeafColor);
        SetEquipmentSoundLog(&sounds);
        station = StationFromText(FlowerMachine(kDoor), true);
        ASSERT_TRUE(station);
        station->SetPosition(100, 200);
        door = dynamic_cast<FlowermateDoor*>(station->GetMainDoor().get());
        ASSERT_TRUE(door && door->GetFlower());
        door->SetOwner(station.get());
    }
    void TearDown() override
    {
        SetEquipmentSoundLog(nullptr);
        GetEquipmentManager().ReleaseAll();
        GetFoodManager()->ClearFoods();
        GetCommandListener().Update();
    }
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i)
            station->Update();
    }
    // The pixel over the flower's place (station 100, 200 + door 10, 20, twice at the
    // start of work, + flower 1, 2).
    uint32_t FlowerPixel()
    {
        target.Create(1024, 768);
        Graphics g(&target);
        door->Draw(&g);
        // Blending may round a channel by one.
        return target.GetBits()[(200 + 40 + 2 + 3) * 1024 + (100 + 20 + 1 + 3)] & kMask;
    }
    size_t Count(const std::wstring& sound) const { return std::count(sounds.begin(), sounds.end(), sound); }

    MainThreadApp app;
    StationImages images;
    RecordingEquipmentHost host;
    CommandLog commands;
    std::vector<std::wstring> sounds;
    std::shared_ptr<Equipment> station;
    FlowermateDoor* door = nullptr;
    MemoryImage target;
};

TEST_F(FlowermateDoorTest, EmptyMachineClosesLoopsItsAnimationOpensAndGrowsTheFlower)
{
    ASSERT_TRUE(station->MakeProduct(L"Rose"));
    ASSERT_TRUE(door->GetEmptyCycle().IsRunning());
    station->Update();
    EXPECT_TRUE(door->GetDoorTimeline().IsRunning()) << "closing from the first update";
    Run(101);
    EXPECT_TRUE(door->IsClosed());
    EXPECT_TRUE(door->GetSpecialTimeline().IsRunning());
    FlowerPixel();
    EXPECT_EQ(door->GetLeafFrame(), 2) << "the closed leaf";
    Run(200); // 3 s: the special animation has looped several times
    EXPECT_TRUE(door->GetSpecialTimeline().IsRunning());
    Run(398); // 7 s
    EXPECT_EQ(Count(L"play SOUND_FLOWERMATEOPEN no-pause"), 0u);
    Run(2);
    EXPECT_EQ(Count(L"play SOUND_FLOWERMATEOPEN no-pause"), 1u);
    EXPECT_FALSE(door->GetSpecialTimeline().IsRunning());
    Run(98); // 8 s: fully open, the flower starts growing behind the leaves
    EXPECT_FALSE(door->GetFlower()->IsGrowing());
    Run(3);
    EXPECT_FALSE(door->IsClosed());
    EXPECT_TRUE(door->GetFlower()->IsGrowing());
    EXPECT_EQ(FlowerPixel(), kLeafColor & kMask);
    Run(200);
    EXPECT_FALSE(door->GetFlower()->IsGrowing());
    EXPECT_TRUE(station->TrayHasProduct(0));
    EXPECT_FALSE(station->IsWorking());
}

TEST_F(FlowermateDoorTest, OldFlowerMayBeTakenUntilItFadesThenItCostsItsPrice)
{
    struct Case
    {
        int takeAtUpdate; // 0: never taken
        bool taken;
    };
    for (const Case& c : {Case{400, true}, Case{600, false}, Case{0, false}}) {
        SCOPED_TRACE(c.takeAtUpdate);
        SetUp();
        ASSERT_TRUE(station->GetProductTray(0)->AcceptProduct(std::make_shared<PricedProduct>(2.5f)));
        ASSERT_TRUE(station->MakeProduct(L"Rose"));
        ASSERT_TRUE(door->GetOldFlowerCycle().IsRunning());
        bool charged = false;
        for (int update = 1; update <= 1000; ++update) {
            station->Update();
            if (update == c.takeAtUpdate) {
                EXPECT_EQ(station->TakeProduct(0) != nullptr, c.taken);
            }
            if (update == 520 && c.taken) {
                EXPECT_TRUE(door->IsClosed()) << "closed by the take";
            }
            if (update == 650) {
                EXPECT_EQ(door->GetFlower()->IsFading(), !c.taken);
                if (!c.taken) {
                    EXPECT_EQ(FlowerPixel(), kFadeColor & kMask) << "a withering flower is drawn in front";
                }
            }
            if (update == 720 && c.taken) {
                EXPECT_EQ(door->GetDoorTimeline().mDirection, Timeline::Down) << "reopening from 7 s";
                EXPECT_TRUE(door->GetDoorTimeline().IsRunning());
            }
            for (const auto& call : commands.Flush())
                charged = charged || call.rfind(L"mira_command(-2.500000,loose_money,", 0) == 0;
            if (update == 790) {
                EXPECT_FALSE(charged);
            }
            if (update == 802) {
                EXPECT_EQ(charged, !c.taken) << "lost with its price at 8 s";
            }
        }
        EXPECT_TRUE(station->TrayHasProduct(0)) << "the new flower";
        TearDown();
    }
}

TEST_F(FlowermateDoorTest, FadeCueWithAnEmptyTrayFadesNothingAndRushFiresTheCuesAtOnce)
{
    ASSERT_TRUE(station->GetProductTray(0)->AcceptProduct(std::make_shared<PricedProduct>(2.5f)));
    ASSERT_TRUE(station->MakeProduct(L"Rose"));
    station->GetProductTray(0)->TakeProduct();
    Run(900);
    EXPECT_FALSE(door->GetFlower()->IsFading());
    for (const auto& call : commands.Flush())
        EXPECT_EQ(call.find(L"loose_money"), std::wstring::npos);

    SetUp();
    ASSERT_TRUE(station->MakeProduct(L"Rose"));
    Run(150);
    ASSERT_TRUE(door->IsClosed());
    station->SetRushMode(true);
    EXPECT_EQ(Count(L"play SOUND_FLOWERMATEOPEN no-pause"), 1u);
    EXPECT_TRUE(door->GetFlower()->IsGrowing());
    EXPECT_FALSE(door->GetEmptyCycle().IsRunning());
}

TEST_F(FlowermateDoorTest, ZeroTimesShowTheFirstFrameAndMissingPartsRefuseTheDoor)
{
    std::string zero = kDoor;
    zero.replace(zero.find("doorTime=\"1\""), 12, "doorTime=\"0\"");
    zero.replace(zero.find("animationTime=\"2\""), 17, "animationTime=\"0\"");
    station = StationFromText(FlowerMachine(zero), true);
    door = dynamic_cast<FlowermateDoor*>(station->GetMainDoor().get());
    ASSERT_TRUE(door);
    door->SetOwner(station.get());
    ASSERT_TRUE(station->MakeProduct(L"Rose"));
    Run(3);
    FlowerPixel();
    EXPECT_EQ(door->GetLeafFrame(), 0);

    for (const char* part : {"<LeftDoor", "<RightDoor", "<BackWall", "<DoorStuff", "<FlowerCarcase", "<GrowAnimation",
             "<FadeAnimation"}) {
        SCOPED_TRACE(part);
        std::string text = kDoor;
        const size_t at = text.find(part);
        text.replace(at + 1, 0, "Not");
        const int issues = GetEquipmentIssueCount();
        auto broken = StationFromText(FlowerMachine(text), true);
        ASSERT_TRUE(broken);
        EXPECT_FALSE(broken->GetMainDoor());
        EXPECT_GT(GetEquipmentIssueCount(), issues);
    }
}

} // namespace
} // namespace Brio
