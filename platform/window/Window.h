#pragma once
// The main window and the message queue. Events of the windowing system are turned
// into window-message records (see WindowMessage.h) and queued in arrival order; the
// game fetches them one at a time on the main thread. Texts cross this edge as UTF-8.

#include "platform/window/WindowMessage.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct WindowRect
{
    int x = 0, y = 0, width = 0, height = 0;
};

// Starts the video and event system; false (with the reason) when there is no usable
// display. Safe to call more than once.
bool VideoInit(std::string* error = nullptr);
// Whether anyone could see a window: false on the dummy or offscreen video drivers
// and without a display to connect to.
bool HasDisplay();
void VideoQuit();

class Window
{
public:
    struct Options
    {
        std::string title; // UTF-8
        int x = 0, y = 0, width = 1024, height = 768;
        bool fullScreen = false;
        bool visible = false;
    };

    static std::unique_ptr<Window> Create(const Options& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowId Id() const { return m_id; }
    void SetTitle(const std::string& utf8Title);
    void Show();
    void Hide();
    void Minimize();
    void Restore();
    void Raise();
    bool IsMinimized() const;
    bool IsVisible() const;
    bool IsActive() const; // has the keyboard focus of the desktop
    void Move(int x, int y);
    void Resize(int width, int height);
    WindowRect Bounds() const;       // outer position and client size
    bool SetFullScreen(bool fullScreen);
    void CaptureMouse(bool capture);
    bool MouseInside() const;         // the pointer lies in the client area
    void ShowSystemCursor(bool show);
    // Puts the pointer at a point of the client area (clamped to it); the window then
    // sees an ordinary mouse move (headless, that move is posted to its queue directly).
    void WarpPointer(int clientX, int clientY);
    // Where the display shows the frame in the window, in the window's real pixels. The
    // window may be larger than the game asked for (no window manager to refuse a size,
    // a full screen left): mouse points are then mapped through this rectangle into the
    // client area the game asked for (Create, Resize, SetFullScreen), so a click lands
    // on what is drawn under it. An empty rectangle maps nothing.
    void SetFrameInWindow(const WindowRect& frame);
    // The client size the game asked for, which its mouse points are read in.
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }

    // The native handle of the windowing library, for the display layer only.
    void* Native() const { return m_native; }

private:
    Window() = default;
    void SetClientSize(int width, int height);
    void* m_native = nullptr;
    WindowId m_id = 0;
    int m_clientWidth = 0, m_clientHeight = 0;
};

// A point of the window's real pixels as a point of a client area of clientWidth x
// clientHeight that the frame rectangle shows whole (outside the frame the point lies
// outside the client area). An empty frame or client leaves the point as it is.
void MapWindowPointToClient(int& x, int& y, const WindowRect& frame, int clientWidth, int clientHeight);
// The inverse: a client point as the window's real pixel under it.
void MapClientPointToWindow(int& x, int& y, const WindowRect& frame, int clientWidth, int clientHeight);

// An id for a window that exists only to receive messages (the invisible window).
WindowId CreateMessageWindow();

// Fetches the next message of any window, gathering new events first. False when
// the queue is empty.
bool PeekWindowMessage(WindowMessage* message);
// After a call that read the window system's connection outside Xlib (a GL present):
// it may have read events that the next PeekWindowMessage must take in.
void NoteWindowSystemRoundTrip();
void PostWindowMessage(const WindowMessage& message);
// Repeats kMsgTimer (wParam = timer id) to the window every period; a new period
// for the same id restarts it.
void SetWindowTimer(WindowId window, uint32_t timerId, uint32_t periodMs);
void KillWindowTimer(WindowId window, uint32_t timerId);

// Last pointer position in client coordinates of the window it was over; any thread
// may read it (the cursor thread does).
void LastMousePosition(int* x, int* y);

WindowRect DesktopWorkArea();
WindowRect DesktopBounds();

// What the desktop says of its screen saver. The default provider asks the windowing
// system, which reports no time-out here, so the idle pause never starts unless a
// provider (a test, a desktop that offers the setting) says otherwise.
struct ScreenSaverState
{
    bool active = false;     // screen saving is switched on
    int timeoutSeconds = 0;  // idle time before it starts
    bool running = false;    // a screen saver is showing now
};
using ScreenSaverProvider = ScreenSaverState (*)();
ScreenSaverState QueryScreenSaver();
void SetScreenSaverProvider(ScreenSaverProvider provider);
// Lets the desktop blank the screen while the game runs, or keeps it awake.
void AllowScreenSaver(bool allow);

// Plain text on the desktop's clipboard, as UTF-8, any character kept. Get returns ""
// when there is none. Without a display the clipboard is held in memory.
bool SetClipboardText(const std::string& utf8);
std::string GetClipboardText();

// The system caret a pen tablet's handwriting panel follows. No desktop here offers
// such a panel: the calls do nothing and report false.
bool CreateSystemCaret(int width, int height);
bool SetSystemCaretPos(int x, int y);
bool ShowSystemCaret();
bool HideSystemCaret();
bool DestroySystemCaret();
// Whether the machine is a pen tablet with a handwriting panel: never here.
bool IsTabletPC();

enum class MessageBoxKind { Information, Warning, Error };
// A modal message box; without a display the text goes to the debug output instead.
void ShowMessageBox(const std::string& utf8Title, const std::string& utf8Text, MessageBoxKind kind, Window* owner = nullptr);
// A message box with the given buttons; returns the index of the one pressed. Without
// a display the text is logged and the default button is the answer.
int AskMessageBox(const std::string& utf8Title, const std::string& utf8Text, MessageBoxKind kind,
    const std::vector<std::string>& buttons, int defaultButton, Window* owner = nullptr);

} // namespace platform
