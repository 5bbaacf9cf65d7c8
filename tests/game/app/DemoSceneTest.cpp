// The demo menu scene in the whole program, headless: its cut scene fades the common
// dialog in, Escape and the OK button close it, and its buttons lead to the start view
// and back. Updates and draws are stepped by hand so that update numbers are exact.
#include "game/app/GameApp.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/StartView.h"
#include "libCore/DialogsManager.h"
#include "libCore/DlgEfx.h"
#include "libCore/DlgGraphEffect.h"
#include "libCore/scenes/AScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brio {
namespace {

struct Recorder : CommandHandler
{
    Recorder()
    {
        for (const wchar_t* name : {L"echo", L"play_sound_no_pause"})
            GetCommandListener().ReplaceCommand(name, this); // the sound manager's too
    }
    ~Recorder() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override
    {
        got.push_back(name + L"(" + args + L")");
    }
    std::vector<std::wstring> got;
};

struct DemoRun
{
    DemoRun()
    {
        app.SetCommandLine(std::string("bakery --start=DemoMenu --data=") + BRIO_SOURCE_DIR);
        app.InitializeApplication();
    }
    void Step()
    {
        app.UpdateFrames();
        app.DrawDirtyStuff();
    }
    // The fade-in effect on the scene, or null.
    DlgAlpha* Fade() const
    {
        for (const auto& entry : app.GetDemoScene()->GetDialogMap())
            if (auto* effect = dynamic_cast<DlgEfxShowHide*>(entry.second))
                return dynamic_cast<DlgAlpha*>(effect->mGraphEffect.get());
        return nullptr;
    }
    // The whole tree drawn into a frame of our own.
    uint32_t Pixel(int x, int y)
    {
        MemoryImage frame;
        const std::vector<uint32_t> black(1024 * 768, 0xFF000000);
        frame.SetBits(black.data(), 1024, 768);
        Graphics g(&frame);
        app.mWidgetManager->DrawWidgetsTo(&g);
        return frame.GetBits()[y * 1024 + x];
    }
    void Click(int x, int y)
    {
        WidgetManager& manager = *app.mWidgetManager;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
        Step();
    }
    bool Shown() const { return app.GetDialogs()->IsDialogShown(L"DemoDialog"); }

    GameApp app;
};

TEST(DemoScene, TheCutSceneFadesTheDialogInAndItsKeysAndButtonsCloseIt)
{
    DemoRun run;
    ASSERT_TRUE(run.app.mInitialized);
    AScene* scene = run.app.GetDemoScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(run.app.GetActiveScreen(), scene);
    ASSERT_NE(scene->GetLayer(L"Movie"), nullptr);
    Recorder recorder;
    // The centre of the dialog's panel, between its label and its button.
    const int px = 312 + 200, py = 259 + 155;
    run.Step();
    const uint32_t before = run.Pixel(px, py);

    for (int i = 1; i < 50; ++i)
        run.Step();
    EXPECT_EQ(run.Fade(), nullptr) << "the script waits for its 50th update";
    run.Step();
    ASSERT_NE(run.Fade(), nullptr) << "queued in the draw after update 50, run in the next update";
    const float start = run.Fade()->mAlpha;
    EXPECT_FLOAT_EQ(start, 6.0f);
    for (int i = 0; i < 41; ++i)
        run.Step();
    ASSERT_NE(run.Fade(), nullptr);
    EXPECT_FLOAT_EQ(run.Fade()->mAlpha, 252.0f);
    EXPECT_FALSE(run.Shown());
    EXPECT_TRUE(recorder.got.empty());
    run.Step();
    EXPECT_TRUE(run.Shown());
    run.Step();
    EXPECT_EQ(run.Fade(), nullptr) << "the finished effect is released";
    EXPECT_EQ(recorder.got, std::vector<std::wstring>{L"echo(DemoDialogshown)"});

    // The frame shows the panel: opaque, warm, not the picture behind it.
    const uint32_t panel = run.Pixel(px, py);
    EXPECT_NE(panel & 0xFFFFFF, before & 0xFFFFFF);
    EXPECT_GT((panel >> 16) & 0xFF, panel & 0xFF);
    EXPECT_GE((panel >> 16) & 0xFF, 0xE0u);

    // Escape hides it; the menu's Greet button shows it again; OK closes it with its sound.
    run.app.mWidgetManager->KeyDown(27);
    run.app.mWidgetManager->KeyUp(27);
    run.Step();
    EXPECT_FALSE(run.Shown());
    EXPECT_EQ(run.Pixel(px, py) & 0xFFFFFF, before & 0xFFFFFF);
    run.Click(322 + 80, 618 + 20);
    run.Step();
    EXPECT_TRUE(run.Shown());
    recorder.got.clear();
    run.Click(312 + 120 + 80, 259 + 170 + 20);
    run.Step();
    EXPECT_FALSE(run.Shown());
    EXPECT_EQ(recorder.got, std::vector<std::wstring>{L"play_sound_no_pause(SOUND_BUTTONPRESS,iterate)"});
}

TEST(DemoScene, TheKitchenButtonLeadsToTheStartViewAndItsMenuButtonBack)
{
    DemoRun run;
    ASSERT_TRUE(run.app.mInitialized);
    AScene* scene = run.app.GetDemoScene();
    ASSERT_NE(scene, nullptr);
    WidgetManager& manager = *run.app.mWidgetManager;
    run.Step();
    run.Click(542 + 80, 618 + 20); // "Kitchen"
    run.Step();
    EXPECT_TRUE(run.app.IsStartViewShown());
    EXPECT_FALSE(manager.HasWidget(scene));
    EXPECT_EQ(run.app.GetActiveScreen(), nullptr);
    // While the scene is away the cut scene does not run: no dialog comes.
    for (int i = 0; i < 100; ++i)
        run.Step();
    EXPECT_FALSE(run.Shown());
    run.Click(848 + 80, 712 + 20); // "Menu"
    run.Step();
    EXPECT_FALSE(run.app.IsStartViewShown());
    EXPECT_TRUE(manager.HasWidget(scene));
    EXPECT_EQ(run.app.GetActiveScreen(), scene);
    // A start view made meanwhile stays out of the tree with the menu on show.
    if (StartView* view = run.app.GetStartView()) {
        EXPECT_FALSE(manager.HasWidget(view));
    }
}

} // namespace
} // namespace Brio
