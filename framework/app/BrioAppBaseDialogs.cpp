#include "framework/app/BrioAppBase.h"

#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Brio {

Dialog* BrioAppBase::NewDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
    const std::wstring& footer, int buttonMode)
{
    auto* dialog = new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
    dialog->mDialogListener = this;
    return dialog;
}

Dialog* BrioAppBase::DoDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
    const std::wstring& footer, int buttonMode)
{
    KillDialog(id);
    Dialog* dialog = NewDialog(id, modal, header, lines, footer, buttonMode);
    AddDialog(id, dialog);
    return dialog;
}

void BrioAppBase::AddDialog(int id, Dialog* dialog)
{
    // Adding a dialog again under its own id must not delete it.
    if (!dialog || GetDialog(id) == dialog)
        return;
    KillDialog(id);
    if (dialog->mWidth == 0) {
        const int width = mWidth / 2;
        const int height = dialog->GetPreferredHeight(width);
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, height);
    }
    mDialogMap[id] = dialog;
    mDialogList.push_back(dialog);
    if (mWidgetManager) {
        mWidgetManager->AddWidget(dialog);
        if (dialog->IsModal()) {
            mWidgetManager->AddBaseModal(dialog);
            ModalOpen();
        }
    }
}

void BrioAppBase::AddDialog(Dialog* dialog)
{
    if (dialog)
        AddDialog(dialog->mId, dialog);
}

Dialog* BrioAppBase::GetDialog(int id)
{
    auto it = mDialogMap.find(id);
    return it == mDialogMap.end() ? nullptr : it->second;
}

bool BrioAppBase::KillDialog(int id, bool removeWidget, bool deleteWidget)
{
    auto it = mDialogMap.find(id);
    if (it == mDialogMap.end())
        return false;
    Dialog* dialog = it->second;
    // Whoever waits on the dialog sees it closed without an answer.
    if (dialog->mResult == Dialog::kNoResult)
        dialog->mResult = 0;
    mDialogList.remove(dialog);
    mDialogMap.erase(it);
    if ((removeWidget || deleteWidget) && mWidgetManager)
        mWidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal()) {
        ModalClose();
        if (mWidgetManager)
            mWidgetManager->RemoveBaseModal(dialog);
    }
    if (deleteWidget)
        SafeDeleteWidget(dialog);
    return true;
}

bool BrioAppBase::KillDialog(int id) { return KillDialog(id, true, true); }

bool BrioAppBase::KillDialog(Dialog* dialog) { return dialog && KillDialog(dialog->mId); }

int BrioAppBase::GetDialogCount() { return static_cast<int>(mDialogMap.size()); }

} // namespace Brio
