// Frame timing with a clock the test moves by hand: sleeping, the cap on owed time,
// the speed check and the loading throttle.
#include "framework/app/BrioAppBase.h"
#include "framework/widgets/Widget.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brio {
namespace {

class ManualTime : public platform::TimeSource
{
public:
    uint32_t now = 1000;
    std::vector<uint32_t> sleeps;
    uint32_t Now() override { return now; }
    void Sleep(uint32_t ms) override
    {
        sleeps.push_back(ms);
        now += ms;
    }
};

class LoopApp : public BrioAppBase
{
public:
    explicit LoopApp(ManualTime& time) : mManual(time)
    {
        SetTimeSource(&time);
        mMainThreadId = std::this_thread::get_id();
    }
    // Work done per update, in milliseconds of the manual clock.
    uint32_t updateCost = 0;
    int draws = 0;
    void UpdateFrames() override
    {
        BrioAppBase::UpdateFrames();
        mManual.now += updateCost;
    }
    bool DrawDirtyStuff() override
    {
        ++draws;
        mHasPendingDraw = false;
        return true;
    }
    // One pump step and one frame step, as the loop runs them.
    void Step()
    {
        bool updated = false;
        StepApplication(&updated);
        if (mUpdateAppState != 0)
            StepApplication(&updated);
    }
    ManualTime& mManual;
};

TEST(MainLoop, AnIdleFrameSleepsUntilTheNextUpdateIsDue)
{
    ManualTime time;
    LoopApp app(time);
    app.Step(); // first accumulation only stores the time
    time.now += 4;
    app.mUpdateAppState = 1;
    app.mHasPendingDraw = false;
    app.ProcessFrame(true);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_EQ(time.sleeps[0], 6u); // 10 ms less the 4 ms owed
    EXPECT_EQ(app.mSleepCount, 1);
    EXPECT_EQ(app.mUpdateCount, 0);
}

TEST(MainLoop, WithoutSleepAllowedTheFrameReportsFalseAndDeletesNothing)
{
    ManualTime time;
    LoopApp app(time);
    app.Step();
    app.mUpdateAppState = 1;
    app.mHasPendingDraw = false;
    app.mUpdateAppDepth = 0;
    app.SafeDeleteWidget(new Widget());
    EXPECT_FALSE(app.ProcessFrame(false));
    EXPECT_EQ(app.mSafeDeleteList.size(), 1u);
    EXPECT_TRUE(time.sleeps.empty());
    app.ProcessSafeDeleteList();
    EXPECT_TRUE(app.mSafeDeleteList.empty());
}

TEST(MainLoop, AStallOwesAtMostTwentyUpdates)
{
    struct Case
    {
        bool loaded;
        int updatesBeforeSleep;
        int draws;
    };
    // Before loading is complete, draws wait until the updates have caught up; after
    // it, every tenth update attempt is a draw instead.
    for (Case c : {Case{false, 20, 0}, Case{true, 20, 2}}) {
        ManualTime time;
        LoopApp app(time);
        app.mLoaded = c.loaded;
        app.Step();
        time.now += 5000;
        int guard = 0;
        while (time.sleeps.empty() && ++guard < 1000)
            app.Step();
        EXPECT_EQ(app.mUpdateCount, c.updatesBeforeSleep) << c.loaded;
        EXPECT_EQ(app.draws, c.draws + 2) << c.loaded; // plus the first frame's and the one after catching up
        EXPECT_LE(app.mUpdateFTimeAcc, 10.0);
    }
}

TEST(MainLoop, ThreeFastBatchesInARowMarkTheMachineTooFast)
{
    struct Case
    {
        std::vector<uint32_t> batchMs; // real time each batch of 100 updates took
        bool tooFast;
    };
    const Case cases[] = {
        {{700, 700, 700}, true},
        {{700, 700, 900, 700, 700}, false}, // a slow batch resets the count
        {{700, 700, 900, 700, 700, 700}, true},
        {{1000, 1000, 1000}, false},
    };
    for (const Case& c : cases) {
        ManualTime time;
        LoopApp app(time);
        app.mLastCheckTime = time.now;
        app.mUpdateAppState = 1;
        for (uint32_t ms : c.batchMs) {
            for (int i = 0; i < 100; ++i) {
                if (i == 99)
                    time.now = app.mLastCheckTime + ms;
                app.mUpdateFTimeAcc = 50.0; // always owed: every attempt updates
                app.mUpdateAppState = 1;
                app.ProcessFrame(true);
            }
        }
        EXPECT_EQ(app.mTooFast.load(), c.tooFast) << c.batchMs.size();
    }
}

TEST(MainLoop, WhileLoadingTheMainThreadSleepsTwiceItsWork)
{
    struct Case
    {
        uint32_t work;
        uint32_t expectedSleep;
    };
    for (Case c : {Case{5, 10}, Case{40, 80}, Case{200, 250}}) {
        ManualTime time;
        LoopApp app(time);
        app.Step();
        app.mLoadingRunning = true;
        app.updateCost = c.work;
        app.mUpdateFTimeAcc = 15.0;
        app.mUpdateAppState = 1;
        app.ProcessFrame(true);
        ASSERT_EQ(app.mUpdateCount, 1);
        ASSERT_FALSE(time.sleeps.empty());
        EXPECT_EQ(time.sleeps.back(), c.expectedSleep) << c.work;
    }
}

TEST(MainLoop, VsyncAtSixtyHertzRunsFiveUpdatesEveryThreeFrames)
{
    ManualTime time;
    LoopApp app(time);
    app.mVSyncUpdates = true;
    app.mIsPhysWindowed = false;
    app.mRefreshRate = 60;
    app.mLoaded = false; // no forced draws: this checks only the update count
    int doubles = 0;
    for (int frame = 0; frame < 30; ++frame) {
        int before = app.mUpdateCount;
        app.mUpdateAppState = 1;
        app.mUpdateFTimeAcc = 20.0;
        app.ProcessFrame(true); // one update
        app.ProcessFrame(true); // the fractional part
        int ran = app.mUpdateCount - before;
        ASSERT_TRUE(ran == 1 || ran == 2) << frame;
        doubles += ran == 2;
    }
    // 1.667 updates a frame: two frames in three carry an extra one (the
    // accumulator is a float, so the twentieth lands one frame late).
    EXPECT_GE(doubles, 19);
    EXPECT_LE(doubles, 20);
}

TEST(MainLoop, AWidgetQueuedDeeperIsDeletedOnlyBackAtItsDepth)
{
    ManualTime time;
    LoopApp app(time);
    struct Probe : Widget
    {
        bool* deleted;
        explicit Probe(bool* d) : deleted(d) {}
        ~Probe() override { *deleted = true; }
    };
    bool deleted = false;
    app.mUpdateAppDepth = 2;
    app.SafeDeleteWidget(new Probe(&deleted));
    app.mUpdateAppDepth = 3;
    app.ProcessSafeDeleteList();
    EXPECT_FALSE(deleted);
    app.mUpdateAppDepth = 2;
    app.ProcessSafeDeleteList();
    EXPECT_TRUE(deleted);
}

} // namespace
} // namespace Brio
