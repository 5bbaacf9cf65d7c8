// The image slider through a real manager (clicks, drags, releases, cursors) and its
// drawing into a memory image; and the scroll bar's look and limits where its range
// or its length leave nothing to divide by.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brio {
namespace {

struct Reports : SliderListener
{
    void SliderVal(int id, double value) override
    {
        EXPECT_EQ(id, 4);
        values.push_back(value);
    }
    std::vector<double> values;
};

struct Cursors : WidgetHost
{
    bool StepApplication(bool*) override { return true; }
    bool KillDialog(int) override { return false; }
    void SetCursor(int cursor) override { set.push_back(cursor); }
    std::vector<int> set;
};

// Solid pieces side by side, one colour each.
void Paint(MemoryImage& image, int width, int height, std::initializer_list<uint32_t> pieces, bool acrossX)
{
    image.Create(width, height);
    const int n = static_cast<int>(pieces.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int piece = acrossX ? x * n / width : y * n / height;
            image.GetBits()[y * width + x] = pieces.begin()[piece];
        }
    image.BitsChanged();
}

// A 200-wide slider at (10, 10) with a 20 x 10 thumb: 180 pixels of travel.
struct SliderFixture : ::testing::Test
{
    SliderFixture()
    {
        Paint(thumb, 20, 10, {0xFF00FF00u}, true);
        slider.Resize(10, 10, 200, 20);
        manager.mHost = &cursors;
        manager.AddWidget(&slider);
    }
    ~SliderFixture() override { manager.RemoveWidget(&slider); }
    void Press(int x) { manager.MouseMove(10 + x, 15), manager.MouseDown(10 + x, 15, 1); }
    void Drag(int x) { manager.MouseMove(10 + x, 15); }
    void Release(int x) { manager.MouseUp(10 + x, 15, 1); }

