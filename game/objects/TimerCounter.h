#pragma once
// Counts 10-ms update ticks and says when a period has passed: the clock of every
// timed behaviour of game objects (frames, delays, movement, fades, pulses).

#include <cstdint>

namespace Brio {

class TimerCounter
{
public:
    TimerCounter() = default;
    TimerCounter(const TimerCounter&) = default;
    TimerCounter& operator=(const TimerCounter&) = default;
    virtual ~TimerCounter()
    {
        mCounter = 0;
        mPeriod = 1;
    }

    // Milliseconds to ticks: at least 10 ms, rounded down to a multiple of 10.
    void SetPeriod(uint32_t ms)
    {
        const uint32_t p = ms < 10 ? 10 : ms - ms % 10;
        mPeriod = p / 10;
        mCounter = 0;
    }
    // True once per period.
    bool Tick()
    {
        ++mCounter;
        if (mCounter == mPeriod) {
            mCounter = 0;
            return true;
        }
        return false;
    }
    void Reset() { mCounter = 0; }

    uint32_t mCounter = 0;
    uint32_t mPeriod = 1; // ticks
};

} // namespace Brio
