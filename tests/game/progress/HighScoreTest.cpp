// High scores: the career table's order, ties and cap, the period filter on a fixed
// clock across month and year ends, the saved form, and the dialog's pages and rows.

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/graphics/Font.h"
#include "game/progress/HSDB.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUILabel.h"
#include "tests/game/progress/ProgressScene.h"

namespace Brio {
namespace {

// Every letter 6 pixels wide, "." as wide as asked.
class FixedFont : public Font
{
public:
    explicit FixedFont(int dot) : dot(dot) { mHeight = mAscent = 10; }
    int CharWidth(wchar_t c) override { return c == L'.' ? dot : 6; }
    int StringWidth(const std::wstring& text) override
    {
        int width = 0;
        for (wchar_t c : text)
            width += CharWidth(c);
        return width;
    }
    std::unique_ptr<Font> Duplicate() override { return std::make_unique<FixedFont>(*this); }
    int dot;
};

class HighScoreTest : public ProgressScene
{
protected:
    HighScoreTest()
    {
        hsdb.ClearLocalTables();
        hsdb.ClearGlobalTables();
        hsdb.currentPage = 0;
        hsdb.selectedPeriod = 4;
        hsdb.selectedScope = 2;
        SetToday({2026, 5, 1});
    }
    ~HighScoreTest() override
    {
        hsdb.ClearLocalTables();
        hsdb.SetClock(nullptr);
    }
    void SetToday(LocalDay day)
    {
        today = day;
        hsdb.SetClock([this] { return today; });
    }
    void Run(const std::wstring& command) { GetCommandListener().ExecuteCommands(command); }
    std::wstring Order(const ScoreTable& table)
    {
        std::wstring text;
        for (const auto& entry : table)
            text += entry->playerName + std::to_wstring(entry->scores) + L"@" + std::to_wstring(entry->pos) + L" ";
        return text;
    }

