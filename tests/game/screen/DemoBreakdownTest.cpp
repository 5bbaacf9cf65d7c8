// The demo's third "Bakery" day as the play screen loads it from data/: the oven and
// the fridge stand at their work spots, the day's word breaks the oven at the start
// of the day, the first breaking day, and the broken oven shows its grey look and smokes.
#include "game/screen/Bakery.h"

#include "DemoBakeryDay.h"
#include "framework/app/StringUtils.h"
#include "game/food/BakeryProduct.h"
#include "game/food/ProductManager.h"
#include "game/progress/FridgeProducts.h"
#include "game/progress/Player.h"
#include "tests/game/equipment/RecordingEquipmentHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Brio;

namespace {

struct DayThree : Bakery
{
    using Screen::addQueue;
    using Screen::pendingCommands;
};

} // namespace

TEST(DemoBreakdown, TheThirdDayBreaksTheOvenAtItsStartAndTheFridgeStandsReady)
{
    DemoBakeryDay day;
    ASSERT_NO_FATAL_FAILURE(day.Open(3));
    {
        DayThree screen;
        TPSGameScreen& play = screen;
        ASSERT_NO_FATAL_FAILURE(day.Load(play));

        EquipmentPtr oven, fridge;
        for (const EquipmentPtr& piece : play.GetPlacedEquipment()) {
            if (piece->GetTemplateName() == L"Oven")
                oven = piece;
            if (piece->GetTemplateName() == L"Fridge2")
                fridge = piece;
        }
        ASSERT_NE(oven, nullptr);
        ASSERT_NE(fridge, nullptr);
        EXPECT_EQ(oven->GetWorkSpot().index, 0);
        EXPECT_EQ(fridge->GetWorkSpot().index, 6);
        EXPECT_TRUE(play.IsFridge(fridge));
        EXPECT_EQ(fridge->GetProductTrays().size(), 3u);

        play.ScheduleFirstBreakdowns();
        const std::wstring breakOven = L"break_equipment_by_uniq_id(" + std::to_wstring(oven->GetUniqId()) + L")";
        EXPECT_EQ(screen.pendingCommands,
            (std::deque<std::wstring>{L"activate_tutorial(TutorialFirstTimeBreakEquipment)", breakOven}));
        play.BreakEquipmentByUniqId(std::to_wstring(oven->GetUniqId()));
        EXPECT_TRUE(oven->IsBroken());
        oven->Update(); // the broken look is a picture of its own, not an empty one
        EXPECT_NE(oven->GetCurrentImage(), nullptr);
        EXPECT_FALSE(screen.addQueue.empty()); // its smoke
        EXPECT_EQ(play.GetBrokenEquipment(), (std::map<int, std::wstring>{{0, L"oven"}}));
    }
}

// The day's cakes are made only of the components its stations make, as the level food
// table lists them by product type: the catalogue keeps the ovens' layers, the icing
// counter's lemon and the decoration station's cherry topper, not the pink coat or the
// star that no station makes; a cake kept in the fridge the day before still comes back
// whole with its pink coat, rebuilt before the catalogue narrows.
TEST(DemoBreakdown, TheDaysCatalogueHoldsWhatItsStationsOfferAndAKeptPinkCakeComesBackWhole)
{
    DemoBakeryDay day;
    ASSERT_NO_FATAL_FAILURE(day.Open(3));
    const ComponentList kept{{L"cake", L"vanilla"}, {L"frosting", L"pink"}};
    FridgeProducts record;
    record.place = 1;
    record.configName = L"single";
    record.components.assign(kept.begin(), kept.end());
    PlayerManager& players = *GetPlayerManager();
    players.SetSublevelResult(1, 2, 0, 0, false, 0);
    players.GetCurrentPlayer()->AddFridgeProduct(record, 2);
    {
        // The level food table is read for the walking customers' play, as in the game.
        testing_equipment::RecordingEquipmentHost host;
        host.thirdPerson = true;
        DayThree screen;
        TPSGameScreen& play = screen;
        ASSERT_NO_FATAL_FAILURE(day.Load(play));

        const BakeryProductComponents& catalogue = GetBakeryProductComponents();
        const auto& table = GetEquipmentManager().GetLevelFoods();
        auto listed = [&table](const ComponentPair& component) {
            auto foods = table.find(component.first);
            return foods != table.end() && foods->second.count(component.second) > 0;
        };
        for (const auto& [component, offered] : std::vector<std::pair<ComponentPair, bool>>{
                 {{L"cake", L"vanilla"}, true}, {{L"cake", L"chocolate"}, true}, {{L"frosting", L"lemon"}, true},
                 {{L"topper", L"cherry"}, true}, {{L"frosting", L"pink"}, false}, {{L"topper", L"star"}, false}}) {
            EXPECT_EQ(listed(component), offered) << WStringToString(component.second);
            EXPECT_EQ(catalogue.HasComponent(component), offered) << WStringToString(component.second);
        }
        std::shared_ptr<Product> none;
        EXPECT_FALSE(GetProductManager()->CheckToAdd(L"frosting", L"pink", none));

        EquipmentPtr fridge;
        for (const EquipmentPtr& piece : play.GetPlacedEquipment())
            if (play.IsFridge(piece))
                fridge = piece;
        ASSERT_NE(fridge, nullptr);
        auto cake = std::dynamic_pointer_cast<BakeryProduct>(fridge->GetTrayProduct(1));
        ASSERT_NE(cake, nullptr);
        EXPECT_EQ(cake->GetComponents(), kept);
    }
    GetProductManager()->Clear();
}
