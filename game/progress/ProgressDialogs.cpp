#include "game/progress/ProgressDialogs.h"

#include "framework/app/commands/CommandListener.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUILabel.h"

namespace Brio {

bool SetButtonDepress(ControlContainer* dialog, const std::wstring& button, const std::wstring& command)
{
    Control* control = dialog ? dialog->GetControlByName(button) : nullptr;
    if (!control || !dynamic_cast<GUIButton*>(control->mWidget.get()))
        return false;
    ControlContainer::SetMapEntry(control->mCmdMap, L"ButtonDepress", command);
    return true;
}

bool SetLabelTextById(ControlContainer* dialog, const std::wstring& label, const std::wstring& id)
{
    GUILabel* control = ControlContainer::FindGUILabel(dialog, label);
    if (!control)
        return false;
    control->SetTextById(id);
    return true;
}

void QueueCommand(const std::wstring& text) { GetCommandListener().QueueCommands(text); }

} // namespace Brio
