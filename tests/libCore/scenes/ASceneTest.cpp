// Scene loading: the scene element's lists and view settings, layer types, deferred
// layers, and the layer commands carried out at the next update with their echoes.
#include "libCore/scenes/AScene.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/Control.h"
#include "libCore/scenes/Layer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <thread>
#include <vector>

using namespace Brio;

namespace {

struct Echoes : CommandHandler
{
    Echoes() { GetCommandListener().RegisterCommand(L"echo", this); }
    ~Echoes() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring&, const std::wstring& args) override { got.push_back(args); }
    std::vector<std::wstring> got;
};

struct Loaded
{
    explicit Loaded(const char* xml) : scene(L"Test")
    {
        doc.Parse(xml);
        ok = scene.LoadFromXml(doc.RootElement());
    }
    TiXmlDocument doc;
    AScene scene;
    bool ok = false;
};

} // namespace

TEST(AScene, ViewSettingsFollowTheirDefaults)
{
    struct Case { const char* xml; Rect view, region; float speed; Rect border; };
    const Case cases[] = {
        {"<S/>", Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), 4.0f, Rect(10, 10, 10, 10)},
        // No app: the screen size falls back to 1024x768.
        {"<S><Cfg/></S>", Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), 4.0f, Rect(10, 10, 10, 10)},
        {"<S><Cfg><ViewPort>1, 2, 300, 400</ViewPort></Cfg></S>", Rect(1, 2, 300, 400), Rect(1, 2, 300, 400), 4.0f,
            Rect(10, 10, 10, 10)},
        {"<S><Cfg><ViewPort>1 2 3</ViewPort><Region>0 0 2000 900</Region>"
         "<Scroll keyboard='true' speed='2.5' border='1 2 3 4'/></Cfg></S>",
            Rect(0, 0, 0, 0), Rect(0, 0, 2000, 900), 2.5f, Rect(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        Loaded l(c.xml);
        ASSERT_TRUE(l.ok) << c.xml;
        EXPECT_EQ(l.scene.GetViewPort(), c.view) << c.xml;
        EXPECT_EQ(l.scene.GetRegion(), c.region) << c.xml;
        EXPECT_FLOAT_EQ(l.scene.GetScroll().mSpeed, c.speed) << c.xml;
        EXPECT_EQ(l.scene.GetScroll().mBorder, c.border) << c.xml;
    }
    AScene scene(L"x");
    EXPECT_FALSE(scene.LoadFromXml(nullptr));
}

TEST(AScene, ReadsDialogListsFocusAndLayersOfKnownTypes)
{
    Loaded l(R"(<S>
        <Layers><DlgName>A</DlgName><DlgName/><DlgName>B</DlgName></Layers>
        <BanDlg><DlgName>Bad</DlgName></BanDlg>
        <InterfaceLayer>
          <Back type="widget" scroll="true"><GuiRect name="r"/></Back>
          <Odd type="SOUNDLAYER"/>
          <Movie type="Cinema"><SCRIPTOBJ><Cmd>x()</Cmd></SCRIPTOBJ></Movie>
          <Late unload="true"><GuiRect name="late"/></Late>
          <Dialog/>
        </InterfaceLayer></S>)");
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.scene.GetDialogOrder(), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(l.scene.GetBannedDialogs(), std::vector<std::wstring>{L"Bad"});
    EXPECT_EQ(l.scene.GetFocusTarget(), L"SCENE");
    ASSERT_EQ(l.scene.GetLayerCount(), 4);
    EXPECT_EQ(l.scene.GetLayer(L""), l.scene.GetLayer(L"Back"));
    EXPECT_TRUE(l.scene.GetLayer(L"Back")->mScroll);
    EXPECT_TRUE(l.scene.GetLayer(L"Back")->GetControlByName(L"r"));
    EXPECT_EQ(l.scene.GetLayer(L"Odd"), nullptr);
    auto* movie = dynamic_cast<CinemaLayer*>(l.scene.GetLayer(L"Movie"));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->GetObjects().size(), 1u);
    EXPECT_TRUE(l.scene.GetLayer(L"Late")->GetControls().empty());

    l.scene.UnloadAll();
    EXPECT_EQ(l.scene.GetLayerCount(), 0);
    EXPECT_EQ(l.scene.GetLayer(L""), nullptr);
}

TEST(AScene, DeferredLayersLoadFromTheSceneFile)
{
    const std::string path = ::testing::TempDir() + "scene_deferred.xml";
    {
        TiXmlDocument doc;
        doc.Parse(R"(<S><InterfaceLayer><Late unload="true"><GuiRect name="late"/></Late></InterfaceLayer></S>)");
        ASSERT_TRUE(doc.SaveFile(path.c_str()));
    }
    AScene scene(L"Deferred");
    EXPECT_FALSE(scene.LoadFromFile(L"/nonexistent/scene.xml"));
    EXPECT_FALSE(scene.HasSceneFile());
    ASSERT_TRUE(scene.LoadFromFile(std::wstring(path.begin(), path.end())));
    EXPECT_TRUE(scene.HasSceneFile());
    Layer* late = scene.GetLayer(L"Late");
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->GetControls().empty());
    scene.LoadDeferredLayers();
    EXPECT_TRUE(late->GetControlByName(L"late"));
    scene.UnloadDeferredLayers();
    EXPECT_TRUE(late->GetControls().empty());
}

