#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brio {
namespace {

struct Positions : ScrollListener
{
    void ScrollPosition(int id, double position) override
    {
        EXPECT_EQ(id, 7);
        reported.push_back(position);
    }
    std::vector<double> reported;
};

// A vertical bar 25 wide, so its track is its height less two 25-pixel buttons.
struct BarFixture : ::testing::Test
{
    BarFixture()
        : bar(7, &positions)
    {
    }
    void Place(int trackLength) { bar.ResizeScrollbar(10, 20, 25, trackLength + 50); }
    void Range(double maximum, double page)
    {
        bar.SetMaxValue(maximum);
        bar.SetPageSize(page);
        positions.reported.clear();
    }

    Positions positions;
    ScrollbarWidget bar;
};

TEST_F(BarFixture, ThumbSizeAndPositionFollowTheRange)
{
    struct Case
    {
        double maximum, page, value;
        int track, thumbSize, thumbPosition;
    };
    const Case cases[] = {
        { 100, 10, 45, 200, 20, 90 + 25 },
        { 100, 10, 0, 200, 20, 25 },
        { 100, 10, 90, 200, 20, 180 + 25 },
        { 1000, 1, 0, 100, 8, 25 }, // never shorter than 8 pixels
        { 10, 10, 0, 100, 100, 25 }, // nothing to scroll: the thumb fills the track
        { 5, 10, 0, 100, 0, 25 },
    };
    for (const Case& c : cases) {
        Place(c.track);
        Range(c.maximum, c.page);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetTrackSize(), c.track);
        EXPECT_EQ(bar.GetThumbSize(), c.thumbSize) << c.maximum << "/" << c.page;
        EXPECT_EQ(bar.GetThumbPosition(), c.thumbPosition) << c.maximum << "/" << c.page;
    }
}

TEST_F(BarFixture, ValueIsClampedToTheRangeAndEveryChangeReported)
{
    Place(200);
    Range(100, 10);
    bar.SetValue(-5); // the clamp and the set both report
    EXPECT_EQ(bar.mValue, 0.0);
    EXPECT_EQ(positions.reported, (std::vector<double> { 0.0, 0.0 }));

    positions.reported.clear();
    bar.SetValue(95); // once from the clamp, once from the set
    EXPECT_EQ(bar.mValue, 90.0);
    EXPECT_EQ(positions.reported, (std::vector<double> { 90.0, 90.0 }));
    EXPECT_TRUE(bar.AtBottom());

    // A shrinking range pulls the value back and says so.
    positions.reported.clear();
    bar.SetMaxValue(50);
    EXPECT_EQ(bar.mValue, 40.0);
    EXPECT_EQ(positions.reported, (std::vector<double> { 40.0 }));

    bar.SetValue(0);
    bar.SetMaxValue(300);
    bar.GoToBottom();
    EXPECT_EQ(bar.mValue, 290.0);
}

TEST_F(BarFixture, IsEnabledOnlyWhileThereIsSomethingToScroll)
{
    Place(200);
    EXPECT_TRUE(bar.mDisabled); // a new bar has an empty range
    EXPECT_TRUE(bar.mUpButton->mDisabled);
    EXPECT_GE(bar.GetThumbSize(), 0);

    Range(20, 10);
    EXPECT_FALSE(bar.mDisabled);
    EXPECT_FALSE(bar.mDownButton->mDisabled);
    EXPECT_TRUE(bar.mVisible);

    bar.SetInvisIfNoScroll(true);
    EXPECT_FALSE(bar.mVisible);
    bar.SetPageSize(5); // scrolling becomes possible again
    EXPECT_TRUE(bar.mVisible);
    EXPECT_TRUE(bar.mUpButton->mVisible);
    bar.SetMaxValue(5);
    EXPECT_FALSE(bar.mVisible);
    EXPECT_FALSE(bar.mDownButton->mVisible);
    EXPECT_TRUE(bar.mDisabled);
}

struct ManagedBar : BarFixture
{
    ManagedBar()
        : manager(nullptr)
    {
        Place(200); // at (10, 20), 25 by 250
        Range(100, 10);
        manager.AddWidget(&bar);
    }
    ~ManagedBar() override { manager.RemoveWidget(&bar); }

    std::vector<double> Updates(int count)
    {
        std::vector<double> values;
        for (int i = 0; i < count; ++i) {
            manager.UpdateFrame();
            values.push_back(bar.mValue);
        }
        return values;
    }

    WidgetManager manager;
};

TEST_F(ManagedBar, HoldingAnArrowStepsOnceThenEveryUpdateAfterTheDelay)
{
    const int x = 10 + 12, y = 20 + 250 - 5; // inside the down button
    manager.MouseMove(x, y);
    manager.MouseDown(x, y, 1);
    EXPECT_EQ(bar.mValue, 1.0);
    std::vector<double> values = Updates(27);
    EXPECT_EQ(values[23], 1.0);
    EXPECT_EQ(values[24], 2.0); // the 25th update
    EXPECT_EQ(values[25], 3.0);
    EXPECT_EQ(values[26], 4.0);
    manager.MouseUp(x, y, 1);
    EXPECT_EQ(Updates(30).back(), 4.0);

    // The up arrow steps back, and not below 0.
    manager.MouseMove(22, 25);
    manager.MouseDown(22, 25, 1);
    manager.MouseUp(22, 25, 1);
    EXPECT_EQ(bar.mValue, 3.0);
}

TEST_F(ManagedBar, HoldingTheTrackPagesUntilTheThumbReachesTheMouse)
{
    // The thumb covers 25..45 at value 0; the press is far below it.
    const int x = 22, y = 20 + 180;
    manager.MouseMove(x, y);
    manager.MouseDown(x, y, 1);
    EXPECT_EQ(bar.mValue, 10.0);
    EXPECT_EQ(bar.mUpdateMode, 2);
    std::vector<double> values = Updates(40);
    EXPECT_EQ(values[23], 10.0);
    EXPECT_EQ(values[24], 20.0);
    EXPECT_EQ(values[28], 20.0);
    EXPECT_EQ(values[29], 30.0); // then every fifth update
    EXPECT_EQ(values[34], 40.0);
    EXPECT_EQ(values[39], 50.0);
    values = Updates(60);
    // The thumb (at 25 + 2 * value) now covers y 180 and paging has stopped.
    EXPECT_EQ(bar.mUpdateMode, 0);
    EXPECT_EQ(bar.ThumbCompare(x - 10, y - 20), 0);
    manager.MouseUp(x, y, 1);
}

TEST_F(ManagedBar, DraggingTheThumbMovesTheValueWithTheMouse)
{
    manager.MouseMove(22, 20 + 30);
    manager.MouseDown(22, 20 + 30, 1);
    EXPECT_TRUE(bar.mPressedOnThumb);
    manager.MouseMove(22, 20 + 30 + 90); // 90 of 180 pixels of travel
    EXPECT_EQ(bar.mValue, 45.0);
    manager.MouseMove(22, 20 + 1000);
    EXPECT_EQ(bar.mValue, 90.0);
    manager.MouseUp(22, 20 + 1000, 1);
    EXPECT_FALSE(bar.mPressedOnThumb);
}

} // namespace
} // namespace Brio
