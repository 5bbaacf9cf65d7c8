// The demo's "Bakery" as the play screen loads it from data/: the interior, the
// heroine of the day at her start spot on the layout's paths, and the compulsory
// generator at its work spot; and the bakery's click-to-walk rules.
#include "game/screen/Bakery.h"

#include "DemoBakeryDay.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/Money.h"
#include "tests/game/food/FoodTestSupport.h"

#include <gtest/gtest.h>

#include <map>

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
    DemoBakeryDay day;
    ASSERT_NO_FATAL_FAILURE(day.Open(1));
    CharacterManager& characters = GetCharacterManager();
    {
        Bakery screen;
        TPSGameScreen& play = screen;
        ASSERT_NO_FATAL_FAILURE(day.Load(play));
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
        stranger.SetImageSource(&day.images);
        ASSERT_TRUE(stranger.LoadScreenResources("")) << stranger.GetLastError();
        EXPECT_FALSE(stranger.ApplyShoesUpgrade(L"Nobody"));
        EXPECT_NE(stranger.GetLastError().find("\"Nobody\""), std::string::npos) << stranger.GetLastError();
    }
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
