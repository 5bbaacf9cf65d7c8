// The demo's common dialog, headless: faded in by its alpha effect on a small screen,
// drawn from the demo's panel image, and closed again by its Escape binding.
#include "DialogTestScreen.h"
#include "controls/CommandLog.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Brio {
namespace {

TEST(DemoDialog, FadesInWithItsAlphaEffectAndEscapeHidesIt)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(BRIO_SOURCE_DIR);
    DialogTestApp app;
    app.mResourceManager = std::make_unique<ResourceManager>(&app);
    ASSERT_TRUE(app.mResourceManager->ParseResourceManifest("Data/Properties/resources.xml"));
    ASSERT_TRUE(app.mResourceManager->LoadResources("Controls")) << app.mResourceManager->GetErrorText();
    CommandLog log{L"echo", L"play_sound_no_pause"};
    {
        DialogsManager dialogs;
        dialogs.LoadSceneDialogs(L"");
        std::filesystem::current_path(previous);
        auto* dialog = dynamic_cast<GUIDialog*>(dialogs.GetDialog(L"DemoDialog"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->mPanelImage, nullptr);
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(dialog->GetRect(), Rect(312, 259, 400, 250));

        WidgetManager& manager = *app.mWidgetManager;
        DialogTestScreen& screen = *app.screen;
        uint32_t* pixels = app.mScreenImage.GetBits();
        // Between the label and the button: the panel itself.
        auto centre = [&] {
            std::fill(pixels, pixels + 1024 * 768, 0u);
            manager.MarkAllDirty();
            manager.DrawScreen();
            return pixels[(259 + 155) * 1024 + 312 + 200];
        };
        const uint32_t before = centre();

        GetCommandListener().ExecuteCommands(L"dlg_efx(DemoDialog,show,_,alpha,6)");
        ASSERT_EQ(screen.mEffects.size(), 1u);
        for (int i = 0; i < 21; ++i)
            screen.Step();
        const uint32_t half = centre();
        EXPECT_NE(half, before) << "the snapshot shows half faded in";
        for (int i = 0; i < 22 && !dialogs.IsDialogShown(L"DemoDialog"); ++i)
            screen.Step();
        EXPECT_TRUE(dialogs.IsDialogShown(L"DemoDialog"));
        EXPECT_TRUE(screen.mEffects.empty());
        const uint32_t shown = centre();
        EXPECT_NE(shown, half);
        // The panel's warm fill, opaque.
        EXPECT_EQ(shown >> 24, 0xFFu);
        EXPECT_GT((shown >> 16) & 0xFF, (shown >> 8) & 0xFF);
        EXPECT_GT((shown >> 8) & 0xFF, shown & 0xFF);
        EXPECT_EQ(manager.mFocusWidget, dialog);
        EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"echo(DemoDialogshown)"}));

        manager.KeyDown(27);
        manager.KeyUp(27);
        log.Take(); // the queued hide_dlg runs
        EXPECT_FALSE(dialogs.IsDialogShown(L"DemoDialog"));
        EXPECT_EQ(centre(), before);
    }
}

} // namespace
} // namespace Brio
