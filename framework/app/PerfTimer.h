#pragma once
// A stopwatch on the high-resolution counter, reporting milliseconds.

#include <cstdint>

namespace Brio {

class PerfTimer
{
public:
    void Start();
    void Stop();
    double GetDuration();
    void Calc();

private:
    int64_t m_start = 0;
    double m_duration = 0.0;
    bool m_running = false;
};

extern PerfTimer gPerfTimer;

} // namespace Brio
