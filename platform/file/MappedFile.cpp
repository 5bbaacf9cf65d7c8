#include "platform/file/MappedFile.h"

#include "platform/file/ReadFile.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>

namespace platform {

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, std::string* error, uint64_t maxBytes)
{
    ReadOptions options;
    options.maxBytes = maxBytes;
    ReadableFile opened;
    if (!opened.Open(path, options, error))
        return nullptr;
    return Map(opened, error);
}

std::unique_ptr<MappedFile> MappedFile::Map(const ReadableFile& opened, std::string* error)
{
    if (!opened.IsOpen()) {
        if (error)
            *error = "is not open";
        return nullptr;
    }
    std::unique_ptr<MappedFile> file(new MappedFile);
    file->m_size = opened.Size();
    if (file->m_size > 0) {
        void* view = mmap(nullptr, static_cast<size_t>(file->m_size), PROT_READ, MAP_PRIVATE, opened.Descriptor(), 0);
        if (view == MAP_FAILED) {
            if (error)
                *error = std::string("cannot be mapped: ") + std::strerror(errno);
            return nullptr;
        }
        file->m_data = static_cast<const uint8_t*>(view);
    }
    // The mapping keeps the file's pages; the descriptor is not needed for it.
    return file;
}

MappedFile::~MappedFile()
{
    if (m_data)
        munmap(const_cast<uint8_t*>(m_data), static_cast<size_t>(m_size));
}

} // namespace platform
