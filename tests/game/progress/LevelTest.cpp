// The level catalogue: definition file, day files, their faults, and the manager's
// selection and queries.

#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "tests/game/progress/RecordingHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Brio {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class LevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::path bakery = scratch.path / "Bakery";
        Write(bakery / "day1.xml",
            "<Sublevel id=\"1\" name=\"Monday\" time=\"90\" goal=\"100\" supergoal=\"150.5\">"
            "<MovieIntro>town</MovieIntro><MovieOutro>town, end</MovieOutro>"
            "<BrokenEquipment>  </BrokenEquipment>"
            "<Customer name=\"granny\"/><Customer name=\"kid\"/>"
            "<AutoBuyEquipment><Oven workspot=\"2\"/><Tray/></AutoBuyEquipment></Sublevel>");
        Write(bakery / "day2.xml",
            "<Sublevel id=\"2\" name=\"Tuesday\" maxCustomerCount=\"6\"><DailySpecial goal=\"3\" orderPrice=\"1.5\"/>"
            "<BrokenEquipment>oven1; tray2,,mixer3.</BrokenEquipment>"
            "<SublevelCustomize><Music>happy</Music><Empty/></SublevelCustomize></Sublevel>");
        Write(bakery / "day5_replaced.xml", "<Sublevel id=\"5\" name=\"Friday again\"/>");
        Write(bakery / "day5.xml", "<Sublevel id=\"5\" name=\"Friday\"/>");
        Write(bakery / "noname.xml", "<Sublevel id=\"3\"/>");
        Write(bakery / "wrongroot.xml", "<Levels id=\"4\" name=\"x\"/>");
        Write(bakery / "rejected.xml", "<Sublevel id=\"6\" name=\"Sat\"><Customer/></Sublevel>");
        Write(bakery / "broken.xml", "<Sublevel id=\"7\"");
        Write(bakery / "notes.txt", "<Sublevel id=\"8\" name=\"Not a day file\"/>");
        // Level folders are data paths, relative to the data folder (the working one);
        // one that leaves it is skipped as one without a folder is.
        Write(scratch.path / "Defs.xml",
            "<Levels><Level name=\"Bakery\" id=\"1\" folder=\"Bakery\" shop=\"BakeryShop\"/>"
            "<Level name=\"Nofolder\" id=\"2\"/>"
            "<Level name=\"Empty\" id=\"3\" folder=\"none\"/>"
            "<Level name=\"Outside\" id=\"4\" folder=\"Bakery\\..\\..\\levels\"/></Levels>");
        previous = fs::current_path();
        fs::current_path(scratch.path);
        levels.SetDefinitionsPath((scratch.path / "Defs.xml").wstring());
        ASSERT_TRUE(levels.LoadLevels());
    }

    void TearDown() override { fs::current_path(previous); }

    ScratchFolder scratch{"levels"};
    fs::path previous;
    RecordingHost host;
    LevelManager levels;
};

TEST_F(LevelTest, DayFilesAndTheirFaults)
{
    ASSERT_EQ(2u, levels.GetLevels().size());
    const Level& bakery = *levels.GetLevels().at(1);
    std::vector<int32_t> ids;
    for (const auto& entry : bakery.GetSublevels())
        ids.push_back(entry.first);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 5}), ids);

    const Sublevel& monday = *bakery.GetSublevel(1);
    EXPECT_EQ(90, monday.GetTime());
    EXPECT_FLOAT_EQ(150.5f, monday.GetSuperGoal());
    EXPECT_EQ(4, monday.GetMaxCustomerCount());
    EXPECT_EQ(L"town", monday.GetMovieIntro().folder);
    EXPECT_EQ(L"NULL", monday.GetMovieIntro().movie);
    EXPECT_EQ(L"end", monday.GetMovieOutro().movie);
    EXPECT_TRUE(monday.GetMovieShop().folder.empty() && monday.GetMovieShop().movie.empty());
    EXPECT_TRUE(monday.GetBrokenEquipment().empty());
    ASSERT_EQ(2u, monday.GetCustomers().size());
    EXPECT_EQ("kid", monday.GetCustomers()[1]->name);
    EXPECT_EQ((std::map<int32_t, std::wstring>{{2, L"Oven"}}), monday.GetAutoBuyEquipment());

    EXPECT_EQ(L"Friday again", bakery.GetSublevel(5)->GetName()); // the later name of two files with id 5
    EXPECT_EQ(nullptr, bakery.GetSublevel(3));
    EXPECT_EQ(2, bakery.GetFirstBreakingSublevelId());
}

