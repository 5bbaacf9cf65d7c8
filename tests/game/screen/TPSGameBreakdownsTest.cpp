// The play screen's breakdowns: which bought pieces a day's words break, which queue the
// breaking commands go to on the first breaking day and later, the switches that stop
// them, the breaking command itself with its smoke marks placed by the picture's hit
// test, and the day's rush file chosen and loaded into the meter.
#include "game/screen/TPSGameScreen.h"

#include "game/equipment/EquipmentManager.h"
#include "game/equipment/SmokeMark.h"
#include "game/progress/Level.h"
#include "game/progress/Sublevel.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/RushMeter.h"
#include "tests/game/food/FoodTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Brio;
using testing_food::TempFile;

namespace {

struct BreakdownScreen : TPSGameScreen
{
    BreakdownScreen() : TPSGameScreen(L"Bakery") {}
    void PlayCrashSound(bool overlap) override { crashes.push_back(overlap); }
    using Screen::addQueue;
    using Screen::closingCommands;
    using Screen::dayStarted;
    using Screen::flowDelay;
    using Screen::improvementValues;
    using Screen::location;
    using Screen::pendingCommands;
    using Screen::replayMode;
    using Screen::sublevel;
    using TPSGameScreen::rushMeter;
    std::vector<bool> crashes;
};

std::shared_ptr<Sublevel> Day(int id, const std::string& extra)
{
    TiXmlDocument document;
    document.Parse(("<Sublevel id='" + std::to_string(id) + "' name='d' goal='10'>" + extra + "</Sublevel>").c_str());
    auto day = std::make_shared<Sublevel>();
    EXPECT_TRUE(day->Parse(document.RootElement()));
    return day;
}

class Breakdowns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.ReleaseAll();
        for (const wchar_t* name : {L"Oven1", L"Oven2", L"Fridge2"}) {
            auto piece = std::make_shared<Equipment>(name);
            piece->SetGroup(name == std::wstring(L"Fridge2") ? L"fridge" : L"oven");
            manager.AddTemplate(piece);
        }
        GetCharacterManager().LoadMainCharacter(L"none"); // a heroine without files is still there
        ASSERT_NE(GetCharacterManager().GetHeroine(), nullptr);
        GetCharacterManager().GetHeroine()->ShowShoesEffect(false);
    }
    void TearDown() override { manager.ReleaseAll(); }

    // Placed pieces get unique ids 1, 2, ... in this order.
    void Place(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* name : names)
            manager.AddEquipment(std::make_shared<Equipment>(name));
    }
    // Days 1 and 3 break what `words` says on day 2 and 3; the screen plays `today`.
    void PlayDay(BreakdownScreen& screen, int today, const std::string& words)
    {
        screen.location = std::make_shared<Level>(1, L"Bakery");
        screen.location->AddSublevel(Day(1, ""));
        for (int id : {2, 3}) {
            auto day = Day(id, "<BrokenEquipment>" + words + "</BrokenEquipment>");
            screen.location->AddSublevel(day);
            if (id == today)
                screen.sublevel = day;
        }
        if (today == 1)
            screen.sublevel = screen.location->GetSublevel(1);
    }

    EquipmentManager& manager = GetEquipmentManager();
};

} // namespace

TEST_F(Breakdowns, TheDaysWordsChooseBoughtPiecesOrTheShoes)
{
    const struct
    {
        const char* what;
        std::string words;
        std::map<int, std::wstring> bought;
        std::vector<std::wstring> ids;
        std::map<int, std::wstring> broken;
    } cases[] = {
        {"a group named twice takes two pieces", "oven oven", {{0, L"Oven1"}, {2, L"Oven1"}, {3, L"Fridge2"}},
            {L"1", L"2"}, {{0, L"Oven1"}, {2, L"Oven1"}}},
        {"a group word breaks one piece each", "OVEN", {{0, L"Oven2"}, {2, L"Oven1"}}, {L"3"}, {{0, L"Oven2"}}},
        {"a template name breaks that piece", "oven2", {{0, L"Oven1"}, {2, L"Oven2"}}, {L"3"}, {{2, L"Oven2"}}},
        {"the shoes' name breaks the shoes", "shoes", {{0, L"Oven1"}, {1003, L"shoes"}}, {L"10222"},
            {{1003, L"shoes"}}},
        {"a word naming nothing bought adds nothing", "mixer tray", {{0, L"Oven1"}}, {}, {}},
        {"a group without a placed piece is passed over", "fridge", {{3, L"Fridge2"}}, {}, {}},
    };
    for (const auto& c : cases) {
        manager.ClearEquipmentList();
        Place({L"Oven1", L"Oven1", L"Oven2"});
        BreakdownScreen screen;
        PlayDay(screen, 2, c.words);
        screen.SetScreenEquipment(c.bought);
        EXPECT_EQ(screen.ChooseEquipmentToBreak(), c.ids) << c.what;
        EXPECT_EQ(screen.GetBrokenEquipment(), c.broken) << c.what;
    }
}

