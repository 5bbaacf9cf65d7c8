#include "game/objects/MouseMoveEffect.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/objects/MouseEffectHost.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Brio {
namespace {

class RecordingMouseHost : public MouseEffectHost
{
public:
    RecordingMouseHost() { SetMouseEffectHost(this); }
    ~RecordingMouseHost() override { SetMouseEffectHost(nullptr); }
    bool ParticlesEnabled() override { return enabled; }
    bool HasGlobalEffect() override { return true; }
    void MoveGlobalEffect(int x, int y) override { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void UpdateGlobalEffect(float) override { ++updates; }
    void RenderGlobalEffect(Graphics*) override { calls.push_back("render"); }
    void ShowGlobalEffect(bool show) override { calls.push_back(show ? "show" : "hide"); }
    void DrawScreenCursor(Graphics*) override { calls.push_back("cursor"); }
    bool DisplayDrawsCursor() override { return true; }

    bool enabled = true;
    int updates = 0;
    std::vector<std::string> calls;
};

class QuietApp : public BrioAppBase
{
public:
    QuietApp()
    {
        mRegKey = "TestStudio\\ObjectsTest";
        mMainThreadId = std::this_thread::get_id();
        mWidth = 1024;
        mHeight = 768;
    }
};

TEST(MouseMoveEffectTest, FollowsTheMouseOnlyWhenItMoves)
{
    QuietApp app;
    RecordingMouseHost host;
    WidgetManager manager(&app);
    MouseMoveEffect effect;
    EXPECT_EQ(effect.mWidth, 1024);
    EXPECT_FALSE(effect.mMouseVisible);
    effect.mWidgetManager = &manager;
    manager.mLastMouseX = 100;
    manager.mLastMouseY = 50;
    effect.Update();
    EXPECT_TRUE(effect.IsMoving());
    effect.Update();
    EXPECT_FALSE(effect.IsMoving());
    EXPECT_EQ(host.calls, std::vector<std::string>{"move 140,90"});
    EXPECT_EQ(host.updates, 2);

    MemoryImage target;
    target.Create(8, 8);
    Graphics g(&target);
    host.calls.clear();
    effect.Draw(&g);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"render", "cursor"}));

    host.calls.clear();
    app.mCursorNum = MouseMoveEffect::kHiddenCursor;
    manager.mLastMouseX = 300;
    effect.Update();
    effect.Draw(&g);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(effect.IsMoving());

    effect.Disable();
    effect.Enable();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"hide", "show"}));
    host.enabled = false; // particles switched off: nothing at all
    app.mCursorNum = 0;
    const int updates = host.updates;
    effect.Update();
    EXPECT_EQ(host.updates, updates);
}

} // namespace
} // namespace Brio
