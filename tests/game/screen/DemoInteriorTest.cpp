// The demo's interior, rush configuration and bakery equipment read from data/: the
// starting interior with its improvements on the play screen, the default rush meter,
// the compulsory generator placed on the bakery layout, and every picture these files
// name listed in a manifest whose file exists.
#include "game/screen/Screen.h"

#include "RecordingWorld.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/FoodManager.h"
#include "game/objects/ImageSource.h"
#include "game/screen/RushMeter.h"
#include "tests/game/food/FoodTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

using namespace Brio;

namespace {

// Blank pictures for the ids the manifests list; nothing for any other id.
struct ManifestImages : ImageSource
{
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        if (!files.count(WStringToString(id)))
            return nullptr;
        auto image = testing_food::CelImage(40, 30 * rows[WStringToString(id)], rows[WStringToString(id)]);
        kept.push_back(image);
        return image;
    }
    // id -> file, from one manifest (read as text: the framework's manifests allow bare
    // attributes); "Data\..." paths become paths under data/.
    void Read(const std::string& manifest)
    {
        std::ifstream in(manifest);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << manifest;
        const std::regex entry(R"re(<(SetDefaults|Image)\s[^>]*?(?:path="([^"]*)")[^>]*>)re");
        const std::regex id(R"re(\bid="([^"]*)")re"), prefix(R"re(idprefix="([^"]*)")re");
        const std::regex celRows(R"re(\brows="([0-9]+)")re");
        std::string folder, idPrefix;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
            const std::string tag = (*it)[0].str();
            std::smatch m;
            if ((*it)[1] == "SetDefaults") {
                folder = (*it)[2].str();
                idPrefix = std::regex_search(tag, m, prefix) ? m[1].str() : "";
            } else if (std::regex_search(tag, m, id)) {
                std::string path = "data" + folder.substr(4) + "/" + (*it)[2].str();
                std::replace(path.begin(), path.end(), '\\', '/');
                const std::string key = idPrefix + m[1].str();
                files[key] = path;
                rows[key] = std::regex_search(tag, m, celRows) ? std::stoi(m[1].str()) : 1;
            }
        }
    }
    std::map<std::string, std::string> files;
    std::map<std::string, int> rows;
    std::vector<std::shared_ptr<Image>> kept;
};

struct InDataFolder : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(BRIO_SOURCE_DIR), 0);
        images.Read("data/Properties/resources.xml");
        images.Read("data/Resources/Interior/Bakery/resources.xml");
        SetScreenWorld(&world);
    }
    void TearDown() override
    {
        SetScreenWorld(nullptr);
        ASSERT_EQ(chdir(previous), 0);
    }
    char previous[4096];
    ManifestImages images;
    RecordingWorld world;
};

} // namespace

TEST_F(InDataFolder, ManifestPicturesExistAndTheInteriorFilesNameOnlyThose)
{
    for (const auto& [id, file] : images.files) {
        if (id.rfind("IMAGE_INTERIOR_", 0) == 0 || id.rfind("IMAGE_POWERUP_", 0) == 0) {
            EXPECT_TRUE(std::filesystem::exists(file)) << id << " -> " << file;
        }
    }
    const std::regex named("IMAGE_[A-Z0-9_]+");
    for (const char* file : {"data/Resources/Interior/Bakery/Interior.xml",
             "data/Resources/PowerUps/Config_ShugarRush_Bakery.xml"}) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << file;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(images.files.count(it->str())) << file << " names " << it->str();
    }
}

TEST_F(InDataFolder, TheBakeryStartsWithItsFreeInteriorAndTheRushMeterLoads)
{
    Screen screen(L"Bakery");
    screen.SetImageSource(&images);
    ASSERT_TRUE(screen.LoadInterior()) << screen.GetLastError();
    EXPECT_EQ(screen.GetDefaultInterior(), (InteriorLevels{{L"counter1", 1}, {L"lamp1", 1}, {L"plant0", 0}}));
    screen.RebuildInterior(false);
    EXPECT_EQ(screen.GetEquipmentObjects().size(), 3u); // the shop's plant stays out
    EXPECT_EQ(screen.GetImprovementValues().at(L"fastermira"), std::vector<std::wstring>{L"5"});
    EXPECT_EQ(screen.GetImprovementValues().at(L"customerslot"), std::vector<std::wstring>{L"4"});

    RushMeter meter;
    meter.SetImageSource(&images);
    ASSERT_TRUE(meter.LoadFromXml(RushMeter::kDefaultConfig)) << meter.GetLastError();
    EXPECT_EQ(meter.GetActionCount(), 4u);
    EXPECT_EQ(meter.GetAnimationCount(), 2u);
    EXPECT_EQ(meter.GetDenomination(7), 1);
}

TEST_F(InDataFolder, TheCompulsoryGeneratorStandsOnTheBakeryLayout)
{
    EquipmentManager& manager = GetEquipmentManager();
    manager.SetImageSource(&images);
    GetFoodManager()->SetImageSource(&images);
    ASSERT_TRUE(GetFoodManager()->LoadFoodDefinitions(L"data/Resources/Food/FoodDefinition.xml"));
    {
        Screen screen(L"Bakery");
        screen.SetImageSource(&images);
        ASSERT_TRUE(screen.LoadLayout("Data/Resources/Screens/Bakery/layout.xml")) << screen.GetLastError();
        ASSERT_TRUE(screen.LoadEquipmentResources(L"")) << screen.GetLastError();
        ASSERT_TRUE(screen.LoadEquipmentXml()) << screen.GetLastError();
        ASSERT_FALSE(screen.GetPlacedEquipment().empty());
        const auto& sack = screen.GetPlacedEquipment().front();
        EXPECT_EQ(sack->GetTemplateName(), L"FlourSack");
        EXPECT_EQ(sack->GetWorkSpot().index, 2);
        EXPECT_EQ(screen.GetDeferredCommands().front(), L"activate_tutorial(TutorialFirstTimeFlourSack)");
    }
    EXPECT_TRUE(manager.GetEquipmentList().empty()); // the screen took its stations back
    manager.ReleaseAll();
    manager.ClearInfos();
    manager.SetImageSource(nullptr);
    GetFoodManager()->ClearFoods();
    GetFoodManager()->SetImageSource(nullptr);
}
