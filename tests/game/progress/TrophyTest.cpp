// Trophies: the catalogue and its look-ups, the "add_trophy" announcement with its
// template order and data formats, and the town-map unlock announcements.

#include "game/progress/TrophyManager.h"
#include "libCore/TextManager.h"
#include "platform/system/DebugOutput.h"
#include "libCore/controls/GUILabel.h"
#include "tests/game/progress/ProgressScene.h"
#include "tests/libCore/controls/CommandLog.h"

#include <tinyxml.h>

namespace Brio {
namespace {

const char* const kCatalogue = R"xml(<?xml version="1.0"?>
<Trophies>
  <Trophy id="5" awarded_for="BAKERY_2_LEVELS_COMPLETED" image_icon="IMAGE_CAKE"/>
  <!-- the trophy room puts these on its shelves -->
  <Shelf name="top"/>
  <Trophy id="7" awarded_for="BAKERY_FINISHED">
    <Appearance show="echo(show,%s,%d%n%x)" hide="echo(hide,%s,%s)"/>
  </Trophy>
  <Trophy awarded_for="no id"/>
  <Trophy id="5" awarded_for="a second five"/>
  <Trophy id="3" awarded_for="bakery_2_levels_completed"/>
</Trophies>)xml";

const char* const kTemplates = R"xml(<Templates>
  <TemplateShow1Trophy rect="0 0 200 100"><Panel><Header>variant one</Header></Panel>
    <Label name="trophy_text" offset="10 10"><Width>180</Width><Height>30</Height><Text>as made</Text></Label>
    <Button name="trophy_close" offset="10 70"><Width>40</Width><Height>20</Height></Button>
  </TemplateShow1Trophy>
  <TemplateShowTrophy5 rect="0 0 200 100"><Panel><Header>five</Header></Panel>
    <Button name="trophy_close" offset="10 70"><Width>40</Width><Height>20</Height></Button>
  </TemplateShowTrophy5>
  <TemplateShowTrophy rect="0 0 200 100"><Panel><Header>any</Header></Panel>
    <Label name="trophy_text" offset="10 10"><Width>180</Width><Height>30</Height></Label>
    <Button name="trophy_close" offset="10 70"><Width>40</Width><Height>20</Height></Button>
  </TemplateShowTrophy>
  <TemplateAttractionUnlock rect="0 0 200 100"><Panel><Header>unlocked</Header></Panel>
    <Label name="attract_text" offset="10 10"><Width>180</Width><Height>30</Height></Label>
    <Button name="attract_close" offset="10 70"><Width>40</Width><Height>20</Height></Button>
  </TemplateAttractionUnlock>
  <TemplateAttractionUnlockRedirect rect="0 0 200 100"><Panel><Header>redirect</Header></Panel>
    <Button name="attract_close" offset="10 70"><Width>40</Width><Height>20</Height></Button>
    <Button name="attract_redirect" offset="60 70"><Width>40</Width><Height>20</Height></Button>
  </TemplateAttractionUnlockRedirect>
</Templates>)xml";

class TrophyTest : public ProgressScene
{
protected:
    TrophyTest()
    {
        Write(TrophyManager::kCataloguePath, kCatalogue);
        Write(TrophyManager::kTemplatesPath, kTemplates);
        trophies.Clear();
        trophies.RegisterCommands();
        TextManager::Get().Store({{L"ID_TEXT__TROPHY_5", L"Two days done"},
            {L"ID_TEXT__FAIR_UNLOCK_DESCRIPTION", L"The fair is open"}});
    }
    ~TrophyTest() override
    {
        trophies.Clear();
        TextManager::Get().RemoveText(L"ID_TEXT__TROPHY_5");
        TextManager::Get().RemoveText(L"ID_TEXT__FAIR_UNLOCK_DESCRIPTION");
    }
    void Run(const std::wstring& command) { GetCommandListener().ExecuteCommands(command); }
    std::wstring Header(const std::wstring& dialog) { return Dialog(dialog) ? Dialog(dialog)->mHeaderText : L"none"; }
    std::wstring LabelText(const std::wstring& dialog, const std::wstring& label)
    {
        GUILabel* control = ControlContainer::FindGUILabel(Dialog(dialog), label);
        return control ? control->GetText() : L"<no label>";
    }

    TrophyManager& trophies = *GetTrophyManager();
    CommandLog log{L"play_sound_no_pause", L"play_sound", L"echo"};
};

// A trophy's id and a text hint's frame indexes out of range are named with their file,
// line, element and attribute, and the default stays.
TEST(TrophyNumbersTest, NumbersOutOfRangeAreNamedAndTheDefaultKept)
{
    const std::pair<const char*, int> cases[] = {{"-1", 0}, {"99999999999", 0}, {"1.5", 0}, {"7", 7}};
    for (const auto& [text, id] : cases) {
        SCOPED_TRACE(text);
        TiXmlDocument document("Data/Trophies.xml");
        document.Parse((std::string("\n<Trophy id='") + text + "'/>").c_str());
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        Trophy trophy;
        EXPECT_TRUE(trophy.Load(document.RootElement()));
        platform::SetDebugSink(previous);
        EXPECT_EQ(trophy.id, id);
        EXPECT_EQ(id == 0, log.find("Data/Trophies.xml, line 2: Trophy: \"id\" is not a number from 0 to 1000000") !=
                               std::string::npos) << log;
    }
}

