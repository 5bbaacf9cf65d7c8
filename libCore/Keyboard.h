#pragma once
// Key bindings read from a "Keyboard" element and carried out for their owner:
// queue a command and click a named control, move the pointer to the previous or
// next control, or press the control under the pointer. Depends on framework/widgets.

#include "libCore/KeyBinding.h"

#include "framework/graphics/Point.h"

#include <functional>
#include <vector>

class TiXmlElement;

namespace Brio {

class Widget;

class Keyboard
{
public:
    virtual ~Keyboard() = default;

    // Appends the "Key" bindings; a key with neither a character nor a code is
    // dropped. False for a null element.
    bool Load(const TiXmlElement* element);
    void AddBinding(const KeyBinding& binding) { mBindings.push_back(binding); }

    virtual bool Execute(const KeyBinding* binding);
    // Only characters 1 to 127 can match: the character arrives signed.
    virtual bool OnKeyChar(signed char ch);
    virtual bool OnKeyCode(int keyCode);
    virtual Widget* GetNextTarget(IntPoint& /*origin*/) { return nullptr; }
    virtual Widget* GetPrevTarget(IntPoint& /*origin*/) { return nullptr; }
    // kind: 0 nothing, 1 release, 2 press; x, y in the widget's coordinates.
    virtual Widget* GetPressTarget(int& x, int& y, int& kind) = 0;
    // The widget of the owner's control of that name, or null. (The control record
    // lives above this library, so the owner hands over its widget.)
    virtual Widget* FindBoundControl(const std::wstring& name) = 0;

    // Moves the pointer onto the widget's centre through sWarpPointer.
    static void MovePointerOnto(const Widget& widget, const IntPoint& origin);
    // Where pointer moves go: the game sets it at start-up (through its main window,
    // else into its widget manager); unset, nothing moves.
    static std::function<void(int, int)> sWarpPointer;

    std::vector<KeyBinding> mBindings;
};

} // namespace Brio