TEST(AScene, LayerCommandsApplyAtTheNextUpdateWithTheirEchoes)
{
    Echoes echoes;
    Loaded l("<S><InterfaceLayer><A/><B/></InterfaceLayer></S>");
    WidgetManager manager(nullptr);
    manager.AddWidget(&l.scene);

    l.scene.OnCommand(L"screen_show_layer", L"");
    // The command language drops the blanks of an argument text.
    EXPECT_EQ(echoes.got, std::vector<std::wstring>{L"Noargumentsforcommand\"screen_show_layer\""});
    echoes.got.clear();

    l.scene.OnCommand(L"screen_show_layer", L"A");
    l.scene.OnCommand(L"screen_show_layer", L"B");
    EXPECT_TRUE(echoes.got.empty());
    l.scene.Update();
    EXPECT_EQ(echoes.got, (std::vector<std::wstring>{L"All_layers_hiden", L"Layer_B_was_showed"}));
    EXPECT_EQ(l.scene.GetCurrentLayer()->mLayer, l.scene.GetLayer(L"B"));
    EXPECT_FALSE(l.scene.GetLayer(L"A")->mParent);
    EXPECT_TRUE(l.scene.GetLayer(L"B")->mParent);
    echoes.got.clear();

    l.scene.OnCommand(L"screen_hide_layer", L"Nope");
    l.scene.Update();
    l.scene.Update(); // carried out once
    l.scene.OnCommand(L"screen_hide_layer", L"B");
    l.scene.Update();
    EXPECT_EQ(echoes.got,
        (std::vector<std::wstring>{L"Can't_hide_layer_Nope:_layer_not_found", L"Layer_B_was_hided"}));
    EXPECT_FALSE(l.scene.GetLayer(L"B")->mParent);
    manager.RemoveWidget(&l.scene);
}

TEST(AScene, SceneNamesReachAPathOnlyWhenPlain)
{
    EXPECT_EQ(SceneFilePath(L"DemoMenu_2"), L"Data/Resources/Screens/DemoMenu_2/DemoMenu_2.xml");
    for (const wchar_t* bad : {L"", L"../x", L"a/b", L"a b", L"a.b", L"a\\b"})
        EXPECT_EQ(SceneFilePath(bad), L"") << bad;
}

TEST(AScene, LoadsOnALoadingThreadOnceTheSharedTablesAreMade)
{
    const std::string path = ::testing::TempDir() + "scene_threaded.xml";
    {
        TiXmlDocument doc;
        doc.Parse(R"(<S><InterfaceLayer>
            <Back><GuiRect name="r"/><Label name="l"><Text>ID_NONE</Text></Label></Back>
            <Movie type="cinema"><LABELOBJ/><SCRIPTOBJ><Cmd>x()</Cmd></SCRIPTOBJ></Movie>
            </InterfaceLayer></S>)");
        ASSERT_TRUE(doc.SaveFile(path.c_str()));
    }
    const std::wstring wide(path.begin(), path.end());
    AScene::PrepareSharedTables();
    AScene onThread(L"Threaded"), onMain(L"Main");
    bool threadLoaded = false;
    std::thread loader([&] { threadLoaded = onThread.LoadFromFile(wide); });
    const bool mainLoaded = onMain.LoadFromFile(wide);
    loader.join();
    ASSERT_TRUE(threadLoaded);
    ASSERT_TRUE(mainLoaded);
    for (AScene* scene : {&onThread, &onMain}) {
        EXPECT_EQ(scene->GetLayer(L"Back")->GetControls().size(), 2u);
        EXPECT_EQ(dynamic_cast<CinemaLayer*>(scene->GetLayer(L"Movie"))->GetObjects().size(), 2u);
    }
}

namespace {

// A scene whose square moves one step in every update, as the play screen's guests and
// clock do, under a small widget that asks for its own repaint in every update too.
struct MovingScene : AScene
{
    MovingScene() : AScene(L"Moving") {}
    void Update() override
    {
        AScene::Update();
        square.mY += 10;
    }
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(20, 20, 20, 255));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Color(250, 250, 0, 255));
        g->FillRect(square);
    }
    Rect square{60, 0, 20, 20};
};

struct Badge : Widget
{
    Badge() { mHasAlpha = true; } // see-through, as the money labels are
    void Update() override { MarkDirty(); }
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(200, 0, 0, 255));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

} // namespace

// The widget over the scene marks the scene dirty for the widget's area alone before
// the scene's own request of that update: the scene must still be repainted whole, or
// the square's old places stay on the screen.
TEST(AScene, ARepaintInEveryUpdateCoversTheSceneUnderAWidgetMarkedFirst)
{
    TiXmlDocument doc;
    doc.Parse("<S><Cfg><MarkDirty>true</MarkDirty></Cfg></S>");
    MovingScene scene;
    ASSERT_TRUE(scene.LoadFromXml(doc.RootElement()));
    ASSERT_TRUE(scene.GetMarkDirty());
    scene.Resize(0, 0, 100, 100);
    Badge badge;
    badge.Resize(0, 0, 20, 20);
    MemoryImage image;
    image.Create(100, 100);
    WidgetManager manager(nullptr);
    manager.mImage = &image;
    manager.AddWidget(&scene);
    manager.AddWidget(&badge);
    manager.MarkAllDirty();
    ASSERT_TRUE(manager.DrawScreen());
    // Several updates between two paints, as when the loop falls behind.
    for (int frame = 0; frame < 3; ++frame) {
        for (int update = 0; update < 2; ++update) {
            badge.Update(); // first in the update: the marking spreads to the scene under it
            manager.UpdateFrame();
        }
        ASSERT_TRUE(manager.DrawScreen());
        const std::vector<uint32_t> dirtyOnly(image.GetBits(), image.GetBits() + 100 * 100);
        manager.MarkAllDirty();
        ASSERT_TRUE(manager.DrawScreen());
        EXPECT_EQ(dirtyOnly, std::vector<uint32_t>(image.GetBits(), image.GetBits() + 100 * 100)) << "frame " << frame;
    }
    manager.RemoveWidget(&badge);
    manager.RemoveWidget(&scene);
}
