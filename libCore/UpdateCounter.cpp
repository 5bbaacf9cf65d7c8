#include "libCore/UpdateCounter.h"

namespace Brio {

void UpdateCounter::Restart()
{
    if (m_state == Running || m_limit == 0)
        return;
    if (m_state != Paused)
        m_count = 0;
    m_state = Running;
}

void UpdateCounter::Tick()
{
    if (m_state != Running)
        return;
    ++m_count;
    if (m_count > m_limit)
        m_state = Finished;
}

} // namespace Brio
