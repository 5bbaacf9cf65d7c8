#pragma once
// One key binding: the key (a character or a key code) and what it does.

#include <string>

namespace Brio {

struct KeyBinding
{
    enum Action { ACTION_COMMAND = 0, ACTION_PREV = 1, ACTION_NEXT = 2, ACTION_PRESS = 3 };

    wchar_t KeyChar = 0; // 0: none
    int KeyCode = 0;     // 0: none
    int Action = ACTION_COMMAND;
    int BtnNum = 0;     // mouse button of a simulated click
    int ClickCount = 1; // click count of a simulated click
    std::wstring Cmd;
    std::wstring Bind; // the control a command binding clicks
};

} // namespace Brio
