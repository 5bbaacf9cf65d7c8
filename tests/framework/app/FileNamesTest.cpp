// Folder listings shared between name searches: what they find, and that a change in
// any folder on their path is seen at once.
#include "framework/app/FileNames.h"

#include "tests/framework/app/PakTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace fs = std::filesystem;

namespace Brio {
namespace {

using testing_support::CurrentFolder;
using testing_support::ScratchFolder;
using testing_support::WriteFile;

// Moves the modification time of the folders back, as for data that has been lying
// there for a while.
void Age(const std::vector<fs::path>& folders)
{
    for (const fs::path& folder : folders)
        fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST(FolderListing, FindsAsResolvePathNoCaseWould)
{
    fs::path dir = ScratchFolder();
    WriteFile(dir / "Data/Images/Ball.png", "b");
    WriteFile(dir / "Data/Images/ball.PNG", "c");
    WriteFile(dir / "Data/Images/BALL.jpg", "d");
    CurrentFolder inside(dir);

    FolderListing listing("data/images");
    std::string path;
    ASSERT_TRUE(listing.Find("ball.PNG", &path));
    EXPECT_EQ(path, "Data/Images/ball.PNG"); // the name as written first
    ASSERT_TRUE(listing.Find("ball.png", &path));
    EXPECT_EQ(path, "Data/Images/Ball.png"); // then the first in name order
    EXPECT_EQ(path, ResolvePathNoCase("data/images/ball.png"));
    ASSERT_TRUE(listing.Find("Ball.JPG", &path));
    EXPECT_EQ(path, "Data/Images/BALL.jpg");
    EXPECT_FALSE(listing.Find("ball.gif", &path));
    EXPECT_FALSE(FolderListing("data/sounds").Find("ball.png", &path));
    ASSERT_TRUE(FolderListing("").Find("DATA", &path));
    EXPECT_EQ(path, "Data");
}

TEST(FolderListing, SharedListingsSeeEveryChangeOnTheirPath)
{
    fs::path dir = ScratchFolder();
    WriteFile(dir / "Data/Images/old.png", "o");
    CurrentFolder inside(dir);
    std::string path;

    // Folders changed a moment ago are listed afresh each time.
    EXPECT_NE(FolderListing::Of("data/images"), FolderListing::Of("data/images"));

    Age({dir, dir / "Data", dir / "Data/Images"});
    std::shared_ptr<const FolderListing> first = FolderListing::Of("data/images");
    EXPECT_EQ(FolderListing::Of("data/images"), first);
    EXPECT_FALSE(first->Find("new.png", &path));

    // A file added to the folder itself...
    WriteFile(dir / "Data/Images/New.png", "n");
    ASSERT_TRUE(FolderListing::Of("data/images")->Find("new.png", &path));
    EXPECT_EQ(path, "Data/Images/New.png");

    // ...and a folder above it that now resolves elsewhere.
    Age({dir, dir / "Data", dir / "Data/Images"});
    ASSERT_TRUE(FolderListing::Of("data/images")->Find("old.png", &path));
    fs::rename(dir / "Data", dir / "Old");
    WriteFile(dir / "DATA/images/old.png", "o");
    ASSERT_TRUE(FolderListing::Of("data/images")->Find("old.png", &path));
    EXPECT_EQ(path, "DATA/images/old.png");

    // A folder that is not there is looked for again once it appears.
    Age({dir, dir / "DATA", dir / "DATA/images", dir / "Old"});
    EXPECT_FALSE(FolderListing::Of("sounds/music")->Find("a.ogg", &path));
    EXPECT_FALSE(FolderListing::Of("sounds/music")->Find("a.ogg", &path));
    WriteFile(dir / "Sounds/Music/A.ogg", "a");
    EXPECT_TRUE(FolderListing::Of("sounds/music")->Find("a.ogg", &path));
}

} // namespace
} // namespace Brio
