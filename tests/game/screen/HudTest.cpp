// The HUD of a day driven headless on a scene loaded from its XML: cash, goal and
// super-goal labels with formats from the layout, the cash colours, the money texts
// and cash animations, and the scene-images and animations files.
#include "game/screen/Screen.h"

#include "RecordingWorld.h"
#include "framework/graphics/MemoryImage.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Layer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

using namespace Brio;

namespace {

const char* kHud = R"(<Bakery><InterfaceLayer><Hud type="widget">
  <Label name="game_cash" offset="10 10"><Width>120</Width><Height>20</Height><Text>$%.2f</Text>
    <Colors><Text>0xFF102030</Text></Colors></Label>
  <Label name="game_cash1" offset="10 40"><Width>120</Width><Height>20</Height><Text>$%.2f</Text></Label>
  <Label name="game_goal" offset="10 70"><Width>120</Width><Height>20</Height><Text>goal %g</Text></Label>
  <Label name="game_super_goal" offset="10 100"><Width>120</Width><Height>20</Height><Text>super %g %s%n</Text></Label>
  <Label name="game_points" offset="10 130"><Width>120</Width><Height>20</Height><Text>%.0f pts</Text></Label>
</Hud></InterfaceLayer></Bakery>)";

struct HudScreen : Screen
{
    HudScreen() : Screen(L"Bakery")
    {
        doc.Parse(kHud);
        loaded = LoadFromXml(doc.RootElement());
    }
    GUILabel* Label(const wchar_t* name) { return ControlContainer::FindGUILabel(GetLayer(L""), name); }
    std::wstring Text(const wchar_t* name) { return Label(name) ? Label(name)->GetText() : L"<missing>"; }
    bool Visible(const wchar_t* name) { return Label(name) && Label(name)->mVisible; }
    void PlayScreenSound(const std::string&) override {}
    TiXmlDocument doc;
    bool loaded = false;
};

class MapImages : public ImageSource
{
public:
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second;
    }
    std::map<std::wstring, SharedImageRef> images;
};

struct HudFixture : ::testing::Test
{
    void SetUp() override { SetScreenWorld(&world); }
    void TearDown() override { SetScreenWorld(nullptr); }
    RecordingWorld world;
};

} // namespace

using ScreenHud = HudFixture;

TEST_F(ScreenHud, CashAndGoalLabelsFollowTheDayCash)
{
    HudScreen screen;
    ASSERT_TRUE(screen.loaded);
    screen.SetGoals(99.6f, 200);
    screen.EarnMoney(12.5f);
    screen.UpdateGoalLabels();
    EXPECT_EQ(screen.Text(L"game_cash"), L"$12.50");
    EXPECT_EQ(screen.Text(L"game_cash1"), L"$12.50");
    EXPECT_EQ(screen.Text(L"game_goal"), L"goal 99.6");
    EXPECT_EQ(screen.GetCashColors()[0], Color(0x10, 0x20, 0x30, 0xFF)); // the layout's colour wins
    EXPECT_FALSE(screen.Visible(L"game_super_goal"));

    screen.EarnMoney(86.6f); // 99.1: the goal's integer part is reached
    screen.UpdateGoalLabels();
    EXPECT_FALSE(screen.Visible(L"game_goal"));
    EXPECT_TRUE(screen.Visible(L"game_super_goal"));
    EXPECT_EQ(screen.Text(L"game_super_goal"), L"super 200 %s%n"); // only the one number is filled

    screen.LoseMoney(150);
    screen.UpdateGoalLabels();
    EXPECT_EQ(screen.Text(L"game_cash"), L"-$50.90");
    EXPECT_EQ(screen.Label(L"game_cash")->GetColor(2), screen.GetCashColors()[1]);
    EXPECT_TRUE(screen.Visible(L"game_goal"));

    screen.SetPoints(42);
    screen.UpdatePointsLabel();
    EXPECT_EQ(screen.Text(L"game_points"), L"42 pts");
}

TEST_F(ScreenHud, RelaxedDaysShowNoLossesAndAlwaysTheGoal)
{
    HudScreen screen;
    screen.SetRelaxedMode(true);
    screen.SetGoals(10, 20);
    screen.ShowMoneyUp(5, 5, L"-5", 255, true);
    EXPECT_FALSE(screen.IsCashDirty()); // nothing at all is shown
    screen.Update();
    EXPECT_EQ(screen.GetSceneObjects().GetCount(), 0u);

    screen.MarkCashDirty();
    screen.UpdateGoalLabels();
    EXPECT_EQ(screen.Text(L"game_cash"), L"$0.00");
    screen.ShowMoneyUp(5, 5, L"15", 255, true);
    screen.Update();
    EXPECT_EQ(screen.GetSceneObjects().GetCount(), 1u); // the text; no coin image on this screen
    EXPECT_TRUE(screen.IsCashDirty());
}

