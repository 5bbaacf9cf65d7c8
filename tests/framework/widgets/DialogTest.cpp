#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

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
    manager.MouseDown(150, 120, 1);
    manager.MouseMove(-500, -500);
    EXPECT_EQ(dialog.mX, -8);
    EXPECT_EQ(dialog.mY, -8);
    manager.MouseMove(5000, 5000);
    EXPECT_EQ(dialog.mX, 800 - 200 + 8);
    EXPECT_EQ(dialog.mY, 600 - 100 + 8);
    manager.MouseUp(5000, 5000, 1);
    EXPECT_FALSE(dialog.mDragging);
    manager.RemoveWidget(&dialog);
}

} // namespace
} // namespace Brio
