// The customer manager's commands given in a running harbour day
// (customer_commands.play): a bubble template loaded by command dresses the guest whose
// bubble changes next, as the player sees it, and files outside the data folder or
// that do not load are refused with a line naming them while the day goes on.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(before.Near(740, 455, 0xFFFFFF)) << "the bubble, at " << std::hex << before.At(740, 455);
    EXPECT_TRUE(before.Near(785, 455, 0xC09A6C)) << "the floor, at " << std::hex << before.At(785, 455);
    const Picture after(Shot(run, "commands_big_bubble"));
    EXPECT_TRUE(after.Near(785, 455, 0xFFFFFF)) << "the big bubble, at " << std::hex << after.At(785, 455);

    for (const char* refused : {"load_double_bubble: file \"../outside.xml\" is outside the data folder",
             "\"Data/Resources/Customers/Bubbles/NoSuchBubble.xml\" not loaded; the previous bubble stays",
             "load_box_template: file \"/etc/passwd\" is outside the data folder"})
        EXPECT_NE(run.output.find(refused), std::string::npos) << refused;
}

} // namespace
} // namespace Brio
