// Info records from "Description.xml", the templates that take them, and the level
// food table read from a description file.
#include "game/equipment/EquipmentInfo.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqButton.h"
#include "game/food/FoodManager.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

using namespace testing_equipment;

class EquipmentInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { GetFoodManager()->AddFood(MakeFood(L"Dough")); }
    void TearDown() override
    {
        manager.ClearInfos();
        manager.ReleaseAll();
        GetFoodManager()->ClearFoods();
    }
    EquipmentManager& manager = GetEquipmentManager();
};

TEST_F(EquipmentInfoTest, RecordsTakeTheirDefaultsOnlyForAbsentElements)
{
    TempFile file("infos.xml",
        "<Equipment><Oven><Group>OVEN</Group><Next>Oven2</Next><Price>40</Price><TimeToWork>2.5</TimeToWork></Oven>"
        "<Mixer><Price>10</Price><SellPrice/><Repair>3</Repair><TimeToWork>1</TimeToWork><TimeToWorkBroken/></Mixer>"
        "<Bad><Group>a,b</Group><Price>lots</Price><TimeToWork>-1</TimeToWork></Bad>"
        "<mixer><Price>11</Price></mixer></Equipment>");
    const int issues = GetEquipmentIssueCount();
    ASSERT_TRUE(manager.LoadInfos(file.WPath()));
    EXPECT_EQ(GetEquipmentIssueCount(), issues + 3) << "group, price and time of Bad";
    auto oven = manager.FindInfo(L"OVEN");
    ASSERT_TRUE(oven);
    EXPECT_EQ(oven->group, L"oven");
    EXPECT_EQ(oven->next, L"oven2");
    EXPECT_EQ(oven->sellPrice, 40);
    EXPECT_EQ(oven->repairPrice, 40);
    EXPECT_EQ(oven->sellBrokenPrice, 40);
    EXPECT_FLOAT_EQ(oven->brokenWorkTime, 5.0f);
    auto mixer = manager.FindInfo(L"mixer");
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->price, 11) << "the later record of a name wins";
    auto bad = manager.FindInfo(L"bad");
    EXPECT_TRUE(bad->group.empty());
    EXPECT_EQ(bad->price, 0);
    EXPECT_FLOAT_EQ(bad->workTime, 0.0f);

    // Present but empty reads as 0.
    TempFile second("infos2.xml", "<Equipment><Mixer><Price>10</Price><SellPrice/><TimeToWork>1</TimeToWork>"
                                  "<TimeToWorkBroken/></Mixer></Equipment>");
    ASSERT_TRUE(manager.LoadInfos(second.WPath()));
    EXPECT_FALSE(manager.FindInfo(L"oven")) << "a new file replaces the records";
    EXPECT_EQ(manager.FindInfo(L"mixer")->sellPrice, 0);
    EXPECT_FLOAT_EQ(manager.FindInfo(L"mixer")->brokenWorkTime, 0.0f);

    TempFile broken("infos_bad.xml", "<Equipment><Mixer>");
    TempFile rootless("infos_root.xml", "<Stations/>");
    EXPECT_FALSE(manager.LoadInfos(broken.WPath()));
    EXPECT_FALSE(manager.LoadInfos(rootless.WPath()));
    EXPECT_TRUE(manager.FindInfo(L"mixer")) << "a bad file keeps the records";
}

TEST_F(EquipmentInfoTest, TemplatesTakeTheirRecordAndClonesCopyIt)
{
    TempFile infos("infos.xml", "<Equipment><BigOven><Group>Oven</Group><Price>30</Price><TimeToWork>4</TimeToWork>"
                                "</BigOven></Equipment>");
    ASSERT_TRUE(manager.LoadInfos(infos.WPath()));
    auto station = StationFromText("<BigOven productType=\"Cake\"><Food foodType=\"Dough\"/></BigOven>", true);
    ASSERT_TRUE(station);
    EXPECT_EQ(station->GetGroup(), L"oven");
    EXPECT_FLOAT_EQ(station->GetWorkTime(), 4.0f);
    station->SetBroken(true);
    EXPECT_FLOAT_EQ(station->GetWorkTime(), 8.0f);
    auto clone = CloneEquipment(*station);
    EXPECT_EQ(clone->GetPrice(), 30);
    EXPECT_EQ(clone->GetGroup(), L"oven");

    // A record without "Group": the empty group, the template still found by its name.
    TempFile groupless("infos_nogroup.xml", "<Equipment><Mixer><Price>5</Price></Mixer></Equipment>");
    ASSERT_TRUE(manager.LoadInfos(groupless.WPath()));
    TempFile templates("templates_nogroup.xml", "<Equipment><Mixer><Food foodType=\"Dough\"/></Mixer></Equipment>");
    ASSERT_TRUE(manager.LoadTemplates(templates.WPath(), true, true));
    ASSERT_TRUE(manager.FindTemplate(L"mixer"));
    EXPECT_EQ(manager.FindTemplate(L"mixer")->GetGroup(), L"");
    EXPECT_EQ(manager.GetTemplateGroup(L"Mixer"), L"");
    EXPECT_TRUE(manager.CreateEquipmentByName(L"mixer"));

    std::wstring error;
    TiXmlDocument document;
    document.Parse("<Mixer productType=\"a(b)\"><Food foodType=\"Dough\"/></Mixer>");
    EXPECT_FALSE(CreateEquipmentFromXml(document.FirstChildElement(), true, &error));
    EXPECT_NE(error.find(L"productType"), std::wstring::npos);
}

