#pragma once
// A place-holder control: it reserves a rectangle in a dialog and has no look and no
// behaviour of its own. Depends on framework/widgets.

#include "framework/widgets/Widget.h"

class TiXmlElement;

namespace Brio {

class GUIWrapperPlace : public Widget
{
public:
    // Reads nothing.
    virtual bool Load(const TiXmlElement*) { return true; }
    virtual void CopyFrom(const GUIWrapperPlace& other)
    {
        if (&other != this)
            Widget::operator=(other);
    }

    void Draw(Graphics*) override { }
    void MouseMove(int, int) override { }
    void MouseDown(int, int, int, int) override { }
    void MouseUp(int, int, int, int) override { }
};

} // namespace Brio
