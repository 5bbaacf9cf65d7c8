#pragma once
// A re-entrant lock and its scope guard. The owning thread may enter again; every
// enter is matched by a leave.

#include "platform/thread/Thread.h"

namespace Brio {

class CriticalSection
{
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { m_mutex.Lock(); }
    void Leave() { m_mutex.Unlock(); }
    bool TryEnter() { return m_mutex.TryLock(); }

private:
    platform::RecursiveMutex m_mutex;
};

class ScopedCriticalSection
{
public:
    explicit ScopedCriticalSection(CriticalSection& section) : m_section(section) { m_section.Enter(); }
    ~ScopedCriticalSection() { m_section.Leave(); }
    ScopedCriticalSection(const ScopedCriticalSection&) = delete;
    ScopedCriticalSection& operator=(const ScopedCriticalSection&) = delete;

private:
    CriticalSection& m_section;
};

} // namespace Brio
