#include "framework/app/PakInterface.h"

#include "framework/app/PakKeystream.h"
#include "platform/settings/SettingsStore.h"
#include "tests/framework/app/PakTestSupport.h"
#include "tools/pakwriter/PakWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace Brio {
namespace {

namespace fs = std::filesystem;
using namespace testing_support;

std::string ReadAll(PakInterface& pak, PFILE* file)
{
    std::string out;
    char block[7]; // an odd size, so reads straddle every boundary
    size_t n;
    while ((n = pak.FRead(block, 1, sizeof(block), file)) > 0)
        out.append(block, n);
    return out;
}

// The contents of a member, or "<none>" when the name finds nothing.
std::string Contents(PakInterface& pak, const std::string& name, const char* mode = "rb")
{
    PFILE* file = pak.FOpen(name.c_str(), mode);
    if (!file)
        return "<none>";
    std::string out = ReadAll(pak, file);
    pak.FClose(file);
    return out;
}

std::string WriteArchive(const fs::path& path, PakWriter& writer)
{
    std::string error;
    EXPECT_TRUE(writer.WriteTo(path.string(), &error)) << error;
    return path.string();
}

// A directory entry scrambled the way archives store it, for archives the writer
// would never make.
std::string RawEntry(uint8_t flags, const std::string& name, uint32_t size)
{
    uint32_t state[4];
    GetCipherState(state);
    auto table = PakKeystreamTableFor(state);
    auto field = [&](std::string bytes) {
        table->Apply(reinterpret_cast<const uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(&bytes[0]),
            bytes.size(), 0, nullptr);
        return bytes;
    };
    std::string sizeBytes(4, '\0'), time(8, '\0');
    for (int i = 0; i < 4; ++i)
        sizeBytes[i] = static_cast<char>(size >> (8 * i));
    return field(std::string(1, static_cast<char>(flags))) + field(std::string(1, static_cast<char>(name.size()))) +
        field(name) + field(sizeBytes) + field(time);
}

std::string RawHeader()
{
    return std::string("\x37\x75\x43\x23\x01\x00\x00\x00", 8);
}

std::string RawEnd()
{
    return RawEntry(0x80, "", 0).substr(0, 1);
}

TEST(PakInterface, EveryFormOfANameFindsTheSameMember)
{
    fs::path dir = ScratchFolder();
    WriteFile(dir / "src/Data/Images/a.png", "image bytes");
    WriteFile(dir / "src/Data/text.txt", "text");
    PakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddFolder((dir / "src").string(), "Data", &error)) << error;
    ASSERT_TRUE(writer.AddMember("odd//./names\\x.txt", "normalised"));
    std::string longName(255, 'n');
    ASSERT_TRUE(writer.AddMember(longName, "longest"));
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(WriteArchive(dir / "test.pak", writer)));
    EXPECT_EQ(pak.MemberCount(), 4u);

    std::string cwd = fs::current_path().string();
    struct Case
    {
        std::string name;
        const char* mode;
        std::string expected;
    };
    const Case cases[] = {
        {"data/images/a.png", "rb", "image bytes"},
        {"DATA\\IMAGES\\A.PNG", "r", "image bytes"},
        {"Data\\..\\Data\\Images\\a.png", "RT", "image bytes"},
        {"Data//Images//a.png", "rb", "image bytes"},
        {"./Data/./Images/a.png", "rb", "image bytes"},
        {cwd + "/Data/Images/a.png", "rb", "image bytes"},
        {"ODD\\NAMES\\X.TXT", "rb", "normalised"},
        {longName, "rb", "longest"},
        // Other modes and names outside the archive's namespace go to the disk only.
        {"data/images/a.png", "r+b", "<none>"},
        {"../Data/Images/a.png", "rb", "<none>"},
        {"Data/../../Data/Images/a.png", "rb", "<none>"},
        {"/Data/Images/a.png", "rb", "<none>"},
        {std::string(5000, 'x') + "/a.png", "rb", "<none>"},
        {"Data/Images", "rb", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Contents(pak, c.name, c.mode), c.expected) << c.name << " " << c.mode;

    // Names the reader would refuse are refused when the archive is written.
    for (const char* bad : {"../x.txt", "a/../../x.txt", "/abs.txt", "\\abs.txt", "C:\\x.txt", "", "./"})
        EXPECT_FALSE(writer.AddMember(bad, "x", 0, &error)) << bad;
    EXPECT_FALSE(writer.AddMember(std::string(256, 'n'), "x", 0, &error));
    EXPECT_FALSE(writer.AddMember("DATA/TEXT.TXT", "x", 0, &error)) << "differs only in case";
}