    HSDB& hsdb = *GetHSDB();
    LocalDay today;
};

TEST_F(HighScoreTest, NewScoresGoAboveTheirTiesAndOnlyLocalCommandsFillTheCareerTable)
{
    Run(L"add_highscore(Ann,120,local);add_highscore(Bob,150,local);add_highscore(Cy,120,LOCAL)");
    EXPECT_EQ(L"Bob150@0 Cy120@1 Ann120@2 ", Order(hsdb.GetLocalTable(0)));
    EXPECT_EQ(1, hsdb.GetLocalTable(0)[0]->day);
    EXPECT_EQ(5, hsdb.GetLocalTable(0)[0]->month);
    EXPECT_EQ(2026, hsdb.GetLocalTable(0)[0]->year);

    Run(L"add_highscore(Dee,500,there);add_highscore(Eve,500);add_highscore(Flo,9,global)");
    EXPECT_EQ(3u, hsdb.GetLocalTable(0).size());
    EXPECT_EQ(0, hsdb.FindEntryIn(L"Flo", 9, 0, 1));
    EXPECT_TRUE(hsdb.GetScores(1, 0, 3).empty()) << "there is no global list to show";
    EXPECT_EQ(1, hsdb.FindEntryIn(L"Cy", 120, 0, 0));
    EXPECT_EQ(-1, hsdb.FindEntryIn(L"cy", 120, 0, 0));
    EXPECT_EQ(-1, hsdb.FindEntryIn(L"Cy", 120, 4, 0));
    EXPECT_TRUE(hsdb.GetLocalTable(7).empty());
    EXPECT_EQ(L"Cy120@1 Ann120@2 ", Order(HSDB::GetRange(hsdb.GetLocalTable(0), 9, 1)));

    Run(L"clear_highscores");
    EXPECT_TRUE(hsdb.GetLocalTable(0).empty());
}

TEST_F(HighScoreTest, TheTableKeepsItsBest99)
{
    for (int i = 0; i < 99; ++i)
        hsdb.AddScore(L"P" + std::to_wstring(i), 1000 + i, 0, 0);
    ASSERT_EQ(99u, hsdb.GetLocalTable(0).size());

    hsdb.AddScore(L"Low", 5, 0, 0);
    EXPECT_EQ(99u, hsdb.GetLocalTable(0).size());
    EXPECT_EQ(-1, HSDB::FindEntry(hsdb.GetLocalTable(0), L"Low", 5));

    hsdb.AddScore(L"High", 5000, 0, 0);
    EXPECT_EQ(99u, hsdb.GetLocalTable(0).size());
    EXPECT_EQ(L"High", hsdb.GetLocalTable(0).front()->playerName);
    EXPECT_EQ(-1, HSDB::FindEntry(hsdb.GetLocalTable(0), L"P0", 1000)) << "the old 99th entry is gone";
    EXPECT_EQ(1001, hsdb.GetLocalTable(0).back()->scores);
}

TEST(HighScoreSort, InPlaceSortOrdersAndPlacesLikeTheStableSort)
{
    auto table = [] {
        ScoreTable entries;
        int32_t scores[] = {120, 150, 120, 90, 150, 300};
        for (int i = 0; i < 6; ++i) {
            auto entry = std::make_shared<HighScoreData>();
            entry->playerName = std::wstring(1, static_cast<wchar_t>(L'a' + i));
            entry->scores = scores[i];
            entry->pos = 42; // stale from an earlier sort
            entries.push_back(entry);
        }
        return entries;
    };
    auto text = [](const ScoreTable& entries) {
        std::wstring out;
        for (const auto& entry : entries)
            out += entry->playerName + std::to_wstring(entry->scores) + L"@" + std::to_wstring(entry->pos) + L" ";
        return out;
    };
    ScoreTable stable = table(), inPlace = table();
    HSDB::SortTable(stable);
    HSDB::SortTableInPlace(inPlace);
    EXPECT_EQ(L"f300@0 b150@1 e150@2 a120@3 c120@4 d90@5 ", text(stable));
    EXPECT_EQ(text(stable), text(inPlace));
}

TEST_F(HighScoreTest, PeriodsCountRealCalendarDaysAndLeaveFutureDatesOut)
{
    const struct
    {
        LocalDay today;
        LocalDay entry;
        bool day, twoWeeks, month;
    } cases[] = {
        {{2026, 5, 1}, {2026, 5, 1}, true, true, true},
        {{2027, 1, 1}, {2026, 12, 31}, true, true, true}, // across the year's end
        {{2027, 1, 1}, {2026, 12, 30}, false, true, true},
        {{2026, 5, 1}, {2026, 4, 30}, true, true, true}, // a 30-day month
        {{2026, 4, 1}, {2026, 3, 31}, true, true, true},
        {{2026, 3, 1}, {2026, 2, 28}, true, true, true},
        {{2028, 3, 1}, {2028, 2, 28}, false, true, true}, // the leap day lies between
        {{2026, 5, 1}, {2026, 4, 18}, false, true, true}, // 13 days
        {{2026, 5, 1}, {2026, 4, 17}, false, false, true},
        {{2026, 5, 1}, {2026, 3, 1}, false, false, true}, // 61 days
        {{2026, 5, 1}, {2026, 2, 28}, false, false, false},
        {{2026, 5, 1}, {2026, 5, 2}, false, false, false}, // tomorrow
        {{2026, 12, 31}, {2027, 1, 1}, false, false, false},
        {{2026, 5, 1}, {0, 5, 1}, false, false, false}, // a saved entry without a year
        {{2026, 5, 1}, {2026, 13, 1}, false, false, false},
        {{2026, 5, 1}, {2026, 2, 30}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry.year) + "-" + std::to_string(c.entry.month) + "-" +
            std::to_string(c.entry.day) + " seen on " + std::to_string(c.today.year) + "-" +
            std::to_string(c.today.month) + "-" + std::to_string(c.today.day));
        SetToday(c.today);
        auto entry = std::make_shared<HighScoreData>();
        entry->year = c.entry.year;
        entry->month = c.entry.month;
        entry->day = c.entry.day;
        const ScoreTable table{entry};
        EXPECT_EQ(c.day, hsdb.FilterByPeriod(table, HSDB::kDay).size() == 1);
        EXPECT_EQ(c.twoWeeks, hsdb.FilterByPeriod(table, HSDB::kTwoWeeks).size() == 1);
        EXPECT_EQ(c.month, hsdb.FilterByPeriod(table, HSDB::kMonth).size() == 1);
        for (int all : {3, 4, -1})
            EXPECT_EQ(1u, hsdb.FilterByPeriod(table, all).size());
    }
}

TEST_F(HighScoreTest, TheCareerTableIsSavedAndReadWholeAndSorted)
{
    std::string text = "<HighScores><CareerMode>";
    for (int i = 0; i < 150; ++i)
        text += "<Score playerName=\"P" + std::to_string(i) + "\" scores=\"" + std::to_string(i % 7) +
            "\" day=\"1\" month=\"5\" year=\"2026\" pos=\"77\"/>";
    text += "<Score playerName=\"Zo\xC3\xAB\" scores=\"9\"/></CareerMode></HighScores>";
    TiXmlDocument document;
    document.Parse(text.c_str());
    ASSERT_TRUE(hsdb.ReadCareerMode(*document.RootElement()));
    const ScoreTable& table = hsdb.GetLocalTable(0);
    ASSERT_EQ(151u, table.size()) << "reading does not cut the table";
    EXPECT_EQ(L"Zo\u00EB9@0 ", Order(HSDB::GetRange(table, 0, 1)));
    EXPECT_EQ(0, table[0]->year);
    EXPECT_EQ(L"P66@1 P136@2 ", Order(HSDB::GetRange(table, 1, 3))) << "equal scores keep the file's order";
    EXPECT_EQ(150u, hsdb.GetScores(0, 0, HSDB::kDay).size()) << "the entry without a date is in no period";

    TiXmlElement written("HighScores");
    ASSERT_TRUE(hsdb.WriteCareerMode(written));
    hsdb.ClearLocalTables();
    TiXmlDocument other;
    other.Parse("<HighScores><Other/></HighScores>");
    hsdb.ReadCareerMode(*other.RootElement());
    EXPECT_TRUE(hsdb.GetLocalTable(0).empty()) << "no CareerMode, nothing changed";
    hsdb.ReadCareerMode(written);
    EXPECT_EQ(151u, hsdb.GetLocalTable(0).size());
    EXPECT_EQ(L"Zo\u00EB", hsdb.GetLocalTable(0)[0]->playerName);
}

TEST_F(HighScoreTest, CertificatesAreKeptByIdWithADefaultForAnyOther)
{
    Write("certs.xml", "<Certificates><ScoreData id=\"2\" gameID=\"7\" count=\"3\" gameFolder=\"g\" "
                       "companyName=\"c\" certificate=\"x\" login=\"l\" password=\"p\"/><Other id=\"3\"/></Certificates>");
    EXPECT_FALSE(hsdb.LoadCertificates(L"nothing.xml"));
    EXPECT_TRUE(hsdb.LoadCertificates(L"certs.xml"));
    EXPECT_EQ(7, hsdb.GetCertificate(2)->gameID);
    EXPECT_EQ(L"p", hsdb.GetCertificate(2)->password);
    EXPECT_EQ(2055, hsdb.GetCertificate(3)->gameID);
    EXPECT_EQ(100, hsdb.GetCertificate(3)->count);
    EXPECT_TRUE(hsdb.GetCertificate(3)->login.empty());
}

const char* const kDialogXml = R"xml(<Dialogs><HighScoreDialog rect="0 0 400 400">
  <Label name="hspos_0" offset="0 0"><Width>120</Width><Height>10</Height></Label>
  <Label name="hspos_1" offset="0 10"><Width>120</Width><Height>10</Height></Label>
  <Label name="hspos_2" offset="0 20"><Width>120</Width><Height>10</Height></Label>
  <Label name="hspos_3" offset="0 30"><Width>120</Width><Height>10</Height></Label>
  <Label name="hspos_4" offset="0 40"><Width>120</Width><Height>10</Height></Label>
  <Label name="hspos_5" offset="0 50"><Width>120</Width><Height>10</Height></Label>
  <Label name="hspos_6" offset="0 60"><Width>120</Width><Height>10</Height></Label>
  <Label name="hspos_7" offset="0 70"><Width>120</Width><Height>10</Height></Label>
  <Label name="hspos_8" offset="0 80"><Width>60</Width><Height>10</Height></Label>
  <Label name="hspos_9" offset="0 90"><Width>120</Width><Height>10</Height></Label>
  <BtnSelected name="button_global" offset="0 300"><Width>40</Width><Height>20</Height></BtnSelected>
  <BtnSelected name="button_local" offset="50 300"><Width>40</Width><Height>20</Height></BtnSelected>
  <BtnSelected name="button_daily" offset="100 300"><Width>40</Width><Height>20</Height></BtnSelected>
  <BtnSelected name="button_moutly" offset="150 300"><Width>40</Width><Height>20</Height></BtnSelected>
  <BtnSelected name="button_all" offset="200 300"><Width>40</Width><Height>20</Height></BtnSelected>
  <BtnSelected name="button_next" offset="250 300"><Width>40</Width><Height>20</Height></BtnSelected>
  <BtnSelected name="button_prev" offset="300 300"><Width>40</Width><Height>20</Height></BtnSelected>
</HighScoreDialog></Dialogs>)xml";

