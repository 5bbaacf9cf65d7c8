// The screen base: deferred scene queues, pause and cursor rules, goal crossings,
// the day flow with its paced queues, the once-only commands and the cash colours.
#include "game/screen/Screen.h"

#include "RecordingWorld.h"
#include "TutorialFiles.h"
#include "CommandRecorder.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/MemoryImage.h"
#include "game/objects/ImageObject.h"
#include "game/objects/SimpleEffect.h"
#include "game/food/FoodHosts.h"
#include "game/screen/ActiveScreenHost.h"
#include "game/screen/BreakTime.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/CustomClock.h"

#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace Brio;

namespace {

// Records what the screen sends out: sounds, and the queued commands it hands the listener.
struct TestScreen : Screen
{
    TestScreen() : Screen(L"Bakery") {}
    void PlayScreenSound(const std::string& name) override { sounds.push_back(name); }
    void StopScreenSound(const std::string&) override {}
    bool CanRun() override { return canRun; }
    void ShowIntroDialog() override { ++intros; }
    void ShowResultsDialog() override { ++results; }
    int Updates(int n)
    {
        // As the play screen runs them: the screen's update, then the day flow.
        for (int i = 0; i < n; ++i) {
            Update();
            UpdateLevelFlow();
        }
        return n;
    }
    bool canRun = true;
    int intros = 0, results = 0;
    std::vector<std::string> sounds;
};

const char* const kTwoSteps = "<Scenario><Action message='day_starts' tutorial='First'/>"
                              "<Action message='equipment_oven_gives_food' tutorial='Second'/></Scenario>";


struct WorldFixture : ::testing::Test
{
    void SetUp() override { SetScreenWorld(&world); }
    void TearDown() override
    {
        GetCommandListener().Update(); // nothing queued leaks into the next test
        SetScreenWorld(nullptr);
    }
    RecordingWorld world;
};

} // namespace

using ScreenQueues = WorldFixture;
using ScreenMoney = WorldFixture;
using DayFlow = WorldFixture;
using ScreenCommands = WorldFixture;

TEST_F(ScreenQueues, AddsGoBeforeRemovesAndHoldTheirObjects)
{
    TestScreen screen;
    std::weak_ptr<ImageObject> watch;
    {
        auto object = std::make_shared<ImageObject>();
        watch = object;
        screen.QueueAddObject(object, 3);
        screen.QueueRemoveObject(object.get());
    }
    EXPECT_FALSE(watch.expired()); // the queue holds it until the flush
    screen.Update();
    EXPECT_EQ(screen.GetSceneObjects().GetCount(), 0u);
    EXPECT_TRUE(watch.expired());

    auto kept = std::make_shared<ImageObject>();
    screen.QueueAddObject(kept, 2);
    screen.Update();
    EXPECT_TRUE(screen.GetSceneObjects().Contains(kept));
}

TEST_F(ScreenQueues, PauseWaitsForTheFirstUpdateAndStaysWhileLeaving)
{
    TestScreen screen;
    screen.SetPlainScreen(true);
    screen.canRun = false; // a modal dialog is up from the start
    screen.UpdatePauseState();
    EXPECT_FALSE(screen.IsPaused());
    screen.Update(); // not paused yet: runs through and marks its first full update
    screen.Update();
    EXPECT_TRUE(screen.IsPaused());

    screen.canRun = true;
    screen.Update();
    EXPECT_FALSE(screen.IsPaused());

    screen.canRun = false;
    screen.Update();
    ASSERT_TRUE(screen.IsPaused());
    screen.SetLeaving(true);
    screen.canRun = true; // the results dialog closed
    screen.Update();
    EXPECT_TRUE(screen.IsPaused());
}

TEST_F(ScreenQueues, OwnCursorTakesOnlyNumbersWithImages)
{
    TestScreen screen;
    screen.SetOwnCursor(true, 5, 5);
    screen.SetCursor(2);
    for (int bad : {13, -1, -100})
        screen.SetCursor(bad);
    EXPECT_EQ(screen.GetCursor(), 2);
    screen.SetOwnCursor(false);
    EXPECT_EQ(screen.GetCursor(), 0); // no application: the main pointer
}

