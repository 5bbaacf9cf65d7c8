// Product stations on a fake clock of 10 ms updates: product trays working and putting
// their component, the making and taking rules, status bars, the oven door's cycle
// with its flame and burn, and the cookie oven's batches.
#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqDoor.h"
#include "game/equipment/parts/EqStatusbar.h"
#include "game/equipment/parts/Flame.h"
#include "game/equipment/parts/OilAnimation.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/equipment/stations/Microwave.h"
#include "game/food/BakeryProduct.h"
#include "game/food/FoodManager.h"
#include "game/food/ProductManager.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>
#include <thread>

namespace Brio {
namespace {

using namespace testing_equipment;

class MainThreadApp : public BrioAppBase
{
public:
    MainThreadApp()
    {
        mRegKey = "TestStudio\\ProductStationTest";
        mMainThreadId = std::this_thread::get_id();
    }
};

class ProductStationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.ReleaseAll();
        manager.ClearInfos();
        GetFoodManager()->AddFood(MakeFood(L"Dough"));
        images.Add(L"IMAGE_BAR", 10, 100, 10);
        images.Add(L"IMAGE_FLAME", 10, 100, 10);
        images.Add(L"IMAGE_DOOR_0", 40, 40);
        images.Add(L"IMAGE_DOOR_1", 40, 40);
        images.Add(L"IMAGE_DOOR_2", 40, 40);
        images.Add(L"IMAGE_MW_DOOR", 40, 80, 4);
        images.Add(L"IMAGE_PLATE", 30, 5);
        SetEquipmentSoundLog(&sounds);
    }
    void TearDown() override
    {
        SetEquipmentSoundLog(nullptr);
        manager.ReleaseAll();
        GetFoodManager()->ClearFoods();
        GetCommandListener().Update();
    }
    template <class Station>
    static void Run(Station& station, int updates)
    {
        for (int i = 0; i < updates; ++i)
            station.Update();
    }
    // The sounds logged so far, and a fresh log.
    std::vector<std::wstring> TakeSounds()
    {
        std::vector<std::wstring> out;
        out.swap(sounds);
        return out;
    }
    struct PricedProduct : Product
    {
        explicit PricedProduct(float price) { mPrice = price; }
    };
    static std::shared_ptr<Product> Priced(float price) { return std::make_shared<PricedProduct>(price); }

    MainThreadApp app;
    StationImages images;
    RecordingEquipmentHost host;
    CommandLog commands;
    std::vector<std::wstring> sounds;
    EquipmentManager& manager = GetEquipmentManager();
};

std::shared_ptr<Equipment> Station(const std::string& group, const std::string& inner, const std::string& attributes)
{
    auto station = StationFromText("<" + group + " " + attributes + "><Food foodType=\"Dough\"/>" + inner + "</" + group + ">", true);
    if (station)
        station->SetPosition(100, 200);
    return station;
}

// A configuration of that id with one slot.
BakeryProductConfig Config(const std::wstring& id)
{
    BakeryProductConfig config;
    config.id = id;
    config.width = config.height = 8;
    config.imagesOrder.push_back(ImagesOrderObject{L"cake", L"IMAGE_CAKE"});
    return config;
}