TEST(PakInterface, AnArchiveAddedLaterWins)
{
    fs::path dir = ScratchFolder();
    PakWriter first, second;
    first.AddMember("shared.txt", "first");
    first.AddMember("only-first.txt", "one");
    second.AddMember("SHARED.TXT", "second");
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(WriteArchive(dir / "first.pak", first)));
    ASSERT_TRUE(pak.AddPakFile(WriteArchive(dir / "second.pak", second)));
    EXPECT_EQ(Contents(pak, "shared.txt"), "second");
    EXPECT_EQ(Contents(pak, "only-first.txt"), "one");
}

TEST(PakInterface, CharacterAndLineReadsDropCarriageReturnsBlockReadsDoNot)
{
    fs::path dir = ScratchFolder();
    const std::string text = "ab\r\ncd\r\n\r\n0123456789abcdef\r\nlast";
    PakWriter writer;
    writer.AddMember("crlf.txt", text);
    WriteFile(dir / "crlf.txt", text);
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(WriteArchive(dir / "t.pak", writer)));

    EXPECT_EQ(Contents(pak, "crlf.txt"), text);

    // A member, and the same bytes as a loose file opened in text mode, read alike.
    for (std::string name : {std::string("crlf.txt"), (dir / "crlf.txt").string()}) {
        PFILE* file = pak.FOpen(name.c_str(), "r");
        ASSERT_NE(file, nullptr) << name;
        std::string chars;
        for (int c; (c = pak.FGetC(file)) != -1;)
            chars += static_cast<char>(c);
        EXPECT_EQ(chars, "ab\ncd\n\n0123456789abcdef\nlast") << name;

        pak.FSeek(file, 0, SEEK_SET);
        std::vector<std::string> lines;
        char line[10];
        while (pak.FGetS(line, sizeof(line), file))
            lines.push_back(line);
        EXPECT_EQ(lines, (std::vector<std::string>{"ab\n", "cd\n", "\n", "012345678", "9abcdef\n", "last"})) << name;
        EXPECT_NE(pak.FEof(file), 0);
        pak.FClose(file);
    }

    PFILE* file = pak.FOpen("crlf.txt", "rb");
    EXPECT_EQ(pak.FGetC(file), 'a');
    EXPECT_EQ(pak.UnGetC('a', file), 'a');
    EXPECT_EQ(pak.FGetC(file), 'a');
    EXPECT_EQ(pak.FGetC(file), 'b');
    EXPECT_EQ(pak.FGetC(file), '\n');
    char one[1] = {'x'};
    EXPECT_EQ(pak.FGetS(one, 1, file), one);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(pak.FGetS(one, 0, file), nullptr);
    pak.FClose(file);
}

TEST(PakInterface, SeeksClampToTheMemberAndReadsRepeat)
{
    fs::path dir = ScratchFolder();
    std::string plain;
    for (int i = 0; i < 50; ++i)
        plain += static_cast<char>('A' + i % 26);
    PakWriter writer;
    writer.AddMember("fifty.bin", plain);
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(WriteArchive(dir / "t.pak", writer)));
    PFILE* file = pak.FOpen("fifty.bin", "rb");
    ASSERT_NE(file, nullptr);

    struct Case
    {
        long offset;
        int origin;
        long position;
    };
    const Case cases[] = {{0, SEEK_END, 50}, {-4, SEEK_END, 46}, {100, SEEK_SET, 50}, {-5, SEEK_SET, 0},
        {10, SEEK_SET, 10}, {5, SEEK_CUR, 15}, {-100, SEEK_CUR, 0}, {1L << 40, SEEK_CUR, 50}, {7, 9, 50},
        {-(1L << 62), SEEK_END, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(pak.FSeek(file, c.offset, c.origin), 0);
        EXPECT_EQ(pak.FTell(file), c.position) << c.offset << " from " << c.origin;
    }

    // Four-byte elements with 6 bytes left: 6 bytes copied, one whole element counted.
    pak.FSeek(file, 44, SEEK_SET);
    char buffer[12] = {};
    EXPECT_EQ(pak.FRead(buffer, 4, 3, file), 1u);
    EXPECT_EQ(std::string(buffer, 6), plain.substr(44));
    EXPECT_EQ(pak.FTell(file), 50);
    EXPECT_EQ(pak.FRead(buffer, 4, 3, file), 0u);
    EXPECT_EQ(pak.FRead(buffer, 0, 3, file), 0u);

    for (long at : {0L, 33L, 3L, 49L, 0L}) {
        pak.FSeek(file, at, SEEK_SET);
        char rest[64] = {};
        size_t n = pak.FRead(rest, 1, sizeof(rest), file);
        EXPECT_EQ(std::string(rest, n), plain.substr(static_cast<size_t>(at))) << at;
    }
    pak.FClose(file);
}

