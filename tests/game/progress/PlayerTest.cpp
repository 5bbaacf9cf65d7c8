// A profile's bookkeeping, slots and lists; the manager's profile codes and forwarders;
// the save-slot captions.

#include "framework/app/commands/CommandListener.h"
#include "game/progress/LevelManager.h"
#include "game/progress/Player.h"
#include "game/progress/PlayerManager.h"
#include "tests/game/progress/RecordingHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Brio {
namespace {

TEST(Player, DayResultsAreBookedByDifference)
{
    Player player(L"Ann");
    player.SetCurrentLocationId(1);
    player.SetCurrentSublevelId(2);
    player.StartSublevel(0);
    player.SetLocationMoney(500);

    player.SetCurrentSublevelResult(100, 10, true, 2);
    player.SetCurrentSublevelResult(60, 4, false, 1);
    EXPECT_FLOAT_EQ(560, player.GetLocationMoney(-1));
    EXPECT_FLOAT_EQ(4, player.GetPoints());
    EXPECT_EQ(1, player.GetCustomersLost(1, 2));

    // Restarting the day keeps the shop's books and clears the result, so the new
    // result counts in full.
    player.SetShopExpences(30, 5);
    player.StartSublevel(560);
    player.SetCurrentSublevelResult(80, 7, true, 0);
    EXPECT_FLOAT_EQ(640, player.GetLocationMoney(1));
    EXPECT_FLOAT_EQ(11, player.GetPoints());
    float spend = 0, get = 0;
    player.GetShopExpences(spend, get);
    EXPECT_EQ(30, spend);
    EXPECT_EQ(5, get);
    EXPECT_EQ(std::vector<int32_t>{2}, player.GetSuperStarSublevels(-1));

    EXPECT_TRUE(player.RemoveSublevelResult(1, 2));
    EXPECT_FLOAT_EQ(640, player.GetLocationMoney(1));
    EXPECT_EQ(-1, player.GetLastSublevelId(1));
    EXPECT_EQ(-1, player.GetCustomersLost(1, 2));
}

TEST(Player, OutOfRangeIdsAndMissingRecordsChangeNothing)
{
    Player player(L"Ann");
    player.SetSublevelResult(1, 0, 50, 5, false, 0);
    player.SetSublevelResult(-1, 1, 50, 5, false, 0);
    EXPECT_FALSE(player.HasProgress());
    EXPECT_EQ(0, player.GetLocationMoney(3));

    player.SetSublevelResult(1, 1, 0, 0, false, 0);
    player.SetCurrentLocationId(1);
    player.SetCurrentSublevelId(4);
    player.AddDecorationSegment(L"rose", 1, 4); // the location has a record, the day has not
    EXPECT_TRUE(player.GetDecorationSegments(1, 4).empty());
    player.SetScreenEquipment({{0, L"Oven"}});
    EXPECT_TRUE(player.GetScreenEquipment(-1).empty());
    EXPECT_TRUE(player.HasProgress());
}

TEST(Player, SortedListsTrophiesAndExtras)
{
    Player player(L"Ann");
    player.SetCurrentLocationId(1);
    player.SetSublevelResult(1, 3, 0, 0, false, 0);
    player.AddBoughtRecipe(L"b");
    player.AddBoughtRecipe(L"a");
    player.AddBoughtRecipe(L"a");
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b"}), player.GetLatestBoughtRecipes());

    player.SetOpenedTrophies({4});
    EXPECT_FALSE(player.AddNewTrophy(4));
    EXPECT_TRUE(player.AddNewTrophy(5));
    EXPECT_EQ(std::vector<int32_t>{5}, player.GetNewTrophies());

    player.SetTownMapExtras({{L"fair", 1}, {L"x", 2}, {L"y", 3}});
    EXPECT_EQ(1, player.GetTownMapExtra(L"Fair"));
    EXPECT_FLOAT_EQ(4, player.SumTownMapExtras(L"x"));
    EXPECT_FLOAT_EQ(6, player.SumTownMapExtras(L""));
}

TEST(Player, ADaysPurchasesAreBookedOnceBesideTheListsItCarriesOver)
{
    Player player(L"Ann");
    player.SetCurrentLocationId(1);
    player.SetCurrentSublevelId(1);
    ASSERT_TRUE(player.BookSublevelPurchases(1, 1, {}));
    player.SetScreenEquipment({{0, L"oven"}, {1002, L"shoes"}});
    player.SetScreenInterior({{L"counter2", 2}});
    player.SetSublevelResult(1, 2, 0, 0, false, 0); // a day with no stations of its own

    // The latest earlier day with stations lends its lists; a taken spot keeps its own.
    ASSERT_TRUE(player.BookSublevelPurchases(1, 3, {{0, L"Oven2"}, {21, L"Oven2"}, {-1, L"Tray"}, {22, L""}}));
    player.SetCurrentSublevelId(3);
    const WorkSpotMap booked{{0, L"oven"}, {21, L"Oven2"}, {1002, L"shoes"}};
    EXPECT_EQ(booked, player.GetScreenEquipment(3));
    EXPECT_EQ(1u, player.GetScreenInterior(3).count(L"counter2"));
    EXPECT_TRUE(player.GetScreenEquipment(2).empty()) << "only the booked day changes";

    // Again, after the shop upgraded the new oven: nothing is added or put back.
    player.SetScreenEquipment({{0, L"oven"}, {21, L"Oven3"}});
    ASSERT_TRUE(player.BookSublevelPurchases(1, 3, {{21, L"Oven2"}}));
    EXPECT_EQ((WorkSpotMap{{0, L"oven"}, {21, L"Oven3"}}), player.GetScreenEquipment(3));
    EXPECT_FLOAT_EQ(0, player.GetLocationMoney(1));
    EXPECT_FALSE(player.IsSublevelPlayed(1, 3));

    EXPECT_FALSE(player.BookSublevelPurchases(1, 0, {{21, L"Oven2"}}));
    EXPECT_FALSE(player.BookSublevelPurchases(-1, 3, {{21, L"Oven2"}}));
    EXPECT_EQ(-1, player.GetLastSublevelId(-1));
}

TEST(Player, SlotsAreDeepCopies)
{
    Player player(L"Ann");
    player.SetSublevelResult(1, 1, 10, 1, false, 0);
    player.StoreToSlot(3);
    player.SetSublevelResult(1, 1, 90, 9, false, 0);
    player.StoreToSlot(3);
    player.SetSublevelResult(1, 1, 20, 2, false, 0);
    EXPECT_EQ(1, player.GetSaveSlotCount());
    EXPECT_FALSE(player.LoadFromSlot(7));
    EXPECT_FLOAT_EQ(2, player.GetPoints());
    ASSERT_TRUE(player.LoadFromSlot(3));
    EXPECT_FLOAT_EQ(9, player.GetPoints());
    EXPECT_EQ(3, player.GetProgress().ID);
}

TEST(PlayerManager, ProfileCodes)
{
    PlayerManager manager;
    EXPECT_EQ(PlayerManager::kNoProfiles, manager.SelectPlayerByName(L"Ann"));
    EXPECT_EQ(PlayerManager::kNotFound, manager.DeleteCurrentPlayer());
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(PlayerManager::kOk, manager.CreatePlayer(L"P" + std::to_wstring(i)));
    EXPECT_EQ(PlayerManager::kLimitReached, manager.CreatePlayer(L"New"));
    EXPECT_EQ(L"P7", manager.GetCurrentPlayerName());
    EXPECT_EQ(PlayerManager::kNotFound, manager.SelectPlayerByName(L"p1"));
    EXPECT_EQ(L"P7", manager.GetCurrentPlayerName());

    EXPECT_EQ(PlayerManager::kOk, manager.DeletePlayer(L"P7"));
    EXPECT_EQ(L"P0", manager.GetCurrentPlayerName());
    EXPECT_EQ(PlayerManager::kNameTaken, manager.CreatePlayer(L"P1"));
    EXPECT_EQ(PlayerManager::kOk, manager.CreatePlayer(L"p1")); // letter case makes a new name
    EXPECT_FALSE(manager.RenameCurrentPlayer(L"P2"));
    EXPECT_TRUE(manager.RenameCurrentPlayer(L"p1x"));

    while (manager.GetPlayerCount() > 1)
        manager.DeletePlayer(manager.GetPlayerAt(0)->GetName());
    EXPECT_EQ(PlayerManager::kNoProfiles, manager.DeleteCurrentPlayer());
    EXPECT_EQ(nullptr, manager.GetCurrentPlayer());
}

TEST(PlayerManager, ForwardersWithoutAPlayerAnswerDefaults)
{
    PlayerManager manager;
    manager.SetCurrentLocationId(3);
    manager.SetCurrentSublevelResult(100, 1, true, 0);
    float money = 7, points = 7;
    EXPECT_FALSE(manager.GetSublevelResult(1, 1, money, points));
    EXPECT_EQ(7, money);
    EXPECT_EQ(0, manager.GetCurrentLocationId());
    EXPECT_EQ(-1, manager.GetLastSublevelId(1));
    EXPECT_EQ(-1, manager.GetCustomersLost(1, 1));
    EXPECT_TRUE(manager.GetScreenEquipment(-1).empty());
    EXPECT_TRUE(manager.GetSaveSlotCaptions().empty());
    EXPECT_FALSE(manager.HasSaveSlot(0));
}

TEST(PlayerManager, SelectingMarksTheLatestRecipesAndMoviesMatchAnyCase)
{
    RecordingHost host;
    PlayerManager manager;
    manager.CreatePlayer(L"Ann");
    manager.SetCurrentLocationId(1);
    manager.SetSublevelResult(1, 2, 0, 0, false, 0);
    manager.AddBoughtRecipe(L"pie");
    manager.AddOpenedMovie(L"intro", L"day1");
    manager.CreatePlayer(L"Bob");
    ASSERT_TRUE(manager.SelectPlayerAt(0));
    EXPECT_EQ(std::vector<std::wstring>{L"pie"}, host.marked);
    EXPECT_TRUE(manager.IsMovieOpened(L"INTRO", L"Day1"));
}

// Records the commands the manager queues for the dialogs.
class DialogCommands : public CommandHandler
{
public:
    void OnCommand(const std::wstring& name, const std::wstring& args) override { seen.push_back(name + L"(" + args + L")"); }
    std::vector<std::wstring> seen;
};

TEST(PlayerManager, DialogCommands)
{
    RecordingHost host;
    DialogCommands dialogs;
    CommandListener& listener = GetCommandListener();
    listener.RegisterCommand(L"show_dlg", &dialogs);
    listener.RegisterCommand(L"dlg_efx", &dialogs);
    PlayerManager manager;
    manager.CreatePlayer(L"Ann");
    manager.OnCommand(L"check_no_players", L""); // also with profiles
    host.visible[L"HelpDialog"] = true;
    manager.OnCommand(L"show_help", L"");
    manager.OnCommand(L"show_credits", L"");
    manager.OnCommand(L"focus_player_dialog", L"");
    listener.Update();
    listener.UnregisterHandler(&dialogs);
    EXPECT_EQ((std::vector<std::wstring>{L"show_dlg(CreatePlayer)", L"dlg_efx(CreditsDialog,show,_,alpha,6)"}),
        dialogs.seen);
    EXPECT_EQ(std::vector<std::wstring>{L"CreatePlayer/PlayerName"}, host.focused);
}

class CaptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::ofstream(scratch.path / "Levels.xml") << "<Levels><Level name=\"Bakery\" id=\"1\" folder=\"none\"/></Levels>";
        GetLevelManager()->SetDefinitionsPath((scratch.path / "Levels.xml").wstring());
        GetLevelManager()->LoadLevels();
        host.texts[L"ID_TEXT__BAKERY_DESCRIPTION"] = L"^Align:Center^Bäckerei ☕";
        host.texts[L"ID_TEXT__SAVESLOTS_DAY"] = L"Day";
        host.texts[L"ID_TEXT__SAVESLOTS_POINTS"] = L"Points";
        host.texts[L"ID_TEXT__SAVESLOTS_CASH"] = L"Cash";
        host.texts[L"ID_TEXT__SAVESLOT_TEMPLATE"] = L"$LOCATION | $day | $points | $cash $cash";
    }

    ScratchFolder scratch{"captions"};
    RecordingHost host;
};

