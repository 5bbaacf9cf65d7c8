#pragma once
// One writer per folder: an advisory lock on a file inside the folder, held for as long
// as the object lives. Two processes that share the folder meet here whatever else they
// differ in (their runtime folders, their machines over a network home). The kernel
// lets go of the lock when its holder ends, however it ends, so a lock left by a dead
// process is simply taken. The file itself stays: removing it could hand a second
// process a lock of its own on a new file while the first still writes.

#include <string>

namespace platform {

class FolderLock
{
public:
    // Creates the folder if needed and tries to take the lock file `name` in it.
    FolderLock(const std::string& folder, const std::string& name);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    // Another process holds it: this one must not write in the folder.
    bool HeldElsewhere() const { return m_heldElsewhere; }
    // Why the lock could not even be tried (no folder, not a file), for the log.
    const std::string& Error() const { return m_error; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_error;
    int m_fd = -1;
    bool m_heldElsewhere = false;
};

} // namespace platform
