// The demo bakery's decoration station played headless from the demo files: the
// station, its "SDD" dialog and the demo's special decoration load cleanly; the
// heroine puts a frosted cake on it, its button sends her, on arrival the dialog
// opens, the cherries are painted, a second later the dialog closes and the cake
// carries its cherry. The frame while she works is saved as decoration_demo_frame.png.
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/stations/MiraStation.h"
#include "game/food/BakeryProduct.h"
#include "game/food/FoodManager.h"
#include "game/food/ProductManager.h"
#include "game/food/SpecialCakeDecorationAdapter.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/controls/Control.h"
#include "libCore/controls/GUICakePlace.h"
#include "tests/game/equipment/DecorationHost.h"
#include "tests/game/equipment/EquipmentTestSupport.h"
#include "tests/libCore/DialogTestScreen.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>

namespace Brio {
namespace {

using namespace testing_equipment;

const std::string kData = BRIO_DATA_DIR;

// The pictures of some groups of the demo manifest, read from their files.
class DemoImages : public ImageSource
{
public:
    explicit DemoImages(std::initializer_list<const char*> groups)
    {
        std::ifstream file(kData + "/Properties/resources.xml");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (const char* group : groups) {
            const size_t begin = text.find(std::string("<Resources id=\"") + group + "\">");
            const size_t end = text.find("</Resources>", begin);
            if (begin == std::string::npos || end == std::string::npos)
                continue;
            TiXmlDocument document;
            document.Parse(text.substr(begin, end + 12 - begin).c_str());
            const TiXmlElement* root = document.RootElement();
            std::string folder = root->FirstChildElement("SetDefaults")->Attribute("path");
            for (char& c : folder)
                if (c == '\\')
                    c = '/';
            folder = kData + folder.substr(folder.find('/'));
            const std::string prefix = root->FirstChildElement("SetDefaults")->Attribute("idprefix");
            for (const TiXmlElement* e = root->FirstChildElement("Image"); e; e = e->NextSiblingElement("Image")) {
                auto image = std::make_shared<MemoryImage>();
                if (!GetPNGImage(folder + "/" + e->Attribute("path") + ".png", *image))
                    continue;
                e->QueryIntAttribute("rows", &image->mNumRows);
                images[StringToWString(prefix + e->Attribute("id"))] = image;
            }
        }
    }
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second;
    }
    std::map<std::wstring, SharedImageRef> images;
};

bool SavePng(const std::string& path, MemoryImage& frame)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.GetWidth());
    image.height = static_cast<png_uint_32>(frame.GetHeight());
    image.format = PNG_FORMAT_BGRA; // 0xAARRGGBB words, little end first
    return png_image_write_to_file(&image, path.c_str(), 0, frame.GetBits(), 0, nullptr) != 0;
}

uint32_t Pixel(MemoryImage& frame, int x, int y) { return frame.GetBits()[y * frame.GetWidth() + x] & 0x00FFFFFFu; }

struct Reset
{
    ~Reset()
    {
        EquipmentManager& manager = GetEquipmentManager();
        manager.ReleaseAll();
        manager.ClearInfos();
        manager.SetImageSource(nullptr);
        manager.SetMistakePath(EquipmentManager::kMistakeFile);
        GetProductManager()->Clear();
        GetFoodManager()->ClearFoods();
        GetFoodManager()->SetImageSource(nullptr);
        SetEquipmentSoundLog(nullptr);
        GetCommandListener().Update();
    }
};

