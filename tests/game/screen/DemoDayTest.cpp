// A day of the demo's "Bakery" screen run headless from its own data: the scene file
// with its HUD, the screen's files, the cash colours, then the intro, the working
// time with payments and a loss, closing time, the closed sign, the outro and the
// results. The customers and the day come from the recording world.
#include "game/screen/Screen.h"

#include "RecordingWorld.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/MemoryImage.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"
#include "game/screen/CustomClock.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Layer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

using namespace Brio;

namespace {

// The manifest's pictures, as blank images of their sizes (no resource manager runs).
struct DemoImages : ImageSource
{
    DemoImages()
    {
        for (auto [id, w, h] : {std::tuple{L"IMAGE_BAKERY_CLOCK", 64, 64}, {L"IMAGE_BAKERY_LEVEL_CLOSE", 128, 48},
                 {L"IMAGE_BAKERY_MONEY_UP", 96, 24}, {L"IMAGE_BAKERY_CLOCK_HAND", 8, 28}, {L"IMAGE_BAKERY_SEAT", 48, 24}}) {
            auto image = std::make_shared<MemoryImage>();
            image->Create(w, h);
            images[id] = image;
        }
    }
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second;
    }
    std::map<std::wstring, SharedImageRef> images;
};

struct Outro : CommandHandler
{
    Outro() { GetCommandListener().RegisterCommand(L"fadein_command", this); }
    ~Outro() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring&, const std::wstring& args) override { got.push_back(args); }
    std::vector<std::wstring> got;
};

struct DemoScreen : Screen
{
    DemoScreen() : Screen(L"Bakery") {}
    std::wstring Text(const wchar_t* name)
    {
        GUILabel* label = ControlContainer::FindGUILabel(GetLayer(L""), name);
        return label ? label->GetText() : L"<missing>";
    }
};

} // namespace

TEST(DemoDay, TheBakeryDayRunsFromIntroToResults)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(BRIO_SOURCE_DIR), 0); // "Data/..." resolves to data/ without case
    RecordingWorld world;
    world.dayTime = 60;
    SetScreenWorld(&world);
    DemoImages images;
    {
        Outro outro;
        DialogsManager dialogs;
        ASSERT_TRUE(dialogs.LoadSceneDialogs(L"Bakery"));
        DemoScreen screen;
        screen.SetImageSource(&images);
        ASSERT_TRUE(screen.LoadFromFile(SceneFilePath(L"Bakery")));
        ASSERT_TRUE(screen.LoadScreenResources("")) << screen.GetLastError();
        EXPECT_EQ(screen.GetWorkSpots().size(), 6u);
        EXPECT_EQ(screen.GetDefaultCharacterSpot(), 1);
        EXPECT_EQ(screen.GetPointsSet().GetPath(0, 4), (std::vector<int32_t>{0, 1, 2, 4}));
        EXPECT_EQ(screen.GetSceneImages().count(L"ID_LEVEL_CLOSE"), 1u);
        EXPECT_EQ(screen.GetSceneAnimations().size(), 1u);

        screen.InitScreen();
        ASSERT_TRUE(screen.CreateLevelClock());
        ASSERT_TRUE(screen.CreateGoalLogos()) << screen.GetLastError(); // reads CashColors.xml
        EXPECT_EQ(screen.GetCashColors()[1], Color(230, 40, 40, 255));
        screen.SetGoals(150, 250);
        screen.SetDayTime(world.dayTime);

        const auto step = [&](int n) {
            for (int i = 0; i < n; ++i) {
                screen.Update();
                screen.UpdateLevelFlow();
                GetCommandListener().Update();
            }
        };
        step(1);
        ASSERT_EQ(outro.got, (std::vector<std::wstring>{L"start_intro_dialog"}));
        screen.OnCommand(L"start_intro_dialog", L"");
        auto* intro = dynamic_cast<ControlContainer*>(dialogs.GetDialog(L"IntroDialog"));
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(ControlContainer::FindGUILabel(intro, L"header")->GetText(), L"Day 1");
        EXPECT_EQ(ControlContainer::FindGUILabel(intro, L"intro_content")->GetText(), L"ID_INTRO");
        EXPECT_TRUE(ControlContainer::FindGUIButton(intro, L"button_start_relaxed")->mVisible);
        EXPECT_FALSE(ControlContainer::FindGUIButton(intro, L"button_start_normal")->mVisible);
        screen.OnCommand(L"intro_dialog", L"button_start");
        ASSERT_TRUE(screen.IsDayStarted());

        step(1000);
        screen.ShowMoneyUp(700, 600, L"80", 255, true);
        screen.EarnMoneyAndTips(70, 10);
        step(1000);
        screen.ShowMoneyUp(820, 600, L"-5", 255, true);
        screen.LoseMoney(5);
        step(10);
        EXPECT_EQ(screen.Text(L"game_cash"), L"$75.00");
        EXPECT_EQ(screen.Text(L"game_goal"), L"Goal: $150");
        screen.EarnMoney(100);
        step(10);
        EXPECT_EQ(screen.Text(L"game_super_goal"), L"Super: $250");

        world.inBakery = 1;
        step(4000);
        EXPECT_TRUE(screen.IsPlaceClosed());
        EXPECT_TRUE(screen.GetLevelClock()->IsCuckooPlaying());
        EXPECT_TRUE(screen.GetSceneObjects().Contains(screen.GetSceneImages().at(L"ID_LEVEL_CLOSE")));
        EXPECT_FALSE(screen.IsLevelClosed()); // a customer is still in the bakery
        world.inBakery = 0;
        for (int i = 0; i < 3000 && !screen.IsOutroStarted(); ++i)
            step(1);
        ASSERT_TRUE(screen.IsOutroStarted());
        EXPECT_EQ(outro.got.back(), L"start_outro_dialog");
        EXPECT_TRUE(screen.IsGoalReached());
        EXPECT_FLOAT_EQ(screen.GetLevelResult().net, 175);
        screen.OnCommand(L"start_outro_dialog", L"");
        auto* success = dynamic_cast<ControlContainer*>(dialogs.GetDialog(L"SuccessDialog"));
        ASSERT_NE(success, nullptr);
        EXPECT_EQ(ControlContainer::FindGUILabel(success, L"game_cash_earned")->GetText(), L"170");
        EXPECT_EQ(ControlContainer::FindGUILabel(success, L"game_tips_earned")->GetText(), L"10");
        EXPECT_EQ(ControlContainer::FindGUILabel(success, L"game_cash_lost")->GetText(), L"5");
        EXPECT_EQ(ControlContainer::FindGUILabel(success, L"outro_content")->GetText(), L"ID_WON");
        screen.OnCommand(L"success_dialog", L"mainmenu");
        GetCommandListener().Update();
        EXPECT_EQ(outro.got.back(), L"load_screen(mainmenu)");
        EXPECT_TRUE(screen.IsLeaving());
    }
    SetScreenWorld(nullptr);
    ASSERT_EQ(chdir(previous), 0);
}
