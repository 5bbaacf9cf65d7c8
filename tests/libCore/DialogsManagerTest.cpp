// The dialogs manager: dialog files, the dialog commands through a small screen, the
// focus list, effects watched by name, and releasing dialogs that are still shown.
#include "DialogTestScreen.h"
#include "controls/CommandLog.h"

#include "framework/app/commands/CommandListener.h"
#include "libCore/DlgEfx.h"
#include "libCore/TextManager.h"
#include "libCore/controls/GUIPage.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <vector>
#include <fstream>

namespace Brio {
namespace {

// A private folder holding "Data/Resources/Dialogs", current while the test runs.
class DialogFolder
{
public:
    explicit DialogFolder(const std::string& name)
    {
        const char* root = getenv("BRIO_TEST_ROOT");
        mPath = std::filesystem::path(root ? root : "/tmp") / ("dialogs-" + name);
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath / "Data/Resources/Dialogs");
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mPath);
    }
    ~DialogFolder()
    {
        std::filesystem::current_path(mPrevious);
        std::filesystem::remove_all(mPath);
    }
    void Write(const std::string& file, const std::string& text)
    {
        std::ofstream(mPath / "Data/Resources/Dialogs" / file) << text;
    }

private:
    std::filesystem::path mPath;
    std::filesystem::path mPrevious;
};

const char* const kCommon = R"(<Dialogs>
  <Shared rect="0 0 100 50"><Panel><Header>common</Header></Panel></Shared>
  <Pause Modal="true" wantsFocus="true" rect="100 100 200 100">
    <Button name="ok" offset="10 10"><Width>40</Width><Height>20</Height></Button>
    <Commands><Show><Cmd>echo(shown)</Cmd></Show><Hide><Cmd>echo(hidden)</Cmd></Hide></Commands>
  </Pause>
  <Book rect="0 0 300 200"><Page name="pages"><Width>300</Width><Height>200</Height>
    <Pages><Page name="one"/><Page name="two"/><Page name="three"/></Pages></Page></Book>
</Dialogs>)";

struct Fixture : testing::Test
{
    DialogTestApp app;
    DialogsManager dialogs;
    DialogTestScreen& screen = *app.screen;
    WidgetManager& manager = *app.mWidgetManager;

    void Run(const std::wstring& commands) { GetCommandListener().ExecuteCommands(commands); }
    GUIDialog* Dialog(const wchar_t* name) { return dynamic_cast<GUIDialog*>(dialogs.GetDialog(name)); }
    void LoadCommon()
    {
        TiXmlDocument doc;
        doc.Parse(kCommon);
        ASSERT_TRUE(dialogs.LoadDialogDocument(doc));
    }
};

TEST_F(Fixture, SceneDialogsComeFromCommonFirstThenTheSceneFileAndBadFilesAreLoggedNotFatal)
{
    DialogFolder folder("scene");
    folder.Write("Common.xml", kCommon);
    folder.Write("Kitchen.xml", R"(<Root><Shared rect="5 5 10 10"><Panel><Header>scene</Header></Panel></Shared>
        <KitchenOnly/></Root>)");
    folder.Write("Broken.xml", "<Root><Half>");

    EXPECT_TRUE(dialogs.LoadSceneDialogs(L"Kitchen"));
    EXPECT_EQ(dialogs.GetDialogFiles(),
        (std::vector<std::string>{"Data/Resources/Dialogs/Common.xml", "Data/Resources/Dialogs/Kitchen.xml"}));
    EXPECT_EQ(Dialog(L"Shared")->mHeaderText, L"common");
    EXPECT_NE(Dialog(L"KitchenOnly"), nullptr);

    // A new load hides and drops the old dialogs first.
    Run(L"show_dlg(KitchenOnly)");
    EXPECT_TRUE(dialogs.IsDialogShown(L"KitchenOnly"));
    struct Case
    {
        const wchar_t* scene;
        size_t files;
        size_t dialogs;
    } cases[] = {
        {L"", 1, 3},
        {L"Broken", 2, 3},  // logged; the common dialogs stay
        {L"Missing", 2, 3}, // logged
        {L"../Kitchen", 1, 3},
        {L"Kit chen", 1, 3}, // names are letters, digits and _ only
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(dialogs.LoadSceneDialogs(c.scene));
        EXPECT_EQ(dialogs.GetDialogFiles().size(), c.files) << testing::PrintToString(std::wstring(c.scene));
        EXPECT_EQ(dialogs.GetDialogs().size(), c.dialogs) << testing::PrintToString(std::wstring(c.scene));
    }
    EXPECT_EQ(screen.hidden, (std::vector<std::wstring>{L"KitchenOnly"}));
    for (const auto& entry : dialogs.GetDialogs())
        EXPECT_FALSE(entry.second->IsInManager());

    EXPECT_TRUE(dialogs.LoadDialogFromFile("Data/Resources/Dialogs/Kitchen.xml", L"Shared", L"Copy"));
    EXPECT_EQ(Dialog(L"Copy")->mHeaderText, L"scene");
    EXPECT_FALSE(dialogs.LoadDialogFromFile("Data/Resources/Dialogs/Kitchen.xml", L"Nothing", L"Copy2"));
    EXPECT_FALSE(dialogs.LoadDialogFile("Data/Resources/Dialogs/Broken.xml"));
}

