// The orchard's cold snap (days 4 and 5) played through the real game. The day's frost
// wears the TV out: its broken picture, the tuning picture for the channel a worn set
// cannot pick up, then noise (orchard_cold_snap.play). The barn's twin oven bakes in the
// second chamber and from the second button the day bought, and stays shuttered with
// the button away on data where the day buys neither. The brick hearth, a door station
// that is no oven, burns the layer left inside when it is lit again: a flame, the layer
// gone and its price off the day's money. Shoes bought in the shop wear out on the same
// day and puff dust in the next day's shop until new ones are bought there
// (orchard_worn_shoes.play).
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

namespace fs = std::filesystem;

// The TV on spot 14 (Screens/Orchard/layout.xml): its screen and the cabinet under it,
// greyed and cracked when worn (tools/demo/orchard.py).
constexpr int kTvScreen[] = {51, 84, 130, 86};
constexpr int kTvCabinet[] = {40, 172, 130, 20};
constexpr uint32_t kWornCabinet = 0x575757, kCrack = 0xFAFAFA;
constexpr uint32_t kTuningBars[] = {0xE6DC28, 0x28D2DC, 0x2832D2};
// The twin oven on spot 0 (100, 430): the floors of its two chambers, where a layer
// lies (below the heroine's feet when she stands before it), and the second chamber's
// button.
constexpr int kChambers[][4] = {{115, 524, 120, 16}, {255, 524, 120, 16}};
constexpr int kSecondButton[] = {297, 562, 36, 36};
constexpr uint32_t kButtonFace = 0x4271A5, kShutter = 0x8C9098;
// The hearth on spot 20: its chamber, and the chamber's floor.
constexpr int kHearth[] = {410, 494, 120, 80};
constexpr int kHearthFloor[] = {410, 564, 120, 16};
constexpr uint32_t kVanilla = 0xF7E8BB, kChocolate = 0x6C3A1C;
// The heroine in the shop: her feet, and the air over her head where worn shoes' dust
// puffs.
constexpr int kShopFeet[] = {264, 510, 34, 14};
constexpr int kShopDust[] = {216, 394, 80, 60};
constexpr uint32_t kFirstShoes = 0xC81E28, kComfyShoes = 0xC83C32, kRunningShoes = 0x3278C8;

int CountIn(const Picture& picture, const int (&box)[4], uint32_t colour, int slack = 16)
{
    return picture.Count(box[0], box[1], box[2], box[3], colour, slack);
}

// Pixels of the box that differ from the other picture by more than a faint step.
int Changed(const Picture& a, const Picture& b, const int (&box)[4])
{
    int n = 0;
    for (int y = box[1]; y < box[1] + box[3]; ++y)
        for (int x = box[0]; x < box[0] + box[2]; ++x)
            n += a.Near(x, y, b.At(x, y), 24) ? 0 : 1;
    return n;
}

