// The play screen's fridges: what a won day keeps of a fridge's trays in the player's
// record, and what the next day puts back, over the real player manager and a small
// product folder.
#include "game/screen/TPSGameScreen.h"

#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/food/BakeryProduct.h"
#include "game/food/ProductManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/Sublevel.h"
#include "tests/game/food/FoodTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Brio;
using namespace Brio::testing_food;

namespace {

struct FridgeScreen : TPSGameScreen
{
    explicit FridgeScreen(int day) : TPSGameScreen(L"Bakery")
    {
        TiXmlDocument document;
        document.Parse(("<Sublevel id='" + std::to_string(day) + "' name='d' goal='1'/>").c_str());
        sublevel = std::make_shared<Sublevel>();
        sublevel->Parse(document.RootElement());
    }
    using Screen::replayMode;
};

using Components = std::deque<std::pair<std::wstring, std::wstring>>;

class Fridges : public ::testing::Test
{
protected:
    void SetUp() override
    {
        images.images[L"W"] = CelImage(4, 4, 1, 0xFFFFFFFFu);
        images.images[L"R"] = CelImage(4, 4, 1, 0xFFFF0000u);
        const auto folder = std::filesystem::temp_directory_path() / ("fridge_products_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Components.xml")
            << "<BakeryComponents><Layer name='Vanilla' price='2'><Images><Cake id='W'/></Images></Layer>"
               "<Topping name='Cherry' price='5'><Images><Cake id='R'/></Images></Topping></BakeryComponents>";
        std::ofstream(folder / "Configs.xml")
            << "<BakeryConfigs><Config id='Cake' width='16' height='16'><ImagesOrder><Object type='Layer' image='Cake'/>"
               "<Object type='Topping' image='Cake'/></ImagesOrder></Config></BakeryConfigs>";
        std::ofstream(folder / "Templates.xml") << "<BakeryTemplates/>";
        ASSERT_TRUE(GetProductManager()->LoadProducts(folder.wstring() + L"/", {}, images));
        std::filesystem::remove_all(folder);

        manager.ReleaseAll();
        players.CreatePlayer(L"Ann");
        players.SelectPlayerByName(L"Ann");
        players.SetCurrentLocationId(1);
        for (int day : {1, 2})
            players.SetSublevelResult(1, day, 0, 0, false, 0);
    }
    void TearDown() override
    {
        manager.ReleaseAll();
        while (players.GetPlayerCount() > 0)
            players.DeletePlayer(players.GetPlayerAt(0)->GetName());
        GetProductManager()->Clear();
    }
    // A placed piece of that name with product trays 0, 1 and 2.
    EquipmentPtr Place(const wchar_t* name)
    {
        auto piece = std::make_shared<Equipment>(name);
        for (int id = 0; id < 3; ++id) {
            TiXmlElement element("ProductTray");
            element.SetAttribute("id", id);
            auto tray = std::make_shared<ProductTray>(piece.get());
            tray->LoadFromXml(&element);
            tray->SetEnabled(true);
            piece->AddProductTray(tray);
        }
        manager.AddEquipment(piece);
        return piece;
    }
    static std::shared_ptr<BakeryProduct> Cake(const Components& components)
    {
        auto cake = std::make_shared<BakeryProduct>(GetBakeryProductConfiguration().GetConfiguration(L"Cake"));
        for (const auto& component : components)
            EXPECT_TRUE(cake->AddComponent(component));
        return cake;
    }
    static FridgeProducts Record(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        FridgeProducts record;
        EXPECT_TRUE(record.Load(document.RootElement()));
        return record;
    }

    MapImages images;
    EquipmentManager& manager = GetEquipmentManager();
    PlayerManager& players = *GetPlayerManager();
};

} // namespace

TEST_F(Fridges, OnlyFridgesWithAPlayerCount)
{
    FridgeScreen screen(1);
    EXPECT_TRUE(screen.IsFridge(std::make_shared<Equipment>(L"FRIDGE2")));
    EXPECT_TRUE(screen.IsFridge(std::make_shared<Equipment>(L"Fridge3")));
    EXPECT_FALSE(screen.IsFridge(std::make_shared<Equipment>(L"Fridge1")));
    EXPECT_FALSE(screen.IsFridge(nullptr));
    players.DeletePlayer(L"Ann");
    EXPECT_FALSE(screen.IsFridge(std::make_shared<Equipment>(L"Fridge2")));
}

