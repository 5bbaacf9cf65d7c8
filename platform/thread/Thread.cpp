#include "platform/thread/Thread.h"

#include "platform/time/Time.h"

#include <pthread.h>
#include <sched.h>
#include <system_error>

namespace platform {

namespace {

std::atomic<void (*)()> g_startHook{nullptr};

} // namespace

void Thread::SetStartHook(void (*hook)()) { g_startHook = hook; }

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body, std::string* error)
{
    if (m_thread.joinable()) {
        if (error)
            *error = "thread already started";
        return false;
    }
    m_done->store(false);
    auto done = m_done;
    try {
        m_thread = std::thread([body = std::move(body), done]() {
            if (void (*hook)() = g_startHook.load())
                hook();
            body();
            done->store(true);
        });
    } catch (const std::system_error& e) {
        if (error)
            *error = e.what();
        return false;
    }
    return true;
}

bool Thread::WaitFor(uint32_t milliseconds)
{
    if (!m_thread.joinable())
        return true;
    uint32_t start = GetTickCount();
    while (!m_done->load()) {
        if (GetTickCount() - start >= milliseconds)
            return false;
        SleepMs(1);
    }
    Join();
    return true;
}

void Thread::Join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}

void Thread::RaiseCurrentPriority()
{
    // Without privileges the normal policy only allows lowering; nothing is lost.
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
}

} // namespace platform