TEST_F(ScreenMoney, GoalCrossings)
{
    struct Case { float before, goal, superGoal, pay; bool relaxed; std::vector<std::string> sounds; bool closed; };
    const Case cases[] = {
        {90, 100, 200, 10, false, {"SOUND_GOAL"}, false},
        {100, 100, 200, 10, false, {}, false}, // already at the goal: reached before
        {90, 100, 120, 40, false, {"SOUND_SUPER_GOAL", "SOUND_SUPERSTAR_FIREWORKS"}, false},
        {0, 100, 200, 99.99f, false, {}, false},
        {90, 100, 200, 10, true, {"SOUND_GOAL"}, true}, // relaxed days end at a goal
    };
    for (const Case& c : cases) {
        TestScreen screen;
        Recorder recorder{L"close_place", L"screen_particles"};
        screen.SetRelaxedMode(c.relaxed);
        screen.SetGoals(c.goal, c.superGoal);
        screen.EarnMoney(c.before); // before the logos exist nothing is announced
        screen.CreateGoalLogos();
        screen.EarnMoneyAndTips(c.pay * 0.5f, c.pay * 0.5f);
        EXPECT_EQ(screen.sounds, c.sounds) << c.before << "+" << c.pay;
        EXPECT_EQ(screen.IsLevelClosed(), c.closed);
        const auto commands = recorder.Take();
        const bool super = c.sounds.size() == 2;
        EXPECT_EQ(commands.size(), (super ? 1u : 0u) + (c.closed ? 1u : 0u)) << c.before << "+" << c.pay;
        if (super) {
            EXPECT_EQ(screen.GetGoalLogo(), nullptr); // released without playing
        }
    }
}

TEST_F(ScreenMoney, LossesAndClosedDays)
{
    TestScreen screen;
    screen.CreateGoalLogos();
    screen.SetGoals(100, 200);
    screen.EarnMoney(90);
    screen.EarnMoney(10);
    for (int i = 0; i < 10000 && screen.GetGoalLogo(); ++i)
        screen.Update();
    EXPECT_EQ(screen.GetGoalLogo(), nullptr); // played and released
    screen.LoseMoney(20);
    screen.EarnMoney(20); // back over the goal: announced once a day only
    EXPECT_EQ(screen.sounds, (std::vector<std::string>{"SOUND_GOAL"}));
    EXPECT_FLOAT_EQ(screen.GetDayCash(), 100);

    TutorialFiles files("losses", kTwoSteps);
    ASSERT_TRUE(screen.StartTutorialSystem(TutorialFiles::kDescription));
    screen.LoseMoney(50); // a running tutorial never costs money
    screen.EarnTips(5);
    EXPECT_FLOAT_EQ(screen.GetDayCash(), 105);

    screen.CloseLevel();
    screen.EarnMoney(10);
    screen.LoseMoney(10);
    EXPECT_FLOAT_EQ(screen.GetDayCash(), 105);

    TestScreen relaxed;
    relaxed.SetRelaxedMode(true);
    relaxed.LoseMoney(5);
    EXPECT_FLOAT_EQ(relaxed.GetDayCash(), 0);
    EXPECT_FALSE(relaxed.IsCashDirty());
}

TEST_F(DayFlow, PendingCommandsArePacedAndTheIntroWaitsForThem)
{
    TestScreen screen;
    Recorder recorder{L"fadein_command", L"first", L"second"};
    screen.QueuePendingCommand(L"first");
    screen.QueuePendingCommand(L"second");
    screen.QueueDeferredCommand(L"first(deferred)");
    screen.Updates(1);
    EXPECT_EQ(recorder.Take(), (std::vector<std::wstring>{L"first()"}));
    screen.Updates(100); // the pause after the first of a burst
    EXPECT_TRUE(recorder.Take().empty());
    screen.Updates(1);
    EXPECT_EQ(recorder.Take(), (std::vector<std::wstring>{L"second()"}));
    screen.Updates(1); // the last of a burst is followed by no pause: the intro follows
    EXPECT_EQ(recorder.Take(), (std::vector<std::wstring>{L"fadein_command(start_intro_dialog)"}));
    EXPECT_TRUE(screen.IsIntroStarted());
    screen.Updates(1); // deferred ones only run once the intro was asked for
    EXPECT_EQ(recorder.Take(), (std::vector<std::wstring>{L"first(deferred)"}));
}

