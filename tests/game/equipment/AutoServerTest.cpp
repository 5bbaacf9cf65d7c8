// The automatic server: the icon put out by a click and spent by a served customer,
// the count (used up, unlimited, missing), the player's maps after the last use, the
// gates on a click, the weak link of an icon to its server, faulty descriptions, and
// the demo bakery's server ("count" 3) placed, drawn and used up.
#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "game/objects/SceneObjectList.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/stations/AutoServer.h"
#include "game/food/FoodManager.h"
#include "platform/system/DebugOutput.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace Brio {
namespace {

using namespace testing_equipment;

// A play screen whose customer manager holds the icon it is handed, as the real one
// does, and whose player has equipment maps.
class ServerHost : public RecordingEquipmentHost
{
public:
    bool IsCustomerManagerRunning() override { return running; }
    bool HasTutorial() override { return tutorial; }
    bool HasHeldIcon() override { return held != nullptr; }
    void SetHeldIcon(const std::shared_ptr<AutoServerIcon>& icon) override { held = icon; }
    void ClearHighlight() override
    {
        if (held)
            held->RemoveFromScreen();
        held.reset();
        ++highlightClears;
    }
    void QueueRemoveObject(ImageObject* object) override { removed.push_back(object); }
    // CustomerManager::UseHeldIcon: a customer was served with the icon.
    void ServeWithIcon()
    {
        if (auto icon = held) {
            icon->NotifyUsed();
            ClearHighlight();
        }
    }
    std::map<int, std::wstring> GetScreenEquipment(int) override { return placed; }
    void SetScreenEquipment(const std::map<int, std::wstring>& maps) override { placed = maps; }
    std::map<int, std::wstring> GetPossibleEquipment(int) override { return possible; }
    void SetPossibleEquipment(const std::map<int, std::wstring>& maps) override { possible = maps; }

    bool running = true;
    bool tutorial = false;
    std::shared_ptr<AutoServerIcon> held;
    std::vector<ImageObject*> removed;
    std::map<int, std::wstring> placed{{1, L"Oven"}, {4, L"autoserver"}, {6, L"AutoServer"}};
    std::map<int, std::wstring> possible{{2, L"Mixer"}};
};

std::string ServerText(const std::string& count)
{
    return "<AutoServer " + count + " sound=\"SOUND_SERVE\"><Autoserver/>"
        "<Images><Active>IMAGE_READY</Active><Inactive>IMAGE_AWAY</Inactive></Images>"
        "<Icon imageID=\"IMAGE_ICON\" x=\"-5\" y=\"-6\" layer=\"3\"/></AutoServer>";
}

class AutoServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.ReleaseAll();
        GetFoodManager()->AddFood(MakeFood(L"Dough"));
        images.Add(L"IMAGE_READY", 40, 30, 1, 0xFF00FF00u);
        images.Add(L"IMAGE_AWAY", 40, 30, 1, 0xFF0000FFu);
        images.Add(L"IMAGE_ICON", 16, 16, 1, 0xFFFF0000u);
        SetEquipmentSoundLog(&sounds);
    }
    void TearDown() override
    {
        SetEquipmentSoundLog(nullptr);
        manager.ReleaseAll();
        GetFoodManager()->ClearFoods();
    }
    // A server placed at (100, 200) as the screen places it.
    std::shared_ptr<AutoServer> Place(const std::string& count)
    {
        auto server = std::dynamic_pointer_cast<AutoServer>(CloneEquipmentPtr(StationFromText(ServerText(count))));
        if (server) {
            server->SetPosition(100, 200, true);
            manager.AddEquipment(server);
        }
        return server;
    }
    int SoundsPlayed() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), L"play SOUND_SERVE")); }

    CursorApp app{"TestStudio\\AutoServerTest"};
    StationImages images;
    ServerHost host;
    std::vector<std::wstring> sounds;
    EquipmentManager& manager = GetEquipmentManager();
};

