// The rush meter: chains of one action, the charging and working phases with their
// timing, the payments and trophies it sends, the equipment's rush mode, its
// configuration file (faults named, divisors refused) and the bar's pixels.
#include "game/screen/RushMeter.h"

#include "CommandRecorder.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentManager.h"
#include "game/objects/ImageSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Brio;

namespace {


struct Trophies : RushMeterHost
{
    int FindTrophyIdByName(const std::wstring& name) override
    {
        looked.push_back(name);
        auto found = ids.find(name);
        return found == ids.end() ? 0 : found->second;
    }
    bool HasTrophy(int id) override { return owned.count(id) != 0; }
    std::map<std::wstring, int> ids;
    std::set<int> owned;
    std::vector<std::wstring> looked;
};

// A meter with the defaults and the actions A, B and the inactive C (resets) and D (does not).
void AddTestActions(ProgressMeter& meter)
{
    meter.Clear();
    meter.AddAction(L"A", true, true);
    meter.AddAction(L"B", true, true);
    meter.AddAction(L"C", false, true);
    meter.AddAction(L"D", false, false);
}

void Report(ProgressMeter& meter, const wchar_t* name, int times)
{
    for (int i = 0; i < times; ++i)
        meter.OnActionByName(name);
}

int UpdatesUntil(ProgressMeter& meter, bool (ProgressMeter::*take)(), int limit)
{
    for (int i = 1; i <= limit; ++i) {
        meter.Update();
        if ((meter.*take)())
            return i;
    }
    return -1;
}

std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

struct TestImages : ImageSource
{
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto found = images.find(id);
        return found == images.end() ? nullptr : found->second;
    }
    void Add(const std::wstring& id, int w, int h, uint32_t argb)
    {
        auto image = std::make_shared<MemoryImage>();
        image->Create(w, h);
        std::fill(image->GetBits(), image->GetBits() + w * h, argb);
        image->BitsChanged();
        images[id] = image;
    }
    std::map<std::wstring, std::shared_ptr<Image>> images;
};

// The canvas keeps the display's pixel format: each channel is rounded to within 8.
uint32_t Pixel(Image* image, int x, int y)
{
    auto* memory = dynamic_cast<MemoryImage*>(image);
    if (!memory)
        return 1u;
    const uint32_t p = memory->GetBits()[y * memory->GetWidth() + x];
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (p >> shift) & 0xFFu;
        out |= (c >= 0xF8u ? 0xFFu : c <= 0x08u ? 0u : (c + 4u) & 0xF8u) << shift;
    }
    return out;
}

} // namespace

TEST(RushMeterChains, OnlyAnUnbrokenRunOfOneCountedActionCompletesAChain)
{
    struct Case
    {
        std::vector<const wchar_t*> reports;
        int chains;
        int runLeft;
    } cases[] = {
        {{L"A", L"A", L"B", L"A", L"A", L"A"}, 1, 0}, // B cleared A's run
        {{L"A", L"A", L"C", L"A"}, 0, 1},             // an inactive resetting action breaks runs
        {{L"A", L"A", L"D", L"A"}, 1, 0},             // an inactive quiet action changes nothing
        {{L"C", L"C", L"C"}, 0, 0},                   // and never counts itself
        {{L"A", L"A", L"UNKNOWN", L"A"}, 1, 0},       // names the table lacks are ignored
        {{L"B", L"B", L"B", L"B", L"B", L"B", L"B"}, 2, 1},
    };
    for (const Case& c : cases) {
        ProgressMeter meter;
        AddTestActions(meter);
        for (const wchar_t* name : c.reports)
            meter.OnActionByName(name);
        EXPECT_EQ(meter.GetChainsCompleted(), c.chains) << c.reports.size() << " reports";
        EXPECT_EQ(meter.CurrentChainLength(), c.runLeft) << c.reports.size() << " reports";
    }
    ProgressMeter fresh; // nothing configured: nothing counts, nothing breaks
    fresh.OnActionByName(L"ACTION_MONEY_TAKEN");
    fresh.OnAction(7);
    fresh.OnAction(-1);
    EXPECT_EQ(fresh.GetChainsCompleted(), 0);
    EXPECT_EQ(fresh.GetPoints(), 0);
}

