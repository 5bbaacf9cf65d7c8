// The polytypic list over an injected line template (the shared base template
// document is never loaded): lines stacked in its own manager, geometry, hover,
// input shifted by the scroll offset, the drag display and its drawing.
#include "CommandLog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIPolytypicList.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace Brio {
namespace {

// A 30-pixel line: a blue marker at its left; the rest shows the list.
const char* kTemplates = "<Templates><Other/><POLYTYPICLIST><Lines><Row rect=\"0 0 150 30\">"
                         "<GuiRect name=\"mark\"><Width>20</Width><Height>30</Height>"
                         "<Colors><Bkg>0xFF0000FF</Bkg></Colors></GuiRect></Row></Lines></POLYTYPICLIST></Templates>";

struct HoverCount : GUIPolytypicList
{
    using GUIPolytypicList::GUIPolytypicList;
    void SetHoverLine(int index, bool notify) override
    {
        calls.push_back(index);
        GUIPolytypicList::SetHoverLine(index, notify);
    }
    std::vector<int> calls;
};

struct Lines : ::testing::Test
{
    Lines()
    {
        templates.Parse(kTemplates);
        list.mTemplateRoot = templates.RootElement();
        list.mLineTemplate = L"Row";
        list.Resize(10, 10, 160, 100);
        list.mScrollbar = &bar;
        bar.ResizeScrollbar(170, 10, 16, 100);
    }
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_NE(list.AddLine(), nullptr);
    }

    TiXmlDocument templates;
    ScrollbarWidget bar{9, &list};
    HoverCount list{5};
};

TEST_F(Lines, AnEmptyListHasNoLineAnywhere)
{
    for (int y : {-10, 0, 4, 50, 1000})
        EXPECT_EQ(list.LineAt(5, y), -1) << y;
    for (double line : {0.0, 1.0, 7.5})
        EXPECT_EQ(list.LineY(line), 4) << line;
    EXPECT_EQ(list.GetLine(0), nullptr);
}

TEST_F(Lines, AMissingTemplateAddsNothing)
{
    list.mLineTemplate = L"Column";
    EXPECT_EQ(list.AddLine(), nullptr);
    list.mLineTemplate.clear();
    EXPECT_EQ(list.AddLine(), nullptr);
    list.mTemplateRoot = nullptr; // the shared document: nothing loads it
    list.mLineTemplate = L"Row";
    EXPECT_EQ(list.AddLine(), nullptr);
    EXPECT_EQ(list.GetLineCount(), 0);
    EXPECT_EQ(bar.mMaxValue, 0.0);
}

TEST_F(Lines, LinesStackAtTheirHeightAndSetTheRange)
{
    Fill(4);
    EXPECT_EQ(list.mLineHeight, 30);
    EXPECT_DOUBLE_EQ(list.mPageSize, 92.0 / 30);
    EXPECT_DOUBLE_EQ(bar.mPageSize, 92.0 / 30);
    EXPECT_EQ(bar.mMaxValue, 4.0);
    for (int i = 0; i < 4; ++i) {
        ControlContainer* line = list.GetLine(i);
        EXPECT_EQ(line->GetRect(), Rect(4, 30 * i, 150, 30)) << i;
        EXPECT_EQ(line->GetControlByName(L"mark")->mWidget->mY, 30 * i);
        EXPECT_EQ(list.IndexOf(line), i);
        EXPECT_EQ(list.LineY(i), 4 + 30 * i);
    }
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    EXPECT_EQ(list.LineAt(0, 4 + 65), 2);
    EXPECT_EQ(list.LineAt(0, 4 + 120), -1);
    list.ScrollPosition(9, 1.5);
    EXPECT_EQ(list.LineY(2), 4 + 15);
    EXPECT_EQ(list.LineAt(0, 4), 1);

    for (auto [height, page] : {std::pair{38, 1.0}, {39, 31.0 / 30}, {100, 92.0 / 30}}) {
        list.Resize(10, 10, 160, height);
        EXPECT_DOUBLE_EQ(list.mPageSize, page) << height;
    }
    list.SetSelectedLine(1);
    list.Clear();
    EXPECT_EQ(list.GetLineCount(), 0);
    EXPECT_EQ(list.mSelectedLine, -1);
    EXPECT_EQ(bar.mMaxValue, 0.0);
    EXPECT_TRUE(list.mLineManager->mWidgets.empty());
}