TEST_F(DayFlow, ASixtySecondDayFromIntroToOutro)
{
    TestScreen screen;
    Recorder recorder{L"fadein_command"};
    screen.SetLevelClock(std::make_shared<CustomClock>());
    screen.CreateGoalLogos();
    screen.SetGoals(10, 20);
    screen.SetDayTime(60);
    screen.Updates(1);
    screen.OnCommand(L"start_intro_dialog", L"");
    screen.OnCommand(L"intro_dialog", L"");
    ASSERT_TRUE(screen.IsDayStarted());
    EXPECT_EQ(world.calls.back(), "day");

    screen.EarnMoney(15); // the goal's logo plays out during the day
    int cuckooAt = -1;
    int closedAt = -1;
    for (int i = 1; i <= 6000 && closedAt < 0; ++i) {
        screen.Updates(1);
        if (cuckooAt < 0 && !screen.sounds.empty() && screen.sounds.back() == "SOUND_CUCKOO")
            cuckooAt = i;
        if (screen.IsPlaceClosed())
            closedAt = i;
    }
    EXPECT_NEAR(cuckooAt, 5000, 2);
    EXPECT_EQ(closedAt, 6000);
    EXPECT_TRUE(screen.GetLevelClock()->IsCuckooPlaying());
    EXPECT_EQ(world.calls.back(), "no arrivals");

    world.inBakery = 1; // the last customers are still served
    screen.Updates(50);
    EXPECT_FALSE(screen.IsLevelClosed());
    world.inBakery = 0;
    screen.Updates(1);
    EXPECT_TRUE(screen.IsLevelClosed());
    screen.Updates(150);
    recorder.Take();
    screen.Updates(1);
    EXPECT_EQ(recorder.Take(), (std::vector<std::wstring>{L"fadein_command(start_outro_dialog)"}));
    EXPECT_TRUE(screen.IsOutroStarted());
    EXPECT_TRUE(screen.IsGoalReached());
}

TEST_F(DayFlow, ShortAndRelaxedDaysAndTheOutroCap)
{
    {
        TestScreen screen;
        screen.SetLevelClock(std::make_shared<CustomClock>());
        world.dayTime = 10;
        screen.SetDayTime(10);
        screen.Updates(1);
        screen.OnCommand(L"intro_dialog", L"");
        screen.Updates(999);
        EXPECT_TRUE(screen.GetLevelClock()->IsStarted());
        EXPECT_FALSE(screen.GetCuckooTimer().IsRunning()); // ten seconds or less: no cuckoo
        screen.Updates(1);
        EXPECT_TRUE(screen.IsPlaceClosed());
    }
    {
        TestScreen screen;
        screen.SetLevelClock(std::make_shared<CustomClock>());
        screen.SetRelaxedMode(true);
        screen.SetDayTime(1);
        screen.Updates(1);
        screen.OnCommand(L"intro_dialog", L"");
        screen.Updates(500);
        EXPECT_FALSE(screen.IsPlaceClosed()); // no closing timer
        EXPECT_FALSE(screen.GetLevelClock()->IsStarted());
        world.inBakery = 3;
        screen.EarnMoney(10);
        screen.LoseMoney(4);
        screen.OnCommand(L"close_place", L"");
        screen.OnCommand(L"close_place", L"");
        screen.Updates(1);
        EXPECT_TRUE(screen.IsLevelClosed()); // no waiting for customers
        EXPECT_FLOAT_EQ(screen.GetLevelResult().net, 10);
    }
    {
        TestScreen screen;
        Recorder recorder{L"fadein_command"};
        world.inBakery = 0;
        screen.SetDayTime(1);
        screen.Updates(1);
        screen.OnCommand(L"intro_dialog", L"");
        screen.Updates(101);
        ASSERT_TRUE(screen.IsLevelClosed());
        SimpleEffect::RunningCount() = 1; // an effect that never ends
        screen.Updates(150 + 1000);
        recorder.Take();
        EXPECT_FALSE(screen.IsOutroStarted());
        screen.Updates(1);
        EXPECT_TRUE(screen.IsOutroStarted());
        SimpleEffect::RunningCount() = 0;
    }
}

