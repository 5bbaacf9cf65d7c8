#include "platform/system/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& absolutePath, std::string* error)
{
    if (absolutePath.empty() || absolutePath[0] != '/') {
        if (error)
            *error = "not an absolute library path: \"" + absolutePath + "\"";
        return nullptr;
    }
    void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* reason = dlerror();
            *error = reason ? reason : ("cannot load " + absolutePath);
        }
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle, absolutePath));
}

DynamicLibrary::~DynamicLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

void* DynamicLibrary::Symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

} // namespace platform
