// Containers built from XML: the records, placement, event commands and lifetime.
#include "CommandLog.h"
#include "ControlResources.h"

#include "framework/widgets/TextWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUIPage.h"
#include "libCore/controls/GuiFactory.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace Brio {
namespace {

struct Built
{
    TiXmlDocument doc;
    ControlContainer container;
    explicit Built(const char* xml)
    {
        doc.Parse(xml);
        EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
        EXPECT_TRUE(container.Load(doc.RootElement()));
    }
};

TEST(ControlContainer, ChildTagsPickTheirTypeInAnyCaseAndUnknownTagsAreSkipped)
{
    Built b(R"(<Dlg rect="5 6 300 200">
        <button name="ok"/><BUTTON2 name="skipped"/><Text name="t"/><MARKER name="m"/><EMITTER name="e"/>
        <GuiRect name="r" offset="10 20"><Width>30</Width><Height>40</Height></GuiRect>
        <Button name="ok"/></Dlg>)");
    const auto& controls = b.container.GetControls();
    ASSERT_EQ(controls.size(), 6u);
    EXPECT_NE(dynamic_cast<GUIButton*>(controls[0]->mWidget.get()), nullptr);
    EXPECT_EQ(controls[1]->mTypeCode, CTRL_TEXT);
    for (int i : {1, 2, 3})
        EXPECT_EQ(controls[i]->mWidget, nullptr) << i; // TEXT, MARKER and EMITTER make no widget
    EXPECT_EQ(b.container.GetControlByName(L"ok"), controls[0].get());
    EXPECT_EQ(b.container.GetControlsByName(L"ok").size(), 2u);
    EXPECT_EQ(b.container.GetControlByName(L""), nullptr);
    EXPECT_EQ(ControlContainer::FindGUIButton(&b.container, L"r"), nullptr);
    EXPECT_EQ(b.container.GetRect(), Rect(5, 6, 300, 200));
    // Ids are fresh and distinct: the container's, then each record's.
    EXPECT_LT(b.container.mContainerId, controls[0]->mId);
    EXPECT_LT(controls[0]->mId, controls[5]->mId);

    Widget* rect = controls[4]->mWidget.get();
    EXPECT_EQ(rect->GetRect(), Rect(15, 26, 30, 40));
    b.container.Resize(100, 50, 300, 200);
    EXPECT_EQ(rect->GetRect(), Rect(110, 70, 30, 40));
    EXPECT_EQ(LookupControlType(L"tab"), CTRL_TAB);
    EXPECT_EQ(GetControlTypeName(18), L"");
    EXPECT_EQ(GetControlTypeName(CTRL_WRAPPERPLACE), L"WRAPPERPLACE");
    // No base templates are shipped: each type's lookup gives none, so every control is
    // built from its own element alone.
    const TiXmlElement stale("stale");
    for (const ControlTypeRow* row = ControlTypeTable(); row->mCode != CTRL_NONE; ++row) {
        const TiXmlElement* base = &stale;
        EXPECT_FALSE(LoadBaseControl(base, row->mCode)) << row->mCode;
        EXPECT_EQ(base, nullptr);
    }

    // The factory's own text operation, which no description reaches, makes one
    // framework text widget per record and reads nothing.
    Control record;
    GuiFactory::Get().CreateText(&record);
    Widget* text = record.mWidget.get();
    EXPECT_NE(dynamic_cast<TextWidget*>(text), nullptr);
    GuiFactory::Get().CreateText(&record);
    EXPECT_EQ(record.mWidget.get(), text);
    EXPECT_FALSE(GuiFactory::Get().LoadText(nullptr, &record));
}

TEST(ControlContainer, CenteredControlsCentreOnTheirOffsetNowOrAtEveryResize)
{
    Built b(R"(<Dlg>
        <GuiRect name="sized" offset="100 100" centered="true"><Width>40</Width><Height>20</Height></GuiRect>
        <GuiRect name="later" offset="100 100" centered="TRUE"/></Dlg>)");
    Control* sized = b.container.GetControlByName(L"sized");
    Control* later = b.container.GetControlByName(L"later");
    EXPECT_EQ(sized->mOffset, IntPoint(80, 90));
    EXPECT_TRUE(later->mCenterPending);
    later->mWidget->mWidth = 10;
    later->mWidget->mHeight = 30;
    b.container.Resize(1, 2, 0, 0);
    EXPECT_EQ(later->mWidget->GetRect(), Rect(96, 87, 10, 30));
}

TEST(ControlContainer, AClickQueuesTheCommandThenTheSoundOnEveryPress)
{
    CommandLog log{L"show_dlg", L"play_sound_no_pause", L"finger_on_press", L"hide_dlg"};
    WidgetManager manager(nullptr);
    auto b = std::make_unique<Built>(R"(<Dlg rect="0 0 200 100">
        <Button name="go"><DownTime>0</DownTime><Width>50</Width><Height>20</Height>
          <Cmd><ButtonPress>show_dlg(TranparentLocker)</ButtonPress><ButtonDepress>hide_dlg(Other)</ButtonDepress></Cmd>
          <Snd><ButtonPress>SOUND_PICKUP</ButtonPress></Snd></Button></Dlg>)");
    manager.AddWidget(&b->container);
    for (int i = 0; i < 2; ++i) {
        manager.MouseDown(10, 10, 1);
        manager.MouseMove(100, 90); // dragged off and released there: no ButtonDepress
        manager.MouseUp(100, 90, 1);
    }
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"show_dlg(TranparentLocker)",
                              L"play_sound_no_pause(SOUND_PICKUP,iterate)", L"finger_on_press()",
                              L"show_dlg(TranparentLocker)", L"play_sound_no_pause(SOUND_PICKUP,iterate)",
                              L"finger_on_press()"}));

    // Under a modal dialog a plain container ignores releases; a dialog does not.
    ControlContainer::sModalDialogShown = [] { return true; };
    manager.MouseDown(10, 10, 1);
    manager.MouseUp(10, 10, 1);
    b->container.mKind = 2;
    for (int i = 0; i < 71; ++i) // past the release cool-down
        manager.UpdateFrame();
    manager.MouseDown(10, 10, 1);
    manager.MouseUp(10, 10, 1);
    ControlContainer::sModalDialogShown = nullptr;
    std::vector<std::wstring> got = log.Take();
    EXPECT_EQ(std::count(got.begin(), got.end(), L"hide_dlg(Other)"), 1);

    // Destroying the container while it is shown takes every control widget out.
    b.reset();
    EXPECT_TRUE(manager.mWidgets.empty());
    manager.MouseMove(10, 10);
    manager.UpdateFrame();
}

