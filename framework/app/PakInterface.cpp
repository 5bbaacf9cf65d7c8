#include "framework/app/PakInterface.h"

#include "framework/app/FileNames.h"
#include "platform/file/MappedFile.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Brio {

struct PakFindData
{
    std::string pattern; // normalised
    std::string lastKey;
    bool started = false;
    bool onDisk = false;
    std::vector<PakFindFileData> diskEntries;
    size_t nextDiskEntry = 0;
};

namespace {

std::atomic<PakInterface*> g_published{nullptr};

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAscii(std::string text)
{
    for (char& c : text)
        c = Upper(c);
    return text;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && UpperAscii(a) == UpperAscii(b);
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (IsSeparator(c)) {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// Names in messages: a hostile archive may hold any bytes.
std::string Printable(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    return out;
}

uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Why a stored member name is not acceptable, or empty when it is.
std::string CheckMemberName(const std::string& name)
{
    if (name.empty())
        return "has an empty name";
    if (name.find('\0') != std::string::npos)
        return "has a zero byte in its name";
    if (IsSeparator(name[0]))
        return "has an absolute name";
    std::vector<std::string> parts = SplitPath(name);
    if (!parts.empty() && parts[0].find(':') != std::string::npos)
        return "has an absolute name";
    for (const std::string& part : parts)
        if (part == "..")
            return "has a name that climbs out of the archive with \"..\"";
    return std::string();
}

bool IsReadMode(const char* mode)
{
    std::string m = UpperAscii(mode ? mode : "");
    return m == "R" || m == "RB" || m == "RT";
}

// ---- Files of the file system

PFILE* OpenOnDisk(const char* name, const char* mode)
{
    if (!name || !mode)
        return nullptr;
    std::string cmode;
    bool binary = false;
    for (const char* m = mode; *m; ++m) {
        char c = static_cast<char>(*m >= 'A' && *m <= 'Z' ? *m - 'A' + 'a' : *m);
        if (c == 'r' || c == 'w' || c == 'a' || c == '+' || c == 'x')
            cmode += c;
        else if (c == 'b')
            binary = true;
    }
    bool reading = !cmode.empty() && cmode[0] == 'r';
    cmode += "be";
    std::FILE* file = nullptr;
    if (reading) {
        // Only regular files are read, and data only from inside the data folder: a
        // folder, a device (an endless /dev/zero) or a FIFO (that blocks the opening
        // thread until a writer comes) named by data is refused.
        platform::ReadOptions options;
        options.writable = cmode.find('+') != std::string::npos;
        platform::ReadableFile opened;
        std::string error;
        platform::ReadFailure failure = OpenFileToRead(name, options, &opened, &error);
        if (failure != platform::ReadFailure::None) {
            if (failure != platform::ReadFailure::Missing)
                platform::DebugOutput("Cannot read \"" + std::string(name) + "\": it " + error + "\n");
            return nullptr;
        }
        file = opened.ReleaseToStream(cmode.c_str());
    } else {
        file = std::fopen(ResolvePathNoCase(name).c_str(), cmode.c_str());
    }
    if (!file)
        return nullptr;
    std::unique_ptr<PFILE> handle(new PFILE);
    handle->file = file;
    handle->textMode = !binary;
    return handle.release();
}

int DiskGetC(PFILE* file)
{
    for (;;) {
        int c = std::fgetc(file->file);
        if (c != '\r' || !file->textMode)
            return c;
    }
}

// ---- Members

int MemberGetC(PFILE* file)
{
    while (file->position < file->size) {
        uint32_t at = file->position++;
        int c = file->data[at] ^ file->keystream->ByteAt(at, &file->cursor);
        if (c != '\r')
            return c;
    }
    return -1;
}

void FillFindData(const PakRecord& record, PakFindFileData* data)
{
    data->attributes = 0;
    data->creationTime = data->lastAccessTime = data->lastWriteTime = record.fileTime;
    data->fileSizeHigh = 0;
    data->fileSizeLow = record.size;
    size_t slash = record.fileName.rfind('\\');
    data->fileName = slash == std::string::npos ? record.fileName : record.fileName.substr(slash + 1);
}

bool MatchesArchivePattern(const std::string& pattern, const std::string& key)
{
    size_t star = pattern.find('*');
    if (star == std::string::npos)
        return false;
    if (key.size() < star || key.compare(0, star, pattern, 0, star) != 0)
        return false;
    std::string rest = pattern.substr(star + 1);
    if (rest.empty() || rest == ".*")
        return true;
    if (key.size() < star + rest.size())
        return false;
    return key.compare(key.size() - rest.size(), rest.size(), rest) == 0;
}

PakFileTime ToFileTime(fs::file_time_type when)
{
    // The file clock's epoch is the library's own; go through the system clock.
    using namespace std::chrono;
    auto sys = system_clock::now() + duration_cast<system_clock::duration>(when - fs::file_time_type::clock::now());
    int64_t hundreds = duration_cast<nanoseconds>(sys.time_since_epoch()).count() / 100;
    return static_cast<PakFileTime>(hundreds + int64_t(116444736000000000));
}

void AddFound(PakFindData* find, const std::string& name, const fs::path& path)
{
    PakFindFileData data;
    std::error_code ignored;
    fs::file_status status = fs::status(path, ignored);
    bool isFolder = fs::is_directory(status);
    data.attributes = isFolder ? kPakAttributeDirectory : 0;
    PakFileTime when = ToFileTime(fs::last_write_time(path, ignored));
    data.creationTime = data.lastAccessTime = data.lastWriteTime = when;
    if (!isFolder) {
        uint64_t size = fs::file_size(path, ignored);
        if (ignored)
            size = 0;
        data.fileSizeLow = static_cast<uint32_t>(size);
        data.fileSizeHigh = static_cast<uint32_t>(size >> 32);
    }
    data.fileName = name;
    find->diskEntries.push_back(std::move(data));
}

void ListDisk(PakFindData* find)
{
    std::string pattern = find->pattern;
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    size_t slash = pattern.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash);
    std::string names = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (folder.empty() && slash != std::string::npos)
        folder = "/";
    find->diskEntries.clear();
    find->nextDiskEntry = 0;
    std::string resolved;
    if (FindDataPath(folder, &resolved) != DataLookup::NotData) {
        // A data folder: its entries come from the index, links out of it left out.
        std::vector<DataFolderEntry> entries;
        ListDataFolder(folder, &entries);
        for (const DataFolderEntry& entry : entries)
            if (MatchWildcardNoCase(names, entry.name))
                AddFound(find, entry.name, entry.realPath);
    } else {
        bool found = false;
        folder = ResolvePathNoCase(folder, &found);
        if (!found)
            return;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (MatchWildcardNoCase(names, name))
                AddFound(find, name, it->path());
        }
    }
    std::sort(find->diskEntries.begin(), find->diskEntries.end(),
        [](const PakFindFileData& a, const PakFindFileData& b) { return a.fileName < b.fileName; });
}

bool NextOnDisk(PakFindData* find, PakFindFileData* data)
{
    if (find->nextDiskEntry >= find->diskEntries.size())
        return false;
    if (data)
        *data = find->diskEntries[find->nextDiskEntry];
    ++find->nextDiskEntry;
    return true;
}

// ---- Operations on a handle of either kind

int HandleClose(PFILE* file)
{
    if (!file)
        return -1;
    int result = 0;
    if (file->file)
        result = std::fclose(file->file);
    delete file;
    return result;
}

int HandleSeek(PFILE* file, long offset, int origin)
{
    if (!file)
        return -1;
    if (!file->IsMember())
        return std::fseek(file->file, offset, origin);
    // Offsets beyond any member are clamped first so the sum cannot overflow.
    int64_t off = std::clamp<int64_t>(offset, -(int64_t(1) << 40), int64_t(1) << 40);
    int64_t target = file->position;
    if (origin == SEEK_SET)
        target = off;
    else if (origin == SEEK_CUR)
        target = file->position + off;
    else if (origin == SEEK_END)
        target = file->size + off;
    file->position = static_cast<uint32_t>(std::clamp<int64_t>(target, 0, file->size));
    return 0;
}

long HandleTell(PFILE* file)
{
    if (!file)
        return -1;
    return file->IsMember() ? static_cast<long>(file->position) : std::ftell(file->file);
}

size_t HandleRead(void* buffer, size_t elementSize, size_t count, PFILE* file)
{
    if (!file || !buffer)
        return 0;
    if (!file->IsMember())
        return std::fread(buffer, elementSize, count, file->file);
    if (elementSize == 0 || count == 0)
        return 0;
    size_t left = file->size - file->position;
    size_t bytes = count > left / elementSize ? left : elementSize * count;
    file->keystream->Apply(file->data + file->position, static_cast<uint8_t*>(buffer), bytes, file->position,
        &file->cursor);
    file->position += static_cast<uint32_t>(bytes);
    return bytes / elementSize;
}

int HandleGetC(PFILE* file)
{
    if (!file)
        return -1;
    return file->IsMember() ? MemberGetC(file) : DiskGetC(file);
}

int HandleUnGetC(int c, PFILE* file)
{
    if (!file)
        return -1;
    if (!file->IsMember())
        return std::ungetc(c, file->file);
    if (file->position > 0)
        --file->position;
    return c;
}

char* HandleGetS(char* buffer, int size, PFILE* file)
{
    if (!file || !buffer || size < 1)
        return nullptr;
    if (!file->IsMember() && !file->textMode)
        return std::fgets(buffer, size, file->file);
    int stored = 0;
    bool any = false;
    while (stored < size - 1) {
        int c = HandleGetC(file);
        if (c < 0)
            break;
        any = true;
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (!any && size > 1)
        return nullptr;
    buffer[stored] = '\0';
    return buffer;
}

int HandleEof(PFILE* file)
{
    if (!file)
        return 1;
    if (!file->IsMember())
        return std::feof(file->file);
    return file->position >= file->size ? 1 : 0;
}

PakFindHandle DiskFindFirst(const char* pattern, PakFindFileData* data)
{
    std::unique_ptr<PakFindData> find(new PakFindData);
    find->pattern = PakInterface::NormalizePakPath(pattern ? pattern : "");
    find->onDisk = true;
    ListDisk(find.get());
    if (!NextOnDisk(find.get(), data))
        return kPakInvalidFindHandle;
    return find.release();
}

} // namespace

// ---- Directory

bool ParsePakDirectory(const uint8_t* data, uint64_t size, const PakKeystreamTable& keystream,
    std::vector<PakDirectoryEntry>* entries, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        entries->clear();
        return false;
    };
    entries->clear();
    if (size < 8 || !data)
        return fail("it is too short to be a pak archive (" + std::to_string(size) + " bytes)");
    if (ReadLE32(data) != kPakMagic)
        return fail("it is not a pak archive");
    if (ReadLE32(data + 4) != kPakVersion)
        return fail("its version is " + std::to_string(ReadLE32(data + 4)) + ", only version 1 is read");