// The outro waits, as the screen's own update runs it, for a meter that shows its
// effect and for the heroine's closing pose; then the meters are reset and released
// once and the goal logos go.
TEST_F(DayFlow, TheOutroWaitsForTheMetersEffectsAndTheHeroinesPose)
{
    struct MeterScreen : TestScreen
    {
        bool IsHudEffectShowing() const override { return meterEffect; }
        // As the play screen's: the meters go at the first call, later ones find none.
        void ReleaseHudObjects() override
        {
            released += meters ? 1 : 0;
            meters = false;
        }
        bool meterEffect = true, meters = true;
        int released = 0;
    };
    MeterScreen screen;
    Recorder recorder{L"fadein_command"};
    world.inBakery = 0;
    screen.CreateGoalLogos();
    ASSERT_NE(screen.GetGoalLogo(), nullptr);
    screen.SetDayTime(1);
    screen.Updates(1);
    screen.OnCommand(L"intro_dialog", L"");
    screen.Updates(101 + 150);
    ASSERT_TRUE(screen.IsLevelClosed());
    screen.Updates(1200); // longer than the outro's cap: a meter's effect is waited out
    EXPECT_FALSE(screen.IsOutroStarted());
    EXPECT_EQ(screen.released, 0);
    EXPECT_NE(screen.GetGoalLogo(), nullptr);

    // The heroine's pose plays: the outro waits on, up to its cap.
    std::shared_ptr<Character> heroine = GetCharacterManager().GetHeroine();
    ASSERT_NE(heroine, nullptr);
    auto pose = std::make_shared<MemoryImage>();
    std::vector<uint32_t> bits(16, 0xFFFFFFFF);
    pose->SetBits(bits.data(), 4, 4, true);
    pose->mNumCols = 2;
    heroine->ClearAnimations();
    heroine->AddAnimationFrameList(pose, {0, 1}, 1);
    heroine->Play(false, 0);
    heroine->SetLoop(true);
    screen.meterEffect = false;
    screen.Updates(500);
    EXPECT_EQ(screen.released, 1);
    EXPECT_EQ(screen.GetGoalLogo(), nullptr);
    EXPECT_FALSE(screen.IsOutroStarted()) << "the pose is waited for";
    heroine->Stop();
    screen.Updates(2);
    EXPECT_TRUE(screen.IsOutroStarted());
    heroine->ClearAnimations(); // the shared heroine as the next test finds her
    recorder.Take();
}

TEST_F(ScreenCommands, OnceGuardsAndButtons)
{
    TestScreen screen;
    Recorder recorder{L"fadein_command", L"hide_dlg"};
    for (int i = 0; i < 2; ++i) {
        screen.OnCommand(L"start_intro_dialog", L"");
        screen.OnCommand(L"start_outro_dialog", L"");
        screen.OnCommand(L"intro_dialog", i == 0 ? L"button_start_normal" : L"button_start_relaxed");
        screen.OnCommand(L"success_dialog", L"restart");
    }
    EXPECT_EQ(screen.intros, 1);
    EXPECT_EQ(screen.results, 1);
    const auto commands = recorder.Take();
    const auto count = [&](const std::wstring& text) { return std::count(commands.begin(), commands.end(), text); };
    EXPECT_EQ(count(L"hide_dlg(IntroDialog)"), 1);
    EXPECT_EQ(count(L"hide_dlg(SuccessDialog)"), 2);
    EXPECT_EQ(count(L"fadein_command(reload_screen(Bakery))"), 1); // the button's own guard
    EXPECT_TRUE(screen.IsLeaving());

    screen.OnCommand(L"relaxed_mode_on", L"");
    EXPECT_TRUE(screen.IsRelaxedMode());
    EXPECT_TRUE(world.relaxedOption);
    EXPECT_FALSE(screen.HandleDialogButton(L"unknown"));
    EXPECT_FALSE(screen.HandleDialogButton(L""));
}

