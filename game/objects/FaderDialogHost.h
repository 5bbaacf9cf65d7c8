#pragma once
// What the game fader needs of the dialog toolkit, which is built later: the dialog
// it shows while dark (DialogsManager::GetDialog, ShowDialog with the modal flag,
// HideDialog) and the colour of that dialog's "fade_rect" control (the FadeGUIRect
// colour 0). The toolkit registers its implementation with SetFaderDialogHost;
// without one the fader still counts, times and queues its commands.

#include "framework/graphics/Color.h"

#include <string>

namespace Brio {

class FaderDialog
{
public:
    virtual ~FaderDialog() = default;
    virtual void Show(bool modal) = 0;
    virtual void Hide() = 0;
    // Colour 0 of the "fade_rect" control; nothing when the dialog has none.
    virtual void ApplyFadeColor(const Color& color) = 0;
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
