// The drink machine: "create_drink" runs one preparation at a time with its bar and
// the drink's animation in its last part, then keeps the drink it built; only placed
// machines take the command (a picture copy never does) and a waiting machine takes
// it over once the name is free; faulty descriptions leave the machine out.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/stations/DrinkMachine.h"
#include "game/food/BakeryProduct.h"
#include "game/food/FoodManager.h"
#include "game/food/ProductManager.h"
#include "particles/zelParticleSystem.h"
#include "platform/system/DebugOutput.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace Brio {
namespace {

using namespace testing_equipment;

// preparingTime and timeToAnimation as given; two drinks at different places.
std::string MachineText(const std::string& preparing = "1", const std::string& animation = "0.4")
{
    return "<Fountain preparingTime=\"" + preparing + "\" imageID=\"IMAGE_FOUNTAIN\"><DrinkMachine/>"
        "<Food foodType=\"Dough\"/>"
        "<DrinkList timeToAnimation=\"" + animation + "\"><!-- hot ones -->"
        "<Coffee animation=\"IMAGE_POUR\" x=\"5\" y=\"6\"/><Tea animation=\"IMAGE_POUR\" x=\"7\" y=\"8\"/></DrinkList>"
        "<Statusbar imageID=\"IMAGE_BAR\" x=\"2\" y=\"-10\"/></Fountain>";
}

class DrinkMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.ReleaseAll();
        GetFoodManager()->AddFood(MakeFood(L"Dough"));
        images.Add(L"IMAGE_FOUNTAIN", 50, 60, 1, 0xFF3060C0u);
        images.Add(L"IMAGE_POUR", 10, 10, 4, 0xFFFFFFFFu);
        images.Add(L"IMAGE_BAR", 30, 5, 5, 0xFF00FF00u);
        images.images.images[L"C"] = CelImage(12, 16, 1, 0xFF804020u);
        const auto folder = std::filesystem::temp_directory_path() / ("drinks_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Components.xml")
            << "<BakeryComponents><Coffee name='Black' price='2'><Images><Cup id='C'/></Images></Coffee>"
               "</BakeryComponents>";
        std::ofstream(folder / "Configs.xml") << "<BakeryConfigs><Config id='Cup' width='12' height='16'>"
                                                 "<ImagesOrder><Object type='coffee' image='cup'/></ImagesOrder>"
                                                 "</Config></BakeryConfigs>";
        std::ofstream(folder / "Templates.xml") << "<BakeryTemplates default='cup'><T id='cup' definition='Cup'>"
                                                   "<coffee name='Black'/></T></BakeryTemplates>";
        GetProductManager()->LoadProducts(folder.wstring() + L"/", {}, images.images);
        std::filesystem::remove_all(folder);
    }
    void TearDown() override
    {
        manager.ReleaseAll();
        GetProductManager()->Clear();
        GetFoodManager()->ClearFoods();
    }
    std::shared_ptr<DrinkMachine> Template(const std::string& text = MachineText())
    {
        auto machine = std::dynamic_pointer_cast<DrinkMachine>(StationFromText(text));
        if (machine)
            manager.AddTemplate(machine);
        return machine;
    }
    std::shared_ptr<DrinkMachine> PlaceCopy(const std::string& text = MachineText())
    {
        auto machine = std::dynamic_pointer_cast<DrinkMachine>(CloneEquipmentPtr(Template(text)));
        if (machine) {
            machine->SetPosition(200, 100, true);
            manager.AddEquipment(machine);
        }
        return machine;
    }
    static void Run(Equipment& station, int updates)
    {
        for (int i = 0; i < updates; ++i)
            station.Update();
    }
    static CommandHandler* Handler()
    {
        auto record = GetCommandListener().FindCommand(L"create_drink");
        return record ? record->mHandler : nullptr;
    }

    StationImages images;
    RecordingEquipmentHost host;
    EquipmentManager& manager = GetEquipmentManager();
};

