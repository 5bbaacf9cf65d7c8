#pragma once
// Pak archives: the file layer every loader goes through. Registered archives are mapped
// into memory and their members listed by name in one directory; the C-like operations
// below serve a member when the name is found there and the file system otherwise, so
// the same call reads a file of "main.pak" or a loose file in the data folder.
//
// Archive format (little-endian): the magic 37 75 43 23, the version 1, then the
// directory, each field scrambled on its own with the keystream from its start state:
//   flags (1 byte; 0x80 marks the end of the directory, after which nothing of the
//   entry follows), name length N (1 byte), N name bytes ("\" between folders),
//   member size (4 bytes), file time (8 bytes, 100 ns units since 1601).
// The members' data follows the end marker back to back in directory order, each
// scrambled with the keystream started afresh at its first byte.
//
// Member names are looked up in one form: "\" and "/" become one "\", "." and ".."
// components are worked out, ASCII letters are upper-cased, and an absolute name inside
// the current folder is taken relative to it. Names that lie outside the archives'
// namespace (absolute ones elsewhere, ones that climb above it) are only ever looked for
// on the file system, and an archive listing such a member is refused.

#include "framework/app/PakKeystream.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace platform {
class MappedFile;
}

namespace Brio {

using PakFileTime = uint64_t; // 100 ns units since 1601-01-01

constexpr uint32_t kPakMagic = 0x23437537u;
constexpr uint32_t kPakVersion = 1;
// Members lie at 32-bit offsets: no archive needs to be larger.
constexpr uint64_t kMaxPakFileBytes = uint64_t(1) << 32;
constexpr uint32_t kPakAttributeDirectory = 0x10;

// One registered archive; it stays mapped for the life of the interface.
struct PakCollection
{
    std::string fileName;
    std::unique_ptr<platform::MappedFile> mapping;
    std::shared_ptr<const PakKeystreamTable> keystream; // from the cipher state at registration
};

// One member of an archive.
struct PakRecord
{
    const PakCollection* collection = nullptr;
    std::string fileName; // as stored in the archive
    PakFileTime fileTime = 0;
    uint64_t start = 0;   // byte offset in the mapped archive
    uint32_t size = 0;
};

// An open file: a member (file null) or a file of the file system. The position and
// keystream belong to the handle, so any number of handles may read one member at once.
struct PFILE
{
    const uint8_t* data = nullptr; // the member's scrambled bytes in the mapping
    uint32_t size = 0;
    uint32_t position = 0;
    const PakKeystreamTable* keystream = nullptr;
    PakKeystreamCursor cursor;
    std::FILE* file = nullptr;
    bool textMode = false; // file system only: character and line reads drop CR

    bool IsMember() const { return file == nullptr; }
};

// What a search returns for one file.
struct PakFindFileData
{
    uint32_t attributes = 0; // kPakAttributeDirectory for folders of the file system
    PakFileTime creationTime = 0;
    PakFileTime lastAccessTime = 0;
    PakFileTime lastWriteTime = 0;
    uint32_t fileSizeHigh = 0;
    uint32_t fileSizeLow = 0;
    std::string fileName; // without its folder
};

struct PakFindData;
using PakFindHandle = PakFindData*;
constexpr PakFindHandle kPakInvalidFindHandle = nullptr;

class PakInterfaceBase
{
public:
    virtual ~PakInterfaceBase() = default;

