#include "platform/window/Window.h"

#include "platform/system/DebugOutput.h"
#include "platform/time/Time.h"
#include "platform/window/Keys.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// The X connection of the windows (null elsewhere), for PumpDue.
void* g_xDisplay = nullptr;
std::atomic<bool> g_roundTripSincePump{true};
uint32_t g_lastPump = 0;
uint32_t g_lastWindowEvent = 0; // when a pump last brought a window's event

// The library reads the X connection at every pump, and a read with nothing waiting
// fails. So it pumps when the connection has input or Xlib holds events already (an
// Xlib round trip, as the library's software update makes, moves what it read into that
// queue; the game's own shared-memory present is on a connection of its own),
// after a call that read the connection outside Xlib (GL's present: what it read waits
// in the connection's own queue), every 50 ms for half a second after a window's event
// (the library settles some late: a focus change takes 200 ms), and otherwise once a
// second for its timed chores.
bool PumpDue()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!g_xDisplay)
        return true;
    const uint32_t now = SDL_GetTicks();
    const uint32_t since = now - g_lastPump;
    if (g_roundTripSincePump.exchange(false) || since >= 1000 || (now - g_lastWindowEvent < 500 && since >= 50))
        return true;
    auto* display = static_cast<Display*>(g_xDisplay);
    if (XEventsQueued(display, QueuedAlready) > 0)
        return true;
    pollfd input{ConnectionNumber(display), POLLIN, 0};
    return poll(&input, 1, 0) > 0;
#else
    return true;
#endif
}

struct Timer
{
    WindowId window;
    uint32_t id;
    uint32_t period;
    uint32_t due;
};

struct Queue
{
    std::mutex lock;
    std::deque<WindowMessage> messages;
    std::vector<Timer> timers;
    WindowId nextMessageWindow = 0x40000000;
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}

// Each window's frame rectangle and asked-for client size, by the library's window id.
struct FrameMap
{
    WindowRect frame;
    int clientWidth = 0, clientHeight = 0;
};
std::mutex g_frameLock;
std::unordered_map<uint32_t, FrameMap> g_frames;

void ToClient(uint32_t windowId, int& x, int& y)
{
    std::lock_guard<std::mutex> guard(g_frameLock);
    auto it = g_frames.find(windowId);
    if (it != g_frames.end())
        MapWindowPointToClient(x, y, it->second.frame, it->second.clientWidth, it->second.clientHeight);
}

