// Data names found through the data folder's index: any case, any separator, and never
// outside the data folder's real path, whatever links inside it say.
#include "framework/app/FileNames.h"
#include "framework/app/PakInterface.h"

#include "tests/framework/app/PakTestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace Brio {
namespace {

using testing_support::CurrentFolder;
using testing_support::DebugCapture;
using testing_support::ScratchFolder;
using testing_support::WriteFile;

// A data folder whose links lead in and out: a picture and a whole day's folder outside,
// and a picture and a folder that stay inside.
struct LinkedData
{
    fs::path root = ScratchFolder();
    fs::path data = root / "game";
    LinkedData()
    {
        WriteFile(data / "Data/Images/Ball.png", "ball");
        WriteFile(data / "Data/Days/Day1/level.xml", "<Level/>");
        WriteFile(root / "outside/secret.png", "secret");
        WriteFile(root / "outside/day/level.xml", "<Evil/>");
        fs::create_symlink(root / "outside/secret.png", data / "Data/Images/escape.png");
        fs::create_directory_symlink(root / "outside/day", data / "Data/Days/Day2");
        fs::create_symlink("../Images/Ball.png", data / "Data/Days/ball.png");
        fs::create_directory_symlink("Day1", data / "Data/Days/Today");
        fs::create_directory_symlink(data, root / "alias"); // the data folder itself by a link
    }
};

TEST(DataFiles, NamesInAnyCaseAndSeparatorFindTheFileInsideTheDataFolder)
{
    LinkedData fixture;
    CurrentFolder inside(fixture.root / "alias");
    const std::string real = platform::RealPath(fixture.data.string());
    std::string path;
    EXPECT_EQ(FindDataPath("data\\IMAGES\\ball.PNG", &path), DataLookup::Found);
    EXPECT_EQ(path, real + "/Data/Images/Ball.png");
    EXPECT_EQ(FindDataPath("./Data/Days/../Images/Ball.png", &path), DataLookup::Found);
    EXPECT_EQ(FindDataPath(real + "/DATA/images/ball.png", &path), DataLookup::Found) << "absolute, inside";
    EXPECT_EQ(FindDataPath("Data/days/BALL.png", &path), DataLookup::Found) << "a link that stays inside";
    EXPECT_EQ(path, real + "/Data/Images/Ball.png");
    EXPECT_EQ(FindDataPath("Data/Days/today/level.XML", &path), DataLookup::Found);
    EXPECT_EQ(path, real + "/Data/Days/Day1/level.xml");
    EXPECT_EQ(FindDataPath("Data/Images/none.png", &path), DataLookup::Missing);
    EXPECT_EQ(FindDataPath("Data/Images/Ball.png/x", &path), DataLookup::Missing) << "a file is no folder";
    EXPECT_EQ(FindDataPath((fixture.root / "outside/secret.png").string(), &path), DataLookup::NotData);

    // A file made after its folder was indexed is found by its exact name.
    WriteFile(fixture.data / "Data/Images/Later.png", "later");
    std::string bytes;
    EXPECT_TRUE(PakReadFile("Data/Images/Later.png", 100, &bytes));
    EXPECT_EQ(bytes, "later");
}

TEST(DataFiles, LinksOutOfTheDataFolderAreRefusedWithTheFileNamed)
{
    LinkedData fixture;
    CurrentFolder inside(fixture.data);
    ASSERT_EQ(GetPakInterface(), nullptr);
    DebugCapture log;

    struct Case
    {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"Data/Images/escape.png", "leads outside the data folder through the link \"Data/Images/escape.png\""},
        {"data/days/day2/level.xml", "leads outside the data folder through the link \"Data/Days/Day2\""},
        {"../outside/secret.png", "lies outside the data folder"},
    };
    for (const Case& c : cases) {
        std::string bytes, error;
        EXPECT_FALSE(PakReadFile(c.name, 100, &bytes, &error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(PakFOpen(c.name, "rb"), nullptr) << c.name;
        EXPECT_NE(log.Text().find("Cannot read \"" + std::string(c.name) + "\": it " + c.reason), std::string::npos)
            << log.Text();
    }

    // Listings leave out what lies outside, and a folder reached by such a link is empty.
    std::vector<std::string> found;
    PakFindFileData data;
    PakFindHandle find = PakFindFirstFile("Data/Days/*", &data);
    ASSERT_NE(find, kPakInvalidFindHandle);
    do
        found.push_back(data.fileName + ((data.attributes & kPakAttributeDirectory) ? "/" : ""));
    while (PakFindNextFile(find, &data));
    PakFindClose(find);
    EXPECT_EQ(found, (std::vector<std::string>{"Day1/", "Today/", "ball.png"}));
    EXPECT_EQ(PakFindFirstFile("Data/Days/Day2/*", &data), kPakInvalidFindHandle);

    // An archive is confined as any other data file.
    PakInterface pak;
    fs::create_symlink(fixture.root / "outside/secret.png", fixture.data / "main.pak");
    EXPECT_FALSE(pak.AddPakFile("main.pak"));
    EXPECT_NE(log.Text().find("Cannot read the pak archive \"main.pak\": it leads outside"), std::string::npos);
}

} // namespace
} // namespace Brio
