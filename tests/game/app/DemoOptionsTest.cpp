// The demo menu's options dialog and loading replay in the whole program, headless,
// driven by mouse and key events through the widget manager: the sliders and the
// check box set the volumes and the mute of the sound manager, the name field takes
// typing, the list scrolls, Escape and OK close the dialog; the replay button plays
// the loading animation over a picture of the menu and a transition back onto it.
// Frames are written as TGA files beside the test for a look.
#include "game/app/GameApp.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/CSoundManager.h"
#include "framework/resources/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/GUIDialog.h"
#include "libCore/controls/GUICheckbox.h"
#include "libCore/controls/GUIEdit.h"
#include "libCore/controls/GUIList.h"
#include "libCore/controls/GUISlider.h"
#include "libCore/scenes/AScene.h"
#include "libCore/scenes/LoadingAnimation.h"

#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace Brio {
namespace {

// The options dialog's place on the screen (its "rect").
constexpr int kDx = 262, kDy = 184;

struct Demo
{
    Demo()
    {
        app.SetCommandLine(std::string("bakery --start=DemoMenu --data=") + BRIO_SOURCE_DIR);
        app.InitializeApplication();
        app.StartLoadingThread();
        app.WaitForLoadingThread();
    }
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            app.DoUpdateFrames();
            app.DrawDirtyStuff();
        }
    }
    void Click(int x, int y)
    {
        WidgetManager& manager = *app.mWidgetManager;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
        Step();
        Step(); // the queued commands run in the next update
    }
    void Key(int code)
    {
        app.mWidgetManager->KeyDown(code);
        app.mWidgetManager->KeyUp(code);
        Step();
        Step();
    }
    // A message through the window's queue, taken as the application's loop takes it.
    void Post(uint32_t message, uintptr_t wParam)
    {
        platform::PostWindowMessage(platform::WindowMessage{app.mMainWindow->Id(), message, wParam, 0});
        platform::WindowMessage m;
        while (platform::PeekWindowMessage(&m))
            app.WindowProc(m);
        app.ProcessDeferredMessages(false);
    }
    // A key as the window reports it: down, its character when it has one, up.
    void Press(int vk, wchar_t ch = 0)
    {
        Post(platform::kMsgKeyDown, vk);
        if (ch)
            Post(platform::kMsgChar, ch);
        Post(platform::kMsgKeyUp, vk);
        Step();
        Step();
    }
    bool Shown(const wchar_t* dialog) { return app.GetDialogs()->IsDialogShown(dialog); }
    template <typename T>
    T* Control(const wchar_t* name)
    {
        auto* dialog = dynamic_cast<GUIDialog*>(app.GetDialogs()->GetDialog(L"OptionsDialog"));
        const Brio::Control* control = dialog ? dialog->GetControlByName(name) : nullptr;
        return control ? dynamic_cast<T*>(control->mWidget.get()) : nullptr;
    }
    MusicInterface& Music() { return *CSoundManager::gSoundManager->GetMusicInterface(); }
    // The whole tree drawn into a frame of our own.
    std::vector<uint32_t> Frame()
    {
        MemoryImage frame;
        const std::vector<uint32_t> black(1024 * 768, 0xFF000000);
        frame.SetBits(black.data(), 1024, 768);
        Graphics g(&frame);
        app.mWidgetManager->DrawWidgetsTo(&g);
        return std::vector<uint32_t>(frame.GetBits(), frame.GetBits() + 1024 * 768);
    }
    static void Save(const std::vector<uint32_t>& pixels, const char* name)
    {
        std::ofstream out(std::string(FRAME_DIR) + "/" + name, std::ios::binary);
        const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 3, 32, 8 | 0x20}; // 1024 x 768
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        for (uint32_t p : pixels) {
            const char bgra[4] = {char(p), char(p >> 8), char(p >> 16), char(0xFF)};
            out.write(bgra, 4);
        }
    }
    // The cut scene's greeting (its update 50) is closed with Escape, so that the
    // menu's buttons take clicks.
    void PastTheGreeting()
    {
        Step(100);
        if (Shown(L"DemoDialog"))
            Key(27);
        ASSERT_FALSE(Shown(L"DemoDialog"));
    }

    GameApp app;
};