// Division rounding down, so a point left of or above the frame stays outside the client.
int FloorDiv(int64_t a, int64_t b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

std::atomic<int> g_mouseX{0};
std::atomic<int> g_mouseY{0};
int g_videoUsers = 0;
std::mutex g_videoLock;
bool g_lastWasClose = false; // the last event polled was a window's close (main thread)

// The library turns SIGINT and SIGTERM into a quit, which ends the session; a closed
// terminal or dropped session (SIGHUP) and SIGQUIT end it the same way, so the game
// saves on every ending signal. The handler only marks it; the next poll posts it.
volatile std::sig_atomic_t g_endSignal = 0;

void OnEndSignal(int) { g_endSignal = 1; }

void CatchEndSignals()
{
    for (int sig : {SIGHUP, SIGQUIT}) {
        struct sigaction old{};
        // A signal the program was started to ignore ("nohup") stays ignored.
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action{};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

void Push(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    q.messages.push_back(WindowMessage{window, message, wParam, lParam});
}

uintptr_t MouseKeys(uint32_t buttons)
{
    SDL_Keymod mod = SDL_GetModState();
    uintptr_t keys = 0;
    if (buttons & SDL_BUTTON_LMASK)
        keys |= kMkLButton;
    if (buttons & SDL_BUTTON_RMASK)
        keys |= kMkRButton;
    if (buttons & SDL_BUTTON_MMASK)
        keys |= kMkMButton;
    if (mod & KMOD_SHIFT)
        keys |= kMkShift;
    if (mod & KMOD_CTRL)
        keys |= kMkControl;
    return keys;
}

// Key-down lParam: repeat count 1 in the low word, bit 29 when Alt is held, bit 30
// for an auto-repeat, bit 31 for key up.
intptr_t KeyBits(bool alt, bool repeat, bool up)
{
    uint32_t bits = 1;
    if (alt)
        bits |= 1u << 29;
    if (repeat || up)
        bits |= 1u << 30;
    if (up)
        bits |= 1u << 31;
    return static_cast<intptr_t>(bits);
}

void Translate(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        // Closing a window is reported by the window itself; this one comes from the
        // session ending or a termination signal.
        Push(0, kMsgEndSession, 1, 0);
        break;
    case SDL_WINDOWEVENT: {
        WindowId w = e.window.windowID;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Push(w, kMsgClose, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Push(w, kMsgActivateApp, 1, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Push(w, kMsgActivateApp, 0, 0); break;
        case SDL_WINDOWEVENT_MINIMIZED: Push(w, kMsgSize, kSizeMinimized, 0); break;
        case SDL_WINDOWEVENT_MAXIMIZED: Push(w, kMsgSize, kSizeMaximized, 0); break;
        case SDL_WINDOWEVENT_RESTORED: Push(w, kMsgSize, kSizeRestored, 0); break;
        case SDL_WINDOWEVENT_MOVED: Push(w, kMsgMove, 0, PackPoint(e.window.data1, e.window.data2)); break;
        case SDL_WINDOWEVENT_EXPOSED: Push(w, kMsgPaint, 0, 0); break;
        case SDL_WINDOWEVENT_LEAVE: break; // the game tracks leaving on its timer
        default: break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        uint32_t vk = VirtualKeyFromSdl(e.key.keysym.sym);
        if (!vk)
            break;
        // Alt combinations (and Alt itself) arrive as system keys, as the game expects.
        bool system = alt || vk == kVkMenu;
        uint32_t msg = down ? (system ? kMsgSysKeyDown : kMsgKeyDown) : (system ? kMsgSysKeyUp : kMsgKeyUp);
        Push(e.key.windowID, msg, vk, KeyBits(alt, e.key.repeat != 0, !down));
        // Control characters that text input does not report.
        if (down && !alt && (vk == kVkReturn || vk == kVkBack || vk == kVkTab || vk == kVkEscape))
            Push(e.key.windowID, kMsgChar, vk, KeyBits(false, e.key.repeat != 0, false));
        // Ctrl with C, X, V or Z types the control character of that letter, as the
        // edit fields expect; the desktop's text input reports none for these.
        if (down && !alt && (e.key.keysym.mod & KMOD_CTRL) && (vk == 'C' || vk == 'X' || vk == 'V' || vk == 'Z'))
            Push(e.key.windowID, kMsgChar, vk - 'A' + 1, KeyBits(false, e.key.repeat != 0, false));
        if (down && alt && vk >= 'A' && vk <= 'Z')
            Push(e.key.windowID, kMsgSysChar, vk - 'A' + 'a', KeyBits(true, false, false));
        if (down && alt && vk == kVkReturn)
            Push(e.key.windowID, kMsgSysChar, kVkReturn, KeyBits(true, false, false));
        break;
    }
    case SDL_TEXTINPUT: {
        // UTF-8 to code points, one character message each.
        const unsigned char* s = reinterpret_cast<const unsigned char*>(e.text.text);
        while (*s) {
            uint32_t c = *s;
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
            ++s;
            for (int k = 0; k < extra && (*s & 0xC0) == 0x80; ++k, ++s)
                c = (c << 6) | (*s & 0x3F);
            Push(e.text.windowID, kMsgChar, c, 1);
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        int x = e.motion.x, y = e.motion.y;
        ToClient(e.motion.windowID, x, y);
        g_mouseX = x;
        g_mouseY = y;
        Push(e.motion.windowID, kMsgMouseMove, MouseKeys(e.motion.state), PackPoint(x, y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        bool dbl = down && e.button.clicks >= 2 && (e.button.clicks % 2) == 0;
        uint32_t msg = 0;
        if (e.button.button == SDL_BUTTON_LEFT)
            msg = down ? (dbl ? kMsgLButtonDblClk : kMsgLButtonDown) : kMsgLButtonUp;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            msg = down ? (dbl ? kMsgRButtonDblClk : kMsgRButtonDown) : kMsgRButtonUp;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            // Every middle press is a press of its own (click count 3): the game has no
            // middle double-click, so a quick second press must not be lost as one.
            msg = down ? kMsgMButtonDown : kMsgMButtonUp;
        if (!msg)
            break;
        int x = e.button.x, y = e.button.y;
        ToClient(e.button.windowID, x, y);
        g_mouseX = x;
        g_mouseY = y;
        Push(e.button.windowID, msg, MouseKeys(SDL_GetMouseState(nullptr, nullptr)), PackPoint(x, y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        uint32_t high = static_cast<uint16_t>(static_cast<int16_t>(steps * 120));
        Push(e.wheel.windowID, kMsgMouseWheel, (high << 16) | MouseKeys(SDL_GetMouseState(nullptr, nullptr)),
            PackPoint(g_mouseX, g_mouseY));
        break;
    }
    default:
        break;
    }
}

void FireTimers()
{
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    uint32_t now = GetTickCount();
    for (Timer& t : q.timers) {
        if (static_cast<int32_t>(now - t.due) >= 0) {
            q.messages.push_back(WindowMessage{t.window, kMsgTimer, t.id, 0});
            t.due = now + t.period;
        }
    }
}

SDL_Window* Sdl(void* native) { return static_cast<SDL_Window*>(native); }

} // namespace

bool VideoInit(std::string* error)
{
    std::lock_guard<std::mutex> guard(g_videoLock);
    if (g_videoUsers > 0) {
        ++g_videoUsers;
        return true;
    }
    // A window's close is a request the game may answer with a question; the library
    // must not turn the close of its last window into the end of the session.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
    CatchEndSignals();
    ++g_videoUsers;
    return true;
}

bool HasDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0))
        return false;
    return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
}

#if defined(__SANITIZE_ADDRESS__)
#define BRIO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIO_LEAK_CHECKED 1
#endif
#endif

// The leak checker runs after the window system has unloaded its GL driver, when the
// driver's own allocations can no longer be named. In the sanitizer builds the driver
// stays mapped to the end, so the suppressions name it and nothing else.
static void KeepGlDriverForTheLeakCheck()
{
#ifdef BRIO_LEAK_CHECKED
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> kept;
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        if ((path.find("_dri.so") != std::string::npos || path.find("libgallium") != std::string::npos) &&
            kept.insert(path).second)
            dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    }
#endif
}

void VideoQuit()
{
    std::lock_guard<std::mutex> guard(g_videoLock);
    if (g_videoUsers > 0 && --g_videoUsers == 0) {
        KeepGlDriverForTheLeakCheck();
        g_xDisplay = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

std::unique_ptr<Window> Window::Create(const Options& options, std::string* error)
{
    if (!VideoInit(error))
        return nullptr;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = options.x, y = options.y, width = options.width, height = options.height;
    if (options.fullScreen) {
        // Made at the desktop's size, so the window covers the screen even where no
        // window manager is there to enlarge it.
        SDL_Rect desktop;
        if (SDL_GetDisplayBounds(0, &desktop) == 0) {
            x = desktop.x;
            y = desktop.y;
            width = desktop.w;
            height = desktop.h;
        }
    }
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!w) {
        if (error)
            *error = SDL_GetError();
        VideoQuit();
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->m_native = w;
    window->m_id = SDL_GetWindowID(w);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!g_xDisplay && SDL_GetWindowWMInfo(w, &wm) && wm.subsystem == SDL_SYSWM_X11)
        g_xDisplay = wm.info.x11.display;
#endif
    window->SetClientSize(width, height);
    SDL_StartTextInput();
    return window;
}

Window::~Window()
{
    if (m_native) {
        KillWindowTimer(m_id, 0xFFFFFFFFu);
        {
            std::lock_guard<std::mutex> guard(g_frameLock);
            g_frames.erase(m_id);
        }
        SDL_DestroyWindow(Sdl(m_native));
        VideoQuit();
    }
}

void Window::SetTitle(const std::string& utf8Title) { SDL_SetWindowTitle(Sdl(m_native), utf8Title.c_str()); }
void Window::Show() { SDL_ShowWindow(Sdl(m_native)); }
void Window::Hide() { SDL_HideWindow(Sdl(m_native)); }
void Window::Minimize() { SDL_MinimizeWindow(Sdl(m_native)); }
void Window::Restore() { SDL_RestoreWindow(Sdl(m_native)); }
void Window::Raise() { SDL_RaiseWindow(Sdl(m_native)); }
bool Window::IsMinimized() const { return (SDL_GetWindowFlags(Sdl(m_native)) & SDL_WINDOW_MINIMIZED) != 0; }
bool Window::IsVisible() const { return (SDL_GetWindowFlags(Sdl(m_native)) & SDL_WINDOW_SHOWN) != 0; }
bool Window::IsActive() const { return SDL_GetKeyboardFocus() == Sdl(m_native); }
void Window::Move(int x, int y) { SDL_SetWindowPosition(Sdl(m_native), x, y); }
void Window::Resize(int width, int height)
{
    SDL_SetWindowSize(Sdl(m_native), width, height);
    SetClientSize(width, height);
}

void Window::SetClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
    std::lock_guard<std::mutex> guard(g_frameLock);
    FrameMap& map = g_frames[m_id];
    map.clientWidth = width;
    map.clientHeight = height;
}

void Window::SetFrameInWindow(const WindowRect& frame)
{
    std::lock_guard<std::mutex> guard(g_frameLock);
    g_frames[m_id].frame = frame;
}

void MapWindowPointToClient(int& x, int& y, const WindowRect& frame, int clientWidth, int clientHeight)
{
    if (frame.width <= 0 || frame.height <= 0 || clientWidth <= 0 || clientHeight <= 0)
        return;
    x = FloorDiv(int64_t(x - frame.x) * clientWidth, frame.width);
    y = FloorDiv(int64_t(y - frame.y) * clientHeight, frame.height);
}

void MapClientPointToWindow(int& x, int& y, const WindowRect& frame, int clientWidth, int clientHeight)
{
    if (frame.width <= 0 || frame.height <= 0 || clientWidth <= 0 || clientHeight <= 0)
        return;
    // The middle of the client pixel, so that mapping back gives the same point.
    x = frame.x + FloorDiv(int64_t(2 * x + 1) * frame.width, 2 * int64_t(clientWidth));
    y = frame.y + FloorDiv(int64_t(2 * y + 1) * frame.height, 2 * int64_t(clientHeight));
}

WindowRect Window::Bounds() const
{
    WindowRect r;
    SDL_GetWindowPosition(Sdl(m_native), &r.x, &r.y);
    SDL_GetWindowSize(Sdl(m_native), &r.width, &r.height);
    return r;
}

bool Window::SetFullScreen(bool fullScreen)
{
    SDL_Window* w = Sdl(m_native);
    bool isFull = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (isFull == fullScreen)
        return true;
    SDL_Rect desktop;
    if (fullScreen && SDL_GetDisplayBounds(0, &desktop) == 0) {
        SDL_SetWindowPosition(w, desktop.x, desktop.y);
        SDL_SetWindowSize(w, desktop.w, desktop.h);
        SetClientSize(desktop.w, desktop.h);
    }
    return SDL_SetWindowFullscreen(w, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

void Window::CaptureMouse(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

bool Window::MouseInside() const
{
    // Without a display the pointer is only where posted moves put it, and no system
    // pointer ever enters the window: it counts as on the client area, so what is
    // under it stays under it (a pointer moved by the keys included).
    if (!HasDisplay())
        return m_native != nullptr;
    if (SDL_GetMouseFocus() != Sdl(m_native))
        return false;
    int x, y, w, h;
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(Sdl(m_native), &w, &h);
    return x >= 0 && y >= 0 && x < w && y < h;
}

void Window::ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void Window::WarpPointer(int clientX, int clientY)
{
    // The pointer stays on the client area, whose points also fit the 16-bit halves
    // of a message's position.
    int width = m_clientWidth, height = m_clientHeight;
    if (m_native && (width <= 0 || height <= 0))
        SDL_GetWindowSize(Sdl(m_native), &width, &height);
    clientX = std::clamp(clientX, 0, std::max(width - 1, 0));
    clientY = std::clamp(clientY, 0, std::max(height - 1, 0));
    if (HasDisplay() && m_native) {
        int x = clientX, y = clientY;
        {
            std::lock_guard<std::mutex> guard(g_frameLock);
            auto it = g_frames.find(m_id);
            if (it != g_frames.end())
                MapClientPointToWindow(x, y, it->second.frame, it->second.clientWidth, it->second.clientHeight);
        }
        SDL_WarpMouseInWindow(Sdl(m_native), x, y);
        return;
    }
    g_mouseX = clientX;
    g_mouseY = clientY;
    PostWindowMessage(WindowMessage{m_id, kMsgMouseMove, 0, PackPoint(clientX, clientY)});
}

WindowId CreateMessageWindow()
{
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    return q.nextMessageWindow++;
}

bool PeekWindowMessage(WindowMessage* message)
{
    if (g_videoUsers > 0) {
        if (PumpDue()) {
            SDL_PumpEvents();
            g_lastPump = SDL_GetTicks();
        }
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (e.type == SDL_WINDOWEVENT)
                g_lastWindowEvent = g_lastPump;
            // Where the library still ends the session when its last window closes, the
            // quit that follows a window's close is that close, which the game asks about
            // first; a quit on its own (the session ends, a signal) stays a session end.
            const bool quitOfTheClose = e.type == SDL_QUIT && g_lastWasClose;
            g_lastWasClose = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE;
            if (!quitOfTheClose)
                Translate(e);
        }
    }
    if (g_endSignal) {
        g_endSignal = 0;
        Push(0, kMsgEndSession, 1, 0);
    }
    FireTimers();
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    if (q.messages.empty())
        return false;
    *message = q.messages.front();
    q.messages.pop_front();
    return true;
}

void NoteWindowSystemRoundTrip() { g_roundTripSincePump = true; }

void PostWindowMessage(const WindowMessage& message) { Push(message.window, message.message, message.wParam, message.lParam); }

void SetWindowTimer(WindowId window, uint32_t timerId, uint32_t periodMs)
{
    if (periodMs == 0)
        periodMs = 1;
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    uint32_t due = GetTickCount() + periodMs;
    for (Timer& t : q.timers) {
        if (t.window == window && t.id == timerId) {
            t.period = periodMs;
            t.due = due;
            return;
        }
    }
    q.timers.push_back(Timer{window, timerId, periodMs, due});
}

void KillWindowTimer(WindowId window, uint32_t timerId)
{
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    for (auto it = q.timers.begin(); it != q.timers.end();) {
        if (it->window == window && (timerId == 0xFFFFFFFFu || it->id == timerId))
            it = q.timers.erase(it);
        else
            ++it;
    }
}

void LastMousePosition(int* x, int* y)
{
    *x = g_mouseX.load();
    *y = g_mouseY.load();
}

WindowRect DesktopWorkArea()
{
    SDL_Rect r{0, 0, 1024, 768};
    if (g_videoUsers > 0 && SDL_GetDisplayUsableBounds(0, &r) != 0)
        SDL_GetDisplayBounds(0, &r);
    return WindowRect{r.x, r.y, r.w, r.h};
}

WindowRect DesktopBounds()
{
    SDL_Rect r{0, 0, 1024, 768};
    if (g_videoUsers > 0)
        SDL_GetDisplayBounds(0, &r);
    return WindowRect{r.x, r.y, r.w, r.h};
}

namespace {
ScreenSaverState DefaultScreenSaver() { return ScreenSaverState{}; }
std::atomic<ScreenSaverProvider> g_screenSaver{DefaultScreenSaver};
} // namespace

ScreenSaverState QueryScreenSaver() { return g_screenSaver.load()(); }

void SetScreenSaverProvider(ScreenSaverProvider provider) { g_screenSaver = provider ? provider : DefaultScreenSaver; }

void AllowScreenSaver(bool allow)
{
    if (g_videoUsers == 0)
        return;
    if (allow)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

namespace {
// Without a desktop the clipboard lives in this process, so copy and paste still
// work headless and between the program's own fields.
std::mutex g_clipboardLock;
std::string g_clipboard;

bool DesktopClipboard() { return g_videoUsers > 0 && HasDisplay(); }
} // namespace

bool SetClipboardText(const std::string& utf8)
{
    if (DesktopClipboard())
        return SDL_SetClipboardText(utf8.c_str()) == 0;
    std::lock_guard<std::mutex> guard(g_clipboardLock);
    g_clipboard = utf8;
    return true;
}

std::string GetClipboardText()
{
    if (!DesktopClipboard()) {
        std::lock_guard<std::mutex> guard(g_clipboardLock);
        return g_clipboard;
    }
    if (!SDL_HasClipboardText())
        return std::string();
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

namespace {

// A box of the system is shown by the library from a process of its own, which it waits
// for on the calling thread. So that an ending signal is never held by one (and leaves
// no box behind), the box's process is ended when a signal comes while it is up: the
// call returns as if the box were closed, and the signal goes where it would have gone.
constexpr int kBoxSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
struct sigaction g_beforeBox[NSIG];
volatile std::sig_atomic_t g_boxSignal = 0;

void OnSignalUnderBox(int sig, siginfo_t* info, void* context)
{
    g_boxSignal = sig;
    const struct sigaction& before = g_beforeBox[sig];
    if (before.sa_flags & SA_SIGINFO)
        before.sa_sigaction(sig, info, context);
    else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
        before.sa_handler(sig);
}

std::string ExecutableOf(const std::string& process)
{
    char path[4096];
    const ssize_t length = ::readlink((process + "/exe").c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// This process's children that run its own program: a box's process is a copy of it.
std::set<pid_t> OwnCopies()
{
    std::set<pid_t> copies;
    const std::string self = ExecutableOf("/proc/self");
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return copies;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        char state = 0;
        long parent = 0;
        if (close != std::string::npos && std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 &&
            parent == ::getpid() && ExecutableOf(std::string("/proc/") + entry->d_name) == self)
            copies.insert(static_cast<pid_t>(pid));
    }
    ::closedir(proc);
    return copies;
}

// One box at a time: the handlers are swapped for the box's time.
std::mutex g_boxLock;

class SignalEndsBox
{
public:
    SignalEndsBox() : m_oneBox(g_boxLock), m_before(OwnCopies())
    {
        g_boxSignal = 0;
        for (int sig : kBoxSignals) {
            // A signal the program was started to ignore stays ignored.
            if (sigaction(sig, nullptr, &g_beforeBox[sig]) != 0 || g_beforeBox[sig].sa_handler == SIG_IGN)
                continue;
            struct sigaction action{};
            action.sa_sigaction = OnSignalUnderBox;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_SIGINFO | SA_RESTART;
            if (sigaction(sig, &action, nullptr) == 0)
                m_caught.push_back(sig);
        }
        m_watch = std::thread([this] { Watch(); });
    }
    ~SignalEndsBox()
    {
        m_done = true;
        m_watch.join();
        for (int sig : m_caught)
            sigaction(sig, &g_beforeBox[sig], nullptr);
        // Nobody handled it before the box: it ends the process, as it would have.
        const int sig = g_boxSignal;
        g_boxSignal = 0;
        if (sig != 0 && g_beforeBox[sig].sa_handler == SIG_DFL && !(g_beforeBox[sig].sa_flags & SA_SIGINFO))
            std::raise(sig);
    }
    SignalEndsBox(const SignalEndsBox&) = delete;
    SignalEndsBox& operator=(const SignalEndsBox&) = delete;

private:
    void Watch()
    {
        while (!m_done) {
            if (g_boxSignal != 0)
                for (pid_t pid : OwnCopies())
                    if (!m_before.count(pid))
                        ::kill(pid, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::lock_guard<std::mutex> m_oneBox;
    std::set<pid_t> m_before;
    std::vector<int> m_caught;
    std::atomic<bool> m_done{false};
    std::thread m_watch;
};

} // namespace

bool CreateSystemCaret(int /*width*/, int /*height*/) { return false; }
bool SetSystemCaretPos(int /*x*/, int /*y*/) { return false; }
bool ShowSystemCaret() { return false; }
bool HideSystemCaret() { return false; }
bool DestroySystemCaret() { return false; }
bool IsTabletPC() { return false; }

void ShowMessageBox(const std::string& utf8Title, const std::string& utf8Text, MessageBoxKind kind, Window* owner)
{
    Uint32 flags = kind == MessageBoxKind::Error ? SDL_MESSAGEBOX_ERROR
        : kind == MessageBoxKind::Warning        ? SDL_MESSAGEBOX_WARNING
                                                 : SDL_MESSAGEBOX_INFORMATION;
    // The text always reaches the log; a box is shown only where there is a screen.
    DebugOutput(utf8Title + ": " + utf8Text + "\n");
    if (HasDisplay()) {
        SignalEndsBox watch;
        SDL_ShowSimpleMessageBox(flags, utf8Title.c_str(), utf8Text.c_str(), owner ? Sdl(owner->Native()) : nullptr);
    }
}

} // namespace platform

namespace platform {

int AskMessageBox(const std::string& utf8Title, const std::string& utf8Text, MessageBoxKind kind,
    const std::vector<std::string>& buttons, int defaultButton, Window* owner)
{
    DebugOutput(utf8Title + ": " + utf8Text + "\n");
    if (!HasDisplay() || buttons.empty())
        return defaultButton;
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = static_cast<int>(i) == defaultButton ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        data.push_back(SDL_MessageBoxButtonData{flags, static_cast<int>(i), buttons[i].c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = kind == MessageBoxKind::Error ? SDL_MESSAGEBOX_ERROR
        : kind == MessageBoxKind::Warning     ? SDL_MESSAGEBOX_WARNING
                                              : SDL_MESSAGEBOX_INFORMATION;
    box.window = owner ? Sdl(owner->Native()) : nullptr;
    box.title = utf8Title.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    {
        SignalEndsBox watch;
        if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0)
            return defaultButton;
    }
    return pressed;
}

} // namespace platform
