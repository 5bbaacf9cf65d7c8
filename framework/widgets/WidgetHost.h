#pragma once
// What widgets ask of the application that runs them: the widget layer sits below
// the application base and reaches it only through this interface.

namespace Brio {

class Dialog;

class WidgetHost
{
public:
    virtual ~WidgetHost() = default;
    // One turn of the main loop; false once the application is shutting down.
    virtual bool StepApplication(bool* updated) = 0;
    // Closes the application's dialog of that id; false when there is none.
    virtual bool KillDialog(int id) = 0;
    // The application's dialog of that id; null when there is none or the host keeps
    // no dialogs.
    virtual Dialog* GetDialog(int /*id*/) { return nullptr; }
    // 0 the pointer, 1 the hand, 2 dragging.
    virtual void SetCursor(int cursor) = 0;
};

} // namespace Brio
