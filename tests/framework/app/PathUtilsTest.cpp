#include "framework/app/PathUtils.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(PathUtils, DirectoryAndFileParts)
{
    EXPECT_EQ(GetFileDir("C:\\data\\img.png", false), "C:\\data");
    EXPECT_EQ(GetFileDir("C:\\data\\img.png", true), "C:\\data\\");
    EXPECT_EQ(GetFileDir("img.png", false), "");
    EXPECT_EQ(GetFileDir("a/b\\c", false), "a/b");
    EXPECT_EQ(ExtractFileName("data/images/ball.png", true), "ball");
    EXPECT_EQ(ExtractFileName("data/images/ball.png", false), "ball.png");
    EXPECT_EQ(ExtractFileName("ball", true), "ball");
    EXPECT_EQ(ExtractFileName("my.dir/ball", true), "ball");
    EXPECT_EQ(ExtractFileName(".hidden", true), "");
    EXPECT_EQ(ExtractFileName("a/b.tar.gz", true), "b.tar");
    EXPECT_EQ(RemoveTrailingSlash("dir/"), "dir");
    EXPECT_EQ(RemoveTrailingSlash("dir//"), "dir/");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
    EXPECT_EQ(AddTrailingSlash("dir", true), "dir\\");
    EXPECT_EQ(AddTrailingSlash("dir/", true), "dir/");
    EXPECT_EQ(AddTrailingSlash("", false), "");
}

TEST(PathUtils, NormalizePathFoldsSeparatorsAndCase)
{
    struct Case
    {
        const char* in;
        bool stripLeading;
        const char* expected;
    };
    const Case cases[] = {
        {"Data\\\\Images\\", false, "data/images"},
        // Separators collapse in pairs, not runs; only one trailing separator goes.
        {"A///b\\/\\C//", false, "a//b//c"},
        {"", false, ""},
        {"", true, ""},
        {"/", false, ""},
        {"/", true, ""},
        // Only ASCII letters change, as in the C locale the game runs in.
        {"\xC4x.PNG", false, "\xC4x.png"},
        {"\\Fonts\\Main.TXT", false, "/fonts/main.txt"},
        {"\\Fonts\\Main.TXT", true, "fonts/main.txt"},
        // One leading separator goes, after the pairs fold: "///a" is "//a" first.
        {"///a", true, "/a"},
        {"a/b", true, "a/b"},
        // The special forms of a manifest match in any case.
        {"!Sys:DejaVu Sans", false, "!sys:dejavu sans"},
        // Not a confinement: ".." and absolute paths pass as they are.
        {"..\\Secret\\X.png", false, "../secret/x.png"},
        {"C:\\Game", true, "c:/game"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizePath(c.in, c.stripLeading), c.expected) << c.in << " strip " << c.stripLeading;
    // Confining is the data paths' own step, and it still refuses what NormalizePath keeps.
    for (const char* unsafe : {"..\\Secret\\X.png", "C:\\Game", "\\etc\\passwd", "a/../../b"})
        EXPECT_EQ(NormaliseDataPath(unsafe), "") << unsafe;
}

TEST(PathUtils, RelativePathsResolveAgainstAFolder)
{
    struct Case
    {
        const char* rel;
        const char* dir;
        const char* expected;
    };
    const Case cases[] = {
        {"..\\fonts\\a.png", "C:\\game\\data\\", "C:\\game\\fonts\\a.png"},
        {"img/a.png", "data/fonts", "data/fonts/img/a.png"},
        {"./a.png", "data", "data/a.png"},
        {"/x/y.png", "C:\\game\\data", "C:\\x\\y.png"},
        {"../../x.png", "a/", "../x.png"},
        {"D:\\x.png", "C:\\game", "D:\\x.png"},
        {"a/../b.png", "dir", "dir/a/../b.png"},
        {"a.png", "", "a.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPathFrom(c.rel, c.dir), c.expected) << c.rel << " in " << c.dir;
}

} // namespace
} // namespace Brio