TEST_F(CaptionTest, ShowsTheLastPlayedDayAndTheLocationMoney)
{
    Player player(L"Ann");
    player.SetSublevelResult(1, 2, 150, 12, false, 0);
    player.SetCurrentLocationId(1);
    player.SetCurrentSublevelId(3);
    player.StoreToSlot(0);
    player.SetCurrentSublevelId(1);
    player.StoreToSlot(1);
    player.SetCurrentLocationId(2);
    player.StoreToSlot(2);

    auto captions = player.GetSaveSlotCaptions();
    ASSERT_EQ(2u, captions.size()); // slot 2 has no record of its location
    EXPECT_EQ(L"Bäckerei ☕ | Day 2 | Points 12 | Cash $150.00 $cash", captions[0]);
    EXPECT_EQ(L"Bäckerei ☕ | Day 1 | Points 12 | Cash $150.00 $cash", captions[1]);
    EXPECT_EQ((std::pair<int32_t, std::wstring>(0, L"")), player.GetSaveSlotCaption(7));
    EXPECT_EQ(L"^Align:Center^Bäckerei ☕, Day 2, Points 12, Cash $150.00", player.GetSlotCaptionPlain(1, 2));
    EXPECT_EQ(L"", player.GetSlotCaption(1, 3, L"ID_TEXT__SAVESLOT_TEMPLATE"));
    // Points written whole, as the town map writes them.
    player.SetSublevelResult(1, 2, 150, 123.75f, false, 0);
    EXPECT_EQ(L"^Align:Center^Bäckerei ☕, Day 2, Points 123, Cash $150.00", player.GetSlotCaptionPlain(1, 2));
}

} // namespace
} // namespace Brio
