#include "tools/pakwriter/PakWriter.h"

#include "platform/file/AtomicFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace Brio {
namespace {

void PutLE(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

PakFileTime FileTimeOf(const fs::path& path)
{
    std::error_code ec;
    auto when = fs::last_write_time(path, ec);
    if (ec)
        return 0;
    using namespace std::chrono;
    auto sys = system_clock::now() + duration_cast<system_clock::duration>(when - fs::file_time_type::clock::now());
    int64_t ns = duration_cast<nanoseconds>(sys.time_since_epoch()).count();
    return PakWriter::ToPakFileTime(ns / 1000000000, static_cast<uint32_t>(ns % 1000000000));
}

struct StringSink
{
    std::string* out;
    bool Write(const void* data, size_t size)
    {
        out->append(static_cast<const char*>(data), size);
        return true;
    }
};

struct FileSink
{
    platform::AtomicFileWriter* file;
    bool Write(const void* data, size_t size) { return file->Write(data, size); }
};

} // namespace

PakWriter::PakWriter()
{
    GetCipherState(m_state);
}

PakWriter::PakWriter(const uint32_t state[4])
{
    std::memcpy(m_state, state, sizeof(m_state));
}

PakFileTime PakWriter::ToPakFileTime(int64_t unixSeconds, uint32_t nanoseconds)
{
    return static_cast<PakFileTime>((unixSeconds + 11644473600) * 10000000 + nanoseconds / 100);
}

std::string PakWriter::StoredName(const std::string& name, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "the member name \"" + name + "\" " + why;
        return std::string();
    };
    if (name.empty())
        return fail("is empty");
    if (name.size() > 255)
        return fail("is longer than 255 bytes");
    if (name[0] == '/' || name[0] == '\\')
        return fail("is absolute");
    std::string stored;
    std::string part;
    for (size_t i = 0; i <= name.size(); ++i) {
        char c = i < name.size() ? name[i] : '/';
        if (c == '\0')
            return fail("holds a zero byte");
        if (c != '/' && c != '\\') {
            part += c;
            continue;
        }
        if (part.empty() || part == ".") {
            part.clear();
            continue;
        }
        if (part == "..")
            return fail("climbs out of the archive with \"..\"");
        if (stored.empty() && part.find(':') != std::string::npos)
            return fail("is absolute");
        if (!stored.empty())
            stored += '\\';
        stored += part;
        part.clear();
    }
    if (stored.empty())
        return fail("names no file");
    return stored;
}

bool PakWriter::Add(Member member, std::string* error)
{
    member.name = StoredName(member.name, error);
    if (member.name.empty())
        return false;
    std::string key = Upper(member.name);
    for (const Member& other : m_members) {
        if (Upper(other.name) == key) {
            if (error)
                *error = "the member names \"" + other.name + "\" and \"" + member.name +
                    "\" differ only in letter case, and the archive cannot hold both";
            return false;
        }
    }
    m_members.push_back(std::move(member));
    return true;
}

bool PakWriter::AddMember(const std::string& name, std::string data, PakFileTime fileTime, std::string* error)
{
    if (data.size() > UINT32_MAX) {
        if (error)
            *error = "the member \"" + name + "\" is larger than 4 GiB";
        return false;
    }
    Member member;
    member.name = name;
    member.size = static_cast<uint32_t>(data.size());
    member.data = std::move(data);
    member.fileTime = fileTime;
    return Add(std::move(member), error);
}

bool PakWriter::AddFile(const std::string& name, const std::string& path, std::string* error)
{
    std::error_code ec;
    uint64_t size = fs::file_size(path, ec);
    if (ec) {
        if (error)
            *error = "cannot read \"" + path + "\": " + ec.message();
        return false;
    }
    if (size > UINT32_MAX) {
        if (error)
            *error = "\"" + path + "\" is larger than 4 GiB";
        return false;
    }
    Member member;
    member.name = name;
    member.path = path;
    member.size = static_cast<uint32_t>(size);
    member.fileTime = FileTimeOf(path);
    return Add(std::move(member), error);
}

bool PakWriter::AddFolder(const std::string& base, const std::string& folder, std::string* error)
{
    fs::path root = fs::path(base.empty() ? "." : base);
    fs::path start = root / folder;
    std::error_code ec;
    if (!fs::is_directory(start, ec)) {
        if (error)
            *error = "\"" + start.string() + "\" is not a folder";
        return false;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(start, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (ec) {
        if (error)
            *error = "cannot list \"" + start.string() + "\": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        if (!AddFile(file.lexically_relative(root).generic_string(), file.string(), error))
            return false;
    return true;
}

template <typename Sink> bool PakWriter::Emit(Sink& sink, std::string* error) const
{
    auto table = PakKeystreamTableFor(m_state);
    // Each directory field is scrambled on its own from the keystream's start.
    auto field = [&](std::string bytes) {
        table->Apply(reinterpret_cast<const uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(&bytes[0]),
            bytes.size(), 0, nullptr);
        return bytes;
    };
    std::string head;
    PutLE(head, kPakMagic, 4);
    PutLE(head, kPakVersion, 4);
    for (const Member& member : m_members) {
        head += field(std::string(1, '\0'));
        head += field(std::string(1, static_cast<char>(member.name.size())));
        head += field(member.name);
        std::string number;
        PutLE(number, member.size, 4);
        head += field(number);
        number.clear();
        PutLE(number, member.fileTime, 8);
        head += field(number);
    }
    head += field(std::string(1, '\x80'));
    if (!sink.Write(head.data(), head.size()))
        return false;

    std::vector<uint8_t> chunk(1 << 20);
    for (const Member& member : m_members) {
        if (member.path.empty()) {
            // A member's keystream starts at position 0, as a directory field's does.
            std::string data = field(member.data);
            if (!sink.Write(data.data(), data.size()))
                return false;
            continue;
        }
        PakKeystreamCursor cursor;
        std::ifstream in(member.path, std::ios::binary);
        uint64_t done = 0;
        while (in && done < member.size) {
            size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.size(), member.size - done));
            in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(want));
            if (static_cast<size_t>(in.gcount()) != want)
                break;
            table->Apply(chunk.data(), chunk.data(), want, done, &cursor);
            if (!sink.Write(chunk.data(), want))
                return false;
            done += want;
        }
        if (done != member.size) {
            if (error)
                *error = "\"" + member.path + "\" changed or could not be read while it was packed";
            return false;
        }
    }
    return true;
}

bool PakWriter::Build(std::string* image, std::string* error) const
{
    image->clear();
    StringSink sink{image};
    return Emit(sink, error);
}

bool PakWriter::WriteTo(const std::string& path, std::string* error) const
{
    // Archives are rewritten whole: what an interrupted run left beside this one goes.
    platform::AtomicFileWriter::RemoveStaleTemporaries(path);
    platform::AtomicFileWriter file;
    if (!file.Open(path, error))
        return false;
    FileSink sink{&file};
    std::string reason;
    if (!Emit(sink, &reason)) {
        if (error)
            *error = reason.empty() ? "cannot write \"" + path + "\"" : reason;
        return false;
    }
    return file.Commit(error);
}

} // namespace Brio