    // Every field is scrambled on its own, from the keystream's start.
    auto field = [&](uint64_t at, size_t length, uint8_t* out) { keystream.Apply(data + at, out, length, 0, nullptr); };
    uint64_t pos = 8;
    uint64_t offset = 0;
    for (;;) {
        std::string which = "entry " + std::to_string(entries->size() + 1);
        if (pos >= size)
            return fail("the directory ends without its end marker after " + std::to_string(entries->size()) +
                " entries");
        uint8_t flags;
        field(pos++, 1, &flags);
        if (flags & 0x80)
            break;
        if (pos >= size)
            return fail(which + " is cut short by the end of the file");
        uint8_t length;
        field(pos++, 1, &length);
        if (size - pos < uint64_t(length) + 12)
            return fail(which + " is cut short by the end of the file");
        PakDirectoryEntry entry;
        entry.name.resize(length);
        field(pos, length, reinterpret_cast<uint8_t*>(&entry.name[0]));
        pos += length;
        uint8_t number[8];
        field(pos, 4, number);
        entry.size = ReadLE32(number);
        pos += 4;
        field(pos, 8, number);
        entry.fileTime = uint64_t(ReadLE32(number)) | uint64_t(ReadLE32(number + 4)) << 32;
        pos += 8;
        std::string why = CheckMemberName(entry.name);
        if (!why.empty())
            return fail(which + " \"" + Printable(entry.name) + "\" " + why);
        entry.start = offset;
        offset += entry.size;
        entries->push_back(std::move(entry));
    }
    uint64_t dataStart = pos;
    for (size_t i = 0; i < entries->size(); ++i) {
        PakDirectoryEntry& entry = (*entries)[i];
        entry.start += dataStart;
        if (entry.start > size || size - entry.start < entry.size)
            return fail("entry " + std::to_string(i + 1) + " \"" + Printable(entry.name) + "\" (" +
                std::to_string(entry.size) + " bytes at offset " + std::to_string(entry.start) +
                ") runs past the end of the file (" + std::to_string(size) + " bytes)");
    }
    return true;
}

