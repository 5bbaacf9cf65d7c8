// Blinkers, timers and bursting letters in a real widget manager, stepped through its
// update frames.
#include "libCore/Blinker.h"
#include "libCore/FontBlowUp.h"
#include "libCore/Timer.h"

#include "controls/CommandLog.h"
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/ValueHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Brio {
namespace {

struct App : BrioAppBase
{
    App()
    {
        mWidth = 1024;
        mHeight = 768;
    }
    WidgetManager& Manager() { return *mWidgetManager; }
    void Updates(int n)
    {
        for (int i = 0; i < n; ++i)
            mWidgetManager->UpdateFrame();
    }
};

struct RecordingBlinker : Blinker
{
    using Blinker::Blinker;
    std::vector<int> states; // one per Apply
    void Apply() override { states.push_back(GetState()); }
};

TEST(Blinker, FlipsEveryPeriodForItsCyclesEndsInItsInitialStateAndLeaves)
{
    struct Case
    {
        int initial, remaining, period;
        std::vector<int> states;
        int finishedAfter; // updates
    };
    const Case cases[] = {
        { 0, 2, 3, { 1, 0, 1, 0 }, 12 },
        { 1, 1, 1, { 0, 1 }, 2 },
        { 0, 1, 0, { 1, 0 }, 2 }, // period 0 flips at every update
        { 0, 0, 5, {}, 1 }, // nothing to blink: it ends at once
        { 1, -3, 5, {}, 1 },
    };
    for (const Case& c : cases) {
        App app;
        RecordingBlinker blinker(c.initial, c.remaining, c.period);
        EXPECT_EQ(blinker.GetKind(), 3);
        ASSERT_TRUE(app.Manager().HasWidget(&blinker));
        int updates = 0;
        while (!blinker.IsFinished() && updates < 100) {
            app.Updates(1);
            ++updates;
        }
        EXPECT_EQ(updates, c.finishedAfter) << c.remaining << " cycles of " << c.period;
        EXPECT_EQ(blinker.states, c.states) << c.remaining << " cycles of " << c.period;
        EXPECT_EQ(blinker.GetState(), c.initial);
        EXPECT_FALSE(app.Manager().HasWidget(&blinker));
    }
}

TEST(ButtonBlinker, FlashesTheHoverFourTimesForTwoCyclesAndLeavesItAsItWas)
{
    App app;
    auto button = std::make_unique<Widget>();
    button->mIsOver = true;
    ButtonBlinker blinker(button.get(), 0, 2, 2);
    std::vector<bool> over;
    for (int i = 0; i < 10; ++i) {
        app.Updates(1);
        over.push_back(button->mIsOver);
    }
    // Outside a widget tree the button is left alone and the blinker waits.
    EXPECT_EQ(over, std::vector<bool>(10, true));
    EXPECT_FALSE(blinker.IsFinished());

    app.Manager().AddWidget(button.get());
    over.clear();
    while (!blinker.IsFinished() && over.size() < 100) {
        app.Updates(1);
        over.push_back(button->mIsOver);
    }
    EXPECT_EQ(over, (std::vector<bool> { true, false, false, true, true, false, false, true }));
    EXPECT_FALSE(app.Manager().HasWidget(&blinker));
    // Done with the button: it may go before the blinker does.
    app.Manager().RemoveWidget(button.get());
    button.reset();
}

TEST(Timer, Of95MsFinishesAfterNineUpdatesAndRunsItsCommandWhenDestroyed)
{
    App app;
    CommandLog log({ L"timer_done" });
    auto timer = std::make_unique<Timer>(95, L"timer_done(7)");
    EXPECT_EQ(timer->GetKind(), 6);
    EXPECT_TRUE(timer->IsRunning());
    ASSERT_TRUE(app.Manager().HasWidget(timer.get()));
    app.Updates(8);
    EXPECT_FALSE(timer->IsFinished());
    app.Updates(1);
    EXPECT_TRUE(timer->IsFinished());
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_FALSE(app.Manager().HasWidget(timer.get()));
    EXPECT_TRUE(log.Take().empty()) << "the command waits for the owner";
    timer.reset();
    EXPECT_EQ(log.Take(), std::vector<std::wstring> { L"timer_done(7)" });

    // Paused updates do not count.
    Timer paused(50, L"");
    app.Updates(2);
    paused.Pause();
    app.Updates(10);
    EXPECT_FALSE(paused.IsFinished());
    EXPECT_EQ(paused.GetElapsed(), 2);
    paused.Resume();
    app.Updates(3);
    EXPECT_TRUE(paused.IsFinished());
}

// Ten pixels a letter; records what it is asked to draw.
struct StripFont : Font
{
    struct Drawn
    {
        int x, y;
        std::wstring text;
        Color color;
    };
    std::vector<Drawn> drawn;
    StripFont() { mHeight = mAscent = 12; }
    int CharWidth(wchar_t) override { return 10; }
    int StringWidth(const std::wstring& text) override { return 10 * static_cast<int>(text.size()); }
    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color, const Rect&) override
    {
        drawn.push_back({ x, y, text, color });
    }
    std::unique_ptr<Font> Duplicate() override { return std::make_unique<StripFont>(*this); }
};

TEST(FontBlowUp, LaysTheLettersOutOnTheLineAndLetsThemFallOutAtTheBottom)
{
    App app;
    StripFont font;
    SetRandomState(1234);
    FontBlowUp burst(L"ABC", IntPoint(100, 300), &font, Color(250, 200, 10, 255));
    ASSERT_TRUE(app.Manager().HasWidget(&burst));
    EXPECT_EQ(burst.GetRect(), Rect(0, 0, 1024, 768));
    // It covers the screen but never takes the mouse.
    EXPECT_EQ(app.Manager().GetWidgetAt(500, 400), nullptr);
    ASSERT_EQ(burst.GetPositions().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(burst.GetPositions()[i], FloatPoint(85.0f + 10.0f * i, 300.0f)); // centred: 100 - 30 / 2
        const FloatPoint v = burst.GetVelocities()[i];
        EXPECT_TRUE(v.mX >= -50 && v.mX < 50 && v.mY >= -100 && v.mY < 0) << v.mX << "," << v.mY;
    }
    SetRandomState(1234);
    FontBlowUp again(L"ABC", IntPoint(100, 300), &font, Color(250, 200, 10, 255));
    EXPECT_EQ(again.GetVelocities()[2], burst.GetVelocities()[2]) << "the framework's seedable generator";
    app.Manager().RemoveWidget(&again);

    // One update: every letter moves by its velocity over 0.03 s and is pulled down.
    const FloatPoint p0 = burst.GetPositions()[0], v0 = burst.GetVelocities()[0];
    app.Updates(1);
    EXPECT_FLOAT_EQ(burst.GetPositions()[0].mX, p0.mX + v0.mX * 0.03f);
    EXPECT_FLOAT_EQ(burst.GetPositions()[0].mY, p0.mY + v0.mY * 0.03f);
    EXPECT_FLOAT_EQ(burst.GetVelocities()[0].mY, v0.mY + 0.6f);

    MemoryImage canvas;
    const std::vector<uint32_t> pixels(64 * 64, 0);
    canvas.SetBits(pixels.data(), 64, 64);
    Graphics g(&canvas);
    burst.Draw(&g);
    ASSERT_EQ(font.drawn.size(), 3u);
    EXPECT_EQ(font.drawn[1].text, L"B");
    EXPECT_EQ(font.drawn[1].x, static_cast<int>(burst.GetPositions()[1].mX));
    EXPECT_EQ(font.drawn[1].color, Color(250, 200, 10, 255));

    // It leaves with the update that takes the last letter out, not before or after.
    bool insideBeforeLast = false;
    for (int updates = 1; !burst.IsDone() && updates < 2000; ++updates) {
        insideBeforeLast = false;
        for (const FloatPoint& p : burst.GetPositions())
            insideBeforeLast = insideBeforeLast || p.mY < 768.0f;
        app.Updates(1);
    }
    ASSERT_TRUE(burst.IsDone());
    EXPECT_TRUE(insideBeforeLast);
    EXPECT_TRUE(burst.IsFinished());
    EXPECT_FALSE(app.Manager().HasWidget(&burst));
    for (const FloatPoint& p : burst.GetPositions())
        EXPECT_GE(p.mY, 768.0f);
    font.drawn.clear();
    burst.Draw(&g);
    EXPECT_TRUE(font.drawn.empty());
}

TEST(FontBlowUp, AnEmptyTextFinishesAtOnceAndAParentHoldsItInsteadOfTheManager)
{
    App app;
    Widget parent;
    parent.Resize(0, 0, 200, 100);
    app.Manager().AddWidget(&parent);
    StripFont font;
    FontBlowUp empty(L"", IntPoint(10, 10), &font, Color(255, 255, 255, 255), &parent);
    EXPECT_TRUE(parent.HasWidget(&empty));
    EXPECT_FALSE(app.Manager().HasWidget(&empty));
    app.Updates(1);
    EXPECT_TRUE(empty.IsDone());
    EXPECT_FALSE(parent.HasWidget(&empty));

    // Without a font there is nothing to measure or draw, but the letters still fly.
    FontBlowUp fontless(L"xy", IntPoint(10, 700), nullptr, Color(255, 255, 255, 255));
    EXPECT_EQ(fontless.GetPositions()[1], FloatPoint(10, 700));
    int updates = 0;
    while (!fontless.IsDone() && updates < 2000) {
        app.Updates(1);
        ++updates;
    }
    EXPECT_TRUE(fontless.IsDone());
    app.Manager().RemoveWidget(&parent);
}

} // namespace
} // namespace Brio
