// A location's interior on a screen: the item table and its default levels, the
// images on a play screen and in the shop, the improvement values, the stored choice
// of a later day, refused broken files; the equipment folders, the day's purchases,
// the shoes level and the trophies of fully upgraded equipment.
#include "game/screen/Screen.h"

#include "RecordingWorld.h"
#include "game/equipment/EquipmentManager.h"
#include "game/objects/ImageObject.h"
#include "tests/game/food/FoodTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Brio;
namespace fs = std::filesystem;

namespace {

struct Host : InteriorHost
{
    InteriorLevels GetScreenInterior(int dayId) override
    {
        asked.push_back(dayId);
        return stored;
    }
    std::wstring DayEquipmentFolder() override { return dayFolder; }
    DayEquipmentLists GetDayEquipment(int dayId) override { return days.count(dayId) ? days[dayId] : DayEquipmentLists(); }
    std::map<int, std::wstring> AutoBuyEquipment() override { return autoBuy; }
    int FindTrophyIdByName(const std::wstring& name) override { return trophies.count(name) ? trophies[name] : 0; }
    bool HasTrophy(int id) override { return owned.count(id) != 0; }
    InteriorLevels stored;
    std::vector<int> asked;
    std::wstring dayFolder;
    std::map<int, std::wstring> autoBuy;
    std::map<std::wstring, int> trophies;
    std::set<int> owned;
    std::map<int, DayEquipmentLists> days;
};

const char* kDescription = "<Interior>"
                           "<Counter1><Group>Counter</Group><Price>0</Price><Improvement>Quick</Improvement></Counter1>"
                           "<Counter2><Group>counter</Group><Price>50</Price><SellPrice>20</SellPrice></Counter2>"
                           "<PlantA><Group>plant</Group><Improvement>Seats</Improvement></PlantA>"
                           "</Interior>";
const char* kImages =
    "<Interior>"
    "<counter1 icon_image='IMG_ICON'><Images>"
    "<Image id='C1' image='IMG_A' layer='4' allow_over='true' allow_click='true'/>"
    "<Image id='C1_SHOP' image='IMG_A' exclude_from_scene='true'/></Images>"
    "<ImagesHL><Image id='C1_HL' image='IMG_A' layer='5'/></ImagesHL></counter1>"
    "<PlantA><Images><Image id='P' image='IMG_A' layer='2'/><Image id='GONE' image='IMG_MISSING'/></Images></PlantA>"
    "</Interior>";
const char* kImprovements = "<Improvements>"
                            "<Quick><Group>FasterMira</Group><Value>5;10</Value></Quick>"
                            "<Seats><Group>customerslot</Group><Value>3, 4. 5</Value></Seats>"
                            "</Improvements>";

class Interior : public ::testing::Test
{
protected:
    void SetUp() override
    {
        old = fs::current_path();
        root = fs::temp_directory_path() / ("interior_" + std::to_string(getpid()));
        fs::create_directories(root / "Data/Resources/Interior/Shop");
        fs::current_path(root);
        Write("Description.xml", kDescription);
        Write("Interior.xml", kImages);
        Write("Improvements.xml", kImprovements);
        images.images[L"IMG_A"] = testing_food::CelImage(30, 20);
        SetScreenWorld(&world);
        SetInteriorHost(&host);
    }
    void TearDown() override
    {
        SetInteriorHost(nullptr);
        SetScreenWorld(nullptr);
        fs::current_path(old);
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(root / "Data/Resources/Interior/Shop" / name) << text;
    }
    std::unique_ptr<Screen> MakeScreen()
    {
        auto screen = std::make_unique<Screen>(L"Shop");
        screen->SetImageSource(&images);
        return screen;
    }

    fs::path old, root;
    testing_food::MapImages images;
    RecordingWorld world;
    Host host;
};

} // namespace

TEST_F(Interior, FreeItemsAreTheStartingInteriorAtTheLevelTheirNameEndsIn)
{
    auto screen = MakeScreen();
    ASSERT_TRUE(screen->LoadInterior()) << screen->GetLastError();
    const auto& items = screen->GetInteriorItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items.at(L"counter1")->group, L"counter");
    EXPECT_EQ(items.at(L"counter2")->sellPrice, 20);
    EXPECT_EQ(items.at(L"planta")->sellPrice, 0); // the price when missing
    EXPECT_EQ(screen->GetDefaultInterior(), (InteriorLevels{{L"counter1", 1}, {L"planta", 0}}));
    EXPECT_EQ(screen->GetScreenInterior(), screen->GetDefaultInterior()); // day 1 asks nobody
    EXPECT_TRUE(host.asked.empty());
    EXPECT_EQ(screen->GetInteriorIcons().at(L"counter1"), L"IMG_ICON");
    EXPECT_EQ(screen->GetInteriorImprovements().at(L"quick")->group, L"fastermira");

    // A later day takes the player's stored choice; an empty one falls back.
    world.sublevelId = 3;
    host.stored = {{L"counter2", 2}};
    auto later = MakeScreen();
    ASSERT_TRUE(later->LoadInterior());
    EXPECT_EQ(host.asked, std::vector<int>{3});
    EXPECT_EQ(later->GetScreenInterior(), host.stored);
}

