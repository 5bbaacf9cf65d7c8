// The scene switcher hands activation to the scenes themselves: a switch shows the
// new scene's start dialogs and focus, and closes the old scene's dialogs, so that
// coming back shows the start dialogs afresh.
#include "libCore/scenes/SceneManager.h"

#include "TransitionTestSupport.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/FocusManager.h"
#include "libCore/scenes/AScene.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

using namespace Brio;

namespace {

std::unique_ptr<AScene> SceneWithStartDialog(const std::wstring& name, const char* dialog)
{
    auto scene = std::make_unique<AScene>(name);
    const std::string xml = std::string("<S><Layers><DlgName>") + dialog + "</DlgName></Layers><ShowDlg><DlgName>" +
                            dialog + "</DlgName></ShowDlg><InterfaceLayer><Dialog/></InterfaceLayer></S>";
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    scene->LoadFromXml(doc.RootElement());
    return scene;
}

struct Switch
{
    Switch() : display(64, 48)
    {
        TiXmlDocument doc;
        doc.Parse(R"(<Dialogs><Pa rect="0 0 20 20" Modal="true"/><Pb rect="0 0 20 20"/></Dialogs>)");
        dialogs.LoadDialogDocument(doc);
        manager.SetApp(&display.app);
        manager.RegisterCommands();
        manager.AddScene(SceneWithStartDialog(L"a", "Pa"));
        manager.AddScene(SceneWithStartDialog(L"b", "Pb"));
        a = manager.GetScene(L"a");
        b = manager.GetScene(L"b");
    }
    void Run(const std::wstring& commands) { GetCommandListener().ExecuteCommands(commands); }
    bool Shown(const wchar_t* dialog) { return dialogs.GetDialog(dialog)->IsInManager(); }

    test::DisplayApp display;
    DialogsManager dialogs;
    SceneManager manager;
    AScene* a = nullptr;
    AScene* b = nullptr;
};

} // namespace

TEST(SceneSwitch, ScenesActivateThemselvesAndTheOldOneClosesItsDialogs)
{
    Switch s;
    WidgetManager& widgets = *s.display.app.mWidgetManager;
    s.Run(L"goto_next_scene(a)");
    ASSERT_TRUE(s.a->IsInManager());
    EXPECT_TRUE(s.a->mVisible);
    EXPECT_TRUE(s.Shown(L"Pa")) << "the start dialog comes with the activation";
    EXPECT_EQ(widgets.mBaseModalWidget, s.dialogs.GetDialog(L"Pa"));

    s.Run(L"goto_next_scene(b)");
    EXPECT_FALSE(s.a->IsInManager());
    EXPECT_FALSE(s.a->mVisible);
    EXPECT_FALSE(s.Shown(L"Pa"));
    EXPECT_TRUE(s.a->GetDialogMap().empty()) << "closed, not only detached";
    EXPECT_NE(widgets.mBaseModalWidget, s.dialogs.GetDialog(L"Pa"));
    EXPECT_TRUE(s.Shown(L"Pb"));

    // Back on a: its start dialog is shown again, since the switch closed it.
    s.Run(L"goto_prev_scene()");
    EXPECT_TRUE(s.a->IsInManager());
    EXPECT_TRUE(s.Shown(L"Pa"));
    EXPECT_FALSE(s.Shown(L"Pb"));

    s.Run(L"deactivate_scene(a)");
    EXPECT_FALSE(s.a->IsInManager());
    EXPECT_FALSE(s.Shown(L"Pa"));
    EXPECT_TRUE(s.a->GetDialogMap().empty());
}