TEST(RushMeterPhases, ThirtyReportsStartAOneSecondPulseThenATwentySecondRushThatChainsExtend)
{
    ProgressMeter meter;
    AddTestActions(meter);
    EXPECT_EQ(meter.GetAlpha(), 0); // invisible until the first point
    Report(meter, L"A", 27);
    EXPECT_EQ(meter.GetPoints(), 9);
    EXPECT_FALSE(meter.IsWorking());
    EXPECT_NEAR(meter.GetFraction(), 0.9f, 1e-6);
    Report(meter, L"A", 3);
    ASSERT_TRUE(meter.IsWorking());
    EXPECT_EQ(meter.GetPoints(), 0);
    EXPECT_EQ(meter.GetWork(), 20);
    EXPECT_EQ(meter.GetBarColor(), Color(255, 0, 0, 255));
    EXPECT_EQ(meter.GetRushCount(), 1);

    // The start pulse (two 500 ms cycles) must end before the rush begins.
    const int pulse = UpdatesUntil(meter, &ProgressMeter::TakeWorkStarted, 500);
    EXPECT_GE(pulse, 90);
    EXPECT_LE(pulse, 105);

    // Ten seconds drain ten points; one chain gives one back, within the ceiling of 20.
    for (int i = 0; i < 1000; ++i)
        meter.Update();
    EXPECT_EQ(meter.GetWork(), 10);
    Report(meter, L"B", 3);
    EXPECT_EQ(meter.GetWork(), 11);
    const int rest = UpdatesUntil(meter, &ProgressMeter::TakeFinished, 3000);
    EXPECT_EQ(rest, 1100);
    EXPECT_FALSE(meter.IsWorking());
    EXPECT_EQ(meter.GetState(), ProgressMeter::STATE_CHARGING);
    EXPECT_EQ(meter.GetFraction(), 0.0f);
    EXPECT_EQ(meter.GetBarColor(), Color(0, 0, 255, 255));

    // Work points never rise above their ceiling.
    ProgressMeter full;
    AddTestActions(full);
    full.StartWork();
    Report(full, L"A", 9);
    EXPECT_EQ(full.GetWork(), 20);
}

TEST(RushMeterPhases, DenominationsFallBackToTheSmallestStepAndIgnoreNegativeSteps)
{
    ProgressMeter meter;
    EXPECT_EQ(meter.GetDenomination(3), 0);
    meter.SetDenomination(2, 5);
    meter.SetDenomination(4, 10);
    meter.SetDenomination(-1, 99);
    EXPECT_EQ(meter.GetDenominations().size(), 2u);
    EXPECT_EQ(meter.GetDenomination(3), 5);
    EXPECT_EQ(meter.GetDenomination(4), 10);
    meter.SetParams(0, 0, 0, -3, 3); // held at working values: no division by zero
    EXPECT_EQ(meter.GetPointsToStart(), 1);
    EXPECT_EQ(meter.GetPointsToWork(), 1);
    EXPECT_EQ(meter.GetPointsPlus(), 1);
    EXPECT_EQ(meter.GetPointsMinus(), 0);
}

