#pragma once
// A small screen for the dialog tests: an application whose active screen stacks
// dialogs straight into the application's widget manager the way a scene does
// (modal base, focus, forced visibility, show effect, "Show" and "Hide" events) and
// keeps effect widgets until they finish.

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/DialogScreen.h"
#include "libCore/DialogsManager.h"
#include "libCore/GUIDialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Brio {

class DialogTestScreen : public Widget, public DialogScreen
{
public:
    explicit DialogTestScreen(WidgetManager& manager) : mManager(manager) {}
    ~DialogTestScreen() override
    {
        for (auto& effect : mEffects)
            mManager.RemoveWidget(effect.get());
    }

    void ShowDialog(ExtendedWidget* dialog, bool force, int /*order*/) override
    {
        if (!dialog || dialog->IsInManager())
            return;
        mManager.AddWidget(dialog);
        if (force)
            dialog->SetVisible(true);
        auto* gui = dynamic_cast<GUIDialog*>(dialog);
        if (gui && gui->IsModal())
            mManager.AddBaseModal(dialog);
        if (dialog->WantsFocus() && GetDialogsManager())
            GetDialogsManager()->PushFocus(dialog, &mManager);
        if (gui) {
            gui->StartShowEffect();
            gui->RunEvent(L"Show");
        }
        shown.push_back(dialog->GetName());
    }

    void HideDialog(ExtendedWidget* dialog) override
    {
        if (!dialog || !dialog->IsInManager())
            return;
        if (ignoreHide)
            return;
        auto* gui = dynamic_cast<GUIDialog*>(dialog);
        if (gui && gui->IsModal())
            mManager.RemoveBaseModal(dialog);
        if (GetDialogsManager())
            GetDialogsManager()->PopFocus(dialog, &mManager);
        mManager.RemoveWidget(dialog);
        if (gui)
            gui->RunEvent(L"Hide");
        hidden.push_back(dialog->GetName());
    }

    void ShowDialogEffect(const std::shared_ptr<ExtendedWidget>& effect, int /*order*/) override
    {
        if (!takeEffects)
            return;
        mEffects.push_back(effect);
        mManager.AddWidget(effect.get());
    }

    int FindDialogOrder(const std::wstring& /*name*/) override { return -1; }

    // One 10 ms step: the manager's update walk, then finished effects go.
    void Step()
    {
        mManager.UpdateFrame();
        for (auto it = mEffects.begin(); it != mEffects.end();) {
            if ((*it)->IsFinished()) {
                mManager.RemoveWidget(it->get());
                it = mEffects.erase(it);
            } else {
                ++it;
            }
        }
    }

    WidgetManager& mManager;
    std::vector<std::shared_ptr<ExtendedWidget>> mEffects;
    std::vector<std::wstring> shown;
    std::vector<std::wstring> hidden;
    bool takeEffects = true;
    bool ignoreHide = false; // a screen that has lost track of its dialogs
};

class DialogTestApp : public BrioAppBase
{
public:
    DialogTestApp()
    {
        mRegKey = "TestStudio\\DialogsTest";
        mMainThreadId = std::this_thread::get_id();
        mWidth = 1024;
        mHeight = 768;
        mWidgetManager->mWidth = 1024;
        mWidgetManager->mHeight = 768;
        mScreenImage.Create(1024, 768);
        mWidgetManager->mImage = &mScreenImage;
        screen = std::make_unique<DialogTestScreen>(*mWidgetManager);
    }
    ~DialogTestApp() override
    {
        screen.reset();
        mWidgetManager->mImage = nullptr;
    }
    Widget* GetActiveScreen() override { return active ? screen.get() : nullptr; }

    MemoryImage mScreenImage;
    std::unique_ptr<DialogTestScreen> screen;
    bool active = true;
};

} // namespace Brio
