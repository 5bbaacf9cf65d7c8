// The one way files are opened to read: what is refused, and that nothing waits.
#include "platform/file/MappedFile.h"
#include "platform/file/ReadFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path Folder(const std::string& name)
{
    fs::path folder = fs::path(std::getenv("BRIO_TEST_ROOT")) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(ReadFile, OnlyRegularFilesWithinTheBoundAreReadAndNoOpenWaits)
{
    fs::path dir = Folder("readfile_kinds");
    std::ofstream(dir / "ten.txt") << "0123456789";
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "ten.txt", dir / "link.txt");
    fs::create_directory(dir / "folder");
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = (dir / "sock").string();
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    struct Case
    {
        const char* name;
        uint64_t bound;
        bool noFollow;
        ReadFailure failure;
        const char* reason;
    };
    const Case cases[] = {
        {"ten.txt", 10, false, ReadFailure::None, ""},
        {"ten.txt", 9, false, ReadFailure::TooLarge, "is 10 bytes, more than the 9 allowed"},
        {"link.txt", 10, false, ReadFailure::None, ""},
        {"link.txt", 10, true, ReadFailure::Link, "is a symbolic link"},
        {"pipe", 10, false, ReadFailure::NotRegular, "is a FIFO, not a regular file"},
        {"zero", UINT64_MAX, false, ReadFailure::NotRegular, "is a device, not a regular file"},
        {"folder", 10, false, ReadFailure::NotRegular, "is a folder, not a regular file"},
        {"sock", 10, false, ReadFailure::NotRegular, "is a socket or a device without its driver"},
        {"missing", 10, false, ReadFailure::Missing, "does not exist"},
        {"missing/below", 10, false, ReadFailure::Missing, "does not exist"},
    };
    for (const Case& c : cases) {
        ReadOptions options;
        options.maxBytes = c.bound;
        options.noFollow = c.noFollow;
        std::string bytes = "left over", error;
        ReadFailure failure = ReadFailure::Unreadable;
        bool ok = ReadWholeFile((dir / c.name).string(), options, &bytes, &error, &failure);
        EXPECT_EQ(ok, c.failure == ReadFailure::None) << c.name;
        EXPECT_EQ(failure, c.failure) << c.name;
        EXPECT_EQ(ok ? std::string() : error, c.reason) << c.name;
        EXPECT_EQ(bytes, ok ? "0123456789" : "") << c.name;
    }
    ::close(sock);

    // The same checks stand before a file is mapped.
    std::string error;
    EXPECT_EQ(MappedFile::Open((dir / "pipe").string(), &error), nullptr);
    EXPECT_EQ(error, "is a FIFO, not a regular file");
    EXPECT_EQ(MappedFile::Open((dir / "ten.txt").string(), &error, 9), nullptr);
    std::unique_ptr<MappedFile> mapped = MappedFile::Open((dir / "ten.txt").string(), &error, 10);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped->Data()), mapped->Size()), "0123456789");
}

TEST(ReadFile, AnOpenedFileIsHandedToAStreamThatReadsNormally)
{
    fs::path dir = Folder("readfile_stream");
    std::ofstream(dir / "lines.txt") << "one\ntwo\n";
    ReadableFile file;
    ASSERT_TRUE(file.Open((dir / "lines.txt").string(), {}));
    EXPECT_EQ(file.Size(), 8u);
    std::FILE* stream = file.ReleaseToStream("rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(file.IsOpen());
    char line[16];
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    EXPECT_STREQ(line, "one\n");
    std::fclose(stream);
}

TEST(ReadFile, RealPathsAndFolderContainment)
{
    fs::path dir = Folder("readfile_real");
    fs::create_directories(dir / "data/inner");
    fs::create_directory_symlink(dir / "data", dir / "alias");
    std::string real = RealPath((dir / "data").string());
    EXPECT_EQ(RealPath((dir / "alias/inner/..").string()), real);
    EXPECT_EQ(RealPath((dir / "nothing").string()), "");
    EXPECT_TRUE(IsInsideFolder(real, real));
    EXPECT_TRUE(IsInsideFolder(real, real + "/inner"));
    EXPECT_FALSE(IsInsideFolder(real, real + "-other/inner")) << "a sibling with the same start";
    EXPECT_FALSE(IsInsideFolder(real, dir.string()));
    EXPECT_TRUE(IsInsideFolder("/", "/anything"));
}

} // namespace
} // namespace platform