TEST_F(TrophyTest, TheCatalogueReadsOnlyTrophiesAndLooksNamesUpWithoutCase)
{
    // A comment and a sibling of another name do not end the catalogue; a trophy
    // without an id and a second use of an id are refused and reported.
    EXPECT_FALSE(trophies.LoadTrophies());
    std::vector<int32_t> ids;
    for (const auto& entry : trophies.GetCatalogue())
        ids.push_back(entry.first);
    EXPECT_EQ((std::vector<int32_t>{3, 5, 7}), ids);
    EXPECT_EQ(L"BAKERY_2_LEVELS_COMPLETED", trophies.GetTrophy(5)->awarded_for);
    EXPECT_EQ(L"echo(show,%s,%d%n%x)", trophies.GetTrophy(7)->showFormat);
    EXPECT_EQ(nullptr, trophies.GetTrophy(4));

    EXPECT_EQ(3, trophies.FindTrophyIdByName(L"Bakery_2_Levels_Completed")) << "the smallest id wins";
    EXPECT_EQ(7, trophies.FindTrophyIdByName(L"bakery_finished"));
    EXPECT_EQ(-1, trophies.FindTrophyIdByName(L"BAKERY_FINISHED_SUPERSTAR"));
    EXPECT_EQ(L"Two days done", trophies.GetTrophyText(5));
    EXPECT_EQ(L"ID_TEXT__TROPHY_4", trophies.GetTrophyText(4));

    // A clean file loads whole; a missing file or root keeps what was there.
    Write("Clean.xml", "<Trophies><!-- one --><Trophy id=\"9\"/><Trophy id=\"0x10\"/></Trophies>");
    Write("NoRoot.xml", "<Cups><Trophy id=\"1\"/></Cups>");
    EXPECT_TRUE(trophies.LoadTrophies("Clean.xml"));
    EXPECT_EQ(2u, trophies.GetCatalogue().size());
    EXPECT_NE(nullptr, trophies.GetTrophy(16));
    EXPECT_FALSE(trophies.LoadTrophies("NoRoot.xml"));
    EXPECT_FALSE(trophies.LoadTrophies("Missing.xml"));
    EXPECT_EQ(2u, trophies.GetCatalogue().size());
}