// Numbers no day can be played with are refused, the message naming the element.
TEST_F(LevelTest, ADayWithGoalsTimesOrCountsOutOfRangeIsRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<Sublevel id='1' name='d' goal='nan'/>", "\"Sublevel\" has a \"goal\""},
        {"<Sublevel id='1' name='d' supergoal='inf'/>", "\"Sublevel\" has a \"supergoal\""},
        {"<Sublevel id='1' name='d' goal='-3'/>", "\"Sublevel\" has a \"goal\""},
        {"<Sublevel id='1' name='d' goal='1e39'/>", "\"Sublevel\" has a \"goal\""},
        {"<Sublevel id='1' name='d' time='-1'/>", "\"Sublevel\" has a \"time\""},
        {"<Sublevel id='1' name='d' maxCustomerCount='-2'/>", "\"maxCustomerCount\""},
        {"<Sublevel id='1' name='d'><DailySpecial goal='NaN'/></Sublevel>", "\"DailySpecial\" has a \"goal\""},
        {"<Sublevel id='1' name='d'><DailySpecial goal='2' orderPrice='-1'/></Sublevel>", "\"orderPrice\""},
        {"<Sublevel id='1' name='d' time='180' goal='6' supergoal='10' maxCustomerCount='4'>"
         "<DailySpecial goal='3' orderPrice='12.5'/></Sublevel>", ""},
    };
    for (const auto& [xml, named] : cases) {
        SCOPED_TRACE(xml);
        TiXmlDocument document;
        document.Parse(xml);
        Sublevel day;
        std::string error;
        EXPECT_EQ(*named == '\0', day.Parse(document.RootElement(), &error)) << error;
        EXPECT_NE(std::string::npos, error.find(named)) << error;
    }
}

TEST_F(LevelTest, DailySpecialBreakdownsAndCustomize)
{
    fs::path file = scratch.path / "Bakery" / "day2.xml";
    Sublevel day;
    ASSERT_TRUE(day.LoadFromFile(file.wstring()));
    EXPECT_TRUE(day.HasDailySpecial());
    EXPECT_FLOAT_EQ(3, day.GetDailySpecialSuperGoal());
    EXPECT_FLOAT_EQ(1.5f, day.GetDailySpecialOrderPrice());
    EXPECT_EQ(6, day.GetMaxCustomerCount());
    EXPECT_EQ((std::vector<std::wstring>{L"oven1", L"tray2", L"mixer3"}), day.GetBrokenEquipment());
    EXPECT_EQ((std::map<std::wstring, std::wstring>{{L"Music", L"happy"}}), day.GetCustomize());
}

TEST_F(LevelTest, ABreakTimeOutOfRangeLeavesTheDayWithoutBreaks)
{
    const struct
    {
        const char* breakTime;
        int seconds, charges;
    } cases[] = {
        {"<BreakTime seconds='20' charges='2'/>", 20, 2},
        {"", 0, 0},
        {"<BreakTime seconds='20'/>", 0, 0},
        {"<BreakTime seconds='0' charges='2'/>", 0, 0},
        {"<BreakTime seconds='-5' charges='2'/>", 0, 0},
        {"<BreakTime seconds='20' charges='10'/>", 0, 0},
        {"<BreakTime seconds='3601' charges='1'/>", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breakTime);
        TiXmlDocument document;
        document.Parse((std::string("<Sublevel id='1' name='d'>") + c.breakTime + "</Sublevel>").c_str());
        Sublevel day;
        EXPECT_TRUE(day.Parse(document.RootElement())) << "a faulty break refuses no day";
        EXPECT_EQ(c.seconds, day.GetBreakSeconds());
        EXPECT_EQ(c.charges, day.GetBreakCharges());
    }
}

TEST_F(LevelTest, NextSublevelWalksTheIdsInOrder)
{
    Level& bakery = *levels.GetLevels().at(1);
    EXPECT_EQ(Level::kNoCurrentSublevel, bakery.NextSublevel());
    ASSERT_TRUE(bakery.SetCurrentSublevel(2));
    EXPECT_EQ(Level::kMoved, bakery.NextSublevel());
    EXPECT_EQ(5, bakery.GetCurrentSublevel()->GetId());
    EXPECT_EQ(Level::kAtLastSublevel, bakery.NextSublevel());
    EXPECT_EQ(5, bakery.GetCurrentSublevel()->GetId());
    EXPECT_FALSE(bakery.SetCurrentSublevel(3));
    EXPECT_EQ(Level::kNoSublevels, levels.GetLevels().at(3)->SelectFirstSublevel());
}

