#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/TextWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brio {
namespace {

const std::wstring kRed = std::wstring { TextWidget::kColorCode, 255, 0, 0 };
const std::wstring kBlack = std::wstring { TextWidget::kColorCode, 0, 0, 0 };

// A log 20 monospaced characters wide and five lines high, with its scroll bar.
struct TextFixture : ::testing::Test
{
    TextFixture()
        : font("DejaVu Sans Mono", 10)
        , bar(1, &text)
    {
        cw = font.CharWidth(L'm');
        fh = font.GetHeight();
        text.mFont = &font;
        text.mScrollbar = &bar;
        text.Resize(0, 0, 8 + 20 * cw, 8 + 5 * fh);
        bar.ResizeScrollbar(text.mWidth, 0, 16, text.mHeight);
    }
    void Add(int count, const wchar_t* prefix = L"line ")
    {
        for (int i = 0; i < count; ++i)
            text.AddLine(prefix + std::to_wstring(i));
    }

    SysFont font;
    TextWidget text;
    ScrollbarWidget bar;
    int cw = 0, fh = 0;
};

TEST_F(TextFixture, LinesWrapAtSpacesCarryingTheirColour)
{
    EXPECT_EQ(text.mPageSize, 5.0);
    text.AddLine(L"");
    text.AddLine(L"one two three four five six");
    text.AddLine(kRed + L"red words run on and on");
    text.AddLine(std::wstring(30, L'x'));
    EXPECT_EQ(text.mPhysicalLines, (std::vector<std::wstring> { L" ", L"one two three four", kBlack + L"five six",
                                       kRed + L"red words run on and", kRed + L"on", L"", kBlack + std::wstring(30, L'x') }));
    EXPECT_EQ(text.mLineMap, (std::vector<int> { 0, 1, 1, 2, 2, 3, 3 }));
    EXPECT_EQ(text.GetStringWidth(kRed + L"on"), 2 * cw); // codes take no room
    EXPECT_EQ(bar.mMaxValue, 7.0);

    // The continuation of the red line is drawn red from its start.
    MemoryImage image;
    image.Create(text.mWidth, text.mHeight);
    Graphics g(&image);
    text.mPosition = 3;
    text.Draw(&g);
    bool red = false;
    for (int y = 4 + fh; y < 4 + 2 * fh; ++y)
        for (int x = 4; x < 4 + 2 * cw; ++x) {
            const uint32_t p = image.GetBits()[y * image.GetWidth() + x];
            red |= (p >> 16 & 0xFF) > 160 && (p >> 8 & 0xFF) < 64 && (p & 0xFF) < 64;
        }
    EXPECT_TRUE(red);
}

TEST_F(TextFixture, CodesCutShortAreNeverReadPast)
{
    for (const std::wstring& tail : { std::wstring { TextWidget::kColorCode }, std::wstring { TextWidget::kColorCode, 9 },
             std::wstring { TextWidget::kColorCode, 9, 9 } }) {
        const std::wstring line = L"ab" + tail;
        EXPECT_EQ(text.GetStringWidth(line), 2 * cw);
        EXPECT_EQ(text.GetLastColor(kRed + line), Color(255, 0, 0, 255)); // only whole codes count
        EXPECT_LE(text.GetCharIndex(line, 1000), static_cast<int>(line.size()));
        text.AddLine(line);
    }
    text.mSelectionStart = IntPoint(0, 0);
    text.mSelectionEnd = IntPoint(99, 2);
    EXPECT_EQ(text.GetSelectedText(), L"ab\r\nab\r\nab");
    MemoryImage image;
    image.Create(text.mWidth, text.mHeight);
    Graphics g(&image);
    text.Draw(&g);
}

TEST_F(TextFixture, TheOldestLinesGoInBatchesAndTheSelectionFollows)
{
    Add(2048);
    text.mSelectionStart = IntPoint(1, 20);
    text.mSelectionEnd = IntPoint(3, 5);
    text.AddLine(L"newest");
    EXPECT_EQ(text.mLines.size(), 2038u);
    EXPECT_EQ(text.mLines.front(), L"line 11");
    EXPECT_EQ(text.mPhysicalLines.size(), 2038u);
    EXPECT_EQ(text.mLineMap.front(), 0);
    EXPECT_EQ(text.mLineMap.back(), 2037);
    EXPECT_EQ(text.mSelectionStart, IntPoint(1, 9));
    EXPECT_EQ(text.mSelectionEnd, IntPoint(0, 0)); // its line went
    EXPECT_EQ(bar.mValue, 2038.0 - 5.0); // still at the bottom

    // Lines that wrapped go with all their pieces; the view keeps its text.
    TextWidget small;
    small.mFont = &font;
    small.mMaxLines = 12;
    small.Resize(0, 0, 8 + 20 * cw, 8 + 5 * fh);
    for (int i = 0; i < 12; ++i)
        small.AddLine(L"twelve chars " + std::to_wstring(i) + L" more words");
    small.mSelectionStart = IntPoint(3, 23); // the second piece of line 11
    small.AddLine(L"twelve chars 12 more words");
    EXPECT_EQ(small.mSelectionStart, IntPoint(3, 1));
    EXPECT_EQ(small.mLines.size(), 2u);
    EXPECT_EQ(small.mPhysicalLines.size(), 4u);
    EXPECT_EQ(small.mLineMap, (std::vector<int> { 0, 0, 1, 1 }));
    EXPECT_EQ(small.mPhysicalLines[0], L"twelve chars 11 more");
}

TEST_F(TextFixture, TheViewStaysAtTheBottomOnlyWhileItIsThere)
{
    Add(10);
    EXPECT_EQ(bar.mValue, 5.0);
    EXPECT_EQ(text.mPosition, 5.0);
    bar.SetValue(1);
    text.AddLine(L"more");
    EXPECT_EQ(bar.mValue, 1.0);
    bar.SetValue(6);
    text.AddLine(L"more");
    EXPECT_EQ(bar.mValue, 7.0);
    text.Clear();
    EXPECT_EQ(bar.mMaxValue, 0.0);
    EXPECT_EQ(text.mPosition, 0.0);
    EXPECT_TRUE(text.mPhysicalLines.empty());
}

TEST_F(TextFixture, ResizingWrapsAgainAndKeepsTheTopLine)
{
    text.mStickToBottom = false;
    Add(8, L"first half second half ");
    EXPECT_EQ(text.mPhysicalLines.size(), 16u); // each line in two pieces
    bar.SetValue(6); // logical line 3 at the top
    text.Resize(0, 0, 8 + 40 * cw, 8 + 5 * fh);
    EXPECT_EQ(text.mPhysicalLines.size(), 8u);
    EXPECT_EQ(bar.mValue, 3.0);
    EXPECT_EQ(bar.mMaxValue, 8.0);
    text.Resize(0, 0, 8 + 20 * cw, 8 + fh); // too low for a page: one line
    EXPECT_EQ(text.mPageSize, 1.0);
    EXPECT_EQ(bar.mValue, 6.0);
}

TEST_F(TextFixture, DraggingSelectsTheSameTextInEitherDirection)
{
    WidgetManager manager(nullptr);
    manager.AddWidget(&text);
    text.AddLine(L"alpha beta");
    text.AddLine(L"gamma delta");
    const int y0 = 4 + fh / 2, y1 = 4 + fh + fh / 2;
    auto drag = [&](int fromChar, int fromY, int toChar, int toY) {
        manager.MouseMove(4 + fromChar * cw, fromY);
        manager.MouseDown(4 + fromChar * cw, fromY, 1);
        manager.MouseMove(4 + toChar * cw, toY);
        manager.MouseUp(4 + toChar * cw, toY, 1);
        return text.GetSelectedText();
    };
    EXPECT_EQ(drag(6, y0, 5, y1), L"beta\r\ngamma");
    int range[2];
    text.GetHighlightRange(0, range);
    EXPECT_EQ(range[0], 6);
    EXPECT_EQ(range[1], 10);
    EXPECT_EQ(drag(5, y1, 6, y0), L"beta\r\ngamma");
    EXPECT_TRUE(text.SelectionReversed());
    EXPECT_EQ(drag(2, y0, 4, 500), L"pha beta\r\ngamma delta"); // below the last line: its end

    // The highlight is drawn white on blue.
    MemoryImage image;
    image.Create(text.mWidth, text.mHeight);
    Graphics g(&image);
    text.Draw(&g);
    EXPECT_EQ(image.GetBits()[(4 + 1) * image.GetWidth() + 4 + cw / 2], 0xFFFFFFFFu); // "a" is not selected
    EXPECT_EQ(image.GetBits()[(4 + 1) * image.GetWidth() + 4 + 3 * cw], 0xFF000080u);

    // Tab stays here.
    Widget other;
    text.mTabNext = &other;
    manager.SetFocus(&text);
    manager.KeyDown(9);
    EXPECT_EQ(manager.mFocusWidget, &text);
    manager.RemoveWidget(&text);
}

TEST(TextWidget, WorksWithoutAFontOrAScrollBar)
{
    TextWidget text;
    text.AddLine(L"before any size");
    text.Resize(0, 0, 0, 0);
    text.AddLine(L"zero width");
    text.MouseDownClicks(10, 10, 1);
    text.MouseDrag(20, 20);
    EXPECT_EQ(text.GetSelectedText(), L"");
    MemoryImage image;
    image.Create(10, 10);
    Graphics g(&image);
    text.Draw(&g);
    EXPECT_EQ(text.mLines.size(), 2u);
    text.Clear();
    EXPECT_TRUE(text.mPhysicalLines.empty());
}

} // namespace
} // namespace Brio