TEST_F(Breakdowns, ShoesNeedAHeroineAndABrokenSpotIsNotChosenAgain)
{
    Place({L"Oven1"});
    BreakdownScreen screen;
    PlayDay(screen, 2, "shoes oven");
    screen.SetScreenEquipment({{0, L"Oven1"}, {1001, L"shoes"}});
    screen.SetBrokenEquipment({{0, L"Oven1"}});
    GetCharacterManager().Reset();
    EXPECT_TRUE(screen.ChooseEquipmentToBreak().empty());
}

TEST_F(Breakdowns, TheFirstBreakingDayQueuesTheTutorialBeforeTheBreakdownsLaterDaysBreakAtClosing)
{
    Place({L"Oven1"});
    {
        BreakdownScreen first;
        PlayDay(first, 2, "oven");
        first.SetScreenEquipment({{0, L"Oven1"}});
        first.ScheduleEndOfDayBreakdowns(); // not after the first breaking day
        EXPECT_TRUE(first.closingCommands.empty());
        first.ScheduleFirstBreakdowns();
        EXPECT_EQ(first.pendingCommands, (std::deque<std::wstring>{L"activate_tutorial(TutorialFirstTimeBreakEquipment)",
                                             L"break_equipment_by_uniq_id(1)"}));
        first.dayStarted = true; // a second start picks nothing more
        first.ScheduleFirstBreakdowns();
        EXPECT_EQ(first.pendingCommands.size(), 2u);
    }
    {
        BreakdownScreen later;
        PlayDay(later, 3, "oven");
        later.SetScreenEquipment({{0, L"Oven1"}});
        later.ScheduleFirstBreakdowns();
        EXPECT_TRUE(later.pendingCommands.empty());
        later.ScheduleEndOfDayBreakdowns();
        EXPECT_EQ(later.pendingCommands,
            (std::deque<std::wstring>{L"activate_tutorial(TutorialFirstTimeBreakEquipment)"}));
        EXPECT_EQ(later.closingCommands, (std::deque<std::wstring>{L"break_equipment_by_uniq_id(1)"}));
    }
}

TEST_F(Breakdowns, AReplayAnUpgradeOrNothingToBreakSchedulesNothing)
{
    Place({L"Oven1"});
    const struct
    {
        const char* what;
        int day;
        bool replay, upgrade;
        std::map<int, std::wstring> bought;
    } cases[] = {
        {"a replayed first breaking day", 2, true, false, {{0, L"Oven1"}}},
        {"a replayed later day", 3, true, false, {{0, L"Oven1"}}},
        {"stopbreakequipment on the first day", 2, false, true, {{0, L"Oven1"}}},
        {"stopbreakequipment on a later day", 3, false, true, {{0, L"Oven1"}}},
        {"nothing of the words bought", 2, false, false, {{0, L"Fridge2"}}},
    };
    for (const auto& c : cases) {
        BreakdownScreen screen;
        PlayDay(screen, c.day, "oven");
        screen.SetScreenEquipment(c.bought);
        screen.replayMode = c.replay;
        if (c.upgrade)
            screen.improvementValues[L"stopbreakequipment"] = {L"10"};
        screen.ScheduleFirstBreakdowns();
        screen.ScheduleEndOfDayBreakdowns();
        EXPECT_TRUE(screen.pendingCommands.empty() && screen.closingCommands.empty()) << c.what;
        EXPECT_TRUE(screen.GetBrokenEquipment().empty()) << c.what;
    }
}

TEST_F(Breakdowns, BreakingAPieceMarksItOnceAndEveryIdHoldsTheFlow)
{
    Place({L"Oven1"});
    const EquipmentPtr oven = manager.GetEquipmentList().front();
    BreakdownScreen screen;
    screen.BreakEquipmentByUniqId(L"");
    EXPECT_EQ(screen.flowDelay, 0);
    screen.BreakEquipmentByUniqId(L"1");
    EXPECT_TRUE(oven->IsBroken());
    EXPECT_EQ(oven->mState1, 2);
    EXPECT_EQ(screen.flowDelay, 50);
    screen.flowDelay = 0;
    screen.BreakEquipmentByUniqId(L"1"); // already broken
    screen.BreakEquipmentByUniqId(L"77"); // no such piece
    EXPECT_EQ(screen.flowDelay, 50);
    EXPECT_EQ(screen.crashes, (std::vector<bool>{true}));

    auto heroine = GetCharacterManager().GetHeroine();
    screen.BreakEquipmentByUniqId(L"10222");
    EXPECT_TRUE(heroine->shoesEffectOn);
    EXPECT_EQ(screen.crashes, (std::vector<bool>{true, false})); // the shoes' crash restarts
}

