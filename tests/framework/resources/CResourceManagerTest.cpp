// The game's resource manager: sound descriptions handed to the sound manager and taken
// back, "!load:" font files registered for the process, groups forgotten on deletion,
// images the application already holds, and loading that stops at a failure.
#include "framework/resources/CResourceManager.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/resources/CSoundManager.h"
#include "framework/resources/MusicInterface.h"
#include "platform/gdifont/SystemFont.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Brio {
namespace {

// Every channel loads and plays, so an alias that is known can be played.
class AcceptingInterface : public MusicInterface
{
public:
    bool LoadMusic(int, const std::string&, int) override { return true; }
    bool IsPlaying(int) override { return true; }
};

class TestResources : public CResourceManager
{
public:
    using CResourceManager::CResourceManager;
    using CResourceManager::mFontMap;
    using CResourceManager::mImageMap;
    using CResourceManager::mSoundMap;
};

std::string TestRoot() { return std::getenv("BRIO_TEST_ROOT"); }

std::string WriteFile(const std::string& name, const std::string& text)
{
    std::string path = TestRoot() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string Manifest(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + body + "\n</ResourceManifest>\n";
}

class CResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { sounds.SetMusicInterface(&music); }
    void TearDown() override { sounds.SetMusicInterface(nullptr); }

    AcceptingInterface music;
    CSoundManager sounds; // outlives the resource managers, which give their sounds back
    BrioAppBase app;
};

TEST_F(CResourceManagerTest, GroupHandsOverSoundsAndRegistersFontFilesUntilDeleted)
{
    const std::string installed = platform::ResolveFontFile(platform::FontRequest{"DejaVu Sans", 12});
    ASSERT_FALSE(installed.empty());
    // Manifest paths lie inside the data folder, the working one: here the test's own
    // folder, holding a copy of the fixtures (a link out of the data folder is refused).
    const std::filesystem::path sources = std::filesystem::current_path();
    std::filesystem::current_path(TestRoot());
    std::error_code ignored;
    std::filesystem::copy(sources / "fixtures", "fixtures",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ignored);
    const std::string fontFolder = "loadfonts";
    std::filesystem::create_directories(fontFolder);
    const std::string copy = fontFolder + "/gamefont.ttf";
    std::filesystem::copy_file(installed, copy, std::filesystem::copy_options::overwrite_existing);
    auto sameFile = [](const std::string& a, const std::string& b) {
        std::error_code error;
        return std::filesystem::equivalent(a, b, error);
    };

    const std::string manifest = WriteFile("game.xml", Manifest(R"(
  <Resources id="Start">
    <SetDefaults path="fixtures" idprefix=""/>
    <Sound id="SOUND_LIST" path="game_sounds.xml" volume="0.5" pan="10"/>
    <SetDefaults path=")" + fontFolder + R"(" idprefix="FONT_"/>
    <Font id="FILE" path="!load:GameFont.ttf"/>
    <Font id="FILE_AGAIN" path="!load:gamefont.ttf"/>
    <Font id="FACE" path="!sys:DejaVu Sans" size="14"/>
  </Resources>)"));

    {
        TestResources resources(&app);
        EXPECT_EQ(CResourceManager::gResourceManager, &resources);
        ASSERT_TRUE(resources.ParseResourceManifest(manifest)) << resources.GetErrorText();
        // Registered while parsing, once per entry, and found before the installed face.
        ASSERT_EQ(resources.RegisteredFontFiles().size(), 2u);
        for (const std::string& registered : resources.RegisteredFontFiles())
            EXPECT_TRUE(sameFile(registered, copy)) << registered;
        EXPECT_TRUE(sameFile(platform::ResolveFontFile(platform::FontRequest{"DejaVu Sans", 12}), copy));

        EXPECT_FALSE(sounds.HasSound("SOUND_FIXTURE_BELL"));
        ASSERT_TRUE(resources.LoadResources("Start")) << resources.GetErrorText();
        EXPECT_TRUE(resources.IsGroupLoaded("Start"));
        EXPECT_GE(sounds.PlaySound("SOUND_FIXTURE_BELL", false), 0);
        EXPECT_GE(sounds.PlaySound("MUSIC_FIXTURE", false), 0);
        EXPECT_EQ(resources.GetSoundThrow("SOUND_LIST"), 1);
        // A "!load:" entry makes no font; a system font of its face does.
        EXPECT_EQ(resources.GetFontResource("FONT_FILE"), nullptr);
        EXPECT_NE(resources.GetFontResource("FONT_FACE"), nullptr);

        resources.DeleteResources("Start");
        EXPECT_FALSE(sounds.HasSound("SOUND_FIXTURE_BELL"));
        EXPECT_FALSE(sounds.HasSound("MUSIC_FIXTURE"));
        EXPECT_EQ(resources.GetNumResources("Start"), 0);
        EXPECT_FALSE(resources.IsGroupLoaded("Start"));
        // Deleting the group leaves the registrations; the ids are free to be defined anew.
        EXPECT_TRUE(sameFile(platform::ResolveFontFile(platform::FontRequest{"DejaVu Sans", 12}), copy));
        ASSERT_TRUE(resources.ParseResourceManifest(manifest)) << resources.GetErrorText();
        EXPECT_EQ(resources.GetNumResources("Start"), 4);
        ASSERT_TRUE(resources.LoadResources("Start"));
        EXPECT_TRUE(sounds.HasSound("SOUND_FIXTURE_BELL"));
    }
    EXPECT_EQ(CResourceManager::gResourceManager, nullptr);
    // The manager took its sounds back and removed every registration it made.
    EXPECT_FALSE(sounds.HasSound("SOUND_FIXTURE_BELL"));
    EXPECT_EQ(platform::ResolveFontFile(platform::FontRequest{"DejaVu Sans", 12}), installed);
}

TEST_F(CResourceManagerTest, FontFileThatCannotBeReadStopsTheSection)
{
    TestResources resources(&app);
    const std::string manifest = WriteFile("nofont.xml", Manifest(R"(
  <Resources id="Start">
    <SetDefaults path="fixtures" idprefix=""/>
    <Font id="GONE" path="!load:no_such_font.ttf"/>
    <Sound id="SOUND_LIST" path="game_sounds.xml"/>
  </Resources>)"));
    resources.ParseResourceManifest(manifest);
    EXPECT_TRUE(resources.RegisteredFontFiles().empty());
    EXPECT_TRUE(resources.MemoryFonts().empty());
    EXPECT_EQ(resources.mSoundMap.count("SOUND_LIST"), 0u);
    EXPECT_EQ(resources.mFontMap.count("GONE"), 1u);

    // A font file named outside the default folder is refused with a message.
    TestResources confined(&app);
    for (const char* name : {"../fonts/evil.ttf", "/usr/share/fonts/evil.ttf"}) {
        confined.ParseResourceManifest(WriteFile("outside.xml", Manifest(std::string(R"(
  <Resources id="Start"><SetDefaults path="fixtures"/><Font id="OUT" path="!load:)") + name + R"("/></Resources>)")));
        EXPECT_NE(confined.GetErrorText().find("Font file outside its folder: "), std::string::npos) << name;
    }
    EXPECT_TRUE(confined.RegisteredFontFiles().empty());
}

TEST_F(CResourceManagerTest, MissingSoundFileIsReportedAndTheGroupGoesOn)
{
    TestResources resources(&app);
    const std::string manifest = WriteFile("nosound.xml", Manifest(R"(
  <Resources id="Start">
    <SetDefaults path="fixtures" idprefix=""/>
    <Sound id="SOUND_GONE" path="no_such_sounds.xml"/>
    <Sound id="SOUND_LIST" path="game_sounds.xml"/>
  </Resources>)"));
    ASSERT_TRUE(resources.ParseResourceManifest(manifest));
    std::string log;
    platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
    bool loaded = resources.LoadResources("Start");
    platform::SetDebugSink(previous);
    EXPECT_TRUE(loaded);
    EXPECT_NE(log.find("Failed to load sound: fixtures/no_such_sounds.xml (id=SOUND_GONE)"), std::string::npos) << log;
    EXPECT_TRUE(sounds.HasSound("SOUND_FIXTURE_BELL"));
}

TEST_F(CResourceManagerTest, AnIdFindsItsRecordWhileItLivesAndNothingOnceItIsGone)
{
    // Records are added, replaced by a new definition, erased with their group and
    // defined again: after each, a look-up by id answers what a walk in id order holds.
    TestResources resources(&app);
    resources.SetReplaceDefinedResources(true);
    auto parse = [&](const std::string& name, const std::string& group, const std::string& images) {
        ASSERT_TRUE(resources.ParseResourceManifest(
            WriteFile(name, Manifest("<Resources id=\"" + group + "\">" + images + "</Resources>"))))
            << resources.GetErrorText();
    };
    auto agrees = [&](const std::vector<std::pair<std::string, std::string>>& expected) {
        std::vector<std::pair<std::string, std::string>> walked;
        for (auto& entry : resources.mImageMap) {
            walked.emplace_back(entry.first, entry.second->mPath);
            EXPECT_EQ(resources.mImageMap.find(entry.first)->second.get(), entry.second.get()) << entry.first;
        }
        EXPECT_EQ(walked, expected);
        for (const char* id : {"W", "X", "Y", "Z"}) {
            const bool listed = std::any_of(expected.begin(), expected.end(), [&](const auto& e) { return e.first == id; });
            EXPECT_EQ(resources.mImageMap.count(id), listed ? 1u : 0u) << id;
            EXPECT_EQ(resources.GetImagePath(id).empty(), !listed) << id;
        }
    };
    parse("index_a.xml", "A", R"(<Image id="Z" path="z.png"/><Image id="X" path="x.png"/><Image id="Y" path="y.png"/>)");
    agrees({{"X", "x.png"}, {"Y", "y.png"}, {"Z", "z.png"}});
    parse("index_b.xml", "B", R"(<Image id="Y" path="y2.png"/><Image id="W" path="w.png"/>)");
    agrees({{"W", "w.png"}, {"X", "x.png"}, {"Y", "y2.png"}, {"Z", "z.png"}});
    resources.DeleteResources("A");
    agrees({{"W", "w.png"}, {"Y", "y2.png"}});
    parse("index_a2.xml", "A", R"(<Image id="X" path="x3.png"/>)");
    agrees({{"W", "w.png"}, {"X", "x3.png"}, {"Y", "y2.png"}});
    resources.DeleteResources("");
    agrees({});
}

TEST_F(CResourceManagerTest, ReleasingGivesBackOnlyWhatWasHandedOver)
{
    const std::string body = R"(
  <Resources id="Start">
    <SetDefaults path="fixtures" idprefix=""/>
    <Sound id="SOUND_LIST" path="%s"/>
  </Resources>)";
    auto manifest = [&](const char* file) {
        std::string text = body;
        text.replace(text.find("%s"), 2, file);
        return WriteFile(std::string("redefine_") + file, Manifest(text));
    };
    TestResources resources(&app);
    ASSERT_TRUE(resources.ParseResourceManifest(manifest("game_sounds.xml")));
    ASSERT_TRUE(resources.LoadResources("Start"));

    // Records stay after DeleteGroupResources and load again; an empty name does nothing.
    resources.DeleteGroupResources("");
    EXPECT_TRUE(sounds.HasSound("SOUND_FIXTURE_BELL"));
    resources.DeleteGroupResources("Start");
    EXPECT_FALSE(sounds.HasSound("SOUND_FIXTURE_BELL"));
    EXPECT_EQ(resources.GetNumResources("Start"), 1);
    ASSERT_TRUE(resources.LoadResources("Start"));
    EXPECT_TRUE(sounds.HasSound("SOUND_FIXTURE_BELL"));

    // A redefinition to another file first takes back what the old file handed over.
    ASSERT_TRUE(resources.ReparseResourceManifest(manifest("game_sounds_other.xml"))) << resources.GetErrorText();
    EXPECT_FALSE(sounds.HasSound("SOUND_FIXTURE_BELL"));
    ASSERT_TRUE(resources.LoadResources("Start"));
    EXPECT_TRUE(sounds.HasSound("SOUND_FIXTURE_OTHER"));
    resources.DeleteResources("Start");
    EXPECT_FALSE(sounds.HasSound("SOUND_FIXTURE_OTHER"));
}

TEST_F(CResourceManagerTest, AFontRedefinitionReleasesTheOldFontHereButNotInTheFrameworkManager)
{
    auto manifest = [&](const char* face) {
        return WriteFile(std::string("font_") + face + ".xml",
            Manifest(std::string("<Resources id=\"Start\"><Font id=\"FONT_TEXT\" path=\"!sys:") + face +
                     "\" size=\"12\" bold=\"1\"/></Resources>"));
    };
    TestResources game(&app);
    ResourceManager framework(&app);
    for (ResourceManager* resources : {static_cast<ResourceManager*>(&game), &framework}) {
        ASSERT_TRUE(resources->ParseResourceManifest(manifest("serif")));
        ASSERT_NE(resources->GetFontResource("FONT_TEXT"), nullptr) << resources->GetErrorText();
        ASSERT_TRUE(resources->ReparseResourceManifest(manifest("sans"))) << resources->GetErrorText();
    }
    auto* record = static_cast<ResourceManager::FontRes*>(game.mFontMap.at("FONT_TEXT").get());
    EXPECT_EQ(record->mPath, "sans");
    EXPECT_TRUE(record->mBold);
    EXPECT_EQ(game.GetFont("FONT_TEXT"), nullptr);
    // The framework's manager keeps the loaded font until the record is released.
    EXPECT_NE(framework.GetFont("FONT_TEXT"), nullptr);
    ASSERT_NE(game.GetFontResource("FONT_TEXT"), nullptr);
}

TEST_F(CResourceManagerTest, SoundsLoadedWithoutTheSoundManagerAreNotTakenFromItLater)
{
    TestResources resources(&app);
    const std::string manifest = WriteFile("nomanager.xml", Manifest(R"(
  <Resources id="Start">
    <SetDefaults path="fixtures" idprefix=""/>
    <Sound id="SOUND_LIST" path="game_sounds.xml"/>
  </Resources>)"));
    ASSERT_TRUE(resources.ParseResourceManifest(manifest));
    CSoundManager::gSoundManager = nullptr;
    bool loaded = resources.LoadResources("Start");
    CSoundManager::gSoundManager = &sounds;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(resources.GetSoundThrow("SOUND_LIST"), 1); // loaded, without aliases
    EXPECT_FALSE(sounds.HasSound("SOUND_FIXTURE_BELL"));

    // The aliases the sound manager got from elsewhere stay when the record goes.
    ASSERT_TRUE(sounds.LoadSoundLists("fixtures/game_sounds.xml"));
    resources.DeleteResources("Start");
    EXPECT_TRUE(sounds.HasSound("SOUND_FIXTURE_BELL"));
}

TEST_F(CResourceManagerTest, HeldImagesAreTakenAsTheyAreAndAFailureEndsTheGroup)
{
    TestResources resources(&app);
    const std::string manifest = WriteFile("images.xml", Manifest(R"(
  <Resources id="Pictures">
    <SetDefaults path="fixtures" idprefix="IMAGE_"/>
    <Image id="HELD" path="picture.png" cols="4"/>
    <Image id="BY_PROGRAM" path="!program"/>
    <Image id="MISSING" path="no_such_picture"/>
    <Image id="AFTER" path="picture" variant="after"/>
  </Resources>)"));
    ASSERT_FALSE(resources.ParseResourceManifest("fixtures/no_such_manifest.xml"));
    ASSERT_TRUE(resources.ParseResourceManifest(manifest)) << resources.GetErrorText();

    bool created = false;
    SharedImageRef held = app.GetSharedImage("fixtures/picture.png", "", &created);
    ASSERT_TRUE(held && created);

    EXPECT_FALSE(resources.LoadResources("Pictures"));
    EXPECT_NE(resources.GetErrorText().find("Failed to load image: fixtures/no_such_picture"), std::string::npos);
    EXPECT_FALSE(resources.IsGroupLoaded("Pictures"));
    EXPECT_EQ(resources.GetImageRef("IMAGE_HELD"), held);
    EXPECT_EQ(held->mNumCols, 1); // the record's cels are not put on the held image
    EXPECT_EQ(resources.GetImageRef("IMAGE_AFTER"), nullptr);

    EXPECT_EQ(resources.GetGroupImagePaths("Pictures", true), (std::vector<std::string>{"fixtures/picture.png"}));
    EXPECT_EQ(resources.GetGroupImagePaths("Pictures", false),
        (std::vector<std::string>{"fixtures/picture", "fixtures/picture.png", "fixtures/no_such_picture"}));
    EXPECT_TRUE(resources.GetGroupImagePaths("", false).empty());
    EXPECT_EQ(resources.GetImagePath("IMAGE_MISSING"), "fixtures/no_such_picture");
    EXPECT_EQ(resources.GetImagePath("IMAGE_NONE"), "");
}

TEST_F(CResourceManagerTest, AFontWithAnImageIsBuiltFromTheStripAndItsWidths)
{
    TestResources resources(&app);
    // fixtures/strip_widths.txt: space 1 wide, ascent 2, then "a" 1 and "b" 3 pixels of
    // the 4-by-2 picture, whose red is 10 * x and green 100 * y. The image is taken as
    // written; the data look-up finds it in any case.
    const std::string manifest = WriteFile("strip_fonts.xml", Manifest(R"(
  <Resources id="Fonts">
    <SetDefaults path="fixtures" idprefix="FONT_"/>
    <Font id="STRIP" path="strip_widths.txt" image="fixtures/Picture.PNG"/>
    <Font id="NO_IMAGE" path="strip_widths.txt" image="fixtures/no_such_strip.png"/>
    <Font id="NO_WIDTHS" path="no_such_widths.txt" image="fixtures/picture.png"/>
  </Resources>)"));
    ASSERT_TRUE(resources.ParseResourceManifest(manifest)) << resources.GetErrorText();

    auto* font = dynamic_cast<ImageFont*>(resources.GetFontResource("FONT_STRIP"));
    ASSERT_NE(font, nullptr) << resources.GetErrorText();
    EXPECT_EQ(font->StringWidth(L"ab"), 4);
    EXPECT_EQ(font->StringWidth(L"B a"), 5); // capitals map onto the strip's letters
    EXPECT_EQ(font->GetAscent(), 2);
    MemoryImage canvas;
    canvas.Create(3, 2);
    Graphics g(&canvas);
    font->DrawString(&g, 0, 2, L"b", Color::White, Rect(0, 0, 3, 2));
    // Text is tinted, so white takes a channel c to c * 255 / 256.
    const uint32_t* bits = canvas.GetBits();
    EXPECT_EQ(bits[0], 0xFF090031u);     // the strip's (1, 0): red 10, green 0
    EXPECT_EQ(bits[3 + 2], 0xFF1D6331u); // the strip's (3, 1): red 30, green 100

    const struct {
        const char* id;
        const char* error;
    } failures[] = {{"FONT_NO_IMAGE", "Failed to load image: fixtures/no_such_strip.png"},
        {"FONT_NO_WIDTHS", "Failed to load font: fixtures/no_such_widths.txt"}};
    for (const auto& c : failures) {
        resources.ResetError();
        EXPECT_EQ(resources.GetFontResource(c.id), nullptr) << c.id;
        EXPECT_NE(resources.GetErrorText().find(c.error), std::string::npos) << resources.GetErrorText();
    }
}

} // namespace
} // namespace Brio
