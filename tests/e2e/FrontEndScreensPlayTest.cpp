// Front-end screens a player opens from the menus: the main menu's help and credits
// (frontend_help_credits.play) and the options of a day, opened from its pause menu
// (frontend_game_options.play); and the relaxed mode the intro offers, whose guests
// come round again when the day's list is used up (frontend_relaxed_round.play). Each
// run is a program of its own; the pictures are checked where the player sees the
// change.
#include "DialogLook.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

constexpr uint32_t kLabelBrown = 0x5A3210; // the dialogs' text
constexpr uint32_t kButtonFace = 0xB55E25; // the buttons' middle

// The title goes to the main menu through a fade to black over the whole frame
// (title_fade.play): while it runs, the awning, the logo and the floor are all darker
// than when the title was shown.
TEST(FrontEndScreensPlay, TheTitleFadesToBlackBeforeTheMainMenu)
{
    PlayFolders folders("title_fade");
    const PlayProcess run = PlayProcess::Run(Script("title_fade.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "MainMenu");
    const Picture shown(Shot(run, "title_shown")), fading(Shot(run, "title_fading"));
    ASSERT_EQ(fading.width, 1024);
    const struct
    {
        const char* what;
        int x, y;
    } patches[] = {{"the awning", 130, 10}, {"the logo", 280, 210}, {"the floor", 40, 620}};
    for (const auto& p : patches)
        EXPECT_GE(shown.CountLighter(fading, p.x, p.y, 40, 40, 40), 40 * 40 * 9 / 10) << p.what;
}

TEST(FrontEndScreensPlay, TheMainMenusHelpAndCreditsOpenFromTheirCornersAndClose)
{
    PlayFolders folders("frontend_help_credits");
    const PlayProcess run =
        PlayProcess::Run(Script("frontend_help_credits.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "MainMenu");

    const Picture menu(Shot(run, "menu_corners")), help(Shot(run, "help_shown")), closed(Shot(run, "help_closed")),
        credits(Shot(run, "credits_shown"));
    // The two buttons in the lower corners.
    for (const auto& [x, y] : {std::pair{70, 728}, {854, 728}})
        EXPECT_TRUE(menu.Near(x, y, kButtonFace, 30)) << "a corner button at " << x << "," << y << std::hex << " "
                                                      << menu.At(x, y);

    ExpectFinishedDialog(help, "the help", {162, 184, 700, 300});
    // Its five lines, each written across the panel.
    for (int line = 0; line < 5; ++line)
        EXPECT_GT(help.Count(192, 248 + line * 30, 640, 26, kLabelBrown), 150) << "help line " << line + 1;
    // Closed, the menu is drawn again where its lines stood (the sparkles of its
    // border fade on round it).
    EXPECT_TRUE(closed.Same(menu, 180, 200, 660, 220, 20)) << "the help left behind";

    // The credits, shown once although asked twice.
    ExpectFinishedDialog(credits, "the credits", {262, 214, 500, 250});
    for (int line = 0; line < 4; ++line)
        EXPECT_GT(credits.Count(292, 278 + line * 30, 440, 26, kLabelBrown), 100) << "credits line " << line + 1;
}

TEST(FrontEndScreensPlay, TheDaysOptionsOpenFromThePauseWithTheMuteTheMenuSet)
{
    PlayFolders folders("frontend_game_options");
    const PlayProcess run =
        PlayProcess::Run(Script("frontend_game_options.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "Harbour");

    const Picture pause(Shot(run, "game_pause")), options(Shot(run, "game_options"));
    ExpectFinishedDialog(pause, "the pause", {262, 244, 500, 220});
    EXPECT_TRUE(pause.Near(512, 362, kButtonFace, 30)) << "the pause's options button" << std::hex << pause.At(512, 362);

    ExpectFinishedDialog(options, "the day's options", {262, 234, 500, 250});
    // The day's dialog is made with its sliders at the left and its box unticked; the
    // preparation sets them from the settings: the volumes at half, the mute ticked.
    const Picture thumb(std::string(BRIO_SOURCE_DIR) + "/data/Images/Controls/ui_slider_thumb.png");
    ASSERT_EQ(thumb.width, 14);
    for (const int y : {308, 344}) {
        EXPECT_TRUE(options.Near(562, y, thumb.At(7, 10))) << "a slider's thumb at half, row " << y;
        EXPECT_FALSE(options.Near(439, y, thumb.At(7, 10))) << "a slider's thumb at the left, row " << y;
    }
    const Picture box(std::string(BRIO_SOURCE_DIR) + "/data/Images/Controls/ui_checkbox.png");
    ASSERT_EQ(box.height, 24);
    EXPECT_TRUE(options.Near(444, 378, box.At(36, 12))) << "the mute box's tick" << std::hex << options.At(444, 378);
    EXPECT_FALSE(options.Near(444, 378, box.At(12, 12))) << "the mute box unticked";

    // The music turned down in the day's dialog is the music's volume now: opened again,
    // the dialog shows it at the left, the sound still at half.
    const Picture again(Shot(run, "game_options_again"));
    EXPECT_TRUE(again.Near(439, 308, thumb.At(7, 10))) << "the music's thumb at the left";
    EXPECT_FALSE(again.Near(562, 308, thumb.At(7, 10))) << "the music's thumb at half";
    EXPECT_TRUE(again.Near(562, 344, thumb.At(7, 10))) << "the sound's thumb at half";
}

// The fair's list is a girl, a boy and a girl. Once all three have come, two girls sit
// in the two seats: the list's first girl came again, where a list that ran out would
// leave the boy's seat empty when he went.
TEST(FrontEndScreensPlay, ARelaxedDaysGuestsComeRoundAgainWhenItsListIsUsedUp)
{
    PlayFolders folders("frontend_relaxed_round");
    const PlayProcess run =
        PlayProcess::Run(Script("frontend_relaxed_round.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("served"), "0");

    constexpr uint32_t kGirlDress = 0xA5395A, kBoyShirt = 0x315AA5, kBubble = 0xFAF0C8;
    const Picture first(Shot(run, "round_first")), again(Shot(run, "round_again")), late(Shot(run, "round_late"));
    EXPECT_TRUE(first.Near(710, 555, kGirlDress)) << "the first girl, at " << std::hex << first.At(710, 555);
    EXPECT_TRUE(first.Near(840, 555, kBoyShirt)) << "the boy, at " << std::hex << first.At(840, 555);
    for (const int x : {710, 840}) {
        EXPECT_TRUE(again.Near(x, 555, kGirlDress)) << "a girl on the seat at " << x << std::hex << " " << again.At(x, 555);
        EXPECT_TRUE(again.Near(x, 410, kBubble)) << "her bubble, at " << x;
        EXPECT_TRUE(late.Near(x, 555, kGirlDress) || late.Near(x, 555, kBoyShirt))
            << "a guest on the seat at " << x << " long past closing time" << std::hex << " " << late.At(x, 555);
    }
}

// A saved baker's slot caption (slot_caption.play) fits the box under its card: on its
// first line and inside the card's width, with nothing of it down where the next card
// begins, and the run names the caption as the screen wrote it.
TEST(FrontEndScreensPlay, ASaveSlotsCaptionFitsUnderItsCard)
{
    PlayFolders folders("slot_caption");
    const PlayProcess run = PlayProcess::Run(Script("slot_caption.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture slots(Shot(run, "slot_caption"));
    constexpr uint32_t kCaption = 0xFFFFFF;
    // The first slot's card is at 112,100 (380 x 48); its caption box below it, to 198.
    EXPECT_GT(slots.Count(112, 150, 380, 24, kCaption, 8), 100) << "the caption's one line";
    EXPECT_EQ(slots.Count(112, 174, 380, 26, kCaption, 8), 0) << "a second line, toward the next card";
    EXPECT_EQ(slots.Count(492, 150, 40, 24, kCaption, 8), 0) << "the caption past the card's right edge";
}

// Two dialogs that looked unfinished, each reached at a person's pace: the empty
// high-score board (high_score_empty.play) says when scores come, and the decoration
// dialog (decoration_dialog.play) opens with its title and a line of what to do.
TEST(FrontEndScreensPlay, TheEmptyScoreBoardAndTheDecorationDialogSayWhatTheyAreFor)
{
    constexpr uint32_t kText = 0x5A3210;
    {
        PlayFolders folders("high_score_empty");
        const PlayProcess run = PlayProcess::Run(Script("high_score_empty.play"), folders.Home(), DemoArgs());
        ASSERT_TRUE(run.Ok()) << run.output;
        const Picture board(Shot(run, "high_score_empty"));
        // The dialog is at 302,164; its two centred lines under the title.
        EXPECT_GT(board.Count(342, 278, 340, 36, kText, 12), 200) << "the empty board's words";
    }
    {
        PlayFolders folders("decoration_dialog");
        const PlayProcess run = PlayProcess::Run(Script("decoration_dialog.play"), folders.Home(), DemoArgs());
        ASSERT_TRUE(run.Ok()) << run.output;
        const Picture dialog(Shot(run, "decoration_dialog"));
        // The dialog is at 262,184: its title, then the instruction's line.
        EXPECT_GT(dialog.Count(286, 198, 200, 20, kText, 12), 60) << "the title";
        EXPECT_GT(dialog.Count(286, 226, 330, 20, 0x7A5230, 12), 100) << "the instruction";
    }
}

} // namespace
} // namespace Brio
