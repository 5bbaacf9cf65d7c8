// What a screen hands to the player's progress: a day's trophies and town-map unlock,
// the high score entered once, the stored result and the replay set-up, over the real
// level, player, trophy and high-score managers in a private folder.
#include "game/screen/Screen.h"

#include "TutorialFiles.h"
#include "framework/app/commands/CommandListener.h"
#include "game/progress/HSDB.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/TrophyManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>

using namespace Brio;

namespace {

struct ProgressScreen : Screen
{
    ProgressScreen() : Screen(L"Bakery") {}
    void PlayScreenSound(const std::string&) override {}
    void StopScreenSound(const std::string&) override {}
    void EndDay(float earned)
    {
        SetGoals(100, 1000);
        EarnMoney(earned);
        CloseLevel();
    }
};

class ScreenProgress : public ::testing::Test
{
protected:
    ScreenProgress() : files("progress", "<Scenario/>")
    {
        files.Write("Defs.xml", "<Levels><Level name=\"Bakery\" id=\"1\" folder=\"Days\" shop=\"Shop\"/></Levels>");
        std::filesystem::create_directories(files.path / "Days");
        files.Write("Days/day1.xml", "<Sublevel id=\"1\" name=\"a\" goal=\"100\"/>");
        files.Write("Days/day2.xml", "<Sublevel id=\"2\" name=\"b\" goal=\"100\" unlock_town_object=\"mill\"/>");
        levels.SetDefinitionsPath(L"Defs.xml");
        EXPECT_TRUE(levels.LoadLevels());
        TiXmlDocument catalogue;
        std::string text = "<Trophies>";
        int id = 1;
        for (const char* name : {"BAKERY_1_LEVELS_0_CUSTOMERS_LOST", "BAKERY_1_LEVELS_COMPLETED",
                 "BAKERY_2_LEVELS_COMPLETED", "BAKERY_FINISHED", "STORY_MODE_COMPLEETED", "BAKERY_0_CUSTOMERS_LOST"})
            text += "<Trophy id=\"" + std::to_string(id++) + "\" awarded_for=\"" + name + "\"/>";
        catalogue.Parse((text + "</Trophies>").c_str());
        trophies.ReadCatalogue(catalogue, "test");
        NewPlayer(L"Ann");
        scores.ClearLocalTables();
    }
    ~ScreenProgress() override
    {
        DropPlayers();
        trophies.Clear();
        scores.ClearLocalTables();
        GetCommandListener().Update();
    }
    void DropPlayers()
    {
        while (players.GetPlayerCount() > 0)
            players.DeletePlayer(players.GetPlayerAt(0)->GetName());
    }
    void NewPlayer(const std::wstring& name)
    {
        DropPlayers();
        players.CreatePlayer(name);
        players.SelectPlayerByName(name);
        players.SetCurrentLocationId(1);
    }
    std::vector<int32_t> Notified() const
    {
        std::vector<int32_t> ids;
        for (const auto& entry : players.GetTrophyNotifies())
            ids.push_back(entry.first);
        return ids;
    }

    TutorialFiles files;
    LevelManager& levels = *GetLevelManager();
    PlayerManager& players = *GetPlayerManager();
    TrophyManager& trophies = *GetTrophyManager();
    HSDB& scores = *GetHSDB();
};

} // namespace

TEST_F(ScreenProgress, ADayHandsItsTrophiesAndUnlockToThePlayer)
{
    const struct
    {
        const char* what;
        int32_t day;
        float earned;
        bool replay;
        float referenceNet;
        bool found;
        std::vector<int32_t> ids;
        bool unlock;
        size_t highscores;
    } cases[] = {
        {"a won first day", 1, 200, false, 0, true, {1, 2}, false, 0},
        {"a lost first day", 1, 50, false, 0, false, {}, false, 0},
        {"the last day finishes the story", 2, 200, false, 0, true, {3, 4, 5, 6}, true, 1},
        {"a lost last day still announces the unlock", 2, 50, false, 0, false, {}, true, 0},
        {"a replay that does not beat the stored day", 2, 200, true, 300, false, {}, false, 0},
        {"a replay that beats it, over all locations", 2, 200, true, 150, true, {3}, false, 0},
    };
    for (const auto& c : cases) {
        NewPlayer(L"Ann");
        scores.ClearLocalTables();
        if (c.replay)
            players.SetSublevelResult(1, 1, 100, 100, false, 0);
        ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, c.day));
        ProgressScreen screen;
        screen.SelectCurrentLocation();
        LevelResult reference;
        reference.net = c.referenceNet;
        screen.SetReplay(c.replay, reference);
        screen.EndDay(c.earned);
        EXPECT_EQ(screen.CheckTrophiesEarned(), c.found) << c.what;
        EXPECT_EQ(Notified(), c.ids) << c.what;
        EXPECT_EQ(players.GetUnlockNotifies().count(L"mill"), c.unlock ? 1u : 0u) << c.what;
        EXPECT_EQ(scores.GetLocalTable(0).size(), c.highscores) << c.what;
    }
}