struct Managed : Lines
{
    Managed()
    {
        Fill(6);
        manager.AddWidget(&list);
        log.Take(); // what earlier lists left in the queue
    }
    ~Managed() override { manager.RemoveWidget(&list); }
    Widget* Mark(int line) { return list.GetLine(line)->GetControlByName(L"mark")->mWidget.get(); }

    WidgetManager manager{nullptr};
    CommandLog log{L"show_pointer"};
};

TEST_F(Managed, HoverChangesAreReportedOncePerLine)
{
    manager.MouseMove(10 + 30, 10 + 4 + 1 * 30 + 5);
    manager.MouseMove(10 + 30, 10 + 4 + 2 * 30 + 2);
    manager.MouseMove(10 + 40, 10 + 4 + 2 * 30 + 8);
    EXPECT_EQ(list.calls, (std::vector<int>{1, 2}));
    manager.MouseMove(500, 500);
    EXPECT_EQ(list.calls.back(), -1);
}

TEST_F(Managed, InputReachesTheLinesShiftedByTheScrollOffset)
{
    bar.SetValue(1); // line 1 now shows at the top
    EXPECT_EQ(list.mPosition, 1.0);
    manager.MouseMove(10 + 4 + 5, 10 + 4 + 5);
    EXPECT_EQ(list.mLineManager->mOverWidget, Mark(1));
    manager.MouseMove(10 + 4 + 5, 10 + 4 + 30 + 5);
    EXPECT_EQ(list.mLineManager->mOverWidget, Mark(2));
}

TEST_F(Managed, TheDragDisplayEndsWithTheReleaseAndLeavingAlwaysRestoresThePointer)
{
    manager.MouseMove(50, 50);
    manager.MouseDown(50, 50, 1);
    manager.MouseUp(50, 50, 1);
    EXPECT_EQ(log.Take(), std::vector<std::wstring>{}); // no drag: nothing to restore
    list.mDragging = true;
    manager.MouseDown(50, 50, 1);
    manager.MouseMove(60, 10 + 4 + 2 * 30 + 1);
    EXPECT_EQ(list.mDragLine, 2);
    EXPECT_EQ(list.mPointerPos, IntPoint(50, 4 + 2 * 30 + 1));
    manager.MouseUp(60, 10 + 4 + 2 * 30 + 1, 1);
    EXPECT_FALSE(list.mDragging);
    EXPECT_EQ(list.mDragLine, -1);
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"show_pointer()"}));
    manager.MouseMove(500, 500);
    EXPECT_EQ(list.mHoverLine, -1);
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"show_pointer()"}));
}

TEST_F(Managed, TheSelectionBandAndTheLinesDrawInTheirRows)
{
    MemoryImage screen;
    screen.Create(160, 100);
    Graphics g(&screen);
    auto at = [&](int x, int y) { return screen.GetBits()[y * 160 + x] & 0xFFFFFF; };
    list.SetSelectedLine(1);
    bar.SetValue(1); // the selected line is the first in view
    list.Draw(&g);
    EXPECT_EQ(at(4 + 10, 4 + 10), 0x0000FFu); // line 1's marker
    const uint32_t band = at(100, 4 + 10);
    EXPECT_NE(band, 0x808080u); // orange over the grey
    EXPECT_GT(band >> 16 & 0xFF, band & 0xFF);
    EXPECT_EQ(at(100, 4 + 30 + 10), 0x808080u); // line 2 is not selected
    EXPECT_EQ(at(2, 50), 0x808080u); // the margin stays clear of lines
}

} // namespace
} // namespace Brio
