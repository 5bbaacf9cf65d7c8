#pragma once
// Replaces a file as a whole or not at all: everything is written to a temporary file
// in the same folder, which is flushed to the disk and then renamed over the old file,
// and the folder itself is synced. Until Commit succeeds the old file is untouched;
// a writer that is destroyed without a successful Commit removes its temporary file.
// A process stopped in between leaves its temporary file behind; the owner of the
// file removes such leftovers with RemoveStaleTemporaries when it loads the file.

#include <cstdio>
#include <string>

namespace platform {

// Who may read a file made new: everybody, or only its user (settings, saves).
enum class FileAccess { Shared, Private };

class AtomicFileWriter
{
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file beside `path`. A private file is its user's alone
    // (0600), always. A shared one is readable by all (0644); when it replaces an
    // existing file it keeps that file's permissions, except that it is never
    // world-writable.
    bool Open(const std::string& path, std::string* error = nullptr, FileAccess access = FileAccess::Shared);
    // The stream to write to; null when not open.
    std::FILE* File() const { return m_file; }
    bool Write(const void* data, size_t size);
    // Makes the written bytes the file's content. False with the reason when anything
    // failed since Open, in which case the old file is left as it was.
    bool Commit(std::string* error = nullptr);
    void Discard();

    // Removes what writers of `path` left behind: files in its folder named as this
    // writer names its temporary files for `path` ("<name>.tmp<pid>-<n>"), owned by
    // the user, that no writer holds. A file whose writing process still runs is kept
    // for a minute, since its writer may not have taken hold of it yet. Nothing else
    // in the folder is touched. Returns how many files were removed.
    static int RemoveStaleTemporaries(const std::string& path);

    // Test hook: the next writer opened lets only this many bytes through and then
    // fails every write, as a full disk would. A negative value switches it off.
    static void FailWritesAfterForTesting(long bytes);
    // Test hook: while on, every writer fails its writes as on a full disk.
    static void SimulateFullDiskForTesting(bool on);

private:
    std::string m_path;
    std::string m_temp;
    std::FILE* m_file = nullptr;
    int m_fd = -1;
};

} // namespace platform
