// The demo's third "Bakery" day as the play screen loads it from data/: the oven and
// the fridge stand at their work spots, the day's word breaks the oven at the start
// of the day, the first breaking day, and the broken oven shows its grey look and smokes.
#include "game/screen/Bakery.h"

#include "DemoBakeryDay.h"

#include <gtest/gtest.h>

#include <algorithm>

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
