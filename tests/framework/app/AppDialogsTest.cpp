#include "framework/app/BrioAppBase.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brio {
namespace {

class DialogApp : public BrioAppBase
{
public:
    DialogApp()
    {
        mRegKey = "TestStudio\\DialogGame";
        mWidth = 1024;
        mHeight = 768;
    }
    std::vector<int> pressed, depressed;
    int modalOpens = 0, modalCloses = 0;
    void ButtonPress(int id) override { pressed.push_back(id); }
    void ButtonDepress(int id) override { depressed.push_back(id); }
    void ModalOpen() override { ++modalOpens; }
    void ModalClose() override { ++modalCloses; }
    // Each step clicks the dialog's yes button once clickAfter steps have passed.
    Dialog* clickTarget = nullptr;
    int clickAfter = 0, steps = 0;
    bool StepApplication(bool* updated) override
    {
        *updated = false;
        if (clickTarget && ++steps > clickAfter) {
            DialogButton* yes = clickTarget->mYesButton.get();
            const int x = yes->mX + 2, y = yes->mY + 2;
            mWidgetManager->MouseMove(x, y);
            mWidgetManager->MouseDown(x, y, 1);
            if (steps > clickAfter + 1)
                mWidgetManager->MouseUp(x, y, 1);
        }
        return steps < 100;
    }
};

TEST(AppStrings, GetStringFallsBackToTheDefaultUntilSet)
{
    DialogApp app;
    EXPECT_EQ(app.GetString("NO_SUCH_TEXT", L"fallback"), L"fallback");
    app.SetString("NO_SUCH_TEXT", L"first");
    app.SetString("NO_SUCH_TEXT", L"second");
    EXPECT_EQ(app.GetString("NO_SUCH_TEXT", L"fallback"), L"second");
}

TEST(AppDialogs, WidthZeroIsCentredAtHalfWidthAFifthDown)
{
    DialogApp app;
    Dialog* dialog = app.DoDialog(5, false, L"Header", L"Some lines", L"", 1);
    EXPECT_EQ(dialog->mWidth, 512);
    EXPECT_EQ(dialog->mX, 256);
    EXPECT_EQ(dialog->mY, 153);
    EXPECT_EQ(dialog->mHeight, dialog->GetPreferredHeight(512));
    EXPECT_TRUE(app.mWidgetManager->HasWidget(dialog));
    EXPECT_TRUE(app.mWidgetManager->HasWidget(dialog->mYesButton.get()));
    EXPECT_EQ(app.GetDialog(5), dialog);
    EXPECT_EQ(app.GetDialogCount(), 1);
}

TEST(AppDialogs, ReusedIdSafeDeletesThePreviousDialog)
{
    DialogApp app;
    Dialog* first = app.DoDialog(7, false, L"One", L"", L"", 0);
    Dialog* second = app.NewDialog(7, false, L"Two", L"", L"", 0);
    app.AddDialog(second);
    EXPECT_EQ(app.GetDialog(7), second);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_FALSE(app.mWidgetManager->HasWidget(first));
    app.AddDialog(second); // again under its own id: kept
    EXPECT_EQ(app.GetDialog(7), second);
    ASSERT_EQ(app.mSafeDeleteList.size(), 1u);
    EXPECT_EQ(app.mSafeDeleteList.front().second, first);
    EXPECT_EQ(first->mResult, 0); // closed without an answer
    app.ProcessSafeDeleteList();
    EXPECT_TRUE(app.mSafeDeleteList.empty());
}

TEST(AppDialogs, ModalDialogIsTheBaseModalUntilKilled)
{
    DialogApp app;
    Dialog* dialog = app.DoDialog(3, true, L"Modal", L"", L"", 2);
    EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, dialog);
    EXPECT_EQ(app.modalOpens, 1);
    EXPECT_TRUE(app.KillDialog(dialog));
    EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, nullptr);
    EXPECT_EQ(app.modalCloses, 1);
    EXPECT_EQ(app.GetDialogCount(), 0);
    app.ProcessSafeDeleteList();
}

TEST(AppDialogs, KillingAnUnknownIdChangesNothing)
{
    DialogApp app;
    app.DoDialog(1, false, L"Kept", L"", L"", 0);
    EXPECT_FALSE(app.KillDialog(2));
    EXPECT_FALSE(app.KillDialog(2, false, false));
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_TRUE(app.mSafeDeleteList.empty());
}

TEST(AppDialogs, ClickedButtonsReachTheAppWithTheirOffsets)
{
    DialogApp app;
    Dialog* dialog = app.DoDialog(9, false, L"Choose", L"", L"", 1);
    WidgetManager& manager = *app.mWidgetManager;
    for (DialogButton* button : {dialog->mYesButton.get(), dialog->mNoButton.get()}) {
        const int x = button->mX + button->mWidth / 2, y = button->mY + button->mHeight / 2;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
    }
    EXPECT_EQ(app.pressed, (std::vector<int>{2009, 3009}));
    EXPECT_EQ(app.depressed, (std::vector<int>{2009, 3009}));
    EXPECT_EQ(dialog->mResult, Dialog::kNoButton);
}

TEST(AppDialogs, WaitForResultEndsOnTheReleaseAndKillsTheDialog)
{
    DialogApp app;
    Dialog* dialog = app.DoDialog(4, true, L"Sure?", L"", L"", 1);
    app.clickTarget = dialog;
    app.clickAfter = 2;
    EXPECT_EQ(dialog->WaitForResult(true), Dialog::kYesButton);
    EXPECT_EQ(app.steps, 4); // two idle steps, a press, then the release
    EXPECT_EQ(app.GetDialog(4), nullptr);
    EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, nullptr);
}

} // namespace
} // namespace Brio
