// The configuration record and the options' two sets, without an application.
#include "game/app/GameEquipmentHost.h"
#include "game/app/GameWorld.h"
#include "game/app/screens/ShopProgress.h"
#include "game/equipment/EquipmentHost.h"
#include "game/screen/RushMeter.h"
#include "game/screen/ScreenInterior.h"
#include "game/app/OptionsMng.h"
#include "game/app/ProductRecord.h"

#include "framework/app/commands/CommandListener.h"
#include "game/progress/ProgressHost.h"
#include "game/screen/ScreenWorld.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Brio {
namespace {

std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ProductRecord, ReadsTheFileAndKeepsTheBuiltInValuesOfWhatItLacksOrCannotRead)
{
    struct Case
    {
        const char* name;
        const char* text; // null: no file
        bool loads;
        const char* logged;
    };
    const Case cases[] = {
        {"missing.xml", nullptr, false, "cannot be read"},
        {"broken.xml", "<Config><Product name=\"X\"", false, "cannot be read"},
        {"other_root.xml", "<Settings><Product name=\"X\"/></Settings>", false, "root element is not"},
        {"bad_flag.xml", "<Config><Saving debug=\"maybe\"/></Config>", true, "Saving/debug \"maybe\""},
    };
    for (const Case& c : cases) {
        std::string log;
        platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        const std::string path = c.text ? WriteFile(c.name, c.text) : ::testing::TempDir() + c.name;
        ProductRecord record;
        EXPECT_EQ(record.Load(path), c.loads) << c.name;
        platform::SetDebugSink(previous);
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << ": " << log;
        if (!c.loads) {
            EXPECT_NE(log.find(path), std::string::npos) << c.name << ": the line names the file";
        }
        // Nothing of a broken file is taken; the save goes to our own folder.
        EXPECT_EQ(record.productName, "Bakery") << c.name;
        EXPECT_EQ(record.savePath, L"\\Brio\\Bakery\\") << c.name;
        EXPECT_EQ(record.saveFile, L"SaveSlots.tdv") << c.name;
        EXPECT_FALSE(record.plainSave) << c.name;
    }

    ProductRecord record;
    ASSERT_TRUE(record.Load(WriteFile("full.xml",
        "<Config><Product name=\"Oven\" version=\"2.1\" title=\"Oven Days\" registry=\"Brio\\Oven\"/>"
        "<Version>2.1.7</Version><Saving path=\"\\Brio\\Oven\\\" file=\"slots.tdv\" debug=\"true\"/></Config>")));
    EXPECT_EQ(record.productName, "Oven");
    EXPECT_EQ(record.productVersion, "2.1");
    EXPECT_EQ(record.title, L"Oven Days");
    EXPECT_EQ(record.registryKey, "Brio\\Oven");
    EXPECT_EQ(record.version, "2.1.7");
    EXPECT_EQ(record.savePath, L"\\Brio\\Oven\\");
    EXPECT_EQ(record.saveFile, L"slots.tdv");
    EXPECT_TRUE(record.plainSave);

    ProductRecord bare; // without a "Version" entry the labels show the product's version
    ASSERT_TRUE(bare.Load(WriteFile("bare.xml", "<Config><Product version=\"3.0\"/></Config>")));
    EXPECT_EQ(bare.version, "3.0");
    EXPECT_EQ(bare.title, L"Bakery");
}

TEST(OptionsMng, TheDialogEditsTheCurrentSetAndRelaxedModeIsAppliedAndSaved)
{
    AllowOptionsMng();
    OptionsMng& options = *GetOptionsMng();
    int saves = 0, prepared = 0;
    options.SetSaver([&] { ++saves; });
    options.SetPrepareHook([&] { ++prepared; });
    options.RegisterCommands();
    EXPECT_FALSE(options.IsRelaxed()); // off until chosen
    EXPECT_EQ(options.Applied().musicVolume, 0.0); // silent until the settings are read
    EXPECT_EQ(options.Applied().sfxVolume, 0.0);

    options.Current().musicVolume = 0.2;
    EXPECT_EQ(options.Applied().musicVolume, 0.0); // not applied yet
    GetCommandListener().ExecuteCommands(L"prepare_options_dlg");
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(options.Current().musicVolume, 0.0); // the dialog starts from the applied set

    options.Current().sfxVolume = 0.9;
    options.SetRelaxedMode(true);
    EXPECT_TRUE(options.IsRelaxed());
    EXPECT_TRUE(options.IsRelaxedMode());
    EXPECT_EQ(options.Applied().sfxVolume, 0.9); // the current set went with it
    EXPECT_EQ(saves, 1);

    ReleaseOptionsMng();
    EXPECT_EQ(GetOptionsMng(), nullptr);
    EXPECT_FALSE(GetCommandListener().IsCommandRegistered(L"prepare_options_dlg"));
    AllowOptionsMng();
}

// The hooks are the composition root's to set: making one of its implementations sets
// none of them.
TEST(GameHosts, MakingAnImplementationSetsNoHook)
{
    {
        GameWorld world;
        GameInteriorHost interior;
        GameEquipmentHost equipment;
        EXPECT_EQ(GetScreenWorld(), nullptr);
        EXPECT_EQ(GetProgressHost(), nullptr);
        EXPECT_EQ(GetInteriorHost(), nullptr);
        EXPECT_EQ(GetRushMeterHost(), nullptr);
        EXPECT_EQ(GetEquipmentHost(), nullptr);
    }
    EXPECT_EQ(GetScreenWorld(), nullptr);
}

TEST(GameWorld, OpensOnlyExistingFilesByAbsolutePath)
{
    {
        GameWorld world;
        const std::string existing = WriteFile("help.htm", "<html></html>");
        // Nothing that could read as an option, a relative path or a missing file reaches
        // the desktop's opener.
        for (const std::string& path : {std::string("help/help.htm"), std::string("-e help.htm"),
                 std::string("/no/such/help.htm"), ::testing::TempDir(), existing + "\nrm -rf /"})
            EXPECT_FALSE(world.OpenDocument(path)) << path;
        EXPECT_FALSE(world.HasActiveScreen());
        EXPECT_EQ(world.GetText(L"ID_NOT_THERE"), L"ID_NOT_THERE");
    }
}

} // namespace
} // namespace Brio