// ---- The interface

PakInterface::PakInterface()
{
    PakInterface* none = nullptr;
    g_published.compare_exchange_strong(none, this);
}

PakInterface::~PakInterface()
{
    PakInterface* self = this;
    g_published.compare_exchange_strong(self, nullptr);
}

PakInterface* GetPakInterface()
{
    return g_published.load();
}

bool PakInterface::AddPakFile(const std::string& fileName)
{
    std::string error;
    platform::ReadOptions options;
    options.maxBytes = kMaxPakFileBytes;
    platform::ReadableFile file;
    std::unique_ptr<platform::MappedFile> mapping;
    if (OpenFileToRead(fileName, options, &file, &error) == platform::ReadFailure::None)
        mapping = platform::MappedFile::Map(file, &error);
    if (!mapping) {
        platform::DebugOutput("Cannot read the pak archive \"" + fileName + "\": it " + error + "\r\n");
        return false;
    }
    uint32_t state[4];
    GetCipherState(state);
    auto collection = std::make_unique<PakCollection>();
    collection->fileName = fileName;
    collection->keystream = PakKeystreamTableFor(state);
    std::vector<PakDirectoryEntry> entries;
    if (!ParsePakDirectory(mapping->Data(), mapping->Size(), *collection->keystream, &entries, &error)) {
        platform::DebugOutput("The pak archive \"" + fileName + "\" is refused: " + error + "\r\n");
        return false;
    }
    collection->mapping = std::move(mapping);

    std::unique_lock<std::shared_mutex> guard(m_lock);
    for (PakDirectoryEntry& entry : entries) {
        PakRecord& record = m_records[NormalizePakPath(entry.name)]; // the form every lookup uses
        record.collection = collection.get();
        record.fileName = std::move(entry.name);
        record.fileTime = entry.fileTime;
        record.start = entry.start;
        record.size = entry.size;
    }
    m_collections.push_back(std::move(collection));
    return true;
}

