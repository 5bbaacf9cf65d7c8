#pragma once
// A shared library opened at run time. Only absolute paths are accepted, so a
// library is never picked up from the current folder or the search path.

#include <memory>
#include <string>

namespace platform {

class DynamicLibrary
{
public:
    // Null with the reason in *error when the path is not absolute or the library
    // cannot be loaded.
    static std::unique_ptr<DynamicLibrary> Open(const std::string& absolutePath, std::string* error = nullptr);
    ~DynamicLibrary();

    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    void* Symbol(const char* name) const;
    const std::string& Path() const { return m_path; }

private:
    DynamicLibrary(void* handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}
    void* m_handle;
    std::string m_path;
};

} // namespace platform
