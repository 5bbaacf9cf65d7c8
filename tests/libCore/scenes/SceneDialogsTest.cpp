// The running half of a scene: dialogs stacked on its "Dialog" layer by the "Layers"
// order, effect widgets kept until they finish, activation and re-activation,
// scrolling over the region, keys, and unloading while dialogs and effects run.
#include "../controls/CommandLog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/DlgEfx.h"
#include "libCore/GUIDialog.h"
#include "libCore/scenes/AScene.h"
#include "libCore/scenes/Layer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Brio;

namespace {

const char kDialogs[] = R"(<Dialogs>
  <A rect="10 10 50 50"><Commands><Show><Cmd>echo(A_shown)</Cmd></Show><Hide><Cmd>echo(A_hidden)</Cmd></Hide></Commands></A>
  <B Modal="true" rect="20 20 50 50"/>
  <C rect="30 30 50 50"/>
  <D wantsFocus="true" rect="40 40 50 50"/>
  <Bad rect="0 0 10 10"/>
</Dialogs>)";

// A scene in a manager beside a dialogs manager holding the dialogs above.
struct SceneFixture
{
    explicit SceneFixture(const char* sceneXml) : scene(L"Test"), manager(nullptr)
    {
        TiXmlDocument dialogDoc;
        dialogDoc.Parse(kDialogs);
        dialogs.LoadDialogDocument(dialogDoc);
        doc.Parse(sceneXml);
        scene.LoadFromXml(doc.RootElement());
        manager.mWidth = 1024;
        manager.mHeight = 768;
        manager.AddWidget(&scene);
    }
    ~SceneFixture()
    {
        scene.UnloadAll();
        manager.RemoveWidget(&scene);
    }
    ExtendedWidget* Dialog(const wchar_t* name) { return dialogs.GetDialog(name); }
    // The dialogs in the manager's draw order, back to front.
    std::vector<std::wstring> Stack()
    {
        std::vector<std::wstring> names;
        for (Widget* w : manager.mWidgets)
            for (const auto& entry : dialogs.GetDialogs())
                if (entry.second.get() == w)
                    names.push_back(entry.first);
        return names;
    }

    CommandLog log{L"echo"};
    DialogsManager dialogs;
    TiXmlDocument doc;
    AScene scene;
    WidgetManager manager;
};

const char kScene[] = R"(<S>
  <Layers><DlgName>A</DlgName><DlgName>B</DlgName></Layers>
  <BanDlg><DlgName>Bad</DlgName></BanDlg>
  <InterfaceLayer><Back><GuiRect name="r"/></Back><Dialog/></InterfaceLayer></S>)";

} // namespace

TEST(SceneDialogs, StackByTheLayersOrderWithUnlistedBehindAndTheNewestFrontmost)
{
    SceneFixture f(kScene);
    f.scene.ShowDialog(f.Dialog(L"B"), true, -1);
    f.scene.ShowDialog(f.Dialog(L"A"), true, -1);
    EXPECT_EQ(f.Stack(), (std::vector<std::wstring>{L"A", L"B"})) << "B is listed after A";
    // Unlisted and no "SCENE_DIALOG": order -1, behind every listed dialog; the second
    // unlisted one in front of the first.
    f.scene.ShowDialog(f.Dialog(L"C"), true, -1);
    f.scene.ShowDialog(f.Dialog(L"D"), true, -1);
    EXPECT_EQ(f.Stack(), (std::vector<std::wstring>{L"C", L"D", L"A", L"B"}));
    // An explicit order wins over the list.
    f.scene.HideDialog(f.Dialog(L"A"));
    f.scene.ShowDialog(f.Dialog(L"A"), true, 5);
    EXPECT_EQ(f.Stack(), (std::vector<std::wstring>{L"C", L"D", L"B", L"A"}));

    // The modal dialog stays the modal base after every re-stacking; focus follows
    // only a dialog that wants it.
    EXPECT_EQ(f.manager.mBaseModalWidget, f.Dialog(L"B"));
    EXPECT_EQ(f.manager.mFocusWidget, f.Dialog(L"D"));

    // Refused: banned, shown already, null; the stack is unchanged.
    f.scene.ShowDialog(f.Dialog(L"Bad"), true, -1);
    f.scene.ShowDialog(f.Dialog(L"B"), true, -1);
    f.scene.ShowDialog(nullptr, true, -1);
    EXPECT_FALSE(f.Dialog(L"Bad")->IsInManager());
    EXPECT_EQ(f.scene.GetDialogMap().size(), 4u);

    // Everything stands in front of the layers' own controls.
    Widget* rect = f.scene.GetLayer(L"Back")->GetControlByName(L"r")->mWidget.get();
    auto pos = [&](Widget* w) { return std::find(f.manager.mWidgets.begin(), f.manager.mWidgets.end(), w); };
    EXPECT_EQ(std::count_if(pos(rect), f.manager.mWidgets.end(), [&](Widget* w) { return w == f.Dialog(L"C"); }), 1);

    f.scene.HideDialog(f.Dialog(L"B"));
    EXPECT_EQ(f.manager.mBaseModalWidget, nullptr);
    EXPECT_FALSE(f.Dialog(L"B")->IsInManager());
    f.scene.HideDialog(f.Dialog(L"A"));
    EXPECT_EQ(f.log.Take(), (std::vector<std::wstring>{L"echo(A_shown)", L"echo(A_hidden)", L"echo(A_shown)",
        L"echo(A_hidden)"}));
}

