// Colour faders: the values a fade applies on its way, its finish, and a widget's
// colour under a FadeGUIRect.
#include "libCore/Fader.h"

#include "framework/widgets/Widget.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brio {
namespace {

struct RecordingFader : Fader
{
    using Fader::Fader;
    std::vector<FloatColor4> applied;
    int finishes = 0;
    void Apply(const FloatColor4& value) override { applied.push_back(value); }
    void Finish() override
    {
        ++finishes;
        Fader::Finish();
    }
};

// Steps until done (at most 100 calls); the values applied.
std::vector<FloatColor4> StepToTheEnd(RecordingFader& fader)
{
    for (int i = 0; i < 100 && !fader.IsDone(); ++i)
        fader.Step();
    return fader.applied;
}

TEST(Fader, MovesInAStraightLineAndFinishesOnTheEndValue)
{
    struct Case
    {
        const char* what;
        FloatColor4 from, to;
        float speed;
        std::vector<FloatColor4> applied; // the last one from the finishing call
    };
    auto alpha = [](float a) { return FloatColor4 { 0, 0, 0, a }; };
    const Case cases[] = {
        { "25.5 a step: ten moves, the tenth on the end exactly, then the finish", alpha(0), alpha(255), 25.5f,
            { alpha(25.5f), alpha(51), alpha(76.5f), alpha(102), alpha(127.5f), alpha(153), alpha(178.5f), alpha(204),
                alpha(229.5f), alpha(255), alpha(255) } },
        { "less than a step left: the finish lands on the end", { 0, 0, 0, 0 }, { 100, 0, 0, 0 }, 30.0f,
            { { 30, 0, 0, 0 }, { 60, 0, 0, 0 }, { 90, 0, 0, 0 }, { 100, 0, 0, 0 } } },
        { "from equals to: one finish", { 10, 20, 30, 40 }, { 10, 20, 30, 40 }, 5.0f, { { 10, 20, 30, 40 } } },
        { "downwards along the diagonal", { 255, 255, 255, 255 }, { 0, 0, 0, 0 }, 255.0f,
            { { 127.5f, 127.5f, 127.5f, 127.5f }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } } },
        // A speed that would never arrive (or move away) ends at once.
        { "speed 0", alpha(0), alpha(255), 0.0f, { alpha(255) } },
        { "negative speed", alpha(0), alpha(255), -10.0f, { alpha(255) } },
    };
    for (const Case& c : cases) {
        RecordingFader fader(c.from, c.to, c.speed);
        const std::vector<FloatColor4> applied = StepToTheEnd(fader);
        ASSERT_EQ(applied.size(), c.applied.size()) << c.what;
        for (size_t i = 0; i < applied.size(); ++i)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(applied[i][k], c.applied[i][k], 1e-3f) << c.what << ", value " << i;
        EXPECT_EQ(fader.finishes, 1) << c.what;
    }
}

TEST(Fader, StepAfterDoneDoesNothingAndFinishOrResetWorkAtOnce)
{
    RecordingFader fader({ 0, 0, 0, 0 }, { 0, 0, 0, 100 }, 10.0f);
    fader.Step();
    fader.Finish(); // called directly: the end value at once
    ASSERT_EQ(fader.applied.size(), 2u);
    EXPECT_EQ(fader.applied.back()[3], 100.0f);
    EXPECT_TRUE(fader.IsDone());
    fader.Step();
    EXPECT_EQ(fader.applied.size(), 2u);
    fader.Reset();
    EXPECT_FALSE(fader.IsDone());
    EXPECT_EQ(fader.GetCurrent()[3], 0.0f);
    fader.Step();
    EXPECT_EQ(fader.applied.back()[3], 10.0f);
}

TEST(FadeGUIRect, SetsTheWidgetsFirstColourClampedAndRounded)
{
    Widget widget;
    ASSERT_TRUE(widget.mColors.empty());
    FadeGUIRect fade(&widget, { 0, 0, 0, 0 }, { 300, -40, 129, 255 }, 1000.0f);
    fade.Apply({ 12.5f, -3, 300, 127.4f });
    ASSERT_EQ(widget.mColors.size(), 1u); // the table grows to hold it
    EXPECT_EQ(widget.GetColor(0), Color(13, 0, 255, 127));
    fade.Step(); // the whole way in one finishing step
    EXPECT_TRUE(fade.IsDone());
    EXPECT_EQ(widget.GetColor(0), Color(255, 0, 129, 255));

    // Without a widget the fade runs its course and shows nowhere.
    FadeGUIRect nowhere(nullptr, { 0, 0, 0, 0 }, { 0, 0, 0, 255 }, 25.5f);
    for (int i = 0; i < 11; ++i)
        nowhere.Step();
    EXPECT_TRUE(nowhere.IsDone());
}

} // namespace
} // namespace Brio
