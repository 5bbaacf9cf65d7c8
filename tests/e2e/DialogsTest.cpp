// The play screen's dialogs drawn as the front end's are (dialogs.play): each one a cream
// panel with its header, no grey fields, the intro's buttons inside it in both modes, the
// tutorial's arrow an arrow. Pictures go to the build folder's "shots".
#include "DialogLook.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(Dialogs, ThePlayScreensDialogsHaveTheFrontEndsLook)
{
    PlayFolders folders("dialogs");
    const PlayProcess run = PlayProcess::Run(std::string(PLAY_SCRIPTS) + "/dialogs.play", folders.Home(),
        {std::string("--data=") + BRIO_SOURCE_DIR, std::string("--shots=") + SHOT_DIR, "--start=DemoMenu", "--sparse"});
    ASSERT_TRUE(run.Ok()) << run.output;
    ASSERT_EQ(run.shots.size(), 5u);
    const Picture room(std::string(BRIO_SOURCE_DIR) + "/data/Resources/Screens/Bakery/room.png");
    ASSERT_EQ(room.width, 1024);

    // The intro and the results stand over the room the game fader darkened.
    const Picture darkRoom = room.Darkened(kFaderDark);
    const Box results{262, 200, 500, 320};
    const Picture intro(Shot(run, "dialogs_intro")), relaxed(Shot(run, "dialogs_intro_relaxed"));
    for (const Picture* picture : {&intro, &relaxed}) {
        ExpectFinishedDialog(*picture, "the intro", results, 16, &darkRoom);
        // The mode's button (Relaxed, then Timed) within the panel, nothing beside it.
        EXPECT_TRUE(picture->Near(680, 470, 0xB55E25, 30)) << std::hex << picture->At(680, 470);
        EXPECT_TRUE(picture->Same(darkRoom, 766, 430, 40, 80)) << "a button sticks out of the intro";
    }
    ExpectFinishedDialog(Picture(Shot(run, "dialogs_pause")), "the pause", {262, 244, 500, 220});
    ExpectFinishedDialog(Picture(Shot(run, "dialogs_failed")), "the results", results, 16, &darkRoom);

    const Picture tip(Shot(run, "dialogs_tip"));
    ExpectFinishedDialog(tip, "the tutorial's tip", {312, 40, 400, 170}, 12);
    const Picture arrow(std::string(BRIO_SOURCE_DIR) + "/data/Images/Controls/arrow.png");
    ASSERT_EQ(arrow.width, 48);
    int x = 0, y = 0;
    EXPECT_TRUE(FindArrow(tip, arrow, x, y)) << "no arrow beside the tip";
}

} // namespace
} // namespace Brio
