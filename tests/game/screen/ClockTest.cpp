// The level clock: the hand's steps over a day, its faces, its phases and its cuckoo
// burst; the break meter's fades.
#include "game/screen/CustomClock.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/screen/BreakTime.h"
#include "particles/ParticleSprite.h"
#include "particles/zelParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Brio;

namespace {

std::shared_ptr<MemoryImage> Picture(int w, int h)
{
    auto image = std::make_shared<MemoryImage>();
    image->Create(w, h);
    return image;
}

// Moves the clock onto its place and returns the updates it took.
int Arrive(CustomClock& clock)
{
    int n = 0;
    while (clock.GetPhase() == CustomClock::SlidingIn && n < 10000) {
        clock.Update();
        ++n;
    }
    return n;
}

} // namespace

TEST(CustomClock, AHandTurnsOnceInTheDay)
{
    auto back = Picture(64, 64);
    CustomClock clock;
    clock.AddAnimationById(back, 0, 0, 1.0f, true);
    clock.SetPosition(900, 20, true);
    EXPECT_EQ(clock.GetYF(), 20 - 64); // waits one height above its place

    clock.Start(60);
    EXPECT_EQ(clock.GetStepsLeft(), 601);
    EXPECT_FLOAT_EQ(clock.GetDegreesPerStep(), 0.6f);
    Arrive(clock);
    ASSERT_EQ(clock.GetPhase(), CustomClock::OnPlace);
    EXPECT_EQ(clock.GetYF(), 20);
    for (int step = 1; step <= 600; ++step)
        for (int tick = 0; tick < 10; ++tick)
            clock.Update();
    EXPECT_FLOAT_EQ(clock.GetHandAngle(), 0.0f); // reached -360 and put back
    EXPECT_TRUE(clock.IsRunning());
    for (int tick = 0; tick < 10; ++tick)
        clock.Update();
    EXPECT_FALSE(clock.IsRunning()); // the 601st step resets it
    clock.Stop();
    EXPECT_EQ(clock.GetPhase(), CustomClock::OnPlace); // a finished hand stays on place
}

TEST(CustomClock, StartsStopsAndSectors)
{
    CustomClock blank;
    blank.SetPosition(10, 10);
    EXPECT_EQ(blank.GetXF(), 0); // no image height: nothing changes
    for (int seconds : {0, -5}) {
        blank.Start(seconds);
        EXPECT_EQ(blank.GetPhase(), CustomClock::Hidden);
        EXPECT_FALSE(blank.IsStarted());
    }

    const auto back = Picture(64, 64); // the clock holds its pictures weakly
    CustomClock clock;
    clock.AddAnimationById(back, 0, 0, 1.0f, true);
    clock.SetPosition(900, 300, true);
    clock.Start(60);
    clock.Update();
    ASSERT_EQ(clock.GetPhase(), CustomClock::SlidingIn);
    clock.Stop(); // still sliding in: straight back out
    EXPECT_EQ(clock.GetPhase(), CustomClock::SlidingOut);
    for (int i = 0; i < 10000 && clock.GetPhase() != CustomClock::Hidden; ++i)
        clock.Update();
    EXPECT_EQ(clock.GetPhase(), CustomClock::Hidden);

    // Sixths of the day: 0.6 degrees a step, so 100 steps to a sector.
    CustomClock special;
    special.AddAnimationById(back, 0, 0, 1.0f, true);
    special.SetPosition(900, 300, true);
    special.Start(60);
    Arrive(special);
    struct Case { int steps; int sector; };
    // Float steps land just short of -60 after 100 steps, so the sector turns at 101.
    const Case cases[] = {{0, 0}, {99, 0}, {101, 1}, {250, 2}, {599, 5}};
    int done = 0;
    for (const Case& c : cases) {
        for (; done < c.steps; ++done)
            for (int tick = 0; tick < 10; ++tick)
                special.Update();
        EXPECT_EQ(special.GetSector(), c.sector) << c.steps << " steps, angle " << special.GetHandAngle();
    }
}

