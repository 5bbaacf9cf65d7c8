// Templates read from description files, cloned and placed through the manager.
#include "game/equipment/EquipmentFactory.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/parts/EqStatusbar.h"
#include "game/equipment/parts/OilAnimation.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/equipment/stations/AutoServerIcon.h"
#include "game/equipment/stations/FoodGenerator.h"
#include "game/equipment/stations/MiraStation.h"
#include "game/equipment/stations/Trash.h"
#include "framework/app/commands/CommandListener.h"
#include "tests/game/equipment/RecordingEquipmentHost.h"
#include "tests/game/food/FoodTestSupport.h"

#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>
#include <functional>
#include <tinyxml.h>

namespace Brio {
namespace {

using testing_food::CelImage;
using testing_food::MakeFood;
using testing_food::MapImages;
using testing_food::TempFile;

const char* kMistake =
    "<Customers><Customer><Image><Sequence frames=\"0,1\"/></Image></Customer></Customers>";

class EquipmentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        images.images[L"IMAGE_EQUIPMENT_MISTAKE"] = CelImage(8, 8, 3);
        manager.SetImageSource(&images);
        manager.SetMistakePath(mistake.WPath());
        manager.ReleaseAll();
        GetFoodManager()->AddFood(MakeFood(L"Dough"));
    }
    void TearDown() override
    {
        manager.ReleaseAll();
        manager.SetImageSource(nullptr);
        manager.SetMistakePath(EquipmentManager::kMistakeFile);
        GetFoodManager()->ClearFoods();
    }
    bool Load(const std::string& name, const std::string& body, bool append = false)
    {
        TempFile file(name, "<Equipment>" + body + "</Equipment>");
        return manager.LoadTemplates(file.WPath(), false, append);
    }

    MapImages images;
    TempFile mistake{"equipment_mistake.xml", kMistake};
    EquipmentManager& manager = GetEquipmentManager();
};

std::shared_ptr<Equipment> FromText(const std::string& text, std::wstring* error = nullptr)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    return CreateEquipmentFromXml(document.FirstChildElement(), false, error);
}

TEST_F(EquipmentManagerTest, FactoryPicksTheClassAndRefusesWhatItCannotBuild)
{
    struct Case
    {
        const char* xml;
        bool built;
        const char* kind; // "generator", "collector", "trash", "plain"
    } cases[] = {
        {"<Crate><ClickGenerator/><Images><Image id=\"IMAGE_EQUIPMENT_MISTAKE\"/></Images><Food foodType=\"dough\"/></Crate>", true, "generator"},
        {"<Stand><Food foodType=\"DOUGH\"/></Stand>", true, "plain"},
        {"<Stand/>", false, ""},                                  // a plain station needs its food
        {"<Stand><Food/></Stand>", false, ""},                    // and its food type
        {"<Stand><Food foodType=\"cake\"/></Stand>", false, ""},  // of a known food
        {"<Bin><FoodCollector stackCollecting=\"true\"/></Bin>", true, "collector"},
        {"<Bin><ClickGenerator/><Images><Image id=\"IMAGE_EQUIPMENT_MISTAKE\"/></Images><FoodCollector/></Bin>", true, "collector"}, // later marker wins
        {"<Box><FSBasket/></Box>", true, "plain"},
        {"<Can><Trash/><Images><Image id=\"IMAGE_EQUIPMENT_MISTAKE\"/></Images></Can>", true, "trash"},
        {"<Can><Trash/><Phone/></Can>", false, ""},               // a phone needs its commands
        {"<Can><Autoserver/></Can>", true, "plain"},              // a server without "count" stays inactive
        {"<Odd(1)><FSBasket/></Odd(1)>", false, ""},
    };
    for (const auto& c : cases) {
        std::wstring error;
        auto equipment = FromText(c.xml, &error);
        EXPECT_EQ(equipment != nullptr, c.built) << c.xml;
        if (!equipment) {
            EXPECT_FALSE(error.empty()) << c.xml;
            continue;
        }
        const std::string kind = c.kind;
        EXPECT_EQ(dynamic_cast<FoodGenerator*>(equipment.get()) != nullptr, kind == "generator") << c.xml;
        EXPECT_EQ(dynamic_cast<FoodCollector*>(equipment.get()) != nullptr, kind == "collector") << c.xml;
        EXPECT_EQ(dynamic_cast<Trash*>(equipment.get()) != nullptr, kind == "trash") << c.xml;
    }
    EXPECT_TRUE(dynamic_cast<FoodCollector&>(*FromText(cases[5].xml)).IsStackCollecting());
}

