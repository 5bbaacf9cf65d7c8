// The unwinder library is opened with its symbols kept local: linked in the ordinary
// way it would also replace the C++ runtime's exception unwinding for the whole game.
#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include "platform/crash/FaultInternal.h"

#include <dlfcn.h>
#include <ucontext.h>

#include <atomic>
#include <cstring>

#define BRIO_UNW_NAME2(x) #x
#define BRIO_UNW_NAME(x) BRIO_UNW_NAME2(x)

namespace platform {

namespace {

struct Unwinder
{
    void* library = nullptr;
    decltype(&unw_init_local2) initLocal2 = nullptr;
    decltype(&unw_step) step = nullptr;
    decltype(&unw_get_reg) getReg = nullptr;
    decltype(&unw_get_proc_name) getProcName = nullptr;
};

Unwinder g_unwinder;
std::atomic<bool> g_unwinderReady{false};

int Walk(const Unwinder& u, unw_context_t* context, int flags, FaultFrame* frames, int maxFrames, int* error)
{
    *error = 0;
    unw_cursor_t cursor;
    if (u.initLocal2(&cursor, context, flags) != 0) {
        *error = -1;
        return 0;
    }
    int count = 0;
    while (count < maxFrames) {
        unw_word_t pc = 0, sp = 0;
        if (u.getReg(&cursor, UNW_REG_IP, &pc) != 0 || pc == 0)
            break;
        u.getReg(&cursor, UNW_REG_SP, &sp);
        FaultFrame& frame = frames[count];
        frame = FaultFrame();
        frame.pc = pc;
        frame.frame = sp;
        // Past the first frame pc is a return address: look inside the call.
        uintptr_t lookup = (count == 0) ? pc : pc - 1;
        if (LookupModule(lookup, &frame.module, &frame.segment, &frame.offset) && lookup != pc)
            frame.offset += 1;
        unw_word_t displacement = 0;
        if (u.getProcName(&cursor, frame.symbol, sizeof(frame.symbol), &displacement) == 0 ||
            frame.symbol[0] != '\0') {
            frame.symbol[sizeof(frame.symbol) - 1] = '\0';
            frame.displacement = displacement;
        } else {
            frame.symbol[0] = '\0';
        }
        ++count;
        int stepped = u.step(&cursor);
        if (stepped < 0) {
            *error = stepped;
            break;
        }
        if (stepped == 0)
            break;
    }
    return count;
}

} // namespace

bool LoadStackWalker()
{
    if (g_unwinderReady)
        return true;
    Unwinder u;
    u.library = dlopen("libunwind.so.8", RTLD_NOW | RTLD_LOCAL);
    if (!u.library)
        return false;
    u.initLocal2 = reinterpret_cast<decltype(u.initLocal2)>(dlsym(u.library, BRIO_UNW_NAME(unw_init_local2)));
    u.step = reinterpret_cast<decltype(u.step)>(dlsym(u.library, BRIO_UNW_NAME(unw_step)));
    u.getReg = reinterpret_cast<decltype(u.getReg)>(dlsym(u.library, BRIO_UNW_NAME(unw_get_reg)));
    u.getProcName = reinterpret_cast<decltype(u.getProcName)>(dlsym(u.library, BRIO_UNW_NAME(unw_get_proc_name)));
    if (!u.initLocal2 || !u.step || !u.getReg || !u.getProcName) {
        dlclose(u.library);
        return false;
    }
    // One walk now, outside any handler: the library sets itself up on first use, and
    // a library that cannot walk this stack would not walk a broken one either.
    ucontext_t context;
    getcontext(&context);
    static FaultFrame probe[4];
    int error = 0;
    if (Walk(u, &context, 0, probe, 4, &error) == 0) {
        dlclose(u.library);
        return false;
    }
    g_unwinder = u;
    g_unwinderReady = true;
    return true;
}

bool StackWalkerLoaded() { return g_unwinderReady; }

void UnloadStackWalker()
{
    if (!g_unwinderReady.exchange(false))
        return;
    dlclose(g_unwinder.library);
    g_unwinder = Unwinder();
}

int UnwindSignalContext(void* signalContext, FaultFrame* frames, int maxFrames, int* error)
{
    *error = 0;
    if (!g_unwinderReady)
        return 0;
    return Walk(g_unwinder, static_cast<unw_context_t*>(signalContext), UNW_INIT_SIGNAL_FRAME, frames, maxFrames,
        error);
}

} // namespace platform