    virtual PFILE* FOpenW(const wchar_t* name, const wchar_t* mode) = 0;
    virtual PFILE* FOpen(const char* name, const char* mode) = 0;
    virtual int FClose(PFILE* file) = 0;
    virtual int FSeek(PFILE* file, long offset, int origin) = 0;
    virtual long FTell(PFILE* file) = 0;
    virtual size_t FRead(void* buffer, size_t elementSize, size_t count, PFILE* file) = 0;
    virtual int FGetC(PFILE* file) = 0;
    virtual int UnGetC(int c, PFILE* file) = 0;
    virtual wchar_t* FGetSW(wchar_t* buffer, int size, PFILE* file) = 0;
    virtual char* FGetS(char* buffer, int size, PFILE* file) = 0;
    virtual int FEof(PFILE* file) = 0;
    virtual PakFindHandle FindFirstFile(const char* pattern, PakFindFileData* data) = 0;
    virtual bool FindNextFile(PakFindHandle handle, PakFindFileData* data) = 0;
    virtual bool FindClose(PakFindHandle handle) = 0;
    virtual void PakUnscramble(const uint8_t* source, uint8_t* destination, int count, uint32_t state[4]) = 0;
};

class PakInterface : public PakInterfaceBase
{
public:
    // The first interface constructed publishes itself for GetPakInterface; later ones
    // (tests) work on their own archives only.
    PakInterface();
    ~PakInterface() override;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // FOpenW and FGetSW exist for the interface's shape: the first always fails, the
    // second returns the buffer untouched.
    PFILE* FOpenW(const wchar_t* name, const wchar_t* mode) override;
    // Modes "r", "rb" and "rt" (any case) look among the members first; every other
    // mode, and a name no archive holds, goes to the file system.
    PFILE* FOpen(const char* name, const char* mode) override;
    // A member for reading, or null when no archive holds the name; the file system is
    // not asked, so a caller trying many names can answer them from the archives first.
    PFILE* FOpenMember(const char* name);
    int FClose(PFILE* file) override;
    // Origins 0 start, 1 current, 2 end. On a member the position is clamped to the
    // member and the result is 0.
    int FSeek(PFILE* file, long offset, int origin) override;
    long FTell(PFILE* file) override;
    // Whole elements read; a partial last element is copied but not counted.
    size_t FRead(void* buffer, size_t elementSize, size_t count, PFILE* file) override;
    // The next byte, carriage returns skipped; -1 at the end.
    int FGetC(PFILE* file) override;
    // Steps a member back by one byte (the character itself is not stored).
    int UnGetC(int c, PFILE* file) override;
    wchar_t* FGetSW(wchar_t* buffer, int size, PFILE* file) override;
    // At most size - 1 bytes up to and including a line feed, carriage returns dropped,
    // then a zero; null when the end came before any byte.
    char* FGetS(char* buffer, int size, PFILE* file) override;
    int FEof(PFILE* file) override;
    // Matching members first (in name order), then the matching files on disk.
    PakFindHandle FindFirstFile(const char* pattern, PakFindFileData* data) override;
    bool FindNextFile(PakFindHandle handle, PakFindFileData* data) override;
    bool FindClose(PakFindHandle handle) override;
    void PakUnscramble(const uint8_t* source, uint8_t* destination, int count, uint32_t state[4]) override;

    // Maps one archive and adds its members; a member name already known (from an
    // earlier archive or earlier in the same one) is taken over by the new entry.
    // False, with a debug line naming the archive (and the entry at fault), when the
    // file cannot be mapped or is not a valid archive; nothing of it is added then.
    bool AddPakFile(const std::string& fileName);

    // The keystream's state after `position` steps from the cipher state.
    static void PakKeystreamSeek(uint32_t state[4], uint64_t position);
    // The lookup form of a name or search pattern (see the top of this file).
    static std::string NormalizePakPath(const std::string& name);

    size_t MemberCount() const;

private:
    bool FindInArchives(PakFindData* find, PakFindFileData* data);

    std::vector<std::unique_ptr<PakCollection>> m_collections;
    std::map<std::string, PakRecord> m_records;
    mutable std::shared_mutex m_lock; // archives may be added while loaders read
};

// One member as the directory of an archive lists it.
struct PakDirectoryEntry
{
    std::string name;
    PakFileTime fileTime = 0;
    uint64_t start = 0; // offset of its data in the archive
    uint32_t size = 0;
};

// Reads and checks the directory of an archive image: every entry must lie inside the
// `size` bytes and name a member inside the archive's namespace. False with a message
// naming the entry at fault; `entries` holds nothing useful then.
bool ParsePakDirectory(const uint8_t* data, uint64_t size, const PakKeystreamTable& keystream,
    std::vector<PakDirectoryEntry>* entries, std::string* error);

// The published interface (null until one is constructed).
PakInterface* GetPakInterface();

// The pak-aware file functions: through the published interface, or straight to the
// file system (with the same name resolution) when there is none.
PFILE* PakFOpen(const char* name, const char* mode);
// Only a member of the published interface's archives; null without an interface.
PFILE* PakFOpenMember(const char* name);
int PakFClose(PFILE* file);
int PakFSeek(PFILE* file, long offset, int origin);
long PakFTell(PFILE* file);
size_t PakFRead(void* buffer, size_t elementSize, size_t count, PFILE* file);
int PakFGetC(PFILE* file);
int PakUnGetC(int c, PFILE* file);
char* PakFGetS(char* buffer, int size, PFILE* file);
int PakFEof(PFILE* file);
PakFindHandle PakFindFirstFile(const char* pattern, PakFindFileData* data);
// The whole of a member or a file as long as it holds at most `limit` bytes: every
// reader of a whole file from data goes through here, so that no file (or device) can
// fill the memory. A loose file is opened as every file read is (FileNames.h: inside
// the data folder, regular, its size checked before reading). False when there is no
// such file (`error` left empty) or when it cannot be read (`error` says why, to put
// after "it": "is 10 bytes, more than the 9 allowed"); `bytes` is empty then.
bool PakReadFile(const std::string& name, size_t limit, std::string* bytes, std::string* error = nullptr);
// The same for a member of the archives only: no file of the file system is looked at.
bool PakReadMember(const std::string& name, size_t limit, std::string* bytes, std::string* error = nullptr);
bool PakFindNextFile(PakFindHandle handle, PakFindFileData* data);
bool PakFindClose(PakFindHandle handle);

} // namespace Brio