TEST(PakInterface, HandlesOfOneMemberReadIndependentlyOnAnyThread)
{
    fs::path dir = ScratchFolder();
    std::string plain(300000, '\0');
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>(i * 7 + i / 251);
    PakWriter writer;
    writer.AddMember("big.bin", plain);
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(WriteArchive(dir / "t.pak", writer)));

    PFILE* a = pak.FOpen("big.bin", "rb");
    PFILE* b = pak.FOpen("big.bin", "rb");
    pak.FSeek(b, 1000, SEEK_SET);
    char x[100], y[100];
    pak.FRead(x, 1, 100, a);
    pak.FRead(y, 1, 100, b);
    EXPECT_EQ(std::string(x, 100), plain.substr(0, 100));
    EXPECT_EQ(std::string(y, 100), plain.substr(1000, 100));
    pak.FClose(a);
    pak.FClose(b);

    std::vector<std::thread> threads;
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round)
                good[t] += Contents(pak, "big.bin") == plain;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(good, (std::vector<int>{5, 5, 5, 5}));
}

TEST(PakInterface, FindListsMatchingMembersThenFilesOnDisk)
{
    fs::path dir = ScratchFolder();
    PakWriter writer;
    writer.AddMember("images\\a.png", "a");
    writer.AddMember("images\\sub\\b.png", "b");
    writer.AddMember("images\\c.jpg", "c");
    writer.AddMember("other\\d.png", "d");
    WriteFile(dir / "Images/disk.PNG", "on disk");
    WriteFile(dir / "Images/skip.txt", "no");
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(WriteArchive(dir / "t.pak", writer)));
    CurrentFolder inside(dir);

    auto search = [&](const char* pattern) {
        std::vector<std::string> names;
        PakFindFileData data;
        PakFindHandle handle = pak.FindFirstFile(pattern, &data);
        if (handle == kPakInvalidFindHandle)
            return names;
        do
            names.push_back(data.fileName + ":" + std::to_string(data.fileSizeLow));
        while (pak.FindNextFile(handle, &data));
        EXPECT_TRUE(pak.FindClose(handle));
        return names;
    };
    EXPECT_EQ(search("IMAGES\\*.PNG"), (std::vector<std::string>{"a.png:1", "b.png:1", "disk.PNG:7"}));
    EXPECT_EQ(search("images/*.*"), (std::vector<std::string>{"a.png:1", "c.jpg:1", "b.png:1", "disk.PNG:7",
                                        "skip.txt:2"}));
    EXPECT_EQ(search("images\\a.png"), std::vector<std::string>{}) << "no \"*\": archives are not searched";
    EXPECT_EQ(search("nothing\\*"), std::vector<std::string>{});
}

TEST(PakInterface, DamagedOrHostileArchivesAreRefusedWithTheEntryNamed)
{
    fs::path dir = ScratchFolder();
    PakWriter writer;
    writer.AddMember("first.txt", "0123456789");
    writer.AddMember("second.txt", "abcdefghij");
    std::string good;
    ASSERT_TRUE(writer.Build(&good));
    size_t directoryEnd = good.size() - 20;

    struct Case
    {
        const char* what;
        std::string image;
        const char* expected; // in the message
    };
    const Case cases[] = {
        {"short", good.substr(0, 5), "too short"},
        {"magic", "XXXX" + good.substr(4), "not a pak archive"},
        {"version", good.substr(0, 4) + std::string("\x02\0\0\0", 4) + good.substr(8), "version is 2"},
        {"no end marker", good.substr(0, directoryEnd - 1), "without its end marker after 2 entries"},
        {"cut name", good.substr(0, 8 + 2 + 4), "entry 1 is cut short"},
        {"cut data", good.substr(0, good.size() - 1), "entry 2 \"second.txt\" (10 bytes at offset"},
        {"huge size", RawHeader() + RawEntry(0, "big.bin", 0xFFFFFFFFu) + RawEnd(), "entry 1 \"big.bin\""},
        {"climbs out", RawHeader() + RawEntry(0, "ok.txt", 0) + RawEntry(0, "..\\..\\evil.txt", 0) + RawEnd(),
            "entry 2 \"..\\..\\evil.txt\" has a name that climbs out"},
        {"absolute", RawHeader() + RawEntry(0, "\\etc\\passwd", 0) + RawEnd(), "absolute"},
        {"drive", RawHeader() + RawEntry(0, "C:\\x", 0) + RawEnd(), "absolute"},
        {"empty name", RawHeader() + RawEntry(0, "", 0) + RawEnd(), "empty name"},
    };
    for (const Case& c : cases) {
        fs::path file = dir / (std::string(c.what) + ".pak");
        WriteFile(file, c.image);
        PakInterface pak;
        DebugCapture log;
        EXPECT_FALSE(pak.AddPakFile(file.string())) << c.what;
        EXPECT_EQ(pak.MemberCount(), 0u) << c.what;
        EXPECT_NE(log.Text().find(file.string()), std::string::npos) << log.Text();
        EXPECT_NE(log.Text().find(c.expected), std::string::npos) << c.what << ": " << log.Text();
    }

    // Only the end marker: no member, and a valid archive.
    PakInterface pak;
    PakWriter none;
    ASSERT_TRUE(pak.AddPakFile(WriteArchive(dir / "none.pak", none)));
    EXPECT_EQ(fs::file_size(dir / "none.pak"), 9u);
    EXPECT_EQ(pak.MemberCount(), 0u);
    EXPECT_FALSE(pak.AddPakFile((dir / "missing.pak").string()));
}