TEST(RushMeterSends, PaymentsTrophiesTutorialAndRushMode)
{
    Recorder recorder({L"mira_command", L"add_trophy", L"activate_tutorial", L"rush_started"});
    Trophies trophies;
    trophies.ids[L"SUGARRUSH_STARTED_2_TIMES"] = 41;
    trophies.ids[L"SUGARRUSH_STARTED_3_TIMES"] = 42;
    trophies.owned.insert(42);
    SetRushMeterHost(&trophies);

    RushMeter meter;
    const std::string path = WriteFile("rush_sends.xml",
        "<PowerUp><ProgressMeter x='300' y='40' points_to_start='2' points_to_work='2' actions_amount='1'>"
        "<Progress step_index='1' denomination='5'/><Progress step_index='2' denomination='7'/>"
        "<Action id='A'/><Command cmd='rush_started(go)'/></ProgressMeter></PowerUp>");
    ASSERT_TRUE(meter.LoadFromXml(path)) << meter.GetLastError();

    meter.OnActionByName(L"A");
    auto got = recorder.Take();
    ASSERT_EQ(got.size(), 1u); // the payment runs at once, the tutorial was queued after
    EXPECT_EQ(got[0], L"mira_command(5,earn_money,300,40)");
    meter.Update();
    EXPECT_EQ(recorder.Take(), std::vector<std::wstring>{L"activate_tutorial(TutorialFirstTimeShugarRush)"});

    for (int rush = 1; rush <= 3; ++rush) {
        meter.StartWork();
        EXPECT_TRUE(meter.IsWorking());
        for (int i = 0; i < 120 && !GetEquipmentManager().IsRushMode(); ++i)
            meter.Update();
        EXPECT_TRUE(GetEquipmentManager().IsRushMode()) << rush;
        for (int i = 0; i < 300 && GetEquipmentManager().IsRushMode(); ++i)
            meter.Update();
        EXPECT_FALSE(GetEquipmentManager().IsRushMode()) << rush;
        got = recorder.Take();
        const bool awarded = std::find(got.begin(), got.end(), L"add_trophy(41,1)") != got.end();
        EXPECT_EQ(awarded, rush == 2) << rush; // the third one is owned already
        EXPECT_NE(std::find(got.begin(), got.end(), L"rush_started(go)"), got.end());
    }
    EXPECT_EQ(trophies.looked.back(), L"SUGARRUSH_STARTED_3_TIMES");
    SetRushMeterHost(nullptr);
}

TEST(RushMeterFile, ReadsActionsSoundsAndPictures)
{
    TestImages images;
    images.Add(L"IMAGE_BACK", 100, 20, 0xFF00FF00u);
    images.Add(L"IMAGE_FILL", 80, 10, 0xFFFFFFFFu);
    std::string steps;
    for (int i = 1; i <= 55; ++i)
        steps += " step" + std::to_string(i) + "='S" + std::to_string(i) + "'";
    const std::string path = WriteFile("rush_full.xml",
        "<PowerUp><ProgressMeter points_to_start='4' points_to_work='8' points_plus='2' points_minus='1'"
        " actions_amount='2' time_limit='1.5'>"
        "<Image id='BAR_METER' image='IMAGE_FILL' x='10' y='5'/><Image id='BAR_BACK' image='IMAGE_BACK'/>"
        "<Image id='LOGO' image='IMAGE_MISSING'/>"
        "<Action id='A' active='false'/><Action id='B' resets='false'/><Action id='A'/>"
        "<Sound start='GO' end='STOP'" + steps + "/></ProgressMeter></PowerUp>");
    RushMeter meter;
    meter.SetImageSource(&images);
    ASSERT_TRUE(meter.LoadFromXml(path)) << meter.GetLastError();
    EXPECT_EQ(meter.GetActionCount(), 2u); // a repeated id keeps its first entry
    EXPECT_EQ(meter.GetActionsAmount(), 2);
    EXPECT_FLOAT_EQ(meter.GetTimeLimit(), 1.5f);
    EXPECT_EQ(meter.GetStepSounds().size(), 50u);
    EXPECT_EQ(meter.GetStartSound(), L"GO");
    ASSERT_EQ(meter.GetAnimationCount(), 2u); // the back first, the missing logo picture left out

    const std::string gap = WriteFile("rush_gap.xml",
        "<PowerUp><ProgressMeter><Sound step1='a' step2='b' step4='d'/></ProgressMeter></PowerUp>");
    ASSERT_TRUE(meter.LoadFromXml(gap));
    EXPECT_EQ(meter.GetStepSounds(), (std::vector<std::wstring>{L"a", L"b"}));

    // The bar: the fill picture tinted while charging, clipped to the fraction.
    RushMeter bar;
    bar.SetImageSource(&images);
    ASSERT_TRUE(bar.LoadFromXml(path));
    bar.OnActionByName(L"B");
    bar.OnActionByName(L"B"); // one chain: 2 of 4 points
    ASSERT_NE(bar.GetCanvasImage(), nullptr);
    EXPECT_EQ(bar.GetCanvasImage()->GetWidth(), 100);
    EXPECT_EQ(Pixel(bar.GetCanvasImage(), 15, 8), 0xE8E8E8u);
    EXPECT_EQ(Pixel(bar.GetCanvasImage(), 60, 8), 0x00FF00u);
}

