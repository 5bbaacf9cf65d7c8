#include "platform/file/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, std::string* error)
{
    auto fail = [&](const char* what) -> std::unique_ptr<MappedFile> {
        if (error)
            *error = std::string(what) + " \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail("cannot open");
    struct stat info;
    if (fstat(fd, &info) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("cannot read the size of");
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error)
            *error = "\"" + path + "\" is not a regular file";
        return nullptr;
    }
    std::unique_ptr<MappedFile> file(new MappedFile);
    file->m_size = static_cast<uint64_t>(info.st_size);
    if (file->m_size > 0) {
        void* view = mmap(nullptr, static_cast<size_t>(file->m_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (view == MAP_FAILED) {
            int saved = errno;
            ::close(fd);
            errno = saved;
            return fail("cannot map");
        }
        file->m_data = static_cast<const uint8_t*>(view);
    }
    // The mapping keeps the file's pages; the descriptor is not needed any more.
    ::close(fd);
    return file;
}

MappedFile::~MappedFile()
{
    if (m_data)
        munmap(const_cast<uint8_t*>(m_data), static_cast<size_t>(m_size));
}

} // namespace platform
