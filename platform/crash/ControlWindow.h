#pragma once
// Plain windows of native controls (text fields and buttons at fixed places) for the
// crash report program. They stand apart from the game's own widgets and display, so
// they still work when it is those that broke. One thread runs them.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct ControlFont
{
    std::string face;
    int points = 8;
    int weight = 400;
};

class ControlWindow
{
public:
    // True when a display can be opened; the first call connects to it.
    static bool Available();

    // A window whose client area is width x height at (x, y) on the screen.
    ControlWindow(const std::string& title, int x, int y, int width, int height);
    ~ControlWindow();
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // Controls are numbered in the order they are added.
    int AddText(int x, int y, int width, int height, const std::string& text, bool readOnly, bool border,
        bool verticalScroll, const ControlFont& font);
    int AddButton(int x, int y, int width, int height, const std::string& label, bool enabled,
        const ControlFont& font, std::function<void()> onPress);
    void SetText(int control, const std::string& text);
    // At most maxBytes of a text field's text.
    std::string GetText(int control, size_t maxBytes) const;
    void Focus(int control);
    // Calls back every period while the window exists.
    void AddTimer(unsigned periodMs, std::function<void()> onTick);
    void OnClose(std::function<void()> onClose);
    void Show();
    void Hide();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Works the windows' events until done() says so.
void RunControlLoop(const std::function<bool()>& done);

// A message box with "Retry" and "Cancel"; true for retry.
bool AskRetryCancel(const std::string& title, const std::string& text);

} // namespace platform
