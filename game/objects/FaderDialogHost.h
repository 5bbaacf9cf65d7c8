#pragma once
// What the game fader needs of the dialogs manager, which lives in the application:
// the dialog it shows while dark (DialogsManager::GetDialog, ShowDialog with the modal
// flag, HideDialog) and that dialog's "fade_rect" control, whose colour 0 it fades.
// The game application registers its implementation at start-up; without one the
// fader still counts, times and queues its commands.

#include <string>

namespace Brio {

class Widget;

class FaderDialog
{
public:
    virtual ~FaderDialog() = default;
    virtual void Show(bool modal) = 0;
    virtual void Hide() = 0;
    // Widget::WantsFocus answers false from now on.
    virtual void ClearWantsFocus() = 0;
    // The dialog's "fade_rect" control when it is a GUIRect; null otherwise.
    virtual Widget* GetFadeRect() = 0;
};

class FaderDialogHost
{
public:
    virtual ~FaderDialogHost() = default;
    // Null when no dialog of that name exists. The dialog stays the host's.
    virtual FaderDialog* GetFaderDialog(const std::wstring& name) = 0;
};

FaderDialogHost* GetFaderDialogHost();
void SetFaderDialogHost(FaderDialogHost* host);

} // namespace Brio