// The screen's loader puts the pictures marked "add_to_scene" on the scene at their
// layers, back images and scene images alike; the others wait until someone adds them.
TEST_F(ScreenHud, TheLoaderPutsThePicturesMarkedForTheSceneOnIt)
{
    MapImages images;
    auto picture = std::make_shared<MemoryImage>();
    picture->Create(16, 8);
    images.images[L"IMG"] = picture;
    // Data paths are relative to the data folder: the screen's folder is made in the
    // temporary folder and the loader runs from there.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(::testing::TempDir());
    std::filesystem::create_directories("marked");
    std::ofstream("marked/sceneimages.xml") << R"(<R>
      <BackImages><Image id="floor" image="IMG" layer="2" add_to_scene="true"/><Image id="wall" image="IMG"/></BackImages>
      <Images><Image id="sign" image="IMG" layer="40" add_to_scene="true"/><Image id="ID_LEVEL_CLOSE" image="IMG" layer="255"/>
        <Image id="unknown" image="NOPE" add_to_scene="true"/></Images>
    </R>)";
    HudScreen screen;
    screen.SetImageSource(&images);
    const bool loaded = screen.LoadScreenResources("marked/");
    std::filesystem::remove_all("marked");
    std::filesystem::current_path(before);
    ASSERT_TRUE(loaded) << screen.GetLastError();
    ASSERT_EQ(screen.GetBackImages().size(), 2u);
    ASSERT_EQ(screen.GetSceneImages().size(), 2u);
    const ImageObject* floor = screen.GetBackImages().at(L"floor").get();
    const ImageObject* sign = screen.GetSceneImages().at(L"sign").get();
    const std::deque<ImageObject*> drawn = screen.GetSceneObjects().GetObjects();
    EXPECT_EQ(drawn, (std::deque<ImageObject*>{const_cast<ImageObject*>(floor), const_cast<ImageObject*>(sign)}));
    EXPECT_EQ(floor->mSceneLayer, 2);
    EXPECT_EQ(sign->mSceneLayer, 40);
}

TEST_F(ScreenHud, SceneImagesBackImagesHintsAndAnimationGroups)
{
    MapImages images;
    auto picture = std::make_shared<MemoryImage>();
    picture->Create(16, 8);
    images.images[L"IMG"] = picture;
    const std::string own = ::testing::TempDir() + "sceneimages.xml";
    const std::string more = ::testing::TempDir() + "extra_sceneimages.xml";
    const std::string anims = ::testing::TempDir() + "animations.xml";
    std::ofstream(own) << R"(<R>
      <BackImages><Image id="back" image="IMG" x="0" y="0"/><Image id="gone" image="NOPE"/></BackImages>
      <Images><Image id="ID_LEVEL_CLOSE" image="IMG" x="10" y="20"/></Images>
    </R>)";
    std::ofstream(more) << R"(<R>
      <BackImages><Image id="back2" image="IMG"/></BackImages>
      <Images><Image id="ID_LEVEL_CLOSE" image="IMG" x="30" y="20"/><Image id="sign2" image="IMG"/></Images>
    </R>)";
    std::ofstream(anims) << R"(<R>
      <Images layer="3"><Image id="a" image="NOPE"/></Images>
      <Images layer="4"><Image id="b" image="IMG"/></Images>
    </R>)";
    HudScreen screen;
    screen.SetImageSource(&images);
    screen.LoadBackImages(own, false);
    screen.LoadBackImages(more, true);
    EXPECT_EQ(screen.GetBackImages().size(), 2u); // "gone" names no image
    ASSERT_EQ(screen.GetSceneImages().size(), 2u);
    EXPECT_EQ(screen.GetSceneImages().at(L"ID_LEVEL_CLOSE")->GetAnimationCount(), 2u);

    screen.LoadSceneImages(anims);
    ASSERT_EQ(screen.GetSceneAnimations().size(), 1u);
    EXPECT_EQ(screen.GetSceneAnimations().begin()->first, L"bg_animation_0"); // the failed group used no number
    EXPECT_EQ(screen.GetSceneObjects().GetCount(), 1u);
    screen.RemoveSceneAnimations();
    EXPECT_EQ(screen.GetSceneObjects().GetCount(), 0u);
    screen.RemoveSceneAnimations();

    screen.LoadBackImages(::testing::TempDir() + "missing.xml", false); // unreadable: unchanged
    EXPECT_EQ(screen.GetSceneImages().size(), 2u);
    for (const std::string& p : {own, more, anims})
        std::remove(p.c_str());
}
