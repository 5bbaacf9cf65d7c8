// The mill's three days played through the real game by mouse, each checked by what the
// player sees: the flower machine's leaves shut over its sparkle, the rose it grows on
// its tray, a rose left in it withering and costing its price, one taken out in time,
// the glass-door oven's glowing chamber under its open door, the blender's bowl with its
// oil hidden while nothing blends, the fryer's calm oil in its basin, the fair's break
// time, and each day won.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

// The HUD's cash box (Screens/Mill/Mill.xml), red below zero.
constexpr int kCash[] = {16, 10, 110, 26};
constexpr uint32_t kCashGreen = 0x30E080, kCashRed = 0xDD2828;

// The flower machine stands on spot 2 (480, 400): its leaves and rose at about 520-600
// across, 450-500 down (Resources/Screens/Mill/layout.xml, Equipment/Mill/Equipment.xml).
constexpr uint32_t kLeaf = 0x70B283, kBackWall = 0xD9EACB, kRose = 0xD62643, kWithered = 0x924335;
constexpr uint32_t kHeart = 0xDC1E32;

TEST(MillPlay, TheFlowerMachineGrowsARoseBehindItsLeavesAndTheFairIsWon)
{
    PlayFolders folders("mill_flowers");
    const PlayProcess run = PlayProcess::Run(Script("mill_flowers.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(std::atoi(run.Field("served").c_str()), 3);
    EXPECT_GE(std::atof(run.Field("money").c_str()), 12.0) << "the fair's goal";

    // While the rose grows the leaves are shut across the chamber, both halves.
    const Picture shut(Shot(run, "mill_leaves_shut"));
    EXPECT_TRUE(shut.Near(520, 480, kLeaf, 16)) << "the left leaf, at " << std::hex << shut.At(520, 480);
    EXPECT_TRUE(shut.Near(600, 480, kLeaf, 16)) << "the right leaf, at " << std::hex << shut.At(600, 480);
    // Then they are open again and the rose stands on the tray.
    const Picture grown(Shot(run, "mill_rose_grown"));
    EXPECT_TRUE(grown.Near(520, 480, kBackWall)) << "the open chamber, at " << std::hex << grown.At(520, 480);
    EXPECT_TRUE(grown.Near(550, 470, kRose)) << "the rose, at " << std::hex << grown.At(550, 470);
    // The first guest waited for it with her hearts over her seat.
    EXPECT_GT(shut.Count(640, 440, 130, 40, kHeart), 100) << "her hearts while the rose grows";
    EXPECT_GT(grown.Count(640, 440, 130, 40, kHeart), 100) << "her hearts when it is ready";
}

TEST(MillPlay, ARoseLeftInTheMachineWithersAndCostsItsPriceOneTakenInTimeIsServedAndTheGlassOvenGlows)
{
    PlayFolders folders("mill_glass");
    const PlayProcess run = PlayProcess::Run(Script("mill_glass_oven.play"), folders.Home(), DemoArgs());
    // The script checks the cash below zero after the loss.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(std::atoi(run.Field("served").c_str()), 3);
    EXPECT_GE(std::atof(run.Field("money").c_str()), 12.0) << "the day's goal, after the lost rose";

    // The glass-door oven on spot 0: its door open (the dark edge of its first frame at
    // the top) over the glowing chamber.
    const Picture oven(Shot(run, "mill_glass_oven"));
    EXPECT_TRUE(oven.Near(195, 442, 0x28282C)) << "the open door's edge, at " << std::hex << oven.At(195, 442);
    EXPECT_TRUE(oven.Near(195, 520, 0xE88824)) << "the glow, at " << std::hex << oven.At(195, 520);

    // The next press starts a rose over the old one, which withers brown beside the
    // tray's; when it is gone the cash shows its price lost and the new rose stands there.
    const Picture withers(Shot(run, "mill_rose_withers"));
    EXPECT_TRUE(withers.Near(580, 470, kWithered, 16)) << "the withering rose, at " << std::hex << withers.At(580, 470);
    EXPECT_TRUE(withers.Near(520, 480, kBackWall)) << "the leaves stay open while it withers";
    const Picture lost(Shot(run, "mill_rose_lost"));
    EXPECT_FALSE(lost.Near(580, 470, kWithered, 40)) << "the withered rose is gone";
    EXPECT_TRUE(lost.Near(550, 470, kRose)) << "the new rose, at " << std::hex << lost.At(550, 470);
    EXPECT_GT(lost.Count(kCash[0], kCash[1], kCash[2], kCash[3], kCashRed), 5);
    EXPECT_EQ(lost.Count(kCash[0], kCash[1], kCash[2], kCash[3], kCashGreen), 0);

    // A rose taken out as soon as the next press starts is the guest's: the tray is
    // empty and the leaves close behind it.
    const Picture taken(Shot(run, "mill_old_rose_taken"));
    EXPECT_FALSE(taken.Near(550, 470, kRose, 40)) << "the tray still holds the rose";
    EXPECT_TRUE(taken.Near(610, 480, kLeaf, 30)) << "the closing leaf, at " << std::hex << taken.At(610, 480);
}

TEST(MillPlay, TheHarvestKitchenShowsTheBlenderAtRestAndTheFryersOilInItsBasinAndIsWon)
{
    PlayFolders folders("mill_harvest");
    const PlayProcess run = PlayProcess::Run(Script("mill_harvest.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(std::atoi(run.Field("served").c_str()), 3);
    EXPECT_GE(std::atof(run.Field("money").c_str()), 12.0) << "the harvest's goal";

    const Picture kitchen(Shot(run, "mill_harvest_kitchen"));
    // The blender on spot 1: its copper bowl, and no oil in it while nothing blends.
    EXPECT_TRUE(kitchen.Near(360, 470, 0xC87846)) << "the bowl, at " << std::hex << kitchen.At(360, 470);
    EXPECT_EQ(kitchen.Count(300, 454, 120, 24, 0xE6B43C, 20), 0) << "no oil drawn while idle";
    // The fryer, a food station, on spot 11: its oil lies calm in its basin, with its
    // highlight, and nothing of it strays to the screen's corner.
    EXPECT_TRUE(kitchen.Near(90, 644, 0xFADE82)) << "the oil's highlight, at " << std::hex << kitchen.At(90, 644);
    EXPECT_TRUE(kitchen.Near(130, 650, 0xCB8F27)) << "the oil, at " << std::hex << kitchen.At(130, 650);
    EXPECT_TRUE(kitchen.Near(30, 640, 0x28282E)) << "the basin's edge, at " << std::hex << kitchen.At(30, 640);
    EXPECT_EQ(kitchen.Count(0, 0, 120, 24, 0xFADE82, 20), 0) << "the oil drawn at the screen's corner";
    EXPECT_TRUE(kitchen.Near(195, 520, 0xE88824)) << "the glass oven's glow";
}

// The break meter in the HUD (Screens/Mill/sceneimages.xml): its teal pause badge, and a
// slot for each of the fair's two stored breaks, a cup in it when the break is stored.
constexpr int kBadge[] = {796, 34}, kSlot1[] = {826, 27}, kSlot2[] = {866, 27};
constexpr uint32_t kBreakTeal = 0x28AABE, kEmptySlot = 0x968264, kBeam = 0x5C4634;
// The strip of beam above the meter, where its sparkles run while a break lasts.
constexpr int kAboveMeter[] = {760, 0, 150, 9};
// The first-time note's parchment, and the last of the first seat's five hearts.
constexpr int kNote[] = {330, 60};
constexpr int kFifthHeart[] = {729, 460};

TEST(MillPlay, GuestsSavedOnTheirLastHeartStoreBreaksAndABreakHoldsTheHeartsWhileTheDayGoesOn)
{
    PlayFolders folders("mill_break");
    const PlayProcess run = PlayProcess::Run(Script("mill_break.play"), folders.Home(), DemoArgs());
    // The script checks the hearts standing still through the break and falling after it.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(std::atoi(run.Field("served").c_str()), 3);
    EXPECT_GE(std::atof(run.Field("money").c_str()), 12.0) << "the fair's goal";

    const auto meter = [](const Picture& p, bool badge, uint32_t slot1, uint32_t slot2) {
        EXPECT_EQ(badge, p.Near(kBadge[0], kBadge[1], kBreakTeal)) << "the badge, at " << std::hex << p.At(kBadge[0], kBadge[1]);
        EXPECT_TRUE(p.Near(kSlot1[0], kSlot1[1], slot1)) << "slot 1, at " << std::hex << p.At(kSlot1[0], kSlot1[1]);
        EXPECT_TRUE(p.Near(kSlot2[0], kSlot2[1], slot2)) << "slot 2, at " << std::hex << p.At(kSlot2[0], kSlot2[1]);
    };
    // No meter before a break is stored; the first fades it in with its cup and the
    // first-time note; the second fills the other slot.
    const Picture none(Shot(run, "break_none"));
    meter(none, false, kBeam, kBeam);
    const Picture first(Shot(run, "break_first"));
    meter(first, true, kBreakTeal, kEmptySlot);
    EXPECT_FALSE(first.Near(kNote[0], kNote[1], none.At(kNote[0], kNote[1]))) << "the note over the wall";
    const Picture stored(Shot(run, "break_stored"));
    meter(stored, true, kBreakTeal, kBreakTeal);
    EXPECT_EQ(stored.CountLighter(none, kAboveMeter[0], kAboveMeter[1], kAboveMeter[2], kAboveMeter[3]), 0);

    // The press takes a cup; the announcement glides over the room, then goes, and the
    // sparkles run round the meter the whole break.
    const Picture announced(Shot(run, "break_announced"));
    meter(announced, true, kBreakTeal, kEmptySlot);
    EXPECT_GT(announced.Count(0, 80, 1024, 688, kBreakTeal, 20), 500) << "the announcement";
    const Picture running(Shot(run, "break_running"));
    EXPECT_EQ(running.Count(0, 80, 1024, 688, kBreakTeal, 20), 0) << "the announcement is over";
    for (const char* name : {"break_announced", "break_running", "break_pressed", "break_held"}) {
        const Picture during(Shot(run, name));
        EXPECT_GT(during.CountLighter(stored, kAboveMeter[0], kAboveMeter[1], kAboveMeter[2], kAboveMeter[3]), 10)
            << name << ": the sparkles";
    }
    // A press on the meter during the break takes no second break: the last cup stays.
    meter(Picture(Shot(run, "break_pressed")), true, kBreakTeal, kEmptySlot);

    // The guest who came in just before it keeps all five hearts well past the time
    // one lasts; the break over, the sparkles stop, the meter keeps its cup and her
    // hearts fall again.
    const Picture held(Shot(run, "break_held"));
    EXPECT_TRUE(held.Near(kFifthHeart[0], kFifthHeart[1], kHeart)) << "the fifth heart, at " << std::hex
                                                                  << held.At(kFifthHeart[0], kFifthHeart[1]);
    const Picture over(Shot(run, "break_over"));
    EXPECT_FALSE(over.Near(kFifthHeart[0], kFifthHeart[1], kHeart, 30)) << "the fifth heart lost";
    EXPECT_EQ(over.CountLighter(stored, kAboveMeter[0], kAboveMeter[1], kAboveMeter[2], kAboveMeter[3]), 0);
    meter(over, true, kBreakTeal, kEmptySlot);
}

} // namespace
} // namespace Brio
