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
#include "tests/game/equipment/DemoTestSupport.h"
#include "tests/game/equipment/EquipmentTestSupport.h"
#include "tests/libCore/DialogTestScreen.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

using namespace testing_equipment;

// The product list and the sounds go back too, and the queued commands run out.
struct Reset : ManagersReset
{
    ~Reset()
    {
        GetProductManager()->Clear();
        SetEquipmentSoundLog(nullptr);
        GetCommandListener().Update();
    }
};

TEST(DecorationDemo, TheHeroineDecoratesAFrostedCakeInTheDialog)
{
    ManifestImages images;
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

    // The heroine brings the bakery's cake: the oven's vanilla cake under the icing
    // counter's lemon coat.
    auto cake = std::make_shared<BakeryProduct>(ComponentList{{L"cake", L"Vanilla"}, {L"frosting", L"Lemon"}}, L"single");
    ASSERT_EQ(cake->GetComponents().size(), 2u);
    ASSERT_TRUE(station->AcceptProduct(cake, 0));

    // The button sends her to put down what she carries and decorate it; on arrival her
    // task makes the decoration.
    ASSERT_EQ(station->GetButtons().size(), 1u);
    const IntPoint button = station->GetButtons().front()->GetPoint();
    commands.Flush();
    EXPECT_TRUE(station->MouseDown(button.mX + 18, button.mY + 18, 0, 1));
    ASSERT_EQ(commands.calls.size(), 1u);
    EXPECT_EQ(commands.calls.front().rfind(L"mira_command(equipment,put_create,1,Cherry,", 0), 0u)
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
    // The station's frosted picture for a vanilla cake under lemon stands under the
    // points: the outline the finished decoration's particles follow.
    EXPECT_NE(shown->Get().GetBackground(), nullptr) << "no frost image for the cake";
    EXPECT_EQ(shown->Get().GetBackgroundPos(), IntPoint(100, 90));
    auto brush = CelImage(8, 8, 1, 0xFFC01020u);
    for (const auto& point : std::deque<SpecialCakeSegment>(shown->Get().GetSegments()))
        shown->Get().Paint(point.x, point.y, L"Cherry", IntPoint(), brush.get());
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_CALLING);
    EXPECT_EQ(cake->GetComponents().back(), ComponentPair(L"topper", L"cherry"));
    // The crown is drawn on the cake's own picture, above the coat.
    MemoryImage picture;
    picture.Create(64, 64);
    Graphics onPicture(&picture);
    cake->SetPosition(0, 0);
    cake->Draw(&onPicture);
    const uint32_t cherry = Pixel(picture, 32, 29);
    EXPECT_TRUE((cherry >> 16) > 180 && ((cherry >> 8) & 0xFF) < 60 && (cherry & 0xFF) < 80)
        << "the middle cherry is " << std::hex << cherry;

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
