#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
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

// A box that fills a part of itself (or, unclipped, a place outside its rectangle)
// with one colour, translucent ones blending over what lies beneath.
struct Box : Widget
{
    Box(int x, int y, int w, int h, Color c, bool alpha = false) : colour(c), fill(0, 0, w, h)
    {
        Resize(x, y, w, h);
        mHasAlpha = alpha;
    }
    void Draw(Graphics* g) override
    {
        g->SetColor(colour);
        g->FillRect(fill.mX, fill.mY, fill.mWidth, fill.mHeight);
    }
    Color colour;
    Rect fill;
};

// Layers over an opaque floor: the frame painted after each change, dirty widgets only,
// must equal the full repaint of the same tree.
TEST_F(Screen, RepaintingTheDirtyAreaGivesTheFullRepaintsFrame)
{
    Box floor(0, 0, 200, 200, Color(40, 60, 80, 255));
    Box panel(20, 20, 140, 120, Color(250, 250, 250, 128), true);
    Box button(50, 50, 30, 20, Color(200, 0, 0, 160), true);
    Box lid(70, 60, 40, 40, Color(0, 120, 0, 255));
    Box label(10, 150, 120, 30, Color(255, 255, 0, 90), true);
    // Takes no room and draws elsewhere, as a scene layer does.
    Box unclipped(0, 0, 0, 0, Color(0, 0, 255, 200), true);
    unclipped.mClip = false;
    unclipped.fill = Rect(150, 20, 30, 30);
    for (Widget* w : std::vector<Widget*>{&floor, &panel, &button, &lid, &label, &unclipped})
        manager.AddWidget(w);
    Paint();

    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a see-through button changes colour", [&] { button.colour = Color(0, 0, 200, 100); button.MarkDirty(); }},
        {"an opaque box moves", [&] { lid.Resize(90, 100, 40, 40); }},
        {"a see-through panel hides", [&] { panel.SetVisible(false); }},
        {"and shows again", [&] { panel.SetVisible(true); }},
        {"hides and changes while hidden", [&] {
             panel.SetVisible(false);
             panel.colour = Color(255, 128, 0, 100);
             panel.MarkDirty();
         }},
        {"and shows changed", [&] { panel.SetVisible(true); }},
        {"an unclipped widget changes", [&] { unclipped.colour = Color(255, 0, 255, 255); unclipped.MarkDirty(); }},
        {"a position written directly", [&] { label.mX += 40; label.MarkDirty(); }},
        {"two far apart at once", [&] { button.MarkDirty(); label.colour = Color(0, 0, 0, 40); label.MarkDirty(); }},
        // A closed dialog leaves the tree rather than hiding.
        {"a see-through button leaves the tree", [&] { manager.RemoveWidget(&button); }},
        {"an opaque box leaves over the panel", [&] { manager.RemoveWidget(&lid); }},
        {"and both come back", [&] { manager.AddWidget(&button); manager.AddWidget(&lid); }},
    };
    const uint32_t* bits = image.GetBits();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // A pixel no change reaches is left alone by the dirty-only paint.
        const uint32_t corner = At(199, 0);
        image.GetBits()[199] = 0xFF123456u;
        ASSERT_TRUE(manager.DrawScreen());
        if (std::string(change.what) != "an unclipped widget changes") {
            EXPECT_EQ(At(199, 0), 0xFF123456u);
        }
        image.GetBits()[199] = corner;
        std::vector<uint32_t> dirtyOnly(bits, bits + 200 * 200);
        Paint();
        EXPECT_EQ(dirtyOnly, std::vector<uint32_t>(bits, bits + 200 * 200));
    }
    for (Widget* w : std::vector<Widget*>{&floor, &panel, &button, &lid, &label, &unclipped})
        manager.RemoveWidget(w);
}

// A widget's draw may take later widgets out of the tree, or put one back: a widget
// taken out is not painted, one put back is.
TEST_F(Screen, WidgetsTakenOutByAnEarlierDrawAreSkipped)
{
    struct Remover : Box
    {
        using Box::Box;
        void Draw(Graphics* g) override
        {
            Box::Draw(g);
            if (action)
                action();
        }
        std::function<void()> action;
    };
    Box floor(0, 0, 200, 200, Color(0, 0, 0, 255));
    Remover remover(0, 0, 10, 10, Color(0, 0, 255, 255));
    Box gone(20, 0, 10, 10, Color(255, 0, 0, 255)), back(40, 0, 10, 10, Color(0, 255, 0, 255));
    for (Widget* w : std::initializer_list<Widget*>{&floor, &remover, &gone, &back})
        manager.AddWidget(w);
    remover.action = [&] {
        manager.RemoveWidget(&gone);
        manager.RemoveWidget(&back);
        manager.AddWidget(&back);
        remover.action = nullptr;
    };
    Paint();
    EXPECT_EQ(At(25, 5), 0xFF000000u) << "the widget taken out was drawn";
    EXPECT_EQ(At(45, 5), 0xFF00FF00u) << "the widget put back was not drawn";
    EXPECT_FALSE(manager.HasWidget(&gone));
    for (Widget* w : std::initializer_list<Widget*>{&floor, &remover, &back})
        manager.RemoveWidget(w);
}

} // namespace
} // namespace Brio
