#pragma once
// The one way a file the program reads is opened: the open never waits (a FIFO without
// a writer does not hold the caller), what was opened must be a regular file (devices,
// FIFOs, sockets and folders are refused) no larger than the caller's bound, and only
// then is it read. The checks are made on the opened descriptor, so nothing can be
// swapped in between checking and reading.

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

enum class ReadFailure {
    None,
    Missing,    // no such file (or a folder on its path is missing)
    NotRegular, // a folder, device, FIFO or socket
    TooLarge,   // larger than the caller's bound
    Link,       // a symbolic link where the caller asked for none
    Unreadable, // permissions or an I/O error
    Outside,    // its real path lies outside the folder it must stay in
};

struct ReadOptions
{
    uint64_t maxBytes = UINT64_MAX;
    // Refuse a symbolic link as the last component (O_NOFOLLOW): for a path that was
    // already resolved to its real form, so a link swapped in later is not followed.
    bool noFollow = false;
    // Open for reading and writing ("r+"): still only a regular file.
    bool writable = false;
};

// An opened, checked file; closes its descriptor when it goes.
class ReadableFile
{
public:
    ReadableFile() = default;
    ~ReadableFile();
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // Opens and checks `path`. On failure the file is not open, Failure() says why and
    // `error` (when given) what is wrong, said of the file for the caller to put after
    // its name: "is a FIFO, not a regular file", "does not exist".
    bool Open(const std::string& path, const ReadOptions& options, std::string* error = nullptr);

    bool IsOpen() const { return m_fd >= 0; }
    ReadFailure Failure() const { return m_failure; }
    int Descriptor() const { return m_fd; }
    uint64_t Size() const { return m_size; }

    // Reads the whole file into `bytes`, never more than the bound given to Open even
    // when the file grows meanwhile (that is refused as too large).
    bool ReadAll(std::string* bytes, std::string* error = nullptr);

    // Hands the descriptor, in blocking mode again, to a C stream ("r", "rb", "r+"...);
    // the file is no longer owned here. Null when that fails (the file is then closed).
    std::FILE* ReleaseToStream(const char* mode);

    void Close();

private:
    int m_fd = -1;
    uint64_t m_size = 0;
    uint64_t m_maxBytes = UINT64_MAX;
    ReadFailure m_failure = ReadFailure::None;
};

// Opens, checks and reads a whole file in one call (`error` as for Open). Missing files
// are told apart by `failure` so callers that treat them as "use the defaults" can do
// so quietly.
bool ReadWholeFile(const std::string& path, const ReadOptions& options, std::string* bytes,
    std::string* error = nullptr, ReadFailure* failure = nullptr);

// The real path of `path` (links, "." and ".." resolved); empty when it does not exist.
std::string RealPath(const std::string& path);

// True when `path` is `folder` itself or lies below it; both must be real paths.
bool IsInsideFolder(const std::string& folder, const std::string& path);

} // namespace platform