class HighScoreDialogTest : public HighScoreTest
{
protected:
    HighScoreDialogTest()
    {
        TiXmlDocument document;
        document.Parse(kDialogXml);
        dialog = dialogs.CreateDialogFromElement(document.RootElement(), L"HighScoreDialog", L"HighScoreDialog");
        FixedFont font(2), noDot(0);
        for (int i = 0; i < 10; ++i)
            if (i != 9)
                Label(i)->SetFont(i == 7 ? static_cast<Font*>(&noDot) : &font);
    }
    GUILabel* Label(int row) { return ControlContainer::FindGUILabel(dialog, L"hspos_" + std::to_wstring(row)); }
    std::wstring Row(int row) { return WTrim(Label(row)->GetText()); }
    Widget* Button(const wchar_t* name) { return dialog->GetControlByName(name)->mWidget.get(); }
    bool Selected(const wchar_t* name) { return static_cast<GUIBtnSelect*>(Button(name))->mSelected; }

    GUIDialog* dialog = nullptr;
};

TEST_F(HighScoreDialogTest, TenRowsAPageWithDotsBetweenNameAndScore)
{
    for (int i = 0; i < 11; ++i)
        Run(L"add_highscore(P" + std::to_wstring(i) + L"," + std::to_wstring(100 + i) + L",local)");

    Run(L"show_high_score_dialog");
    EXPECT_EQ(std::vector<std::wstring>{L"HighScoreDialog"}, Shown());
    // "1. P10" and "110" are 50 pixels of the 120; 35 dots of 2 fill the rest.
    EXPECT_EQ(L"1. P10" + std::wstring(35, L'.') + L"110", Row(0));
    EXPECT_EQ(L"2. P9" + std::wstring(38, L'.') + L"109", Row(1));
    EXPECT_EQ(L"8. P3103", Row(7)) << "a \".\" without width draws no dots";
    EXPECT_EQ(L"9. P2" + std::wstring(8, L'.') + L"102", Row(8));
    EXPECT_EQ(L"", Row(9)) << "a label without a font shows nothing";
    EXPECT_TRUE(Button(L"button_next")->mVisible);
    EXPECT_FALSE(Button(L"button_prev")->mVisible);
    for (const wchar_t* hidden : {L"button_global", L"button_local", L"button_daily", L"button_moutly", L"button_all"})
        EXPECT_FALSE(Button(hidden)->mVisible) << testing::PrintToString(std::wstring(hidden));
    EXPECT_TRUE(Selected(L"button_local"));
    EXPECT_TRUE(Selected(L"button_all"));

    Run(L"show_next_hs_page");
    EXPECT_EQ(1, hsdb.currentPage);
    EXPECT_EQ(L"11. P0" + std::wstring(35, L'.') + L"100", Row(0));
    EXPECT_EQ(L"", Row(1));
    EXPECT_FALSE(Button(L"button_next")->mVisible);
    EXPECT_TRUE(Button(L"button_prev")->mVisible);
    Run(L"show_next_hs_page");
    EXPECT_EQ(0, hsdb.currentPage) << "a page past the last entry is the first again";

    Run(L"show_prev_hs_page");
    EXPECT_EQ(0, hsdb.currentPage);
    EXPECT_EQ(L"1. P10" + std::wstring(35, L'.') + L"110", Row(0));

    // A name too long for the row gets no dots.
    Run(L"add_highscore(AVeryLongNameIndeed,999,local);set_high_scores_all");
    EXPECT_EQ(L"1. AVeryLongNameIndeed999", Row(0));
}

