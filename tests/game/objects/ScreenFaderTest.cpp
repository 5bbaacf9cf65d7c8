#include "game/objects/ScreenFader.h"

#include "framework/graphics/Graphics.h"
#include "tests/game/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

using namespace testing_objects;

int DrawnAlpha(ScreenFader& fader)
{
    MemoryImage target;
    target.Create(1024, 768);
    Graphics g(&target);
    fader.Draw(&g);
    return static_cast<int>(PixelAt(target, 500, 400) >> 24);
}

TEST(ScreenFaderTest, FadesInToItsColourAndReverses)
{
    ScreenFader fader(nullptr);
    fader.StartFade(2);
    EXPECT_TRUE(fader.IsDone());
    fader.StartFade(ScreenFader::FADE_IN);
    int updates = 0;
    while (!fader.IsDone() && updates < 1000) {
        fader.Update();
        ++updates;
    }
    EXPECT_NEAR(updates, 81, 1); // 80 steps of 0.01 (in float, a hair short of 0.8), then the end
    EXPECT_EQ(DrawnAlpha(fader), 125);

    fader.StartFade(ScreenFader::FADE_OUT);
    for (int i = 0; i < 40; ++i)
        fader.Update();
    fader.StartFade(ScreenFader::FADE_IN); // back from half way
    EXPECT_NEAR(fader.mTime, 0.4f, 0.02f);
    fader.Clear();
    EXPECT_EQ(DrawnAlpha(fader), 0);
    fader.SetDuration(0);
    EXPECT_FLOAT_EQ(fader.GetDuration(), 0.8f);

    fader.mKeepDark = true; // the screen asks to stay dark
    fader.Update();
    EXPECT_FALSE(fader.IsDone());
    EXPECT_EQ(fader.mDirection, ScreenFader::FADE_IN);
}

TEST(ScreenFaderTest, CustomFaderQueuesItsCommandAtFullColour)
{
    CommandRecorder recorder({L"load_main_menu"});
    ScreenFaderCustom fader;
    EXPECT_FALSE(fader.mMouseVisible);
    fader.FadeInWithCommand(L"load_main_menu");
    int updates = 0;
    while (recorder.Take().empty() && updates < 1000) {
        fader.Update();
        ++updates;
    }
    EXPECT_NEAR(updates, 41, 1);
    EXPECT_EQ(DrawnAlpha(fader), 180);
}

} // namespace
} // namespace Brio
