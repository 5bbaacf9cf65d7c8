// The credits as the player reads them: a line set in the menu's shadowed letters and a
// heart at the end of another, both by the text's own markup, and the dialog closed by
// the keys alone, Down putting the pointer on its button (frontend_credits_keys.play).
// And the shop before the mill's fair, whose tip waits out its start delay before it
// shows and then goes by itself (mill_shop_tip.play). Each run is a program of its own.
#include "DialogLook.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

constexpr uint32_t kLabelBrown = 0x5A3210;  // the dialogs' text
constexpr uint32_t kShadow = 0x605848;      // the menu font's shadow
constexpr uint32_t kButtonFace = 0xB55E25;  // a button's middle
constexpr uint32_t kButtonLit = 0xD17934;   // the same under the pointer
constexpr uint32_t kHeartRed = 0xC81E28;    // the credits' heart

TEST(MarkupKeysTipPlay, TheCreditsShowTheirMarkupAndCloseByTheKeys)
{
    PlayFolders folders("frontend_credits_keys");
    const PlayProcess run =
        PlayProcess::Run(Script("frontend_credits_keys.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    // The script checks that Enter closed the dialog: it presses what is under the
    // pointer, and only Down put the pointer on the close button.
    ASSERT_TRUE(run.Ok()) << run.output;

    const Picture credits(Shot(run, "keys_credits")), onClose(Shot(run, "keys_on_close"));
    ExpectFinishedDialog(credits, "the credits", {262, 214, 500, 250});
    // The first line in the menu's large letters, with their shadow: wide enough to
    // reach the panel's left part, where the plain font's centred line never comes.
    const Box left{350, 283, 30, 24};
    EXPECT_GT(CountNear(credits, left, kLabelBrown, 12), 50) << "the first line's large letters";
    EXPECT_GT(CountNear(credits, left, kShadow, 12), 20) << "their shadow";
    // The heart after the last line's words.
    EXPECT_GT(CountNear(credits, {588, 368, 22, 22}, kHeartRed, 12), 150) << "the heart";

    // The close button lights up once the keys have moved the pointer onto it.
    EXPECT_TRUE(credits.Near(450, 424, kButtonFace, 12)) << std::hex << credits.At(450, 424);
    EXPECT_TRUE(onClose.Near(450, 424, kButtonLit, 12)) << std::hex << onClose.At(450, 424);
}

TEST(MarkupKeysTipPlay, TheMillShopsTipWaitsItsStartDelayThenShowsAndGoes)
{
    PlayFolders folders("mill_shop_tip");
    const PlayProcess run =
        PlayProcess::Run(Script("mill_shop_tip.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    // The script checks the tip is not up after one second, is up by three and gone
    // by itself after its four, and that the fair follows.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "Mill");

    const Picture before(Shot(run, "mill_shop_before_tip")), tip(Shot(run, "mill_shop_tip"));
    const Box rect{100, 20, 400, 170};
    EXPECT_LT(CountNear(before, {rect.x + 20, rect.y + 16, rect.w - 40, 32}, kHeaderBrown, 10), 10)
        << "no tip yet";
    EXPECT_FALSE(before.Near(240, 154, kButtonFace, 12));
    ExpectFinishedDialog(tip, "the tip", rect);
    EXPECT_GT(CountNear(tip, {130, 74, 340, 16}, kLabelBrown, 12), 100) << "its text";
    EXPECT_TRUE(tip.Near(240, 154, kButtonFace, 12)) << "its button, at " << std::hex << tip.At(240, 154);
}

} // namespace
} // namespace Brio
