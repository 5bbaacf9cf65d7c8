#pragma once
// Dialog effects requested by "dlg_efx": a mover that slides a shown dialog to a
// target, and show and hide effects that animate a dialog's snapshot and, for a
// show, put the real dialog on screen when they end. Each is a widget of its own
// that the screen updates and drops once it reports finished. Depends on
// libCore/controls.

#include "framework/graphics/Point.h"
#include "libCore/controls/ExtendedWidget.h"

#include <memory>
#include <string>

namespace Brio {

class CommandArgs;
class ControlContainer;
class DlgGraphEffect;

// -1 for a name the table does not hold; 0 mover, 1 show or hide.
int FindDlgEffectKind(const std::wstring& name);

class BaseDlgEfx : public ExtendedWidget
{
public:
    BaseDlgEfx();
    // Queues the finish command, then reports finished.
    virtual void Finish();
    virtual bool IsActive() const { return IsInManager(); }
    // The dialog is about to be released: stop at once, touching it no more, and
    // without the finish command.
    virtual void ForgetDialog() { ExtendedWidget::Finish(); }

    std::wstring mFinishCommand;
};

class DlgMover : public BaseDlgEfx
{
public:
    // Places the dialog at the start at once, its controls left where they are.
    DlgMover(ControlContainer* dialog, const FloatPoint& start, const FloatPoint& target, float speed,
        const std::wstring& command);
    void Update() override;
    void ForgetDialog() override;

    ControlContainer* mDialog; // not owned
    FloatPoint mPosition;
    FloatPoint mTarget;
    float mSpeed;
    std::wstring mCommand;

private:
    void Arrive();
};

class DlgEfxShowHide : public BaseDlgEfx
{
public:
    DlgEfxShowHide(ControlContainer* dialog, bool show, std::shared_ptr<DlgGraphEffect> effect,
        const std::wstring& command);
    ~DlgEfxShowHide() override;
    void Finish() override;
    bool IsActive() const override;
    void ForgetDialog() override;
    void Update() override;
    void Draw(Graphics* g) override;
    virtual ControlContainer* GetDialog() const { return mDialog; }
    virtual std::wstring GetDialogName() const;

    std::shared_ptr<DlgGraphEffect> mGraphEffect;
    ControlContainer* mDialog; // not owned
    bool mShow;
};

// From "dlg_efx" arguments (dialog, "mover", cmd, x, y, tx, ty, speed): null with
// fewer than 7 arguments, or when speed is "_" (the dialog then jumps to the target).
std::shared_ptr<DlgMover> MakeDlgMover(ControlContainer* dialog, const CommandArgs& args);
// From (dialog, "show" or "hide", cmd, effect, ...): null with fewer than 3 arguments
// or for a dialog that is in a widget manager.
std::shared_ptr<DlgEfxShowHide> MakeDlgShowHide(ControlContainer* dialog, const CommandArgs& args);

} // namespace Brio
