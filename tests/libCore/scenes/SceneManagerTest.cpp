// The scene switcher: switching by command with and without a scene change, the
// load and unload commands, and one run of each change kind.
#include "libCore/scenes/ASceneChange.h"
#include "libCore/scenes/SceneManager.h"

#include "TransitionTestSupport.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/scenes/AScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brio;

namespace {

// Scenes whose events echo "<scene>:<event>" through a recorded command.
struct Events : CommandHandler
{
    Events() { GetCommandListener().RegisterCommand(L"scene_event", this); }
    ~Events() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring&, const std::wstring& args) override { got.push_back(args); }
    std::vector<std::wstring> got;
};

std::unique_ptr<AScene> MakeScene(const std::wstring& name)
{
    auto scene = std::make_unique<AScene>(name);
    const std::string n(name.begin(), name.end());
    TiXmlDocument doc;
    const std::string xml = "<S><Commands>"
                            "<Activate><Cmd>scene_event(" + n + ":activate)</Cmd></Activate>"
                            "<Deactivate><Cmd>scene_event(" + n + ":deactivate)</Cmd></Deactivate>"
                            "<Load><Cmd>scene_event(" + n + ":load)</Cmd></Load>"
                            "<Unload><Cmd>scene_event(" + n + ":unload)</Cmd></Unload>"
                            "</Commands></S>";
    doc.Parse(xml.c_str());
    scene->LoadFromXml(doc.RootElement());
    return scene;
}

struct Switcher
{
    Switcher() : display(64, 48)
    {
        manager.SetApp(&display.app);
        manager.RegisterCommands();
        manager.AddScene(MakeScene(L"a"));
        manager.AddScene(MakeScene(L"b"));
    }
    void Run(const std::wstring& commands) { GetCommandListener().ExecuteCommands(commands); }
    test::DisplayApp display;
    SceneManager manager;
    Events events;
};

} // namespace

TEST(SceneManager, SwitchesByCommandUnloadingTheOldSceneWhenAsked)
{
    Switcher s;
    EXPECT_FALSE(s.manager.AddScene(MakeScene(L"a")));
    s.Run(L"load_scene(a, x); goto_next_scene(a)");
    EXPECT_EQ(s.manager.GetCurrentScene(), s.manager.GetScene(L"a"));
    EXPECT_TRUE(s.manager.GetScene(L"a")->IsInManager());
    s.Run(L"goto_next_scene(a); goto_next_scene(nowhere)"); // shown already, unknown: nothing
    s.Run(L"goto_next_scene(b, true)");
    EXPECT_FALSE(s.manager.GetScene(L"a")->IsInManager());
    EXPECT_FALSE(s.manager.GetScene(L"a")->IsLoaded());
    EXPECT_TRUE(s.manager.GetScene(L"b")->IsInManager());
    s.Run(L"goto_prev_scene()");
    EXPECT_EQ(s.manager.GetCurrentScene(), s.manager.GetScene(L"a"));
    s.Run(L"deactivate_scene(a)");
    EXPECT_FALSE(s.manager.GetScene(L"a")->IsInManager());
    EXPECT_EQ(s.events.got, (std::vector<std::wstring>{L"a:load", L"a:activate", L"a:deactivate", L"a:unload",
                                L"b:activate", L"b:deactivate", L"a:activate", L"a:deactivate"}));

    // Loading a loaded scene unloads it first; unloading a shown one does nothing.
    s.events.got.clear();
    s.Run(L"load_scene(b, x); load_scene(b, x); goto_next_scene(b); unload_scene(b)");
    EXPECT_TRUE(s.manager.GetScene(L"b")->IsLoaded());
    EXPECT_EQ(s.events.got, (std::vector<std::wstring>{L"b:load", L"b:unload", L"b:load", L"b:activate"}));

    s.Run(L"add_scene_to_document(file.xml, b)");
    EXPECT_EQ(s.manager.GetDocument().FirstChildElement(), nullptr);
    s.manager.AllowDocument(true);
    s.Run(L"add_scene_to_document(file.xml, b)");
    ASSERT_NE(s.manager.GetDocument().FirstChildElement("b"), nullptr);
    EXPECT_STREQ(s.manager.GetDocument().FirstChildElement("b")->GetText(), "file.xml");
}

TEST(SceneChange, EachKindCoversTheSwitchUntilItFinishes)
{
    struct Case { const wchar_t* name; int updates; };
    // Scroll: 64 wide at 16 a step, done below 0; fade: up to 255 and back at 1.5; blend: to 255 at 1.5.
    for (Case c : {Case{L"ScrollLeft", 5}, Case{L"fade", 340}, Case{L"BLEND", 170}}) {
        Switcher s;
        s.Run(L"goto_next_scene(a)");
        s.Run(std::wstring(L"goto_next_scene(b, false, ") + c.name + L")");
        ASSERT_NE(s.manager.GetChange(), nullptr) << c.name;
        ASSERT_TRUE(s.display.app.mWidgetManager->HasWidget(s.manager.GetChange()));
        int updates = 0;
        while (!s.manager.GetChange()->IsFinished() && updates < 1000) {
            s.manager.GetChange()->Update();
            ++updates;
        }
        EXPECT_EQ(updates, c.updates) << c.name;
        EXPECT_FALSE(s.display.app.mWidgetManager->HasWidget(s.manager.GetChange()));
        EXPECT_TRUE(s.manager.GetScene(L"b")->IsInManager());
    }
    Switcher s;
    EXPECT_EQ(CreateSceneChange(L"wipe", &s.display.app, nullptr, nullptr), nullptr);
    EXPECT_NE(CreateSceneChange(L"efxrnd", &s.display.app, nullptr, nullptr), nullptr);
}