TEST_F(DrinkMachineTest, OneDrinkAtATimeWithItsBarAndAnimationThenKept)
{
    auto machine = PlaceCopy();
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->GetDrinkList().size(), 2u) << "the comment is no drink";
    EXPECT_EQ(machine->GetDrinkPosition(), IntPoint(7, 8)) << "the last entry's place serves every drink";
    CommandListener& commands = GetCommandListener();
    commands.ExecuteCommands(L"create_drink()");
    commands.ExecuteCommands(L"create_drink(Lemonade)");
    EXPECT_FALSE(machine->IsPreparing()) << "no name, or a drink the list does not hold";

    commands.ExecuteCommands(L"create_drink(Coffee)");
    ASSERT_TRUE(machine->IsPreparing());
    commands.ExecuteCommands(L"create_drink(Tea)");
    EXPECT_EQ(machine->GetCurrentDrink(), L"Coffee") << "the running preparation is kept";

    MemoryImage frame;
    frame.Create(400, 300);
    Graphics g(&frame);
    // Channels within 2 of the colour: blending rounds.
    auto pixel = [&frame](int x, int y, uint32_t colour) {
        const uint32_t p = frame.GetBits()[y * 400 + x];
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((p >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    Run(*machine, 30);
    machine->Draw(&g);
    EXPECT_FALSE(machine->GetAnimationTimeline().IsRunning()) << "the animation waits for the last 0.4 s";
    EXPECT_TRUE(pixel(200 + 7 + 2, 100 + 8 + 2, 0xFF3060C0u));
    EXPECT_TRUE(pixel(200 + 2 + 1, 100 - 10 + 1, 0xFF00FF00u)) << "the bar is drawn";
    EXPECT_EQ(machine->GetStatusbarFrame(), 1);
    Run(*machine, 40);
    machine->Draw(&g);
    EXPECT_TRUE(machine->GetAnimationTimeline().IsRunning());
    EXPECT_TRUE(pixel(200 + 7 + 2, 100 + 8 + 2, 0xFFFFFFFFu)) << "the drink pours at the last entry's place";
    EXPECT_FALSE(machine->GetDrink());

    Run(*machine, 31);
    EXPECT_FALSE(machine->IsPreparing());
    EXPECT_FALSE(machine->GetAnimationTimeline().IsRunning()) << "both end together";
    auto drink = std::dynamic_pointer_cast<BakeryProduct>(machine->GetDrink());
    ASSERT_TRUE(drink);
    ASSERT_EQ(drink->GetComponents().size(), 1u);
    EXPECT_EQ(drink->GetComponents().front(), (ComponentPair{L"coffee", L"black"}));
    EXPECT_EQ(drink->GetPoint(), IntPoint(200 + drink->GetImageWidth() / 2, 100 + drink->GetImageHeight()));

    // A drink the catalogue lacks still prepares; the last drink is kept.
    commands.ExecuteCommands(L"create_drink(Tea)");
    Run(*machine, 101);
    EXPECT_FALSE(machine->IsPreparing());
    EXPECT_EQ(machine->GetDrink(), drink);
}

TEST_F(DrinkMachineTest, ALongerAnimationStartsWithThePreparation)
{
    auto machine = PlaceCopy(MachineText("0.2", "0.5"));
    ASSERT_TRUE(machine);
    GetCommandListener().ExecuteCommands(L"create_drink(Tea)");
    Run(*machine, 1);
    EXPECT_TRUE(machine->GetAnimationTimeline().IsRunning());
    Run(*machine, 20);
    EXPECT_FALSE(machine->IsPreparing());
    EXPECT_FALSE(machine->GetAnimationTimeline().IsRunning());
}

TEST_F(DrinkMachineTest, OnlyPlacedMachinesTakeTheCommandAndTheNextTakesItOver)
{
    auto first = PlaceCopy();
    ASSERT_TRUE(first);
    EXPECT_EQ(Handler(), first.get());
    EXPECT_EQ(manager.FindTemplate(L"Fountain")->GetUniqId(), 0);

    // Copies made for a picture or the shop are never placed and register nothing.
    auto copy = manager.CreateEquipmentByName(L"Fountain");
    copy->ReloadImages();
    copy->Update();
    first->SetRushMode(true);
    EXPECT_EQ(Handler(), first.get());

    auto second = std::dynamic_pointer_cast<DrinkMachine>(manager.CreateEquipmentByName(L"Fountain"));
    manager.AddEquipment(second);
    EXPECT_EQ(Handler(), first.get()) << "the first registration wins";
    EXPECT_FALSE(second->IsCommandRegistered());

    manager.ClearEquipmentList();
    first.reset();
    EXPECT_EQ(Handler(), nullptr);
    second->Update();
    EXPECT_EQ(Handler(), second.get()) << "the name came free";
    GetCommandListener().ExecuteCommands(L"create_drink(Tea)");
    EXPECT_TRUE(second->IsPreparing());
    second.reset();
    copy.reset();
    EXPECT_EQ(Handler(), nullptr);
}

TEST_F(DrinkMachineTest, APlacingLoaderLeavesTheRegistrationToTheMainThread)
{
    struct MainThreadApp : BrioAppBase
    {
        MainThreadApp() { mMainThreadId = std::this_thread::get_id(); }
    } app;
    auto machine = std::dynamic_pointer_cast<DrinkMachine>(CloneEquipmentPtr(Template()));
    ASSERT_TRUE(machine);
    std::thread loader([&] { manager.AddEquipment(machine); });
    loader.join();
    EXPECT_EQ(Handler(), nullptr);
    machine->Update();
    EXPECT_EQ(Handler(), machine.get());
}

TEST_F(DrinkMachineTest, FaultyDescriptionsLeaveTheMachineOut)
{
    const std::string drinks = "<DrinkList><Coffee animation=\"IMAGE_POUR\"/></DrinkList>";
    struct Case
    {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"<F imageID=\"IMAGE_FOUNTAIN\"><DrinkMachine/><Food foodType=\"Dough\"/>" + drinks + "</F>",
            "F: no \"preparingTime\""},
        {"<F preparingTime=\"soon\" imageID=\"IMAGE_FOUNTAIN\"><DrinkMachine/><Food foodType=\"Dough\"/></F>",
            "F: \"preparingTime\" is not a number"},
        {"<F preparingTime=\"1\"><DrinkMachine/><Food foodType=\"Dough\"/>" + drinks + "</F>", "F: no \"imageID\""},
        {"<F preparingTime=\"1\" imageID=\"IMAGE_FOUNTAIN\"><DrinkMachine/><Food foodType=\"Dough\"/></F>",
            "F: no \"DrinkList\""},
        {"<F preparingTime=\"1\" imageID=\"IMAGE_FOUNTAIN\"><DrinkMachine/><Food foodType=\"Dough\"/>"
         "<DrinkList><!-- none --></DrinkList></F>",
            "DrinkList: no drink in the list"},
        {"<F preparingTime=\"1\" imageID=\"IMAGE_FOUNTAIN\"><DrinkMachine/><Food foodType=\"Dough\"/>"
         "<DrinkList timeToAnimation=\"x\"><Tea animation=\"IMAGE_POUR\"/></DrinkList></F>",
            "DrinkList: \"timeToAnimation\" is not a number"},
        {"<F preparingTime=\"1\" imageID=\"IMAGE_FOUNTAIN\"><DrinkMachine/><Food foodType=\"Dough\"/>"
         "<DrinkList><Tea/></DrinkList></F>",
            "Tea: no \"animation\""},
        {"<F preparingTime=\"1\" imageID=\"IMAGE_FOUNTAIN\"><DrinkMachine/><Food foodType=\"Dough\"/>"
         "<DrinkList><Tea animation=\"IMAGE_GONE\"/></DrinkList></F>",
            "Tea: unknown image id \"IMAGE_GONE\""},
        {"<F preparingTime=\"1\" imageID=\"IMAGE_FOUNTAIN\"><DrinkMachine/><Food foodType=\"Dough\"/>"
         "<DrinkList><Tea animation=\"IMAGE_POUR\" y=\"1e9\"/></DrinkList></F>",
            "Tea: \"x\" or \"y\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string log;
        platform::DebugSink previous = platform::SetDebugSink([&log](const std::string& line) { log += line; });
        std::wstring error;
        TiXmlDocument document;
        document.Parse(c.text.c_str());
        EXPECT_FALSE(CreateEquipmentFromXml(document.FirstChildElement(), false, &error));
        platform::SetDebugSink(previous);
        EXPECT_NE(log.find(std::string(", line 1: ") + c.message), std::string::npos) << log;
        EXPECT_EQ(error.rfind(L"F: ", 0), 0u);
    }
}

} // namespace
} // namespace Brio
