#pragma once
// What the dialogs manager needs of the screen that is on show: stacking a dialog on
// its dialog layer and taking it off again, and showing a dialog effect in a
// dialog's place. Scenes implement it; the application's active screen is asked for
// it through ActiveDialogScreen.

#include <memory>
#include <string>

namespace Brio {

class ExtendedWidget;

class DialogScreen
{
public:
    virtual ~DialogScreen() = default;
    // Borrowed: the dialogs manager keeps owning the dialog. The screen adds it to its
    // dialog layer (order -1: the dialog's own place), applies modality and focus,
    // forces it and its controls visible when force is set, starts its show effect and
    // runs its "Show" event; a dialog already in a widget manager is ignored.
    virtual void ShowDialog(ExtendedWidget* dialog, bool force, int order) = 0;
    // Reverses ShowDialog and runs "Hide".
    virtual void HideDialog(ExtendedWidget* dialog) = 0;
    // An effect widget: the screen keeps its share while it runs and drops it once it
    // reports finished; an effect it does not take dies with the caller's share.
    virtual void ShowDialogEffect(const std::shared_ptr<ExtendedWidget>& effect, int order) = 0;
    // The place of the named dialog in the screen's dialog order, -1 when it has none.
    virtual int FindDialogOrder(const std::wstring& name) = 0;
};

// The application's active screen when it is one, else null.
DialogScreen* ActiveDialogScreen();

} // namespace Brio