TEST_F(HighScoreDialogTest, TheDialogCommandsAreServedApartFromTheOthers)
{
    EXPECT_FALSE(hsdb.OnDialogCommand(CommandArgs(L"add_highscore", L"Ann,5,local")));
    EXPECT_TRUE(hsdb.GetLocalTable(0).empty());
    EXPECT_FALSE(hsdb.OnDialogCommand(CommandArgs(L"report_score", L"Ann,5")));

    for (int i = 0; i < 11; ++i)
        hsdb.AddScore(L"P" + std::to_wstring(i), 100 + i, 0, 0);
    EXPECT_TRUE(hsdb.OnDialogCommand(CommandArgs(L"show_high_score_dialog", L"")));
    EXPECT_EQ(std::vector<std::wstring>{L"HighScoreDialog"}, Shown());
    EXPECT_TRUE(hsdb.OnDialogCommand(CommandArgs(L"show_next_hs_page", L"")));
    EXPECT_EQ(1, hsdb.currentPage);
    EXPECT_TRUE(hsdb.OnDialogCommand(CommandArgs(L"set_high_scores_mountly", L"")));
    EXPECT_EQ(0, hsdb.currentPage);
    EXPECT_EQ(HSDB::kMonth, hsdb.selectedPeriod);
}

TEST_F(HighScoreDialogTest, PlaceNumbersStayThoseOfTheWholeTableUnderAPeriod)
{
    // Before the dialog was ever opened there is no scope: nothing to list.
    hsdb.AddScore(L"Old", 50, 0, 0);
    Run(L"set_high_scores_daily");
    EXPECT_EQ(L"", Row(0));

    hsdb.ClearLocalTables();
    const LocalDay dates[] = {{2026, 3, 31}, {2026, 5, 1}, {2026, 4, 11}, {2026, 4, 11}, {2026, 4, 30},
        {2026, 3, 31}, {2026, 3, 31}, {2026, 3, 31}, {2026, 5, 1}};
    for (int i = 0; i < 9; ++i) {
        SetToday(dates[i]);
        Run(L"add_highscore(E" + std::to_wstring(i) + L"," + std::to_wstring(900 - i) + L",local)");
    }
    SetToday({2026, 5, 1});
    Run(L"show_high_score_dialog;set_high_scores_daily");
    EXPECT_TRUE(Selected(L"button_daily"));
    EXPECT_FALSE(Selected(L"button_all"));
    EXPECT_EQ(L"2. E1", Row(0).substr(0, 5));
    EXPECT_EQ(L"5. E4", Row(1).substr(0, 5));
    EXPECT_EQ(L"9. E8", Row(2).substr(0, 5));
    EXPECT_EQ(L"", Row(3));

    Run(L"set_high_scores_mountly");
    EXPECT_EQ(L"9. E8", Row(8).substr(0, 5));
    Run(L"set_high_scores_local");
    EXPECT_TRUE(Selected(L"button_all"));
    EXPECT_FALSE(Button(L"button_daily")->mVisible);
}

} // namespace
} // namespace Brio