TEST(SceneDialogs, DrawLayerControlsDrawsWhatTheNamedOrCurrentLayerCarries)
{
    SceneFixture f(kScene);
    f.scene.ShowDialog(f.Dialog(L"C"), true, -1); // at (30, 30), 50 x 50
    auto drawn = [&](const std::wstring& name) {
        MemoryImage image;
        const std::vector<uint32_t> black(100 * 100, 0xFF000000u);
        image.SetBits(black.data(), 100, 100);
        Graphics g(&image);
        f.scene.DrawLayerControls(&g, name);
        const uint32_t* bits = image.GetBits();
        return std::count_if(bits, bits + 100 * 100, [](uint32_t p) { return p != 0xFF000000u; });
    };
    EXPECT_GT(drawn(L"Dialog"), 0);
    EXPECT_EQ(drawn(L"Back"), 0) << "the backdrop carries nothing";
    EXPECT_EQ(drawn(L""), 0) << "no current layer yet";
    f.scene.ShowLayer(L"Dialog");
    EXPECT_GT(drawn(L""), 0);
}

TEST(SceneDialogs, SceneDialogNamesThePlaceOfUnlistedDialogs)
{
    SceneFixture f(R"(<S><Layers><DlgName>A</DlgName><DlgName>SCENE_DIALOG</DlgName></Layers>
        <InterfaceLayer><Dialog/></InterfaceLayer></S>)");
    f.scene.ShowDialog(f.Dialog(L"C"), true, -1);
    f.scene.ShowDialog(f.Dialog(L"A"), true, -1);
    EXPECT_EQ(f.Stack(), (std::vector<std::wstring>{L"A", L"C"}));
    EXPECT_EQ(f.scene.FindDialogOrder(L"SCENE_DIALOG"), 1);
    EXPECT_EQ(f.scene.FindDialogOrder(L"Nope"), -1);
}

TEST(SceneDialogs, EffectsAreKeptUntilTheyFinishAndRefusedOnesAreNotLeaked)
{
    SceneFixture f(kScene);
    auto effect = std::make_shared<BaseDlgEfx>();
    effect->mAlias = L"A";
    std::weak_ptr<ExtendedWidget> watch = effect;
    f.scene.ShowDialogEffect(effect, f.scene.FindDialogOrder(L"A"));
    effect.reset();
    ASSERT_FALSE(watch.expired()) << "the scene holds its share";
    EXPECT_TRUE(watch.lock()->IsInManager());
    f.scene.Update();
    EXPECT_FALSE(watch.expired());
    watch.lock()->Finish();
    f.scene.Update();
    EXPECT_TRUE(watch.expired()) << "released by the first update after it finished";
    EXPECT_TRUE(f.scene.GetDialogMap().empty());

    // A forced release takes running effects at once.
    auto running = std::make_shared<BaseDlgEfx>();
    watch = running;
    f.scene.ShowDialogEffect(running, 0);
    running.reset();
    f.scene.ReleaseClosedDialogs(true);
    EXPECT_TRUE(watch.expired());

    // Refused: an effect standing for a banned dialog, and any effect on a scene
    // without a "Dialog" layer.
    auto banned = std::make_shared<BaseDlgEfx>();
    banned->mAlias = L"Bad";
    watch = banned;
    f.scene.ShowDialogEffect(banned, -1);
    banned.reset();
    EXPECT_TRUE(watch.expired());
    SceneFixture bare("<S><InterfaceLayer><Back/></InterfaceLayer></S>");
    auto homeless = std::make_shared<BaseDlgEfx>();
    watch = homeless;
    bare.scene.ShowDialogEffect(homeless, -1);
    bare.scene.ShowDialog(bare.Dialog(L"A"), true, -1);
    homeless.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(bare.Dialog(L"A")->IsInManager());
}