TEST(PakInterface, FileFunctionsFallBackToTheDiskWithAnyCaseAndSeparator)
{
    fs::path dir = ScratchFolder();
    WriteFile(dir / "Data/Images/Ball.png", "ball");
    CurrentFolder inside(dir);
    ASSERT_EQ(GetPakInterface(), nullptr);

    PFILE* file = PakFOpen("data\\IMAGES\\ball.PNG", "rb");
    ASSERT_NE(file, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(PakFRead(bytes, 1, sizeof(bytes), file), 4u);
    EXPECT_EQ(std::string(bytes, 4), "ball");
    PakFSeek(file, 0, SEEK_END);
    EXPECT_EQ(PakFTell(file), 4);
    EXPECT_EQ(PakFClose(file), 0);

    // Writing into a folder named in another case uses the folder that is there.
    file = PakFOpen("DATA\\images\\New.txt", "wb");
    ASSERT_NE(file, nullptr);
    PakFClose(file);
    EXPECT_TRUE(fs::exists(dir / "Data/Images/New.txt"));
    EXPECT_EQ(PakFOpen("data\\images", "rb"), nullptr) << "a folder is not a file";
    EXPECT_EQ(PakFOpen("data\\nothing.png", "rb"), nullptr);

    // With an interface published the same calls see its members first.
    PakWriter writer;
    writer.AddMember("data\\images\\ball.png", "from the archive");
    PakInterface pak;
    ASSERT_EQ(GetPakInterface(), &pak);
    ASSERT_TRUE(pak.AddPakFile(WriteArchive(dir / "t.pak", writer)));
    file = PakFOpen("Data/Images/Ball.png", "rb");
    char more[32] = {};
    size_t n = PakFRead(more, 1, sizeof(more), file);
    EXPECT_EQ(std::string(more, n), "from the archive");
    PakFClose(file);
}

TEST(PakInterface, OnlyRegularFilesAreOpenedAndWholeReadsAreBounded)
{
    fs::path dir = ScratchFolder();
    WriteFile(dir / "Data/ten.txt", "0123456789");
    ASSERT_EQ(::mkfifo((dir / "Data/pipe.xml").c_str(), 0600), 0);
    CurrentFolder inside(dir);
    ASSERT_EQ(GetPakInterface(), nullptr);
    DebugCapture log;
    // A FIFO without a writer would block the opening thread; a device never ends.
    EXPECT_EQ(PakFOpen("Data/pipe.xml", "rb"), nullptr);
    EXPECT_NE(log.Text().find("Cannot read \"Data/pipe.xml\": it is a FIFO, not a regular file"), std::string::npos)
        << log.Text();
    EXPECT_EQ(PakFOpen("/dev/zero", "rb"), nullptr);
    EXPECT_EQ(PakFOpen("/dev/null", "rb"), nullptr);

    std::string bytes, error;
    EXPECT_TRUE(PakReadFile("data/TEN.txt", 10, &bytes, &error));
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_FALSE(PakReadFile("data/ten.txt", 9, &bytes, &error));
    EXPECT_EQ(error, "is 10 bytes, more than the 9 allowed");
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(PakReadFile("data/missing.txt", 9, &bytes, &error));
    EXPECT_TRUE(error.empty()) << "a missing file is no error to report";
}

TEST(PakKeystream, TableGivesTheSteppedKeystreamAtEveryPosition)
{
    uint32_t start[4] = {1, 2, 3, 4};
    PakKeystreamTable table(start);
    std::vector<uint8_t> stepped(70000), zero(70000, 0), out(70000);
    uint32_t state[4] = {1, 2, 3, 4};
    for (uint8_t& b : stepped)
        b = PakKeystreamStep(state);
    table.Apply(zero.data(), out.data(), 1000, 65000, nullptr);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 1000, stepped.begin() + 65000));
    table.Apply(zero.data(), out.data(), 70000, 0, nullptr);
    EXPECT_EQ(out, stepped);
    // Data of every length and alignment, the wide steps and the byte tail, copied or in place.
    std::vector<uint8_t> data(70000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 131 + 7);
    for (size_t position : {0u, 1u, 63u, 4099u})
        for (size_t length : {1u, 7u, 8u, 63u, 64u, 65u, 200u, 4096u + 13u}) {
            std::vector<uint8_t> copied(length), inPlace(data.begin() + 3, data.begin() + 3 + static_cast<long>(length));
            table.Apply(data.data() + 3, copied.data(), length, position, nullptr);
            table.Apply(inPlace.data(), inPlace.data(), length, position, nullptr);
            for (size_t i = 0; i < length; ++i)
                ASSERT_EQ(copied[i], data[3 + i] ^ stepped[position + i]) << position << "+" << i << " of " << length;
            EXPECT_EQ(inPlace, copied);
        }

    // Past the table's end the cursor steps on, wherever reads jump.
    uint32_t far[4] = {1, 2, 3, 4};
    for (size_t i = 0; i < PakKeystreamTable::kLimit - 3; ++i)
        PakKeystreamStep(far);
    std::vector<uint8_t> tail(40);
    for (uint8_t& b : tail)
        b = PakKeystreamStep(far);
    PakKeystreamCursor cursor;
    uint64_t base = PakKeystreamTable::kLimit - 3;
    for (uint64_t at : {0u, 20u, 10u, 30u, 2u}) {
        uint8_t got[10];
        table.Apply(zero.data(), got, 10, base + at, &cursor);
        EXPECT_TRUE(std::equal(got, got + 10, tail.begin() + static_cast<long>(at))) << at;
    }

    uint8_t plain[5] = {1, 2, 3, 4, 5}, twice[5];
    uint32_t s1[4] = {9, 8, 7, 6}, s2[4] = {9, 8, 7, 6};
    PakKeystreamXor(plain, twice, 5, s1);
    PakKeystreamXor(twice, twice, 5, s2);
    EXPECT_TRUE(std::equal(plain, plain + 5, twice));
}

