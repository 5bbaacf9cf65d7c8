// The unwinder library is opened with its symbols kept local: linked in the ordinary
// way it would also replace the C++ runtime's exception unwinding for the whole game.
// Inside the fault handler it only walks (its walk allocates nothing); function names
// are looked up by address afterwards, on a sound thread, since reading a module's
// symbol table needs memory.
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
    decltype(&unw_get_accessors) getAccessors = nullptr;
    unw_addr_space_t* localSpace = nullptr;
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
    u.getAccessors = reinterpret_cast<decltype(u.getAccessors)>(dlsym(u.library, BRIO_UNW_NAME(unw_get_accessors)));
    u.localSpace = static_cast<unw_addr_space_t*>(dlsym(u.library, BRIO_UNW_NAME(unw_local_addr_space)));
    if (!u.initLocal2 || !u.step || !u.getReg || !u.getAccessors || !u.localSpace) {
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

bool LookupFunctionName(uintptr_t address, char* name, size_t size, uintptr_t* displacement)
{
    if (size == 0)
        return false;
    name[0] = '\0';
    *displacement = 0;
    if (!g_unwinderReady)
        return false;
    unw_addr_space_t space = *g_unwinder.localSpace;
    unw_accessors_t* accessors = g_unwinder.getAccessors(space);
    if (!accessors || !accessors->get_proc_name)
        return false;
    unw_word_t offset = 0;
    const int result = accessors->get_proc_name(space, address, name, size, &offset, nullptr);
    name[size - 1] = '\0';
    // A name cut to fit is still the best there is.
    if ((result != 0 && result != -UNW_ENOMEM) || name[0] == '\0') {
        name[0] = '\0';
        return false;
    }
    *displacement = offset;
    return true;
}

void ResolveFrameNames(FaultRecord& record)
{
    for (int i = 0; i < record.frameCount && i < kMaxFaultFrames; ++i) {
        FaultFrame& frame = record.frames[i];
        if (frame.pc == 0 || frame.symbol[0] != '\0')
            continue;
        // Past the first frame pc is a return address: the call lies just before it.
        const uintptr_t lookup = i == 0 ? frame.pc : frame.pc - 1;
        uintptr_t displacement = 0;
        if (LookupFunctionName(lookup, frame.symbol, sizeof(frame.symbol), &displacement))
            frame.displacement = displacement + (frame.pc - lookup);
    }
}

} // namespace platform