TEST_F(ScreenCommands, CashColoursFileAndItsFaults)
{
    const std::string path = ::testing::TempDir() + "CashColors.xml";
    struct Case { const char* xml; bool ok; Color first; const char* named; };
    const Case cases[] = {
        {"<CashColors><Label0><Positive red='1' green='2' blue='3'/><Negative red='200' green='0' blue='0' alpha='9'/>"
         "</Label0><Label1><Positive/><Negative/></Label1></CashColors>", true, Color(1, 2, 3, 255), nullptr},
        {"<CashColors><Label0/></CashColors>", false, Color(255, 255, 255, 255), nullptr},
        {"<Other/>", false, Color(255, 255, 255, 255), nullptr},
        {"<CashColors><Label0><Positive red='900'/></Label0><Label1/></CashColors>", true, Color(255, 255, 255, 255),
         "Positive: \"red\" is not a number from 0 to 255 (\"900\")"},
        {"<CashColors><Label0><Positive red='99999999999999999999' green='7' blue='-1'/></Label0><Label1/></CashColors>",
         true, Color(255, 7, 255, 255), "line 1: Positive: \"red\" is not a number from 0 to 255"},
        {"<CashColors><Label0><Positive alpha='1e3' green='0x10'/></Label0><Label1/></CashColors>", true,
         Color(255, 16, 255, 255), "Positive: \"alpha\""},
        {"not xml", false, Color(255, 255, 255, 255), nullptr},
    };
    for (const Case& c : cases) {
        std::ofstream(path) << c.xml;
        TestScreen screen;
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        const bool ok = screen.LoadCashColors(path);
        platform::SetDebugSink(previous);
        EXPECT_EQ(ok, c.ok) << c.xml;
        EXPECT_EQ(screen.GetCashColors()[0], c.first) << c.xml;
        if (!c.ok) {
            EXPECT_NE(screen.GetLastError().find("CashColors.xml"), std::string::npos) << screen.GetLastError();
        }
        if (c.named) {
            EXPECT_NE(log.find(path + ", "), std::string::npos) << log;
            EXPECT_NE(log.find(c.named), std::string::npos) << log;
        }
    }
    std::remove(path.c_str());
}

TEST_F(ScreenCommands, TheActiveScreenServesTheLowerSubsystems)
{
    // Registered as the application's start-up registers it.
    auto host = std::make_unique<ActiveScreenHost>();
    SetSceneHost(host.get());
    SetCustomerScreenHost(host.get());
    SetFoodScreenHost(host.get());
    EXPECT_FALSE(GetSceneHost()->HasActiveScreen());
    EXPECT_TRUE(GetCustomerScreenHost()->CheckTutorialEvent(L"anything"));
    GetSceneHost()->QueueRemoveFromActiveScene(nullptr); // nothing on show: nothing happens

    TestScreen screen;
    host->SetActiveScreen(&screen);
    auto object = std::make_shared<ImageObject>();
    screen.AddObjectToScene(object, 1);
    GetSceneHost()->QueueRemoveFromActiveScene(object.get());
    EXPECT_TRUE(screen.GetSceneObjects().Contains(object)); // at the next update, not now
    screen.Update();
    EXPECT_FALSE(screen.GetSceneObjects().Contains(object));
    // A food's done animation joins the screen's scene at its next update.
    ASSERT_TRUE(GetFoodScreenHost()->HasActiveScreen());
    GetFoodScreenHost()->QueueAddObject(object, 255);
    EXPECT_FALSE(screen.GetSceneObjects().Contains(object));
    screen.Update();
    EXPECT_TRUE(screen.GetSceneObjects().Contains(object));

    TutorialFiles files("gate", kTwoSteps);
    ASSERT_TRUE(screen.StartTutorialSystem(TutorialFiles::kDescription));
    EXPECT_TRUE(GetCustomerScreenHost()->CheckTutorialEvent(L"equipment_oven_gives_food"));
    EXPECT_FALSE(GetCustomerScreenHost()->CheckTutorialEvent(L"customer_served"));
    host->SetActiveScreen(nullptr);
    EXPECT_FALSE(GetFoodScreenHost()->HasActiveScreen());
    SetSceneHost(nullptr);
    SetCustomerScreenHost(nullptr);
    SetFoodScreenHost(nullptr);
}

