#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brio {
namespace {

// Paints a real manager's tree into a screen image and reads pixels back.
struct Screen : ::testing::Test
{
    Screen()
        : manager(nullptr)
    {
        image.Create(200, 200);
        manager.mImage = &image;
    }
    uint32_t At(int x, int y) { return image.GetBits()[y * 200 + x]; }
    void Paint()
    {
        manager.MarkAllDirty();
        ASSERT_TRUE(manager.DrawScreen());
    }

    WidgetManager manager;
    MemoryImage image;
};

TEST_F(Screen, TheSelectedLineHasItsBandAndTheThumbItsPlace)
{
    SysFont font("DejaVu Sans", 10);
    ListWidget list(1, &font, nullptr);
    ScrollbarWidget bar(1, &list);
    list.mScrollbar = &bar;
    list.Resize(0, 0, 100, 8 + 4 * list.mItemHeight);
    bar.ResizeScrollbar(100, 0, 20, 100);
    for (const wchar_t* line : { L"one", L"two", L"three", L"four", L"five", L"six", L"seven", L"eight" })
        list.AddLine(line, false);
    list.SetSelect(1);
    manager.AddWidget(&list);
    manager.AddWidget(&bar);
    Paint();
    const int h = list.mItemHeight;
    EXPECT_EQ(At(90, 4 + h + h / 2), 0xFF000080u); // selection band, right of the text
    EXPECT_EQ(At(90, 4 + h / 2), 0xFFFFFFFFu); // background
    // Thumb: half the 60-pixel track, at its start; the rest is track.
    EXPECT_EQ(At(110, 20 + 15), 0xFFD4D4D4u);
    EXPECT_EQ(At(110, 20 + 45), 0xFFE8E8E8u);

    bar.SetValue(4); // the other half: the list shows from line 4
    Paint();
    EXPECT_EQ(At(110, 20 + 15), 0xFFE8E8E8u);
    EXPECT_EQ(At(110, 20 + 45), 0xFFD4D4D4u);
    EXPECT_EQ(list.mPosition, 4.0);
    EXPECT_EQ(At(90, 4 + h / 2), 0xFFFFFFFFu); // line 1 scrolled away with its band
    manager.RemoveWidget(&bar);
    manager.RemoveWidget(&list);
}

TEST_F(Screen, TheCaretBlinksWhileTheFieldHasFocus)
{
    EditWidget edit(1, nullptr);
    edit.Resize(0, 0, 150, 24);
    manager.AddWidget(&edit);
    manager.SetFocus(&edit);
    Paint();
    EXPECT_EQ(At(4, 12), 0xFF000000u); // the 2-pixel caret at the text start
    EXPECT_EQ(At(7, 12), 0xFFFFFFFFu);
    EXPECT_EQ(At(75, 0), 0xFF000000u); // the outline, top and bottom
    EXPECT_EQ(At(75, 23), 0xFF000000u);
    for (int i = 0; i < 41; ++i)
        manager.UpdateFrame();
    Paint();
    EXPECT_EQ(At(4, 12), 0xFFFFFFFFu); // hidden phase
    manager.SetFocus(nullptr);
    for (int i = 0; i < 41; ++i)
        manager.UpdateFrame();
    Paint();
    EXPECT_EQ(At(4, 12), 0xFFFFFFFFu); // no caret without focus
    manager.RemoveWidget(&edit);
}

TEST_F(Screen, APlainDialogDrawsItsOutlinedBoxShadowAndButtons)
{
    Dialog dialog(nullptr, nullptr, 1, false, L"Title", L"Body text", L"", 2);
    dialog.Resize(0, 0, 200, 150);
    manager.AddWidget(&dialog);
    Paint();
    EXPECT_EQ(At(12, 50), 0xFFFFFFFFu); // outline
    EXPECT_EQ(At(14, 30), 0xFF505050u); // box fill, above the header text
    EXPECT_EQ(At(5, 5), 0u); // outside the box nothing is drawn
    EXPECT_EQ(At(195, 60), 0x80000000u); // right shadow over transparent black
    const Rect yes = dialog.mYesButton->GetRect();
    EXPECT_EQ(At(yes.mX + 2, yes.mY + 3), 0xFFFFFFFFu); // plain button face
    EXPECT_EQ(At(yes.mX + yes.mWidth - 1, yes.mY + 5), 0xFFD4D4D4u); // its right bevel
    manager.RemoveWidget(&dialog);
}

} // namespace
} // namespace Brio

namespace Brio {
namespace {

// A screen image that locks like a display surface and notes the lock depth each
// widget paints under.
class LockingImage : public MemoryImage
{
public:
    int depth = 0, locks = 0;
    bool LockSurface() override { ++locks; ++depth; return true; }
    bool UnlockSurface() override { --depth; return true; }
};

class DepthWidget : public Widget
{
public:
    explicit DepthWidget(LockingImage& image) : mImage(image) {}
    void Draw(Graphics*) override { seen.push_back(mImage.depth); }
    std::vector<int> seen;

private:
    LockingImage& mImage;
};

TEST(WidgetPaint, ADisplaySurfaceStaysLockedForTheWholePaint)
{
    LockingImage image;
    image.Create(64, 64);
    WidgetManager manager(nullptr);
    manager.mImage = &image;
    DepthWidget a(image), b(image);
    a.Resize(0, 0, 10, 10);
    b.Resize(20, 20, 10, 10);
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    manager.MarkAllDirty();
    ASSERT_TRUE(manager.DrawScreen());
    EXPECT_EQ(a.seen, std::vector<int>{1});
    EXPECT_EQ(b.seen, std::vector<int>{1});
    EXPECT_EQ(image.locks, 1);
    EXPECT_EQ(image.depth, 0); // unlocked again
    manager.RemoveWidget(&a);
    manager.RemoveWidget(&b);
}

} // namespace
} // namespace Brio
