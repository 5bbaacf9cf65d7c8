// The day's stations at the work spots: compulsory generators at the first spot that
// allows them, the defaults of an empty equipment map, the kind rules (oven doors,
// trays and buttons; microwave level and trays), broken marks, the popups queued, and
// the screen releasing what it placed.
#include "game/screen/Screen.h"

#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/equipment/stations/Microwave.h"
#include "game/food/FoodManager.h"
#include "tests/game/food/FoodTestSupport.h"

#include <gtest/gtest.h>

using namespace Brio;
using testing_food::CelImage;
using testing_food::MakeFood;
using testing_food::MapImages;
using testing_food::TempFile;

namespace {

const char* kDescriptions = "<Equipment>"
                            "<Oven1><Group>oven</Group></Oven1>"
                            "<Mw><Group>microwave</Group></Mw>"
                            "<Server1><Group>autoserver</Group></Server1>"
                            "<Shelf1><Group>shelf</Group></Shelf1>"
                            "</Equipment>";

const char* kTemplates =
    "<Equipment>"
    "<Flour itCompulsory='true'><ClickGenerator/><Food foodType='Dough'/>"
    "<Images><Image id='IMG_GEN'/></Images><Tutorial first_time='TutorialFirstTimeFlour'/></Flour>"
    "<Oven1 itCompulsory='true' productType='Layer'><Food foodType='Dough'/><Images><Image id='IMG_OVEN'/></Images>"
    "<ProductTrays><ProductTray id='0' x='0' y='0' width='10' height='10'/>"
    "<ProductTray id='1' sell='true' x='10' y='0' width='10' height='10'/><ProductTray id='2' sell='true' x='20' y='0' width='10' height='10'/>"
    "</ProductTrays>"
    "<EqButtons><EqButton id='0' foodDefinition='Vanilla' sell='true'><Images><ButtonImage id='IMG_BTN'/><HiliteImage id='IMG_BTN'/></Images></EqButton>"
    "<EqButton id='1' foodDefinition='Cocoa' sell='true'><Images><ButtonImage id='IMG_BTN'/><HiliteImage id='IMG_BTN'/></Images></EqButton>"
    "</EqButtons>"
    "<Doors>"
    "<Door id='0'><Flame imageID='IMG_BTN'/><Images doorTime='0.4'><IMG_HOLD/></Images><ImagesHold><IMG_HOLD/><IMG_HOLD/></ImagesHold></Door>"
    "<Door id='1'><Flame imageID='IMG_BTN'/><Images doorTime='0.4'><IMG_HOLD/></Images><ImagesHold><IMG_HOLD/><IMG_HOLD/></ImagesHold></Door>"
    "<Door id='2'><Flame imageID='IMG_BTN'/><Images doorTime='0.4'><IMG_HOLD/></Images><ImagesHold><IMG_HOLD/><IMG_HOLD/></ImagesHold></Door>"
    "<Door id='3'><Flame imageID='IMG_BTN'/><Images doorTime='0.4'><IMG_HOLD/></Images><ImagesHold><IMG_HOLD/><IMG_HOLD/></ImagesHold></Door>"
    "</Doors></Oven1>"
    "<Mw itCompulsory='true' productType='Layer'><Microwave/><Images><Image id='IMG_OVEN'/></Images>"
    "<ProductTrays><ProductTray id='0' x='0' y='0' width='10' height='10'/>"
    "<ProductTray id='1' sell='true' unlock='2' x='0' y='0' width='10' height='10'/>"
    "<ProductTray id='2' sell='true' unlock='3' x='0' y='0' width='10' height='10'/></ProductTrays>"
    "<Plates>"
    "<Plate id='0'><Images><Image id='IMG_PLATE' ox='0' oy='0'/></Images></Plate>"
    "<Plate id='1'><Images><Image id='IMG_PLATE' ox='0' oy='0'/></Images></Plate>"
    "<Plate id='2'><Images><Image id='IMG_PLATE' ox='0' oy='0'/></Images></Plate>"
    "</Plates></Mw>"
    "<Server1 itCompulsory='true'><Food foodType='Dough'/><Images><Image id='IMG_OVEN'/></Images></Server1>"
    "<Shelf1 itCompulsory='true'><Food foodType='Dough'/><Images><Image id='IMG_OVEN'/></Images></Shelf1>"
    "</Equipment>";

struct PlacementScreen : Screen
{
    PlacementScreen() : Screen(L"Bakery") {}
    using Screen::spotDefaults;
    using Screen::workSpots;
};

WorkSpot Spot(int index, int x, int y, std::vector<std::wstring> allowed, int orientation = 1, int layer = 5)
{
    WorkSpot s;
    s.index = index;
    s.position = IntPoint(x, y);
    s.allowedCharacters = std::move(allowed);
    s.orientation = orientation;
    s.layer = layer;
    return s;
}

class Placement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        images.images[L"IMAGE_EQUIPMENT_MISTAKE"] = CelImage(8, 8, 3);
        images.images[L"IMG_GEN"] = CelImage(40, 30);
        images.images[L"IMG_OVEN"] = CelImage(60, 50);
        images.images[L"IMG_BTN"] = CelImage(10, 10);
        images.images[L"IMG_HOLD"] = CelImage(20, 20);
        images.images[L"IMG_PLATE"] = CelImage(20, 8);
        manager.SetImageSource(&images);
        manager.SetMistakePath(mistake.WPath());
        manager.ReleaseAll();
        GetFoodManager()->AddFood(MakeFood(L"Dough"));
        ASSERT_TRUE(manager.LoadInfos(descriptions.WPath()));
        ASSERT_TRUE(manager.LoadTemplates(templates.WPath(), true, false));
    }
    void TearDown() override
    {
        manager.ReleaseAll();
        manager.ClearInfos();
        manager.SetImageSource(nullptr);
        manager.SetMistakePath(EquipmentManager::kMistakeFile);
        GetFoodManager()->ClearFoods();
    }
    std::shared_ptr<Equipment> PlacedAt(const PlacementScreen& screen, int spot) const
    {
        for (const auto& e : screen.GetPlacedEquipment())
            if (e->GetWorkSpot().index == spot && e->GetTemplateName() != L"Flour")
                return e;
        return nullptr;
    }

    MapImages images;
    TempFile mistake{"placement_mistake.xml",
        "<Customers><Customer><Image><Sequence frames='0,1'/></Image></Customer></Customers>"};
    TempFile descriptions{"placement_descriptions.xml", kDescriptions};
    TempFile templates{"placement_templates.xml", kTemplates};
    EquipmentManager& manager = GetEquipmentManager();
};

} // namespace

