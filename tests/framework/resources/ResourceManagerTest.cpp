// The resource manager on the fixture manifest: what the records say, every error text
// with its position, group loading and release, and the loading thread racing
// on-demand lookups.
#include "framework/resources/ResourceManager.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/ImageFont.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <atomic>
#include <fstream>
#include <thread>

namespace Brio {
namespace {

class TestResources : public ResourceManager
{
public:
    using ResourceManager::ResourceManager;

    template <class Record> Record* Find(ResMap& map, const std::string& id)
    {
        auto it = map.find(id);
        return it == map.end() ? nullptr : static_cast<Record*>(it->second.get());
    }
    ImageRes* Image(const std::string& id) { return Find<ImageRes>(mImageMap, id); }
    SoundRes* Sound(const std::string& id) { return Find<SoundRes>(mSoundMap, id); }
    FontRes* FontRecord(const std::string& id) { return Find<FontRes>(mFontMap, id); }
    std::vector<std::string> GroupIds(const std::string& group)
    {
        std::vector<std::string> ids;
        for (BaseRes* res : mResGroupMap[group])
            ids.push_back(res->mId);
        return ids;
    }
};

std::string WriteManifest(const std::string& name, const std::string& text)
{
    // Each test program has its own folder (the shared test main makes it), so
    // programs run in parallel never overwrite each other's files.
    std::string path = std::string(std::getenv("BRIO_TEST_ROOT")) + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

uint32_t AlphaAt(Image* image, int x, int y) { return image->GetBits()[y * image->GetWidth() + x] >> 24; }

class ResourceManagerTest : public ::testing::Test
{
protected:
    BrioAppBase app;
    TestResources resources{&app};
};

TEST_F(ResourceManagerTest, FixtureRecordsTakeDefaultsPrefixesAndAnimations)
{
    ASSERT_TRUE(resources.ParseResourceManifest("fixtures/manifest.xml")) << resources.GetErrorText();

    ASSERT_NE(resources.Image("PLAIN"), nullptr);
    EXPECT_EQ(resources.Image("PLAIN")->mPath, "fixtures/picture.png");
    // No id: the file name of the stored, lower-cased path, after the prefix.
    ASSERT_NE(resources.Image("IMAGE_picture"), nullptr);
    EXPECT_EQ(resources.Image("IMAGE_picture")->mVariant, "derived");
    EXPECT_EQ(resources.Image("IMAGE_ALPHA")->mAlphaImage, "fixtures/picture_alpha.png");

    const AnimInfo& grid = resources.Image("IMAGE_GRID")->mAnimInfo;
    EXPECT_EQ(grid.mAnimType, AnimInfo::AnimType_PingPong);
    EXPECT_EQ(grid.mFrameMap, (std::vector<int>{0, 1})); // pingpong replaces the given map
    EXPECT_FALSE(resources.Image("IMAGE_GRID")->mPalletize);
    const AnimInfo& strip = resources.Image("IMAGE_STRIP")->mAnimInfo;
    EXPECT_EQ(strip.mPerFrameDelay, (std::vector<int>{50, 1, 1, 30}));
    EXPECT_EQ(strip.mTotalAnimTime, 82);
    const AnimInfo& mapped = resources.Image("IMAGE_MAPPED")->mAnimInfo;
    EXPECT_EQ(mapped.mFrameMap, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(mapped.mNumCels, 3);
    EXPECT_EQ(mapped.mPerFrameDelay, (std::vector<int>{5, 4, 7}));
    EXPECT_TRUE(resources.Image("IMAGE_MAPPED")->mNoLoad);
    EXPECT_TRUE(resources.Image("IMAGE_BY_PROGRAM")->mFromProgram);
    EXPECT_EQ(resources.GetResourcePath("PLAIN"), "fixtures/picture.png");
    EXPECT_EQ(resources.GetResourcePath("SOUND_BELL"), resources.Sound("SOUND_BELL")->mPath);
    EXPECT_EQ(resources.GetResourcePath("NO_SUCH_ID"), "");

    EXPECT_DOUBLE_EQ(resources.Sound("SOUND_BELL")->mVolume, 0.5);
    EXPECT_EQ(resources.Sound("SOUND_BELL")->mPanning, -20);
    EXPECT_EQ(resources.FontRecord("FONT_COPY")->mPath, "!ref:font_main");
    ResourceManager::FontRes* system = resources.FontRecord("FONT_SYSTEM");
    EXPECT_TRUE(system->mSysFont);
    EXPECT_EQ(system->mPath, "dejavu sans");
    EXPECT_EQ(system->mSize, 12);
    EXPECT_TRUE(system->mShadow);
    EXPECT_FALSE(system->mBold);

    // The repeated ALPHA entry (same path) joined no list.
    EXPECT_EQ(resources.GroupIds("First"),
        (std::vector<std::string>{"PLAIN", "IMAGE_picture", "IMAGE_ALPHA", "IMAGE_GRID", "IMAGE_STRIP",
            "IMAGE_MAPPED", "IMAGE_BY_PROGRAM", "SOUND_BELL", "FONT_MAIN", "FONT_COPY", "FONT_SYSTEM"}));
    EXPECT_EQ(resources.GetNumResources("First"), 10);
    EXPECT_EQ(resources.GetNumResources(""), 13);
}

TEST_F(ResourceManagerTest, EveryFailureNamesWhatWasWrongWithLineAndFile)
{
    struct Case
    {
        std::string body;
        const char* error; // before the position
        int line;
    } cases[] = {
        {"", "Expecting ResourceManifest tag", 1},
        {"<Manifest><Resources id=\"A\"/></Manifest>", "Expecting ResourceManifest tag", 1},
        {"<ResourceManifest>\n<resources id=\"A\"/>", "Invalid Section 'resources'", 2},
        {"<ResourceManifest>\nhello\n<Resources id=\"A\"/>", "Element Not Expected 'hello'", 3},
        {"<ResourceManifest><Resources/>", "No id specified.", 1},
        {"<ResourceManifest><Resources id=\"A\">\n<Picture path=\"x\"/>", "Invalid Section 'Picture'", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image path=\"x\"><Image path=\"y\"/></Image>",
            "Unexpected element found.", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image id=\"X\"/>", "No path specified.", 2},
        {"<ResourceManifest><Resources id=\"A\"><Image id=\"X\" path=\"a\"/>\n<Image id=\"X\" path=\"b\"/>",
            "Resource already defined: id=X", 2},
        {"<ResourceManifest><Resources id=\"A\"><Image id=\"\" path=\"a\"/>\n<Image id=\"\" path=\"b\"/>",
            "Resource already defined.", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image path=\"a\" anim=\"bounce\"/>", "Invalid animation type.", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image path=\"rows0\" rows=\"0\"/>",
            "Invalid cel grid (rows 0, cols 1): id=rows0", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image path=\"cols2\" cols=\"-2\"/>",
            "Invalid cel grid (rows 1, cols -2): id=cols2", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image path=\"big\" rows=\"1025\" anim=\"pingpong\"/>",
            "Cel grid too large (rows 1025, cols 1; at most 1024 each): id=big", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image path=\"huge\" cols=\"99999999999\" anim=\"loop\"/>",
            "Cel grid too large (rows 1, cols 2147483647; at most 1024 each): id=huge", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Font path=\"!sys:Serif\"/>", "SysFont needs point size", 2},
        {"<ResourceManifest><Resources id=\"A\">\n</Image>", "End 'Image' Doesn't Match Start 'Resources'", 2},
        {"<ResourceManifest>\n<Resources id=\"A\">\x02", "Illegal Character", 2},
        // Every path from a manifest stays inside the data folder.
        {"<ResourceManifest><Resources id=\"A\">\n<Image path=\"..\\..\\etc\\x.png\"/>",
            "Path outside the data folder: ..\\..\\etc\\x.png", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image id=\"P\" path=\"/usr/share/x.png\"/>",
            "Path outside the data folder: /usr/share/x.png", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image id=\"P\" path=\"C:x.png\"/>",
            "Path outside the data folder: C:x.png", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image id=\"P\" path=\"images\\..\"/>",
            "Path outside the data folder: images\\..", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<SetDefaults path=\"../..\"/>",
            "Default path outside the data folder: ../..", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image id=\"P\" path=\"p\" alphaimage=\"../a\"/>",
            "AlphaImage outside the data folder: id=P", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Image id=\"Q\" path=\"q\" alphagrid=\"../a\"/>",
            "AlphaGrid outside the data folder: id=Q", 2},
        {"<ResourceManifest><Resources id=\"A\">\n<Font id=\"F\" path=\"f.txt\" image=\"C:/f.png\"/>",
            "Font image outside the data folder: id=F", 2},
    };
    for (const Case& c : cases) {
        std::string file = WriteManifest("bad.xml", c.body);
        EXPECT_FALSE(resources.ParseResourceManifest(file));
        std::string expected = std::string(c.error) + " on Line " + std::to_string(c.line) + " in File '" + file + "'";
        EXPECT_EQ(resources.GetErrorText(), expected) << c.body;
    }
    EXPECT_FALSE(resources.ParseResourceManifest("fixtures/none.xml"));
    EXPECT_EQ(resources.GetErrorText(), "Resource file not found: fixtures/none.xml");
}

TEST_F(ResourceManagerTest, CountsBeyondTheirBoundsAreRefusedBeforeAnythingIsFilled)
{
    auto list = [](int entries) {
        std::string text = "1";
        for (int i = 1; i < entries; ++i)
            text += ",1";
        return text;
    };
    // At the bounds everything is taken; a pingpong over 1024 cels maps 2046 frames.
    std::string edge = WriteManifest("edge.xml",
        "<ResourceManifest><Resources id=\"A\"><Image id=\"WIDE\" path=\"w\" cols=\"1024\" rows=\"1024\" "
        "anim=\"pingpong\"/><Image id=\"LONG\" path=\"l\" anim=\"loop\" framemap=\"" + list(4096) +
        "\" perframedelay=\"" + list(4096) + "\"/></Resources></ResourceManifest>");
    ASSERT_TRUE(resources.ParseResourceManifest(edge)) << resources.GetErrorText();
    EXPECT_EQ(resources.Image("WIDE")->mAnimInfo.mFrameMap.size(), 2046u);
    EXPECT_EQ(resources.Image("LONG")->mAnimInfo.mNumCels, 4096);

    for (std::string name : {"framemap", "perframedelay"}) {
        std::string file = WriteManifest("long.xml", "<ResourceManifest><Resources id=\"B\">\n<Image id=\"" + name +
                                                         "\" path=\"x\" anim=\"once\" " + name + "=\"" + list(4097) +
                                                         "\"/></Resources></ResourceManifest>");
        EXPECT_FALSE(resources.ParseResourceManifest(file));
        EXPECT_EQ(resources.GetErrorText(), "Frame list too long (" + name + "; at most 4096 entries): id=" + name +
                                                " on Line 2 in File '" + file + "'");
        // The entry stays declared, without an animation.
        ASSERT_NE(resources.Image(name), nullptr);
        EXPECT_EQ(resources.Image(name)->mAnimInfo.mAnimType, AnimInfo::AnimType_None);
        EXPECT_TRUE(resources.Image(name)->mAnimInfo.mFrameMap.empty());
    }

    // A refused grid leaves a 1-by-1 record behind, never the value asked for.
    std::string huge = WriteManifest("huge.xml",
        "<ResourceManifest><Resources id=\"C\"><Image id=\"H\" path=\"h\" rows=\"2000000000\" cols=\"3\" "
        "anim=\"pingpong\"/></Resources></ResourceManifest>");
    EXPECT_FALSE(resources.ParseResourceManifest(huge));
    EXPECT_EQ(resources.Image("H")->mRows, 1);
    EXPECT_EQ(resources.Image("H")->mCols, 3);
    EXPECT_TRUE(resources.Image("H")->mAnimInfo.mFrameMap.empty());
}

TEST_F(ResourceManagerTest, GroupsLoadReleaseAndReloadOnDemand)
{
    ASSERT_TRUE(resources.ParseResourceManifest("fixtures/manifest.xml"));
    ASSERT_TRUE(resources.LoadResources("First")) << resources.GetErrorText();
    EXPECT_TRUE(resources.IsGroupLoaded("First"));

    SharedImageRef alpha = resources.GetImageRef("IMAGE_ALPHA");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(AlphaAt(alpha.get(), 3, 1), 30u * 3 + 100);
    SharedImageRef grid = resources.GetImageRef("IMAGE_GRID");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->mNumRows, 2);
    EXPECT_EQ(grid->mNumCols, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(AlphaAt(grid.get(), x, y), x % 2 ? 200u : 40u);
    ASSERT_TRUE(grid->mAnimInfo);
    EXPECT_EQ(grid->mAnimInfo->mAnimType, AnimInfo::AnimType_PingPong);
    // A wide id is narrowed as every wide text is: up to its first NUL, and to nothing
    // when a character does not fit in a byte; a long id is looked up all the same.
    const struct {
        std::wstring id;
        bool found;
    } wide[] = {{L"IMAGE_ALPHA", true}, {std::wstring(L"IMAGE_ALPHA\0GRID", 16), true},
        {L"IMAGE_ALPHA\u0101", false}, {L"IMAGE_ALPHA" + std::wstring(300, L'X'), false}};
    for (const auto& c : wide)
        EXPECT_EQ(resources.GetImageResourceW(c.id), c.found ? alpha : SharedImageRef()) << c.id.size();
    // Passed over by the group load, loaded on first lookup; "!program" never.
    EXPECT_FALSE(resources.GetImageRef("IMAGE_MAPPED"));
    EXPECT_TRUE(resources.GetImageResource("IMAGE_MAPPED"));
    EXPECT_FALSE(resources.GetImageResource("IMAGE_BY_PROGRAM"));
    EXPECT_THROW(resources.GetSoundThrow("SOUND_BELL"), ResourceManagerException);
    EXPECT_EQ(resources.GetErrorText(), "Sound resource not found: SOUND_BELL");
    resources.ResetError();

    // Fonts: an image font with its tags, a copy of it through "!ref:" (its id has
    // capitals), and a system font.
    auto* main = dynamic_cast<ImageFont*>(resources.GetFont("FONT_MAIN"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->HasTag("SHADOW"));
    EXPECT_TRUE(main->HasTag("BOLD"));
    EXPECT_NE(dynamic_cast<ImageFont*>(resources.GetFont("FONT_COPY")), nullptr);
    EXPECT_NE(resources.GetFont("FONT_SYSTEM"), nullptr);
    EXPECT_EQ(resources.GetFontThrow("FONT_MAIN"), main);

    resources.DeleteResources("First");
    EXPECT_FALSE(resources.IsGroupLoaded("First"));
    EXPECT_FALSE(resources.GetImageRef("IMAGE_ALPHA"));
    EXPECT_EQ(resources.GetFont("FONT_MAIN"), nullptr);
    // The group's list is gone, its records stay: loading the group finds nothing,
    // a lookup loads the one record again.
    EXPECT_TRUE(resources.LoadResources("First"));
    EXPECT_FALSE(resources.GetImageRef("IMAGE_GRID"));
    EXPECT_TRUE(resources.GetImageResource("IMAGE_GRID"));
    EXPECT_NE(resources.GetFontResource("FONT_MAIN"), nullptr);
}

TEST_F(ResourceManagerTest, AFontImageIsStoredNormalisedAndBuildsTheFont)
{
    // The widths file takes the default path, the image does not; both are stored in the
    // normalised form, which the case-blind data look-up still finds.
    const std::string file = WriteManifest("strip.xml", R"(<ResourceManifest><Resources id="Fonts">
        <SetDefaults path="Fixtures\"/>
        <Font id="STRIP" path="Strip_Widths.TXT" image="Fixtures\\Picture.PNG\"/>
        </Resources></ResourceManifest>)");
    ASSERT_TRUE(resources.ParseResourceManifest(file)) << resources.GetErrorText();
    EXPECT_EQ(resources.FontRecord("STRIP")->mPath, "fixtures/strip_widths.txt");
    EXPECT_EQ(resources.FontRecord("STRIP")->mImagePath, "fixtures/picture.png");
    auto* font = dynamic_cast<ImageFont*>(resources.GetFontResource("STRIP"));
    ASSERT_NE(font, nullptr) << resources.GetErrorText();
    EXPECT_EQ(font->StringWidth(L"ab"), 4);
}

TEST_F(ResourceManagerTest, AFailedAlphaLeavesNoSharedImageBehind)
{
    ASSERT_TRUE(resources.ParseResourceManifest("fixtures/manifest.xml"));
    resources.StartLoadResources("Second");
    EXPECT_FALSE(resources.LoadNextResource());
    EXPECT_TRUE(resources.HadError());
    EXPECT_EQ(resources.GetErrorText(), "Failed to load image: fixtures/missing_alpha.png");
    EXPECT_FALSE(resources.LoadNextResource()); // stopped until the error is reset
    EXPECT_FALSE(resources.LoadResources("Second"));

    // Later loads fail the same way rather than take the picture without its alpha.
    resources.ResetError();
    EXPECT_FALSE(resources.GetImageResource("IMAGE_BROKEN_ALPHA"));
    EXPECT_EQ(resources.GetErrorText(), "Failed to load image: fixtures/missing_alpha.png");
    SharedImageRef held;
    EXPECT_FALSE(app.SharedImages().Find("fixtures/picture", "broken", &held));
    resources.ResetError();
    EXPECT_FALSE(resources.GetImageResource("IMAGE_WRONG_ALPHA"));
    EXPECT_EQ(resources.GetErrorText(),
        "AlphaImage size mismatch between fixtures/picture and fixtures/small_alpha.png");
    EXPECT_FALSE(resources.GetImageResource("IMAGE_WRONG_ALPHA"));
}

// The pictures a group loads take their part of the picture budget while they are
// held: the one past it fails by name while the loading goes on to the end, and
// pictures let go give their part back.
TEST_F(ResourceManagerTest, PicturesPastTheBudgetFailByNameAndAReleasedGroupGivesItsShareBack)
{
    const std::string manifest = WriteManifest("budget.xml",
        "<ResourceManifest><Resources id=\"Pictures\"><SetDefaults path=\"fixtures\"/>"
        "<Image id=\"ONE\" path=\"picture\" variant=\"1\"/><Image id=\"TWO\" path=\"picture\" variant=\"2\"/>"
        "<Image id=\"THREE\" path=\"picture\" variant=\"3\"/></Resources></ResourceManifest>");
    ASSERT_TRUE(resources.ParseResourceManifest(manifest)) << resources.GetErrorText();
    const int64_t base = ImageLib::PictureBytesHeld(), bytes = 4 * 2 * 4; // fixtures/picture.png is 4x2
    struct Restore
    {
        int64_t budget;
        ~Restore() { ImageLib::SetPictureBudget(budget); }
    } restore{ImageLib::SetPictureBudget(base + 2 * bytes + bytes / 2)};

    std::vector<std::string> errors;
    auto loadGroup = [&] {
        resources.StartLoadResources("Pictures");
        for (;;) {
            if (resources.LoadNextResource())
                continue;
            if (!resources.HadError())
                break;
            errors.push_back(resources.GetErrorText());
            resources.ResetError();
        }
    };
    loadGroup();
    EXPECT_EQ(errors, std::vector<std::string>{"Failed to load image: fixtures/picture"});
    EXPECT_TRUE(resources.GetImageRef("ONE"));
    EXPECT_TRUE(resources.GetImageRef("TWO"));
    EXPECT_FALSE(resources.GetImageRef("THREE"));
    EXPECT_EQ(ImageLib::PictureBytesHeld(), base + 2 * bytes);

    // The application's map of shared pictures holds them past their group, and the
    // refused one as a failed entry, until its entries are removed.
    resources.DeleteResources("Pictures");
    EXPECT_EQ(ImageLib::PictureBytesHeld(), base + 2 * bytes);
    app.SharedImages().Clear();
    EXPECT_EQ(ImageLib::PictureBytesHeld(), base);
    ImageLib::SetPictureBudget(base + 3 * bytes);
    EXPECT_TRUE(resources.GetImageResource("ONE"));
    EXPECT_TRUE(resources.GetImageResource("TWO"));
    EXPECT_TRUE(resources.GetImageResource("THREE"));
    EXPECT_EQ(ImageLib::PictureBytesHeld(), base + 3 * bytes);
}

TEST_F(ResourceManagerTest, ReplacedRecordsLeaveEveryGroupAndRedefinitionUpdatesInPlace)
{
    resources.SetReplaceDefinedResources(true);
    std::string first = WriteManifest("first.xml",
        "<ResourceManifest><Resources id=\"A\"><Image id=\"X\" path=\"fixtures/picture.png\"/>"
        "<Image id=\"Y\" path=\"fixtures/picture.png\" variant=\"y\"/></Resources></ResourceManifest>");
    std::string second = WriteManifest("second.xml",
        "<ResourceManifest><Resources id=\"B\"><Image id=\"X\" path=\"fixtures/picture\" variant=\"x\"/>"
        "</Resources></ResourceManifest>");
    ASSERT_TRUE(resources.ParseResourceManifest(first));
    ASSERT_TRUE(resources.LoadResources("A"));
    ASSERT_TRUE(resources.ParseResourceManifest(second)) << resources.GetErrorText();
    EXPECT_EQ(resources.GroupIds("A"), (std::vector<std::string>{"Y"}));
    EXPECT_EQ(resources.GroupIds("B"), (std::vector<std::string>{"X"}));
    EXPECT_EQ(resources.Image("X")->mPath, "fixtures/picture");
    EXPECT_FALSE(resources.GetImageRef("X")); // the new record is not loaded yet

    // A reparse takes the new path into the record that holds the id, and earlier
    // failures of the same parse stay reported.
    resources.SetReplaceDefinedResources(false);
    std::string third = WriteManifest("third.xml",
        "<ResourceManifest><Resources id=\"B\"><Image id=\"X\" path=\"other\" rows=\"2\"/></Resources>"
        "<Resources id=\"C\"><Image id=\"Z\"/></Resources></ResourceManifest>");
    ResourceManager::ImageRes* before = resources.Image("X");
    EXPECT_FALSE(resources.ReparseResourceManifest(third));
    EXPECT_EQ(resources.Image("X"), before);
    EXPECT_EQ(before->mPath, "other");
    EXPECT_EQ(before->mRows, 2);
    EXPECT_EQ(resources.GetErrorText().rfind("No path specified.", 0), 0u);
}

TEST_F(ResourceManagerTest, LoadingThreadAndOnDemandLookupsDoNotRace)
{
    std::string text = "<ResourceManifest><Resources id=\"Many\">";
    const int count = 60;
    for (int i = 0; i < count; ++i)
        text += "<Image id=\"I" + std::to_string(i) + "\" path=\"fixtures/picture.png\" variant=\"v" +
                std::to_string(i) + "\" alphaimage=\"fixtures/picture_alpha.png\"/>";
    text += "</Resources></ResourceManifest>";
    ASSERT_TRUE(resources.ParseResourceManifest(WriteManifest("many.xml", text)));
    std::string extra = WriteManifest("extra.xml",
        "<ResourceManifest><Resources id=\"Many\"><Image id=\"LATE\" path=\"fixtures/picture.png\" variant=\"late\"/>"
        "</Resources></ResourceManifest>");

    std::atomic<int> loaded{0};
    std::thread loader([&] {
        resources.StartLoadResources("Many");
        while (resources.LoadNextResource())
            ++loaded;
    });
    int onDemand = 0;
    for (int round = 0; round < 3; ++round)
        for (int i = count - 1; i >= 0; --i)
            if (resources.GetImageResource("I" + std::to_string(i)))
                ++onDemand;
    // A manifest read in the middle adds to the group without moving the loader.
    EXPECT_TRUE(resources.ParseResourceManifest(extra));
    loader.join();

    EXPECT_FALSE(resources.HadError()) << resources.GetErrorText();
    EXPECT_EQ(onDemand, 3 * count);
    EXPECT_LE(loaded.load(), count + 1);
    for (int i = 0; i < count; ++i) {
        SharedImageRef image = resources.GetImageRef("I" + std::to_string(i));
        ASSERT_TRUE(image);
        SharedImageRef shared;
        ASSERT_TRUE(app.SharedImages().Find("fixtures/picture.png", "v" + std::to_string(i), &shared));
        EXPECT_EQ(shared, image); // one picture per key, with its alpha applied once
        EXPECT_EQ(AlphaAt(image.get(), 1, 0), 30u);
    }
}

} // namespace
} // namespace Brio