TEST_F(TrophyTest, AnAwardIsAnnouncedOnceWithTheFirstTemplateThatBuilds)
{
    trophies.LoadTrophies();
    const struct
    {
        const wchar_t* command;
        int32_t id;
        const wchar_t* dialog;
        const wchar_t* header;
        const wchar_t* text;
    } cases[] = {
        {L"add_trophy(5,1)", 5, L"ShowTrophy5", L"variant one", L"Two days done"},
        {L"add_trophy(5)", 5, L"ShowTrophy5", L"five", L"<no label>"},
        {L"add_trophy(0x5,2)", 5, L"ShowTrophy5", L"five", L"<no label>"},
        // Not in the catalogue: announced all the same, with its text id as text.
        {L"add_trophy(6,2)", 6, L"ShowTrophy6", L"any", L"ID_TEXT__TROPHY_6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.command)));
        players.GetCurrentPlayer()->SetNewTrophies({});
        players.AddTrophyNotify(5);
        players.AddTrophyNotify(6);
        Run(c.command);
        EXPECT_EQ((std::vector<std::wstring>{L"play_sound_no_pause(SOUND_TROPHY_EARNED,iterate)"}), log.Take());
        EXPECT_EQ(std::vector<std::wstring>{c.dialog}, Shown());
        EXPECT_EQ(c.header, Header(c.dialog));
        EXPECT_EQ(c.text, LabelText(c.dialog, L"trophy_text"));
        EXPECT_EQ(L"hide_dlg(" + std::wstring(c.dialog) + L")", PressCommand(c.dialog, L"trophy_close"));
        EXPECT_TRUE(players.HasTrophy(c.id));
        EXPECT_EQ(1u, players.GetTrophyNotifies().size()) << "the announced one is no longer due";
        Run(L"hide_dlg(" + std::wstring(c.dialog) + L")");
        Hidden();
    }

    // Owned already: no sound, no dialog, but the notification goes.
    players.SetOpenedTrophies({5});
    players.AddTrophyNotify(5);
    Run(L"add_trophy(5,1)");
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(0u, players.GetTrophyNotifies().count(5));

    // Ids of 0 and below are no trophies: nothing at all happens.
    players.AddTrophyNotify(0);
    players.AddTrophyNotify(-2);
    Run(L"add_trophy(0);add_trophy(-2,1);add_trophy()");
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(2u, players.GetTrophyNotifies().size());

    // Without a player nothing is announced.
    players.DeletePlayer(L"Ann");
    Run(L"add_trophy(8)");
    EXPECT_EQ(0, players.GetPlayerCount());
    EXPECT_EQ(std::vector<std::wstring>{}, log.Take());
    EXPECT_EQ(std::vector<std::wstring>{}, Shown());
}

TEST_F(TrophyTest, ATrophysOwnFormatsFillOnlyTheirFirstPlaceholder)
{
    trophies.LoadTrophies();
    Run(L"add_trophy(7)");
    EXPECT_EQ((std::vector<std::wstring>{L"play_sound_no_pause(SOUND_TROPHY_EARNED,iterate)",
                  L"echo(show,ShowTrophy7,%d%n%x)"}),
        log.Take());
    EXPECT_EQ(L"echo(hide,ShowTrophy7,%s)", PressCommand(L"ShowTrophy7", L"trophy_close"));
}

TEST_F(TrophyTest, TownMapObjectsAreAnnouncedWhenTheyUnlock)
{
    players.SetTownMapObjects({{L"Fair", 0}, {L"Mill", 1}});

    Run(L"unlock_map_object(Fair)");
    EXPECT_EQ(std::vector<std::wstring>{L"AttractionUnlock"}, Shown());
    EXPECT_EQ(L"unlocked", Header(L"AttractionUnlock"));
    EXPECT_EQ(L"The fair is open", LabelText(L"AttractionUnlock", L"attract_text"));
    EXPECT_EQ(L"hide_dlg(AttractionUnlock)", PressCommand(L"AttractionUnlock", L"attract_close"));
    EXPECT_EQ(std::vector<std::wstring>{L"play_sound(SOUND_ATTRACTION_UNLOCK)"}, log.Take());
    EXPECT_EQ((NameSet{{L"Fair", 1}, {L"Mill", 1}}), players.GetTownMapObjects());
    Run(L"hide_dlg(AttractionUnlock)");

    for (const wchar_t* again : {L"unlock_map_object(Fair)", L"unlock_map_object(Mill)",
             L"unlock_map_object(fair)", L"unlock_map_object_redirect(Castle)"}) {
        Run(again);
        EXPECT_TRUE(Shown().empty()) << testing::PrintToString(std::wstring(again));
    }
    EXPECT_EQ((NameSet{{L"Fair", 1}, {L"Mill", 1}}), players.GetTownMapObjects());

    // The redirect shows again for an unlocked object; without a screen it is silent.
    host.activeScreen = false;
    Run(L"unlock_map_object_redirect(Mill)");
    EXPECT_EQ(std::vector<std::wstring>{L"AttractionUnlock"}, Shown());
    EXPECT_EQ(L"redirect", Header(L"AttractionUnlock"));
    EXPECT_EQ(L"hide_dlg(AttractionUnlock);load_screen(ProgressMap)",
        PressCommand(L"AttractionUnlock", L"attract_redirect"));
    EXPECT_TRUE(log.Take().empty());
}

TEST(TrophySaveElements, ReadingFollowsTheSaveRules)
{
    TiXmlDocument document;
    document.Parse("<Players><Settings><Trophies new=\"3,4\"/>"
                   "<TrophyNotifies><Oven/>12<!-- 9 --><Item name=\"7\"/></TrophyNotifies></Settings>"
                   "<Settings/></Players>");
    const TiXmlElement& filled = *document.RootElement()->FirstChildElement("Settings");
    const TiXmlElement& bare = *filled.NextSiblingElement("Settings");

    std::vector<int32_t> opened{1}, fresh{2};
    EXPECT_FALSE(TrophyManager::ReadTrophies(bare, opened, fresh));
    EXPECT_EQ(std::vector<int32_t>{1}, opened) << "no <Trophies>: the lists stay";
    EXPECT_TRUE(TrophyManager::ReadTrophies(filled, opened, fresh));
    EXPECT_TRUE(opened.empty()) << "an absent attribute still empties its list";
    EXPECT_EQ((std::vector<int32_t>{3, 4}), fresh);

    std::map<int32_t, int32_t> notifies{{5, 0}};
    TrophyManager::ReadTrophyNotifies(filled, notifies);
    EXPECT_EQ((std::map<int32_t, int32_t>{{0, 0}, {7, 0}, {12, 0}}), notifies) << "a name that is no number is 0, comments are skipped";
    TrophyManager::ReadTrophyNotifies(bare, notifies);
    EXPECT_TRUE(notifies.empty());

    // Written back, the lists read the same, and nothing pending writes no element.
    TiXmlElement settings("Settings");
    EXPECT_TRUE(TrophyManager::WriteTrophies(settings, {}, {3, 4}));
    TrophyManager::WriteTrophyNotifies(settings, {});
    EXPECT_EQ(nullptr, settings.FirstChildElement("TrophyNotifies"));
    EXPECT_EQ(nullptr, settings.FirstChildElement("Trophies")->Attribute("opened"));
    opened = {9};
    fresh.clear();
    EXPECT_TRUE(TrophyManager::ReadTrophies(settings, opened, fresh));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ((std::vector<int32_t>{3, 4}), fresh);
}

} // namespace
} // namespace Brio
