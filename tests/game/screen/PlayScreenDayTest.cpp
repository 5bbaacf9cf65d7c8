// The play screen's day hooks: its commands, the breakdown and fridge calls at their
// points, the money charged for unsold products at closing, the drop refused by a
// tutorial, and a won day stored in the player's progress.
#include "game/progress/Sublevel.h"
#include "game/screen/TPSGameScreen.h"

#include "CommandRecorder.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/food/Product.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/BreakTime.h"
#include "game/screen/RushMeter.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Brio;

namespace {

// Records the calls the play screen makes into the breakdown and fridge operations;
// the fridges are the equipment named "Fridge".
struct RecordingPlay : TPSGameScreen
{
    RecordingPlay() : TPSGameScreen(L"Bakery") {}
    void ScheduleFirstBreakdowns() override { calls.push_back(L"first breakdowns"); }
    void ScheduleEndOfDayBreakdowns() override { calls.push_back(L"end-of-day breakdowns"); }
    void BreakEquipmentByUniqId(const std::wstring& id) override { calls.push_back(L"break " + id); }
    void RestoreBrokenMarks() override
    {
        calls.push_back(WStrFormat(L"restore marks after %d placed", static_cast<int>(GetPlacedEquipment().size())));
    }
    void BuildPurchasedEquipment() override { calls.push_back(L"build"); }
    bool IsFridge(const std::shared_ptr<Equipment>& equipment) override
    {
        return equipment->GetTemplateName() == L"Fridge";
    }
    void SaveFridgeContents(const std::shared_ptr<Equipment>& equipment) override
    {
        calls.push_back(L"save " + equipment->GetTemplateName());
    }
    // A tutorial that waits for some other event refuses every one asked.
    bool CheckTutorialEvent(const std::wstring&) const override { return !tutorialWaits; }
    bool tutorialWaits = false;
    void Open() { introStarted = true; }
    void PlayDay(std::shared_ptr<Sublevel> day) { sublevel = std::move(day); }
    // The day's takings; closed: the day has reached its end.
    void Win(float money, bool closed = true)
    {
        moneyEarned = money;
        levelResult = LevelResult();
        levelClosed = closed;
    }
    std::vector<std::wstring> calls;
};

struct Priced : Product
{
    explicit Priced(float price) { mPrice = price; }
};

// A placed station at (x, y) with one enabled tray at (10, 20) of 40 x 30 holding a
// product of that price.
std::shared_ptr<Equipment> StationWithProduct(const std::wstring& name, int x, int y, float price)
{
    auto station = std::make_shared<Equipment>(name);
    station->SetPosition(x, y, true);
    auto tray = std::make_shared<ProductTray>(station.get());
    tray->SetRect(Rect(10, 20, 40, 30));
    tray->SetEnabled(true);
    station->AddProductTray(tray);
    EXPECT_TRUE(tray->AcceptProduct(std::make_shared<Priced>(price)));
    GetEquipmentManager().AddEquipment(station);
    return station;
}

} // namespace

TEST(PlayScreenDay, TheDayCommandsReachTheirMetersCountersAndBreakdowns)
{
    Recorder tutorials({L"activate_tutorial"});
    RecordingPlay screen;
    screen.RegisterCommands();
    CommandListener& commands = GetCommandListener();
    for (const wchar_t* name : {L"served_plus", L"start_rush", L"cutomer_hearts", L"customer_lost",
             L"break_equipment_by_uniq_id", L"allow_move_customers", L"progress_screen", L"start_intro_dialog"})
        EXPECT_TRUE(commands.IsCommandRegistered(name)) << WStringToUtf8(name);

    RushMeter& rush = *screen.GetRushMeter();
    rush.AddAction(L"ACTION_FOOD_TAKEN", true, false);
    commands.ExecuteCommands(L"served_plus();served_plus(ACTION_UNKNOWN)");
    EXPECT_EQ(rush.CurrentChainLength(), 0); // no name, or one the table lacks: nothing
    commands.ExecuteCommands(L"served_plus(ACTION_FOOD_TAKEN);served_plus(ACTION_FOOD_TAKEN)");
    EXPECT_EQ(rush.CurrentChainLength(), 2);

    BreakTime& pause = *screen.GetBreakTimeMeter();
    pause.SetMaxCharges(3);
    commands.ExecuteCommands(L"cutomer_hearts();cutomer_hearts()");
    EXPECT_EQ(pause.GetCharges(), 2);

    commands.ExecuteCommands(L"customer_lost();allow_move_customers();break_equipment_by_uniq_id(10222);start_rush()");
    EXPECT_EQ(screen.GetCustomersLost(), 1);
    EXPECT_TRUE(screen.IsMoveCustomersAllowed());
    EXPECT_EQ(screen.calls, std::vector<std::wstring>{L"break 10222"});
    EXPECT_TRUE(rush.IsWorking());
    commands.Update();
    EXPECT_NE(std::find(tutorials.got.begin(), tutorials.got.end(), L"activate_tutorial(TutorialFirstTimeShugarRush)"),
        tutorials.got.end());
    screen.UnregisterCommands();
    for (int i = 0; i < 3; ++i)
        commands.Update(); // nothing queued here reaches the next test
}