TEST_F(Placement, CompulsoryGeneratorTakesTheFirstSpotThatNamesItAndQueuesItsPopup)
{
    PlacementScreen screen;
    screen.workSpots = {Spot(0, 500, 500, {L"customer"}), Spot(1, 100, 200, {L"shelf", L"FLOUR"}, 0, 7),
        Spot(2, 300, 300, {L"flour"})};
    screen.PlaceCompulsoryGenerators();
    ASSERT_EQ(screen.GetPlacedEquipment().size(), 1u);
    const auto& generator = screen.GetPlacedEquipment().front();
    EXPECT_EQ(generator->GetWorkSpot().index, 1);
    EXPECT_EQ(generator->GetX(), 100 - 40 / 2); // centred even on a top-left spot
    EXPECT_EQ(generator->GetY(), 200 - 30);
    EXPECT_EQ(generator->mSceneLayer, 7);
    EXPECT_TRUE(generator->GetAllowClick());
    EXPECT_TRUE(screen.GetSceneObjects().Contains(generator));
    EXPECT_EQ(manager.GetEquipmentList().size(), 1u);
    EXPECT_EQ(generator->GetUniqId(), 1);
    EXPECT_EQ(screen.GetDeferredCommands().back(), L"activate_tutorial(TutorialFirstTimeFlour)");

    screen.ClearScreenContent(); // the screen takes back what it placed
    EXPECT_TRUE(manager.GetEquipmentList().empty());
    EXPECT_TRUE(screen.GetPlacedEquipment().empty());
}