TEST_F(ScreenProgress, TheHighScoreIsEnteredOncePerScreen)
{
    const struct
    {
        const wchar_t* player;
        float points;
        int32_t entered;
    } cases[] = {{L"Ann, the baker", 1234.7f, 1234}, {L"Bob", -50.0f, 0}};
    for (const auto& c : cases) {
        NewPlayer(c.player);
        scores.ClearLocalTables();
        players.SetSublevelResult(1, 1, 10, c.points, false, 0);
        ProgressScreen screen;
        screen.AddHighscore();
        screen.AddHighscore();
        const ScoreTable& table = scores.GetLocalTable(0);
        ASSERT_EQ(table.size(), 1u) << "once, whatever the name holds";
        EXPECT_EQ(table.front()->playerName, c.player);
        EXPECT_EQ(table.front()->scores, c.entered);
    }
    DropPlayers();
    scores.ClearLocalTables();
    ProgressScreen nobody;
    nobody.AddHighscore();
    EXPECT_TRUE(scores.GetLocalTable(0).empty()) << "no player, no entry";
}

TEST_F(ScreenProgress, ReplaySetUpAndTheStoredResult)
{
    players.SetSublevelResult(1, 1, 150, 120, false, 0);
    players.SetCurrentSublevelId(2);
    ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, 1));
    for (const float net : {120.0f, 121.0f}) {
        ProgressScreen replay;
        replay.parameters = {L"Bakery", L"ReplayMode"};
        replay.SetupReplayMode();
        ASSERT_TRUE(replay.IsReplayMode());
        ASSERT_NE(replay.GetSublevel(), nullptr);
        EXPECT_EQ(replay.GetSublevel()->GetId(), 1) << "the level manager's day, not the player's";
        replay.EndDay(net);
        EXPECT_EQ(replay.IsGoalReached(), net > 120.0f) << "must beat the stored 120";
        replay.StoreLevelResult();
        float money = 0, points = 0;
        ASSERT_TRUE(players.GetSublevelResult(1, 1, money, points));
        EXPECT_FLOAT_EQ(money, net);
    }

    ProgressScreen day;
    day.parameters = {L"Bakery"};
    day.SetupReplayMode();
    EXPECT_FALSE(day.IsReplayMode());
    ASSERT_NE(day.GetSublevel(), nullptr);
    EXPECT_EQ(day.GetSublevel()->GetId(), 2) << "the player's own day";
    day.EndDay(180);
    day.StoreLevelResult();
    float money = 0, points = 0;
    ASSERT_TRUE(players.GetSublevelResult(1, 2, money, points));
    EXPECT_FLOAT_EQ(money, 180);
    EXPECT_FLOAT_EQ(points, 180);
}

TEST_F(ScreenProgress, AllLocationsAreFinishedOnceTheLastDayEarnedMoney)
{
    ProgressScreen screen;
    EXPECT_FALSE(screen.AreAllLocationsFinished()) << "nothing played";
    players.SetSublevelResult(1, 1, 120, 10, false, 0);
    EXPECT_FALSE(screen.AreAllLocationsFinished()) << "one of two days";
    players.SetSublevelResult(1, 2, 0, 0, false, 0);
    EXPECT_FALSE(screen.AreAllLocationsFinished()) << "the last day earned nothing";
    players.SetSublevelResult(1, 2, 80, 10, false, 0);
    EXPECT_TRUE(screen.AreAllLocationsFinished());
}


// The results dialog's "continue" on the story's last day: the day is stored before the
// score is entered, so the score holds the last day's points too.
TEST_F(ScreenProgress, TheLastDaysPointsAreInTheHighScore)
{
    struct StoringScreen : ProgressScreen
    {
        void OnDayEnded() override { StoreLevelResult(); }
    };
    players.SetSublevelResult(1, 1, 150, 150, false, 0);
    ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, 2));
    players.SetCurrentSublevelId(2);
    StoringScreen screen;
    screen.SelectCurrentLocation();
    screen.EndDay(200);
    screen.OnCommand(L"success_dialog", L"continue");
    const ScoreTable& table = scores.GetLocalTable(0);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0]->playerName, L"Ann");
    EXPECT_EQ(table[0]->scores, 350);
}

// The results' menu button of a replayed day: the baker goes on from the last day
// recorded at her location, whichever day was replayed.
TEST_F(ScreenProgress, TheMenuOfAReplayedDayPutsTheBakerOnHerLastRecordedDay)
{
    players.SetSublevelResult(1, 1, 150, 150, false, 0);
    players.SetSublevelResult(1, 2, 120, 120, false, 0);
    players.SetCurrentSublevelId(1);
    ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, 1));
    ProgressScreen screen;
    screen.SelectCurrentLocation();
    screen.SetReplay(true, LevelResult());
    screen.OnCommand(L"success_dialog", L"mainmenu");
    EXPECT_EQ(players.GetCurrentSublevelId(), 2);
}
