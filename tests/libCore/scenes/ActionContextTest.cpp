// Timed actions read from "Action" elements, driven update by update.
#include "libCore/scenes/ActionContext.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

using namespace Brio;

namespace {

class RecordingContext : public ActionContext
{
public:
    void OnEvent(const std::wstring& text) override { events.push_back({text, mTickCounter}); }
    std::vector<std::pair<std::wstring, float>> events;
};

// A context of the given size at (x, y) with the actions of one "Action" element.
struct Script
{
    Script(const char* xml, int x = 0, int y = 0, int width = 100, int height = 50)
    {
        document.Parse(xml);
        ctx.mX = x;
        ctx.mY = y;
        ctx.mWidth = width;
        ctx.mHeight = height;
        loaded = LoadActions(document.RootElement(), &ctx);
    }
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i)
            ctx.Update();
    }
    bool Finished(size_t i) const { return ctx.GetActions().at(i)->mFinished; }

    TiXmlDocument document;
    RecordingContext ctx;
    bool loaded = false;
};

TEST(Actions, EventFiresOnceAtItsStartTick)
{
    Script s(R"(<Action><event event="go" stime="50"/><EVENT event="now"/></Action>)");
    s.Run(200);
    ASSERT_EQ(s.ctx.events.size(), 2u);
    EXPECT_EQ(s.ctx.events[0], std::make_pair(std::wstring(L"now"), 1.0f));
    EXPECT_EQ(s.ctx.events[1], std::make_pair(std::wstring(L"go"), 50.0f));
}

TEST(Actions, MoveStepsUntilItsLifeTimeAndWrapsAroundTheRegion)
{
    Script s(R"(<Action><MOVE dir="3 0" speed="1" region="0 0 800 600" ltime="100" stime="10"/></Action>)");
    s.Run(9);
    EXPECT_EQ(s.ctx.mX, 0);
    s.Run(1);
    EXPECT_EQ(s.ctx.mX, 1); // first step at tick 10; dir is normalised
    s.Run(100);
    EXPECT_EQ(s.ctx.mX, 101); // last step at tick 110
    EXPECT_TRUE(s.Finished(0));
    s.Run(5);
    EXPECT_EQ(s.ctx.mX, 101);

    Script wrap(R"(<Action><MOVE dir="1 0" speed="1" region="0 0 800 600"/></Action>)", 800);
    wrap.Run(1);
    EXPECT_EQ(wrap.ctx.mX, -99);
    Script left(R"(<Action><MOVE dir="-1 0" speed="1" region="0 0 800 600"/></Action>)", -100);
    left.Run(1);
    EXPECT_EQ(left.ctx.mX, 799);
    EXPECT_FALSE(left.Finished(0)); // no "ltime": runs for ever
}

TEST(Actions, MoveToArrivesAndFollowsOutsideMoves)
{
    Script s(R"(<Action><MoveTo end="25 0" speed="10"/></Action>)");
    std::vector<int> xs;
    for (int i = 0; i < 3; ++i)
    {
        s.Run(1);
        xs.push_back(s.ctx.mX);
    }
    EXPECT_EQ(xs, (std::vector<int>{10, 20, 25}));
    EXPECT_TRUE(s.Finished(0));

    Script moved(R"(<Action><MOVETO end="0 100" speed="10"/><MOVETO speed="10"/></Action>)");
    moved.Run(1);
    moved.ctx.mY = 95; // something else moved the widget
    moved.Run(1);
    EXPECT_EQ(moved.ctx.mY, 100);
    EXPECT_TRUE(moved.Finished(1)); // without "end" it is finished from the start
}

TEST(Actions, ScrollKeepsTheOffsetWithinOneContentSize)
{
    Script s(R"(<Action><SCROLL dir="1 0" speed="30" ltime="3"/><SCROLL dir="0 0" speed="5" ltime="2"/></Action>)", 0, 0, 50);
    s.Run(2);
    EXPECT_FLOAT_EQ(s.ctx.mContentOffset.mX, -40.0f); // 60 is past 50: back by twice the width
    EXPECT_TRUE(s.Finished(1));                        // a zero direction still ends by its life time
    s.Run(1);
    EXPECT_TRUE(s.Finished(0));
}

TEST(Actions, ColorFadesLinearlyAndIgnoresIndicesOutsideTheTable)
{
    Script s(R"(<Action><COLOR end="0xFF0000FF" speed="100" color_id="1"/><COLOR end="0xFFFFFFFF" speed="1" color_id="3"/></Action>)");
    s.ctx.SetColor(0, Color(0, 0, 0, 255));
    s.ctx.SetColor(1, Color(0, 0, 0, 255));
    s.Run(1);
    EXPECT_EQ(s.ctx.mColors[1], Color(0, 0, 100, 255));
    s.Run(2);
    EXPECT_EQ(s.ctx.mColors[1], Color(0, 0, 255, 255));
    EXPECT_TRUE(s.Finished(0));
    s.Run(100);
    EXPECT_FALSE(s.Finished(1));
    EXPECT_EQ(s.ctx.mColors[0], Color(0, 0, 0, 255));
}

TEST(Actions, MissingValuesDefaultAndReadingIsForgiving)
{
    Script s(R"(<Action><MOVE dir="1 1"/><Jump/><move dir="x" speed="2" ltime="1"/></Action>)");
    ASSERT_TRUE(s.loaded);
    ASSERT_EQ(s.ctx.GetActions().size(), 2u);
    auto* still = static_cast<MoveAction*>(s.ctx.GetActions()[0].get());
    EXPECT_EQ(still->mSpeed, 0.0f);
    EXPECT_EQ(still->mLifeTime, -1.0f);
    s.Run(10);
    EXPECT_EQ(s.ctx.mX, 0);
    EXPECT_FALSE(s.Finished(0));
    EXPECT_TRUE(s.Finished(1)); // a direction that is not a number stays (0, 0)

    TiXmlDocument empty;
    EXPECT_FALSE(LoadActions(nullptr, &s.ctx));
    empty.Parse("<Action/>");
    EXPECT_FALSE(LoadActions(empty.RootElement(), nullptr));
}

} // namespace