TEST_F(Fixture, SizesInADialogFileAreBoundedWithTheFileNamed)
{
    // A button 2147483647 high overflowed the label's place when it was drawn.
    std::string log;
    platform::DebugSink previous = platform::SetDebugSink([&log](const std::string& line) { log += line; });
    TiXmlDocument doc;
    ASSERT_TRUE(LoadXmlDocumentNarrow("corpus/dialogs/dialog_button_height_overflow.xml", doc));
    ASSERT_TRUE(dialogs.LoadDialogDocument(doc));
    platform::SetDebugSink(previous);
    GUIDialog* dialog = Dialog(L"MessageDialog");
    ASSERT_NE(dialog, nullptr);
    ButtonWidget* button = ControlContainer::FindGUIButton(dialog, L"ok");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mHeight, kMaxLayoutSize);
    EXPECT_EQ(button->mWidth, 20);
    EXPECT_NE(log.find("\"corpus/dialogs/dialog_button_height_overflow.xml\": element \"Height\" (line 3): \"text\" "
                       "2147483647 is out of range (0 to 100000); 100000 used"),
        std::string::npos)
        << log;
    Run(L"show_dlg(MessageDialog)");
    manager.UpdateFrame();
    manager.DrawScreen();
}

TEST_F(Fixture, ShowAndHideGoThroughTheActiveScreenAndShowingTwiceDoesNothing)
{
    LoadCommon();
    CommandLog log{L"echo"};
    Run(L"show_dlg(Pause)");
    Run(L"show_dlg(Pause)");
    Run(L"show_dlg(Nobody)");
    EXPECT_EQ(screen.shown, (std::vector<std::wstring>{L"Pause"}));
    EXPECT_EQ(log.commands, (std::vector<std::wstring>{L"echo(shown)"}));
    EXPECT_TRUE(dialogs.IsModalDialogShown());
    EXPECT_TRUE(dialogs.AreOnlyTheseShown({L"Pause"}));
    EXPECT_FALSE(dialogs.AreOnlyTheseShown({L"Shared"}));
    EXPECT_EQ(manager.mFocusWidget, Dialog(L"Pause"));

    Run(L"dlg_show_hide(Shared)");
    EXPECT_TRUE(dialogs.IsDialogShown(L"Shared"));
    Run(L"dlg_show_hide(Shared);hide_dlg(Pause)");
    EXPECT_FALSE(dialogs.IsDialogShown(L"Shared"));
    EXPECT_FALSE(dialogs.IsDialogShown(L"Pause"));
    EXPECT_FALSE(dialogs.IsModalDialogShown());
    EXPECT_FALSE(dialogs.AreOnlyTheseShown({L"Pause"}));
    EXPECT_EQ(manager.mFocusWidget, nullptr) << "the last pop clears the focus";
    EXPECT_EQ(log.commands.back(), L"echo(hidden)");

    app.active = false;
    Run(L"show_dlg(Pause)");
    EXPECT_FALSE(dialogs.IsDialogShown(L"Pause")) << "no screen, no dialog";
}

