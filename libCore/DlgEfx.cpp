#include "libCore/DlgEfx.h"

#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/app/StringUtils.h"
#include "libCore/DlgGraphEffect.h"
#include "libCore/ValueHelpers.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIImage.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/controls/LabelEffects.h"

#include <algorithm>

namespace Brio {

namespace {

struct EffectKind
{
    const wchar_t* name;
    int kind;
};
const EffectKind kEffectKinds[] = {{L"mover", 0}, {L"show", 1}, {L"hide", 1}, {L"", -1}};

// A mesh finer than this costs more than it shows; the counts come from scripts.
constexpr int kMaxMeshCells = 256;

std::wstring CommandOrNone(const CommandArgs& args, size_t i)
{
    return args.IsArgDefault(i) ? std::wstring() : args.GetArg(i);
}

} // namespace

int FindDlgEffectKind(const std::wstring& name)
{
    for (const EffectKind& entry : kEffectKinds)
        if (*entry.name && name == entry.name)
            return entry.kind;
    return -1;
}

BaseDlgEfx::BaseDlgEfx()
    : ExtendedWidget(3)
{
}

void BaseDlgEfx::Finish()
{
    if (!mFinishCommand.empty())
        GetCommandListener().QueueCommands(mFinishCommand);
    ExtendedWidget::Finish();
}

DlgMover::DlgMover(ControlContainer* dialog, const FloatPoint& start, const FloatPoint& target, float speed,
    const std::wstring& command)
    : mDialog(dialog)
    , mPosition(start)
    , mTarget(target)
    , mSpeed(speed)
    , mCommand(command)
{
    mFinishCommand = command;
    if (mDialog) {
        mDialog->mX = static_cast<int>(start.mX);
        mDialog->mY = static_cast<int>(start.mY);
    }
}

void DlgMover::Update()
{
    BaseDlgEfx::Update();
    if (IsFinished() || !mDialog)
        return;
    // A speed of 0 or less would never get there: it arrives at once.
    if (mSpeed <= 0.0f || MoveTowards(mPosition, mTarget, mSpeed)) {
        Arrive();
        return;
    }
    const int x = static_cast<int>(mPosition.mX);
    const int y = static_cast<int>(mPosition.mY);
    if (x != mDialog->mX || y != mDialog->mY)
        mDialog->Resize(x, y, mDialog->mWidth, mDialog->mHeight);
}

void DlgMover::ForgetDialog()
{
    mDialog = nullptr;
    BaseDlgEfx::ForgetDialog();
}

void DlgMover::Arrive()
{
    GetCommandListener().QueueCommands(L"play_sound(SOUND_TWINKLESUMMARY)");
    mDialog->Resize(static_cast<int>(mTarget.mX), static_cast<int>(mTarget.mY), mDialog->mWidth, mDialog->mHeight);
    if (mCommand == L"label_efx") {
        for (const auto& control : mDialog->GetControls()) {
            auto* label = dynamic_cast<GUILabel*>(control->mWidget.get());
            if (label && label->IsEffectPending())
                label->mEffect = MakeLabelScale(label, label->GetEffectSize(0), label->GetEffectSize(1),
                    label->GetEffectSpeed(), label->IsEffectDirect());
        }
    }
    const std::wstring& name = mDialog->GetName();
    const wchar_t* first = name == L"FailedDialog" ? L"failed_image"
        : (name == L"IntroDialog" || name == L"IntroDialog1") ? L"intro_image"
                                                                : L"success_image";
    for (const wchar_t* imageName : {first, L"sofit", L"sofit_m", L"star_image"}) {
        GUIImage* image = ControlContainer::FindGUIImage(mDialog, imageName);
        if (image && image->mEffect && image->mVisible)
            image->StartEffect();
    }
    Finish();
}

DlgEfxShowHide::DlgEfxShowHide(ControlContainer* dialog, bool show, std::shared_ptr<DlgGraphEffect> effect,
    const std::wstring& command)
    : mGraphEffect(std::move(effect))
    , mDialog(dialog)
    , mShow(show)
{
    mFinishCommand = command;
    if (!mGraphEffect)
        Finish();
    else if (mDialog)
        Resize(mDialog->mX, mDialog->mY, mDialog->mWidth, mDialog->mHeight);
}

DlgEfxShowHide::~DlgEfxShowHide() = default;

std::wstring DlgEfxShowHide::GetDialogName() const
{
    return mDialog ? mDialog->GetName() : std::wstring();
}

void DlgEfxShowHide::ForgetDialog()
{
    mDialog = nullptr;
    if (mGraphEffect)
        mGraphEffect->mDialog = nullptr;
    BaseDlgEfx::ForgetDialog();
}

bool DlgEfxShowHide::IsActive() const
{
    return !IsFinished() && ((mGraphEffect && !mGraphEffect->IsDone()) || IsInManager());
}

void DlgEfxShowHide::Update()
{
    BaseDlgEfx::Update();
    if (IsFinished() || !mGraphEffect)
        return;
    mGraphEffect->Update();
    if (mGraphEffect->IsDone())
        Finish();
    MarkDirty();
}

void DlgEfxShowHide::Draw(Graphics* g)
{
    if (!IsFinished() && mGraphEffect)
        mGraphEffect->Draw(g);
}

void DlgEfxShowHide::Finish()
{
    if (mShow && mDialog) {
        mDialog->PauseUpdates(false);
        mDialog->Update();
        GetCommandListener().ExecuteCommands(L"show_dlg(" + mDialog->GetName() + L")");
    }
    BaseDlgEfx::Finish();
}

std::shared_ptr<DlgMover> MakeDlgMover(ControlContainer* dialog, const CommandArgs& args)
{
    if (!dialog || args.GetArgCount() < 7)
        return nullptr;
    const float sx = args.GetArgFloatOr(3, static_cast<float>(dialog->mX));
    const float sy = args.GetArgFloatOr(4, static_cast<float>(dialog->mY));
    const float tx = args.GetArgFloatOr(5, sx);
    const float ty = args.GetArgFloatOr(6, sy);
    if (args.IsArgDefault(7)) {
        dialog->Resize(static_cast<int>(tx), static_cast<int>(ty), dialog->mWidth, dialog->mHeight);
        return nullptr;
    }
    return std::make_shared<DlgMover>(dialog, FloatPoint(sx, sy), FloatPoint(tx, ty), args.GetArgFloatOr(7, 0.0f),
        CommandOrNone(args, 2));
}

std::shared_ptr<DlgEfxShowHide> MakeDlgShowHide(ControlContainer* dialog, const CommandArgs& args)
{
    if (!dialog || args.GetArgCount() < 3 || dialog->IsInManager())
        return nullptr;
    const bool show = args.GetArg(1) == L"show";
    const std::wstring kind = args.GetArg(3);
    std::shared_ptr<DlgGraphEffect> effect;
    if (kind == L"scale") {
        effect = std::make_shared<DlgScale>(dialog, show, args.GetArgFloatOr(4, 1.0f));
    } else if (kind == L"alpha") {
        effect = std::make_shared<DlgAlpha>(dialog, show, args.GetArgFloatOr(4, 1.0f));
    } else if (kind == L"scroll") {
        effect = std::make_shared<DlgScroll>(dialog, show, args.GetArgFloatOr(4, 1.0f), args.GetArgFloatOr(5, 0.0f),
            args.GetArgBoolOr(6, true));
    } else if (kind == L"water") {
        const int columns = std::min(args.GetArgIntOr(4, 16), kMaxMeshCells);
        const int rows = std::min(args.GetArgIntOr(5, 16), kMaxMeshCells);
        effect = std::make_shared<DlgDistortionMesh>(dialog, show, columns, rows, args.GetArgFloatOr(6, 1.0f),
            args.GetArgFloatOr(7, 10.0f), args.GetArgFloatOr(8, 5.0f));
    }
    return std::make_shared<DlgEfxShowHide>(dialog, show, effect, CommandOrNone(args, 2));
}

} // namespace Brio
