#pragma once
// Clock and sleep. The millisecond clock is 32 bits and wraps, like the multimedia
// timer the game loop was written for; differences are taken in unsigned arithmetic.

#include <cstdint>

namespace platform {

uint32_t GetTickCount();              // milliseconds since the process started, 1 ms resolution
void SleepMs(uint32_t milliseconds);
int64_t PerformanceCounter();          // nanoseconds on a monotonic clock
int64_t PerformanceFrequency();        // counts per second of PerformanceCounter

// The clock and sleep the main loop uses. The default is the real clock; tests of
// frame timing hand in their own.
class TimeSource
{
public:
    virtual ~TimeSource() = default;
    virtual uint32_t Now() { return GetTickCount(); }
    virtual void Sleep(uint32_t milliseconds) { SleepMs(milliseconds); }
};

TimeSource& RealTime();

} // namespace platform