TEST_F(DayFlow, CustomerSlotsAndTheDaySetUp)
{
    const std::string path = ::testing::TempDir() + "slots_layout.xml";
    std::ofstream(path) << "<L><WorkSpots amount='4'>"
                           "<S id='0' layer='0' x='0' y='0' allow='CUSTOMER_RESERVED'/>"
                           "<S id='1' layer='0' x='0' y='0' allow='customer_reserved,doubleCustomer_reserved'/>"
                           "<S id='2' layer='0' x='0' y='0' allow='doublecustomer_reserved'/>"
                           "<S id='3' layer='0' x='0' y='0' allow='customer_reserved'/></WorkSpots></L>";
    TestScreen screen;
    ASSERT_TRUE(screen.LoadLayout(path));
    screen.SetImprovementValues(L"customerslot", {L"0", L"1", L"2", L"9", L"-1"});
    screen.SetupCustomerSlots();
    const std::vector<std::vector<std::wstring>> expected = {
        {L"customer"}, {L"customer"}, {L"doubleCustomer"}, {L"customer_reserved"}};
    ASSERT_EQ(world.seats.size(), 4u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(world.seats[i].allowedCharacters, expected[i]) << i;
    std::remove(path.c_str());

    struct Case { int id; int time; float goal; bool replay; bool equipmentRead; bool resultReset; uint32_t period; };
    const Case cases[] = {
        {1, 0, 0, false, false, true, 6000},   // no time: the constructed 60 s stay; goal 0 keeps the old
        {3, 90, 120, false, true, true, 9000},
        {2, 30, 50, true, true, false, 3000},  // a replay keeps the stored result
    };
    for (const Case& c : cases) {
        world.calls.clear();
        world.sublevelId = c.id;
        world.dayTime = c.time;
        world.dayGoal = c.goal;
        world.screenEquipment = {{2, L"oven"}};
        TestScreen day;
        day.SetGoals(77, 88);
        day.SetReplay(c.replay, LevelResult());
        day.LoadCustomers();
        EXPECT_EQ(day.GetClosingPeriodTicks(), c.period) << c.id;
        EXPECT_FLOAT_EQ(day.GetGoal(), c.goal > 0 ? c.goal : 77) << c.id;
        EXPECT_EQ(day.GetScreenEquipment().size(), c.equipmentRead ? 1u : 0u) << c.id;
        EXPECT_EQ(std::count(world.calls.begin(), world.calls.end(), "empty result"), c.resultReset ? 1 : 0) << c.id;
    }
}

TEST_F(DayFlow, ALayoutThatDoesNotReadWholeLeavesTheScreensAsItWas)
{
    // A station's own layout replaces the screen's only when it reads whole: one that
    // fails part-way (its spots read, a path refused) changes no spot, band or path.
    const std::string good = ::testing::TempDir() + "whole_layout.xml";
    const std::string bad = ::testing::TempDir() + "broken_layout.xml";
    std::ofstream(good) << "<L><Layers amount='2'><Band id='0' val='0'/><Band id='1' val='300'/></Layers>"
                           "<Paths nodes='2'><Node id='0' x='10' y='10' path='1'/><Node id='1' x='90' y='10' path='0'/></Paths>"
                           "<WorkSpots amount='1'><Spot id='0' x='5' y='400' nearest='0' allow='oven'/></WorkSpots></L>";
    std::ofstream(bad) << "<L><Layers amount='3'><Band id='0' val='0'/><Band id='1' val='100'/><Band id='2' val='200'/></Layers>"
                          "<WorkSpots amount='2'><Spot id='0' x='7' y='7' nearest='0' allow='tray'/>"
                          "<Spot id='1' x='8' y='8' nearest='0' allow='trash'/></WorkSpots>"
                          "<Paths nodes='1'><Node id='0' x='1' y='1' path='5'/></Paths></L>";
    TestScreen screen;
    ASSERT_TRUE(screen.LoadLayout(good)) << screen.GetLastError();
    const int layerBefore = screen.GetSceneObjects().GetLayerForY(250);
    EXPECT_FALSE(screen.LoadLayout(bad));
    EXPECT_NE(screen.GetLastError().find("broken_layout.xml"), std::string::npos) << screen.GetLastError();
    ASSERT_EQ(screen.GetWorkSpots().size(), 1u);
    EXPECT_EQ(screen.GetWorkSpots()[0].position.mY, 400);
    EXPECT_EQ(screen.GetSceneObjects().GetLayerForY(250), layerBefore);
    EXPECT_EQ(screen.GetPointsSet().GetNodeCount(), 2);
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

TEST_F(DayFlow, BreaksEndTheCustomersBreakEvenWithoutLength)
{
    for (int seconds : {0, 2}) {
        world.calls.clear();
        BreakTime meter;
        meter.SetMaxCharges(2);
        meter.SetBreakSeconds(seconds);
        meter.AddCharge();
        meter.AddCharge();
        meter.AddCharge(); // full: refused
        EXPECT_EQ(meter.GetCharges(), 2);
        meter.StartBreak();
        for (int i = 0; i < 2000 && (world.calls.empty() || world.calls.back() != "break off"); ++i)
            meter.Update();
        EXPECT_EQ(world.calls, (std::vector<std::string>{"break on", "break off"})) << seconds << " s";
        EXPECT_FALSE(meter.IsBreakActive());
        EXPECT_EQ(meter.GetCharges(), 1);
    }
    BreakTime empty;
    empty.AddCharge(); // no room at all: nothing, not even the tutorial
    EXPECT_EQ(empty.GetCharges(), 0);
}

TEST_F(ScreenCommands, EndOfDayButtonsLeadOn)
{
    struct Case
    {
        const wchar_t* button;
        int day;
        std::wstring shop;
        bool replay;
        std::pair<std::wstring, std::wstring> outro;
        bool othersFinished;
        std::wstring command;
    };
    const Case cases[] = {
        {L"restart", 1, L"", false, {}, false, L"fadein_command(reload_screen(Bakery))"},
        {L"restart", 3, L"BakeryShop", false, {}, false, L"fadein_command(load_screen(BakeryShop))"},
        {L"restart", 3, L"bakery", false, {}, false, L"fadein_command(reload_screen(Bakery))"},
        {L"RESTART", 2, L"", true, {}, false, L"fadein_command(reload_screen(Bakery,ReplayMode))"},
        {L"progress_screen", 2, L"BakeryShop", false, {}, false,
            L"fadein_command(load_screen(ProgressMap,Bakery,Continue,BakeryShop))"},
        {L"post_continue", 1, L"BakeryShop", false, {L"Story", L"Evening"}, false,
            L"fadein_command(load_screen(CutScene,Story,Evening,ProgressMap,Bakery,Continue,BakeryShop))"},
        {L"post_continue", 3, L"", false, {}, true, L"load_screen(CutScene,Main,Outro,ProgressMap)"},
        {L"post_continue", 3, L"", false, {L"Story", L"End"}, true,
            L"load_screen(CutScene,Story,End,CutScene,Main,Outro,ProgressMap)"},
        {L"post_continue", 3, L"", false, {}, false, L"load_screen(ProgressMap)"},
    };
    for (const Case& c : cases) {
        Recorder recorder{L"fadein_command", L"load_screen"};
        world.sublevelId = c.day;
        world.shop = c.shop;
        world.outro = c.outro;
        world.othersFinished = c.othersFinished;
        world.calls.clear();
        TestScreen screen;
        screen.SetReplay(c.replay, LevelResult());
        EXPECT_TRUE(screen.HandleDialogButton(c.button));
        EXPECT_FALSE(screen.HandleDialogButton(c.button)); // once per screen
        const auto got = recorder.Take();
        ASSERT_EQ(got.size(), 1u) << c.button << " day " << c.day;
        EXPECT_EQ(got[0], c.command) << c.button << " day " << c.day;
        // A restarted day gives back its shop expenses, unless it is a replay.
        const bool restart = std::wstring(c.button) == L"restart" || std::wstring(c.button) == L"RESTART";
        EXPECT_EQ(std::count(world.calls.begin(), world.calls.end(), "reset day"), restart && !c.replay ? 1 : 0)
            << c.button;
    }
}

TEST_F(ScreenCommands, TheWayIntoADayOrTheShopGoesThroughItsCutSceneOnce)
{
    struct LeavingScreen : TestScreen
    {
        void LoadPurchasedItems() override { ++purchases; }
        void StoreProgress() override { ++stores; }
        int purchases = 0, stores = 0;
    };
    struct Case
    {
        const wchar_t* command;
        const wchar_t* arg;
        const wchar_t* location;
        std::pair<std::wstring, std::wstring> intro, shopMovie;
        const wchar_t* queued; // empty: nothing
        int purchases, stores;
    };
    const Case cases[] = {
        {L"load_game_screen", L"", L"Bakery", {}, {}, L"load_screen(Bakery)", 1, 1},
        {L"load_game_screen", L"", L"Bakery", {L"Story", L"opening"}, {}, L"load_screen(CutScene,Story,opening,Bakery)",
            1, 1},
        {L"load_game_screen", L"", L"Bakery", {L"", L"opening"}, {}, L"load_screen(Bakery)", 1, 1},
        // A name that would break out of the command goes nowhere and stores nothing.
        {L"load_game_screen", L"", L"Bakery),load_screen(MainMenu", {}, {}, L"", 0, 0},
        {L"load_game_screen", L"", L"", {}, {}, L"", 0, 0},
        {L"load_shop_screen", L"Shop", L"Bakery", {L"Story", L"opening"}, {}, L"load_screen(Shop)", 0, 1},
        {L"load_shop_screen", L"Shop", L"Bakery", {}, {L"Story", L"Market"}, L"load_screen(CutScene,Story,Market,Shop)",
            0, 1},
        {L"load_shop_screen", L"", L"Bakery", {}, {}, L"", 0, 0},
    };
    for (const Case& c : cases) {
        Recorder recorder{L"load_screen"};
        world.intro = c.intro;
        world.shopMovie = c.shopMovie;
        LeavingScreen screen;
        screen.SetLocationName(c.location);
        screen.OnCommand(c.command, c.arg);
        screen.OnCommand(c.command, c.arg); // once per screen
        const auto got = recorder.Take();
        const std::wstring what = std::wstring(c.command) + L"(" + c.arg + L") at " + c.location;
        if (*c.queued)
            EXPECT_EQ(got, std::vector<std::wstring>{c.queued}) << WStringToUtf8(what);
        else
            EXPECT_TRUE(got.empty()) << WStringToUtf8(what);
        EXPECT_EQ(screen.purchases, c.purchases) << WStringToUtf8(what);
        EXPECT_EQ(screen.stores, c.stores) << WStringToUtf8(what);
    }
}

namespace {

// The scene description reads after the screen's own hook, whatever the hook answers.
struct PreLoadingScreen : Screen
{
    PreLoadingScreen() : Screen(L"Bakery") {}
    bool PreLoad(const TiXmlElement*) override
    {
        ++preLoads;
        return preLoadAnswer;
    }
    int preLoads = 0;
    bool preLoadAnswer = true;
};

} // namespace

TEST(ScreenLoad, PreLoadRunsFirstAndBothPartsMustHold)
{
    TiXmlDocument document;
    document.Parse("<Scene><Focus>Clock</Focus></Scene>");
    for (bool answer : {true, false}) {
        PreLoadingScreen screen;
        screen.preLoadAnswer = answer;
        EXPECT_EQ(screen.LoadFromXml(document.RootElement()), answer);
        EXPECT_EQ(screen.preLoads, 1);
    }
    PreLoadingScreen screen;
    EXPECT_FALSE(screen.LoadFromXml(nullptr)) << "no description: the scene part fails";
    EXPECT_EQ(screen.preLoads, 1);
    EXPECT_FALSE(screen.IsExtraMode());
    EXPECT_FALSE(screen.IsGameFaderActive());
}

TEST_F(ScreenQueues, SeatCustomersAndTheirPicturesGoThroughTheCustomerManager)
{
    TestScreen screen;
    world.waitingSeat = 2;
    bool answered = false;
    EXPECT_TRUE(screen.QuerySeatCustomer(2, 7, answered));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(screen.CheckSeatCustomer(2));
    EXPECT_FALSE(screen.CheckSeatCustomer(1));
    world.customerImages = {L"IMAGE_CUSTOMER_GIRL", L"IMAGE_CUSTOMER_BOY"};
    screen.GetSharedImagesToRelease() = {"Data/Images/Customers/girl.png"};
    screen.KeepCustomerImages(); // without an application no id has a path: nothing taken off
    EXPECT_EQ(screen.GetSharedImagesToRelease().size(), 1u);
    EXPECT_EQ(world.calls.back(), "load 2 customer images");

    world.customerManager = false;
    answered = false;
    EXPECT_FALSE(screen.QuerySeatCustomer(2, 7, answered));
    EXPECT_FALSE(answered);
    EXPECT_FALSE(screen.CheckSeatCustomer(2));
    const size_t calls = world.calls.size();
    screen.KeepCustomerImages();
    EXPECT_EQ(world.calls.size(), calls);
}