TEST_F(AutoServerTest, AClickPutsTheIconOutAndAServedCustomerSpendsIt)
{
    auto server = Place("count=\"2\"");
    ASSERT_TRUE(server && server->GetIcon());
    EXPECT_EQ(server->GetCurrentImage(), images.images.images[L"IMAGE_READY"].get());
    EXPECT_FALSE(server->MouseDown(99, 200, 0, 1)) << "beside the picture";

    ASSERT_TRUE(server->MouseDown(110, 210, 0, 1));
    ASSERT_TRUE(host.held);
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].first, host.held);
    EXPECT_EQ(host.added[0].second, 3);
    EXPECT_EQ(host.held->GetPoint(), IntPoint(120, 215)); // the centre of the 40 x 30 picture
    EXPECT_EQ(host.held->GetOwner(), server.get());
    EXPECT_EQ(server->GetCurrentImage(), images.images.images[L"IMAGE_AWAY"].get());
    // The icon follows the mouse with cursor 2 and takes no click of its own.
    EXPECT_FALSE(host.held->HitTestIfOverAllowed(400, 300));
    EXPECT_EQ(host.held->GetPoint(), IntPoint(400, 300));
    EXPECT_EQ(app.GetCursor(), 2);
    EXPECT_FALSE(host.held->MouseDown(400, 300, 0, 1));

    ImageObject* icon = host.held.get();
    host.ServeWithIcon();
    EXPECT_EQ(server->GetCount(), 1);
    EXPECT_EQ(SoundsPlayed(), 1);
    EXPECT_EQ(server->GetCurrentImage(), images.images.images[L"IMAGE_READY"].get());
    ASSERT_EQ(host.removed.size(), 1u);
    EXPECT_EQ(host.removed[0], icon);
    EXPECT_EQ(host.placed.size(), 3u) << "uses left: the player's maps stay";
}

TEST_F(AutoServerTest, ACountRunsOutOnlyWhenPositive)
{
    struct Case
    {
        const char* count;
        int uses;
        int left;
        bool drawn;
    };
    for (const Case& c : {Case{"count=\"1\"", 1, 0, false}, Case{"count=\"3\"", 2, 1, true},
             Case{"count=\"-1\"", 5, -1, true}}) {
        SCOPED_TRACE(c.count);
        host.placed = {{1, L"Oven"}, {4, L"autoserver"}, {6, L"AutoServer"}};
        host.possible = {{2, L"Mixer"}};
        sounds.clear();
        auto server = Place(c.count);
        ASSERT_TRUE(server);
        for (int i = 0; i < c.uses; ++i) {
            ASSERT_TRUE(server->MouseDown(110, 210, 0, 1));
            host.ServeWithIcon();
        }
        EXPECT_EQ(server->GetCount(), c.left);
        EXPECT_EQ(SoundsPlayed(), c.uses);
        MemoryImage frame;
        frame.Create(300, 300);
        Graphics g(&frame);
        server->Draw(&g);
        EXPECT_EQ(frame.GetBits()[210 * 300 + 110] != 0, c.drawn);
        // Hovered through the scene as in play: a used-up server takes no hover.
        SceneObjectList scene;
        scene.Add(server, 0);
        scene.MouseMove(110, 210);
        EXPECT_EQ(scene.TakeLastTarget() == server.get(), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(host.placed.size(), 3u);
            continue;
        }
        // Used up: the first placed entry of its name goes back to the shop.
        EXPECT_EQ(host.placed, (std::map<int, std::wstring>{{1, L"Oven"}, {6, L"AutoServer"}}));
        EXPECT_EQ(host.possible, (std::map<int, std::wstring>{{2, L"Mixer"}, {4, L"AutoServer"}}));
        EXPECT_FALSE(server->MouseDown(110, 210, 0, 1));
        EXPECT_FALSE(host.held);
        server->FireScheduledCommand();
        EXPECT_EQ(server->GetCount(), 0);
        EXPECT_EQ(SoundsPlayed(), 1);
        // The shop's picture is the plain image whatever the count.
        server->DrawForPicture(&g);
        EXPECT_NE(frame.GetBits()[210 * 300 + 110], 0u);
    }
}