size_t PakInterface::MemberCount() const
{
    std::shared_lock<std::shared_mutex> guard(m_lock);
    return m_records.size();
}

void PakInterface::PakKeystreamSeek(uint32_t state[4], uint64_t position)
{
    GetCipherState(state);
    for (uint64_t i = 0; i < position; ++i)
        PakKeystreamStep(state);
}

std::string PakInterface::NormalizePakPath(const std::string& name)
{
    bool absolute = !name.empty() && IsSeparator(name[0]);
    bool trailing = name.size() > 1 && IsSeparator(name.back());
    std::vector<std::string> parts;
    for (std::string& part : SplitPath(name)) {
        if (part == ".")
            continue;
        if (part == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else
            parts.push_back(std::move(part));
    }
    if (absolute) {
        // A name inside the current folder means the same as its relative form.
        std::error_code ec;
        std::vector<std::string> cwd = SplitPath(fs::current_path(ec).string());
        if (!ec && parts.size() > cwd.size() &&
            std::equal(cwd.begin(), cwd.end(), parts.begin(), EqualNoCase)) {
            parts.erase(parts.begin(), parts.begin() + static_cast<long>(cwd.size()));
            absolute = false;
        }
    }
    std::string out = absolute ? "\\" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '\\';
        out += parts[i];
    }
    if (trailing && !parts.empty())
        out += '\\';
    return UpperAscii(std::move(out));
}