TEST(PlayScreenDay, BreakdownsAreScheduledAtTheDayStartAndAtClosingAndMarksFollowThePlacing)
{
    RecordingPlay screen;
    screen.ShowDailySpecial();
    EXPECT_TRUE(screen.IsDayStarted());
    screen.BuildEquipment();
    screen.CloseLevel();
    EXPECT_TRUE(screen.IsLevelClosed());
    EXPECT_EQ(screen.calls, (std::vector<std::wstring>{L"first breakdowns", L"build", L"restore marks after 0 placed",
                                L"end-of-day breakdowns"}));
}

TEST(PlayScreenDay, ClosingChargesEveryUnsoldProductButTheFridgesAtTheTraysCentre)
{
    Recorder losses({L"mira_command"});
    RecordingPlay screen;
    auto counter = StationWithProduct(L"Counter", 100, 200, 3.0f);
    auto empty = StationWithProduct(L"Free", 300, 200, 0.0f);
    auto fridge = StationWithProduct(L"Fridge", 500, 200, 7.0f);
    screen.CloseLevel();
    EXPECT_EQ(losses.got, std::vector<std::wstring>{L"mira_command(-3.000000,loose_money,130,235)"});
    EXPECT_FLOAT_EQ(screen.GetClosingLosses(), 3.0f);
    EXPECT_FALSE(counter->GetProductTray(0)->HasProduct()); // emptied
    EXPECT_FALSE(empty->GetProductTray(0)->HasProduct());
    EXPECT_TRUE(fridge->GetProductTray(0)->HasProduct()); // kept for the next day
    EXPECT_FLOAT_EQ(screen.GetDayCash(), -3.0f);
    GetEquipmentManager().ClearEquipmentList();
}

TEST(PlayScreenDay, ADropTheTutorialRefusesChangesNothingNotEvenTheHighlight)
{
    Recorder notes({L"tutorial_notify"});
    RecordingPlay screen;
    screen.Open();
    screen.SetMoveCustomersAllowed(true);
    screen.SetSeats({IntPoint(100, 100), IntPoint(300, 100)});
    screen.HighlightNearestSeat(290, 100);
    ASSERT_EQ(screen.GetHighlightedSeat(), 1);
    screen.tutorialWaits = true;
    screen.MouseUp(290, 100, 0, 1);
    EXPECT_EQ(screen.GetHighlightedSeat(), 1);
    screen.tutorialWaits = false;
    screen.MouseUp(290, 100, 0, 1); // nothing under the pointer: the highlight just goes
    EXPECT_EQ(screen.GetHighlightedSeat(), -1);
    GetCommandListener().Update();
    EXPECT_TRUE(notes.got.empty());
}

TEST(PlayScreenDay, OnlyAWonDayIsStoredWithItsBrokenEquipmentAndTheMovingOption)
{
    PlayerManager& players = *GetPlayerManager();
    ASSERT_EQ(players.CreatePlayer(L"Bea"), PlayerManager::kOk);
    players.SelectPlayerByName(L"Bea");
    ASSERT_EQ(players.GetCurrentPlayerName(), L"Bea");
    players.SetCurrentLocationId(1);
    players.SetCurrentSublevelId(1);
    players.StartSublevel(0.0f);
    {
        RecordingPlay screen;
        screen.SetGoals(100, 200);
        screen.SetBrokenEquipment({{2, L"Oven"}});
        screen.SetMoveCustomersAllowed(true);
        screen.Win(50); // short of the goal
        screen.StoreProgress();
        EXPECT_TRUE(players.GetBrokenEquipment(players.GetCurrentSublevelId()).empty());
        screen.Win(150, false); // the goal is reached, but the day is left before it ends
        screen.StoreProgress();
        EXPECT_TRUE(players.GetBrokenEquipment(players.GetCurrentSublevelId()).empty());
        EXPECT_FALSE(players.IsSublevelPlayed(1, 1));
        screen.Win(150);
        screen.StoreProgress();
        EXPECT_EQ(players.GetBrokenEquipment(players.GetCurrentSublevelId()), (std::map<int32_t, std::wstring>{{2, L"Oven"}}));
        EXPECT_EQ(screen.calls, std::vector<std::wstring>{}); // no placed equipment to save
    }
    {
        // Stored at the day's end and again as the screen is left, after the results
        // moved the player on to day 2: day 1 keeps its result, day 2 stays unplayed.
        TiXmlElement element("Sublevel");
        element.SetAttribute("id", 1);
        element.SetAttribute("name", "First");
        auto day = std::make_shared<Sublevel>();
        ASSERT_TRUE(day->Parse(&element));
        RecordingPlay screen;
        screen.PlayDay(day);
        screen.SetGoals(100, 200);
        screen.Win(150);
        screen.StoreProgress();
        const float money = players.GetLocationMoney(1);
        players.SetCurrentSublevelId(2);
        screen.StoreProgress();
        EXPECT_TRUE(players.IsSublevelPlayed(1, 1));
        EXPECT_FALSE(players.IsSublevelPlayed(1, 2));
        EXPECT_FLOAT_EQ(players.GetLocationMoney(1), money) << "the day's money counted once";
    }
    players.DeletePlayer(L"Bea");
}