TEST_F(AutoServerTest, WithoutACountTheServerIsInactive)
{
    std::vector<std::string> log;
    // A debug build also notes, once per program, a hook this test leaves unset.
    platform::DebugSink previous = platform::SetDebugSink([&log](const std::string& line) {
        if (line.rfind("Asked for the ", 0) != 0)
            log.push_back(line);
    });
    auto server = Place("");
    platform::SetDebugSink(previous);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->GetCount(), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("AutoServer: no \"count\""), std::string::npos) << log[0];
    EXPECT_FALSE(server->MouseDown(110, 210, 0, 1));
    EXPECT_TRUE(host.added.empty());
}

TEST_F(AutoServerTest, ClicksAreGatedAndASecondClickTakesTheIconBack)
{
    auto server = Place("count=\"5\"");
    ASSERT_TRUE(server);
    host.tutorial = true;
    EXPECT_FALSE(server->MouseDown(110, 210, 0, 1));
    host.tutorial = false;
    host.running = false;
    EXPECT_FALSE(server->MouseDown(110, 210, 0, 1));
    host.running = true;
    EXPECT_TRUE(host.added.empty());

    ASSERT_TRUE(server->MouseDown(110, 210, 0, 1));
    ASSERT_TRUE(server->MouseDown(110, 210, 0, 1));
    EXPECT_FALSE(host.held) << "the second click only drops the icon";
    EXPECT_EQ(host.removed.size(), 1u);
    EXPECT_EQ(server->GetCurrentImage(), images.images.images[L"IMAGE_READY"].get());
    EXPECT_EQ(server->GetCount(), 5);
    ASSERT_TRUE(server->MouseDown(110, 210, 0, 1));
    EXPECT_TRUE(host.held);
    EXPECT_EQ(host.added.size(), 2u);
}

TEST_F(AutoServerTest, AnIconOutlivingItsServerServesNothing)
{
    auto server = Place("count=\"2\"");
    ASSERT_TRUE(server && server->MouseDown(110, 210, 0, 1));
    std::shared_ptr<AutoServerIcon> icon = host.held;
    server.reset();
    manager.ClearEquipmentList();
    EXPECT_FALSE(host.held) << "clearing the stations drops the held icon";
    EXPECT_EQ(icon->GetOwner(), nullptr);
    icon->NotifyUsed();
    EXPECT_EQ(SoundsPlayed(), 0);
}

TEST_F(AutoServerTest, FaultyDescriptionsLeaveTheServerOutNamingFileAndElement)
{
    struct Case
    {
        std::string text;
        const char* message;
    };
    const std::string head = "<AutoServer count=\"2\"><Autoserver/>";
    const Case cases[] = {
        {"<AutoServer count=\"two\"><Autoserver/></AutoServer>", "AutoServer: \"count\" is not a whole number"},
        {head + "<Icon x=\"1\"/></AutoServer>", "Icon: no \"imageID\""},
        {head + "<Icon imageID=\"IMAGE_NONE\"/></AutoServer>", "Icon: unknown image id \"IMAGE_NONE\""},
        {head + "<Icon imageID=\"IMAGE_ICON\" layer=\"top\"/></AutoServer>", "Icon: \"x\", \"y\" or \"layer\""},
        {head + "<Icon imageID=\"IMAGE_ICON\" x=\"1.5\"/></AutoServer>", "Icon: \"x\", \"y\" or \"layer\""},
    };
    TempFile mistake("server_mistake.xml", "<Customers><Customer><Image><Sequence frames=\"0\"/></Image>"
                                           "</Customer></Customers>");
    manager.SetMistakePath(mistake.WPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFile file("server_faulty.xml", "<Equipment>" + c.text + "<Plain><Food foodType=\"Dough\"/></Plain></Equipment>");
        std::string log;
        platform::DebugSink previous = platform::SetDebugSink([&log](const std::string& line) { log += line; });
        EXPECT_TRUE(manager.LoadTemplates(file.WPath(), false, false));
        platform::SetDebugSink(previous);
        EXPECT_FALSE(manager.FindTemplate(L"AutoServer")) << "the server is left out";
        EXPECT_TRUE(manager.FindTemplate(L"Plain")) << "the rest of the file loads";
        EXPECT_NE(log.find(file.path.string() + ", line 1: " + c.message), std::string::npos) << log;
    }
    manager.SetMistakePath(EquipmentManager::kMistakeFile);
}