TEST(DemoOptions, TheControlsSetVolumesAndMuteTakeTypingAndScrollAndEscapeAndOkClose)
{
    Demo demo;
    ASSERT_TRUE(demo.app.mInitialized);
    ASSERT_NE(demo.app.GetDemoScene(), nullptr);
    ASSERT_NO_FATAL_FAILURE(demo.PastTheGreeting());
    demo.app.Mute(false); // as the mute kept from a last run leaves it
    demo.Click(322 + 80, 668 + 20); // "Options"
    ASSERT_TRUE(demo.Shown(L"OptionsDialog"));
    GUICheckbox* mute = demo.Control<GUICheckbox>(L"mute");
    ASSERT_NE(mute, nullptr);
    EXPECT_TRUE(mute->IsChecked());
    EXPECT_EQ(demo.Music().GetStreamVolume(), 0.0);
    demo.Click(kDx + 170 + 12, kDy + 132 + 12);
    EXPECT_FALSE(demo.app.IsMuted());
    GUISlider* music = demo.Control<GUISlider>(L"music");
    GUISlider* sound = demo.Control<GUISlider>(L"sound");
    ASSERT_TRUE(music && sound);
    EXPECT_DOUBLE_EQ(music->mVal, 0.5) << "the dialog shows the volumes it opens on";
    EXPECT_DOUBLE_EQ(demo.Music().GetStreamVolume(), 0.5);

    // A click beside a thumb moves it there; the release sets the volume.
    demo.Click(kDx + 170 + 65, kDy + 64 + 10);
    EXPECT_NEAR(music->mVal, 0.25, 0.01);
    EXPECT_NEAR(demo.app.GetMusicVolume(), 0.25, 0.01);
    EXPECT_NEAR(demo.Music().GetStreamVolume(), 0.25, 0.01);
    demo.Click(kDx + 170 + 250, kDy + 100 + 10);
    EXPECT_NEAR(demo.app.GetSfxVolume(), 250 / 260.0, 0.01);
    EXPECT_NEAR(demo.Music().GetSampleVolume(), 250 / 260.0, 0.01);

    // Mute silences both through the sound manager and gives the volumes back.
    demo.Click(kDx + 170 + 12, kDy + 132 + 12);
    EXPECT_TRUE(demo.app.IsMuted());
    EXPECT_EQ(demo.Music().GetStreamVolume(), 0.0);
    EXPECT_EQ(demo.Music().GetSampleVolume(), 0.0);
    demo.Click(kDx + 170 + 12, kDy + 132 + 12);
    EXPECT_FALSE(demo.app.IsMuted());
    EXPECT_NEAR(demo.Music().GetStreamVolume(), 0.25, 0.01);

    // The name field takes what is typed, without the characters it denies.
    GUIEdit* name = demo.Control<GUIEdit>(L"player");
    ASSERT_NE(name, nullptr);
    demo.Click(kDx + 170 + 100, kDy + 168 + 14);
    for (wchar_t c : std::wstring(L"Zo\\e"))
        demo.app.mWidgetManager->KeyChar(c);
    demo.Step();
    EXPECT_EQ(name->mString, L"Zoe");

    // Ten bakers in a list of five rows: the scroll bar's lower arrow moves it on.
    GUIList* bakers = demo.Control<GUIList>(L"bakers");
    ASSERT_NE(bakers, nullptr);
    EXPECT_EQ(bakers->GetLineCount(), 10);
    EXPECT_EQ(bakers->mPosition, 0.0);
    demo.Click(kDx + 170 + 244 + 8, kDy + 208 + 112 - 8);
    EXPECT_GT(bakers->mPosition, 0.0);
    Demo::Save(demo.Frame(), "demo_options.tga");

    // The name field keeps the keyboard until the dialog is clicked; then Escape closes it.
    demo.Click(kDx + 20, kDy + 380);
    demo.Key(27);
    EXPECT_FALSE(demo.Shown(L"OptionsDialog"));
    // Opened again it shows what was set; OK closes it. The button's release
    // cool-down counts only while it updates, not under the modal dialog.
    demo.Step(70);
    demo.Click(322 + 80, 668 + 20);
    ASSERT_TRUE(demo.Shown(L"OptionsDialog"));
    EXPECT_NEAR(music->mVal, 0.25, 0.01);
    EXPECT_EQ(bakers->GetLineCount(), 10) << "the list is filled once";
    demo.Click(kDx + 170 + 80, kDy + 336 + 20);
    EXPECT_FALSE(demo.Shown(L"OptionsDialog"));
}

