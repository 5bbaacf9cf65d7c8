// The orchard's first day seen through the real game (orchard_rush_bird.play): two clicks
// on the sack of dough before the baker is there leave both trips queued, each with its
// check mark on the sack, a run of three takes
// fills the sugar-rush meter's bar by a tenth and pays the first step's dollar, the old lamp's
// rush tip leaves that payment as the meter's table has it, the rush shows its logo and
// is over twenty seconds on. A bird crosses the barn's window and flies back, mirrored
// on the way back so that its beak leads.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

// The rush meter at (372, 8) with its back picture (tools/demo/interior.py), and the
// rush logo drawn 150 above its place; the band of the barn's window the bird flies in
// and its colours (tools/demo/orchard.py).
constexpr int kMeter[] = {376, 12, 272, 20};
constexpr int kLogo[] = {450, 265, 120, 30};
constexpr uint32_t kMeterBack = 0xFAEBF0, kLogoFace = 0xFFD2E6;
// A row of the fill place (12, 11 in the meter, 253 wide): the fill picture's pink there,
// tinted light grey while the meter charges.
constexpr int kFillX = 384, kFillY = 24, kFillWidth = 253;
constexpr uint32_t kFill = 0xFFAAC9, kFillCharging = 0xE598B4;
// The check marks of the baker's trips on the sack of dough (tools/demo/objects.py),
// drawn at the sack's middle.
constexpr int kSackMarks[] = {445, 270, 50, 40};
constexpr uint32_t kCheckGreen = 0x3CBE46;
constexpr int kWindowBand[] = {560, 80, 300, 70};
constexpr uint32_t kBirdBody = 0x46286E, kBirdBeak = 0xFA9614;

// The mean x of the band's pixels near a colour, or -1 when there are none.
double MeanX(const Picture& picture, uint32_t colour)
{
    double sum = 0;
    int count = 0;
    for (int y = kWindowBand[1]; y < kWindowBand[1] + kWindowBand[3]; ++y)
        for (int x = kWindowBand[0]; x < kWindowBand[0] + kWindowBand[2]; ++x)
            if (picture.Near(x, y, colour, 24)) {
                sum += x;
                ++count;
            }
    return count ? sum / count : -1.0;
}

TEST(OrchardRushPlay, ARunOfTakesPaysTheMetersStepAndTheBirdFacesWhereItFlies)
{
    PlayFolders folders("orchard_rush");
    const PlayProcess run = PlayProcess::Run(Script("orchard_rush_bird.play"), folders.Home(), DemoArgs());
    // The money checks of the play: -$1.50 after the trash, -$0.50 once the run of
    // three takes paid its dollar.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("money"), "-0.50");

    const Picture none(Shot(run, "orchard_rush_none"));
    const Picture point(Shot(run, "orchard_rush_point"));
    const Picture on(Shot(run, "orchard_rush_on"));
    const Picture over(Shot(run, "orchard_rush_over"));
    ASSERT_EQ(none.width, 1024);
    const auto meter = [](const Picture& p) { return p.Count(kMeter[0], kMeter[1], kMeter[2], kMeter[3], kMeterBack, 16); };
    const auto logo = [](const Picture& p) { return p.Count(kLogo[0], kLogo[1], kLogo[2], kLogo[3], kLogoFace, 16); };
    EXPECT_EQ(meter(none), 0) << "no meter before the first point";
    EXPECT_GT(meter(point), 3000) << "the meter faded in with its point";
    EXPECT_EQ(logo(point), 0);
    // One point of ten fills a tenth of the bar, tinted; the rush fills it all.
    EXPECT_GE(point.Count(kFillX, kFillY, 25, 1, kFillCharging, 16), 20) << "a tenth of the bar";
    EXPECT_EQ(point.Count(kFillX + 30, kFillY, kFillWidth - 30, 1, kFillCharging, 16), 0) << "and no more";
    EXPECT_GE(on.Count(kFillX, kFillY, kFillWidth, 1, kFill, 16), 230) << "the bar full in the rush";
    EXPECT_GT(logo(on), 1000) << "the rush's logo";
    EXPECT_EQ(meter(over), 0) << "the meter gone with the rush";
    EXPECT_EQ(logo(over), 0);

    // Two marks one over the other cover their soft edges more than one mark does; a
    // second trip that took the first one's place would leave a single mark.
    const auto marks = [](const Picture& p) {
        return p.Count(kSackMarks[0], kSackMarks[1], kSackMarks[2], kSackMarks[3], kCheckGreen, 40);
    };
    const int two = marks(Picture(Shot(run, "orchard_sack_marks"))), one = marks(Picture(Shot(run, "orchard_sack_mark")));
    EXPECT_GT(one, 150) << "a trip's check mark on the sack";
    EXPECT_GE(two, one + 10) << "both trips' marks";

    // Heading right, the beak is right of the body; heading back, mirrored, left of it.
    struct Pair
    {
        const char* first;
        const char* second;
        bool right;
    };
    for (const Pair& pair : {Pair{"orchard_bird_0", "orchard_bird_1", true}, Pair{"orchard_bird_2", "orchard_bird_3", false}}) {
        const Picture a(Shot(run, pair.first)), b(Shot(run, pair.second));
        const double bodyA = MeanX(a, kBirdBody), bodyB = MeanX(b, kBirdBody), beakB = MeanX(b, kBirdBeak);
        ASSERT_GT(bodyA, 0) << pair.first;
        ASSERT_GT(bodyB, 0) << pair.second;
        ASSERT_GT(beakB, 0) << pair.second;
        EXPECT_EQ(bodyB > bodyA, pair.right) << pair.first << ": the way it flies";
        EXPECT_EQ(beakB > bodyB, pair.right) << pair.second << ": where its beak is";
    }
}

} // namespace
} // namespace Brio
