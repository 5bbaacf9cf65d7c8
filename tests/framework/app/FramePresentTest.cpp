// When a frame is presented and when it is skipped, with a clock the test moves by
// hand and a screen-saver state the test chooses.
#include "framework/app/BrioAppBase.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/window/Window.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

class ManualTime : public platform::TimeSource
{
public:
    uint32_t now = 5000;
    uint32_t Now() override { return now; }
    void Sleep(uint32_t ms) override { now += ms; }
};

class PresentApp : public BrioAppBase
{
public:
    explicit PresentApp(ManualTime& t) : time(t)
    {
        SetTimeSource(&t);
        mMainThreadId = std::this_thread::get_id();
        mIsPhysWindowed = true;
    }
    ManualTime& time;
    uint32_t presentCost = 0;
    int presents = 0;
    void Redraw(const Rect*) override
    {
        ++presents;
        time.now += presentCost;
    }
};

TEST(FramePresent, AnUnchangedSceneIsPresentedOnceASecond)
{
    ManualTime time;
    PresentApp app(time);
    app.mLastPresentStart = time.now;
    for (int i = 0; i < 250; ++i) { // 2.5 seconds of draws 10 ms apart
        time.now += 10;
        app.DrawDirtyStuff();
    }
    EXPECT_EQ(app.presents, 2);
    app.mCursorChanged = true; // a changed cursor is shown at once
    time.now += 10;
    EXPECT_TRUE(app.DrawDirtyStuff());
    EXPECT_EQ(app.presents, 3);
}

TEST(FramePresent, WhileLoadingPresentsAreSpacedByDrawTimePlus35)
{
    ManualTime time;
    PresentApp app(time);
    app.mLoadingThreadStarted = true;
    app.mCursorChanged = true;
    app.presentCost = 5;
    app.mNextPresentTime = time.now;
    uint32_t allowed = time.now;
    ASSERT_TRUE(app.DrawDirtyStuff());
    // The draw took 5 ms, less than the floor of 15: the next present is 50 ms on.
    EXPECT_EQ(app.mNextPresentTime.load(), allowed + 15 + 35);
    app.mCursorChanged = true;
    time.now = allowed + 40;
    EXPECT_FALSE(app.DrawDirtyStuff());
    app.mCursorChanged = true;
    time.now = allowed + 50;
    EXPECT_TRUE(app.DrawDirtyStuff());
    app.mLoadingThreadStarted = false;
    // The run's statistics add up every present, not only the last.
    EXPECT_EQ(app.mDrawCount.load(), 2);
    EXPECT_EQ(app.mScreenBltTime, 10);
    EXPECT_EQ(app.mLastPresentTime, 5);
}

platform::ScreenSaverState SaverOn() { return platform::ScreenSaverState{true, 60, false}; }

TEST(FramePresent, IdleForTheScreenSaverTimePausesUpdatesAndDrawing)
{
    platform::SetScreenSaverProvider(SaverOn);
    ManualTime time;
    PresentApp app(time);
    app.mLastInputTime = time.now;
    app.CheckIdle(time.now);
    EXPECT_FALSE(app.mIdle);
    time.now += 58001;
    app.CheckIdle(time.now);
    EXPECT_TRUE(app.mIdle);
    EXPECT_FALSE(app.DoUpdateFrames());
    EXPECT_FALSE(app.DrawDirtyStuff());

    app.mLastInputTime = time.now; // the mouse moved
    time.now += 1000;
    app.CheckIdle(time.now);
    EXPECT_FALSE(app.mIdle);
    EXPECT_TRUE(app.DoUpdateFrames());

    app.mIsPhysWindowed = false; // full screen never pauses
    time.now += 100000;
    app.CheckIdle(time.now);
    EXPECT_FALSE(app.mIdle);
    platform::SetScreenSaverProvider(nullptr);
}

TEST(FramePresent, AShortScreenSaverTimeStillAllowsOneSecond)
{
    static auto saver = [] { return platform::ScreenSaverState{true, 2, false}; };
    platform::SetScreenSaverProvider(+saver);
    ManualTime time;
    PresentApp app(time);
    app.mLastInputTime = time.now;
    app.CheckIdle(time.now);
    EXPECT_EQ(app.mIdleLimit, 1000u);
    platform::SetScreenSaverProvider(nullptr);
}

} // namespace
} // namespace Brio
