// Input as the window's queue delivers it: desktop events pushed into the windowing
// library come out as the window-message records the game reads.
#include "platform/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

struct WindowQueue : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(VideoInit());
        window = Window::Create(Window::Options{});
        ASSERT_NE(window, nullptr);
        Drain();
    }
    void TearDown() override
    {
        window.reset();
        VideoQuit();
    }
    std::vector<WindowMessage> Drain()
    {
        std::vector<WindowMessage> out;
        WindowMessage m;
        while (PeekWindowMessage(&m))
            if (m.window == window->Id() && m.message != kMsgPaint && m.message != kMsgTimer)
                out.push_back(m);
        return out;
    }
    void Key(SDL_Keycode sym, uint16_t mod, bool down = true)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window->Id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void Button(uint8_t button, uint8_t clicks)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = window->Id();
        e.button.button = button;
        e.button.state = SDL_PRESSED;
        e.button.clicks = clicks;
        e.button.x = 7;
        e.button.y = 9;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window;
};

TEST_F(WindowQueue, EveryKeyTheDataBindsArrivesAsItsVirtualKey)
{
    std::vector<std::pair<SDL_Keycode, uint32_t>> keys = { { SDLK_BACKSPACE, 8 }, { SDLK_TAB, 9 },
        { SDLK_RETURN, 13 }, { SDLK_LSHIFT, 16 }, { SDLK_RCTRL, 17 }, { SDLK_ESCAPE, 27 }, { SDLK_END, 35 },
        { SDLK_HOME, 36 }, { SDLK_LEFT, 37 }, { SDLK_UP, 38 }, { SDLK_RIGHT, 39 }, { SDLK_DOWN, 40 },
        { SDLK_DELETE, 46 } };
    for (int letter = 0; letter < 26; ++letter)
        keys.emplace_back(SDLK_a + letter, 65 + letter);
    for (const auto& [sym, vk] : keys) {
        Key(sym, KMOD_NONE);
        Key(sym, KMOD_NONE, false);
        const std::vector<WindowMessage> got = Drain();
        ASSERT_GE(got.size(), 2u) << vk;
        EXPECT_EQ(got.front().message, kMsgKeyDown) << vk;
        EXPECT_EQ(got.front().wParam, vk);
        EXPECT_EQ(got.back().message, kMsgKeyUp) << vk;
        EXPECT_EQ(got.back().wParam, vk);
    }
}

TEST_F(WindowQueue, CtrlWithTheClipboardLettersTypesTheirControlCharacters)
{
    for (const auto& [sym, ch] : std::vector<std::pair<SDL_Keycode, uintptr_t>> {
             { SDLK_c, 3 }, { SDLK_x, 24 }, { SDLK_v, 22 }, { SDLK_z, 26 } }) {
        Key(sym, KMOD_LCTRL);
        const std::vector<WindowMessage> got = Drain();
        ASSERT_EQ(got.size(), 2u) << ch;
        EXPECT_EQ(got[0].message, kMsgKeyDown);
        EXPECT_EQ(got[1].message, kMsgChar);
        EXPECT_EQ(got[1].wParam, ch);
    }
    // Without Ctrl the letter comes from text input only; other Ctrl letters type nothing.
    Key(SDLK_c, KMOD_NONE);
    Key(SDLK_a, KMOD_RCTRL);
    for (const WindowMessage& m : Drain())
        EXPECT_NE(m.message, kMsgChar);
}

TEST_F(WindowQueue, AWindowsCloseIsOneCloseAndAQuitOnItsOwnEndsTheSession)
{
    auto all = [] {
        std::vector<uint32_t> ids;
        WindowMessage m;
        while (PeekWindowMessage(&m))
            if (m.message != kMsgPaint && m.message != kMsgTimer)
                ids.push_back(m.message);
        return ids;
    };
    // The close of the last window, as the library reports it where it also ends the
    // session: the close is the game's to answer, the quit that follows it is dropped.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = window->Id();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&close);
    SDL_PushEvent(&quit);
    EXPECT_EQ(all(), std::vector<uint32_t>{kMsgClose});
    SDL_PushEvent(&quit);
    EXPECT_EQ(all(), std::vector<uint32_t>{kMsgEndSession});
}

TEST_F(WindowQueue, PressesKeepTheirButtonAndDoubleClicks)
{
    struct Case
    {
        uint8_t button, clicks;
        uint32_t message;
    };
    for (const Case& c : { Case { SDL_BUTTON_LEFT, 1, kMsgLButtonDown }, Case { SDL_BUTTON_LEFT, 2, kMsgLButtonDblClk },
             Case { SDL_BUTTON_LEFT, 3, kMsgLButtonDown }, Case { SDL_BUTTON_RIGHT, 1, kMsgRButtonDown },
             Case { SDL_BUTTON_RIGHT, 2, kMsgRButtonDblClk }, Case { SDL_BUTTON_MIDDLE, 1, kMsgMButtonDown },
             Case { SDL_BUTTON_MIDDLE, 2, kMsgMButtonDown } }) {
        Button(c.button, c.clicks);
        const std::vector<WindowMessage> got = Drain();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, c.message) << int(c.button) << " " << int(c.clicks);
        EXPECT_EQ(PointX(got[0].lParam), 7);
        EXPECT_EQ(PointY(got[0].lParam), 9);
    }
}

