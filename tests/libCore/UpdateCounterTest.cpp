#include "libCore/UpdateCounter.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

int TicksUntilFinished(UpdateCounter& counter, int limit = 100)
{
    for (int tick = 1; tick <= limit; ++tick) {
        counter.Tick();
        if (counter.IsFinished())
            return tick;
    }
    return -1;
}

TEST(UpdateCounter, FinishesOnTheTickAfterItsLimit)
{
    UpdateCounter counter(3);
    EXPECT_TRUE(counter.IsFinished());
    counter.Restart();
    EXPECT_FALSE(counter.IsFinished());
    EXPECT_EQ(TicksUntilFinished(counter), 4);

    counter.Tick(); // finished: ticks change nothing until a restart
    counter.Restart();
    EXPECT_EQ(TicksUntilFinished(counter), 4);

    UpdateCounter none;
    EXPECT_FALSE(none.HasLimit());
    none.Restart();
    none.ForceRestart();
    EXPECT_TRUE(none.IsFinished());
}

TEST(UpdateCounter, PauseKeepsTheCountUntilRestartAndForceRestartClearsIt)
{
    UpdateCounter counter(3);
    counter.Restart();
    counter.Tick();
    counter.Tick();
    counter.Pause();
    EXPECT_TRUE(counter.IsFinished());
    counter.Tick();
    counter.Restart();
    EXPECT_EQ(TicksUntilFinished(counter), 2);

    counter.Restart();
    counter.Tick();
    counter.Pause();
    counter.ForceRestart();
    EXPECT_EQ(TicksUntilFinished(counter), 4);

    counter.Stop();
    counter.Pause(); // a finished counter stays finished
    counter.Restart();
    EXPECT_EQ(TicksUntilFinished(counter), 4);

    counter.ResetWithLimit(1);
    EXPECT_TRUE(counter.IsFinished());
    counter.Restart();
    EXPECT_EQ(TicksUntilFinished(counter), 2);
}

} // namespace
} // namespace Brio
