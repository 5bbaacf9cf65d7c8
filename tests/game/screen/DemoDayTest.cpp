// A day of the demo's "Bakery" screen run headless from its own data: the scene file
// with its HUD, the screen's files, the cash colours, then the intro, the first day's
// tutorial with its two timed steps, the working time with payments and a loss,
// closing time, the closed sign, the outro, the results and the trophies the day
// earns. The customers come from the recording world; the day, the player and the
// trophy catalogue are the real managers over the demo's files.
#include "game/screen/Screen.h"

#include "RecordingWorld.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/MemoryImage.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageObjectTextBox.h"
#include "game/objects/ImageSource.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/TrophyManager.h"
#include "game/progress/Tutorial.h"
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
                 {L"IMAGE_BAKERY_MONEY_UP", 96, 24}, {L"IMAGE_BAKERY_CLOCK_HAND", 8, 28}, {L"IMAGE_BAKERY_SEAT", 48, 24},
                 {L"IMAGE_BAKERY_HINT", 200, 60}}) {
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
    bool ButtonShown(const wchar_t* name)
    {
        GUIButton* button = ControlContainer::FindGUIButton(GetLayer(L""), name);
        return button && button->mVisible;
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
    LevelManager& levels = *GetLevelManager();
    PlayerManager& players = *GetPlayerManager();
    ASSERT_TRUE(levels.LoadLevels());
    ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, 1));
    ASSERT_TRUE(GetTrophyManager()->LoadTrophies());
    players.CreatePlayer(L"Ann");
    players.SelectPlayerByName(L"Ann");
    players.SetCurrentLocationId(1);
    players.SetCurrentSublevelId(1);
    {
        Outro outro;
        DialogsManager dialogs;
        ASSERT_TRUE(dialogs.LoadSceneDialogs(L"Bakery"));
        DemoScreen screen;
        screen.RegisterCommands(); // the tutorial's own commands come back through the registry
        screen.SetImageSource(&images);
        ASSERT_TRUE(screen.LoadFromFile(SceneFilePath(L"Bakery")));
        ASSERT_TRUE(screen.LoadScreenResources("")) << screen.GetLastError();
        EXPECT_EQ(screen.GetWorkSpots().size(), 26u);
        EXPECT_EQ(screen.GetDefaultCharacterSpot(), 1);
        EXPECT_EQ(screen.GetPointsSet().GetPath(0, 4), (std::vector<int32_t>{0, 1, 2, 4}));
        EXPECT_EQ(screen.GetSceneImages().count(L"ID_LEVEL_CLOSE"), 1u);
        EXPECT_EQ(screen.GetSceneAnimations().size(), 1u);

        ASSERT_EQ(screen.GetTextHints().count(L"hint_cookie"), 1u);
        screen.OnCommand(L"show_hint", L"hint_cookie");
        EXPECT_TRUE(screen.GetTextHints().at(L"hint_cookie")->mFadingIn);
        screen.SelectCurrentLocation();
        ASSERT_NE(screen.GetSublevel(), nullptr);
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
        EXPECT_EQ(ControlContainer::FindGUILabel(intro, L"header")->GetText(), L"^ALIGN:CENTER^Day 1");
        EXPECT_EQ(ControlContainer::FindGUILabel(intro, L"intro_content")->GetText(), L"ID_INTRO");
        EXPECT_TRUE(ControlContainer::FindGUIButton(intro, L"button_start_relaxed")->mVisible);
        EXPECT_FALSE(ControlContainer::FindGUIButton(intro, L"button_start_normal")->mVisible);
        EXPECT_TRUE(screen.ButtonShown(L"Menu"));
        screen.OnCommand(L"intro_dialog", L"button_start");
        ASSERT_TRUE(screen.IsDayStarted());

        // The first day's tutorial: a second's delay, then its first step with its arrow.
        ASSERT_TRUE(screen.IsTutorialActive());
        EXPECT_FALSE(screen.GetTutorial()->IsActive());
        step(110);
        ASSERT_TRUE(screen.GetTutorial()->IsActive());
        EXPECT_EQ(screen.GetTutorial()->GetStepName(), L"DayOneTakeDough");
        auto* tip = dynamic_cast<ControlContainer*>(dialogs.GetDialog(L"DayOneTakeDough"));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(ControlContainer::FindGUILabel(tip, L"label_text")->GetText(),
            L"Click the flour sack: Mira fetches some dough.");
        EXPECT_NE(dialogs.GetDialog(L"DayOneTakeDough_Arrow"), nullptr);
        EXPECT_TRUE(screen.ButtonShown(L"skip_tutorial"));
        EXPECT_FALSE(screen.ButtonShown(L"Menu"));
        EXPECT_TRUE(screen.CheckTutorialEvent(L"equipment_floursack_gives_food"));
        EXPECT_FALSE(screen.CheckTutorialEvent(L"customer_served"));
        screen.LoseMoney(30); // not counted while the tutorial runs
        step(6000); // a minute: the step still waits for the player's click on the sack
        EXPECT_EQ(screen.GetTutorial()->GetStepName(), L"DayOneTakeDough");
        EXPECT_TRUE(screen.CheckTutorialEvent(L"equipment_floursack_gives_food"));
        screen.OnCommand(L"tutorial_notify", L"equipment_floursack_gives_food");
        EXPECT_EQ(screen.GetTutorial()->GetStepName(), L"DayOneFetching");
        EXPECT_FALSE(screen.CheckTutorialEvent(L"equipment_oven_accepts_product")) << "not before she has the dough";
        screen.OnCommand(L"tutorial_notify", L"mira_takes_product_from_floursack");
        EXPECT_EQ(screen.GetTutorial()->GetStepName(), L"DayOneBake");
        // Her put starts the oven at once: both events pass before the first notice runs.
        EXPECT_TRUE(screen.CheckTutorialEvent(L"equipment_oven_accepts_product"));
        EXPECT_TRUE(screen.CheckTutorialEvent(L"equipment_oven_makes_cake_vanilla"));
        EXPECT_FALSE(screen.CheckTutorialEvent(L"mira_takes_product_from_oven"));
        step(1); // the next update forgets what it let through unnoticed
        EXPECT_FALSE(screen.CheckTutorialEvent(L"equipment_oven_makes_cake_vanilla"));
        EXPECT_FALSE(screen.GetLevelClock()->IsStarted()) << "the clock waits for the tutorial";
        // The skip button ends the rest.
        GetCommandListener().QueueCommands(L"deactivate_tutorial_system");
        step(2);
        EXPECT_FALSE(screen.HasTutorial());
        EXPECT_TRUE(screen.ButtonShown(L"Menu"));
        EXPECT_FALSE(screen.ButtonShown(L"skip_tutorial"));
        EXPECT_TRUE(screen.GetLevelClock()->IsStarted());

        step(1000);
        screen.ShowMoneyUp(700, 600, L"80", 255, true);
        screen.EarnMoneyAndTips(70, 10);
        step(1000);
        screen.ShowMoneyUp(820, 600, L"-5", 255, true);
        screen.LoseMoney(5);
        step(10);
        EXPECT_EQ(screen.Text(L"game_cash"), L"$75.00");
        EXPECT_EQ(screen.Text(L"game_goal"), L"Goal: $150.00");
        screen.EarnMoney(100);
        step(10);
        EXPECT_EQ(screen.Text(L"game_super_goal"), L"Super: $250.00");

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
        EXPECT_EQ(ControlContainer::FindGUILabel(success, L"game_cash_earned")->GetText(), L"$170.00");
        EXPECT_EQ(ControlContainer::FindGUILabel(success, L"game_tips_earned")->GetText(), L"$10.00");
        EXPECT_EQ(ControlContainer::FindGUILabel(success, L"game_cash_lost")->GetText(), L"$5.00");
        EXPECT_EQ(ControlContainer::FindGUILabel(success, L"outro_content")->GetText(), L"ID_WON");
        // The results' "continue" hands the day's trophies to the player.
        screen.OnCommand(L"success_dialog", L"continue");
        std::vector<int32_t> notified;
        for (const auto& entry : players.GetTrophyNotifies())
            notified.push_back(entry.first);
        EXPECT_EQ(notified, (std::vector<int32_t>{1, 2})) << "day 1 completed without a customer lost";
        EXPECT_FALSE(screen.IsHighscoreDue());
        screen.OnCommand(L"success_dialog", L"mainmenu");
        GetCommandListener().Update();
        EXPECT_EQ(outro.got.back(), L"load_screen(mainmenu)");
        EXPECT_TRUE(screen.IsLeaving());
    }
    players.DeletePlayer(L"Ann");
    GetTrophyManager()->Clear();
    SetScreenWorld(nullptr);
    ASSERT_EQ(chdir(previous), 0);
}