TEST_F(Fridges, AWonDaysCakesComeBackOnTheirTraysTheNextDay)
{
    const Components cherry{{L"layer", L"vanilla"}, {L"topping", L"cherry"}};
    {
        FridgeScreen day1(1);
        const EquipmentPtr fridge = Place(L"Fridge2");
        const EquipmentPtr oven = Place(L"Oven1");
        fridge->GetProductTray(2)->AcceptProduct(Cake(cherry));
        fridge->GetProductTray(1)->AcceptProduct(std::make_shared<Product>()); // not a cake: not kept
        oven->GetProductTray(0)->AcceptProduct(Cake({{L"layer", L"vanilla"}}));
        players.GetCurrentPlayer()->AddFridgeProduct(Record("<Product place='0' configName='Old'/>"), 1); // an earlier save
        day1.SaveFridgeContents(oven); // not a fridge: the day's records stay
        EXPECT_EQ(players.GetCurrentPlayer()->GetFridgeProducts(1).size(), 1u);
        day1.SaveFridgeContents(fridge);
        const auto& kept = players.GetCurrentPlayer()->GetFridgeProducts(1);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].place, 2);
        EXPECT_EQ(kept[0].configName, L"Cake");
        EXPECT_EQ(kept[0].components, cherry);
    }
    manager.ClearEquipmentList();
    FridgeScreen day2(2);
    Place(L"Oven1");
    const EquipmentPtr fridge = Place(L"Fridge2");
    day2.RestoreFridgeContents();
    EXPECT_EQ(day2.fridgeRecords.size(), 1u);
    auto back = std::dynamic_pointer_cast<BakeryProduct>(fridge->GetTrayProduct(2));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Components(back->GetComponents().begin(), back->GetComponents().end()), cherry);
    EXPECT_FALSE(fridge->TrayHasProduct(0));
}

TEST_F(Fridges, ARecordWithoutPlaceGoesToTrayZeroAndOneThatCannotBeBuiltIsSkipped)
{
    players.GetCurrentPlayer()->AddFridgeProduct(Record("<Product configName='Cake'><Component first='layer' second='vanilla'/></Product>"), 1);
    players.GetCurrentPlayer()->AddFridgeProduct(Record("<Product place='1' configName='Cake'><Component first='layer' second='lemon'/></Product>"), 1);
    players.GetCurrentPlayer()->AddFridgeProduct(Record("<Product place='9' configName='Cake'><Component first='layer' second='vanilla'/></Product>"), 1);
    players.GetCurrentPlayer()->AddFridgeProduct(Record("<Product place='2' configName='Cake'><Component first='layer' second='vanilla'/></Product>"), 1);
    FridgeScreen day2(2);
    const EquipmentPtr fridge = Place(L"Fridge3");
    day2.RestoreFridgeContents();
    EXPECT_EQ(day2.fridgeRecords.size(), 4u);
    EXPECT_TRUE(fridge->TrayHasProduct(0));
    EXPECT_FALSE(fridge->TrayHasProduct(1)); // an unknown component
    EXPECT_TRUE(fridge->TrayHasProduct(2));  // restored after the ones that failed
}

TEST_F(Fridges, DayOneAsksDayZeroAndAScreenWithoutFridgeLeavesTheRecords)
{
    players.GetCurrentPlayer()->AddFridgeProduct(Record("<Product configName='Cake'><Component first='layer' second='vanilla'/></Product>"), 1);
    FridgeScreen day1(1);
    const EquipmentPtr fridge = Place(L"Fridge2");
    day1.RestoreFridgeContents();
    EXPECT_TRUE(day1.fridgeRecords.empty());
    EXPECT_FALSE(fridge->HasProduct());

    manager.ClearEquipmentList();
    FridgeScreen day2(2);
    Place(L"Oven1");
    day2.RestoreFridgeContents();
    EXPECT_TRUE(day2.fridgeRecords.empty());
    EXPECT_EQ(players.GetCurrentPlayer()->GetFridgeProducts(1).size(), 1u);
}

TEST_F(Fridges, AReplayKeepsTheRecordsItStartedWith)
{
    const FridgeProducts old = Record("<Product place='1' configName='Cake'><Component first='layer' second='vanilla'/></Product>");
    FridgeScreen replay(1);
    replay.replayMode = true;
    replay.fridgeRecords = {old};
    const EquipmentPtr fridge = Place(L"Fridge2");
    fridge->GetProductTray(0)->AcceptProduct(Cake({{L"layer", L"vanilla"}}));
    replay.SaveFridgeContents(fridge);
    EXPECT_EQ(players.GetCurrentPlayer()->GetFridgeProducts(1), (std::deque<FridgeProducts>{old}));
}