TEST(DecorationDemo, TheHeroineDecoratesAFrostedCakeInTheDialog)
{
    DemoImages images({"Food", "Equipment", "Decoration"});
    Reset reset;
    DialogTestApp app;
    DialogsManager dialogs;
    DecorationHost host;
    CommandLog commands;
    std::vector<std::wstring> sounds;
    SetEquipmentSoundLog(&sounds);

    GetFoodManager()->SetImageSource(&images);
    ASSERT_TRUE(GetFoodManager()->LoadFoodDefinitions(StringToWString(kData + "/Resources/Food/FoodDefinition.xml")));
    ASSERT_TRUE(GetProductManager()->LoadProducts(StringToWString(kData + "/Resources/Products/Bakery/"), {}, images));
    EquipmentManager& manager = GetEquipmentManager();
    manager.SetImageSource(&images);
    manager.SetMistakePath(StringToWString(kData + "/Resources/Equipment/Advanced/Mistake.xml"));
    const int issues = GetEquipmentIssueCount();
    ASSERT_TRUE(manager.LoadTemplates(StringToWString(kData + "/Resources/Equipment/Bakery/Equipment.xml"), true, false));
    EXPECT_EQ(GetEquipmentIssueCount(), issues); // nothing in the demo files is faulty
    TiXmlDocument dialogFile, decorationFile;
    ASSERT_TRUE(LoadXmlDocument(StringToWString(kData + "/Resources/Dialogs/Bakery.xml"), dialogFile));
    ASSERT_TRUE(dialogs.LoadDialogDocument(dialogFile));
    ASSERT_TRUE(LoadXmlDocument(StringToWString(kData + "/Resources/MiraStation/SpecialDecorations.xml"), decorationFile));
    ASSERT_TRUE(host.AddAll(decorationFile.FirstChildElement("SpecialDecorations")));

    auto station = std::dynamic_pointer_cast<MiraStation>(manager.CreateEquipmentByName(L"MiraStation"));
    ASSERT_TRUE(station);
    station->SetPosition(420, 380, true);
    manager.AddEquipment(station);
    EXPECT_EQ(station->GetSegments(), (std::deque<std::wstring>{L"Cherry", L"Rose"}));
    EXPECT_EQ(station->GetHeroineAnimation()->GetAnimationCount(), 4u);
    EXPECT_FALSE(station->GetNonCheckedPoint().image.expired());

    // The heroine brings a frosted two-layer cake.
    auto cake = std::make_shared<BakeryProduct>(
        ComponentList{{L"layer", L"Vanilla"}, {L"layer", L"Chocolate"}, {L"frosting", L"Pink"}}, L"round");
    ASSERT_EQ(cake->GetComponents().size(), 3u);
    ASSERT_TRUE(station->AcceptProduct(cake, 0));

    // The button sends her; on arrival her task makes the decoration.
    ASSERT_EQ(station->GetButtons().size(), 1u);
    const IntPoint button = station->GetButtons().front()->GetPoint();
    commands.Flush();
    EXPECT_TRUE(station->MouseDown(button.mX + 18, button.mY + 18, 0, 1));
    ASSERT_EQ(commands.calls.size(), 1u);
    EXPECT_EQ(commands.calls.front().rfind(L"mira_command(equipment,create,1,Cherry,", 0), 0u)
        << WStringToString(commands.calls.front());
    bool started = false;
    ASSERT_TRUE(station->MakeProduct(L"Cherry", &started));
    EXPECT_TRUE(started);
    EXPECT_EQ(cake->GetProductName(), L"CherryCrown");
    EXPECT_TRUE(dialogs.IsDialogShown(L"SDD"));
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_WORKING);
    for (int i = 0; i < 50; ++i)
        station->Update();

    MemoryImage frame;
    frame.Create(1024, 768);
    Graphics g(&frame);
    g.SetColor(Color(235, 225, 205, 255));
    g.FillRect(0, 0, 1024, 768);
    station->Draw(&g);
    EXPECT_TRUE(SavePng("decoration_demo_frame.png", frame));
    EXPECT_EQ(Pixel(frame, 5, 5), 0xEBE1CDu);
    EXPECT_NE(Pixel(frame, 420 + 90, 380 + 110), 0xEBE1CDu) << "the station's counter";
    EXPECT_NE(Pixel(frame, 420 - 75 + 35, 380 - 40 + 60), 0xEBE1CDu) << "the heroine beside it";
    EXPECT_NE(Pixel(frame, button.mX + 18, button.mY + 18), 0xEBE1CDu) << "the button";

    // The player paints the three cherries of the decoration.
    auto* dialog = dynamic_cast<GUIDialog*>(dialogs.GetDialog(L"SDD"));
    ASSERT_TRUE(dialog);
    Control* control = dialog->GetControlByName(L"CakePlace");
    auto* place = control ? dynamic_cast<GUICakePlace*>(control->mWidget.get()) : nullptr;
    ASSERT_TRUE(place);
    auto* shown = dynamic_cast<SpecialCakeDecorationAdapter*>(place->GetDecoration().get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Get().GetCursorName(), L"cherry");
    auto brush = CelImage(8, 8, 1, 0xFFC01020u);
    for (const auto& point : std::deque<SpecialCakeSegment>(shown->Get().GetSegments()))
        shown->Get().Paint(point.x, point.y, L"Cherry", IntPoint(), brush.get());
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_CALLING);
    EXPECT_EQ(cake->GetComponents().back(), ComponentPair(L"topper", L"cherry"));

    commands.Flush();
    for (int i = 0; i < 101; ++i)
        station->Update();
    EXPECT_FALSE(dialogs.IsDialogShown(L"SDD"));
    EXPECT_EQ(commands.Flush(), (std::vector<std::wstring>{L"tutorial_notify(equipment_mirastation_work_finished)"}));

    EXPECT_EQ(station->TakeProduct(0), cake);
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_IDLE);
    EXPECT_TRUE(cake->IsApplied());
}

} // namespace
} // namespace Brio