// The demo bakery's server, with the pictures of the manifest's "Equipment" group.
TEST(DemoServer, IsPlacedDrawnAndUsedUpAfterThreeServes)
{
    const std::string data = BRIO_DATA_DIR;
    CursorApp app{"TestStudio\\AutoServerTest"};
    MapImages images;
    {
        std::ifstream file(data + "/Properties/resources.xml");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (const char* id : {"SERVER", "SERVER_AWAY", "SERVER_ICON"}) {
            const std::string key = std::string("<Image id=\"") + id + "\" path=\"";
            const size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos) << id;
            const size_t end = text.find('"', at + key.size());
            auto image = std::make_shared<MemoryImage>();
            ASSERT_TRUE(GetPNGImage(data + "/Images/Equipment/" + text.substr(at + key.size(), end - at - key.size()) +
                    ".png", *image));
            images.images[StringToWString(std::string("IMAGE_EQUIPMENT_") + id)] = image;
        }
    }
    images.images[L"IMAGE_EQUIPMENT_MISTAKE"] = CelImage(8, 8, 4);
    EquipmentManager& manager = GetEquipmentManager();
    manager.SetImageSource(&images);
    manager.SetMistakePath(StringToWString(data + "/Resources/Equipment/Advanced/Mistake.xml"));
    GetFoodManager()->AddFood(MakeFood(L"Cookie"));
    ASSERT_TRUE(manager.LoadTemplates(StringToWString(data + "/Resources/Equipment/Bakery/Equipment.xml"), true, false));
    auto server = std::dynamic_pointer_cast<AutoServer>(manager.CreateEquipmentByName(L"AutoServer"));
    ServerHost host;
    host.placed = {{3, L"AutoServer"}};
    host.possible = {};
    if (server) {
        EXPECT_EQ(server->GetCount(), 3);
        server->SetPosition(700, 360, true);
        manager.AddEquipment(server);
        MemoryImage frame;
        frame.Create(1024, 768);
        Graphics g(&frame);
        server->Draw(&g);
        const IntPoint centre(700 + server->GetImageWidth() / 2, 360 + server->GetImageHeight() / 2);
        EXPECT_NE(frame.GetBits()[centre.mY * 1024 + centre.mX] >> 24, 0u) << "the server is drawn";
        for (int use = 0; use < 3; ++use) {
            ASSERT_TRUE(server->MouseDown(centre.mX, centre.mY, 0, 1));
            ASSERT_TRUE(host.held);
            host.held->Draw(&g);
            host.ServeWithIcon();
        }
        EXPECT_EQ(server->GetCount(), 0);
        EXPECT_EQ(host.possible, (std::map<int, std::wstring>{{3, L"AutoServer"}}));
        EXPECT_TRUE(host.placed.empty());
    }
    manager.ReleaseAll();
    manager.SetImageSource(nullptr);
    manager.SetMistakePath(EquipmentManager::kMistakeFile);
    GetFoodManager()->ClearFoods();
    ASSERT_TRUE(server);
}

} // namespace
} // namespace Brio