PFILE* PakInterface::FOpenW(const wchar_t*, const wchar_t*)
{
    return nullptr;
}

PFILE* PakInterface::FOpenMember(const char* name)
{
    if (!name)
        return nullptr;
    std::string key = NormalizePakPath(name);
    std::shared_lock<std::shared_mutex> guard(m_lock);
    auto it = m_records.find(key);
    if (it == m_records.end())
        return nullptr;
    const PakRecord& record = it->second;
    std::unique_ptr<PFILE> file(new PFILE);
    file->data = record.collection->mapping->Data() + record.start;
    file->size = record.size;
    file->keystream = record.collection->keystream.get();
    return file.release();
}

PFILE* PakInterface::FOpen(const char* name, const char* mode)
{
    if (!name || !mode)
        return nullptr;
    if (IsReadMode(mode))
        if (PFILE* member = FOpenMember(name))
            return member;
    return OpenOnDisk(name, mode);
}

int PakInterface::FClose(PFILE* file)
{
    return HandleClose(file);
}

int PakInterface::FSeek(PFILE* file, long offset, int origin)
{
    return HandleSeek(file, offset, origin);
}

long PakInterface::FTell(PFILE* file)
{
    return HandleTell(file);
}

size_t PakInterface::FRead(void* buffer, size_t elementSize, size_t count, PFILE* file)
{
    return HandleRead(buffer, elementSize, count, file);
}

int PakInterface::FGetC(PFILE* file)
{
    return HandleGetC(file);
}

int PakInterface::UnGetC(int c, PFILE* file)
{
    return HandleUnGetC(c, file);
}

wchar_t* PakInterface::FGetSW(wchar_t* buffer, int, PFILE*)
{
    return buffer;
}

char* PakInterface::FGetS(char* buffer, int size, PFILE* file)
{
    return HandleGetS(buffer, size, file);
}

int PakInterface::FEof(PFILE* file)
{
    return HandleEof(file);
}

bool PakInterface::FindInArchives(PakFindData* find, PakFindFileData* data)
{
    std::shared_lock<std::shared_mutex> guard(m_lock);
    auto it = find->started ? m_records.upper_bound(find->lastKey) : m_records.begin();
    for (; it != m_records.end(); ++it) {
        if (!MatchesArchivePattern(find->pattern, it->first))
            continue;
        if (data)
            FillFindData(it->second, data);
        find->lastKey = it->first;
        find->started = true;
        return true;
    }
    return false;
}

PakFindHandle PakInterface::FindFirstFile(const char* pattern, PakFindFileData* data)
{
    std::unique_ptr<PakFindData> find(new PakFindData);
    find->pattern = NormalizePakPath(pattern ? pattern : "");
    if (FindInArchives(find.get(), data))
        return find.release();
    find->onDisk = true;
    ListDisk(find.get());
    if (!NextOnDisk(find.get(), data))
        return kPakInvalidFindHandle;
    return find.release();
}