TEST(RushMeterFile, BarWithoutPicturesFillsWithItsColour)
{
    ProgressBar bar;
    bar.SetBarColor(Color(255, 0, 0, 255));
    bar.SetFraction(0.5f);
    Image* canvas = bar.GetCanvasImage();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetWidth(), 280);
    EXPECT_EQ(Pixel(canvas, 13, 15), 0xFF0000u);
    EXPECT_EQ(Pixel(canvas, 12 + 125, 15), 0xFF0000u); // trunc(0.5 x 253) = 126 columns
    EXPECT_EQ(Pixel(canvas, 12 + 126, 15), 0xFFFFFFu);
    bar.SetFraction(7.0f); // held to a full bar, never past the fill place
    EXPECT_EQ(Pixel(canvas, 12 + 252, 15), 0xFF0000u);
    EXPECT_EQ(Pixel(canvas, 12 + 253, 15), 0xFFFFFFu);
}

TEST(RushMeterFile, FaultsAreNamedAndLeaveTheMeterAsItWas)
{
    struct Case
    {
        const char* text;
        const char* named;
    } cases[] = {
        {"<PowerUp><ProgressMeter points_to_start='0'/></PowerUp>", "points_to_start"},
        {"<PowerUp><ProgressMeter points_to_work='-2'/></PowerUp>", "points_to_work"},
        {"<PowerUp><ProgressMeter points_plus='0'/></PowerUp>", "points_plus"},
        {"<PowerUp><ProgressMeter points_minus='-1'/></PowerUp>", "points_minus"},
        {"<PowerUp><ProgressMeter actions_amount='three'/></PowerUp>", "actions_amount"},
        {"<PowerUp><ProgressMeter time_limit='1,5'/></PowerUp>", "time_limit"},
        {"<PowerUp><ProgressMeter><Progress step_index='x'/></ProgressMeter></PowerUp>", "<Progress>"},
        {"<PowerUp><ProgressMeter x='99999999999'/></PowerUp>", "\"x\""},
        {"<PowerUp><Meter/></PowerUp>", "<ProgressMeter>"},
        {"<Other><ProgressMeter/></Other>", "<PowerUp>"},
        {"<PowerUp><ProgressMeter>", "does not parse"},
    };
    for (const Case& c : cases) {
        ProgressMeter meter;
        AddTestActions(meter);
        Report(meter, L"A", 3);
        const std::string path = WriteFile("rush_bad.xml", c.text);
        EXPECT_FALSE(meter.LoadFromXml(path)) << c.text;
        EXPECT_NE(meter.GetLastError().find(path), std::string::npos) << c.text;
        EXPECT_NE(meter.GetLastError().find(c.named), std::string::npos) << meter.GetLastError();
        EXPECT_EQ(meter.GetActionCount(), 4u) << c.text;
        EXPECT_EQ(meter.GetPoints(), 1) << c.text;
    }
    ProgressMeter meter;
    EXPECT_FALSE(meter.LoadFromXml(::testing::TempDir() + "no_such_rush.xml"));
}