TEST_F(EquipmentManagerTest, FactoryReadsFlagsTimesIndexesAndText)
{
    auto equipment = FromText(
        "<Oven itCompulsory=\"true\" itBlener=\"TRUE\" cookingTime=\"2.5\" bookName=\"b\">baking"
        "<Food foodType=\"dough\"/><SingleUse/><IgnoreMouse/>"
        "<CustomerIndexes indexes=\"3 1,3;2\"/></Oven>");
    ASSERT_TRUE(equipment);
    EXPECT_TRUE(equipment->IsCompulsory());
    EXPECT_TRUE(equipment->IsBlender());
    EXPECT_FALSE(equipment->IsCooker());
    EXPECT_TRUE(equipment->IsSingleUse());
    EXPECT_FALSE(equipment->IsTray());
    EXPECT_TRUE(equipment->IsIgnoreMouse());
    EXPECT_FLOAT_EQ(equipment->GetWorkTime(), 2.5f);
    EXPECT_EQ(equipment->GetCustomerIndexes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(equipment->GetElementText(), L"baking");
    EXPECT_EQ(equipment->GetGroup(), L"Oven");
    EXPECT_FLOAT_EQ(FromText("<Oven><Food foodType=\"dough\"/></Oven>")->GetWorkTime(), 0.0f);
    EXPECT_TRUE(FromText("<flowermate><Food foodType=\"dough\"/></flowermate>")->IsFlowerMachine());
    EXPECT_FALSE(FromText("<Flowermate><Food foodType=\"dough\"/></Flowermate>")->IsFlowerMachine());
}

// Only the kinds that are clicked nowhere but on their own picture are left out without
// one, named with the file and the station; the others draw and click through their parts.
TEST_F(EquipmentManagerTest, AStationClickedOnlyOnItsPictureIsLeftOutWithoutOne)
{
    const std::string body = "<Images><Image id=\"IMAGE_EQUIPMENT_MISTAKE\"/></Images>";
    const std::string phone = "<AnswerCommand>a</AnswerCommand><GiveOrderCommand>g</GiveOrderCommand>";
    const struct Case
    {
        std::string station;
        bool kept;
    } cases[] = {
        {"<Can><Trash/></Can>", false},
        {"<Can><Trash/><Images><Image id=\"IMAGE_NONE\"/></Images></Can>", false}, // an unknown picture is none
        {"<Can><Trash/>" + body + "</Can>", true},
        {"<Can><Trash/><IgnoreMouse/></Can>", true}, // never clicked
        {"<Can><Phone/>" + phone + "</Can>", false},
        {"<Can><Phone/>" + phone + body + "</Can>", true},
        {"<Can><ClickGenerator/><Food foodType=\"dough\"/></Can>", false},
        {"<Can><ClickGenerator/><Food foodType=\"dough\"/>" + body + "</Can>", true},
        {"<Can><Food foodType=\"dough\"/></Can>", true}, // a plain station holds food on its trays
        {"<Can><FoodCollector/></Can>", true},
        {"<Can><FSBasket/></Can>", true},
        {"<Can><Autoserver/></Can>", true}, // drawn by its active and inactive pictures
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        ASSERT_TRUE(Load("equipment_kinds.xml", c.station));
        platform::SetDebugSink(previous);
        EXPECT_EQ(manager.FindTemplate(L"Can") != nullptr, c.kept);
        const size_t named = log.find(", line 1: template Can: no picture of its own");
        EXPECT_EQ(named != std::string::npos, !c.kept) << log;
        if (named != std::string::npos) {
            EXPECT_NE(log.rfind("equipment_kinds.xml", named), std::string::npos) << log;
        }
    }
}

// A station part's number out of range, or no number at all, is named with the file being
// read, the line, the element and the attribute, and the part keeps its default.
TEST_F(EquipmentManagerTest, APartsNumberOutOfRangeIsNamedWithTheFileAndTheDefaultKept)
{
    struct Case
    {
        const char* xml;
        std::function<bool(const TiXmlElement*)> loadKeepsDefault;
        const char* named;
    };
    const Case cases[] = {
        {"<Statusbar id=\"-1\" imageID=\"B\"/>",
            [](const TiXmlElement* e) { EqStatusbar bar; bar.LoadFromXml(e); return bar.GetId() == 0; },
            "Statusbar: \"id\" is not a number from 0 to 1000000 (\"-1\")"},
        {"<ProductTray unlock=\"99999999999\"/>",
            [](const TiXmlElement* e) { ProductTray tray(nullptr); tray.LoadFromXml(e); return tray.GetUnlock() == -1; },
            "ProductTray: \"unlock\" is not a number from -1 to 1000"},
        {"<EqButton id=\"1\" foodDefinition=\"Dough\" x=\"1e7\"/>",
            [](const TiXmlElement* e) { EqButton button; button.LoadFromXml(e); return true; },
            "EqButton: \"x\" is not a number from -1000000 to 1000000 (\"1e7\")"},
        {"<Icon imageID=\"I\" x=\"2\" y=\"nan\" layer=\"5000\"/>",
            [](const TiXmlElement* e) {
                AutoServerIcon icon;
                const int layer = icon.GetLayer();
                icon.LoadExtra(e);
                return icon.GetLayer() == layer && icon.GetOffset().mX == 2 && icon.GetOffset().mY == 0;
            },
            "Icon: \"layer\" is not a number from -1000 to 1000 (\"5000\")"},
        {"<Oil trayIDs=\"1\"><NormalImage id=\"A\" scale=\"-2\"/><CookingImage id=\"B\"/></Oil>",
            [](const TiXmlElement* e) { OilAnimation oil; oil.LoadFromXml(e); return true; },
            "NormalImage: \"scale\" is not a number from 0 to 100 (\"-2\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TiXmlDocument document;
        document.Parse((std::string("\n") + c.xml).c_str());
        EquipmentLoadScope scope(L"Data/Some/Equipment.xml");
        const int issues = GetEquipmentIssueCount();
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        const bool kept = c.loadKeepsDefault(document.RootElement());
        platform::SetDebugSink(previous);
        EXPECT_TRUE(kept);
        EXPECT_NE(log.find(std::string("Data/Some/Equipment.xml, line 2: ") + c.named), std::string::npos) << log;
        EXPECT_GT(GetEquipmentIssueCount(), issues);
    }
}

TEST_F(EquipmentManagerTest, CookedFoodIsTheGeneratorsOwnCopy)
{
    auto generator = std::dynamic_pointer_cast<FoodGenerator>(
        FromText("<Crate><ClickGenerator/><Images><Image id=\"IMAGE_EQUIPMENT_MISTAKE\"/></Images><Food foodType=\"dough\" cooked=\"true\"/></Crate>"));
    ASSERT_TRUE(generator);
    EXPECT_TRUE(generator->GetFood()->IsCooked());
    EXPECT_FALSE(GetFoodManager()->FindFood(L"dough")->IsCooked());
}

TEST_F(EquipmentManagerTest, LoadsCaseFreeAppendsAndKeepsTemplatesOnBadInput)
{
    ASSERT_TRUE(Load("equipment_a.xml",
        "<!-- stations --><CrateA><ClickGenerator/><Images><Image id=\"IMAGE_EQUIPMENT_MISTAKE\"/></Images><Food foodType=\"dough\"/></CrateA>"
        "<Stand/><Table><Food foodType=\"dough\"/></Table>"));
    EXPECT_EQ(manager.GetTemplates().size(), 2u); // the food-less Stand is skipped
    EXPECT_TRUE(manager.FindTemplate(L"CRATEA"));
    EXPECT_EQ(manager.GetTemplateGroup(L"cratea"), L"cratea");
    EXPECT_EQ(manager.GetFirstTemplateOfGroup(L"Table"), L"table");
    EXPECT_EQ(manager.GetFirstTemplateOfGroup(L""), L"");
    EXPECT_FALSE(manager.FindTemplate(L"nothing"));

    ASSERT_TRUE(Load("equipment_b.xml", "<Shelf><Food foodType=\"dough\"/></Shelf>", true));
    EXPECT_EQ(manager.GetTemplates().size(), 3u);

    // Broken files, a missing root or a broken mistake file leave the templates as they were.
    EXPECT_FALSE(manager.LoadTemplates(L"/nonexistent/Equipment.xml", false, false));
    TempFile broken("equipment_broken.xml", "<Equipment><Shelf>");
    EXPECT_FALSE(manager.LoadTemplates(broken.WPath(), false, false));
    TempFile rootless("equipment_rootless.xml", "<Stations/>");
    EXPECT_FALSE(manager.LoadTemplates(rootless.WPath(), false, false));
    TempFile badMistake("equipment_badmistake.xml", "<Customers><Customer/></Customers>");
    manager.SetMistakePath(badMistake.WPath());
    EXPECT_FALSE(Load("equipment_c.xml", "<Bench><Food foodType=\"dough\"/></Bench>"));
    EXPECT_EQ(manager.GetTemplates().size(), 3u);
    // A frame past the mistake picture's three cels is as bad as a missing sequence.
    TempFile pastCels("equipment_pastcels.xml",
        "<Customers><Customer><Image><Sequence frames=\"0,3\"/></Image></Customer></Customers>");
    manager.SetMistakePath(pastCels.WPath());
    EXPECT_FALSE(Load("equipment_c2.xml", "<Bench><Food foodType=\"dough\"/></Bench>"));
    EXPECT_EQ(manager.GetTemplates().size(), 3u);
    manager.SetMistakePath(badMistake.WPath());
    EXPECT_TRUE(Load("equipment_d.xml", "<Bench><Food foodType=\"dough\"/></Bench>", true));
    EXPECT_EQ(manager.GetTemplates().size(), 4u);

    manager.SetMistakePath(mistake.WPath());
    ASSERT_TRUE(Load("equipment_e.xml", "<Bench><Food foodType=\"dough\"/></Bench>"));
    EXPECT_EQ(manager.GetTemplates().size(), 1u); // a fresh load replaces
    ASSERT_TRUE(manager.GetMistakeAnimation());
    EXPECT_EQ(manager.GetMistakeAnimation()->GetFrameCount(), 3u);
}

TEST_F(EquipmentManagerTest, ReplacedNameLeavesItsOldGroup)
{
    auto first = FromText("<Oven><Food foodType=\"dough\"/></Oven>");
    auto second = FromText("<OVEN><Food foodType=\"dough\"/></OVEN>");
    first->SetGroup(L"zeta");
    second->SetGroup(L"alpha");
    manager.AddTemplate(first);
    manager.AddTemplate(second);
    EXPECT_EQ(manager.FindTemplate(L"oven"), second);
    EXPECT_EQ(manager.GetGroups().count(L"zeta"), 0u);
    EXPECT_EQ(manager.GetTemplateGroup(L"Oven"), L"alpha");
}

TEST_F(EquipmentManagerTest, ClonesArePlacedWithFreshIdsAndShareOnlyShopPictures)
{
    ASSERT_TRUE(Load("equipment_f.xml",
        "<Crate itCompulsory=\"true\"><ClickGenerator/><Images><Image id=\"IMAGE_EQUIPMENT_MISTAKE\"/></Images><Food foodType=\"dough\"/>"
        "<CustomerIndexes indexes=\"2\"/></Crate><Table itCompulsory=\"true\"><Food foodType=\"dough\"/></Table>"));
    const EquipmentPtr& crate = manager.FindTemplate(L"crate");
    auto shop = std::make_shared<ImageObject>();
    crate->SetShopPictures(shop, nullptr);

    auto clone = manager.CreateEquipmentByName(L"CRATE");
    ASSERT_TRUE(std::dynamic_pointer_cast<FoodGenerator>(clone));
    EXPECT_NE(clone, crate);
    EXPECT_EQ(clone->GetShopPicture(), shop);
    EXPECT_EQ(clone->GetCustomerIndexes(), crate->GetCustomerIndexes());
    clone->AddCustomerIndex(7);
    EXPECT_EQ(crate->GetCustomerIndexes().size(), 1u);
    EXPECT_FALSE(manager.CreateEquipmentByName(L"none"));
    EXPECT_EQ(manager.CloneCompulsoryTemplates().size(), 2u);
    EXPECT_EQ(manager.CloneCompulsoryGenerators().size(), 1u);

    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i)
            manager.AddEquipment(manager.CreateEquipmentByName(i == 1 ? L"table" : L"crate"));
        for (int id = 1; id <= 3; ++id)
            EXPECT_EQ(manager.FindEquipmentByUniqId(id)->GetUniqId(), id);
        EXPECT_FALSE(manager.FindEquipmentByUniqId(0));
        EXPECT_FALSE(manager.FindEquipmentByUniqId(4));
        EXPECT_EQ(manager.FindEquipmentByGroup(L"TABLE"), manager.FindEquipmentByUniqId(2));
        manager.ClearEquipmentList();
    }
    EXPECT_EQ(crate->GetUniqId(), 0);
}