TEST_F(LevelTest, ManagerSelectionAndQueries)
{
    EXPECT_EQ(1, levels.GetLevelIdByName(L"bakery"));
    EXPECT_EQ(L"BakeryShop", levels.GetShopByLevelName(L"BAKERY"));
    EXPECT_EQ(3, levels.GetSublevelCountByName(L"Bakery"));
    EXPECT_EQ(2, levels.GetFirstBreakingSublevelId(1));
    EXPECT_EQ(-1, levels.GetCurrentLevelId());
    EXPECT_FALSE(levels.StoreCurrentInPlayer());

    EXPECT_FALSE(levels.SetCurrentLevel(3)); // current, but without days
    EXPECT_EQ(3, levels.GetCurrentLevelId());
    EXPECT_FALSE(levels.SetCurrentLevelAndSublevel(1, 4));
    EXPECT_EQ(1, levels.GetCurrentSublevelId());
    ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, 2));
    EXPECT_TRUE(levels.HasDailySpecial());
    EXPECT_EQ((std::map<int32_t, std::wstring>{}), levels.GetAutoBuyEquipment(-1, -1));
    EXPECT_EQ(1u, levels.GetAutoBuyEquipment(1, 1).size());
    EXPECT_TRUE(levels.GetAutoBuyEquipment(9, 1).empty());

    PlayerManager* players = GetPlayerManager();
    players->CreatePlayer(L"LevelTester");
    ASSERT_TRUE(levels.StoreCurrentInPlayer());
    EXPECT_EQ(1, players->GetCurrentLocationId());
    EXPECT_EQ(2, players->GetCurrentSublevelId());
    players->SetCurrentSublevelId(5);
    EXPECT_TRUE(levels.SelectPlayersSublevel());
    EXPECT_EQ(5, levels.GetCurrentSublevelId());
    // Taking a day as the player's, or taking the player's day, books its purchases.
    ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, 1));
    ASSERT_TRUE(levels.StoreCurrentInPlayer());
    EXPECT_EQ(L"Oven", players->GetScreenEquipment(1).at(2));
    ASSERT_TRUE(players->RemoveSublevelResult(1, 1)); // a restart gives the day back
    EXPECT_TRUE(players->GetScreenEquipment(1).empty());
    EXPECT_TRUE(levels.SelectPlayersSublevel());
    EXPECT_EQ(L"Oven", players->GetScreenEquipment(1).at(2));
    players->DeleteCurrentPlayer();

    levels.OnCommand(L"load_levels", L"");
    EXPECT_EQ(nullptr, levels.GetCurrentLevel());
}

TEST_F(LevelTest, BadDefinitionFiles)
{
    for (const char* text : {"<Sublevel id=\"1\" name=\"x\"/>", "", "<Levels><Level"}) {
        SCOPED_TRACE(text);
        Write(scratch.path / "Defs.xml", text);
        EXPECT_FALSE(levels.LoadLevels());
        EXPECT_TRUE(levels.GetLevels().empty());
    }
    // A level without a name, or with an empty one, is left out.
    Write(scratch.path / "Defs.xml", "<Levels><Level name=\"\" id=\"4\" folder=\"x\"/><Level id=\"5\" folder=\"x\"/></Levels>");
    levels.LoadLevels();
    EXPECT_TRUE(levels.GetLevels().empty());
}

TEST(DemoLevels, TheShippedCatalogueLoads)
{
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(BRIO_SOURCE_DIR);
    RecordingHost host;
    LevelManager levels;
    bool loaded = levels.LoadLevels();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(3, levels.GetSublevelCountByName(L"Bakery"));
    ASSERT_TRUE(levels.SetCurrentLevelAndSublevel(1, 2));
    EXPECT_TRUE(levels.HasDailySpecial());
    EXPECT_EQ(4u, levels.GetCurrentSublevel()->GetCustomers().size());
    EXPECT_EQ(3, levels.GetFirstBreakingSublevelId(1));
    EXPECT_EQ(L"Oven2", levels.GetAutoBuyEquipment(1, 3).at(21));
}

} // namespace
} // namespace Brio
