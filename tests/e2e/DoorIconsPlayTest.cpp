// The twin oven's chamber doors on the orchard's cold snap, played through the real game
// (orchard_door_icons.play): a button names the layer it bakes by a card that the door
// of the chamber it closes shows while shut. Each chamber shows the card of its own
// button, no card once its door is open again, and a chamber baked again from the other
// button shows that button's card, not the one before.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

// The twin oven on spot 0 (100, 430); a chamber door at (15 | 155, 24) of it, 120 x 80,
// with the 40 x 30 card at its middle (tools/demo/orchard.py): the card's white face,
// the slab of the layer on it, and the chamber's floor where a baked layer lies.
constexpr int kCardLeft[] = {155, 295};
constexpr int kCardTop = 479;
constexpr uint32_t kCardFace = 0xFCFCFC, kVanilla = 0xF7E8BB, kChocolate = 0x6C3A1C;
constexpr int kChambers[][4] = {{115, 524, 120, 16}, {255, 524, 120, 16}};

enum class Card { None, Vanilla, Chocolate };

struct Seen
{
    int face, vanilla, chocolate;
};

Seen CardOn(const Picture& picture, int chamber)
{
    const int x = kCardLeft[chamber], y = kCardTop;
    return {picture.Count(x, y, 40, 30, kCardFace, 4), picture.Count(x + 7, y + 10, 26, 12, kVanilla, 6),
        picture.Count(x + 7, y + 10, 26, 12, kChocolate, 6)};
}

TEST(DoorIconsPlay, EachChamberDoorShowsTheCardOfTheLayerItBakesOnlyWhileShut)
{
    PlayFolders folders("door_icons");
    const PlayProcess run = PlayProcess::Run(Script("orchard_door_icons.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;

    struct Case
    {
        const char* shot;
        Card chamber[2];
    };
    const Case cases[] = {
        {"door_icons_start", {Card::None, Card::None}},
        {"door_icons_vanilla", {Card::Vanilla, Card::None}},
        {"door_icons_both", {Card::Vanilla, Card::Chocolate}},
        {"door_icons_open", {Card::None, Card::None}},
        // The vanilla layer taken out, the chocolate button bakes in the first chamber.
        {"door_icons_again", {Card::Chocolate, Card::None}},
    };
    for (const Case& c : cases) {
        const Picture picture(Shot(run, c.shot));
        for (int chamber = 0; chamber < 2; ++chamber) {
            SCOPED_TRACE(std::string(c.shot) + ", chamber " + std::to_string(chamber));
            const Seen seen = CardOn(picture, chamber);
            if (c.chamber[chamber] == Card::None) {
                EXPECT_LT(seen.face, 20) << "no card";
                continue;
            }
            EXPECT_GT(seen.face, 300) << "the card's face";
            const bool vanilla = c.chamber[chamber] == Card::Vanilla;
            EXPECT_GT(vanilla ? seen.vanilla : seen.chocolate, 250) << "the layer's slab";
            EXPECT_EQ(vanilla ? seen.chocolate : seen.vanilla, 0) << "not the other layer's";
        }
    }

    // Open again, the doors show what they baked: the layers on the floors.
    const Picture open(Shot(run, "door_icons_open"));
    EXPECT_GT(open.Count(kChambers[0][0], kChambers[0][1], kChambers[0][2], kChambers[0][3], kVanilla, 16), 300);
    EXPECT_GT(open.Count(kChambers[1][0], kChambers[1][1], kChambers[1][2], kChambers[1][3], kChocolate, 12), 300);
}

} // namespace
} // namespace Brio
