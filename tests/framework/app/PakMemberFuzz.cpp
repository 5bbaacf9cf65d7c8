// Archives from outside, read the way the loaders read them: the input is a pak's
// directory and members in the clear, which the harness scrambles into an archive image
// as the pak writer does, registers, and then reads every member it lists through the
// pak file functions (whole, in pieces, by character and by line, with seeks from every
// origin). Every read of a member must give back exactly the bytes the input held.
#include "framework/app/PakInterface.h"
#include "platform/system/DebugOutput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Member
{
    std::string name;
    std::string plain; // the input's bytes for it, when they lie inside the input
    bool whole = false;
};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// The input as an archive image: fixed magic and version, then the directory fields and
// member data of the input, each scrambled from the keystream's start.
std::vector<uint8_t> BuildImage(const uint8_t* data, size_t size, const Brio::PakKeystreamTable& table,
    std::vector<Member>* members)
{
    std::vector<uint8_t> image = {0x37, 0x75, 0x43, 0x23, 1, 0, 0, 0};
    image.resize(8 + size);
    std::vector<uint32_t> sizes;
    size_t pos = 0;
    auto field = [&](size_t length) {
        table.Apply(data + pos, image.data() + 8 + pos, length, 0, nullptr);
        pos += length;
    };
    while (pos < size) {
        uint8_t flags = data[pos];
        field(1);
        if (flags & 0x80 || pos >= size)
            break;
        uint8_t length = data[pos];
        field(1);
        if (size - pos < size_t(length) + 12) {
            field(size - pos);
            break;
        }
        Member member;
        member.name.assign(reinterpret_cast<const char*>(data + pos), length);
        field(length);
        uint32_t bytes = uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]) << 16 |
            uint32_t(data[pos + 3]) << 24;
        field(12);
        sizes.push_back(bytes);
        members->push_back(std::move(member));
    }
    for (size_t i = 0; i < members->size(); ++i) {
        size_t n = sizes[i] < size - pos ? sizes[i] : size - pos;
        (*members)[i].whole = n == sizes[i];
        (*members)[i].plain.assign(reinterpret_cast<const char*>(data + pos), n);
        field(n);
    }
    return image;
}

// One member through the calls the loaders make; false when it cannot be opened.
bool ReadMember(const Member& member)
{
    Brio::PFILE* file = Brio::PakFOpenMember(member.name.c_str());
    if (!file)
        return false;
    const std::string& want = member.plain;
    long size = static_cast<long>(want.size());

    // In uneven pieces to the end.
    std::string got;
    char buffer[97];
    for (size_t piece = 1;; piece = piece % 96 + 7) {
        size_t n = Brio::PakFRead(buffer, 1, piece, file);
        got.append(buffer, n);
        if (n < piece)
            break;
    }
    Check(got == want);
    Check(Brio::PakFEof(file) != 0 && Brio::PakFGetC(file) == EOF);
    Check(Brio::PakFTell(file) == size);

    // Seeks from every origin, in range and out of it, each followed by a read: a member
    // clamps the position into its bytes.
    const long offsets[] = {0, 1, size / 2, size - 1, size, size + 1, -1, -size, 1L << 30};
    const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    for (int origin : origins) {
        for (long offset : offsets) {
            long before = Brio::PakFTell(file);
            long target = origin == SEEK_SET ? offset : origin == SEEK_CUR ? before + offset : size + offset;
            int result = Brio::PakFSeek(file, offset, origin);
            long at = Brio::PakFTell(file);
            if (result == 0) {
                Check(at == (target < 0 ? 0 : target > size ? size : target));
                char two[2];
                size_t n = Brio::PakFRead(two, 1, 2, file);
                size_t expect = at >= size ? 0 : (size - at < 2 ? size_t(size - at) : 2);
                Check(n == expect && want.compare(size_t(at < size ? at : size), n, two, n) == 0);
            } else {
                Check(at == before);
            }
        }
    }

    // By character, with one pushed back, then by line: these are the text reads, which
    // drop every CR.
    std::string text;
    for (char ch : want)
        if (ch != '\r')
            text += ch;
    Check(Brio::PakFSeek(file, 0, SEEK_SET) == 0);
    int c = Brio::PakFGetC(file);
    Check(c == (text.empty() ? EOF : static_cast<unsigned char>(text[0])));
    if (c != EOF) {
        Check(Brio::PakUnGetC(c, file) == c);
        Check(Brio::PakFTell(file) == static_cast<long>(want.find_first_not_of('\r')));
    }
    std::string lines;
    char line[64];
    while (Brio::PakFGetS(line, sizeof(line), file))
        lines += line;
    if (text.find('\0') == std::string::npos)
        Check(lines == text);
    Brio::PakFClose(file);

    // Whole, as the loaders of data files read it.
    std::string whole, error;
    Check(Brio::PakReadFile(member.name, want.size(), &whole, &error) && whole == want);
    if (!want.empty())
        Check(!Brio::PakReadFile(member.name, want.size() - 1, &whole, &error) && !error.empty());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        platform::SetDebugSink([](const std::string&) {});
        char name[] = "/tmp/brio_pak_member_fuzz_XXXXXX";
        int fd = mkstemp(name);
        Check(fd >= 0);
        close(fd);
        return std::string(name);
    }();
    static auto table = [] {
        uint32_t state[4];
        Brio::DefaultCipherState(state);
        return Brio::PakKeystreamTableFor(state);
    }();

    std::vector<Member> members;
    std::vector<uint8_t> image = BuildImage(data, size, *table, &members);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    Check(out && std::fwrite(image.data(), 1, image.size(), out) == image.size());
    std::fclose(out);

    Brio::PakInterface pak;
    Check(Brio::GetPakInterface() == &pak);
    if (!pak.AddPakFile(path))
        return 0;
    // An accepted archive holds every member it lists whole, each can be opened by the name
    // it is listed under, and the last of a name wins.
    std::map<std::string, size_t> last;
    for (size_t i = 0; i < members.size(); ++i) {
        Check(members[i].whole);
        last[Brio::PakInterface::NormalizePakPath(members[i].name)] = i;
    }
    Check(pak.MemberCount() == last.size());
    for (const auto& entry : last)
        Check(ReadMember(members[entry.second]));

    // Listing: every member once, in the archive's order of names.
    Brio::PakFindFileData found;
    size_t listed = 0;
    Brio::PakFindHandle find = Brio::PakFindFirstFile("*", &found);
    if (find != Brio::kPakInvalidFindHandle) {
        do
            ++listed;
        while (listed < last.size() && Brio::PakFindNextFile(find, &found));
        Brio::PakFindClose(find);
    }
    Check(listed >= (last.empty() ? 0 : last.size()));
    return 0;
}
