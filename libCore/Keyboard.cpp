#include "libCore/Keyboard.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/Parsers/XmlReaders.h"
#include "platform/window/Window.h"

#include <tinyxml.h>

namespace Brio {

std::function<void(int, int)> Keyboard::sWarpPointer;

bool Keyboard::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    for (const TiXmlElement* key = element->FirstChildElement("Key"); key; key = key->NextSiblingElement("Key")) {
        KeyBinding binding;
        auto child = [key](const char* name) { return key->FirstChildElement(name); };
        ReadXmlIntText(child("ClickCount"), binding.ClickCount);
        ReadXmlIntText(child("BtnNum"), binding.BtnNum);
        ReadXmlCharText(child("KeyChar"), binding.KeyChar, 0);
        ReadXmlIntText(child("KeyCode"), binding.KeyCode);
        ReadXmlIntText(child("Action"), binding.Action);
        ReadXmlWStringText(child("Cmd"), binding.Cmd);
        ReadXmlWStringText(child("Bind"), binding.Bind);
        if (binding.KeyChar == 0 && binding.KeyCode == 0)
            continue;
        mBindings.push_back(std::move(binding));
    }
    return true;
}

bool Keyboard::OnKeyChar(signed char ch)
{
    const wchar_t wide = static_cast<wchar_t>(ch); // sign-extended: 128 and up never match
    for (const KeyBinding& binding : mBindings)
        if (binding.KeyChar != 0 && binding.KeyChar == wide)
            return Execute(&binding);
    return false;
}

bool Keyboard::OnKeyCode(int keyCode)
{
    for (const KeyBinding& binding : mBindings)
        if (binding.KeyCode != 0 && binding.KeyCode == keyCode)
            return Execute(&binding);
    return false;
}

void Keyboard::MovePointerOnto(const Widget& widget, const IntPoint& origin)
{
    const int x = origin.mX + widget.mX + widget.mWidth / 2;
    const int y = origin.mY + widget.mY + widget.mHeight / 2;
    if (sWarpPointer)
        sWarpPointer(x, y);
}

bool Keyboard::Execute(const KeyBinding* binding)
{
    if (!binding)
        return false;
    // The binding may go with its owner's reaction; work on a copy.
    const KeyBinding b = *binding;
    switch (b.Action) {
    case KeyBinding::ACTION_COMMAND: {
        if (!b.Cmd.empty())
            GetCommandListener().QueueCommands(b.Cmd);
        if (b.Bind.empty())
            break;
        if (Widget* widget = FindBoundControl(b.Bind)) {
            // Believing the pointer is over it makes the release count as a click.
            const bool wasOver = widget->mIsOver;
            widget->mIsOver = true;
            widget->MouseUp(-1, -1, b.BtnNum, b.ClickCount);
            widget->mIsOver = wasOver;
        }
        break;
    }
    case KeyBinding::ACTION_PREV:
    case KeyBinding::ACTION_NEXT: {
        IntPoint origin;
        Widget* target = b.Action == KeyBinding::ACTION_PREV ? GetPrevTarget(origin) : GetNextTarget(origin);
        if (target)
            MovePointerOnto(*target, origin);
        break;
    }
    case KeyBinding::ACTION_PRESS: {
        int x = 0, y = 0, kind = 0;
        if (Widget* target = GetPressTarget(x, y, kind)) {
            if (kind == 1)
                target->MouseUp(x, y, b.BtnNum, b.ClickCount);
            else if (kind == 2)
                target->MouseDown(x, y, b.BtnNum, b.ClickCount);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace Brio
