#include "framework/app/Timeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Brio {
namespace {

int StepsUntilEnd(Timeline& timeline, int limit = 10000)
{
    for (int step = 1; step <= limit; ++step) {
        timeline.Step();
        if (!timeline.IsRunning())
            return step;
    }
    return -1;
}

TEST(Timeline, OneSecondRunsEndOnTheHundredAndFirstStep)
{
    Timeline timeline;
    int completions = 0;
    timeline.mCallback = [&] { ++completions; };
    timeline.SetDuration(1.0f);

    timeline.Start(Timeline::Up);
    EXPECT_EQ(StepsUntilEnd(timeline), 101);
    EXPECT_EQ(timeline.mValue, 1.0f);
    EXPECT_EQ(completions, 1);
    timeline.Step(); // ended: nothing more happens
    EXPECT_EQ(completions, 1);

    // A count down starts where the count up ended.
    timeline.Start(Timeline::Down);
    EXPECT_EQ(StepsUntilEnd(timeline), 101);
    EXPECT_EQ(timeline.mValue, 0.0f);
    EXPECT_EQ(completions, 2);

    Timeline empty;
    empty.Start(Timeline::Up);
    EXPECT_EQ(StepsUntilEnd(empty), 1);
    EXPECT_EQ(empty.mValue, 0.0f);
}

TEST(Timeline, CuesFireOnceInOrderBeforeTheEnd)
{
    Timeline timeline;
    std::string fired;
    timeline.mCallback = [&] { fired += "end;"; };
    timeline.SetDuration(0.05f);
    timeline.AddCue(0.0f)->mCallback = [&] { fired += "0;"; };
    timeline.AddCue(0.03f)->mCallback = [&] { fired += "3;"; };
    timeline.AddCue(0.03f)->mCallback = [&] { fired += "3b;"; };
    timeline.AddCue(0.05f)->mCallback = [&] { fired += "never;"; }; // tested before the value reaches it
    timeline.Start(Timeline::Up);
    StepsUntilEnd(timeline);
    EXPECT_EQ(fired, "0;3;3b;end;");

    // Cues stay fired; a count down from 0 fires every unfired cue at 0 or above.
    fired.clear();
    Timeline down;
    down.mCallback = [&] { fired += "end;"; };
    down.AddCue(0.0f)->mCallback = [&] { fired += "a;"; };
    down.AddCue(2.0f)->mCallback = [&] { fired += "b;"; };
    down.Start(Timeline::Down);
    EXPECT_EQ(StepsUntilEnd(down), 1);
    EXPECT_EQ(fired, "a;b;end;");

    // A cue added behind the value fires on the next step.
    fired.clear();
    Timeline later;
    later.SetDuration(1.0f);
    later.Start(Timeline::Up);
    for (int i = 0; i < 50; ++i)
        later.Step();
    later.AddCue(0.1f)->mCallback = [&] { fired += "late;"; };
    later.Step();
    EXPECT_EQ(fired, "late;");
}

TEST(Timeline, RearmedCuesFireAgainOnTheNextRun)
{
    Timeline timeline;
    std::string fired;
    timeline.SetDuration(0.05f);
    timeline.AddCue(0.02f)->mCallback = [&] { fired += "a;"; };
    timeline.Start(Timeline::Up);
    StepsUntilEnd(timeline);
    timeline.mValue = 0.0f;
    timeline.Start(Timeline::Up);
    StepsUntilEnd(timeline);
    EXPECT_EQ(fired, "a;") << "a fired cue stays fired";

    const float value = timeline.mValue;
    timeline.RearmCues();
    EXPECT_FALSE(timeline.mCues.front().mFired);
    EXPECT_EQ(timeline.mValue, value) << "nothing else changes";
    EXPECT_FALSE(timeline.IsRunning());
    timeline.mValue = 0.0f;
    timeline.Start(Timeline::Up);
    StepsUntilEnd(timeline);
    EXPECT_EQ(fired, "a;a;");
}

TEST(Timeline, PauseStopAndRefusedDurations)
{
    Timeline timeline;
    int completions = 0;
    int cues = 0;
    timeline.mCallback = [&] { ++completions; };
    timeline.SetDuration(0.5f);
    timeline.SetDuration(-1.0f);
    EXPECT_EQ(timeline.mDuration, 0.5f);
    timeline.AddCue(0.0f)->mCallback = [&] { ++cues; };

    timeline.Start(Timeline::Up);
    timeline.mPaused = true;
    for (int i = 0; i < 100; ++i)
        timeline.Step();
    EXPECT_EQ(timeline.mValue, 0.0f);
    EXPECT_EQ(cues, 0);
    timeline.mPaused = false;
    timeline.Step();
    EXPECT_EQ(cues, 1);

    timeline.Stop();
    EXPECT_FALSE(timeline.IsRunning());
    EXPECT_EQ(timeline.mValue, 0.0f);
    EXPECT_EQ(timeline.mDirection, Timeline::Stopped);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(timeline.mCues.front().mFired);

    timeline.SetDuration(0.0f);
    EXPECT_EQ(timeline.mDuration, 0.0f);
}

TEST(Timeline, CallbacksMayRebuildTheTimelineTheyRunIn)
{
    Timeline timeline;
    int added = 0;
    timeline.SetDuration(1.0f);
    timeline.AddCue(0.0f)->mCallback = [&] {
        timeline.mCues.clear();
        timeline.AddCue(0.0f)->mCallback = [&] { ++added; };
    };
    timeline.mCallback = [&] { timeline.mCallback = nullptr; };
    timeline.Start(Timeline::Up);
    StepsUntilEnd(timeline);
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(timeline.mCallback);
}

TEST(Timeline, CopiedCuesBelongToTheCopyAndFireAsItRuns)
{
    int cueCalls = 0;
    int completions = 0;
    std::unique_ptr<Timeline> prototype = std::make_unique<Timeline>();
    prototype->SetDuration(0.05f);
    prototype->mCallback = [&] { ++completions; };
    prototype->AddCue(0.025f)->mCallback = [&] { ++cueCalls; };
    prototype->AddCue(0.025f)->mFired = true; // fired in the source: stays fired

    Timeline copy = *prototype;
    Timeline assigned;
    assigned = *prototype;
    prototype.reset(); // the copies never look back at their source
    for (Timeline* t : {&copy, &assigned}) {
        ASSERT_EQ(t->mCues.size(), 2u);
        for (const Timeline::Cue& cue : t->mCues)
            EXPECT_EQ(cue.mOwner, t);
        EXPECT_EQ(t->mDuration, 0.05f);
    }

    // Due on the fourth step (cues look at the value before it moves: 0.03 after three).
    copy.Start(Timeline::Up);
    for (int i = 0; i < 3; ++i)
        copy.Step();
    EXPECT_EQ(cueCalls, 0);
    copy.Step();
    EXPECT_EQ(cueCalls, 1);
    StepsUntilEnd(copy);
    EXPECT_EQ(cueCalls, 1);
    EXPECT_EQ(completions, 1);

    // The other copy's cue has a flag of its own: it fires once more, for that copy.
    assigned.Start(Timeline::Up);
    StepsUntilEnd(assigned);
    EXPECT_EQ(cueCalls, 2);
    EXPECT_EQ(completions, 2);
}

} // namespace
} // namespace Brio
