// The first-time popups a new baker meets (first_time_popups.play): the town map's note
// on her first look at the map and not on the next, and the sugar rush's note when the
// first rush starts, over the note of the orchard's serving trolley; the shop's note of
// the oven on offer.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

// The note's box and its header line "Tip" at the top of the screen, the same for every
// note; below it the map or the room show through nowhere.
constexpr int kNoteTop[] = {316, 12, 392, 34};
constexpr uint32_t kHeaderBrown = 0x8A3A10;

bool NoteShown(const Picture& shot, const Picture& withNote)
{
    return shot.Same(withNote, kNoteTop[0], kNoteTop[1], kNoteTop[2], kNoteTop[3]);
}

TEST(FirstTimePopupsPlay, TheTownMapsNoteShowsOnceAndTheFirstRushShowsItsOwn)
{
    PlayFolders folders("first_time_popups");
    const PlayProcess run =
        PlayProcess::Run(Script("first_time_popups.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;

    const Picture first(Shot(run, "map_first")), hidden(Shot(run, "map_hidden")), again(Shot(run, "map_again"));
    EXPECT_FALSE(NoteShown(hidden, first)) << "gone by itself";
    EXPECT_FALSE(NoteShown(again, first)) << "not shown on the second look";
    EXPECT_TRUE(again.Same(hidden, 312, 8, 400, 96)) << "the map where the note was";

    const Picture before(Shot(run, "rush_before")), on(Shot(run, "rush_on"));
    // The orchard's serving trolley has its own note at the start of the day; the rush's
    // note takes its place with its own text.
    EXPECT_TRUE(NoteShown(before, first)) << "the serving trolley's note";
    EXPECT_TRUE(NoteShown(on, first)) << "the sugar rush's note";
    EXPECT_FALSE(on.Same(before, 342, 52, 340, 40)) << "the rush's own text";

    // The shop's note stands in the room beside the list, clear of the offers.
    const Picture shop(Shot(run, "shop_first"));
    EXPECT_GT(shop.Count(120, 208, 360, 32, kHeaderBrown, 24), 20) << "the note's header";
}

} // namespace
} // namespace Brio
