#pragma once
// One running copy per product: the first start holds a lock file in the runtime
// folder and listens on a local socket beside it; a second start finds the lock
// taken and can tell the running copy through that socket. The running copy waits
// for callers on a thread of its own, so asking for news costs no system call.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace platform {

class InstanceLock
{
public:
    // Takes the lock named after the text (made a safe file name). alreadyRunning
    // reports whether another process holds it.
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool Held() const { return m_lockFd >= 0; }
    bool AlreadyRunning() const { return m_alreadyRunning; }

    // From the second start: wakes the running copy, and returns once it has counted
    // the call (or two seconds have passed). False when nobody listens.
    bool NotifyRunning();
    // In the running copy: true once for each notification received since the last call.
    bool TakeNotification();

private:
    std::string m_lockPath;
    std::string m_socketPath;
    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_wakeFd = -1; // ends the listener thread
    bool m_alreadyRunning = false;
    std::atomic<unsigned> m_notifications{0};
    std::thread m_listener;

    void Listen();
};

} // namespace platform
