#pragma once
// One running copy per product: the first start holds a lock file in the runtime
// folder and listens on a local socket beside it; a second start finds the lock
// taken and can tell the running copy through that socket.

#include <memory>
#include <string>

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

    // From the second start: wakes the running copy. False when nobody listens.
    bool NotifyRunning();
    // In the running copy: true once for each notification received since the last call.
    bool TakeNotification();

private:
    std::string m_lockPath;
    std::string m_socketPath;
    int m_lockFd = -1;
    int m_listenFd = -1;
    bool m_alreadyRunning = false;
};

} // namespace platform