// Fire: bright reds and yellows with little blue.
int FireIn(const Picture& picture, const int (&box)[4])
{
    int n = 0;
    for (int y = box[1]; y < box[1] + box[3]; ++y)
        for (int x = box[0]; x < box[0] + box[2]; ++x) {
            const uint32_t c = picture.At(x, y);
            n += (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 90 && (c & 0xFF) < 120 ? 1 : 0;
        }
    return n;
}

TEST(ColdSnapPlay, TheWornTvTunesTheTwinOvensBoughtChamberBakesAndTheHearthBurnsWhatWasLeftIn)
{
    PlayFolders folders("cold_snap");
    const PlayProcess run = PlayProcess::Run(Script("orchard_cold_snap.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;

    const Picture day(Shot(run, "cold_snap_day"));
    EXPECT_GT(CountIn(day, kTvCabinet, kWornCabinet, 8), 2000) << std::hex << day.At(100, 180);
    EXPECT_GT(CountIn(day, kTvScreen, kCrack, 4), 300) << "the cracked screen";
    const Picture tuning(Shot(run, "cold_snap_tuning"));
    for (uint32_t bar : kTuningBars)
        EXPECT_GT(CountIn(tuning, kTvScreen, bar, 12), 600) << std::hex << bar;
    const Picture noise(Shot(run, "cold_snap_noise"));
    for (uint32_t bar : kTuningBars)
        EXPECT_EQ(CountIn(noise, kTvScreen, bar, 12), 0) << "noise once the tuning picture's time is over";

    const Picture twin(Shot(run, "cold_snap_twin"));
    EXPECT_GT(CountIn(twin, kChambers[0], kVanilla), 300) << "the first button's layer";
    EXPECT_GT(CountIn(twin, kChambers[1], kChocolate, 12), 300) << "the bought button's layer, bought chamber";
    EXPECT_EQ(CountIn(twin, kChambers[1], kShutter, 20), 0) << "no shutter over the bought chamber";
    EXPECT_GT(CountIn(twin, kSecondButton, kButtonFace, 40), 40) << "the bought button";

    const Picture left(Shot(run, "cold_snap_hearth_left"));
    EXPECT_GT(CountIn(left, kHearthFloor, kChocolate, 12), 300);
    EXPECT_EQ(FireIn(left, kHearth), 0);
    const Picture fire(Shot(run, "cold_snap_fire"));
    EXPECT_GT(FireIn(fire, kHearth), 800) << "the flame over the hearth's door";
    EXPECT_LT(CountIn(fire, kHearthFloor, kChocolate, 12), 40) << "the layer left inside burnt";
    const Picture after(Shot(run, "cold_snap_after"));
    EXPECT_EQ(FireIn(after, kHearth), 0) << "the flame is out";
    EXPECT_GT(CountIn(after, kHearthFloor, kChocolate, 12), 300) << "the new layer";
    // The burnt layer's price: the script saw the money fall below nothing.
    EXPECT_LT(std::atof(run.Field("money").c_str()), 0.0);
}

TEST(ColdSnapPlay, WithoutTheDaysPurchaseTheSecondChamberStaysShutteredAndItsButtonAway)
{
    PlayFolders folders("cold_snap_unbought");
    const fs::path data = folders.root / "data";
    fs::create_directories(data);
    fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", data / "data", fs::copy_options::recursive);
    const fs::path dayFile = data / "data/Resources/Levels/Orchard/day4.xml";
    std::string text = PlayFolders::Read(dayFile.string());
    for (const std::string purchase : {"<OvenTray1 workspot=\"1281\" />", "<OvenBtn1 workspot=\"1537\" />"}) {
        const size_t at = text.find(purchase);
        ASSERT_NE(at, std::string::npos) << purchase;
        text.erase(at, purchase.size());
    }
    PlayFolders::Write(dayFile.string(), text);

    const PlayProcess run = PlayProcess::Run(Script("orchard_cold_snap.play"), folders.Home(),
        {"--data=" + data.string(), "--shots=" + folders.Home() + "/shots", "--sparse"});
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture twin(Shot(run, "cold_snap_twin"));
    EXPECT_GT(CountIn(twin, kChambers[0], kVanilla), 300);
    EXPECT_GT(CountIn(twin, kChambers[1], kShutter, 20), 600) << std::hex << twin.At(300, 530);
    EXPECT_EQ(CountIn(twin, kChambers[1], kChocolate, 12), 0);
    EXPECT_EQ(CountIn(twin, kSecondButton, kButtonFace, 40), 0) << "the button not bought";
}

TEST(ColdSnapPlay, BoughtShoesWearOutAndPuffDustUntilTheShopSellsNewOnes)
{
    PlayFolders folders("worn_shoes");
    const PlayProcess run = PlayProcess::Run(Script("orchard_worn_shoes.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;

    const Picture before(Shot(run, "worn_shoes_shop_old"));
    EXPECT_GT(CountIn(before, kShopFeet, kFirstShoes, 8), 20);
    const Picture bought(Shot(run, "worn_shoes_shop_new"));
    EXPECT_GT(CountIn(bought, kShopFeet, kComfyShoes, 8), 20) << "she wears the comfy shoes at once";
    EXPECT_LT(Changed(bought, before, kShopDust), 40) << "new shoes puff no dust";

    const Picture worn(Shot(run, "worn_shoes_shop_worn"));
    EXPECT_GT(CountIn(worn, kShopFeet, kComfyShoes, 8), 20) << "still the comfy shoes";
    // Brown dust on the brown floor: a puff changes some 60 pixels, the shoes alone 15.
    EXPECT_GT(Changed(worn, before, kShopDust), 50) << "worn out, they puff dust";
    const Picture mended(Shot(run, "worn_shoes_shop_mended"));
    EXPECT_GT(CountIn(mended, kShopFeet, kRunningShoes, 8), 20) << "the running shoes";
    EXPECT_LT(Changed(mended, before, kShopDust), 40) << "no more dust";
    EXPECT_EQ(std::atof(run.Field("cash").c_str()), 70.0) << "$100, $5 earned, $10 and $25 spent";
}

} // namespace
} // namespace Brio