TEST(ControlContainer, PausingStopsTheUpdatesOfTheContainerAndItsControls)
{
    WidgetManager manager(nullptr);
    Built b(R"(<Dlg><GuiRect name="r"/></Dlg>)");
    manager.AddWidget(&b.container);
    Widget* rect = b.container.GetControlByName(L"r")->mWidget.get();
    manager.UpdateFrame();
    const int containerCount = b.container.mUpdateCnt, rectCount = rect->mUpdateCnt;
    b.container.PauseUpdates(true);
    manager.UpdateFrame();
    EXPECT_EQ(b.container.mUpdateCnt, containerCount);
    EXPECT_EQ(rect->mUpdateCnt, rectCount);
    b.container.PauseUpdates(false);
    manager.UpdateFrame();
    EXPECT_EQ(rect->mUpdateCnt, rectCount + 1);
    manager.RemoveWidget(&b.container);
    EXPECT_TRUE(manager.mWidgets.empty());
}

TEST(ControlContainer, ItsWidgetsJoinAndLeaveTheTreeWithItAndStackAsAGroup)
{
    WidgetManager manager(nullptr);
    Built b(R"(<Dlg><GuiRect name="a"/><GuiRect name="b"/></Dlg>)");
    Widget other;
    EXPECT_FALSE(b.container.IsInManager());
    manager.AddWidget(&b.container);
    manager.AddWidget(&other);
    EXPECT_TRUE(b.container.IsInManager());
    ASSERT_EQ(manager.mWidgets.size(), 4u);
    Widget* last = b.container.GetControlByName(L"b")->mWidget.get();
    EXPECT_EQ(b.container.GetTopWidget(), last);
    manager.PutInFront(&other, nullptr);
    EXPECT_EQ(manager.mWidgets.back(), &other);
    // The group moves in front of the other widget, the container first.
    EXPECT_EQ(b.container.PutInFrontOf(&other), last);
    EXPECT_EQ(manager.mWidgets.back(), last);
    EXPECT_EQ(manager.mWidgets.front(), &other);
    EXPECT_EQ(*std::next(manager.mWidgets.begin()), &b.container);
    manager.RemoveWidget(&b.container);
    EXPECT_FALSE(b.container.IsInManager());
    EXPECT_EQ(manager.mWidgets.size(), 1u);
    manager.RemoveWidget(&other);
}

TEST(ControlContainer, CheckBoxesQueueOnlyTheCommandOfTheirState)
{
    CommandLog log{L"on", L"play_sound_no_pause"};
    Built b(R"(<Dlg><GuiRect name="box"><Cmd><CheckboxChecked>on()</CheckboxChecked></Cmd>
        <Snd><CheckboxChecked>SOUND_X</CheckboxChecked></Snd></GuiRect></Dlg>)");
    const int id = b.container.GetControlByName(L"box")->mId;
    b.container.CheckboxChecked(id, false);
    EXPECT_TRUE(log.Take().empty());
    b.container.CheckboxChecked(id, true);
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"on()"})); // no sound for check boxes
    b.container.CheckboxChecked(id + 1000, true); // no such control
    EXPECT_TRUE(log.Take().empty());
}

