// The trophies a won day earns: the names tried for a middle and a last day, points
// and lost customers, replays, and trophies the player owns already.

#include "game/progress/DayTrophies.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/TrophyManager.h"
#include "libCore/Xml/XmlDocument.h"
#include "tests/game/progress/RecordingHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Brio {
namespace {

namespace fs = std::filesystem;

struct DayResult
{
    int32_t level, day;
    float money, points;
    bool superStar;
    int32_t lost;
};

class DayTrophiesTest : public ::testing::Test
{
protected:
    DayTrophiesTest()
    {
        std::string defs = "<Levels>";
        for (const auto& level : {std::make_pair(std::string("Bakery"), 3), std::make_pair(std::string("Cafe"), 2)}) {
            const fs::path folder = scratch.path / level.first;
            fs::create_directories(folder);
            for (int d = 1; d <= level.second; ++d)
                std::ofstream(folder / ("day" + std::to_string(d) + ".xml"))
                    << "<Sublevel id=\"" << d << "\" name=\"d\" goal=\"10\"/>";
            defs += "<Level name=\"" + level.first + "\" id=\"" + std::to_string(level.first == "Bakery" ? 1 : 2) +
                "\" folder=\"" + level.first + "\"/>";
        }
        std::ofstream(scratch.path / "Defs.xml") << defs << "</Levels>";
        // Level folders lie in the data folder, the working one.
        previous = fs::current_path();
        fs::current_path(scratch.path);
        levels.SetDefinitionsPath((scratch.path / "Defs.xml").wstring());
        EXPECT_TRUE(levels.LoadLevels());

        TiXmlDocument catalogue;
        std::string text = "<Trophies>";
        int id = 1;
        for (const char* name : {"BAKERY_2_LEVELS_0_CUSTOMERS_LOST", "BAKERY_2_LEVELS_COMPLETED", "BAKERY_0_CUSTOMERS_LOST",
                 "BAKERY_3_LEVELS_COMPLETED", "bakery_4000_points_received", "BAKERY_FINISHED",
                 "BAKERY_FINISHED_SUPERSTAR", "ALL_FINISHED_SUPERSTAR", "STORY_MODE_COMPLEETED"})
            text += "<Trophy id=\"" + std::to_string(id++) + "\" awarded_for=\"" + name + "\"/>";
        catalogue.Parse((text + "</Trophies>").c_str());
        trophies.ReadCatalogue(catalogue, "test");
        players.CreatePlayer(L"Ann");
    }
    ~DayTrophiesTest() override
    {
        while (players.GetPlayerCount() > 0)
            players.DeletePlayer(players.GetPlayerAt(0)->GetName());
        trophies.Clear();
        fs::current_path(previous);
    }

    ScratchFolder scratch{"day-trophies"};
    fs::path previous;
    RecordingHost host;
    LevelManager& levels = *GetLevelManager();
    PlayerManager& players = *GetPlayerManager();
    TrophyManager& trophies = *GetTrophyManager();
};

TEST_F(DayTrophiesTest, NamesTriedForTheDayAndTheIdsTheyEarn)
{
    const DayResult bakeryDays[] = {{1, 1, 50, 1200, true, 0}, {1, 2, 50, 100, true, 0}};
    const DayResult cafeDone[] = {{2, 1, 50, 0, true, 0}, {2, 2, 40, 0, true, 0}};
    const struct
    {
        const char* name;
        int32_t day;
        std::vector<DayResult> results;
        DayOutcome outcome;
        std::vector<std::wstring> names;
        std::vector<int32_t> ids;
        bool highscoreDue;
    } cases[] = {
        {"a middle day without losses", 2, {bakeryDays[0]}, {true, false, false, L"Bakery", 300, 0},
            {L"BAKERY_2_LEVELS_0_CUSTOMERS_LOST", L"BAKERY_2_LEVELS_COMPLETED", L"BAKERY_1000_POINTS_RECEIVED"},
            {1, 2}, false},
        {"a lost day", 2, {bakeryDays[0]}, {false, false, false, L"Bakery", 300, 0}, {}, {}, false},
        {"the last day after a customer lost on day 1", 3, {{1, 1, 50, 4000, false, 1}, bakeryDays[1]},
            {true, false, false, L"Bakery", 400, 0},
            {L"BAKERY_3_LEVELS_COMPLETED", L"BAKERY_4000_POINTS_RECEIVED", L"BAKERY_FINISHED"}, {4, 5, 6}, false},
        {"points at an exact thousand", 2, {{1, 1, 50, 4000, false, 0}}, {true, false, false, L"Bakery", 1000, 2},
            {L"BAKERY_2_LEVELS_COMPLETED"}, {2}, false},
        {"points of 200000", 2, {{1, 1, 50, 199500, false, 0}}, {true, false, false, L"Bakery", 500.5f, 2},
            {L"BAKERY_2_LEVELS_COMPLETED"}, {2}, false},
        {"negative points", 2, {{1, 1, 50, -4000, false, 0}}, {true, false, false, L"Bakery", 500, 2},
            {L"BAKERY_2_LEVELS_COMPLETED"}, {2}, false},
        {"the whole story on super stars", 3, {bakeryDays[0], bakeryDays[1], cafeDone[0], cafeDone[1]},
            {true, true, false, L"Bakery", 0, 0},
            {L"BAKERY_0_CUSTOMERS_LOST", L"BAKERY_3_LEVELS_COMPLETED", L"BAKERY_1000_POINTS_RECEIVED",
                L"BAKERY_FINISHED", L"BAKERY_FINISHED_SUPERSTAR", L"ALL_FINISHED_SUPERSTAR", L"STORY_MODE_COMPLEETED",
                L"COLLECTORS_EDITION_FINISHED"},
            {3, 4, 6, 7, 8, 9}, true},
        // A replay counts the location finished from the stored days; a last stored day
        // that earned nothing does not count.
        {"a replayed middle day", 2,
            {bakeryDays[0], bakeryDays[1], {1, 3, 30, 0, false, 0}, cafeDone[0], {2, 2, 0, 0, false, 0}},
            {true, false, true, L"Bakery", 0, 0},
            {L"BAKERY_0_CUSTOMERS_LOST", L"BAKERY_2_LEVELS_COMPLETED", L"BAKERY_1000_POINTS_RECEIVED",
                L"BAKERY_FINISHED"},
            {3, 2, 6}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        players.GetCurrentPlayer()->ResetProgress();
        for (const DayResult& r : c.results)
            players.SetSublevelResult(r.level, r.day, r.money, r.points, r.superStar, r.lost);
        ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, c.day));
        const DayTrophies earned = EvaluateDayTrophies(c.outcome);
        EXPECT_EQ(c.names, earned.names);
        std::vector<int32_t> ids;
        for (const auto& entry : earned.ids)
            ids.push_back(entry.first);
        std::vector<int32_t> expected = c.ids;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, ids);
        EXPECT_EQ(c.highscoreDue, earned.highscoreDue);
    }
}

TEST_F(DayTrophiesTest, OwnedTrophiesAreNotEarnedAgain)
{
    players.SetSublevelResult(1, 1, 50, 1200, false, 0);
    players.SetOpenedTrophies({1});
    players.AddNewTrophy(2);
    ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, 2));
    EXPECT_TRUE(EvaluateDayTrophies({true, false, false, L"Bakery", 300, 0}).ids.empty());
}

} // namespace
} // namespace Brio
