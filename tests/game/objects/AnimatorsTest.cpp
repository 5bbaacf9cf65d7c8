#include "game/objects/ColorManager.h"
#include "game/objects/ScaleManager.h"
#include "game/objects/TimerCounter.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

// Updates until the predicate holds; the count of updates, or -1 after `limit`.
template <class Step, class Done> int UpdatesUntil(Step step, Done done, int limit = 10000)
{
    for (int i = 1; i <= limit; ++i) {
        step();
        if (done())
            return i;
    }
    return -1;
}

TEST(TimerCounterTest, MillisecondsBecomeWholeTicks)
{
    const struct {
        unsigned ms, ticks;
    } cases[] = {{0, 1}, {5, 1}, {19, 1}, {20, 2}, {25, 2}, {100, 10}};
    for (const auto& c : cases) {
        TimerCounter timer;
        timer.mCounter = 3;
        timer.SetPeriod(c.ms);
        EXPECT_EQ(timer.mPeriod, c.ticks) << c.ms << " ms";
        EXPECT_EQ(timer.mCounter, 0u);
        int fired = 0;
        for (unsigned i = 0; i < 3 * c.ticks; ++i)
            fired += timer.Tick();
        EXPECT_EQ(fired, 3);
    }
}

TEST(ScaleManagerTest, AnchorModesKeepTheirPointFixed)
{
    const struct {
        int mode;
        float x, y;
    } cases[] = {{0, 10, 20}, {1, 0, 20}, {2, 5, 15}, {3, 10, 10}, {4, 0, 10}};
    for (const auto& c : cases) {
        ScaleManager scale;
        scale.SetAnchorMode(c.mode);
        scale.SetAnchorRect(10, 20, 10, 10);
        scale.SetScale(2.0f);
        EXPECT_FLOAT_EQ(scale.mDrawXF, c.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(scale.mDrawYF, c.y) << "mode " << c.mode;
        EXPECT_EQ(scale.mDrawWidth, 20);
        EXPECT_EQ(scale.mDrawHeight, 20);
    }
    ScaleManager scale;
    scale.SetAnchorRect(1, 2, 30, 40);
    scale.SetAnchorRect(5, 5, 0, 10); // no width: ignored
    EXPECT_EQ(scale.mDrawX, 1);
    EXPECT_EQ(scale.mDrawWidth, 30);
}

TEST(ScaleManagerTest, PulsePeriodsAndRepeats)
{
    const struct {
        int ms;
        unsigned ticks;
    } periods[] = {{90, 2}, {400, 10}};
    for (const auto& p : periods) {
        ScaleManager scale;
        scale.SetPulse(true, p.ms, 2.0f, 0);
        EXPECT_EQ(scale.mPulseTimer.mPeriod, p.ticks) << p.ms;
    }

    ScaleManager scale;
    scale.SetAnchorRect(0, 0, 10, 10);
    scale.SetScale(1.5f);
    scale.SetPulse(true, 400, 2.5f, 2);
    std::vector<float> seen;
    const int updates = UpdatesUntil(
        [&] {
            scale.Update();
            if (scale.mPulseTimer.mCounter == 0)
                seen.push_back(scale.GetScale());
        },
        [&] { return !scale.IsPulsing(); });
    EXPECT_EQ(updates, 2 * 4 * 10); // two cycles of four 100-ms phases
    const std::vector<float> cycle = {2.0f, 2.5f, 2.0f, 1.5f};
    std::vector<float> expected = cycle;
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(seen, expected);
    EXPECT_FLOAT_EQ(scale.GetScale(), 1.5f);

    ScaleManager forever;
    forever.SetPulse(true, 90, 2.0f, 0);
    EXPECT_EQ(UpdatesUntil([&] { forever.Update(); }, [&] { return !forever.IsPulsing(); }, 5000), -1);
    forever.SetScale(3.0f); // stops the pulse at its base first
    EXPECT_FALSE(forever.IsPulsing());
    EXPECT_FLOAT_EQ(forever.GetScale(), 3.0f);
}

TEST(ScaleManagerTest, ScaleAnimationRisesToItsStop)
{
    ScaleManager scale;
    scale.SetScaleAnimation(1.0f, 1.3f, 0.1f, 20);
    scale.SetScaleAnimation(5.0f, 9.0f, 0.0f, 20); // step 0: ignored
    EXPECT_FLOAT_EQ(scale.mScaleAnimStop, 1.3f);
    scale.StartScaleAnimation();
    EXPECT_EQ(UpdatesUntil([&] { scale.Update(); }, [&] { return !scale.IsScaleAnimationRunning(); }), 6);
    EXPECT_FLOAT_EQ(scale.GetScale(), 1.3f);

    ScaleManager falling;
    falling.SetScaleAnimation(1.0f, 0.5f, -0.1f, 5);
    falling.StartScaleAnimation();
    falling.Update();
    EXPECT_FALSE(falling.IsScaleAnimationRunning());
    EXPECT_FLOAT_EQ(falling.GetScale(), 0.5f);
}

TEST(ColorManagerTest, FadesTakeFiveStepsOfFiftyMilliseconds)
{
    ColorManager color;
    color.FadeOut();
    EXPECT_EQ(UpdatesUntil([&] { color.Update(); }, [&] { return color.GetAlpha() == 0; }), 25);
    color.Update();
    EXPECT_FALSE(color.IsFading());

    color.FadeIn();
    EXPECT_EQ(UpdatesUntil([&] { color.Update(); }, [&] { return color.GetAlpha() == 255; }), 25);

    ColorManager full;
    full.FadeIn();
    full.Update();
    EXPECT_FALSE(full.IsFading());
    EXPECT_EQ(full.GetAlpha(), 255);

    ColorManager capped;
    capped.SetAlpha(0);
    capped.FadeIn();
    capped.SetColor(Color(10, 20, 30, 100)); // new target, fade goes on
    capped.SetCurrentAlpha(90);
    UpdatesUntil([&] { capped.Update(); }, [&] { return !capped.IsFading(); });
    EXPECT_EQ(capped.GetAlpha(), 100);

    ColorManager slow;
    slow.SetFadeSpeed(true, 105);
    EXPECT_EQ(slow.mFadeTimer.mPeriod, 10u);
    slow.SetFadeSpeed(true, 5);
    EXPECT_EQ(slow.mFadeTimer.mPeriod, 10u);
}

} // namespace
} // namespace Brio
