// The rules of the deferred message queue, with synthetic message records.
#include "framework/app/BrioAppBase.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

using namespace platform;

struct Recorder : Widget
{
    std::vector<std::string> events;
    Recorder() { mWantsFocus = true; } // wheel and keys go to the focus widget
    void MouseDownClicks(int x, int y, int clicks) override { events.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(clicks)); }
    void MouseUpClicks(int, int, int clicks) override { events.push_back("up " + std::to_string(clicks)); }
    void MouseWheel(int delta) override { events.push_back("wheel " + std::to_string(delta)); }
    void KeyDown(int key) override { events.push_back("key " + std::to_string(key)); }
};

class QueueApp : public BrioAppBase
{
public:
    QueueApp()
    {
        mMainThreadId = std::this_thread::get_id();
        mInvisWindow = 1; // the synthetic records come from window 1
    }
    void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) { WindowProc(WindowMessage{1, message, wParam, lParam}); }
    std::vector<uint32_t> Queued() const
    {
        std::vector<uint32_t> ids;
        for (const WindowMessage& m : mDeferredMessages)
            ids.push_back(m.message);
        return ids;
    }
};

TEST(WindowMessages, QueueingRules)
{
    QueueApp app;
    app.Post(kMsgTimer);
    app.Post(kMsgTimer);                 // a second timer while one waits is not queued
    app.Post(kMsgSysColorChange);
    app.Post(kMsgDisplayChange);         // dropped: one of the two kinds is queued
    app.Post(kMsgMouseMove, 0, PackPoint(1, 1));
    app.Post(kMsgTimer);                 // the last queued one is not a timer: queued
    app.Post(kMsgSysKeyDown, kVkF4);     // Alt+F4 closes
    app.Post(kMsgMouseMove, 0, PackPoint(2, 2)); // nothing after a close
    EXPECT_EQ(app.Queued(), (std::vector<uint32_t>{kMsgTimer, kMsgSysColorChange, kMsgMouseMove, kMsgTimer,
                                kMsgSysKeyDown, kMsgClose}));
    while (app.ProcessDeferredMessages(true)) {
    }
    EXPECT_TRUE(app.mCloseRequested);
    EXPECT_TRUE(app.mShutdown);
}

TEST(WindowMessages, MouseAndWheelReachTheWidgets)
{
    QueueApp app;
    Recorder widget;
    widget.Resize(0, 0, 1024, 768);
    app.mWidgetManager->AddWidget(&widget);
    app.mScalingActive = true;
    app.mScaleX = 0.5;
    app.mScaleY = 0.5;
    app.Post(kMsgLButtonDown, kMkLButton, PackPoint(100, 50)); // window pixels: halved scale doubles them
    app.Post(kMsgRButtonDown, kMkLButton | kMkRButton, PackPoint(100, 50));
    app.Post(kMsgLButtonUp, kMkRButton, PackPoint(100, 50));
    app.Post(kMsgMouseWheel, static_cast<uintptr_t>(240) << 16, 0);
    app.Post(kMsgMouseWheel, static_cast<uintptr_t>(static_cast<uint16_t>(-119)) << 16, 0);
    app.Post(kMsgKeyDown, 'A');
    while (app.ProcessDeferredMessages(true)) {
    }
    EXPECT_EQ(widget.events, (std::vector<std::string>{"down 200,100 1", "down 200,100 -1", "up 1", "wheel 2", "wheel 0",
                                 "key 65"}));
    EXPECT_EQ(app.mWidgetManager->mDownButtons, 2); // the right button still holds the press
    app.mWidgetManager->RemoveWidget(&widget);
}

TEST(WindowMessages, EscapeRequestsCloseAndPopupsBypassTheQueue)
{
    QueueApp app;
    app.Post(kMsgKeyDown, kVkEscape);
    app.ProcessDeferredMessages(false);
    EXPECT_TRUE(app.mCloseRequested);
    EXPECT_FALSE(app.mShutdown);
    app.mPopupActive = true;
    app.Post(kMsgKeyDown, 'B');
    EXPECT_TRUE(app.mDeferredMessages.empty());
}

} // namespace
} // namespace Brio
