#include "framework/app/PerfTimer.h"

#include "platform/time/Time.h"

namespace Brio {

PerfTimer gPerfTimer;

void PerfTimer::Start()
{
    m_running = true;
    m_start = platform::PerformanceCounter();
}

void PerfTimer::Stop()
{
    if (!m_running)
        return;
    Calc();
    m_running = false;
}

double PerfTimer::GetDuration()
{
    if (m_running)
        Calc();
    return m_duration;
}

void PerfTimer::Calc()
{
    int64_t elapsed = platform::PerformanceCounter() - m_start;
    // Counts in nanoseconds: the product with 1000 fits 64 bits for about 106 days.
    m_duration = static_cast<double>(elapsed * 1000) / static_cast<double>(platform::PerformanceFrequency());
}

} // namespace Brio
