// An edit field typed into from the desktop: events pushed into the windowing
// library travel the window's queue and the application's dispatch to the field, and
// copy and paste use the platform's clipboard.
#include "framework/app/BrioAppBase.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

namespace Brio {
namespace {

class KeyApp : public BrioAppBase
{
public:
    KeyApp() { mMainThreadId = std::this_thread::get_id(); }
};

struct DesktopTyping : ::testing::Test
{
    void SetUp() override
    {
        window = platform::Window::Create(platform::Window::Options {});
        ASSERT_NE(window, nullptr);
        edit.Resize(10, 10, 300, 24);
        app.mWidgetManager->AddWidget(&edit);
        app.mWidgetManager->SetFocus(&edit);
    }
    void TearDown() override
    {
        app.mWidgetManager->RemoveWidget(&edit);
        window.reset();
    }
    void Key(SDL_Keycode sym, uint16_t mod)
    {
        for (uint32_t type : { SDL_KEYDOWN, SDL_KEYUP }) {
            SDL_Event e {};
            e.type = type;
            e.key.windowID = window->Id();
            e.key.keysym.sym = sym;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
    }
    void Hold(SDL_Keycode sym, bool down)
    {
        SDL_Event e {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window->Id();
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    void Text(const char* utf8)
    {
        SDL_Event e {};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window->Id();
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
    void Deliver()
    {
        platform::WindowMessage m;
        while (platform::PeekWindowMessage(&m))
            app.WindowProc(m);
        while (app.ProcessDeferredMessages(true)) {
        }
    }

    KeyApp app;
    std::unique_ptr<platform::Window> window;
    EditWidget edit { 1, nullptr };
};

TEST_F(DesktopTyping, TypingSelectingCopyPasteAndUndoReachTheField)
{
    Text("bake");
    Hold(SDLK_LSHIFT, true);
    Key(SDLK_HOME, KMOD_LSHIFT);
    Hold(SDLK_LSHIFT, false);
    Hold(SDLK_LCTRL, true);
    Key(SDLK_c, KMOD_LCTRL);
    Hold(SDLK_LCTRL, false);
    Deliver();
    EXPECT_EQ(edit.mString, L"bake");
    EXPECT_EQ(edit.mHiliteAnchor, 4);
    EXPECT_EQ(platform::GetClipboardText(), "bake");

    Key(SDLK_END, KMOD_NONE);
    Hold(SDLK_LCTRL, true);
    Key(SDLK_v, KMOD_LCTRL);
    Deliver();
    EXPECT_EQ(edit.mString, L"bakebake");
    Key(SDLK_z, KMOD_LCTRL);
    Deliver();
    EXPECT_EQ(edit.mString, L"bake");

    // Text from elsewhere on the desktop keeps its letters.
    platform::SetClipboardText(" \xD0\xBF\xD0\xB8\xD1\x80\xD0\xBE\xD0\xB3");
    Key(SDLK_v, KMOD_LCTRL);
    Hold(SDLK_LCTRL, false);
    Key(SDLK_BACKSPACE, KMOD_NONE);
    Deliver();
    EXPECT_EQ(edit.mString, L"bake \x43f\x438\x440\x43e");
}

} // namespace
} // namespace Brio
