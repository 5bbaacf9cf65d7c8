#include "platform/paths/Paths.h"
#include "platform/system/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace platform {
namespace {

TEST(DynamicLibrary, OnlyAbsolutePathsAreOpened)
{
    std::string error;
    EXPECT_EQ(DynamicLibrary::Open("libc.so.6", &error), nullptr);
    EXPECT_NE(error.find("not an absolute"), std::string::npos);
    EXPECT_EQ(DynamicLibrary::Open("/nonexistent/libnothing.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(DynamicLibrary, FindsFunctionsByName)
{
    std::string error;
    auto library = DynamicLibrary::Open(ExecutableFolder() + "/libplatform_test_symbols.so", &error);
    ASSERT_NE(library, nullptr) << error;
    auto answer = reinterpret_cast<int (*)()>(library->Symbol("PlatformTestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library->Symbol("NoSuchFunction"), nullptr);
}

TEST(Paths, FoldersAreCreatedPrivateAndNamesMadeSafe)
{
    std::string root = std::getenv("BRIO_TEST_ROOT");
    std::string error;
    ASSERT_TRUE(CreateFolder(root + "/a/b/c", &error)) << error;
    struct stat st;
    ASSERT_EQ(stat((root + "/a/b").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(CreateFolder("", &error));
    EXPECT_EQ(ConfigFolder(), root + "/config");
    EXPECT_EQ(ExecutablePath().substr(0, ExecutableFolder().size()), ExecutableFolder());

    struct Case
    {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"Studio\\Game", "Studio_Game"}, Case{"../../etc", "_.._etc"}, Case{"a/b", "a_b"},
             Case{"", "_"}, Case{".hidden", "hidden"}, Case{"plain name", "plain name"}})
        EXPECT_EQ(SafeName(c.in), c.out) << c.in;
}

} // namespace
} // namespace platform