bool PakInterface::FindNextFile(PakFindHandle handle, PakFindFileData* data)
{
    if (!handle)
        return false;
    if (!handle->onDisk) {
        if (FindInArchives(handle, data))
            return true;
        handle->onDisk = true;
        ListDisk(handle);
    }
    return NextOnDisk(handle, data);
}

bool PakInterface::FindClose(PakFindHandle handle)
{
    delete handle;
    return true;
}

void PakInterface::PakUnscramble(const uint8_t* source, uint8_t* destination, int count, uint32_t state[4])
{
    if (count > 0)
        PakKeystreamXor(source, destination, static_cast<size_t>(count), state);
}

// ---- The pak-aware file functions

PFILE* PakFOpen(const char* name, const char* mode)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->FOpen(name, mode) : OpenOnDisk(name, mode);
}

PFILE* PakFOpenMember(const char* name)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->FOpenMember(name) : nullptr;
}

int PakFClose(PFILE* file)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->FClose(file) : HandleClose(file);
}

int PakFSeek(PFILE* file, long offset, int origin)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->FSeek(file, offset, origin) : HandleSeek(file, offset, origin);
}

long PakFTell(PFILE* file)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->FTell(file) : HandleTell(file);
}

size_t PakFRead(void* buffer, size_t elementSize, size_t count, PFILE* file)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->FRead(buffer, elementSize, count, file) : HandleRead(buffer, elementSize, count, file);
}

int PakFGetC(PFILE* file)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->FGetC(file) : HandleGetC(file);
}

int PakUnGetC(int c, PFILE* file)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->UnGetC(c, file) : HandleUnGetC(c, file);
}

char* PakFGetS(char* buffer, int size, PFILE* file)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->FGetS(buffer, size, file) : HandleGetS(buffer, size, file);
}

int PakFEof(PFILE* file)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->FEof(file) : HandleEof(file);
}

PakFindHandle PakFindFirstFile(const char* pattern, PakFindFileData* data)
{
    PakInterface* pak = GetPakInterface();
    return pak ? pak->FindFirstFile(pattern, data) : DiskFindFirst(pattern, data);
}

bool PakFindNextFile(PakFindHandle handle, PakFindFileData* data)
{
    PakInterface* pak = GetPakInterface();
    if (pak)
        return pak->FindNextFile(handle, data);
    return handle && NextOnDisk(handle, data);
}

bool PakFindClose(PakFindHandle handle)
{
    PakInterface* pak = GetPakInterface();
    if (pak)
        return pak->FindClose(handle);
    delete handle;
    return true;
}

namespace {

// A member's size is known: one pass straight into the caller's bytes.
bool ReadWholeMember(PFILE* file, size_t limit, std::string* bytes, std::string* error)
{
    if (!file)
        return false;
    const size_t size = file->size - file->position;
    const bool fits = size <= limit;
    if (fits) {
        bytes->resize(size);
        if (size > 0)
            bytes->resize(PakFRead(&(*bytes)[0], 1, size, file));
    } else if (error) {
        *error = "is " + std::to_string(size) + " bytes, more than the " + std::to_string(limit) + " allowed";
    }
    PakFClose(file);
    return fits;
}

} // namespace

bool PakReadFile(const std::string& name, size_t limit, std::string* bytes, std::string* error)
{
    bytes->clear();
    if (error)
        error->clear();
    if (PFILE* member = PakFOpenMember(name.c_str()))
        return ReadWholeMember(member, limit, bytes, error);
    // A loose file: its size is known before anything is read.
    std::string why;
    platform::ReadFailure failure = platform::ReadFailure::None;
    if (ReadFileWhole(name, limit, bytes, &why, &failure))
        return true;
    if (error && failure != platform::ReadFailure::Missing)
        *error = why;
    return false;
}

bool PakReadMember(const std::string& name, size_t limit, std::string* bytes, std::string* error)
{
    bytes->clear();
    if (error)
        error->clear();
    return ReadWholeMember(PakFOpenMember(name.c_str()), limit, bytes, error);
}

} // namespace Brio
