#include "platform/time/Time.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {

const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

} // namespace

uint32_t GetTickCount()
{
    auto elapsed = std::chrono::steady_clock::now() - g_start;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SleepMs(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int64_t PerformanceCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t PerformanceFrequency() { return 1000000000; }

TimeSource& RealTime()
{
    static TimeSource real;
    return real;
}

} // namespace platform
