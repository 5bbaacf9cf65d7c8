#pragma once
// Writes pak archives in the format the program's pak layer reads: files of a folder or
// bytes from memory become members named with "\" between folders. Members are written
// in the order they were added; names the reader would refuse are refused here.

#include "framework/app/PakInterface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brio {

class PakWriter
{
public:
    // Uses the cipher state current at construction.
    PakWriter();
    explicit PakWriter(const uint32_t state[4]);

    // Adds bytes from memory under `name` ("/" or "\" between folders).
    bool AddMember(const std::string& name, std::string data, PakFileTime fileTime = 0, std::string* error = nullptr);
    // Adds a file of the disk; its contents are read when the archive is written.
    bool AddFile(const std::string& name, const std::string& path, std::string* error = nullptr);
    // Adds every file under `base`/`folder`, in name order, named by its path relative to
    // `base` (so the folder's own name leads each member name).
    bool AddFolder(const std::string& base, const std::string& folder, std::string* error = nullptr);

    // The whole archive in memory (for tests and small archives).
    bool Build(std::string* image, std::string* error = nullptr) const;
    // Writes the archive to `path`, replacing an existing file only when all went well.
    bool WriteTo(const std::string& path, std::string* error = nullptr) const;

    size_t MemberCount() const { return m_members.size(); }

    // The stored form of a member name, or empty with the reason when the reader would
    // not accept it (absolute, climbing out with "..", empty, longer than 255 bytes).
    static std::string StoredName(const std::string& name, std::string* error = nullptr);
    static PakFileTime ToPakFileTime(int64_t unixSeconds, uint32_t nanoseconds = 0);

private:
    struct Member
    {
        std::string name;
        std::string data;
        std::string path; // read from here when not empty
        PakFileTime fileTime = 0;
        uint32_t size = 0;
    };
    bool Add(Member member, std::string* error);
    template <typename Sink> bool Emit(Sink& sink, std::string* error) const;

    uint32_t m_state[4];
    std::vector<Member> m_members;
};

} // namespace Brio
