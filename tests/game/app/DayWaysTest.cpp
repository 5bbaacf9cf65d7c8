// Days of the demo bakery as the player meets them, in the whole program on the demo
// data, headless. The third day reached by every way the front end has (through the
// shop after the map's Continue, by the map's day button, by the main menu's Continue
// after the program was started again, and as a replay) places the same stations, its
// automatic purchases among them. The market day's special names one goal in its intro,
// its HUD and its result: customers to serve, each paying the special's price; and the
// intro names the mode its start button plays.
#include "AppRunner.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/equipment/Equipment.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Screen.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/controls/Control.h"
#include "libCore/scenes/Layer.h"

#include <gtest/gtest.h>

#include <map>

namespace Brio {
namespace {

struct DayRun : private PlayersForgotten, AppRunner<>
{
    explicit DayRun(bool forget = true) : PlayersForgotten(forget) {}
    bool Load(const std::wstring& args, const std::wstring& name)
    {
        GetCommandListener().ExecuteCommands(L"load_screen(" + args + L")");
        return Shown(name);
    }
    // A click on a control of the screen on show, as the mouse gives it.
    void Click(const std::wstring& name, const std::wstring& layerName = L"")
    {
        Layer* layer = screens->GetActiveScreen()->GetLayer(layerName);
        Control* control = layer ? layer->GetControlByName(name) : nullptr;
        ASSERT_NE(control, nullptr) << WStringToUtf8(name);
        const Widget& widget = *control->mWidget;
        ASSERT_TRUE(widget.mVisible) << WStringToUtf8(name);
        for (int i = 0; i < 70; ++i)
            app.UpdateFrames(); // a button takes one click in 70 updates
        const int x = widget.mX + widget.mWidth / 2, y = widget.mY + widget.mHeight / 2;
        WidgetManager& manager = *app.mWidgetManager;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
        Step(4);
    }
    // The text of a label of the screen's HUD, or of a dialog.
    std::wstring Text(const std::wstring& label, const std::wstring& dialog = L"")
    {
        ControlContainer* container = dialog.empty()
            ? static_cast<ControlContainer*>(screens->GetActiveScreen()->GetLayer(L""))
            : dynamic_cast<ControlContainer*>(GetDialogsManager()->GetDialog(dialog));
        GUILabel* found = container ? ControlContainer::FindGUILabel(container, label) : nullptr;
        return !found ? L"<no " + label + L">" : found->mVisible ? found->GetText() : L"<hidden>";
    }
    // The placed stations of the day on show: work spot → template name.
    std::map<int, std::wstring> Stations()
    {
        std::map<int, std::wstring> placed;
        for (const auto& piece : screens->GetActiveScreen()->GetPlacedEquipment())
            placed[piece->GetWorkSpot().index] = WStringToLower(piece->GetTemplateName());
        return placed;
    }
};

// A new baker who has won the first two days, every screen of them skipped.
void WonTwoDays()
{
    PlayerManager& players = *GetPlayerManager();
    ASSERT_EQ(players.CreatePlayer(L"Ada"), PlayerManager::kOk);
    for (int day = 1; day <= 2; ++day) {
        ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(1, day));
        GetLevelManager()->StoreCurrentInPlayer();
        players.SetSublevelResult(1, day, 40, 40, false, 0);
    }
}

std::string Describe(const std::map<int, std::wstring>& stations)
{
    std::string text;
    for (const auto& [spot, name] : stations)
        text += std::to_string(spot) + ":" + WStringToUtf8(name) + " ";
    return text;
}

TEST(DayWays, EveryWayIntoTheThirdDayPlacesItsBoughtStations)
{
    std::map<int, std::wstring> throughShop, fromMap, afterRestart, replayed;
    {
        DayRun run;
        WonTwoDays();
        ASSERT_TRUE(run.Load(L"ProgressMap,Bakery,Continue,Shop", L"ProgressMap"));
        run.Click(L"continue");
        ASSERT_TRUE(run.Shown(L"Shop"));
        run.Click(L"shop_continue");
        ASSERT_TRUE(run.Shown(L"Bakery"));
        EXPECT_EQ(GetLevelManager()->GetCurrentSublevelId(), 3);
        throughShop = run.Stations();
    }
    {
        // The map's own button, as after a day left from the pause menu.
        DayRun run;
        WonTwoDays();
        ASSERT_TRUE(run.Load(L"ProgressMap", L"ProgressMap"));
        run.Click(L"day_3");
        ASSERT_TRUE(run.Shown(L"Bakery"));
        fromMap = run.Stations();
        GetPlayerManager()->SaveGame();
    }
    {
        // The program started again on the saved baker: the menu's Continue, the map.
        DayRun run(false);
        ASSERT_TRUE(run.Load(L"MainMenu", L"MainMenu"));
        ASSERT_NE(GetPlayerManager()->GetCurrentPlayer(), nullptr);
        run.Click(L"continue", L"Menu");
        ASSERT_TRUE(run.Shown(L"ProgressMap"));
        // Past the first day the map offers the way on through the shop, as after a day.
        Control* onward = run.screens->GetActiveScreen()->GetLayer(L"")->GetControlByName(L"continue");
        ASSERT_NE(onward, nullptr);
        EXPECT_TRUE(onward->mWidget->mVisible) << "the map's way on to the shop";
        run.Click(L"day_3");
        ASSERT_TRUE(run.Shown(L"Bakery"));
        afterRestart = run.Stations();

        // Won, then played again.
        GetPlayerManager()->SetSublevelResult(1, 3, 60, 60, false, 0);
        Screen* won = run.screens->GetActiveScreen();
        GetCommandListener().ExecuteCommands(L"reload_screen(Bakery,ReplayMode)");
        ASSERT_TRUE(run.StepUntil([&] { return run.screens->GetActiveScreen() != won; }));
        ASSERT_TRUE(run.Shown(L"Bakery"));
        replayed = run.Stations();
    }
    ASSERT_EQ(throughShop.count(21), 1u) << Describe(throughShop);
    EXPECT_EQ(throughShop.at(21), L"oven2");
    EXPECT_EQ(throughShop.at(22), L"froster");
    EXPECT_EQ(throughShop.at(23), L"mirastation");
    EXPECT_EQ(throughShop.at(0), L"oven") << "the old oven stays beside the new one";
    EXPECT_EQ(Describe(fromMap), Describe(throughShop));
    EXPECT_EQ(Describe(afterRestart), Describe(throughShop));
    EXPECT_EQ(Describe(replayed), Describe(throughShop));
}

// One market-day order paid as the heroine collects it (the special's price, whatever
// the customer offers).
void PayOneOrder() { GetCommandListener().ExecuteCommands(L"mira_command( 12.5,earn_money,500,400 )"); }

TEST(DayWays, TheMarketDaysIntroHudAndResultCountTheSameCustomers)
{
    // The first run finds the timed mode; the relaxed start it chooses is kept for the
    // next run, and its intro says so where the choice is made.
    const auto playMarketDay = [](DayRun& run, const wchar_t* mode) {
        ASSERT_EQ(GetPlayerManager()->CreatePlayer(L"Ada"), PlayerManager::kOk);
        ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(1, 1));
        GetLevelManager()->StoreCurrentInPlayer();
        GetPlayerManager()->SetSublevelResult(1, 1, 40, 40, false, 0);
        ASSERT_TRUE(run.Load(L"ProgressMap", L"ProgressMap"));
        run.Click(L"day_2");
        ASSERT_TRUE(run.Shown(L"Bakery"));
        ASSERT_TRUE(run.StepUntil([] { return GetDialogsManager()->IsDialogShown(L"IntroDialog1"); }));
        EXPECT_EQ(run.Text(L"customers_supergoal", L"IntroDialog1"), L"3");
        EXPECT_EQ(run.Text(L"intro_mode", L"IntroDialog1").rfind(mode, 0), 0u)
            << WStringToUtf8(run.Text(L"intro_mode", L"IntroDialog1"));
        // Relaxed: the day ends as soon as a payment reaches its goal.
        GetCommandListener().ExecuteCommands(L"relaxed_mode_on;intro_dialog(button_start_relaxed)");
        run.Step(20);
        EXPECT_EQ(run.Text(L"served_customers_goal"), L"of 3");
        EXPECT_EQ(run.Text(L"game_goal"), L"<hidden>") << "the HUD counts customers, not money";
    };
    {
        DayRun run;
        playMarketDay(run, L"Timed");
        Screen& day = *run.screens->GetActiveScreen();
        PayOneOrder();
        PayOneOrder();
        run.Step(20);
        EXPECT_FALSE(day.IsLevelClosed()) << "two orders of three do not end the day";
        PayOneOrder();
        ASSERT_TRUE(run.StepUntil([] { return GetDialogsManager()->IsDialogShown(L"SuccessDialog1"); }, 4000));
        EXPECT_EQ(run.Text(L"game_cash_total", L"SuccessDialog1").find(L"37.5") != std::wstring::npos, true)
            << WStringToUtf8(run.Text(L"game_cash_total", L"SuccessDialog1"));
    }
    {
        // One order and the place closed: lost, whatever the order paid.
        DayRun run;
        playMarketDay(run, L"Relaxed");
        PayOneOrder();
        GetCommandListener().ExecuteCommands(L"close_place");
        ASSERT_TRUE(run.StepUntil([] { return GetDialogsManager()->IsDialogShown(L"FailedDialog"); }, 4000));
        EXPECT_FALSE(GetDialogsManager()->IsDialogShown(L"SuccessDialog1"));
    }
    GetCommandListener().ExecuteCommands(L"relaxed_mode_off");
}

} // namespace
} // namespace Brio
