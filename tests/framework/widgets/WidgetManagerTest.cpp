// Input routing through a real manager: each row drives the manager with a short
// script and compares what the widgets were told, in order.
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Brio {
namespace {

using Log = std::vector<std::string>;

struct Probe : Widget
{
    Probe(Log& log, const char* name, int x, int y, int w, int h)
        : mLog(log)
        , mName(name)
    {
        Resize(x, y, w, h);
    }
    void Note(const std::string& what) { mLog.push_back(mName + " " + what); }
    void MouseEnter() override { Note("enter"); }
    void MouseLeave() override { Note("leave"); }
    void MouseDown(int x, int y, int button, int count) override
    {
        Note("down " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) + " c" +
            std::to_string(count));
    }
    void MouseUp(int, int, int button, int count) override
    {
        Note("up b" + std::to_string(button) + " c" + std::to_string(count));
    }
    void MouseDrag(int x, int y) override { Note("drag " + std::to_string(x) + "," + std::to_string(y)); }
    void KeyUp(int key) override { Note("keyup " + std::to_string(key)); }
    void KeyChar(wchar_t ch) override { Note("char " + std::to_string(int(ch))); }
    void MouseWheel(int delta) override { Note("wheel " + std::to_string(delta)); }
    void GotFocus() override
    {
        Widget::GotFocus();
        Note("focus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Note("blur");
    }
    bool IsPointVisible(int x, int) override { return !mHoleLeftHalf || x >= mWidth / 2; }

    Log& mLog;
    std::string mName;
    bool mHoleLeftHalf = false;
};

struct Scene
{
    Log log;
    WidgetManager manager{nullptr};
    Probe a{log, "A", 0, 0, 100, 100};   // left
    Probe b{log, "B", 200, 0, 100, 100}; // right
    Probe top{log, "T", 50, 0, 100, 100}; // over A's right half and beyond
    Scene()
    {
        manager.SetPresentationRects(Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768));
        manager.AddWidget(&a);
        manager.AddWidget(&b);
    }
    ~Scene()
    {
        manager.RemoveWidget(&top);
        manager.RemoveWidget(&b);
        manager.RemoveWidget(&a);
    }
};

struct Route
{
    const char* name;
    std::function<void(Scene&)> script;
    Log expected;
};

const Route kRoutes[] = {
    {"press is captured through a drag and released on the pressed widget",
        [](Scene& s) {
            s.manager.MouseMove(10, 10);
            s.manager.MouseDown(10, 10, 1);
            s.manager.MouseMove(210, 10); // a drag onto B
            s.manager.MouseUp(210, 10, 1);
        },
        {"A enter", "A down 10,10 b0 c1", "A drag 210,10", "A leave", "A up b0 c1", "B enter"}},
    {"a second button goes to the held widget and the press ends with both",
        [](Scene& s) {
            s.manager.MouseDown(10, 10, 1);
            s.manager.MouseDown(210, 10, -1);
            s.manager.MouseUp(210, 10, 1);
            s.manager.MouseUp(210, 10, -1);
            s.log.push_back(s.manager.mLastDownWidget ? "held" : "free");
        },
        {"A enter", "A down 10,10 b0 c1", "A leave", "B enter", "A down 210,10 b1 c1", "A up b0 c1", "A up b1 c1",
            "free"}},
    {"disabling the pressed widget releases every held button",
        [](Scene& s) {
            s.manager.MouseDown(10, 10, 1);
            s.manager.MouseDown(10, 10, 3);
            s.a.SetDisabled(true);
            s.manager.MouseUp(10, 10, 1);
        },
        {"A enter", "A down 10,10 b0 c1", "A down 10,10 b2 c1", "A leave", "A up b0 c1", "A up b2 c1"}},
    {"a press outside the popup removes it first and lands beneath",
        [](Scene& s) {
            s.manager.AddWidget(&s.top);
            s.manager.mPopupWidget = &s.top;
            s.manager.MouseDown(20, 10, 1);
            s.log.push_back(s.manager.HasWidget(&s.top) ? "popup" : "gone");
        },
        {"A enter", "A down 20,10 b0 c1", "gone"}},
    {"a base modal widget takes mouse and focus from those below and gives the focus back",
        [](Scene& s) {
            s.a.mWantsFocus = true;
            s.manager.MouseDown(10, 10, 1);
            s.manager.MouseUp(10, 10, 1);
            s.manager.AddWidget(&s.top);
            s.manager.AddBaseModal(&s.top);
            s.manager.MouseMove(20, 10);   // A is below the modal layer
            s.manager.MouseMove(260, 10);  // so is B
            s.manager.RemoveBaseModal(&s.b); // not the newest layer: nothing
            s.manager.RemoveBaseModal(&s.top);
            s.manager.MouseMove(210, 10);
        },
        {"A enter", "A focus", "A down 10,10 b0 c1", "A up b0 c1", "A leave", "A blur", "A focus", "B enter"}},
    {"a widget that is not visible at the point lets the press through",
        [](Scene& s) {
            s.top.mHoleLeftHalf = true;
            s.manager.AddWidget(&s.top);
            s.manager.MouseDown(60, 10, 1);  // the hole: A beneath
            s.manager.MouseUp(60, 10, 1);
            s.manager.MouseDown(120, 10, 2); // the solid half
        },
        {"A enter", "A down 60,10 b0 c1", "A up b0 c1", "A leave", "T enter", "T down 70,10 b0 c2"}},
    {"losing the window focus releases the held keys to the focus widget",
        [](Scene& s) {
            s.manager.SetFocus(&s.a);
            s.manager.KeyDown(65);
            s.manager.KeyDown(300); // outside the key table: routed, not recorded
            s.manager.AppLostFocus();
            s.manager.MouseWheel(2);
        },
        {"A focus", "A keyup 65", "A blur", "A wheel 2"}},
    {"Ctrl+Tab reaches only the default tab widget",
        [](Scene& s) {
            s.manager.SetFocus(&s.a);
            s.manager.KeyDown(17);
            s.manager.KeyChar(9);
            s.manager.KeyUp(9);
            s.manager.mDefaultTab = &s.b;
            s.manager.KeyChar(9);
            s.manager.KeyUp(17);
            s.manager.KeyChar(9);
        },
        {"A focus", "B char 9", "A keyup 17", "A char 9"}},
};

TEST(WidgetManagerRouting, EachScriptReachesTheRightWidgets)
{
    for (const Route& route : kRoutes) {
        Scene s;
        route.script(s);
        EXPECT_EQ(s.log, route.expected) << route.name;
        s.a.SetDisabled(false);
    }
}

TEST(WidgetManagerRouting, WindowPointsMapThroughThePresentationRectangles)
{
    WidgetManager manager(nullptr);
    manager.SetPresentationRects(Rect(0, 0, 800, 600), Rect(0, 0, 1024, 768));
    int x = 512, y = 384;
    manager.RemapMouse(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    manager.SetPresentationRects(Rect(0, 0, 800, 600), Rect(0, 0, 0, 0)); // no source: nothing divides by zero
    manager.RemapMouse(x, y);
    EXPECT_EQ(x, 400);
}

TEST(WidgetManagerRouting, HitTestsBelowAGivenWidget)
{
    Scene s;
    s.manager.AddWidget(&s.top);
    int lx = 0, ly = 0;
    EXPECT_EQ(s.manager.GetWidgetAt(60, 10, &lx, &ly), &s.top);
    EXPECT_EQ(lx, 10);
    EXPECT_EQ(s.manager.GetWidgetAtBelow(&s.top, 60, 10, &lx, &ly), &s.a);
    EXPECT_EQ(lx, 60);
    EXPECT_EQ(s.manager.GetWidgetAtBelow(&s.a, 60, 10), nullptr);
    EXPECT_EQ(s.manager.GetNextMouseWidgetBelow(&s.top, s.manager.GetWidgetFlags()), &s.b);
}

} // namespace
} // namespace Brio
