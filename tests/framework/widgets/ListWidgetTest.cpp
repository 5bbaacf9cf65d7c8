#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace Brio {
namespace {

struct Clicks : ListListener
{
    void ListClicked(int id, int index, int clickCount) override { clicks.emplace_back(id, index, clickCount); }
    void ListHiliteChanged(int, int, int newIndex) override { hilites.push_back(newIndex); }
    void ListClosed(int id) override { closed.push_back(id); }
    std::vector<std::tuple<int, int, int>> clicks;
    std::vector<int> hilites;
    std::vector<int> closed;
};

std::vector<std::wstring> Lines(const ListWidget& list)
{
    return list.mLines;
}

// No font: lines are 20 pixels high by their item height.
struct ListFixture : ::testing::Test
{
    ListFixture()
        : list(3, nullptr, &clicks)
        , bar(1, &list)
    {
        list.mItemHeight = 20;
        list.mScrollbar = &bar;
        list.Resize(0, 0, 200, 108);
        bar.ResizeScrollbar(200, 0, 25, 108);
    }
    void Add(std::initializer_list<const wchar_t*> lines, bool sorted = false)
    {
        for (const wchar_t* line : lines)
            list.AddLine(line, sorted);
    }

    Clicks clicks;
    ListWidget list;
    ScrollbarWidget bar;
};

TEST_F(ListFixture, SortedInsertionAndSortingKeepEqualLinesInOrder)
{
    Add({ L"b", L"a", L"c" }, true);
    EXPECT_EQ(Lines(list), (std::vector<std::wstring> { L"a", L"b", L"c" }));
    list.SetLineColor(0, Color(1, 2, 3, 255));
    EXPECT_EQ(list.AddLine(L"a", true), 1); // after the first "a"
    EXPECT_EQ(list.mLineColors[0].mRed, 1);
    EXPECT_EQ(list.mLineColors[1].mRed, 0); // each new line has the text colour

    struct Case
    {
        int numericWidth;
        std::vector<std::wstring> sorted;
    };
    for (const Case& c : { Case { 3, { L"9", L"10", L"100" } }, Case { 0, { L"10", L"100", L"9" } } }) {
        list.RemoveAll();
        Add({ L"10", L"9", L"100" });
        list.mMaxNumericPlaces = c.numericWidth;
        list.Sort(true);
        EXPECT_EQ(Lines(list), c.sorted) << c.numericWidth;
    }
    list.Sort(false);
    EXPECT_EQ(Lines(list), (std::vector<std::wstring> { L"9", L"100", L"10" }));
}

TEST_F(ListFixture, LinkedColumnsGrowAndShrinkTogether)
{
    ListWidget column(4, nullptr, nullptr);
    list.mChildList = &column;
    column.mParentList = &list;
    list.SetColor(2, Color(9, 9, 9, 255));
    Add({ L"b", L"a" });
    column.SetLine(1, L"second");
    EXPECT_EQ(Lines(column), (std::vector<std::wstring> { L"-", L"second" }));
    EXPECT_EQ(column.mLineColors[0].mRed, 9);
    list.SetSelect(1);
    EXPECT_EQ(column.mSelectIdx, 1);
    list.Sort(true); // the first column's keys decide; the second follows
    EXPECT_EQ(Lines(list), (std::vector<std::wstring> { L"a", L"b" }));
    EXPECT_EQ(Lines(column), (std::vector<std::wstring> { L"second", L"-" }));
    list.RemoveLine(0);
    EXPECT_EQ(Lines(column), (std::vector<std::wstring> { L"-" }));
    list.mChildList = nullptr;
}

TEST_F(ListFixture, ColumnsOfDifferentLengthsAndBadIndexesAreSafe)
{
    ListWidget column(4, nullptr, nullptr);
    Add({ L"c", L"a", L"b" });
    column.AddLine(L"z", false);
    column.AddLine(L"y", false);
    column.AddLine(L"x", false);
    column.AddLine(L"tail", false);
    list.mChildList = &column;
    column.mParentList = &list;
    list.Sort(true);
    EXPECT_EQ(Lines(list), (std::vector<std::wstring> { L"a", L"b", L"c" }));
    EXPECT_EQ(Lines(column), (std::vector<std::wstring> { L"y", L"x", L"z", L"tail" })); // the extra line stays
    column.Sort(false); // sorting the longer column: the shorter one moves the lines it has
    EXPECT_EQ(Lines(column), (std::vector<std::wstring> { L"z", L"y", L"x", L"tail" }));
    EXPECT_EQ(Lines(list), (std::vector<std::wstring> { L"c", L"a", L"b" }));
    list.RemoveLine(3); // a line only the column has
    column.RemoveLine(3);
    EXPECT_EQ(Lines(column), (std::vector<std::wstring> { L"z", L"y", L"x" }));

    for (int bad : { -2, -1, 3, 1000 }) {
        EXPECT_EQ(list.GetStringAt(bad), L"");
        list.SetLine(bad, L"oops");
        list.RemoveLine(bad);
        list.SetLineColor(bad, Color(1, 1, 1, 255));
    }
    EXPECT_EQ(Lines(list), (std::vector<std::wstring> { L"c", L"a", L"b" }));
    list.mChildList = nullptr;
}

TEST_F(ListFixture, MovingTheListBringsItsColumnAndBarAlong)
{
    WidgetManager manager(nullptr);
    ListWidget column(4, nullptr, nullptr);
    Widget other;
    list.mChildList = &column;
    column.mParentList = &list;
    manager.AddWidget(&list);
    manager.AddWidget(&column);
    manager.AddWidget(&bar);
    manager.AddWidget(&other);
    manager.BringToFront(&list);
    EXPECT_EQ(std::vector<Widget*>(manager.mWidgets.begin(), manager.mWidgets.end()),
        (std::vector<Widget*> { &other, &list, &bar, &column }));
    for (Widget* w : { &other, static_cast<Widget*>(&list), static_cast<Widget*>(&bar), static_cast<Widget*>(&column) })
        manager.RemoveWidget(w);
    list.mChildList = nullptr;
}

TEST_F(ListFixture, ScrollBarFollowsTheLinesAndThePage)
{
    EXPECT_EQ(list.mPageSize, 5.0); // (108 - 8) / 20
    EXPECT_EQ(bar.mPageSize, 5.0);
    for (int i = 0; i < 12; ++i)
        list.AddLine(std::to_wstring(i), false);
    EXPECT_EQ(bar.mMaxValue, 12.0);
    EXPECT_FALSE(bar.mDisabled);

    list.MouseWheel(-1);
    EXPECT_EQ(list.mPosition, 5.0); // the bar tells the list where it is
    list.MouseWheel(-1);
    EXPECT_EQ(list.mPosition, 7.0); // clamped at 12 - 5
    list.MouseWheel(1);
    EXPECT_EQ(list.mPosition, 2.0);

    list.SetSelect(11);
    list.RemoveLine(-1); // no line: nothing
    EXPECT_EQ(list.GetLineCount(), 12);
    list.RemoveLine(11);
    EXPECT_EQ(list.mSelectIdx, -1); // the selected line is gone
    EXPECT_EQ(bar.mMaxValue, 11.0);
    EXPECT_EQ(list.GetLineIdx(L"3"), 3);
    EXPECT_EQ(list.GetLineIdx(L"11"), -1);
    list.RemoveAll();
    EXPECT_EQ(bar.mMaxValue, 0.0);
    EXPECT_EQ(list.mPosition, 0.0);
    EXPECT_TRUE(bar.mDisabled);

    list.Resize(0, 0, 200, 20);
    EXPECT_EQ(list.mPageSize, 1.0);
}

// Records the cursors the widgets ask the application for.
struct CursorHost : WidgetHost
{
    bool StepApplication(bool*) override { return false; }
    bool KillDialog(int) override { return false; }
    void SetCursor(int cursor) override { cursors.push_back(cursor); }
    std::vector<int> cursors;
};

TEST_F(ListFixture, ClicksOnHoveredLinesReachTheListener)
{
    WidgetManager manager(nullptr);
    CursorHost host;
    manager.mHost = &host;
    list.Resize(50, 40, 200, 108);
    Add({ L"zero", L"one", L"two", L"three", L"four", L"five", L"six" });
    manager.AddWidget(&list);

    manager.MouseMove(60, 40 + 2); // above the first line's top, still line 0
    EXPECT_EQ(list.mHiliteIdx, 0);
    manager.MouseMove(60, 40 + 4 + 20 + 5);
    EXPECT_EQ(list.mHiliteIdx, 1);
    for (int count : { -1, 3, 2, -2 }) { // right and middle presses count like the left
        manager.MouseDown(60, 40 + 29, count);
        manager.MouseUp(60, 40 + 29, count);
    }
    EXPECT_EQ(clicks.clicks,
        (std::vector<std::tuple<int, int, int>> { { 3, 1, 1 }, { 3, 1, 1 }, { 3, 1, 2 }, { 3, 1, 2 } }));
    EXPECT_EQ(list.mSelectIdx, -1); // selecting is the listener's choice

    bar.SetValue(2);
    manager.MouseMove(60, 40 + 4 + 20 + 6); // a move that stays put reports nothing
    EXPECT_EQ(list.mHiliteIdx, 3);
    manager.MouseExit(0, 0);
    EXPECT_EQ(list.mHiliteIdx, -1);
    EXPECT_EQ(clicks.hilites, (std::vector<int> { 0, 1, 3, -1 }));
    // The hand over each newly hovered line, the arrow once the mouse has left.
    EXPECT_EQ(host.cursors, (std::vector<int> { 1, 1, 1, 0 }));
    list.mDoFingerWhenHilited = false;
    host.cursors.clear();
    manager.MouseMove(60, 40 + 4 + 20 + 6);
    EXPECT_EQ(host.cursors, (std::vector<int> { 0 }));

    manager.RemoveWidget(&list);
    EXPECT_EQ(clicks.closed, (std::vector<int> { 3 }));
}

TEST(ListWidget, WorksWithoutAFontOrAScrollBar)
{
    WidgetManager manager(nullptr);
    ListWidget list(1, nullptr, nullptr);
    EXPECT_EQ(list.mItemHeight, -1);
    list.Resize(0, 0, 100, 100);
    EXPECT_EQ(list.mPageSize, 1.0);
    list.AddLine(L"one", true);
    manager.AddWidget(&list);
    manager.MouseMove(10, 10); // no line height: no line is hovered
    EXPECT_EQ(list.mHiliteIdx, -1);
    list.MouseWheel(-1);
    EXPECT_EQ(list.GetOptimalWidth(), 16);
    MemoryImage image;
    image.Create(100, 100);
    manager.mImage = &image;
    manager.MarkAllDirty();
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(image.GetBits()[50 * 100 + 50], 0xFFFFFFFFu);
    manager.RemoveWidget(&list);
}

} // namespace
} // namespace Brio
