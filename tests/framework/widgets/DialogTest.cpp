#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Brio {
namespace {

TEST(Dialog, ButtonModesAndTwoButtonLayout)
{
    Dialog yesNo(nullptr, nullptr, 1, false, L"H", L"", L"F", 1);
    EXPECT_EQ(yesNo.mYesButton->mLabel, L"YES");
    EXPECT_EQ(yesNo.mNoButton->mLabel, L"NO");
    yesNo.Resize(100, 50, 400, 200);
    EXPECT_EQ(yesNo.mYesButton->GetRect(), Rect(124, 50 + 200 - 24 - 24, 172, 24));
    EXPECT_EQ(yesNo.mNoButton->GetRect(), Rect(124 + 172 + 8, 202, 172, 24));
    EXPECT_EQ(yesNo.mYesButton->GetColor(0), Color(0, 0, 0, 255)); // plain buttons: black labels

    EXPECT_TRUE(yesNo.mHasAlpha && yesNo.mHasTransparencies);
    EXPECT_EQ(yesNo.mPriority, 1);
    Dialog okCancel(nullptr, nullptr, 4, false, L"", L"", L"", 2);
    EXPECT_EQ(okCancel.mYesButton->mLabel, L"OK");
    EXPECT_EQ(okCancel.mNoButton->mLabel, L"CANCEL");

    Dialog single(nullptr, nullptr, 2, false, L"", L"", L"Close", 3);
    EXPECT_EQ(single.mYesButton->mLabel, L"Close");
    EXPECT_EQ(single.mNoButton, nullptr);
    Dialog none(nullptr, nullptr, 3, false, L"", L"", L"", 0);
    EXPECT_EQ(none.mYesButton, nullptr);
    EXPECT_EQ(none.GetPreferredHeight(400), 48);
    EXPECT_EQ(single.GetPreferredHeight(400), 48 + 8 + 24);
}

TEST(Dialog, DraggingStopsEightPixelsBeyondTheScreenEdge)
{
    WidgetManager manager(nullptr);
    manager.mWidth = 800;
    manager.mHeight = 600;
    Dialog dialog(nullptr, nullptr, 1, false, L"H", L"", L"", 0);
    dialog.Resize(100, 100, 200, 100);
    manager.AddWidget(&dialog);
    manager.MouseMove(150, 120);
    manager.MouseDown(150, 120, 2); // a double press does not grab the box
    manager.MouseMove(-500, -500);
    EXPECT_EQ(dialog.mX, 100);
    manager.MouseUp(-500, -500, 2);
    manager.MouseMove(150, 120);
    manager.MouseDown(150, 120, -1); // any button does
    manager.MouseMove(-500, -500);
    EXPECT_EQ(dialog.mX, -8);
    EXPECT_EQ(dialog.mY, -8);
    manager.MouseMove(5000, 5000);
    EXPECT_EQ(dialog.mX, 800 - 200 + 8);
    EXPECT_EQ(dialog.mY, 600 - 100 + 8);
    manager.MouseUp(5000, 5000, -1);
    EXPECT_FALSE(dialog.mDragging);
    manager.RemoveWidget(&dialog);
}

TEST(Dialog, TheButtonsStayInFrontWhenTheDialogMoves)
{
    WidgetManager manager(nullptr);
    Dialog dialog(nullptr, nullptr, 1, false, L"H", L"", L"", 1);
    Widget other;
    manager.AddWidget(&dialog);
    manager.AddWidget(&other);
    manager.BringToFront(&dialog);
    EXPECT_EQ(std::vector<Widget*>(manager.mWidgets.begin(), manager.mWidgets.end()),
        (std::vector<Widget*> { &other, &dialog, dialog.mYesButton.get(), dialog.mNoButton.get() }));
    manager.RemoveWidget(&other);
    manager.RemoveWidget(&dialog);
    EXPECT_TRUE(manager.mWidgets.empty());
}

// Runs one scripted action a step and keeps dialogs by id, as the application does.
struct SteppingHost : WidgetHost
{
    bool StepApplication(bool*) override
    {
        if (step >= static_cast<int>(actions.size()))
            return false;
        actions[static_cast<size_t>(step++)]();
        return true;
    }
    bool KillDialog(int id) override
    {
        killed.push_back(id);
        return dialogs.erase(id) > 0;
    }
    void SetCursor(int) override { }
    Dialog* GetDialog(int id) override { return dialogs.count(id) ? dialogs[id] : nullptr; }
    std::vector<std::function<void()>> actions;
    std::map<int, Dialog*> dialogs;
    std::vector<int> killed;
    int step = 0;
};

TEST(Dialog, WaitForResultEndsOnAReleaseOrWhenTheDialogIsGone)
{
    WidgetManager manager(nullptr);
    SteppingHost host;
    manager.mHost = &host;
    auto dialog = std::make_unique<Dialog>(nullptr, nullptr, 7, true, L"Sure?", L"", L"", 1);
    dialog->Resize(0, 0, 400, 200);
    manager.AddWidget(dialog.get());
    host.dialogs[7] = dialog.get();
    DialogButton* yes = dialog->mYesButton.get();
    const int x = yes->mX + 5, y = yes->mY + 5;
    host.actions = { [&] { manager.MouseMove(x, y), manager.MouseDown(x, y, 1); }, [] { },
        [&] { manager.MouseUp(x, y, 1); }, [] { ADD_FAILURE() << "stepped after the answer"; } };
    EXPECT_EQ(dialog->WaitForResult(true), Dialog::kYesButton);
    EXPECT_EQ(host.step, 3); // the press alone did not end it
    EXPECT_EQ(host.killed, (std::vector<int> { 7 }));

    // Answered and deleted within one step: the answer still comes back.
    dialog->mResult = Dialog::kNoResult;
    host.dialogs[7] = dialog.get();
    host.step = 0;
    host.actions = { [] { }, [&] {
                        dialog->ButtonDepress(Dialog::kNoButton);
                        host.dialogs.erase(7);
                        dialog.reset();
                    } };
    Dialog* waiting = host.dialogs[7];
    EXPECT_EQ(waiting->WaitForResult(true), Dialog::kNoButton);
    EXPECT_EQ(host.killed.size(), 1u); // nothing left to close

    // A dialog whose id the application gave to another is not closed by its wait.
    Dialog old(nullptr, nullptr, 8, false, L"", L"", L"", 1);
    Dialog newer(nullptr, nullptr, 8, false, L"", L"", L"", 1);
    manager.AddWidget(&old);
    host.dialogs[8] = &newer;
    host.step = 0;
    host.actions = { [&] { manager.RemoveWidget(&old); } };
    EXPECT_EQ(old.WaitForResult(true), Dialog::kNoResult);
    EXPECT_EQ(host.killed.size(), 1u);
}

} // namespace
} // namespace Brio
