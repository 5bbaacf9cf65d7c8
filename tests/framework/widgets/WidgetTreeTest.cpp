// The widget tree: order, the update walk, dirty marking, painting and lifetime.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/CollectorGarbage.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Brio {
namespace {

struct Counted : Widget
{
    int updates = 0;
    int draws = 0;
    std::function<void()> onUpdate;
    void Update() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    void Draw(Graphics*) override { ++draws; }
};

std::vector<Widget*> Order(const WidgetContainer& c) { return {c.mWidgets.begin(), c.mWidgets.end()}; }

TEST(WidgetTree, SiblingsStaySortedByZOrderAndKeepTheirRequestedPlaceAmongEquals)
{
    WidgetManager manager(nullptr);
    Widget first, high, second;
    high.mZOrder = 5;
    manager.AddWidget(&first);
    manager.AddWidget(&high);
    manager.AddWidget(&second);
    manager.AddWidget(&first); // already a child: nothing
    EXPECT_EQ(Order(manager), (std::vector<Widget*>{&first, &second, &high}));
    manager.BringToFront(&first);
    EXPECT_EQ(Order(manager), (std::vector<Widget*>{&second, &first, &high}));
    manager.BringToBack(&high);
    EXPECT_EQ(Order(manager), (std::vector<Widget*>{&second, &first, &high}));
    manager.PutBehind(&first, &second);
    EXPECT_EQ(Order(manager), (std::vector<Widget*>{&first, &second, &high}));
    EXPECT_TRUE(manager.IsBelow(&first, &high));
    EXPECT_FALSE(manager.IsBelow(&high, &first));
}

TEST(WidgetTree, TheUpdateWalkSurvivesRemovalsAndRunsEachUpdateOnceAFrame)
{
    WidgetManager manager(nullptr);
    Counted a, b, c, d;
    for (Counted* w : {&a, &b, &c, &d})
        manager.AddWidget(w);
    b.onUpdate = [&] { manager.RemoveWidget(&b); };  // itself
    c.onUpdate = [&] { manager.RemoveWidget(&a); };  // a sibling already visited
    manager.UpdateFrame();
    EXPECT_EQ(std::vector<int>({a.updates, b.updates, c.updates, d.updates}), std::vector<int>({1, 1, 1, 1}));
    FlagState state = manager.GetRootFlagState();
    manager.UpdateAll(state); // the same frame again
    EXPECT_EQ(d.updates, 1);
    c.onUpdate = nullptr;
    manager.UpdateFrame();
    EXPECT_EQ(std::vector<int>({a.updates, b.updates, c.updates, d.updates}), std::vector<int>({1, 1, 2, 2}));

    c.mWidgetFlagsMod.mRemoveFlags = WIDGETFLAGS_UPDATE; // a masked subtree is not updated
    manager.UpdateFrame();
    EXPECT_EQ(c.updates, 2);
    manager.RemoveWidget(&c);
    manager.RemoveWidget(&d);
}

TEST(WidgetTree, OnlyDirtyTopLevelWidgetsArePaintedAndHidingRepaintsWhatWasBeneath)
{
    MemoryImage screen;
    screen.Create(300, 200);
    WidgetManager manager(nullptr);
    manager.mImage = &screen;
    manager.SetPresentationRects(Rect(0, 0, 300, 200), Rect(0, 0, 300, 200));
    Counted back, front, apart;
    back.Resize(0, 0, 100, 100);
    front.Resize(50, 50, 100, 100);
    apart.Resize(200, 0, 50, 50);
    for (Counted* w : {&back, &front, &apart})
        manager.AddWidget(w);
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_FALSE(manager.DrawScreen()); // nothing dirty: nothing drawn
    EXPECT_EQ(std::vector<int>({back.draws, front.draws, apart.draws}), std::vector<int>({1, 1, 1}));

    back.MarkDirty(); // the widget drawn over it follows
    back.MarkDirty(); // already dirty: no second cascade
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(std::vector<int>({back.draws, front.draws, apart.draws}), std::vector<int>({2, 2, 1}));

    front.SetVisible(false); // what it covered is painted again
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(std::vector<int>({back.draws, front.draws, apart.draws}), std::vector<int>({3, 2, 1}));
    front.SetVisible(true); // showing marks only the widget (and what lies over it)
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(std::vector<int>({back.draws, front.draws, apart.draws}), std::vector<int>({3, 3, 1}));

    front.Resize(50, 50, 100, 100); // the same rectangle: nothing
    EXPECT_FALSE(manager.DrawScreen());
    for (Counted* w : {&back, &front, &apart})
        manager.RemoveWidget(w);
}

TEST(WidgetTree, ColoursMasksAndCopies)
{
    Widget w;
    w.SetColor(1, Color(1, 2, 3, 4));
    EXPECT_EQ(w.GetColor(5).ToInt(), Color(0, 0, 0, 255).ToInt());
    w.SetColor(5, Color(9, 9, 9, 9));
    EXPECT_EQ(w.mColors.size(), 6u);
    EXPECT_EQ(w.mColors[2].ToInt(), Color(0, 0, 0, 255).ToInt());

    w.EnableMouse(false);
    EXPECT_FALSE(w.mWidgetFlagsMod.Apply(0xff) & WIDGETFLAGS_ALLOW_MOUSE);
    w.EnableMouse(true); // an enable lifts the disable
    EXPECT_TRUE(w.mWidgetFlagsMod.Apply(0) & WIDGETFLAGS_ALLOW_MOUSE);

    EXPECT_EQ(w.GetNumDigits(0), 1);
    EXPECT_EQ(w.GetNumDigits(-42), 1);
    EXPECT_EQ(w.GetNumDigits(1000), 4);

    WidgetManager manager(nullptr);
    Widget child;
    manager.AddWidget(&w);
    w.AddWidget(&child);
    w.Resize(3, 4, 5, 6);
    w.mTabNext = &child;
    manager.SetFocus(&w);
    Widget copy(w);
    EXPECT_EQ(copy.GetRect(), Rect(3, 4, 5, 6));
    EXPECT_EQ(copy.mColors.size(), 6u);
    EXPECT_EQ(copy.mWidgetManager, nullptr);
    EXPECT_EQ(copy.mParent, nullptr);
    EXPECT_TRUE(copy.mWidgets.empty());
    EXPECT_EQ(copy.mTabNext, nullptr);
    EXPECT_FALSE(copy.mHasFocus);
    manager.RemoveWidget(&w);
    EXPECT_EQ(child.mWidgetManager, nullptr);
}

TEST(WidgetTree, ADestroyedWidgetLeavesItsParentAndEveryManagerReference)
{
    WidgetManager manager(nullptr);
    auto panel = std::make_unique<Widget>();
    auto child = std::make_unique<Widget>();
    panel->Resize(0, 0, 100, 100);
    child->Resize(10, 10, 20, 20);
    manager.AddWidget(panel.get());
    panel->AddWidget(child.get());
    manager.SetFocus(child.get());
    manager.MouseMove(15, 15);
    manager.MouseDown(15, 15, 1);
    manager.AddBaseModal(panel.get());
    EXPECT_EQ(manager.mOverWidget, child.get());
    child.reset();
    EXPECT_EQ(manager.mOverWidget, nullptr);
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    EXPECT_TRUE(panel->mWidgets.empty());
    panel.reset();
    EXPECT_TRUE(manager.mWidgets.empty());
    EXPECT_EQ(manager.mBaseModalWidget, nullptr);
    manager.MouseUp(15, 15, 1); // nothing left to reach
    manager.UpdateFrame();
}

TEST(WidgetTree, TheCollectorDeletesWidgetsOnceTheyHaveLeftTheirManager)
{
    struct Noted : Widget
    {
        bool* gone;
        explicit Noted(bool* flag) : gone(flag) {}
        ~Noted() override { *gone = true; }
    };
    WidgetManager manager(nullptr);
    bool shownGone = false, looseGone = false;
    auto collector = std::make_unique<CollectorGarbage>(&manager);
    auto* shown = new Noted(&shownGone);
    manager.AddWidget(shown);
    collector->Add(shown);
    collector->Add(shown); // once only
    collector->Add(new Noted(&looseGone));
    manager.UpdateFrame();
    EXPECT_TRUE(looseGone);
    EXPECT_FALSE(shownGone);
    manager.RemoveWidget(shown);
    manager.UpdateFrame();
    EXPECT_TRUE(shownGone);
    EXPECT_EQ(collector->Waiting(), 0u);
    collector->Add(new Noted(&looseGone));
    collector.reset(); // what still waits goes with the collector, which leaves the tree
    EXPECT_TRUE(manager.mWidgets.empty());
}

TEST(WidgetTree, NumbersFromADigitStripDrawMostSignificantFirst)
{
    MemoryImage strip, screen;
    strip.Create(20, 1); // ten cells of 2 pixels, digit d in blue (d + 1) * 20
    for (int x = 0; x < 20; ++x)
        strip.GetBits()[x] = 0xff000000u | uint32_t((x / 2 + 1) * 20);
    strip.BitsChanged();
    screen.Create(12, 1);
    Graphics g(&screen);
    Widget w;
    w.WriteNumberFromStrip(&g, 907, 0, 0, &strip, 1);
    const int expected[3] = {200, 20, 160}; // 9, 0, 7
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(int(screen.GetBits()[i * 3] & 0xff), expected[i], 2) << i;
    EXPECT_EQ(screen.GetBits()[9] & 0xff, 0u); // three cells only
}

} // namespace
} // namespace Brio
