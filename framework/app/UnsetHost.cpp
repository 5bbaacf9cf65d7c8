// One debug line for each hook asked for while unset.
#include "framework/app/UnsetHost.h"

#include "platform/system/DebugOutput.h"

#include <mutex>
#include <set>
#include <string>

namespace Brio {

void NoteUnsetHost([[maybe_unused]] const char* name)
{
#ifndef NDEBUG
    static std::mutex lock;
    static std::set<std::string> noted;
    std::lock_guard<std::mutex> guard(lock);
    if (noted.insert(name).second)
        platform::DebugOutput(std::string("Asked for the ") + name + " while none is set\n");
#endif
}

} // namespace Brio
