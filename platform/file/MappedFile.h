#pragma once
// A whole file mapped read-only into memory for as long as the object lives. Pak
// archives are read straight from such a mapping, with no file I/O per read.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class MappedFile
{
public:
    // Maps a regular file of at most `maxBytes`, opened as every file read is (see
    // ReadFile.h: a FIFO or device is refused without waiting); null with the reason when
    // it cannot be opened or mapped. An empty file maps to no bytes (Data() is null).
    static std::unique_ptr<MappedFile> Open(
        const std::string& path, std::string* error = nullptr, uint64_t maxBytes = UINT64_MAX);
    // Maps a file already opened and checked; its descriptor may be closed afterwards.
    static std::unique_ptr<MappedFile> Map(const class ReadableFile& file, std::string* error = nullptr);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* Data() const { return m_data; }
    uint64_t Size() const { return m_size; }

private:
    MappedFile() = default;

    const uint8_t* m_data = nullptr;
    uint64_t m_size = 0;
};

} // namespace platform