TEST(DemoOptions, TabWalksTheControlsAndTheNameFieldTakesTypingAndPasteFromTheWindowQueue)
{
    Demo demo;
    ASSERT_TRUE(demo.app.mInitialized);
    ASSERT_NO_FATAL_FAILURE(demo.PastTheGreeting());
    demo.Click(322 + 80, 668 + 20); // "Options"
    ASSERT_TRUE(demo.Shown(L"OptionsDialog"));
    Widget* dialog = demo.app.GetDialogs()->GetDialog(L"OptionsDialog");
    WidgetManager& manager = *demo.app.mWidgetManager;
    ASSERT_EQ(manager.mFocusWidget, dialog);
    Widget* music = demo.Control<GUISlider>(L"music");
    Widget* sound = demo.Control<GUISlider>(L"sound");
    Widget* mute = demo.Control<GUICheckbox>(L"mute");
    GUIEdit* name = demo.Control<GUIEdit>(L"player");
    Widget* bakers = demo.Control<GUIList>(L"bakers");
    ASSERT_TRUE(music && sound && mute && name && bakers);
    name->SetText(L"");

    // Tab goes through the keyed controls in the file's order and back to the dialog.
    for (Widget* next : {music, sound, mute, static_cast<Widget*>(name), bakers, dialog, music}) {
        demo.Press(platform::kVkTab, L'\t');
        EXPECT_EQ(manager.mFocusWidget, next);
    }
    demo.Post(platform::kMsgKeyDown, platform::kVkShift);
    for (Widget* previous : {dialog, bakers, static_cast<Widget*>(name)}) {
        demo.Press(platform::kVkTab, L'\t');
        EXPECT_EQ(manager.mFocusWidget, previous);
    }
    demo.Post(platform::kMsgKeyUp, platform::kVkShift);

    // Typed characters and a paste (Ctrl+V arrives as character 22) reach the field;
    // the Tab characters that came with the key presses were not taken as text.
    for (wchar_t c : std::wstring(L"Ann"))
        demo.Post(platform::kMsgChar, c);
    demo.app.CopyToClipboard("Lee\r\nnot this");
    demo.Post(platform::kMsgKeyDown, platform::kVkControl);
    demo.Press('V', 22);
    demo.Post(platform::kMsgKeyUp, platform::kVkControl);
    EXPECT_EQ(name->mString, L"AnnLee");

    // Escape while the field has the keyboard is the field's key: the dialog's
    // binding acts only once the focus is back on the dialog.
    demo.Press(platform::kVkEscape);
    EXPECT_TRUE(demo.Shown(L"OptionsDialog"));
    demo.Press(platform::kVkTab, L'\t');
    demo.Press(platform::kVkTab, L'\t');
    ASSERT_EQ(manager.mFocusWidget, dialog);
    demo.Press(platform::kVkEscape);
    EXPECT_FALSE(demo.Shown(L"OptionsDialog"));
}

TEST(DemoOptions, ReplayPlaysTheLoadingAnimationOverTheMenuThenATransitionBackOntoIt)
{
    Demo demo;
    ASSERT_TRUE(demo.app.mInitialized);
    ASSERT_NO_FATAL_FAILURE(demo.PastTheGreeting());
    AScene* scene = demo.app.GetDemoScene();
    LoadingAnimation* loading = demo.app.GetLoadingAnimation();
    ASSERT_NE(loading, nullptr) << "made and loaded on the loading thread";
    ASSERT_TRUE(loading->IsLoaded());
    WidgetManager& manager = *demo.app.mWidgetManager;
    const std::vector<uint32_t> menu = demo.Frame();

    demo.Click(542 + 80, 668 + 20); // "Replay"
    ASSERT_TRUE(demo.app.IsReplayingLoading());
    EXPECT_TRUE(manager.HasWidget(loading));
    ASSERT_NE(loading->GetSnapshot(), nullptr) << "the menu was captured";
    demo.Click(542 + 80, 668 + 20); // a second press while it plays does nothing
    demo.Step(150);
    EXPECT_TRUE(loading->IsActive());
    Demo::Save(demo.Frame(), "demo_loading.tga");

    // Told to finish, it fades out and a transition takes over the picture.
    int updates = 0, transitionUpdates = 0;
    while (demo.app.IsReplayingLoading() && updates < 3000) {
        demo.Step();
        ++updates;
        if (loading->GetTransition() && ++transitionUpdates == 20)
            Demo::Save(demo.Frame(), "demo_transition.tga");
    }
    EXPECT_GT(transitionUpdates, 20);
    EXPECT_FALSE(demo.app.IsReplayingLoading());
    EXPECT_FALSE(manager.HasWidget(loading));
    EXPECT_TRUE(loading->IsIdle());
    EXPECT_TRUE(manager.HasWidget(scene));
    EXPECT_EQ(demo.app.GetActiveScreen(), scene);

    // Back on the menu: the frame is the menu's again (the moving parts aside).
    const std::vector<uint32_t> after = demo.Frame();
    int same = 0;
    for (size_t i = 0; i < menu.size(); ++i)
        same += (menu[i] & 0xFFFFFF) == (after[i] & 0xFFFFFF);
    EXPECT_GT(same, static_cast<int>(menu.size() * 9 / 10));
    // And it can play again.
    demo.Click(542 + 80, 668 + 20);
    EXPECT_TRUE(demo.app.IsReplayingLoading());
}

} // namespace
} // namespace Brio