TEST(SceneDialogs, APausedSceneStopsItsDialogsButNotTheEffectSlidingOneIn)
{
    // A modal dialog pauses the play behind it as soon as it is up, while its slide-in
    // has still to run.
    SceneFixture f(kScene);
    auto* a = dynamic_cast<ControlContainer*>(f.Dialog(L"A"));
    auto* b = dynamic_cast<ControlContainer*>(f.Dialog(L"B"));
    f.scene.ShowDialog(a, true, -1);
    f.scene.ShowDialog(b, true, -1);
    auto mover = MakeDlgMover(b, CommandArgs(L"dlg_efx", L"B,mover,_,20,-30,20,20,10"));
    ASSERT_NE(mover, nullptr);
    f.scene.ShowDialogEffect(mover, f.scene.FindDialogOrder(L"B"));
    f.scene.SetLayersWidgetFlag(true);
    const int aUpdates = a->mUpdateCnt;
    for (int i = 0; i < 10; ++i)
        f.manager.UpdateFrame();
    EXPECT_TRUE(mover->IsFinished());
    EXPECT_EQ(b->GetRect(), Rect(20, 20, 50, 50));
    EXPECT_EQ(a->mUpdateCnt, aUpdates) << "the dialog behind is paused";
    f.scene.SetLayersWidgetFlag(false);
    f.manager.UpdateFrame();
    EXPECT_EQ(a->mUpdateCnt, aUpdates + 1);
}