TEST_F(EquipmentManagerTest, RushReachesEveryPlacedStation)
{
    ASSERT_TRUE(Load("equipment_g.xml", "<Table><Food foodType=\"dough\"/></Table>"));
    manager.AddEquipment(manager.CreateEquipmentByName(L"table"));
    manager.AddEquipment(manager.CreateEquipmentByName(L"table"));
    manager.SetRushMode(true);
    EXPECT_TRUE(manager.IsRushMode());
    for (const auto& equipment : manager.GetEquipmentList())
        EXPECT_TRUE(equipment->IsRushMode());
    EXPECT_FALSE(manager.FindTemplate(L"table")->IsRushMode());
}

// Reloaded by the command, the stations are built for the play mode of the current
// customers: product stations under the walking heroine's, so that a reloaded oven bakes.
TEST_F(EquipmentManagerTest, LoadCommandReadsTheNamedFileForTheCurrentPlayMode)
{
    testing_equipment::RecordingEquipmentHost host;
    TempFile file("equipment_cmd.xml", "<Equipment><Table><Food foodType=\"dough\"/></Table></Equipment>");
    for (bool walkingHeroine : {true, false}) {
        host.thirdPerson = walkingHeroine;
        manager.ClearTemplates();
        GetCommandListener().ExecuteCommands(L"load_equipment_templates(" + file.WPath() + L")");
        ASSERT_TRUE(manager.FindTemplate(L"table"));
        EXPECT_EQ(manager.FindTemplate(L"table")->IsProductStation(), walkingHeroine);
    }
    GetCommandListener().ExecuteCommands(L"wraping_hided(1)");
    EXPECT_TRUE(manager.FindTemplate(L"table"));
}

