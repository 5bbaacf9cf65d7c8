// Scene pictures of the play screen that take the mouse: on a copy of the demo data the
// bakery's scene-images file gets three small pictures on the wall, each with a click
// command that puts a bubble into the room. Played through scene_click.play, which
// clicks them by their names as a player's mouse would.
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Brio {
namespace {

namespace fs = std::filesystem;

const char* const kSceneImages = "Resources/Screens/Bakery/sceneimages.xml";

// One put into the room by its description and taking clicks; one in the room whose
// description does not allow clicks; one taking clicks that only the screen's command
// puts into the room. Their bubbles stand one under another at the left.
const char* const kClickable = R"xml(
    <Image id="scene_bell" image="IMAGE_BAKERY_SEAT" x="60" y="80" layer="200" add_to_scene="true" allow_click="true">
      <Command MouseClick="add_image_to_scene(bell_flag)"/>
    </Image>
    <Image id="scene_mute" image="IMAGE_BAKERY_SEAT" x="160" y="80" layer="200" add_to_scene="true">
      <Command MouseClick="add_image_to_scene(mute_flag)"/>
    </Image>
    <Image id="scene_late" image="IMAGE_BAKERY_SEAT" x="260" y="80" layer="200" allow_click="true">
      <Command MouseClick="add_image_to_scene(late_flag)"/>
    </Image>
    <Image id="bell_flag" image="IMAGE_BAKERY_HINT" x="40" y="400" layer="200"/>
    <Image id="mute_flag" image="IMAGE_BAKERY_HINT" x="40" y="470" layer="200"/>
    <Image id="late_flag" image="IMAGE_BAKERY_HINT" x="40" y="540" layer="200"/>
  </Images>)xml";

TEST(SceneClickPlay, AClickOnASceneImageThatAllowsItRunsItsCommand)
{
    PlayFolders folders("scene_click");
    const fs::path root = folders.root / "data";
    fs::create_directories(root);
    fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", root / "data", fs::copy_options::recursive);
    const std::string file = (root / "data" / kSceneImages).string();
    std::string text = PlayFolders::Read(file);
    const size_t at = text.find("\n  </Images>");
    ASSERT_NE(at, std::string::npos);
    PlayFolders::Write(file, text.replace(at, 12, kClickable));

    const PlayProcess run = PlayProcess::Run(Script("scene_click.play"), folders.Home(),
        {"--data=" + root.string(), "--shots=" + folders.Home() + "/shots", "--sparse"});
    ASSERT_TRUE(run.Ok()) << run.output;

    // The bubble's cream fill, counted against the room before any click.
    constexpr uint32_t kFill = 0xFFF4D6;
    const Picture before(Shot(run, "scene_before")), bell(Shot(run, "scene_bell")), late(Shot(run, "scene_late"));
    const struct
    {
        const char* what;
        int y;
        const Picture& shot;
        bool shown;
    } flags[] = {
        {"the clicked picture's bubble", 400, bell, true},
        {"the bubble of the picture that takes no clicks", 470, late, false},
        {"the bubble of the picture the command put in", 540, late, true},
        {"that bubble before its picture was clicked", 540, bell, false},
    };
    for (const auto& f : flags) {
        const int added = f.shot.Count(40, f.y, 200, 50, kFill, 12) - before.Count(40, f.y, 200, 50, kFill, 12);
        if (f.shown)
            EXPECT_GT(added, 4000) << f.what;
        else
            EXPECT_LT(added, 400) << f.what;
    }
}

} // namespace
} // namespace Brio
