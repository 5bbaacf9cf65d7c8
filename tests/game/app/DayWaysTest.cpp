// The third day of the bakery reached by every way the front end has, in the whole
// program on the demo data, headless: through the shop after the map's Continue, by the
// map's day button, by the main menu's Continue after the program was started again,
// and as a replay. Each way must place the same stations, the day's automatic purchases
// among them.
#include "AppRunner.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/equipment/Equipment.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Screen.h"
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

} // namespace
} // namespace Brio