TEST_F(Interior, PlayScreenShowsChosenItemsAndCollectsTheirImprovements)
{
    auto screen = MakeScreen();
    ASSERT_TRUE(screen->LoadInterior());
    screen->RebuildInterior(false);
    const auto& objects = screen->GetEquipmentObjects();
    ASSERT_EQ(objects.size(), 2u); // C1 and P; the excluded and the missing picture are not there
    EXPECT_TRUE(objects.count(L"C1") && objects.count(L"P"));
    EXPECT_TRUE(screen->GetInteriorObjects().empty());
    EXPECT_EQ(screen->GetImprovementValues().at(L"fastermira"), (std::vector<std::wstring>{L"5", L"10"}));
    EXPECT_EQ(screen->GetImprovementValues().at(L"customerslot"), (std::vector<std::wstring>{L"3", L"4", L"5"}));
    const auto first = objects.at(L"C1");
    EXPECT_TRUE(screen->GetSceneObjects().Contains(first));

    // A rebuild after a change leaves nothing of the previous one on the scene.
    screen->SetScreenInterior({{L"planta", 0}});
    screen->RebuildInterior(false);
    EXPECT_FALSE(screen->GetSceneObjects().Contains(first));
    EXPECT_EQ(screen->GetEquipmentObjects().size(), 1u);
    EXPECT_FALSE(screen->GetImprovementValues().count(L"fastermira"));
}

TEST_F(Interior, ShopGetsHiddenImagesHighlightsAndUpgradeCommands)
{
    auto screen = MakeScreen();
    ASSERT_TRUE(screen->LoadInterior());
    screen->SetScreenInterior({{L"counter1", 1}});
    screen->RebuildInterior(true);
    const auto& objects = screen->GetEquipmentObjects();
    ASSERT_EQ(objects.size(), 2u);
    const auto& hidden = objects.at(L"C1_SHOP");
    EXPECT_EQ(hidden->GetAlpha(), 0);
    EXPECT_EQ(hidden->mState1, 1);
    ASSERT_EQ(screen->GetInteriorObjects().size(), 1u);
    EXPECT_EQ(screen->GetInteriorObjects().at(L"C1_HL")->GetAlpha(), 0);
    const auto& item = objects.at(L"C1");
    EXPECT_EQ(item->mMouseEnterCommand, L"show_image(C1_HL);");
    EXPECT_EQ(item->mMouseLeaveCommand, L"hide_image(C1_HL);");
    EXPECT_EQ(item->mClickCommand, L"interior_upgrade(counter1)");
    EXPECT_FALSE(item->GetAllowClick()); // the shop decides when they apply
    EXPECT_FALSE(item->GetAllowOver());
    EXPECT_TRUE(screen->GetImprovementValues().empty());
}

TEST_F(Interior, BrokenFilesAreNamedAndLeaveEveryTable)
{
    struct Case
    {
        const char* file;
        const char* text;
        const char* named;
    } cases[] = {
        {"Description.xml", "<Interior><Counter1><Price>ten</Price></Counter1></Interior>", "<Counter1>: <Price>"},
        {"Description.xml", "<Interior><Counter1>", "Description.xml: the file does not parse"},
        {"Interior.xml", "<Images/>", "Interior.xml: root <Interior>"},
        {"Improvements.xml", "<Improvements><Quick>", "Improvements.xml"},
    };
    for (const Case& c : cases) {
        Write("Description.xml", kDescription);
        Write("Interior.xml", kImages);
        Write("Improvements.xml", kImprovements);
        auto screen = MakeScreen();
        ASSERT_TRUE(screen->LoadInterior());
        Write(c.file, c.text);
        EXPECT_FALSE(screen->LoadInterior()) << c.text;
        EXPECT_NE(screen->GetLastError().find(c.named), std::string::npos) << screen->GetLastError();
        EXPECT_EQ(screen->GetInteriorItems().size(), 3u) << c.text;
        EXPECT_EQ(screen->GetInteriorImages().size(), 2u) << c.text;
        EXPECT_EQ(screen->GetInteriorImprovements().size(), 2u) << c.text;
    }
    // Missing files are no fault: the tables stay as they were.
    Write("Improvements.xml", kImprovements);
    fs::remove(root / "Data/Resources/Interior/Shop/Interior.xml");
    auto screen = MakeScreen();
    EXPECT_TRUE(screen->LoadInterior());
    EXPECT_TRUE(screen->GetInteriorImages().empty());
    EXPECT_EQ(screen->GetInteriorItems().size(), 3u);
}

