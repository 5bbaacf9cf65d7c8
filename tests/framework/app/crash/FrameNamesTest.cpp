// Function names of a fault record's frames, looked up after the walk by address.
#include "platform/crash/Fault.h"

#include <gtest/gtest.h>

#include <cstring>

extern "C" __attribute__((noinline, used)) int FrameNamesProbeFirst(int a) { return a * 3 + 1; }
extern "C" __attribute__((noinline, used)) int FrameNamesProbeSecond(int a) { return a * 5 + 2; }

namespace {

TEST(FrameNames, EachFrameGetsTheFunctionThatHoldsItsAddress)
{
    ASSERT_TRUE(platform::LoadStackWalker());
    const auto first = reinterpret_cast<uintptr_t>(&FrameNamesProbeFirst);
    const auto second = reinterpret_cast<uintptr_t>(&FrameNamesProbeSecond);
    platform::FaultRecord record;
    record.frameCount = 4;
    record.frames[0].pc = first + 2;  // where the fault struck: looked up as it is
    record.frames[1].pc = second + 1; // a return address just past a call at the start
    record.frames[2].pc = 0x10;       // nothing there
    record.frames[3].pc = first;
    std::strcpy(record.frames[3].symbol, "kept"); // a frame that has a name keeps it
    platform::ResolveFrameNames(record);
    EXPECT_STREQ(record.frames[0].symbol, "FrameNamesProbeFirst");
    EXPECT_EQ(record.frames[0].displacement, 2u);
    EXPECT_STREQ(record.frames[1].symbol, "FrameNamesProbeSecond");
    EXPECT_EQ(record.frames[1].displacement, 1u);
    EXPECT_STREQ(record.frames[2].symbol, "");
    EXPECT_STREQ(record.frames[3].symbol, "kept");

    char shortName[8];
    uintptr_t displacement = 0;
    ASSERT_TRUE(platform::LookupFunctionName(first, shortName, sizeof(shortName), &displacement));
    EXPECT_STREQ(shortName, "FrameNa"); // cut to fit, still ended
}

} // namespace