bool Contains(const std::vector<std::wstring>& calls, const std::wstring& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

const char* kDoor = "<Door id=\"0\" x=\"5\" y=\"6\"><Flame imageID=\"IMAGE_FLAME\" timeToFlame=\"0.5\"/>"
                    "<Images doorTime=\"0.5\"><IMAGE_DOOR_0/><!-- half open --><IMAGE_DOOR_1/> <IMAGE_DOOR_2/></Images>"
                    "<ImagesHold x=\"1\" y=\"2\"><IMAGE_DOOR_2/></ImagesHold></Door>";

TEST_F(ProductStationTest, TrayPutsItsComponentAtThePutDelayAndEndsWithTheReadySound)
{
    struct Case
    {
        const char* group;
        float putDelay;
        int putAtUpdate; // the update after which the tray first holds a product (0.01 s summed in floats)
        const wchar_t* readySound;
    };
    for (const Case& c : {Case{"Oven", 0.0f, 1, L"SOUND_CAKEREADY"}, Case{"Flowermate", 5.0f, 101, L"SOUND_FLOWERREADY"},
             Case{"Froster", 0.3f, 31, nullptr}}) {
        SCOPED_TRACE(c.group);
        auto station = Station(c.group, "<ProductTrays><ProductTray id=\"0\"/></ProductTrays>", "cookingTime=\"1\"");
        ASSERT_TRUE(station);
        const auto& tray = station->GetProductTray(0);
        ASSERT_TRUE(tray && tray->IsEnabled());
        tray->SetPutDelay(c.putDelay);
        tray->StartWork(L"Layer", L"Vanilla", 0);
        ASSERT_TRUE(tray->IsWorking());
        int putAt = 0;
        for (int update = 1; update <= 110 && !putAt; ++update) {
            station->Update();
            if (tray->HasProduct())
                putAt = update;
        }
        EXPECT_EQ(putAt, c.putAtUpdate);
        Run(*station, 100);
        EXPECT_FALSE(tray->IsWorking());
        const std::vector<std::wstring> log = TakeSounds();
        const std::wstring group = WStringToLower(StringToWString(c.group));
        EXPECT_EQ(std::count(log.begin(), log.end(), std::wstring(L"play ") + (c.readySound ? c.readySound : L"")),
            c.readySound ? 1 : 0);
        EXPECT_TRUE(Contains(commands.Flush(), L"tutorial_notify(equipment_" + group + L"_work_finished)"));
    }
}

TEST_F(ProductStationTest, NoWorkTimeMeansNoWorkAndTheRushEndsWorkAtTheNextUpdate)
{
    auto idle = Station("Oven", "<ProductTrays><ProductTray id=\"0\"/></ProductTrays>", "");
    idle->GetProductTray(0)->StartWork(L"Layer", L"Vanilla", 0);
    EXPECT_FALSE(idle->GetProductTray(0)->IsWorking());

    auto oven = Station("Oven", std::string("<ProductTrays><ProductTray id=\"0\"/></ProductTrays>") + kDoor,
        "cookingTime=\"5\"");
    oven->SetRushMode(true);
    ASSERT_TRUE(oven->MakeProduct(L"Vanilla"));
    EXPECT_TRUE(oven->IsWorking());
    oven->Update();
    EXPECT_FALSE(oven->IsWorking());
    EXPECT_TRUE(oven->TrayHasProduct(0));
    EXPECT_EQ(TakeSounds(), std::vector<std::wstring>({L"play SOUND_BUTTONPRESS no-pause", L"play SOUND_OVEN",
                                L"stop SOUND_OVEN", L"play SOUND_CAKEREADY"}));
}

TEST_F(ProductStationTest, MakingPicksTheTrayAndTakingGoesByTheTraysWhateverTheirIds)
{
    // A single tray is used whatever its id.
    auto single = Station("Froster", "<ProductTrays><ProductTray id=\"1\"/></ProductTrays>", "cookingTime=\"1\"");
    EXPECT_EQ(single->GetFreeProductTray(), single->GetProductTray(1));

    auto station = Station("Oven",
        "<ProductTrays><ProductTray id=\"0\" sell=\"true\"/><ProductTray id=\"2\"/><ProductTray id=\"5\"/></ProductTrays>",
        "cookingTime=\"1\"");
    EXPECT_FALSE(station->GetProductTray(0)->IsEnabled()) << "a tray for sale waits for the shop";
    EXPECT_EQ(station->GetFreeProductTray(), station->GetProductTray(2));
    EXPECT_FALSE(station->GetProductTray(7));
    EXPECT_TRUE(station->CanGiveProduct(2)) << "an idle empty tray";

    ASSERT_TRUE(station->GetProductTray(2)->AcceptProduct(Priced(1)));
    ASSERT_TRUE(station->GetProductTray(5)->AcceptProduct(Priced(2)));
    EXPECT_FALSE(station->GetProductTray(0)->AcceptProduct(Priced(3))) << "a disabled tray takes nothing";
    const auto taken = station->TakeAllProducts();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_FLOAT_EQ(taken[1]->GetPrice(), 2.0f);
    EXPECT_FALSE(station->HasProduct());
}

TEST_F(ProductStationTest, AcceptingAskesTheTutorialAndRespectsTheDoor)
{
    auto oven = Station("Oven", std::string("<ProductTrays><ProductTray id=\"0\"/></ProductTrays>") + kDoor,
        "cookingTime=\"2\"");
    ASSERT_TRUE(oven->GetMainDoor());

    auto drink = std::make_shared<BakeryProduct>(Config(L"Drink"));
    EXPECT_FALSE(oven->AcceptProduct(drink, 0));
    EXPECT_TRUE(host.asked.empty()) << "a drink is refused before the tutorial is asked";

    host.refused.insert(L"equipment_oven_accepts_product");
    EXPECT_FALSE(oven->AcceptProduct(Priced(1), 0));
    EXPECT_FALSE(oven->TrayHasProduct(0));
    host.refused.clear();

    ASSERT_TRUE(oven->MakeProduct(L"Vanilla"));
    EXPECT_TRUE(oven->AcceptProduct(Priced(1), 0)) << "working, empty, door not closed yet";
    EXPECT_FALSE(oven->AcceptProduct(Priced(1), 0)) << "working and holding";
    EXPECT_TRUE(Contains(commands.Flush(), L"tutorial_notify(equipment_oven_accepts_product)"));
}

TEST_F(ProductStationTest, MakingGoesThroughTheButtonTheGateAndTheReplaceRules)
{
    images.Add(L"IMAGE_BUTTON", 8, 8);
    images.Add(L"IMAGE_ICON", 8, 8);
    const std::string buttons = "<EqButtons><EqButton id=\"1\" foodDefinition=\"Plain\"><Images>"
                                "<ButtonImage id=\"IMAGE_BUTTON\"/><HiliteImage id=\"IMAGE_BUTTON\"/></Images></EqButton>"
                                "<EqButton id=\"2\" foodDefinition=\"Chocolate\"><Images><ButtonImage id=\"IMAGE_BUTTON\"/>"
                                "<HiliteImage id=\"IMAGE_BUTTON\"/><ImageWorkingIcon id=\"IMAGE_ICON\"/></Images>"
                                "</EqButton></EqButtons>";
    auto oven = Station("Oven", "<ProductTrays><ProductTray id=\"0\"/></ProductTrays>" + buttons + kDoor,
        "cookingTime=\"2\" productType=\"Cake\"");
    ASSERT_EQ(oven->GetButtons().size(), 2u);
    host.refused.insert(L"equipment_oven_makes_cake_chocolate");
    EXPECT_FALSE(oven->MakeProduct(L"CHOCOLATE"));
    EXPECT_FALSE(oven->IsWorking());
    EXPECT_TRUE(TakeSounds().empty()) << "a refused start makes no sound";
    host.refused.clear();
    ASSERT_TRUE(oven->MakeProduct(L"CHOCOLATE"));
    EXPECT_EQ(oven->GetProductTray(0)->GetComponentName(), L"CHOCOLATE");
    EXPECT_TRUE(Contains(commands.Flush(), L"tutorial_notify(equipment_oven_makes_cake_chocolate)"));
    EXPECT_TRUE(oven->GetMainDoor()->GetWorkTimeline().IsRunning());
    EXPECT_FALSE(oven->MakeProduct(L"")) << "the only tray works";

    // Without a door the component check decides; replace mode lets a decorator
    // change a topper but a froster only a frosting.
    const auto folder = std::filesystem::temp_directory_path() / ("station_products_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Components.xml") << "<BakeryComponents><Layer name='Any' price='1'><Images><Top id='IMAGE_ICON'/>"
        "</Images></Layer><Frosting name='Any' price='1'><Images><Top id='IMAGE_ICON'/></Images></Frosting>"
        "<Topper name='Any' price='1'><Images><Top id='IMAGE_ICON'/></Images></Topper></BakeryComponents>";
    std::ofstream(folder / "Configs.xml") << "<BakeryConfigs><Config id='c' width='16' height='16'><ImagesOrder>"
        "<Object type='layer' image='top'/><Object type='frosting' image='top'/><Object type='topper' image='top'/>"
        "</ImagesOrder></Config></BakeryConfigs>";
    std::ofstream(folder / "Templates.xml") << "<BakeryTemplates/>";
    ASSERT_TRUE(GetProductManager()->LoadProducts(folder.wstring() + L"/", {}, images.images));
    std::filesystem::remove_all(folder);
    struct ProductsReset
    {
        ~ProductsReset() { GetProductManager()->Clear(); }
    } productsReset;
    struct Case
    {
        const char* group;
        const wchar_t* top;
        bool replaceMode;
        bool starts;
    };
    for (const Case& c : {Case{"Decorator", L"Topper", true, true}, Case{"Decorator", L"Layer", true, false},
             Case{"Froster", L"Topper", true, false}, Case{"Froster", L"Frosting", true, true},
             Case{"Decorator", L"Topper", false, false}}) {
        SCOPED_TRACE(std::string(c.group) + (c.replaceMode ? " replacing " : " ") + WStringToString(c.top));
        auto station = Station(c.group, "<ProductTrays><ProductTray id=\"0\"/></ProductTrays>", "cookingTime=\"1\"");
        const auto& tray = station->GetProductTray(0);
        tray->SetReplaceMode(c.replaceMode);
        tray->SetComponent(c.top, L"Any");
        tray->PutProduct(L""); // a product whose top is of that kind
        bool ready = true;
        EXPECT_EQ(station->MakeProduct(L"Unknown", &ready), c.starts);
        EXPECT_FALSE(ready) << "the component check never passed";
        EXPECT_EQ(tray->IsWorking(), c.starts);
    }
}

TEST_F(ProductStationTest, StatusbarStepsItsCelsOverTheWorkTime)
{
    auto station = Station("Froster",
        "<ProductTrays><ProductTray id=\"0\"/></ProductTrays><Statusbars>"
        "<Statusbar id=\"0\" imageID=\"IMAGE_BAR\" x=\"3\" productName=\"CAKE\"/>"
        "<Statusbar id=\"1\" imageID=\"IMAGE_NONE\"/></Statusbars>",
        "cookingTime=\"5\"");
    ASSERT_EQ(station->GetStatusbars().size(), 1u) << "a bar with an unknown image is left out";
    EqStatusbar& bar = *station->GetStatusbars().front();
    bar.Start(L"flower");
    EXPECT_FALSE(bar.GetTimeline().IsRunning()) << "another product kind";
    bar.Start(L"cake");
    std::vector<int> changes; // the update at which each new cel shows
    int last = -1;
    MemoryImage target;
    target.Create(1024, 768);
    Graphics g(&target);
    for (int update = 0; update < 600 && bar.GetTimeline().IsRunning(); ++update) {
        bar.Draw(&g);
        if (bar.GetCurrentFrame() != last) {
            last = bar.GetCurrentFrame();
            changes.push_back(update);
        }
        bar.Update();
    }
    EXPECT_EQ(last, 9);
    ASSERT_EQ(changes.size(), 10u);
    EXPECT_EQ(changes[1], 50);
    EXPECT_EQ(changes[9], 450);
    EXPECT_FALSE(bar.GetTimeline().IsRunning());
    // A zero-length bar shows cel 0 instead of dividing by its duration.
    station->SetWorkTime(0.0f);
    bar.Start(L"");
    bar.Draw(&g);
    EXPECT_EQ(bar.GetCurrentFrame(), 0);
    EXPECT_EQ(CelAtValue(10, 3.0f, 0.0f), 0);
    EXPECT_EQ(CelAtValue(0, 3.0f, 1.0f), 0);
    EXPECT_EQ(CelAtValue(10, 5.0f, 5.0f), 9);
}

TEST_F(ProductStationTest, AFlameTimeThatIsNoTimeIsNotedAndKeepsTheDefault)
{
    const struct { const char* time; float expected; bool noted; } cases[] = {
        {"0.5", 0.5f, false}, {"0", 0.0f, false}, {"-3", 2.0f, true}, {"nan", 2.0f, true}, {"soon", 2.0f, true},
    };
    for (const auto& c : cases) {
        TiXmlDocument document;
        document.Parse((std::string("<Flame imageID=\"IMAGE_FLAME\" timeToFlame=\"") + c.time + "\"/>").c_str());
        const int before = GetEquipmentIssueCount();
        Flame flame;
        ASSERT_TRUE(flame.LoadFromXml(document.FirstChildElement()));
        EXPECT_FLOAT_EQ(flame.GetFlameTime(), c.expected) << c.time;
        EXPECT_EQ(GetEquipmentIssueCount() - before, c.noted ? 1 : 0) << c.time;
    }
}

TEST_F(ProductStationTest, FlameShowsEachOfItsCelsForATenthOfItsTime)
{
    TiXmlDocument document;
    document.Parse("<Flame imageID=\"IMAGE_FLAME\"/>");
    Flame flame;
    ASSERT_TRUE(flame.LoadFromXml(document.FirstChildElement()));
    EXPECT_FLOAT_EQ(flame.GetFlameTime(), 2.0f);
    auto owner = Station("Oven", "", "");
    flame.SetOwner(owner.get());
    flame.Start();
    MemoryImage target;
    target.Create(1024, 768);
    Graphics g(&target);
    std::vector<int> cels;
    while (flame.IsRunning()) {
        flame.Draw(&g);
        cels.push_back(flame.GetCurrentCel());
        flame.Update();
    }
    // The summed steps reach 2.0 one update late; that update still shows the last cel.
    ASSERT_EQ(cels.size(), 201u);
    for (int cel = 0; cel < 9; ++cel)
        EXPECT_EQ(std::count(cels.begin(), cels.end(), cel), 20) << cel;
    EXPECT_EQ(std::count(cels.begin(), cels.end(), 9), 21);
}

TEST_F(ProductStationTest, OvenDoorClosesOpensAndBurnsWhatWasLeftInside)
{
    // An oven drops what was left in it; another door station burns it at its price.
    struct Case
    {
        const char* group;
        bool leaveProduct;
        std::vector<std::wstring> sounds;
        bool charged;
    };
    for (const Case& c : {Case{"Oven", true,
                 {L"play SOUND_BUTTONPRESS no-pause", L"play SOUND_OVEN", L"play SOUND_CAKEOVENOPEN no-pause", L"stop SOUND_OVEN",
                     L"play SOUND_CAKEREADY"},
                 false},
             Case{"Kiln", true, {}, true}, Case{"Kiln", false, {}, false}}) {
        SCOPED_TRACE(std::string(c.group) + (c.leaveProduct ? " with a product left" : ""));
        auto station = Station(c.group, std::string("<ProductTrays><ProductTray id=\"0\"/></ProductTrays>") + kDoor,
            "cookingTime=\"3\"");
        ASSERT_TRUE(station && station->GetMainDoor());
        EqDoor& door = *station->GetMainDoor();
        EXPECT_EQ(door.GetImageIds().size(), 3u) << "comments and blank text are no frames";
        if (c.leaveProduct) {
            ASSERT_TRUE(station->GetProductTray(0)->AcceptProduct(Priced(2.5f)));
        }
        station->GetProductTray(0)->SetPutDelay(10.0f);
        ASSERT_TRUE(station->MakeProduct(L"Vanilla"));
        if (std::string(c.group) == "Oven") {
            EXPECT_FALSE(station->TrayHasProduct(0)) << "dropped at the start, without charge";
            station->Update();
            EXPECT_TRUE(door.GetDoorTimeline().IsRunning());
            Run(*station, 50);
            EXPECT_TRUE(door.IsClosed());
            EXPECT_FALSE(station->CanGiveProduct(0));
            Run(*station, 260); // opens during the last 0.5 s
            EXPECT_FALSE(door.IsClosed());
            EXPECT_TRUE(station->TrayHasProduct(0));
            EXPECT_EQ(TakeSounds(), c.sounds);
            commands.Flush();
            continue;
        }
        // Kiln: burn at W - 2D - F = 1.5 s, close at 2.0 s, open at 2.5 s.
        Run(*station, 149);
        EXPECT_EQ(station->TrayHasProduct(0), c.leaveProduct);
        station->Update();
        Run(*station, 3);
        const std::vector<std::wstring> calls = commands.Flush();
        EXPECT_EQ(Contains(calls, L"mira_command(-2.500000,loose_money,100,200)"), c.charged);
        EXPECT_FALSE(station->TrayHasProduct(0));
        EXPECT_EQ(door.GetFlame()->IsRunning(), c.charged);
        EXPECT_EQ(door.IsBurnPending(), c.leaveProduct);
        Run(*station, 60);
        if (c.leaveProduct) {
            EXPECT_TRUE(door.GetDoorTimeline().IsRunning()) << "closing after the burn";
        } else {
            EXPECT_TRUE(door.IsClosed());
        }
        Run(*station, 100);
        EXPECT_FALSE(door.IsClosed());
        EXPECT_FALSE(door.GetDoorTimeline().IsRunning());
        EXPECT_EQ(TakeSounds(),
            (std::vector<std::wstring>{L"play SOUND_BUTTONPRESS no-pause", L"play SOUND_KILN", L"stop SOUND_KILN"}));
    }
}

TEST_F(ProductStationTest, RushFiresTheDoorCuesAtOnceAndStopsTheBars)
{
    auto oven = Station("Oven",
        std::string("<ProductTrays><ProductTray id=\"0\"/></ProductTrays><Statusbars><Statusbar imageID=\"IMAGE_BAR\"/>"
                    "</Statusbars>") + kDoor,
        "cookingTime=\"3\"");
    ASSERT_TRUE(oven->MakeProduct(L"Vanilla"));
    EXPECT_TRUE(oven->GetStatusbars().front()->GetTimeline().IsRunning());
    Run(*oven, 60);
    ASSERT_TRUE(oven->GetMainDoor()->IsClosed());
    TakeSounds();
    oven->SetRushMode(true);
    EXPECT_FALSE(oven->GetStatusbars().front()->GetTimeline().IsRunning());
    EXPECT_EQ(TakeSounds(), std::vector<std::wstring>{L"play SOUND_CAKEOVENOPEN no-pause"});
    oven->Update();
    EXPECT_FALSE(oven->IsWorking());
}

TEST_F(ProductStationTest, OilPlaysWhileItsOwnTraysCook)
{
    const int issues = GetEquipmentIssueCount();
    auto fryer = Station("Fryer",
        "<FoodTrays><FoodTray id=\"0\" width=\"10\" height=\"10\"/><FoodTray id=\"1\" width=\"10\" height=\"10\"/>"
        "</FoodTrays><OilAnimation trayIDs=\"1\" x=\"2\" y=\"3\"><NormalImage id=\"IMAGE_PLATE\"/>"
        "<CookingImage id=\"IMAGE_FLAME\" scale=\"0.5\"/></OilAnimation>"
        "<OilAnimation><NormalImage id=\"IMAGE_PLATE\"/></OilAnimation>",
        "");
    ASSERT_EQ(fryer->GetOilAnimations().size(), 1u);
    EXPECT_EQ(GetEquipmentIssueCount(), issues + 1) << "the oil without its cooking picture";
    OilAnimation& oil = *fryer->GetOilAnimations().front();
    EXPECT_EQ(oil.GetTrayIds(), std::vector<int>{1});
    fryer->StartOilAnimations(0);
    EXPECT_EQ(oil.GetCurrentAnimation(), 0) << "not one of its trays";
    fryer->StartOilAnimations(1);
    EXPECT_EQ(oil.GetCurrentAnimation(), 1);
    fryer->StopOilAnimations(1);
    EXPECT_EQ(oil.GetCurrentAnimation(), 0) << "nothing else cooks";
    auto copy = CloneEquipment(*fryer);
    EXPECT_NE(copy->GetOilAnimations().front().get(), &oil);
    EXPECT_EQ(copy->GetOilAnimations().front()->GetTrayIds(), std::vector<int>{1});
}

// A door's frame follows its value as every timed cel does: of three pictures over a
// fifth of a second, the middle one shows from the 10th update and the last from the
// 20th, not an update later for the drift of a value summed in hundredths.
TEST_F(ProductStationTest, TheDoorsFramesChangeOnTheirOwnUpdate)
{
    std::string door = kDoor;
    door.replace(door.find("doorTime=\"0.5\""), 14, "doorTime=\"0.2\"");
    auto oven = Station("Oven", "<ProductTrays><ProductTray id=\"0\"/></ProductTrays>" + door, "");
    ASSERT_TRUE(oven && oven->GetMainDoor());
    EqDoor& main = *oven->GetMainDoor();
    MemoryImage target;
    target.Create(1024, 768);
    Graphics g(&target);
    main.Close();
    std::vector<int> changes;
    int last = 0;
    for (int update = 1; update <= 30; ++update) {
        main.Update();
        main.Draw(&g);
        if (main.GetCurrentFrame() != last) {
            last = main.GetCurrentFrame();
            changes.push_back(update);
        }
    }
    EXPECT_EQ(changes, (std::vector<int>{10, 20}));
}

// A bakery product's kind is its configuration, the same for a cake made at a station
// (which has no name) as for one a customer ordered by name.
TEST_F(ProductStationTest, TreatsAndDrinksAreRefusedByTheirConfigurationNotTheirName)
{
    struct Case
    {
        const wchar_t* config;
        const wchar_t* name;
        bool accepted;
    };
    for (const Case& c : {Case{L"Treat", L"", false}, Case{L"DRINK", L"", false}, Case{L"round", L"drink", true},
             Case{L"round", L"", true}}) {
        SCOPED_TRACE(WStringToString(std::wstring(c.config) + L"/" + c.name));
        auto oven = Station("Oven", "<ProductTrays><ProductTray id=\"0\"/></ProductTrays>", "");
        auto cake = std::make_shared<BakeryProduct>(Config(c.config));
        cake->SetProductName(c.name);
        EXPECT_EQ(oven->AcceptProduct(cake, 0), c.accepted);
    }
}

// Stepped the way the play screen steps it, the cooking animation runs over and over
// while the food cooks (its second cel keeps coming back), and a blender's medium shows
// only while it plays.
TEST_F(ProductStationTest, OilRepeatsWhileCookingAndABlendersShowsOnlyWhilePlaying)
{
    // The cooking picture: two cels, the second in another colour.
    auto bubbles = std::make_shared<MemoryImage>();
    std::vector<uint32_t> bits(10 * 20, 0xFF0000C0u);
    std::fill(bits.begin() + 100, bits.end(), 0xFFC00000u);
    bubbles->SetBits(bits.data(), 10, 20, true);
    bubbles->mNumRows = 2;
    images.images.images[L"IMAGE_BUBBLES"] = bubbles;
    images.Add(L"IMAGE_POT", 10, 10, 1, 0xFF00C000u);
    const char* oilText = "<FoodTrays><FoodTray id=\"0\" width=\"10\" height=\"10\"/></FoodTrays>"
                          "<OilAnimation x=\"2\" y=\"3\"><NormalImage id=\"IMAGE_POT\"/>"
                          "<CookingImage id=\"IMAGE_BUBBLES\"/></OilAnimation>";
    MemoryImage target;
    target.Create(1024, 768);
    Graphics g(&target);
    const auto pixelAt = [&](int x, int y) { return target.GetBits()[y * 1024 + x] & 0xFFFFFFu; };
    const auto drawOil = [&](Equipment& station) {
        target.Clear();
        station.DrawOilAnimations(&g);
        return pixelAt(100 + 2 + 5, 200 + 3 + 5);
    };
    const auto isRed = [](uint32_t c) { return (c >> 16) > 0x80 && (c & 0xFFFF) < 0x4040; };
    const auto isGreen = [](uint32_t c) { return ((c >> 8) & 0xFF) > 0x80 && (c & 0xFF00FF) < 0x400040; };

    auto fryer = Station("Fryer", oilText, "");
    ASSERT_TRUE(fryer && fryer->GetOilAnimations().size() == 1u);
    fryer->StartOilAnimations(0);
    int lastSecondCel = -1, secondCelShows = 0;
    // Each of its two cels shows for two seconds: over twelve seconds the second cel
    // comes back three times.
    for (int update = 0; update < 1200; ++update) {
        fryer->Update();
        if (isRed(drawOil(*fryer))) {
            lastSecondCel = update;
            ++secondCelShows;
        }
    }
    EXPECT_GT(secondCelShows, 2);
    EXPECT_GT(lastSecondCel, 1000) << "the cooking animation stopped after its first run";
    fryer->StopOilAnimations(0);
    fryer->Update();
    EXPECT_TRUE(isGreen(drawOil(*fryer))) << "the normal picture once nothing cooks";
    // Its images re-resolved once it stands in its place, as the screen and the manager
    // do when they place it: the oil stays over the station.
    fryer->ReloadAnimationImages();
    fryer->ReloadImages();
    EXPECT_TRUE(isGreen(drawOil(*fryer))) << "the oil left its station with its images re-resolved";

    auto blender = Station("Blender", oilText, "itBlener=\"true\"");
    ASSERT_TRUE(blender && blender->IsBlender());
    blender->Update();
    EXPECT_EQ(drawOil(*blender), 0u) << "a blender at rest shows no medium";
    blender->StartOilAnimations(0);
    blender->Update();
    EXPECT_NE(drawOil(*blender), 0u);
    blender->StopOilAnimations(0);
    blender->GetOilAnimations().front()->Reset();
    blender->Update();
    EXPECT_EQ(drawOil(*blender), 0u);
}

const char* kMicrowave =
    "<ProductTrays><ProductTray id=\"0\"/><ProductTray id=\"1\" x=\"10\"/><ProductTray id=\"2\" x=\"20\"/></ProductTrays>"
    "<Microwave/><Statusbar imageID=\"IMAGE_BAR\" x=\"2\" y=\"3\"/>"
    "<Door doorTimer=\"1\" imageID=\"IMAGE_MW_DOOR\" x=\"4\" y=\"5\"/>"
    "<Plates><Plate id=\"0\" x=\"1\"><Images><Image id=\"IMAGE_PLATE\" ox=\"2\"/></Images></Plate>"
    "<Plate x=\"9\"><Images><Image id=\"IMAGE_PLATE\"/></Images></Plate>"
    "<Plate id=\"1\"><Images><ImageShop id=\"IMAGE_PLATE\"/></Images></Plate>"
    "<Plate id=\"2\"><Images><Image id=\"IMAGE_PLATE\"/><ImageShop id=\"IMAGE_PLATE\" oy=\"4\"/></Images></Plate>"
    "</Plates>";

TEST_F(ProductStationTest, MicrowaveBakesABatchOfCookiesAndRestartsWhenTheLastIsTaken)
{
    const int issues = GetEquipmentIssueCount();
    auto station = Station("Cookieoven", kMicrowave, "cookingTime=\"10\" productType=\"Cookie\" foodDefinition=\"Oat\"");
    auto* microwave = dynamic_cast<Microwave*>(station.get());
    ASSERT_TRUE(microwave);
    EXPECT_EQ(GetEquipmentIssueCount(), issues + 2) << "the plates without id and without Image";
    EXPECT_EQ(microwave->GetPlates().size(), 2u);
    EXPECT_EQ(microwave->GetPlateImageOffset(L"Image", 0), IntPoint(3, 0));
    EXPECT_EQ(microwave->GetPlateImageOffset(L"ImageShop", 2), IntPoint(0, 4));

    manager.AddEquipment(station);
    ASSERT_TRUE(microwave->IsCooking());
    TakeSounds();
    std::vector<std::pair<int, std::wstring>> timed;
    for (int update = 1; update <= 1000; ++update) {
        microwave->Update();
        for (auto& sound : TakeSounds())
            timed.emplace_back(update, sound);
    }
    const std::vector<std::pair<int, std::wstring>> expected = {{30, L"play SOUND_COOKIEOVENRUN once"},
        {901, L"play SOUND_COOKIEDOOROPEN once"}, {1000, L"stop SOUND_COOKIEOVENRUN"}, {1000, L"play SOUND_COOKIEREADY once"}};
    EXPECT_EQ(timed, expected);
    EXPECT_FALSE(microwave->IsCooking());
    EXPECT_FALSE(microwave->TrayHasProduct(0));
    EXPECT_TRUE(microwave->TrayHasProduct(1));
    EXPECT_TRUE(microwave->TrayHasProduct(2));
    EXPECT_EQ(microwave->GetProductTray(1)->GetProductName(), microwave->GetProductTray(2)->GetProductName());

    EXPECT_FALSE(microwave->MouseDown(0, 0, 0, 1));
    EXPECT_FALSE(microwave->IsCooking()) << "cookies wait: a click does not restart it";
    EXPECT_TRUE(microwave->TakeProduct(0));
    EXPECT_FALSE(microwave->IsCooking());
    EXPECT_TRUE(microwave->TakeProduct(0));
    EXPECT_TRUE(microwave->IsCooking()) << "the last cookie starts the next batch";
    EXPECT_EQ(microwave->GetCookingTimeline().mCues.size(), 1u);

    microwave->SetPlate(1);
    EXPECT_EQ(microwave->GetPlate(), 0) << "plate 1 was left out";
    microwave->SetPlate(2);
    EXPECT_EQ(microwave->GetPlate(), 2);
    EXPECT_EQ(microwave->GetNextPlate(), 2);
}

// A station's work time that is no number of seconds is noted, and the time it had stays.
TEST_F(ProductStationTest, AWorkTimeThatIsNoNumberOfSecondsIsNotedAndNotTaken)
{
    const std::pair<const char*, bool> cases[] = {
        {"2.5", true}, {"0", true}, {"nan", false}, {"inf", false}, {"1e30", false}, {"-1", false}, {"3s", false}};
    const float kept = Station("Cookieoven", kMicrowave, "")->GetWorkTime();
    for (const auto& [time, taken] : cases) {
        SCOPED_TRACE(time);
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        auto station = Station("Cookieoven", kMicrowave, std::string("cookingTime=\"") + time + "\"");
        platform::SetDebugSink(previous);
        ASSERT_TRUE(station);
        EXPECT_FLOAT_EQ(station->GetWorkTime(), taken ? std::stof(time) : kept);
        EXPECT_EQ(log.find("Cookieoven: \"cookingTime\" is not a number of seconds") != std::string::npos, !taken) << log;
    }
}

TEST_F(ProductStationTest, MicrowaveRefusesADoorTimerItCannotUse)
{
    for (const char* timer : {"-2", "nan", "1e30", "3601"}) {
        SCOPED_TRACE(timer);
        const int issues = GetEquipmentIssueCount();
        std::string text = kMicrowave;
        text.replace(text.find("doorTimer=\"1\""), 13, std::string("doorTimer=\"") + timer + "\"");
        auto station = Station("Cookieoven", text, "cookingTime=\"1\"");
        auto* microwave = dynamic_cast<Microwave*>(station.get());
        ASSERT_TRUE(microwave);
        EXPECT_GT(GetEquipmentIssueCount(), issues);
        microwave->ReloadImages();
        EXPECT_FLOAT_EQ(microwave->GetCookingTimeline().mCues.front().mTime, 1.0f) << "the stored door time of 0";
        // A zero door time shows the open cel.
        MemoryImage target;
        target.Create(1024, 768);
        Graphics g(&target);
        microwave->DrawDoors(&g);
        EXPECT_EQ(microwave->GetDoorFrame(), 0);
    }
}

} // namespace
} // namespace Brio