TEST_F(Interior, PurchasesShoesAndUpgradeTrophies)
{
    auto screen = MakeScreen();
    screen->SetScreenEquipment({{2, L"oven1"}, {1002, L"shoes"}, {1004, L"shoes"}});
    EXPECT_EQ(screen->GetShoesLevel(), 2);
    screen->SetScreenEquipment({{1003, L"Shoes"}});
    EXPECT_EQ(screen->GetShoesLevel(), 1); // the name must be exactly "shoes"

    host.autoBuy = {{2, L"oven9"}, {4, L"fridge1"}};
    screen->SetScreenEquipment({{2, L"oven1"}});
    screen->LoadPurchasedItems();
    EXPECT_EQ(screen->GetScreenEquipment(), (std::map<int, std::wstring>{{2, L"oven1"}, {4, L"fridge1"}}));

    // Equipment folders: a day folder that climbs out of the data folder is refused.
    fs::create_directories(root / "Data/Resources/Equipment/Shop");
    std::ofstream(root / "Data/Resources/Equipment/Shop/Description.xml")
        << "<Equipment><Oven3><Group>oven</Group></Oven3><OvenTray><Group>oventray</Group><Parent>oven</Parent></OvenTray>"
           "<OvenBtn><Group>ovenbtn</Group><Parent>oven</Parent></OvenBtn><Oven2><Group>oven</Group><Next>oven3</Next></Oven2>"
           "</Equipment>";
    host.dayFolder = L"Day2";
    ASSERT_TRUE(screen->LoadEquipmentResources(L""));
    EXPECT_EQ(screen->GetEquipmentFolder(), L"Data/Resources/Equipment/Shop/");
    EXPECT_EQ(screen->GetDayEquipmentFolder(), L"Data/Resources/Equipment/Shop/Day2/");
    host.dayFolder = L"../../Secret";
    EXPECT_FALSE(screen->LoadEquipmentResources(L""));
    EXPECT_NE(screen->GetLastError().find("leaves the data folder"), std::string::npos);

    host.trophies[L"BAKERYSHOPSCREEN_OVEN_UPGRADED"] = 12;
    screen->SetScreenEquipment({{1, L"Oven3"}, {1280, L"ovenTray"}});
    EXPECT_TRUE(screen->ApplyShopUpgrade().empty()); // its button is not bought yet
    screen->SetScreenEquipment({{1, L"Oven3"}, {1280, L"ovenTray"}, {1536, L"ovenbtn"}});
    EXPECT_EQ(screen->ApplyShopUpgrade(), (std::map<int, int>{{12, 12}}));
    screen->SetScreenEquipment({{1, L"Oven2"}, {1280, L"ovenTray"}, {1536, L"ovenbtn"}});
    EXPECT_TRUE(screen->ApplyShopUpgrade().empty()); // not the last of its chain
    host.owned.insert(12);
    screen->SetScreenEquipment({{1, L"Oven3"}, {1280, L"ovenTray"}, {1536, L"ovenbtn"}});
    EXPECT_TRUE(screen->ApplyShopUpgrade().empty());
    GetEquipmentManager().ClearInfos();
}

TEST_F(Interior, ShopDayTakesTheDaysListsOrThoseOfTheDayBefore)
{
    DayEquipmentLists two{{{1, L"oven2"}}, {{1, L"oven3"}}, {{1, L"oven2"}}, {{L"counter1", 1}}};
    host.days[2] = two;
    world.money = 340;
    struct Case
    {
        int day;
        bool dayThreeHasEquipment;
        std::map<int, std::wstring> expected;
    } cases[] = {
        {2, false, {{5, L"kept"}}},      // days 1 and 2 keep the screen's lists
        {3, false, {{1, L"oven2"}}},     // day 3 without equipment copies day 2
        {3, true, {{1, L"oven9"}}},
    };
    for (const Case& c : cases) {
        host.days.erase(3);
        if (c.dayThreeHasEquipment)
            host.days[3] = DayEquipmentLists{{{1, L"oven9"}}, {}, {}, {}};
        world.sublevelId = c.day;
        auto screen = MakeScreen();
        screen->SetScreenEquipment({{5, L"kept"}});
        world.calls.clear();
        screen->PrepareShopDay(L"");
        const std::vector<std::string> taken{"empty result", "reset day"};
        EXPECT_TRUE(std::search(world.calls.begin(), world.calls.end(), taken.begin(), taken.end()) != world.calls.end());
        EXPECT_EQ(screen->GetScreenEquipment(), c.expected) << c.day;
        EXPECT_FLOAT_EQ(screen->GetCash(), 340.0f);
        EXPECT_TRUE(screen->IsCashDirty());
        if (c.day == 3 && !c.dayThreeHasEquipment) {
            EXPECT_EQ(screen->GetPossibleEquipment(), two.possible);
            EXPECT_EQ(screen->GetBrokenEquipment(), two.broken);
            EXPECT_EQ(screen->GetScreenInterior(), two.interior);
        }
    }
}