TEST(CustomClock, TheCuckooBurstCirclesTheClockAndTheBreakMeterFades)
{
    ParticleParams params;
    params.mImageId = "IMAGE_PUFF";
    Zel::zelParticleSystem puff(params, std::make_shared<ParticleSprite>(Picture(4, 4)));
    CustomClock clock(&puff);
    auto back = Picture(64, 64), icon = Picture(32, 32); // objects keep weak references
    clock.AddAnimationById(back, 0, 0, 1.0f, true);
    clock.SetPosition(900, 84, true);
    ASSERT_NE(clock.GetParticles(), nullptr);
    EXPECT_FALSE(clock.GetParticles()->IsEmitting()) << "a copy waits for the cuckoo";
    clock.Start(60);
    Arrive(clock);
    clock.PlayCuckooEffect();
    EXPECT_TRUE(clock.GetParticles()->IsEmitting());
    const auto& path = clock.GetParticles()->GetMotionPath();
    EXPECT_TRUE(path.IsUsable()) << "twelve points round the clock's face";
    EXPECT_FALSE(puff.IsEmitting()) << "the template stays as it was";
    clock.Stop();
    EXPECT_FALSE(clock.GetParticles()->IsEmitting()) << "the burst stops as the clock slides away";

    // The break meter: a first charge fades a hidden meter in; the last break fades it out.
    BreakTime meter;
    meter.AddAnimationById(icon, 0, 0, 1.0f, true);
    meter.SetMaxCharges(2);
    meter.SetBreakSeconds(1);
    meter.SetCurrentAlpha(0);
    meter.AddCharge();
    EXPECT_TRUE(meter.mFadingIn);
    meter.StartBreak();
    for (int i = 0; i < 5000 && meter.IsBreakActive(); ++i)
        meter.Update();
    EXPECT_FALSE(meter.IsBreakActive());
    EXPECT_TRUE(meter.mFadingOut) << "no charge left";
    meter.Update();
    ASSERT_GT(meter.GetAlpha(), 0);
    meter.AddCharge(); // before the meter is gone
    EXPECT_TRUE(meter.mFadingIn) << "a stored break is never hidden";
    for (int i = 0; i < 500; ++i)
        meter.Update();
    EXPECT_EQ(meter.GetAlpha(), 255);
}

TEST(BreakTime, TheCounterShowsItsBackAndOneIconPerChargeUpToAFullMeter)
{
    // A 40 x 10 back with two 10 x 10 icon places: icon 1 at 10, icon 2 at 25.
    auto back = Picture(40, 10), icon = Picture(10, 10);
    for (auto [picture, colour] : {std::pair{back.get(), Color(0, 0, 255, 255)}, {icon.get(), Color(255, 0, 0, 255)}}) {
        Graphics g(picture);
        g.SetColor(colour);
        g.FillRect(0, 0, picture->GetWidth(), picture->GetHeight());
    }
    back->CommitBits();
    icon->CommitBits();
    BreakTime meter;
    meter.AddAnimationById(back, 0, 0, 1.0f, true);
    meter.AddAnimationById(icon, 10, 0, 1.0f, true);
    meter.AddAnimationById(icon, 25, 0, 1.0f, true);
    meter.SetPosition(100, 50);
    meter.SetMaxCharges(2);
    EXPECT_FALSE(meter.HitTest(105, 55, 0, -1)) << "nothing shown before the first charge";
    const auto red = [&meter](int x) {
        auto* canvas = dynamic_cast<MemoryImage*>(meter.GetCurrentImage());
        const uint32_t pixel = canvas ? canvas->GetBits()[5 * canvas->GetWidth() + x] : 0;
        return ((pixel >> 16) & 0xFF) > 200 && (pixel & 0xFF) < 50; // red, not the blue back
    };
    meter.AddCharge();
    meter.Update();
    ASSERT_EQ(meter.GetCurrentImage(), meter.GetCanvasImage()) << "the counter is what the meter shows";
    EXPECT_TRUE(meter.HitTest(105, 55, 0, -1));
    EXPECT_TRUE(red(12));
    EXPECT_FALSE(red(27));
    meter.AddCharge(); // full: the back and both icons
    EXPECT_TRUE(red(12));
    EXPECT_TRUE(red(27));
    meter.AddCharge(); // no third
    EXPECT_EQ(meter.GetCharges(), 2);
    meter.StartBreak();
    EXPECT_TRUE(red(12));
    EXPECT_FALSE(red(27)) << "a break takes one";
}

