// The regatta's last guests, the harbour's rogues, played through the real game and seen
// as the player sees them (harbour_rogues.play): the Ninja's smoke on the boy on the
// second seat; the Freezer who comes in while he is dark, after which he is himself again
// with a fifth heart; the boy who hands out menus, from whom he has his; and the thief
// on the first seat who takes the money he leaves on his right. The script checks the
// hearts, the menus and the money as the game counts them, and that the day is won.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

// The guest on the second seat: his face, his bubble's cake, his fifth heart's box and
// the spot of the counter where a loss is written.
constexpr int kFace[] = {840, 500};
constexpr int kCakeAt[] = {840, 430};
constexpr int kFifthHeart[] = {862, 452, 14, 16};
constexpr int kLossText[] = {780, 545, 100, 40};
constexpr uint32_t kSkin = 0xE1B996, kCake = 0xF8E9BC, kHeart = 0xDC1E32, kLoss = 0xFE0202;

TEST(HarbourRoguesPlay, TheRegattasRoguesSmokeThawHandAMenuAndStealFromOneGuestAndTheDayIsWon)
{
    PlayFolders folders("harbour-rogues");
    const PlayProcess run = PlayProcess::Run(Script("harbour_rogues.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;

    // Smoked he is dark, and still so when the Freezer sits down beside him.
    for (const char* name : {"rogues_smoked", "rogues_freezer_in"}) {
        const Picture dark(Shot(run, name));
        EXPECT_FALSE(dark.Near(kFace[0], kFace[1], kSkin, 40)) << name << ": " << std::hex << dark.At(kFace[0], kFace[1]);
        EXPECT_EQ(dark.Count(kFifthHeart[0], kFifthHeart[1], kFifthHeart[2], kFifthHeart[3], kHeart, 12), 0) << name;
    }
    // She has cleared his smoke and given him a heart.
    const Picture thawed(Shot(run, "rogues_unsmoked"));
    EXPECT_TRUE(thawed.Near(kFace[0], kFace[1], kSkin)) << std::hex << thawed.At(kFace[0], kFace[1]);
    EXPECT_GT(thawed.Count(kFifthHeart[0], kFifthHeart[1], kFifthHeart[2], kFifthHeart[3], kHeart, 12), 20);

    // The menu the helper handed him: his bubble shows his cake.
    const Picture handed(Shot(run, "rogues_menu_handed"));
    EXPECT_TRUE(handed.Near(kCakeAt[0], kCakeAt[1], kCake)) << std::hex << handed.At(kCakeAt[0], kCakeAt[1]);

    // His money gone from the counter, its loss written in red where it lay.
    const Picture theft(Shot(run, "rogues_theft"));
    EXPECT_GT(theft.Count(kLossText[0], kLossText[1], kLossText[2], kLossText[3], kLoss, 30), 20);
}

} // namespace
} // namespace Brio
