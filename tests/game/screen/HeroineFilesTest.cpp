// The heroine's config reader and her animation and shoes loaders, on small folders
// written by the test.
#include "game/screen/HeroineFiles.h"

#include "framework/graphics/MemoryImage.h"
#include "game/objects/ImageSource.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace Brio;

namespace {

// Every section present and valid; each case edits one thing.
std::string Config(const std::string& order, const std::string& treat = "", const std::string& plate = "",
    const std::string& config = "", const std::string& shoes = "")
{
    return "<Character><AnimationOrder>" + order + "</AnimationOrder><ConfigTreat scale=\"0.5\" scale_max=\"40 30\">" +
           treat + "</ConfigTreat><ResourcesShoes><Shoes speed=\"1\" path=\"Data/Shoes/1\"/></ResourcesShoes>" +
           "<ConfigShoes>" + shoes + "</ConfigShoes><ConfigPlate allowed=\"Drink; Treat\">" + plate +
           "</ConfigPlate><Config>" + config + "</Config></Character>";
}

bool Read(const std::string& text, HeroineConfig& out, std::string* error)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    return ReadHeroineConfig(document.RootElement(), "config.xml", out, error);
}

TEST(HeroineConfig, MalformedFilesNameFileAndElement)
{
    struct Case
    {
        std::string text;
        std::string fault;
    };
    const Case cases[] = {
        {Config("<A index=\"24\" id=\"x\"/>"), "<A> (line 1): index 24 is outside 0 to 23"},
        {Config("<A index=\"-1\" id=\"x\"/>"), "index -1"},
        {Config("<A index=\"3\"/>"), "<A> (line 1): no id"},
        {Config("<A index=\"3\" id=\"\"/>"), "no id"},
        {Config("<A index=\"three\" id=\"x\"/>"), "index=\"three\" is not a whole number"},
        {Config("", "<T index=\"12\"/>"), "<T> (line 1): index 12 is outside 0 to 11"},
        {Config("", "", "", "", "<S index=\"24\"/>"), "index 24 is outside 0 to 23"},
        {Config("", "", "", "<SpeedUp value=\"fast\"/>"), "<SpeedUp> (line 1): value=\"fast\" is not a number"},
        {"<Character><AnimationOrder/><ConfigTreat/><ConfigShoes/><ConfigPlate/></Character>", "no <Config> element"},
        {"<Character/>", "no <AnimationOrder> element"},
        {"<Character><AnimationOrder/><ConfigTreat/><ResourcesShoes><S speed=\"2\" path=\"../../etc\"/></ResourcesShoes>"
         "<ConfigShoes/><ConfigPlate/><Config/></Character>", "leaves the data folder"},
    };
    for (const Case& c : cases) {
        HeroineConfig config;
        std::string error;
        EXPECT_FALSE(Read(c.text, config, &error)) << c.text;
        EXPECT_NE(error.find("config.xml: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(HeroineConfig, ReadsTablesAndClampsSpeed)
{
    HeroineConfig config;
    std::string error;
    ASSERT_TRUE(Read(Config("<A index=\"0\" id=\"ID_E\"/><A index=\"23\" id=\"ID_LAST\"/>", "<T index=\"2\" ox=\"-3\" oy=\"4\" order=\"1\"/>",
                         "<P index=\"1\" ox=\"1\" oy=\"2\" drink_ox=\"9\"/><P index=\"2\" drink_ox=\"5\" drink_oy=\"6\" treat_ox=\"7\" treat_oy=\"8\"/>",
                         "<SpeedUp value=\"0.05\"/><IdleWait val=\"3\" rand=\"2\"/><LayoutOffset y=\"30\"/><Other/>"),
        config, &error))
        << error;
    EXPECT_EQ(config.animOrder[0], L"ID_E");
    EXPECT_EQ(config.animOrder[23], L"ID_LAST");
    EXPECT_FLOAT_EQ(config.treatScale, 0.5f);
    EXPECT_EQ(config.treatScaleMax, IntPoint(40, 30));
    EXPECT_EQ(config.treatOffsets[2].ox, -3);
    EXPECT_TRUE(config.treatOffsets[2].inFront);
    EXPECT_EQ(config.plateAllowed, (std::vector<std::wstring>{L"drink", L"treat"}));
    EXPECT_EQ(config.drinkOffsets[1].ox, 0); // drink_ox without drink_oy
    EXPECT_EQ(config.drinkOffsets[2].oy, 6);
    EXPECT_EQ(config.treatHoldOffsets[2].ox, 7);
    EXPECT_FLOAT_EQ(config.speedUp, 0.1f);
    EXPECT_EQ(config.idleWait, 3);
    EXPECT_EQ(config.idleRand, 2);
    EXPECT_EQ(config.layoutOffsetY, 30);
    EXPECT_EQ(config.shoesPaths.at(1), "Data/Shoes/1");
}

// Blank images for every id but the ones named missing.
struct Images : ImageSource
{
    std::set<std::wstring> missing;
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        if (missing.count(id))
            return nullptr;
        SharedImageRef& image = made[id];
        if (!image) {
            auto blank = std::make_shared<MemoryImage>();
            blank->Create(16, 32);
            image = blank;
        }
        return image;
    }
    // Objects keep weak references: the source holds what it handed out.
    std::map<std::wstring, SharedImageRef> made;
};

class HeroineFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        dir = std::filesystem::temp_directory_path() / ("heroine_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "Data/Resources/Character/Mira");
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(previous), 0);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // A config ordering `ordered` animations and an animation file describing `described`.
    void MakeFolder(int ordered, int described)
    {
        std::string order, images;
        for (int i = 0; i < ordered; ++i)
            order += "<A index=\"" + std::to_string(i) + "\" id=\"ID_" + std::to_string(i) + "\"/>";
        for (int i = 0; i < described; ++i)
            images += "<Image id=\"ID_" + std::to_string(i) + "\" image=\"IMG_" + std::to_string(i) + "\" x=\"" +
                      std::to_string(i) + "\" y=\"1\"/>";
        Write("Data/Resources/Character/Mira/config.xml", Config(order));
        Write("Data/Resources/Character/Mira/animation.xml", "<Animation><Images>" + images + "</Images></Animation>");
    }

    char previous[4096];
    std::filesystem::path dir;
};

TEST_F(HeroineFolder, NineteenAnimationsFailTwentyLoadAndAMissingImageKeepsItsSlot)
{
    Images images;
    Character heroine;
    heroine.SetImageSource(&images);
    MakeFolder(24, 19);
    ASSERT_TRUE(heroine.LoadConfig(L"Mira"));
    EXPECT_FALSE(heroine.LoadAnimations(L"Mira"));
    ASSERT_FALSE(heroine.GetLoadMessages().empty());
    EXPECT_NE(heroine.GetLoadMessages().back().find("19 of the ordered animations"), std::string::npos);

    MakeFolder(24, 20);
    images.missing = {L"IMG_3"};
    ASSERT_TRUE(heroine.LoadConfig(L"Mira"));
    ASSERT_TRUE(heroine.LoadAnimations(L"Mira"));
    EXPECT_EQ(heroine.GetAnimationCount(), 20u);
    // Number 3 is a placeholder; number 4 keeps its own offset.
    EXPECT_EQ(heroine.GetAnimationImage(3), nullptr);
    EXPECT_NE(heroine.GetAnimationImage(4), nullptr);
    EXPECT_EQ(heroine.animOffsets[4].ox, 4);
    ASSERT_EQ(heroine.GetLoadMessages().size(), 1u);
    EXPECT_NE(heroine.GetLoadMessages()[0].find("animation.xml: <Image id=\"ID_3\">: image \"IMG_3\" is missing"),
        std::string::npos);
    EXPECT_NE(heroine.plate, nullptr);

    Write("Data/Resources/Character/Mira/config.xml", "<Character><AnimationOrder>");
    EXPECT_FALSE(heroine.LoadConfig(L"Mira"));
    EXPECT_NE(heroine.GetLoadMessages().back().find("config.xml"), std::string::npos);

    // A quiet try keeps a missing heroine out of the log, never a broken one.
    std::string log;
    const platform::DebugSink previousSink = platform::SetDebugSink([&](const std::string& line) { log += line; });
    const bool broken = heroine.LoadConfig(L"Mira", true);
    const bool missing = heroine.LoadConfig(L"Nobody", true);
    platform::SetDebugSink(previousSink);
    EXPECT_FALSE(broken);
    EXPECT_FALSE(missing);
    ASSERT_EQ(heroine.GetLoadMessages().size(), 1u);
    EXPECT_NE(heroine.GetLoadMessages()[0].find("Nobody/config.xml: missing"), std::string::npos);
    EXPECT_NE(log.find("Mira/config.xml: missing or not well-formed"), std::string::npos) << log;
    EXPECT_EQ(log.find("Nobody"), std::string::npos) << log;
}

TEST_F(HeroineFolder, ShoesKeepThirtySlotsAndIdleAnimationsFallBackToTheirPose)
{
    Images images;
    images.missing = {L"SHOE_2"};
    Character heroine;
    heroine.SetImageSource(&images);
    std::filesystem::create_directories("Data/Shoes/1");
    std::string descs;
    for (int n = 0; n < 24; ++n)
        descs += "<Image id=\"" + std::string(kShoesAnimationIds[n], kShoesAnimationIds[n] + wcslen(kShoesAnimationIds[n])) +
                 "\" image=\"SHOE_" + std::to_string(n) + "\"/>";
    Write("Data/Shoes/1/animation.xml", "<Animation><Images>" + descs + "</Images></Animation>");
    heroine.shoesPaths[1] = "Data/Shoes/1";
    heroine.SetShoesLevel(1);
    heroine.LoadShoes();
    ASSERT_NE(heroine.shoes, nullptr);
    EXPECT_EQ(heroine.shoes->GetAnimationCount(), 30u);
    EXPECT_EQ(heroine.shoes->GetAnimationImage(2), nullptr);
    EXPECT_NE(heroine.shoes->GetAnimationImage(24), nullptr); // falls back to ID_SHOES_IDLE_0
    EXPECT_EQ(heroine.GetLoadMessages().size(), 1u);
}

} // namespace