TEST_F(WindowQueue, AWarpStaysOnTheClientArea)
{
    window->WarpPointer(5000, -20);
    const std::vector<WindowMessage> got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, kMsgMouseMove);
    EXPECT_EQ(PointX(got[0].lParam), 1023);
    EXPECT_EQ(PointY(got[0].lParam), 0);
}

TEST(Clipboard, HoldsAnyCharacterHeadlessWithOrWithoutVideo)
{
    const std::string text = "P\xC3\xA2te \xD0\xB6 \xF0\x9F\x8D\xB0\r\nline two";
    ASSERT_TRUE(SetClipboardText(text));
    EXPECT_EQ(GetClipboardText(), text);
    ASSERT_TRUE(VideoInit());
    EXPECT_EQ(GetClipboardText(), text);
    ASSERT_TRUE(SetClipboardText(""));
    EXPECT_EQ(GetClipboardText(), "");
    VideoQuit();
}

TEST(SystemCaret, IsAbsentAndNoMachineIsATablet)
{
    EXPECT_FALSE(IsTabletPC());
    EXPECT_FALSE(CreateSystemCaret(0, 0));
    EXPECT_FALSE(SetSystemCaretPos(10, 10));
    EXPECT_FALSE(ShowSystemCaret());
    EXPECT_FALSE(HideSystemCaret());
    EXPECT_FALSE(DestroySystemCaret());
}

// The frame fitted into the window and centred, as the display shows it, and the client
// area the game asked for: window pixels come back as the client's points.
TEST(WindowFrame, WindowPointsMapThroughTheFrameIntoTheAskedForClient)
{
    struct Case
    {
        WindowRect frame;
        int clientWidth, clientHeight;
        int x, y, wantX, wantY;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, 1024, 768, 300, 200, 300, 200},       // the usual size: as it is
        {{0, 32, 1280, 960}, 1024, 768, 640, 512, 512, 384},      // 1280x1024: the middle stays the middle
        {{0, 32, 1280, 960}, 1024, 768, 1279, 991, 1023, 767},    // the frame's last pixel
        {{0, 32, 1280, 960}, 1024, 768, 10, 31, 8, -1},           // the black band above: outside
        {{128, 0, 1024, 768}, 1024, 768, 127, 100, -1, 100},      // a wide window's band on the left
        {{0, 0, 800, 600}, 800, 600, 799, 599, 799, 599},         // a scaled client of its own size
        {{}, 1024, 768, 55, 66, 55, 66},                          // no frame known yet
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        MapWindowPointToClient(x, y, c.frame, c.clientWidth, c.clientHeight);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y << " in " << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y << " in " << c.frame.width << "x" << c.frame.height;
        if (c.wantX >= 0 && c.wantY >= 0) {
            // And back: the window pixel under the client point maps to it again.
            MapClientPointToWindow(x, y, c.frame, c.clientWidth, c.clientHeight);
            MapWindowPointToClient(x, y, c.frame, c.clientWidth, c.clientHeight);
            EXPECT_EQ(x, c.wantX);
            EXPECT_EQ(y, c.wantY);
        }
    }
}

// A window the desktop made larger than asked (no window manager to keep the size):
// its mouse events reach the queue as points of the client area the game asked for.
TEST_F(WindowQueue, AWindowLargerThanAskedReadsItsMouseThroughTheFrame)
{
    SDL_SetWindowSize(static_cast<SDL_Window*>(window->Native()), 1280, 1024);
    EXPECT_EQ(window->ClientWidth(), 1024);
    window->SetFrameInWindow(WindowRect{0, 32, 1280, 960});
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window->Id();
    e.motion.x = 1200;
    e.motion.y = 900;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = window->Id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = 640;
    e.button.y = 512;
    SDL_PushEvent(&e);
    const std::vector<WindowMessage> got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, kMsgMouseMove);
    EXPECT_EQ(PointX(got[0].lParam), 960);
    EXPECT_EQ(PointY(got[0].lParam), 694);
    EXPECT_EQ(got[1].message, kMsgLButtonDown);
    EXPECT_EQ(PointX(got[1].lParam), 512);
    EXPECT_EQ(PointY(got[1].lParam), 384);
    int x = 0, y = 0;
    LastMousePosition(&x, &y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
}

} // namespace
} // namespace platform
