#pragma once
// What a button tells the object that listens to it.

namespace Brio {

class ButtonListener
{
public:
    virtual ~ButtonListener() = default;
    virtual void ButtonPress(int id, int clickCount) { (void)clickCount; ButtonPress(id); }
    virtual void ButtonPress(int /*id*/) {}
    virtual void ButtonDepress(int /*id*/) {}
    virtual void ButtonDownTick(int /*id*/) {}
    virtual void ButtonMouseEnter(int /*id*/) {}
    virtual void ButtonMouseLeave(int /*id*/) {}
    virtual void ButtonMouseMove(int /*id*/, int /*x*/, int /*y*/) {}
};

class DialogListener
{
public:
    virtual ~DialogListener() = default;
    virtual void DialogButtonPress(int dialogId, int buttonId) = 0;
    virtual void DialogButtonDepress(int dialogId, int buttonId) = 0;
};

} // namespace Brio