TEST_F(EquipmentManagerTest, TvStartTellsTheCustomersOnlyWithBothArguments)
{
    testing_equipment::RecordingEquipmentHost host;
    std::vector<std::wstring> sounds;
    SetEquipmentSoundLog(&sounds);
    GetCommandListener().ExecuteCommands(L"tv_started(3)");
    GetCommandListener().ExecuteCommands(L"tv_started(2,x)");
    SetEquipmentSoundLog(nullptr);
    EXPECT_EQ(host.tvStarts, (std::vector<std::pair<int, int>>{{2, 0}}));
    // The channel's alias, a playing copy of it started again.
    EXPECT_EQ(sounds, std::vector<std::wstring>{L"play SOUND_TV_2 once"});
}

// The decoration station is found by its class, whatever its group.
TEST_F(EquipmentManagerTest, TheDecorationStationIsFoundByItsClass)
{
    EXPECT_FALSE(manager.HasMiraStation());
    EXPECT_FALSE(manager.FindMiraStation());
    auto impostor = FromText("<Stand><Food foodType=\"dough\"/></Stand>");
    impostor->SetGroup(L"mirastation");
    manager.AddEquipment(impostor);
    auto station = std::make_shared<MiraStation>(L"Desk");
    manager.AddEquipment(station);
    EXPECT_EQ(manager.FindMiraStation(), station);
    EXPECT_TRUE(manager.HasMiraStation());
    manager.ClearEquipmentList();
    EXPECT_FALSE(manager.HasMiraStation());
}

} // namespace
} // namespace Brio
