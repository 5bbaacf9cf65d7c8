#pragma once
// Small steps the progress dialogs share: a named button's press command, a named
// label's text, a queued command. A missing control is skipped and reported as false.

#include <string>

namespace Brio {

class ControlContainer;

// Sets the command the button runs when it is pressed and released ("ButtonDepress").
bool SetButtonDepress(ControlContainer* dialog, const std::wstring& button, const std::wstring& command);
// The label shows the localised text of the id (a text that is no id shows itself).
bool SetLabelTextById(ControlContainer* dialog, const std::wstring& label, const std::wstring& id);
void QueueCommand(const std::wstring& text);

} // namespace Brio