TEST_F(Fixture, NotForceControlsKeepsHiddenControlsHiddenAndCtrlChangeEditsTheDialog)
{
    LoadCommon();
    Widget* ok = Dialog(L"Pause")->GetControlByName(L"ok")->mWidget.get();
    Run(L"ctrl_change(Pause,ok,visible,false)");
    EXPECT_FALSE(ok->mVisible);
    Run(L"show_dlg(Pause,not_force_controls)");
    EXPECT_FALSE(ok->mVisible);
    Run(L"hide_dlg(Pause);show_dlg(Pause)");
    EXPECT_TRUE(ok->mVisible);

    TextEntries texts;
    ASSERT_TRUE(TextManager::ReadTextsBytes("<Strings><Text ID_PAUSE=\"Paused\"/></Strings>", "s.xml", texts));
    TextManager::Get().Store(texts);
    Run(L"ctrl_change(Pause,_,header,ID_PAUSE);ctrl_change(Pause,_,NoDrag,TRUE);ctrl_change(Pause,_,modal,no)");
    EXPECT_EQ(Dialog(L"Pause")->mHeaderText, L"Paused");
    EXPECT_TRUE(Dialog(L"Pause")->mNoDrag);
    EXPECT_FALSE(Dialog(L"Pause")->IsModal());
    Run(L"ctrl_change(Pause,_,_,x);ctrl_change(Pause,nobody,visible,true);ctrl_change(Pause,ok,visible)");
    TextManager::Get().Clear();
}

TEST_F(Fixture, PageCommandsWrapAroundAndShowDescPicksItsFormByArgumentCount)
{
    LoadCommon();
    auto* page = dynamic_cast<GUIPage*>(Dialog(L"Book")->GetControlByName(L"pages")->mWidget.get());
    ASSERT_NE(page, nullptr);
    Run(L"prev_page(Book,pages)");
    EXPECT_EQ(page->GetActivePageIndex(), 2u);
    Run(L"next_page(Book,pages)");
    EXPECT_EQ(page->GetActivePageIndex(), 0u);
    Run(L"next_page(Book,pages);next_page(Book);next_page(Shared,pages)");
    EXPECT_EQ(page->GetActivePageIndex(), 1u);
    EXPECT_EQ(dialogs.FindPageByPath(L"Book/pages/three"), page->GetPage(2));
    EXPECT_EQ(dialogs.FindPageByPath(L"Book/pages"), nullptr);
    EXPECT_EQ(dialogs.FindPageByPath(L"Book/x/three"), nullptr);

    CommandLog log{L"show_desc_item"};
    Run(L"show_desc(a,b);show_desc(a,b,c);show_desc(a,b,c,d,e);show_desc(a);show_desc()");
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"show_desc_item(a)", L"show_desc_item(a,b,c)",
                              L"show_desc_item(a,b,c,d)", L"show_desc_item(a)"}));
}

TEST(FocusManager, PushingTwiceKeepsOneEntryAndPoppingReLinksThoseThatReturnedToIt)
{
    WidgetManager manager(nullptr);
    Widget before, a, b, c;
    for (Widget* w : {&before, &a, &b, &c})
        manager.AddWidget(w);
    manager.SetFocus(&before);
    FocusManager focus;
    focus.PushFocus(&a, &manager);
    focus.PushFocus(&b, &manager);
    focus.PushFocus(&b, &manager);
    EXPECT_EQ(focus.GetFocusList().size(), 2u);
    focus.PushFocus(&c, &manager); // c returns to b
    focus.PopFocus(&b, &manager);  // ... and now to a, which b returned to
    ASSERT_EQ(focus.GetFocusList().size(), 2u);
    EXPECT_EQ(focus.GetFocusList().back().mReturnTo, &a);
    EXPECT_EQ(manager.mFocusWidget, &c);
    // Moving an existing entry to the top swaps the return links.
    focus.PushFocus(&a, &manager);
    EXPECT_EQ(focus.GetFocusList().back().mWidget, &a);
    EXPECT_EQ(focus.GetFocusList().back().mReturnTo, &c);
    EXPECT_EQ(focus.GetFocusList().front().mReturnTo, &before);
    focus.PopFocus(&a, &manager);
    EXPECT_EQ(manager.mFocusWidget, &c);
    focus.PopFocus(&c, &manager);
    EXPECT_EQ(manager.mFocusWidget, nullptr) << "not back to the widget before the first push";
    focus.PopFocus(&c, &manager);
    focus.PushFocus(nullptr, &manager);
    EXPECT_TRUE(focus.GetFocusList().empty());
    for (Widget* w : {&before, &a, &b, &c})
        manager.RemoveWidget(w);
}

