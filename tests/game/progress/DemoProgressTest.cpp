// The demo's progress content, headless: the first day's tutorial runs its two steps,
// a first-time popup shows once, and a trophy of the catalogue (which holds a comment)
// is announced with its icon.

#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "game/progress/Sublevel.h"
#include "game/progress/TrophyManager.h"
#include "game/progress/TutorialManager.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/controls/GUIImage.h"
#include "tests/game/progress/ProgressScene.h"

namespace Brio {
namespace {

class DemoProgressTest : public ProgressScene
{
protected:
    DemoProgressTest()
    {
        std::filesystem::current_path(BRIO_SOURCE_DIR); // the scratch folder puts the old one back
        app.mResourceManager = std::make_unique<ResourceManager>(&app);
        EXPECT_TRUE(app.mResourceManager->ParseResourceManifest("Data/Properties/resources.xml"));
        for (const char* group : {"Controls", "Food", "Game"})
            EXPECT_TRUE(app.mResourceManager->LoadResources(group)) << app.mResourceManager->GetErrorText();
        GetTrophyManager()->Clear();
        GetTrophyManager()->RegisterCommands();
    }
    ~DemoProgressTest() override { GetTrophyManager()->Clear(); }
};

TEST_F(DemoProgressTest, TheFirstDaysTutorialFollowsTheFirstCakeFromSackToMoney)
{
    TiXmlDocument day;
    ASSERT_TRUE(LoadXmlDocumentNarrow("Data/Resources/Levels/Bakery/day1.xml", day));
    Sublevel sublevel;
    ASSERT_TRUE(sublevel.Parse(day.RootElement()));
    Tutorial tutorial;
    ASSERT_TRUE(tutorial.LoadByName(sublevel.GetTutorialConfig()));
    EXPECT_EQ(1, tutorial.GetStartDelay());

    ASSERT_TRUE(tutorial.Start());
    EXPECT_EQ((std::vector<std::wstring>{L"DayOneTakeDough", L"DayOneTakeDough_Arrow"}), Shown());
    // The popup's OK closes it and leaves the step waiting for the sack.
    EXPECT_EQ(L"hide_dlg(DayOneTakeDough)", PressCommand(L"DayOneTakeDough", L"close_this"));
    // The events the play sends for the first cake, in order, and the dialog each leaves
    // on show (steps that wait for the heroine or the oven show none). Every step waits
    // for its event as long as it takes.
    const struct
    {
        const wchar_t* event;
        std::vector<std::wstring> shown;
    } steps[] = {
        {L"equipment_floursack_gives_food", {}},
        {L"mira_takes_product_from_floursack", {L"DayOneBake", L"DayOneBake_Arrow"}},
        {L"equipment_oven_accepts_product", {}},
        {L"equipment_oven_makes_cake_vanilla", {}},
        {L"equipment_oven_work_finished", {L"DayOneTakeLayer", L"DayOneTakeLayer_Arrow"}},
        {L"mira_takes_product_from_oven", {L"DayOneMenu"}},
        {L"customer_give_menu", {L"DayOneServe"}},
        {L"customer_give_product", {L"DayOneMoney"}},
        {L"customer_click_money", {L"DayOneDone"}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(0.0f, tutorial.GetStepTimeout()) << step.event;
        EXPECT_FALSE(tutorial.IsAwaitedEvent(L"customer_served")) << step.event;
        ASSERT_TRUE(tutorial.Notify(step.event)) << step.event;
        EXPECT_EQ(step.shown, Shown()) << step.event;
    }
    EXPECT_TRUE(tutorial.IsLastStep());
    EXPECT_FLOAT_EQ(3.0f, tutorial.GetStepTimeout()) << "only the last word goes by itself";
    ASSERT_TRUE(tutorial.Notify(L"customer_click_money"));
    EXPECT_TRUE(tutorial.IsFinished());
}

TEST_F(DemoProgressTest, AFirstTimePopupShowsOnce)
{
    TutorialManager popups;
    ASSERT_TRUE(popups.Load(TutorialManager::kDescriptionPath));
    GetCommandListener().ExecuteCommands(L"activate_tutorial(TutorialFirstTimeTrophyRoom)");
    EXPECT_EQ((std::vector<std::wstring>{L"TutorialFirstTimeTrophyRoom", L"TutorialFirstTimeTrophyRoom_Arrow"}),
        Shown());
    EXPECT_EQ(560, Dialog(L"TutorialFirstTimeTrophyRoom")->mY);
    GetCommandListener().ExecuteCommands(L"hide_dlg(TutorialFirstTimeTrophyRoom);activate_tutorial(TutorialFirstTimeTrophyRoom)");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DemoProgressTest, ATrophyIsAnnouncedWithItsIcon)
{
    TrophyManager& trophies = *GetTrophyManager();
    ASSERT_TRUE(trophies.LoadTrophies()) << "the comment in the catalogue ends nothing";
    EXPECT_EQ(6u, trophies.GetCatalogue().size());
    const int32_t id = trophies.FindTrophyIdByName(L"Bakery_1_Levels_Completed");
    ASSERT_EQ(1, id);

    GetCommandListener().ExecuteCommands(L"add_trophy(1,1)");
    EXPECT_EQ(std::vector<std::wstring>{L"ShowTrophy1"}, Shown());
    GUIImage* picture = ControlContainer::FindGUIImage(Dialog(L"ShowTrophy1"), L"trophy_image");
    ASSERT_NE(nullptr, picture);
    Image* icon = app.mResourceManager->GetImageResource("IMAGE_TROPHY_ICON_1").get();
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(icon, picture->mNormalImage);
    EXPECT_EQ(icon->GetWidth(), picture->mWidth);
    EXPECT_EQ(L"hide_dlg(ShowTrophy1)", PressCommand(L"ShowTrophy1", L"trophy_close"));

    // The last day's trophy fades its announcement in.
    GetCommandListener().ExecuteCommands(L"add_trophy(3)");
    GetCommandListener().Update();
    EXPECT_EQ(1u, screen.mEffects.size());
    EXPECT_TRUE(players.HasTrophy(1));
    EXPECT_TRUE(players.HasTrophy(3));
}

} // namespace
} // namespace Brio