TEST(SceneDialogs, ActivationShowsStartDialogsOnceThenReattachesTheKeptOnes)
{
    SceneFixture f(R"(<S>
        <Layers><DlgName>A</DlgName><DlgName>B</DlgName></Layers>
        <ShowDlg><DlgName>A</DlgName><DlgName>Bad</DlgName><DlgName>Unknown</DlgName><DlgName>B</DlgName></ShowDlg>
        <BanDlg><DlgName>Bad</DlgName></BanDlg>
        <Commands><Activate><Cmd>echo(on)</Cmd></Activate><Deactivate><Cmd>echo(off)</Cmd></Deactivate></Commands>
        <InterfaceLayer><Dialog/></InterfaceLayer></S>)");
    f.scene.Activate(&f.manager);
    EXPECT_TRUE(f.scene.mVisible);
    EXPECT_EQ(f.Stack(), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(f.log.Take(), (std::vector<std::wstring>{L"echo(A_shown)", L"echo(on)"}));
    // "Focus" absent: the scene itself.
    EXPECT_EQ(f.manager.mFocusWidget, &f.scene);

    f.scene.Deactivate();
    EXPECT_FALSE(f.scene.mVisible);
    EXPECT_TRUE(f.Stack().empty());
    EXPECT_EQ(f.scene.GetDialogMap().size(), 2u) << "kept while inactive";
    EXPECT_EQ(f.manager.mBaseModalWidget, nullptr);

    f.scene.Activate(&f.manager);
    EXPECT_EQ(f.Stack(), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(f.manager.mBaseModalWidget, f.Dialog(L"B"));
    // No "Show" on re-attaching.
    EXPECT_EQ(f.log.Take(), (std::vector<std::wstring>{L"echo(off)", L"echo(on)"}));

    // A dialog the dialogs manager released while the scene was away is forgotten,
    // not touched.
    f.scene.Deactivate();
    f.dialogs.RemoveDialog(L"A");
    f.scene.Activate(&f.manager);
    EXPECT_EQ(f.Stack(), std::vector<std::wstring>{L"B"});
    EXPECT_EQ(f.scene.GetDialogMap().size(), 1u);
}

TEST(SceneDialogs, UnloadingWithADialogAndAnEffectRunningLeavesTheTreeClean)
{
    std::weak_ptr<ExtendedWidget> watch;
    WidgetManager manager(nullptr);
    {
        SceneFixture f(kScene);
        f.scene.ShowDialog(f.Dialog(L"B"), true, -1);
        auto effect = std::make_shared<BaseDlgEfx>();
        watch = effect;
        f.scene.ShowDialogEffect(effect, 0);
        effect.reset();
        f.manager.UpdateFrame();
        f.scene.UnloadAll();
        EXPECT_TRUE(watch.expired());
        EXPECT_FALSE(f.Dialog(L"B")->IsInManager());
        EXPECT_EQ(f.manager.mBaseModalWidget, nullptr);
        EXPECT_EQ(f.scene.GetLayerCount(), 0);
        for (Widget* w : f.manager.mWidgets)
            EXPECT_EQ(w, &f.scene) << "only the scene is left";
        // The dialog is whole and can go on another scene.
        f.manager.UpdateFrame();
        f.doc.Parse(kScene);
        f.scene.LoadFromXml(f.doc.RootElement());
        f.manager.RemoveWidget(&f.scene);
        f.manager.AddWidget(&f.scene);
        f.scene.ShowDialog(f.Dialog(L"B"), true, -1);
        EXPECT_TRUE(f.Dialog(L"B")->IsInManager());
        // The dialogs manager goes after the scene here; the other way round in the
        // next block.
    }
    {
        auto dialogs = std::make_unique<DialogsManager>();
        TiXmlDocument d;
        d.Parse(kDialogs);
        dialogs->LoadDialogDocument(d);
        TiXmlDocument s;
        s.Parse(kScene);
        AScene scene(L"Late");
        scene.LoadFromXml(s.RootElement());
        manager.AddWidget(&scene);
        scene.Activate(&manager);
        scene.ShowDialog(dialogs->GetDialog(L"A"), true, -1);
        dialogs.reset();
        scene.Deactivate();
        scene.Activate(&manager);
        scene.UnloadAll();
        manager.RemoveWidget(&scene);
    }
}

TEST(SceneScroll, ViewMovesOverTheRegionByEdgesAndKeys)
{
    const char* xml = R"(<S><Cfg><ViewPort>0 0 100 100</ViewPort><Region>0 0 400 100</Region>
        <Scroll mouse="true" keyboard="true"/></Cfg>
        <Keyboard><Key><KeyCode>65</KeyCode><Cmd>echo(key_a)</Cmd></Key></Keyboard>
        <InterfaceLayer><Back scroll="true"><GuiRect name="r" offset="10 0"/></Back><Still/></InterfaceLayer></S>)";
    SceneFixture f(xml);
    Layer* back = f.scene.GetLayer(L"Back");
    Widget* rect = back->GetControlByName(L"r")->mWidget.get();
    // The view starts at its centre, in the region's top-left corner.
    ASSERT_TRUE(f.scene.ScrollTo(FloatPoint(50, 50)));
    EXPECT_EQ(rect->mX, 10);

    struct Edge { int mouseX; int moved; };
    for (Edge e : {Edge{5, 4}, Edge{0, 0}, Edge{10, 0}, Edge{95, -4}, Edge{90, 0}, Edge{99, -4}}) {
        f.scene.ScrollTo(FloatPoint(200, 50));
        const int before = rect->mX;
        f.manager.mLastMouseX = e.mouseX;
        f.manager.mLastMouseY = 50;
        f.scene.Update();
        EXPECT_EQ(rect->mX - before, e.moved) << "mouse at " << e.mouseX;
    }
    f.manager.mLastMouseX = 50;

    // Keys: right moves the view right (the layer left), up is not a scroll key.
    int before = rect->mX;
    f.scene.KeyDown(39);
    EXPECT_EQ(rect->mX, before - 4);
    f.scene.KeyDown(38);
    EXPECT_EQ(rect->mX, before - 4);
    EXPECT_EQ(f.scene.GetLayer(L"Still")->mX, 0) << "a layer without scroll stays";
    // Outside the region nothing moves.
    EXPECT_FALSE(f.scene.ScrollTo(FloatPoint(400, 50)));
    EXPECT_FALSE(f.scene.ScrollTo(FloatPoint(-0.5f * 1e30f, 50)));
    EXPECT_EQ(rect->mX, before - 4);
    // Clamped at the far edge: the corner stops at 300.
    f.scene.ScrollTo(FloatPoint(399, 50));
    EXPECT_EQ(rect->mX, 10 - 300);
    EXPECT_FLOAT_EQ(f.scene.ClampView(FloatPoint(399, 50)).mX, 300.0f);

    f.scene.KeyUp(65);
    EXPECT_EQ(f.log.Take(), std::vector<std::wstring>{L"echo(key_a)"});

    // A viewport as large as the region: requests succeed, nothing moves.
    SceneFixture fixed(R"(<S><Cfg><ViewPort>0 0 100 100</ViewPort><Scroll keyboard="true"/></Cfg>
        <InterfaceLayer><Back scroll="true"><GuiRect name="r"/></Back></InterfaceLayer></S>)");
    Widget* still = fixed.scene.GetLayer(L"Back")->GetControlByName(L"r")->mWidget.get();
    EXPECT_TRUE(fixed.scene.ScrollTo(FloatPoint(60, 60)));
    fixed.scene.KeyDown(37);
    EXPECT_EQ(still->mX, 0);
    EXPECT_FALSE(fixed.scene.CanScroll(FloatPoint(1, 0)));
}
