#pragma once
// The demo's "Bakery" on one of its days as the play screen loads it from data/: the
// source folder made the working one, a picture for every id the bakery's manifests
// list, and the real equipment, food, character, level and player managers set up for
// the player "Ann" on that day. Everything is undone, and the working folder given
// back, when the day goes, also after a failed assertion.
#include "ManifestImages.h"
#include "RecordingWorld.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/FoodManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/TPSGameScreen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace Brio {

struct DemoBakeryDay
{
    DemoBakeryDay() = default;
    DemoBakeryDay(const DemoBakeryDay&) = delete;
    DemoBakeryDay& operator=(const DemoBakeryDay&) = delete;

    // Call through ASSERT_NO_FATAL_FAILURE.
    void Open(int sublevel)
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previous = cwd;
        ASSERT_EQ(chdir(BRIO_SOURCE_DIR), 0);
        for (const char* manifest : {"data/Properties/resources.xml", "data/Resources/Interior/Bakery/resources.xml",
                 "data/Resources/Screens/Bakery/resources.xml", "data/Resources/Character/Mira/resources.xml",
                 "data/Resources/Character/Mira/Shoes1/resources.xml"})
            images.Read(manifest);
        world.sublevelId = sublevel;
        SetScreenWorld(&world);
        GetEquipmentManager().SetImageSource(&images);
        GetFoodManager()->SetImageSource(&images);
        ASSERT_TRUE(GetFoodManager()->LoadFoodDefinitions(L"data/Resources/Food/FoodDefinition.xml"));
        GetCharacterManager().GetHeroine()->SetImageSource(&images);
        LevelManager& levels = *GetLevelManager();
        PlayerManager& players = *GetPlayerManager();
        ASSERT_TRUE(levels.LoadLevels());
        ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, sublevel));
        players.CreatePlayer(L"Ann");
        players.SelectPlayerByName(L"Ann");
        players.SetCurrentLocationId(1);
        players.SetCurrentSublevelId(sublevel);
    }

    // The screen loaded from the bakery's files and its day begun. Call through
    // ASSERT_NO_FATAL_FAILURE.
    void Load(TPSGameScreen& play)
    {
        play.SetImageSource(&images);
        ASSERT_TRUE(play.LoadFromFile(SceneFilePath(L"Bakery")));
        ASSERT_TRUE(play.LoadScreenResources("")) << play.GetLastError();
        play.SelectCurrentLocation();
        play.InitScreen();
        ASSERT_FALSE(play.IsDayRefused()) << play.GetLastError();
    }

    ~DemoBakeryDay()
    {
        CharacterManager& characters = GetCharacterManager();
        characters.StopAll();
        characters.GetHeroine()->SetImageSource(nullptr);
        EquipmentManager& equipment = GetEquipmentManager();
        equipment.ReleaseAll();
        equipment.ClearInfos();
        equipment.SetImageSource(nullptr);
        GetFoodManager()->ClearFoods();
        GetFoodManager()->SetImageSource(nullptr);
        GetPlayerManager()->DeletePlayer(L"Ann");
        SetScreenWorld(nullptr);
        if (!previous.empty()) {
            EXPECT_EQ(chdir(previous.c_str()), 0);
        }
    }

    ManifestImages images;
    RecordingWorld world;
    std::string previous;
};

} // namespace Brio
