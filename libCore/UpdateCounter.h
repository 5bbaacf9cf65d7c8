#pragma once
// Counts update ticks up to a limit: a counter with limit n reports finished on the
// (n + 1)th tick after a restart. Used for delays measured in updates, such as a held
// button repeating.

#include <cstdint>

namespace Brio {

class UpdateCounter
{
public:
    enum State : uint32_t { Running = 0, Finished = 1, Paused = 2 };

    UpdateCounter() = default;
    explicit UpdateCounter(uint32_t limit) : m_limit(limit) {}

    void Reset()
    {
        m_count = 0;
        m_state = Finished;
    }
    void ResetWithLimit(uint32_t limit)
    {
        Reset();
        m_limit = limit;
    }
    // Starts a finished counter from 0 or resumes a paused one where it stopped; a
    // counter without a limit cannot run.
    void Restart();
    void ForceRestart()
    {
        m_state = Finished;
        Restart();
    }
    // A new limit for the next run; a running count goes on against it.
    void SetLimit(uint32_t limit) { m_limit = limit; }
    void Stop() { m_state = Finished; }
    void Pause()
    {
        if (m_state != Finished)
            m_state = Paused;
    }
    void Tick();

    bool IsFinished() const { return m_state != Running; }
    bool HasLimit() const { return m_limit != 0; }

private:
    uint32_t m_limit = 0;
    uint32_t m_count = 0;
    State m_state = Finished;
};

} // namespace Brio
