// The customer manager as a running harbour day drives it: its commands
// (customer_commands.play), where a bubble template loaded by command dresses the guest
// whose bubble changes next, as the player sees it, and files outside the data folder or
// that do not load are refused with a line naming them while the day goes on; a
// relaxed day (customer_relaxed.play), which does not close while its guests wait, and
// one whose guests come round again with its count going on (relaxed_rounds.play);
// a guest dragged to another seat (customer_drag.play), who is served there, and one
// who stays where moving is not allowed (customer_stays.play); a
// bakery day closed and then paused (closed_pause.play), which lets nobody in; and full
// serving lines where nobody hides the heroine or a bubble.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace Brio {
namespace {

TEST(CustomerCommandsPlay, ALoadedBubbleTemplateDressesTheNextGuestAndBadFilesAreRefused)
{
    PlayFolders folders("customer_commands");
    const PlayProcess run = PlayProcess::Run(Script("customer_commands.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;

    // The first guest's bubble on the left seat is the single bubble, 100 pixels wide;
    // given the menu after the command, it is the big one, 150 wide, over the floor to
    // its right.
    const Picture before(Shot(run, "commands_first_guest"));
    EXPECT_TRUE(before.Near(740, 425, 0xFFFFFF)) << "the bubble, at " << std::hex << before.At(740, 425);
    EXPECT_TRUE(before.Near(785, 425, 0xC09A6C)) << "the floor, at " << std::hex << before.At(785, 425);
    const Picture after(Shot(run, "commands_big_bubble"));
    EXPECT_TRUE(after.Near(785, 425, 0xFFFFFF)) << "the big bubble, at " << std::hex << after.At(785, 425);

    for (const char* refused : {"load_double_bubble: file \"../outside.xml\" is outside the data folder",
             "\"Data/Resources/Customers/Bubbles/NoSuchBubble.xml\" not loaded; the previous bubble stays",
             "load_box_template: file \"/etc/passwd\" is outside the data folder"})
        EXPECT_NE(run.output.find(refused), std::string::npos) << refused;
}

// Long after the normal day has closed with its "closed" sign over the counter, the
// relaxed one is still open and both seats hold guests.
TEST(CustomerCommandsPlay, ARelaxedDayStaysOpenWithItsGuestsLongPastClosingTime)
{
    PlayFolders folders("customer_relaxed");
    const PlayProcess run = PlayProcess::Run(Script("customer_relaxed.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture late(Shot(run, "relaxed_late_guests"));
    EXPECT_FALSE(late.Near(470, 318, 0xC82828)) << "no closed sign, at " << std::hex << late.At(470, 318);
    // The market's late guests are girls: the pink dress.
    EXPECT_TRUE(late.Near(840, 555, 0xA5395A)) << "the guest on the second seat, at " << std::hex << late.At(840, 555);
    EXPECT_TRUE(late.Near(840, 410, 0xFAF0C8)) << "his bubble, at " << std::hex << late.At(840, 410);
}

// The market day played relaxed: one guest served, the others left waiting. When the
// day's fourth guest comes in, its guests come round again: the next round's first boy
// sits beside him at once on the fourth seat, and the HUD still counts the one served.
// Two more cakes reach the goal, which ends the relaxed day, and the count is three.
TEST(CustomerCommandsPlay, ARelaxedDaysGuestsComeRoundAgainAndItsServedCountGoesOn)
{
    PlayFolders folders("relaxed_rounds");
    const PlayProcess run = PlayProcess::Run(Script("relaxed_rounds.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("served"), "3");
    const Picture one(Shot(run, "relaxed_one_served"));
    const Picture next(Shot(run, "relaxed_next_round"));
    const Picture three(Shot(run, "relaxed_three_served"));
    // Every seat taken, the two boys on the first two.
    for (int x : {420, 557})
        EXPECT_TRUE(next.Near(x, 555, 0x315AA5)) << "a boy at " << x << ", " << std::hex << next.At(x, 555);
    for (int x : {697, 840})
        EXPECT_TRUE(next.Near(x, 555, 0xA5395A)) << "a girl at " << x << ", " << std::hex << next.At(x, 555);
    // "Served: 1" in the HUD before and after the round turned; "Served: 3" at the end.
    EXPECT_GT(one.Count(600, 12, 160, 24, 0xFFFFFF), 20) << "the served count is drawn";
    EXPECT_TRUE(next.Same(one, 600, 12, 160, 24)) << "the served count kept its one";
    EXPECT_FALSE(three.Same(one, 600, 12, 160, 24)) << "the served count went on";
    EXPECT_FALSE(Shot(run, "relaxed_results").empty()) << "the day's results came up";
}

// The boy on the left seat is dragged to the free right one: he and his bubble are drawn
// there and the left seat is empty; the click that gives him the menu there still
// counts as a click, and he pays for his cake.
TEST(CustomerCommandsPlay, AGuestDraggedToTheFreeSeatSitsThereWithHisBubbleAndIsServed)
{
    PlayFolders folders("customer_drag");
    const PlayProcess run = PlayProcess::Run(Script("customer_drag.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_GT(std::atof(run.Field("money").c_str()), 0.0);
    const Picture before(Shot(run, "drag_before"));
    EXPECT_TRUE(before.Near(712, 555, 0x315AA5)) << "the boy on the left seat, at " << std::hex << before.At(712, 555);
    EXPECT_TRUE(before.Near(700, 410, 0xFAF0C8)) << "his bubble, at " << std::hex << before.At(700, 410);
    const Picture after(Shot(run, "drag_after"));
    EXPECT_TRUE(after.Near(840, 555, 0x315AA5)) << "the boy on the right seat, at " << std::hex << after.At(840, 555);
    EXPECT_TRUE(after.Near(840, 410, 0xFAF0C8)) << "his bubble, at " << std::hex << after.At(840, 410);
    EXPECT_TRUE(after.Near(712, 555, 0xF2EEE2)) << "the bench, at " << std::hex << after.At(712, 555);
    EXPECT_TRUE(after.Near(700, 410, 0xC09A6C)) << "no bubble left behind, at " << std::hex << after.At(700, 410);
}

// Closing time, then the day's menu opened and closed: the pause and the resume leave
// the door shut. The guest inside stays the only one: the three still due never come.
TEST(CustomerCommandsPlay, APauseAfterClosingTimeLetsNobodyInAndTheDayEndsWithTheGuestInside)
{
    PlayFolders folders("closed_pause");
    const PlayProcess run = PlayProcess::Run(Script("closed_pause.play"), folders.Home(), DemoArgs());
    // The script checks the seats after the resume, the one guest served and his money.
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture after(Shot(run, "closed_pause_after"));
    EXPECT_TRUE(after.Near(470, 318, 0xC82828)) << "the closed sign, at " << std::hex << after.At(470, 318);
    EXPECT_TRUE(after.Near(560, 555, 0x315AA5)) << "the boy on the second seat, at " << std::hex << after.At(560, 555);
    for (const int x : {420, 700, 840})
        EXPECT_FALSE(after.Near(x, 555, 0x315AA5) || after.Near(x, 555, 0xA5395A))
            << "a guest at " << x << ": " << std::hex << after.At(x, 555);
}

// A window larger than the game asked for, its frame fitted in with bands above and
// below (window_size.play): a person's clicks on the start button, a guest and the
// day's menu at the frame's corner land where those are drawn.
TEST(CustomerCommandsPlay, InAWindowLargerThanAskedForClicksLandWhereThingsAreDrawn)
{
    PlayFolders folders("window_size");
    const PlayProcess run = PlayProcess::Run(Script("window_size.play"), folders.Home(), DemoArgs());
    // The script checks that the guest took the menu and the day's menu opened and closed.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "Bakery");
    // The menu at the frame's bottom right, drawn (the frame as the game sees it).
    EXPECT_FALSE(Shot(run, "window_size_menu").empty());
}

// A new player's day, where moving guests is not allowed (customer_stays.play): the
// drag that moves a guest where it is allowed leaves him on his seat, and is a click.
TEST(CustomerCommandsPlay, WithoutTheMovingOptionADraggedGuestStaysOnHisSeat)
{
    PlayFolders folders("customer_stays");
    const PlayProcess run = PlayProcess::Run(Script("customer_stays.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output; // the script sees him given the menu, still one guest in
    for (const char* shot : {"stays_dragged", "stays_served"}) {
        const Picture frame(Shot(run, shot));
        EXPECT_TRUE(frame.Near(712, 555, 0x315AA5)) << shot << ": the boy on the left seat, at " << std::hex
                                                    << frame.At(712, 555);
        EXPECT_TRUE(frame.Near(840, 555, 0xF2EEE2)) << shot << ": the free right seat, at " << std::hex
                                                    << frame.At(840, 555);
    }
}

// The bakery's third day with every seat taken, at a person's pace (serving_line.play):
// the heroine serves the rug's left seat and the first seat from between the guests,
// while the day's two pairs wait for their menus.
// No guest hides her dress, her head hides no bubble (the bubbles of the four seats,
// wide or not, are drawn over everyone), and every seated guest's hearts are seen.
TEST(CustomerCommandsPlay, OnAFullServingLineNoOneHidesTheHeroineOrABubble)
{
    PlayFolders folders("serving_line");
    const PlayProcess run = PlayProcess::Run(Script("serving_line.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    constexpr uint32_t kDress = 0xE66E96, kHair = 0x281E3C, kHeart = 0xDC1E32;
    // Each seat's bubble: where a guest's and a pair's wider one both lie (clear of
    // their rounded corners), and the row of hearts of either.
    const struct { int left, right, heartsLeft, heartsRight; } seats[] = {
        {390, 445, 315, 470}, {530, 590, 486, 636}, {670, 730, 637, 787}, {815, 870, 790, 945}};
    // The two pairs, on the first seat and the last, wait for their menus under one wide
    // bubble each, over both guests of the pair (its white well right of a single one's).
    const Picture waiting(Shot(run, "serving_rug_seat"));
    for (const int x : {452, 932})
        EXPECT_TRUE(waiting.Near(x, 420, 0xFFFFFF)) << "the pair's wide bubble, at " << x << ": " << std::hex
                                                    << waiting.At(x, 420);
    const struct { const char* shot; int heroineX; } shots[] = {{"serving_rug_seat", 735}, {"serving_first_seat", 500}};
    for (const auto& s : shots) {
        const Picture frame(Shot(run, s.shot));
        EXPECT_TRUE(frame.Near(s.heroineX, 490, kDress)) << s.shot << ": her dress, at " << std::hex
                                                          << frame.At(s.heroineX, 490);
        for (const auto& seat : seats) {
            EXPECT_EQ(frame.Count(seat.left, 398, seat.right - seat.left, 70, kHair, 12), 0)
                << s.shot << ": her head over the bubble at " << seat.left;
            EXPECT_GT(frame.Count(seat.heartsLeft, 452, seat.heartsRight - seat.heartsLeft, 16, kHeart, 20), 0)
                << s.shot << ": the hearts of the bubble at " << seat.left;
        }
    }
}

// The two-seat rooms at a person's pace, both seats taken (harbour_line.play,
// mill_line.play, orchard_line.play): the heroine serves each seat from between the two
// guests. Neither guest hides her dress, she hides neither guest, her head hides no
// bubble (the bubbles are drawn over everyone), and both rows of hearts are seen.
TEST(CustomerCommandsPlay, OnTheTwoSeatLinesNoOneHidesTheHeroineOrABubble)
{
    constexpr uint32_t kDress = 0xE66E96, kHair = 0x281E3C, kHeart = 0xDC1E32;
    constexpr uint32_t kGuestDress = 0xA5395A, kGuestShirt = 0x315AA5;
    // Each seat's bubble: where a guest's and a pair's wider one both lie (clear of
    // their rounded corners), the row of hearts of either, and the guest's clothes.
    const struct { int left, right, heartsLeft, heartsRight, guestX; } seats[] = {
        {670, 730, 610, 738, 712}, {810, 870, 798, 885, 840}};
    for (const char* room : {"harbour", "mill", "orchard"}) {
        PlayFolders folders(std::string(room) + "_line");
        const PlayProcess run = PlayProcess::Run(Script(std::string(room) + "_line.play"), folders.Home(), DemoArgs());
        ASSERT_TRUE(run.Ok()) << room << ": " << run.output;
        for (const char* seat : {"_line_first_seat", "_line_second_seat"}) {
            const std::string shot = room + std::string(seat);
            const Picture frame(Shot(run, shot));
            EXPECT_TRUE(frame.Near(775, 490, kDress)) << shot << ": her dress, at " << std::hex << frame.At(775, 490);
            for (const auto& s : seats) {
                EXPECT_TRUE(frame.Near(s.guestX, 555, kGuestDress) || frame.Near(s.guestX, 555, kGuestShirt))
                    << shot << ": the guest at " << s.guestX << ", at " << std::hex << frame.At(s.guestX, 555);
                EXPECT_EQ(frame.Count(s.left, 398, s.right - s.left, 70, kHair, 12), 0)
                    << shot << ": her head over the bubble at " << s.left;
                EXPECT_GT(frame.Count(s.heartsLeft, 452, s.heartsRight - s.heartsLeft, 16, kHeart, 20), 0)
                    << shot << ": the hearts of the bubble at " << s.left;
            }
        }
    }
}

} // namespace
} // namespace Brio