TEST_F(Breakdowns, MarksSitOnTheFirstRowUpFromTheBottomThatThePictureCovers)
{
    // 40 x 40: steps of 10. Rows 25 and below are empty, so the search passes y 40 and
    // 30 and stops at 20, where only the pixels from x 10 to 29 are opaque.
    std::vector<uint32_t> bits(40 * 40, 0);
    for (int x = 10; x < 30; ++x)
        for (int y = 0; y < 25; ++y)
            bits[static_cast<size_t>(y * 40 + x)] = 0xFF808080u;
    auto picture = std::make_shared<MemoryImage>();
    picture->SetBits(bits.data(), 40, 40, true);
    auto blank = std::make_shared<MemoryImage>();
    std::vector<uint32_t> none(40 * 40, 0);
    blank->SetBits(none.data(), 40, 40, true);

    Place({L"Oven1", L"Oven2"});
    const EquipmentPtr oven = manager.GetEquipmentList()[0], empty = manager.GetEquipmentList()[1];
    for (const auto& [piece, image] : {std::pair{oven, picture}, std::pair{empty, blank}}) {
        piece->AddAnimationImage(image, "0", 10);
        piece->SetAnimation(0);
        piece->SetPosition(100, 200);
        piece->mSceneLayer = 3;
    }
    BreakdownScreen screen;
    screen.ShowBrokenMarks(oven); // not broken: no marks
    EXPECT_TRUE(screen.addQueue.empty());

    oven->SetBroken(true);
    empty->SetBroken(true);
    screen.ShowBrokenMarks(empty); // nothing to hit: no row, no marks, and the search ends
    EXPECT_TRUE(screen.addQueue.empty());
    screen.RestoreBrokenMarks();
    ASSERT_EQ(screen.addQueue.size(), 2u);
    std::vector<IntPoint> points;
    for (const auto& [mark, layer] : screen.addQueue) {
        EXPECT_NE(dynamic_cast<SmokeMark*>(mark.get()), nullptr);
        EXPECT_EQ(layer, 255);
        points.emplace_back(mark->GetX(), mark->GetY());
    }
    EXPECT_EQ(points, (std::vector<IntPoint>{IntPoint(110, 220), IntPoint(120, 220)}));
}

TEST_F(Breakdowns, RestoringMarksShowsTheBrokenShoes)
{
    BreakdownScreen screen;
    screen.SetBrokenEquipment({{0, L"Oven1"}});
    screen.RestoreBrokenMarks();
    EXPECT_FALSE(GetCharacterManager().GetHeroine()->shoesEffectOn);
    screen.SetBrokenEquipment({{0, L"Oven1"}, {1002, L"shoes"}});
    screen.RestoreBrokenMarks();
    EXPECT_TRUE(GetCharacterManager().GetHeroine()->shoesEffectOn);
}

TEST(SmokeMarkEffect, OnlyKindFourIsSmokeAndItsPuffsRiseAndFadeInTurn)
{
    Equipment oven(L"Oven1");
    EXPECT_EQ(oven.CreateMarkEffect(3, 0, 0, 0.5f), nullptr);
    auto mark = std::dynamic_pointer_cast<SmokeMark>(oven.CreateMarkEffect(4, 10, 20, 0.5f));
    ASSERT_NE(mark, nullptr);
    // Over one period each puff fades from the point once and starts there again.
    int restarts = 0, last = mark->GetPuffAlpha(0);
    for (int i = 0; i < mark->GetPeriod(); ++i) {
        mark->Update();
        const int alpha = mark->GetPuffAlpha(0);
        restarts += alpha > last;
        last = alpha;
    }
    EXPECT_EQ(restarts, 1);
    EXPECT_NE(mark->GetPuffAlpha(0), mark->GetPuffAlpha(1));
}

TEST(RushConfig, TheDaysFileReplacesTheDefaultAndAFileThatDoesNotLoadDropsTheMeter)
{
    TempFile own{"rush_own.xml", "<PowerUp><ProgressMeter x='5' y='6' points_to_start='4'>"
                                 "<Action id='ACTION_FOOD_TAKEN'/></ProgressMeter></PowerUp>"};
    BreakdownScreen screen;
    screen.sublevel = Day(1, "<CustomComboConfig>" + own.path.string() + "</CustomComboConfig>");
    screen.rushMeter = std::make_shared<RushMeter>();
    screen.improvementValues[L"shugarrushtip"] = {L"2", L"3"};
    ASSERT_TRUE(screen.LoadRushConfig());
    EXPECT_EQ(screen.rushMeter->GetX(), 5);
    EXPECT_TRUE(screen.GetSceneObjects().Contains(screen.rushMeter));
    // Only the day's file: the built-in actions are gone, its own one counts.
    screen.rushMeter->OnActionByName(L"ACTION_MENUS_GIVEN");
    EXPECT_EQ(screen.rushMeter->CurrentChainLength(), 0);
    screen.rushMeter->OnActionByName(L"ACTION_FOOD_TAKEN");
    EXPECT_EQ(screen.rushMeter->CurrentChainLength(), 1);

    screen.sublevel = Day(1, "<CustomComboConfig>missing_rush.xml</CustomComboConfig>");
    EXPECT_FALSE(screen.LoadRushConfig());
    EXPECT_EQ(screen.rushMeter, nullptr);
    EXPECT_FALSE(screen.LoadRushConfig()); // no meter at all
}