    MemoryImage thumb;
    Reports reports;
    Cursors cursors;
    WidgetManager manager{nullptr};
    Slider slider{nullptr, &thumb, 4, &reports};
};

TEST_F(SliderFixture, AClickBesideTheThumbJumpsSilentlyAndTheReleaseReports)
{
    Press(150);
    EXPECT_DOUBLE_EQ(slider.mVal, 0.75);
    EXPECT_FALSE(slider.mDragging);
    EXPECT_TRUE(reports.values.empty());
    Release(150);
    EXPECT_EQ(reports.values, (std::vector<double>{0.75}));
    EXPECT_EQ(slider.ThumbX(), 135); // (200 - 20) x 0.75
    EXPECT_EQ(slider.ThumbY(), 5);
}

TEST_F(SliderFixture, DraggingTheThumbReportsEachChangeAndStopsAtTheEnds)
{
    Press(5); // on the thumb at value 0, grabbed 5 pixels in
    EXPECT_TRUE(slider.mDragging);
    EXPECT_EQ(cursors.set.back(), 2);
    Drag(5 + 90);
    EXPECT_DOUBLE_EQ(slider.mVal, 0.5);
    Drag(5 + 400); // past the end: 1.0 once, then nothing while it stays there
    Drag(5 + 500);
    Drag(-300);
    Drag(-400);
    EXPECT_EQ(reports.values, (std::vector<double>{0.5, 1.0, 0.0}));
    manager.MouseMove(10 - 400, 500); // leaving while dragging keeps the dragging cursor
    EXPECT_EQ(cursors.set.back(), 2);
    Release(-400);
    EXPECT_FALSE(slider.mDragging);
    EXPECT_EQ(cursors.set.back(), 0);
    EXPECT_EQ(reports.values.back(), 0.0);
}

TEST_F(SliderFixture, HoverOverTheThumbShowsTheDraggingCursor)
{
    slider.SetValue(0.5); // thumb over x 90 .. 109, whatever the height
    manager.MouseMove(10 + 95, 29);
    EXPECT_EQ(cursors.set.back(), 2);
    manager.MouseMove(10 + 110, 15);
    EXPECT_EQ(cursors.set.back(), 0);
    slider.SetValue(7.0);
    EXPECT_EQ(slider.mVal, 1.0);
    EXPECT_TRUE(reports.values.empty()); // setting never notifies
}

TEST_F(SliderFixture, NothingMovesWhereThereIsNoTravel)
{
    slider.Resize(10, 10, 20, 20); // the thumb fills the slider
    Press(5);
    Drag(15);
    Release(15);
    EXPECT_EQ(slider.mVal, 0.0);
    EXPECT_EQ(reports.values, (std::vector<double>{0.0})); // the release alone

    slider.Resize(10, 10, 0, 20); // no length at all: a click cannot divide by it
    slider.MouseDownClicks(0, 5, 1);
    EXPECT_EQ(slider.mVal, 0.0);
}

uint32_t At(MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

// Blending may round a channel by one.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int(actual >> shift & 0xFF), e = int(expected >> shift & 0xFF);
        if (a < e - 1 || a > e + 1)
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

TEST(SliderDraw, CapsAtTheEndsTilesBetweenAndTheThumbOnTop)
{
    const uint32_t kStart = 0xFFFF0000u, kMiddle = 0xFF0000FFu, kEnd = 0xFFFFFF00u, kThumb = 0xFF00FF00u;
    MemoryImage strip, upright, thumb, screen;
    Paint(strip, 30, 6, {kStart, kMiddle, kEnd}, true);
    Paint(upright, 6, 30, {kStart, kMiddle, kEnd}, false);
    Paint(thumb, 4, 4, {kThumb}, true);

    screen.Create(100, 40);
    Graphics g(&screen);
    Slider across(&strip, &thumb, 1, nullptr);
    across.Resize(0, 0, 100, 20);
    across.SetValue(1.0);
    across.Draw(&g);
    EXPECT_TRUE(Near(At(screen, 0, 7), kStart)); // the track centred across: rows 7 .. 12
    EXPECT_TRUE(Near(At(screen, 9, 12), kStart));
    EXPECT_TRUE(Near(At(screen, 10, 7), kMiddle));
    EXPECT_TRUE(Near(At(screen, 89, 12), kMiddle));
    EXPECT_TRUE(Near(At(screen, 90, 7), kEnd));
    EXPECT_EQ(At(screen, 50, 6), 0u);
    EXPECT_TRUE(Near(At(screen, 97, 9), kThumb)); // at the far end, (20 - 4) / 2 down
    EXPECT_TRUE(Near(At(screen, 95, 9), kEnd));

    MemoryImage column;
    column.Create(20, 100);
    Graphics h(&column);
    Slider down(&upright, &thumb, 1, nullptr);
    down.mHorizontal = false;
    down.Resize(0, 0, 20, 100);
    down.SetValue(0.5);
    down.Draw(&h);
    EXPECT_TRUE(Near(At(column, 0, 0), kStart));
    EXPECT_TRUE(Near(At(column, 5, 50), kMiddle));
    EXPECT_TRUE(Near(At(column, 0, 95), kEnd));
    EXPECT_TRUE(Near(At(column, 9, 48), kThumb)); // (100 - 4) / 2 down, (20 - 4) / 2 across
}

TEST(SliderDraw, AStripTooSmallForThreePiecesDrawsNoTrack)
{
    MemoryImage strip, screen;
    Paint(strip, 2, 6, {0xFFFF0000u}, true);
    screen.Create(50, 10);
    Graphics g(&screen);
    Slider slider(&strip, nullptr, 1, nullptr);
    slider.Resize(0, 0, 50, 10);
    slider.Draw(&g);
    for (int x = 0; x < 50; ++x)
        ASSERT_EQ(At(screen, x, 5), 0u) << x;
}

TEST(ScrollbarDraw, AnEmptyRangeShowsTheThumbOverTheTrackAndAShortBarNone)
{
    MemoryImage screen;
    screen.Create(20, 100);
    Graphics g(&screen);
    ScrollbarWidget bar(1, nullptr);
    bar.ResizeScrollbar(0, 0, 20, 100); // a new bar: maximum and page size 0
    bar.Draw(&g);
    EXPECT_EQ(bar.GetThumbSize(), 60);
    EXPECT_EQ(At(screen, 10, 50), 0xFFD4D4D4u);
    bar.SetThumbPosition(70); // nothing to travel: no value, no report
    EXPECT_EQ(bar.mValue, 0.0);

    bar.SetMaxValue(100);
    bar.SetPageSize(10);
    bar.ResizeScrollbar(0, 0, 20, 30); // shorter than its two buttons
    EXPECT_EQ(bar.GetThumbSize(), 0);
    bar.SetThumbPosition(25);
    EXPECT_EQ(bar.mValue, 0.0);
}

} // namespace
} // namespace Brio