TEST(GUIPage, ShowsOneCoveringPageInItsOwnManagerAndLetsThePointerGoOnLeave)
{
    CommandLog log{L"show_pointer"};
    WidgetManager manager(nullptr);
    Built b(R"(<Dlg><Page name="p"><Width>300</Width><Height>200</Height>
        <Pages><Page name="one"><GuiRect name="r"/></Page><Page name="two"/></Pages></Page></Dlg>)");
    auto* page = dynamic_cast<GUIPage*>(b.container.GetControlByName(L"p")->mWidget.get());
    ASSERT_NE(page, nullptr);
    page->SetActivePage(1); // not in a tree: only the index changes
    EXPECT_TRUE(page->mPageManager->mWidgets.empty());
    page->SetActivePage(2); // out of range: nothing
    EXPECT_EQ(page->GetActivePageIndex(), 1u);
    manager.AddWidget(&b.container);
    EXPECT_EQ(page->mPageManager->mWidgets.front(), page->GetPage(1));
    page->SetActivePage(0);
    EXPECT_EQ(page->mPageManager->mWidgets.front(), page->GetPage(0));
    EXPECT_EQ(page->mPageManager->mWidgets.size(), 2u); // the page and its rectangle
    b.container.Resize(0, 0, 400, 300);
    page->Resize(0, 0, 300, 200);
    EXPECT_EQ(page->GetPage(1)->GetRect(), Rect(0, 0, 300, 200));
    manager.MouseMove(10, 10);
    manager.MouseMove(350, 250);
    manager.MouseMove(10, 10);
    manager.MouseMove(350, 250);
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"show_pointer()", L"show_pointer()"}));
    manager.RemoveWidget(&b.container);
    EXPECT_TRUE(page->mPageManager->mWidgets.empty());
}

// A page's own manager is made with the application too; only the application
// names the manager of its window, whatever is made before or after.
TEST(GUIPage, ItsOwnManagerIsNeverTakenForTheApplications)
{
    ControlResources resources;
    WidgetManager* own = resources.app.mWidgetManager.get();
    EXPECT_EQ(WidgetManager::ApplicationManager(), own);
    GUIPage first(1);
    EXPECT_EQ(WidgetManager::ApplicationManager(), own);
    WidgetManager::SetApplicationManager(nullptr);
    GUIPage second(2); // nothing named: it still does not stand in
    EXPECT_EQ(WidgetManager::ApplicationManager(), nullptr);
    {
        WidgetManager named(&resources.app);
        WidgetManager::SetApplicationManager(&named);
    }
    EXPECT_EQ(WidgetManager::ApplicationManager(), nullptr); // a destroyed one is forgotten
    WidgetManager::SetApplicationManager(own);
}

TEST(ControlContainer, ReadTextFontColorKeepsWhatTheElementDoesNotSay)
{
    struct Stub : Font
    {
        std::unique_ptr<Font> Duplicate() override { return std::make_unique<Stub>(*this); }
    };
    TiXmlDocument doc;
    doc.Parse("<r><a color=\"0xFF00FF00\">Hello</a><b/><c font=\"NO_SUCH_FONT\"/></r>");
    std::wstring text = L"old";
    std::unique_ptr<Font> font = std::make_unique<Stub>();
    Color color(1, 2, 3, 4);
    const TiXmlElement* root = doc.RootElement();
    EXPECT_TRUE(ControlContainer::ReadTextFontColor(root->FirstChildElement("a"), text, font, color));
    EXPECT_EQ(text, L"Hello");
    EXPECT_EQ(color.ToInt(), 0xFF00FF00u);
    EXPECT_NE(font, nullptr);
    EXPECT_TRUE(ControlContainer::ReadTextFontColor(root->FirstChildElement("b"), text, font, color));
    EXPECT_EQ(text, L"Hello");
    EXPECT_NE(font, nullptr);
    // A named font replaces the old one, even when the id is unknown.
    EXPECT_TRUE(ControlContainer::ReadTextFontColor(root->FirstChildElement("c"), text, font, color));
    EXPECT_EQ(font, nullptr);
    EXPECT_FALSE(ControlContainer::ReadTextFontColor(nullptr, text, font, color));
    EXPECT_EQ(ControlContainer::GetBaseDocumentRoot(), nullptr);
}

} // namespace
} // namespace Brio