TEST_F(Fixture, EffectsAreTheScreensAndAreWatchedByNameOnlyWhileTheyLive)
{
    LoadCommon();
    CommandLog log{L"done"};
    Run(L"show_dlg(Shared)");
    Run(L"dlg_efx(Shared,hide,done,alpha,50)");
    EXPECT_FALSE(Dialog(L"Shared")->IsInManager()) << "taken off before its snapshot";
    ASSERT_EQ(screen.mEffects.size(), 1u);
    EXPECT_EQ(screen.mEffects[0]->mAlias, L"Shared");
    EXPECT_TRUE(dialogs.IsOwnerShown(L"Shared"));
    EXPECT_TRUE(dialogs.IsOwnerShown(L""));
    Run(L"dlg_efx(Shared,hide,done,alpha,50)");
    EXPECT_EQ(screen.mEffects.size(), 1u) << "one effect a dialog at a time";
    for (int i = 0; i < 6; ++i)
        screen.Step();
    EXPECT_TRUE(screen.mEffects.empty());
    EXPECT_FALSE(dialogs.IsOwnerShown(L"Shared"));
    EXPECT_FALSE(dialogs.IsOwnerShown(L""));
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"done()"}));

    // A screen that does not take the effect leaves nothing behind.
    screen.takeEffects = false;
    Run(L"dlg_efx(Shared,show,done,scale,1)");
    EXPECT_FALSE(dialogs.IsOwnerShown(L""));
    Run(L"dlg_efx(Shared,jump,done);dlg_efx(Nobody,show,_,alpha);dlg_efx(Shared)");
    EXPECT_TRUE(log.Take().empty());
    screen.takeEffects = true;

    // A show effect ends by putting the real dialog up.
    Run(L"dlg_efx(Pause,show,_,alpha,128)");
    for (int i = 0; i < 3; ++i)
        screen.Step();
    EXPECT_TRUE(dialogs.IsDialogShown(L"Pause"));
    EXPECT_TRUE(screen.mEffects.empty());
}

TEST_F(Fixture, RemovingShownDialogsDetachesThemAndLeavesNoPointerToThem)
{
    LoadCommon();
    screen.ignoreHide = true; // the screen lost track: removal must still detach
    Run(L"show_dlg(Pause);show_dlg(Shared)");
    Widget* ok = Dialog(L"Pause")->GetControlByName(L"ok")->mWidget.get();
    EXPECT_TRUE(manager.HasWidget(ok));
    Widget other;
    manager.AddWidget(&other);
    dialogs.PushFocus(&other, &manager); // returns to Pause
    EXPECT_EQ(manager.mBaseModalWidget, Dialog(L"Pause"));

    Widget* shared = Dialog(L"Shared");
    dialogs.RemoveDialog(L"Pause");
    EXPECT_EQ(dialogs.GetDialog(L"Pause"), nullptr);
    EXPECT_FALSE(manager.HasWidget(ok));
    ASSERT_EQ(dialogs.GetFocusList().size(), 1u);
    EXPECT_EQ(dialogs.GetFocusList().front().mReturnTo, nullptr);
    EXPECT_EQ(manager.mBaseModalWidget, nullptr);
    for (const PreModalInfo& info : manager.mPreModalInfoList)
        EXPECT_EQ(info.mBaseModalWidget, nullptr);
    manager.UpdateFrame();
    manager.DrawScreen();
    manager.KeyUp(13);

    // An effect still running for a released dialog stops without touching it.
    Run(L"dlg_efx(Shared,mover,moved,0,0,500,500,1);dlg_efx(Book,show,moved,alpha,1)");
    ASSERT_EQ(screen.mEffects.size(), 2u);
    dialogs.RemoveAllDialogs();
    screen.Step();
    EXPECT_TRUE(screen.mEffects.empty());
    EXPECT_TRUE(dialogs.GetDialogs().empty());
    EXPECT_FALSE(manager.HasWidget(shared));
    EXPECT_TRUE(manager.HasWidget(&other));
    manager.UpdateFrame();
    manager.DrawScreen();
    dialogs.PopFocus(&other, &manager);
    manager.RemoveWidget(&other);
}

TEST(DialogsManager, ReleasingItTakesShownDialogsOffTheScreen)
{
    DialogTestApp app;
    WidgetManager& manager = *app.mWidgetManager;
    EXPECT_EQ(GetDialogsManager(), nullptr);
    Widget* pause = nullptr;
    {
        DialogsManager dialogs;
        EXPECT_EQ(GetDialogsManager(), &dialogs);
        TiXmlDocument doc;
        doc.Parse(kCommon);
        dialogs.LoadDialogDocument(doc);
        dialogs.ShowDialog(L"Pause", true);
        pause = dialogs.GetDialog(L"Pause");
        EXPECT_TRUE(manager.HasWidget(pause));
    }
    EXPECT_EQ(GetDialogsManager(), nullptr);
    EXPECT_FALSE(ControlContainer::sModalDialogShown);
    EXPECT_FALSE(manager.HasWidget(pause));
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    manager.UpdateFrame();
    manager.DrawScreen();
}

} // namespace
} // namespace Brio