TEST(PakKeystream, CipherStateComesFromTheSettingAndIsNeverShown)
{
    uint32_t builtIn[4], now[4];
    DefaultCipherState(builtIn);
    platform::SettingsStore store((ScratchFolder() / "settings.txt").string());
    EXPECT_TRUE(LoadCipherStateSetting(store, "Bakery"));
    GetCipherState(now);
    EXPECT_EQ(std::memcmp(now, builtIn, 16), 0);

    const uint8_t word[4] = {0xAB, 0xCD, 0xEF, 0x12};
    store.Write("Bakery", "CipherState", platform::kSettingsBinary, word, 4);
    DebugCapture log;
    EXPECT_FALSE(LoadCipherStateSetting(store, "Bakery"));
    EXPECT_NE(log.Text().find("CipherState"), std::string::npos);
    for (const char* shown : {"abcd", "ABCD", "cdab", "CDAB", "171"})
        EXPECT_EQ(log.Text().find(shown), std::string::npos) << log.Text();

    // An archive written with one state is read only with that state.
    fs::path dir = ScratchFolder();
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i * 17 + 1);
    store.Write("Bakery", "CipherState", platform::kSettingsBinary, bytes, 16);
    ASSERT_TRUE(LoadCipherStateSetting(store, "Bakery"));
    PakWriter writer;
    writer.AddMember("x.txt", "secret");
    std::string path = WriteArchive(dir / "own.pak", writer);
    SetCipherState(builtIn);
    PakInterface plainState;
    EXPECT_TRUE(!plainState.AddPakFile(path) || Contents(plainState, "x.txt") != "secret");
    ASSERT_TRUE(LoadCipherStateSetting(store, "Bakery"));
    PakInterface ownState;
    EXPECT_TRUE(ownState.AddPakFile(path));
    SetCipherState(builtIn);
    EXPECT_EQ(Contents(ownState, "x.txt"), "secret") << "an archive keeps the state it was opened with";
}

} // namespace
} // namespace Brio
