#include "framework/app/AppCursors.h"
#include "framework/app/PerfTimer.h"

#include <gtest/gtest.h>

#include <thread>

namespace Brio {
namespace {

TEST(PerfTimer, MeasuresWhileRunningAndKeepsTheStoppedValue)
{
    PerfTimer timer;
    EXPECT_EQ(timer.GetDuration(), 0.0);
    timer.Stop(); // stopping a stopped timer changes nothing
    EXPECT_EQ(timer.GetDuration(), 0.0);
    timer.Start();
    double first = timer.GetDuration();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    double second = timer.GetDuration();
    EXPECT_GT(second, first);
    EXPECT_GE(second, 3.0);
    timer.Stop();
    double stopped = timer.GetDuration();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(timer.GetDuration(), stopped);
}

TEST(AppCursors, HotSpotsSitOnTheDrawnShape)
{
    for (const CursorMasks* m : {&PointingHandCursor(), &DraggingHandCursor()}) {
        int visible = 0;
        for (int i = 0; i < 128; ++i)
            visible += __builtin_popcount(static_cast<uint8_t>(~m->andMask[i]));
        EXPECT_GT(visible, 100);
        int index = m->hotY * 4 + m->hotX / 8;
        uint8_t bit = static_cast<uint8_t>(0x80u >> (m->hotX % 8));
        EXPECT_FALSE(m->andMask[index] & bit) << "hot spot on a transparent pixel";
    }
    EXPECT_EQ(PointingHandCursor().hotX, 11);
    EXPECT_EQ(PointingHandCursor().hotY, 4);
    EXPECT_EQ(DraggingHandCursor().hotX, 15);
    EXPECT_EQ(DraggingHandCursor().hotY, 10);
}

} // namespace
} // namespace Brio
