#include "framework/app/crash/CrashSupport.h"

#include "platform/crash/Fault.h"

namespace Brio {

bool LoadImageHelp() { return platform::LoadStackWalker(); }

bool GetLogicalAddress(uintptr_t address, char* moduleName, int moduleNameSize, int* section, uintptr_t* offset)
{
    const char* path = "";
    bool found = platform::LookupModule(address, &path, section, offset);
    if (moduleName && moduleNameSize > 0) {
        int i = 0;
        for (; found && path[i] && i < moduleNameSize - 1; ++i)
            moduleName[i] = path[i];
        moduleName[i] = '\0';
    }
    return found;
}

void RestoreExceptionFilter() { platform::RestoreFaultHandlers(); }

} // namespace Brio
