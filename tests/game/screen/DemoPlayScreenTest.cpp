// The demo's "Bakery" as the play screen loads it from data/: the interior, the
// heroine of the day at her start spot on the layout's paths, and the compulsory
// generator at its work spot; and the bakery's click-to-walk rules.
#include "game/screen/Bakery.h"

#include "ManifestImages.h"
#include "RecordingWorld.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/Money.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/FoodManager.h"
#include "game/objects/ImageSource.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "tests/game/food/FoodTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <regex>

using namespace Brio;

namespace {

struct Recorder : CommandHandler
{
    void OnCommand(const std::wstring& name, const std::wstring& args) override { got.push_back(name + L"(" + args + L")"); }
    std::vector<std::wstring> got;
};

struct OpenBakery : Bakery
{
    void Open() { introStarted = true; }
    void Add(const ObjectPtr& object) { AddObjectToScene(object, 5); }
};

} // namespace

TEST(DemoPlayScreen, TheBakeryLoadsWithItsHeroineAtHerSpotAndItsStationsPlaced)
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
    ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, 1));
    players.CreatePlayer(L"Ann");
    players.SelectPlayerByName(L"Ann");
    players.SetCurrentLocationId(1);
    players.SetCurrentSublevelId(1);
    {
        Bakery screen;
        TPSGameScreen& play = screen;
        play.SetImageSource(&images);
        ASSERT_TRUE(play.LoadFromFile(SceneFilePath(L"Bakery")));
        ASSERT_TRUE(play.LoadScreenResources("")) << play.GetLastError();
        play.SelectCurrentLocation();
        play.InitScreen();
        ASSERT_FALSE(play.IsDayRefused()) << play.GetLastError();
        EXPECT_EQ(screen.GetMainCharacter(), L"Mira");

        const std::shared_ptr<Character>& heroine = characters.GetHeroine();
        EXPECT_EQ(characters.GetMode(), CharacterManager::ManagerMode::Walking);
        EXPECT_EQ(heroine->GetAnimationCount(), 24u);
        EXPECT_EQ(heroine->GetCurrentPoint(), play.GetDefaultCharacterSpot());
        EXPECT_TRUE(play.GetSceneObjects().Contains(heroine));
        EXPECT_EQ(play.GetEquipmentObjects().size(), 3u); // the starting interior

        ASSERT_FALSE(play.GetPlacedEquipment().empty());
        EXPECT_EQ(play.GetPlacedEquipment().front()->GetTemplateName(), L"FlourSack");
        EXPECT_EQ(play.GetPlacedEquipment().front()->GetWorkSpot().index, 2);
        EXPECT_TRUE(play.GetSceneObjects().Contains(play.GetPlacedEquipment().front()));

        // The interior's "fastermira" values and the bought shoes: her speed grows by
        // their sum in hundredths, her shoes are the first level bought; on the shop
        // screen she is shown, clickable, and does not walk.
        play.SetImprovementValues(L"fastermira", {});
        ASSERT_TRUE(play.ApplyShoesUpgrade(L"Mira")) << play.GetLastError();
        const float baseSpeed = characters.GetHeroine()->speedUp;
        play.SetImprovementValues(L"fastermira", {L"5", L"10"});
        play.SetScreenEquipment({{1002, L"shoes"}, {1004, L"shoes"}});
        ASSERT_TRUE(play.ApplyShoesUpgrade(L"Mira")) << play.GetLastError();
        EXPECT_FLOAT_EQ(characters.GetHeroine()->speedUp, baseSpeed + 0.15f);
        EXPECT_EQ(characters.GetHeroine()->shoesLevel, 2);
        EXPECT_FALSE(characters.GetHeroine()->locked);
        EXPECT_FALSE(characters.GetHeroine()->GetAllowClick());
        EXPECT_TRUE(play.GetSceneObjects().Contains(characters.GetHeroine()));
        play.SetShopScreen(true);
        ASSERT_TRUE(play.ApplyShoesUpgrade(L"Mira"));
        EXPECT_TRUE(characters.GetHeroine()->locked);
        EXPECT_TRUE(characters.GetHeroine()->GetAllowClick());
        play.SetShopScreen(false);

        // A day naming a character without files is refused, and says which.
        Bakery stranger;
        stranger.SetImageSource(&images);
        ASSERT_TRUE(stranger.LoadScreenResources("")) << stranger.GetLastError();
        EXPECT_FALSE(stranger.ApplyShoesUpgrade(L"Nobody"));
        EXPECT_NE(stranger.GetLastError().find("\"Nobody\""), std::string::npos) << stranger.GetLastError();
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

TEST(DemoPlayScreen, AFloorClickWalksTheHeroineButNotBeforeTheIntroNorATripleClickNorOnMoney)
{
    Recorder recorder;
    CommandListener& commands = GetCommandListener();
    commands.ReplaceCommand(L"mira_moveto", &recorder);
    // Objects hold their pictures weakly: the picture outlives the screen that holds the pile.
    auto picture = testing_food::CelImage(40, 40);
    OpenBakery screen;
    auto pile = std::make_shared<Money>(5.0f, 0.0f);
    pile->AddAnimationImage(picture, nullptr, 10);
    pile->SetPosition(400, 300, true);
    screen.Add(pile);

    struct Case
    {
        bool open;
        int x, y, clicks;
        bool walks;
    };
    for (const Case& c : {Case{false, 100, 500, 1, false}, Case{true, 100, 500, 1, true}, Case{true, 100, 500, 2, true},
             Case{true, 100, 500, 3, false}, Case{true, 410, 310, 1, false}}) {
        if (c.open)
            screen.Open();
        recorder.got.clear();
        screen.MouseDown(c.x, c.y, 0, c.clicks);
        commands.Update();
        const std::vector<std::wstring> expected =
            c.walks ? std::vector<std::wstring>{WStrFormat(L"mira_moveto(%d,%d)", c.x, c.y)} : std::vector<std::wstring>{};
        EXPECT_EQ(recorder.got, expected) << c.x << "," << c.y << " x" << c.clicks << (c.open ? "" : " before the intro");
    }
    commands.ReplaceCommand(L"mira_moveto", &GetCharacterManager());
}
