// Crashes in the way its argument names, with the crash handler armed, so that a test
// can read the report it leaves.
#include "framework/app/BrioAppBase.h"
#include "framework/app/crash/CrashHandler.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <signal.h>
#include <unistd.h>

// Every allocation made on the alternate signal stack, that is inside the fault
// handler, is told on standard error: the handler must not allocate, since the fault
// may have struck inside the allocator. The sanitizers bring allocators of their own.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CRASH_PROBE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CRASH_PROBE_SANITIZED 1
#endif

#if !defined(CRASH_PROBE_SANITIZED)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {
void TellIfInsideTheHandler()
{
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_ONSTACK)) {
        static const char kLine[] = "probe: memory allocated inside the fault handler\n";
        if (write(2, kLine, sizeof(kLine) - 1) < 0) { }
    }
}
} // namespace

extern "C" {
void* malloc(size_t size)
{
    TellIfInsideTheHandler();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    TellIfInsideTheHandler();
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size)
{
    TellIfInsideTheHandler();
    return __libc_realloc(block, size);
}
void free(void* block)
{
    if (block)
        TellIfInsideTheHandler();
    __libc_free(block);
}
void* memalign(size_t alignment, size_t size)
{
    TellIfInsideTheHandler();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
    TellIfInsideTheHandler();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size)
{
    TellIfInsideTheHandler();
    void* block = __libc_memalign(alignment, size);
    if (!block)
        return 12; // ENOMEM
    *out = block;
    return 0;
}
}
#endif

// The sanitizer's own checks would catch these before the processor does.
__attribute__((noinline, no_sanitize("undefined"))) void CrashProbeWriteThroughNull(volatile int* target)
{
    *target = 42;
}

__attribute__((noinline, no_sanitize("undefined"))) int CrashProbeDivide(volatile int a, volatile int b)
{
    return a / b;
}

__attribute__((noinline)) void CrashProbeThrow() { throw std::runtime_error("probe failure"); }

// Deep enough to run out of stack; the limit only keeps the compiler from calling it endless.
__attribute__((noinline)) int CrashProbeRecurse(int depth)
{
    volatile char pad[2048];
    pad[depth % sizeof(pad)] = static_cast<char>(depth);
    if (depth > 100000000)
        return 0;
    return CrashProbeRecurse(depth + 1) + pad[0];
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // Armed first and named after, in the order the application base does it.
    Brio::BrioAppBase app;
    if (!Brio::InstallCrashHandler(&app))
        return 3;
    app.mCompanyName = "BrioTests";
    app.mProductName = "CrashProbe";
    app.mProductVersion = "1.2.3";
    if (!Brio::UpdateCrashReportFolder(app))
        return 4;
    const char* kind = argv[1];
    volatile int* nothing = nullptr;
    if (std::strcmp(kind, "null") == 0)
        CrashProbeWriteThroughNull(nothing);
    else if (std::strcmp(kind, "divide") == 0)
        std::printf("%d\n", CrashProbeDivide(1, 0));
    else if (std::strcmp(kind, "throw") == 0)
        CrashProbeThrow();
    else if (std::strcmp(kind, "overflow") == 0)
        std::printf("%d\n", CrashProbeRecurse(0));
    else if (std::strcmp(kind, "sent") == 0) {
        // Another process sends the signal that a bad pointer would raise.
        pid_t parent = getpid();
        if (fork() == 0) {
            kill(parent, SIGSEGV);
            _exit(0);
        }
        for (;;)
            pause();
    }
    return 0;
}