TEST_F(Placement, EmptyEquipmentMapTakesTheSpotDefaultsAndKeepsThem)
{
    PlacementScreen screen;
    screen.workSpots = {Spot(0, 100, 100, {L"shelf"}), Spot(1, 200, 100, {L"shelf"}, 0)};
    screen.spotDefaults = {{0, L"shelf1"}, {1, L"Shelf1"}, {7, L"shelf1"}};
    screen.BuildEquipment();
    EXPECT_EQ(screen.GetScreenEquipment(), screen.spotDefaults);
    ASSERT_EQ(screen.GetPlacedEquipment().size(), 2u); // spot 7 lies outside the layout
    EXPECT_EQ(PlacedAt(screen, 0)->GetX(), 100 - 30);
    EXPECT_EQ(PlacedAt(screen, 1)->GetX(), 200); // top-left spot: the point is the corner
    EXPECT_EQ(PlacedAt(screen, 1)->GetY(), 100);
}

TEST_F(Placement, KindRulesSetOvenDoorsTraysButtonsAndTheMicrowaveLevel)
{
    PlacementScreen screen;
    screen.workSpots = {Spot(0, 0, 0, {}), Spot(1, 0, 0, {}), Spot(2, 0, 0, {L"microwave"}), Spot(3, 400, 300, {L"oven"}),
        Spot(4, 0, 0, {L"autoserver"}), Spot(5, 0, 0, {L"shelf"}), Spot(6, 0, 0, {L"shelf"})};
    screen.SetScreenEquipment({{3, L"oven1"}, {1537, L"ovenbtn1"}, {1282, L"oventray1"}, {2, L"mw"}, {1840, L"mwlevel2"},
        {4, L"server1"}, {5, L"shelf1"}, {6, L"oven1"}, {1000, L"shelf1"}});
    screen.SetBrokenEquipment({{5, L"shelf1"}});
    screen.BuildPurchasedEquipment();

    auto oven = PlacedAt(screen, 3);
    ASSERT_TRUE(oven);
    ASSERT_EQ(oven->GetButtons().size(), 2u);
    ASSERT_EQ(oven->GetDoors().size(), 4u);
    EXPECT_FALSE(oven->GetButtons()[0]->IsSelected()); // for sale and not bought
    EXPECT_TRUE(oven->GetButtons()[1]->IsSelected());
    EXPECT_FALSE(oven->IsDoorHolding(0));
    EXPECT_TRUE(oven->IsDoorHolding(1));
    EXPECT_FALSE(oven->IsDoorHolding(2)); // its tray was bought: the door works again
    EXPECT_TRUE(oven->IsDoorHolding(3));
    EXPECT_FALSE(oven->GetProductTray(1)->IsEnabled());
    EXPECT_TRUE(oven->GetProductTray(2)->IsEnabled());
    EXPECT_EQ(oven->GetX(), 400 - 30);
    EXPECT_FALSE(PlacedAt(screen, 6)); // a spot that does not allow the kind stays empty

    auto* microwave = dynamic_cast<Microwave*>(PlacedAt(screen, 2).get());
    ASSERT_NE(microwave, nullptr);
    EXPECT_EQ(microwave->GetPlate(), 2);
    EXPECT_TRUE(microwave->GetProductTray(0)->IsEnabled());  // not for sale
    EXPECT_TRUE(microwave->GetProductTray(1)->IsEnabled());  // unlocked at 2
    EXPECT_FALSE(microwave->GetProductTray(2)->IsEnabled()); // needs 3

    auto shelf = PlacedAt(screen, 5);
    ASSERT_TRUE(shelf);
    EXPECT_TRUE(shelf->IsBroken());
    EXPECT_FALSE(PlacedAt(screen, 3)->IsBroken());
    EXPECT_EQ(screen.GetDeferredCommands().back(), L"activate_tutorial(TutorialFirstTimeAutoserverBakery)");
    EXPECT_EQ(manager.GetEquipmentList().size(), 4u);
}
