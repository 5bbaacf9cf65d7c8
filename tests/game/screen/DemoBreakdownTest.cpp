// The demo's third "Bakery" day as the play screen loads it from data/: the oven and
// the fridge stand at their work spots, the day's word breaks the oven at the start
// of the day, the first breaking day, and the broken oven shows its grey look and smokes.
#include "game/screen/Bakery.h"

#include "ManifestImages.h"
#include "RecordingWorld.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/FoodManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

using namespace Brio;

namespace {

struct DayThree : Bakery
{
    using Screen::addQueue;
    using Screen::pendingCommands;
};

} // namespace

TEST(DemoBreakdown, TheThirdDayBreaksTheOvenAtItsStartAndTheFridgeStandsReady)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(BRIO_SOURCE_DIR), 0);
    ManifestImages images;
    for (const char* manifest : {"data/Properties/resources.xml", "data/Resources/Interior/Bakery/resources.xml",
             "data/Resources/Screens/Bakery/resources.xml", "data/Resources/Character/Mira/resources.xml",
             "data/Resources/Character/Mira/Shoes1/resources.xml"})
        images.Read(manifest);
    RecordingWorld world;
    world.sublevelId = 3;
    SetScreenWorld(&world);
    EquipmentManager& equipment = GetEquipmentManager();
    equipment.SetImageSource(&images);
    GetFoodManager()->SetImageSource(&images);
    ASSERT_TRUE(GetFoodManager()->LoadFoodDefinitions(L"data/Resources/Food/FoodDefinition.xml"));
    CharacterManager& characters = GetCharacterManager();
    characters.GetHeroine()->SetImageSource(&images);
    LevelManager& levels = *GetLevelManager();
    PlayerManager& players = *GetPlayerManager();
    ASSERT_TRUE(levels.LoadLevels());
    ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, 3));
    players.CreatePlayer(L"Ann");
    players.SelectPlayerByName(L"Ann");
    players.SetCurrentLocationId(1);
    players.SetCurrentSublevelId(3);
    {
        DayThree screen;
        TPSGameScreen& play = screen;
        play.SetImageSource(&images);
        ASSERT_TRUE(play.LoadFromFile(SceneFilePath(L"Bakery")));
        ASSERT_TRUE(play.LoadScreenResources("")) << play.GetLastError();
        play.SelectCurrentLocation();
        play.InitScreen();
        ASSERT_FALSE(play.IsDayRefused()) << play.GetLastError();

        EquipmentPtr oven, fridge;
        for (const EquipmentPtr& piece : play.GetPlacedEquipment()) {
            if (piece->GetTemplateName() == L"Oven")
                oven = piece;
            if (piece->GetTemplateName() == L"Fridge2")
                fridge = piece;
        }
        ASSERT_NE(oven, nullptr);
        ASSERT_NE(fridge, nullptr);
        EXPECT_EQ(oven->GetWorkSpot().index, 0);
        EXPECT_EQ(fridge->GetWorkSpot().index, 6);
        EXPECT_TRUE(play.IsFridge(fridge));
        EXPECT_EQ(fridge->GetProductTrays().size(), 3u);

        play.ScheduleFirstBreakdowns();
        const std::wstring breakOven = L"break_equipment_by_uniq_id(" + std::to_wstring(oven->GetUniqId()) + L")";
        EXPECT_EQ(screen.pendingCommands,
            (std::deque<std::wstring>{L"activate_tutorial(TutorialFirstTimeBreakEquipment)", breakOven}));
        play.BreakEquipmentByUniqId(std::to_wstring(oven->GetUniqId()));
        EXPECT_TRUE(oven->IsBroken());
        oven->Update(); // the broken look is a picture of its own, not an empty one
        EXPECT_NE(oven->GetCurrentImage(), nullptr);
        EXPECT_FALSE(screen.addQueue.empty()); // its smoke
        EXPECT_EQ(play.GetBrokenEquipment(), (std::map<int, std::wstring>{{0, L"oven"}}));
    }
    characters.StopAll();
    characters.GetHeroine()->SetImageSource(nullptr);
    equipment.ReleaseAll();
    equipment.ClearInfos();
    equipment.SetImageSource(nullptr);
    GetFoodManager()->ClearFoods();
    GetFoodManager()->SetImageSource(nullptr);
    players.DeletePlayer(L"Ann");
    SetScreenWorld(nullptr);
    ASSERT_EQ(chdir(previous), 0);
}
