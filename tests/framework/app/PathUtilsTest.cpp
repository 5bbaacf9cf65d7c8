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
    EXPECT_EQ(NormalizePathLower("Data\\\\Images\\"), "data/images");
    // Separators collapse in pairs, not runs; only one trailing separator goes.
    EXPECT_EQ(NormalizePathLower("A///b\\/\\C//"), "a//b//c");
    EXPECT_EQ(NormalizePathLower(""), "");
    EXPECT_EQ(NormalizePathLower("/"), "");
    EXPECT_EQ(NormalizePathLower("\xC4x.PNG"), "\xC4x.png");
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
