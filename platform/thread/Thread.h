#pragma once
// Threads and re-entrant locks.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class RecursiveMutex
{
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

// A joinable thread. Start reports failure instead of throwing, so a start-up that
// cannot create its threads can say so.
class Thread
{
public:
    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool Start(std::function<void()> body, std::string* error = nullptr);
    bool Started() const { return m_thread.joinable(); }
    bool Finished() const { return m_done->load(); }
    // Waits up to the given time for the body to return; true when it has (the
    // thread is then joined).
    bool WaitFor(uint32_t milliseconds);
    void Join();

    // Raises the priority of the calling thread where the system allows it.
    static void RaiseCurrentPriority();
    // Runs first on every thread started here (the crash handler gives each thread
    // the stack it reports a fault on); null for none.
    static void SetStartHook(void (*hook)());

private:
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_done = std::make_shared<std::atomic<bool>>(false);
};

} // namespace platform