TEST_F(EquipmentInfoTest, LevelFoodTableListsEachDefinitionOncePerProductType)
{
    RecordingEquipmentHost host;
    TempFile level("level.xml",
        "<Equipment><Oven productType=\"Cake\"><EqButtons><EqButton foodDefinition=\"Vanilla\"/>"
        "<EqButton foodDefinition=\"Choco\"/></EqButtons><Segments><Rose/></Segments></Oven>"
        "<Oven2 productType=\"CAKE\" foodDefinition=\"vanilla\"><EqButtons><EqButton foodDefinition=\"Lemon\"/>"
        "</EqButtons></Oven2><Crate><EqButtons><EqButton foodDefinition=\"Dough\"/></EqButtons></Crate></Equipment>");
    TempFile second("level2.xml", "<Equipment><Mw productType=\"Cookie\" foodDefinition=\"Oat\"/></Equipment>");

    host.thirdPerson = false;
    ASSERT_TRUE(manager.LoadLevelEquipment(level.WPath(), false));
    EXPECT_TRUE(manager.GetLevelFoods().empty()) << "only the third-person screen lists foods";

    host.thirdPerson = true;
    ASSERT_TRUE(manager.LoadLevelEquipment(level.WPath(), false));
    ASSERT_TRUE(manager.LoadLevelEquipment(second.WPath(), true));
    const std::map<std::wstring, std::map<std::wstring, int>> expected = {
        {L"cake", {{L"choco", 0}, {L"rose", 0}, {L"vanilla", 0}}}, {L"cookie", {{L"oat", 0}}}};
    EXPECT_EQ(manager.GetLevelFoods(), expected);
    TempFile broken("level_bad.xml", "<Equipment>");
    EXPECT_FALSE(manager.LoadLevelEquipment(broken.WPath(), false));
    EXPECT_EQ(manager.GetLevelFoods(), expected);

    // Placed stations: the selected buttons' foods, sorted, once each.
    const char* kStation = "<Oven productType=\"Cake\"><Food foodType=\"Dough\"/><EqButtons>"
                           "<EqButton id=\"1\" foodDefinition=\"Vanilla\"><Images><ButtonImage id=\"B\"/><HiliteImage id=\"B\"/></Images></EqButton>"
                           "<EqButton id=\"2\" foodDefinition=\"Choco\"><Images><ButtonImage id=\"B\"/><HiliteImage id=\"B\"/></Images></EqButton>"
                           "</EqButtons></Oven>";
    StationImages images;
    images.Add(L"B", 4, 4);
    auto first = StationFromText(kStation, true);
    auto other = StationFromText(kStation, true);
    ASSERT_EQ(first->GetButtons().size(), 2u);
    other->GetButtons()[1]->SetSelected(false);
    manager.AddEquipment(first);
    manager.AddEquipment(other);
    const auto foods = manager.GetFoodsByProductType(true);
    ASSERT_EQ(foods.size(), 1u);
    EXPECT_EQ(foods.at(L"cake"), (std::vector<std::wstring>{L"Choco", L"Vanilla"}));
}

} // namespace
} // namespace Brio

namespace Brio {
namespace {

// The one strict number reading every station description goes through.
TEST(StrictNumbers, OnlyAWholeTextIsANumber)
{
    struct Case
    {
        const char* text;
        bool isInt;
        int intValue;
        bool isReal;
        double realValue;
    };
    for (const Case& c : {Case{" 42\t", true, 42, true, 42.0}, Case{"+7", true, 7, true, 7.0},
             Case{"-0x1F", true, -31, false, 0.0}, Case{"010", true, 10, true, 10.0}, Case{"2.5", false, 0, true, 2.5},
             Case{"1e3", false, 0, true, 1000.0}, Case{"", false, 0, false, 0.0}, Case{"12px", false, 0, false, 0.0},
             Case{"--1", false, 0, false, 0.0}, Case{"+-1", false, 0, false, 0.0}, Case{"0x-1", false, 0, false, 0.0},
             Case{"2147483648", false, 0, true, 2147483648.0}, Case{"inf", false, 0, false, 0.0},
             Case{"nan", false, 0, false, 0.0}, Case{"1 2", false, 0, false, 0.0}}) {
        SCOPED_TRACE(c.text);
        int i = -5;
        double d = -5.0;
        EXPECT_EQ(ParseStrictNumber(c.text, i), c.isInt);
        EXPECT_EQ(i, c.isInt ? c.intValue : -5) << "a refused text leaves the number";
        EXPECT_EQ(ParseStrictNumber(c.text, d), c.isReal);
        EXPECT_DOUBLE_EQ(d, c.isReal ? c.realValue : -5.0);
    }
    float f = 0.0f;
    EXPECT_FALSE(ParseStrictNumber("1e39", f)) << "past a float";

    std::vector<int> list{9};
    EXPECT_TRUE(ParseStrictNumberList(" 1, 2\t-3\n", list));
    EXPECT_EQ(list, (std::vector<int>{1, 2, -3}));
    EXPECT_TRUE(ParseStrictNumberList(" , ", list));
    EXPECT_TRUE(list.empty());
    list = {9};
    EXPECT_FALSE(ParseStrictNumberList("1;2", list));
    EXPECT_EQ(list, std::vector<int>{9});
}

} // namespace
} // namespace Brio
