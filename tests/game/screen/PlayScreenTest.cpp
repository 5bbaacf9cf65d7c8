// The play screen's seat highlight (the nearest seat, the first of equals, none
// without seats) and its day commands through the registry.
#include "game/screen/TPSGameScreen.h"

#include "framework/app/commands/CommandListener.h"

#include <gtest/gtest.h>

using namespace Brio;

TEST(PlayScreen, TheNearestSeatIsHighlightedAndTheFirstOfEqualsWins)
{
    TPSGameScreen screen(L"Bakery");
    screen.HighlightNearestSeat(10, 10);
    EXPECT_EQ(screen.GetHighlightedSeat(), -1); // no seats

    screen.SetSeats({IntPoint(100, 100), IntPoint(200, 100), IntPoint(300, 400)});
    const struct
    {
        int x, y, seat;
    } cases[] = {{150, 100, 0}, {190, 100, 1}, {299, 390, 2}, {-5000, -5000, 0}};
    for (const auto& c : cases) {
        screen.HighlightNearestSeat(c.x, c.y);
        EXPECT_EQ(screen.GetHighlightedSeat(), c.seat) << c.x << "," << c.y;
    }
    screen.ClearSeatHighlight();
    EXPECT_EQ(screen.GetHighlightedSeat(), -1);
}

TEST(PlayScreen, LostCustomersCountAndMovingCustomersIsSwitchedOnByCommand)
{
    TPSGameScreen screen(L"Bakery");
    screen.RegisterCommands();
    EXPECT_FALSE(screen.IsMoveCustomersAllowed());
    GetCommandListener().ExecuteCommands(L"customer_lost();customer_lost();allow_move_customers()");
    EXPECT_EQ(screen.GetCustomersLost(), 2);
    EXPECT_TRUE(screen.IsMoveCustomersAllowed());
    screen.UnregisterCommands();
}
