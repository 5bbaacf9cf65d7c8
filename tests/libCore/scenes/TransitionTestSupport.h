#pragma once
// What the transition tests share: an application with a headless display of a
// chosen size, a callback that records in which update it was told what, and a
// solid picture.

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/scenes/Transitions.h"

#include "platform/surface/Display.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace Brio {
namespace test {

// The application's size without a display: transitions copy given images only.
struct SizedApp
{
    SizedApp(int width, int height)
    {
        app.mWidth = width;
        app.mHeight = height;
    }
    BrioAppBase app;
};

// A window-less display whose draw surface a transition can capture.
// A widget covering the screen in one colour.
class Backdrop : public Widget
{
public:
    explicit Backdrop(const Color& color) : mColor(color) {}
    void Draw(Graphics* g) override
    {
        g->SetColor(mColor);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    Color mColor;
};

struct DisplayApp
{
    DisplayApp(int width, int height)
    {
        app.mMainThreadId = std::this_thread::get_id();
        app.mWidth = width;
        app.mHeight = height;
        platform::SetDisplayFormatName("8888");
        device = std::make_unique<DDInterface>(&app);
        result = device->InitDisplay(nullptr, true);
        app.mDDInterface = device.get();
        app.mWidgetManager->mImage = device->GetScreenImage();
        // A windowed app without input pauses drawing as idle after a second; the
        // test's frames must be drawn whenever it asks.
        app.mIsPhysWindowed = false;
    }
    ~DisplayApp()
    {
        if (backdrop)
            app.mWidgetManager->RemoveWidget(backdrop.get());
        app.mWidgetManager->mImage = nullptr;
        app.mDDInterface = nullptr;
        device.reset();
    }
    // Fills the frame being drawn with one opaque colour.
    void FillScreen(const Color& color)
    {
        DDImage* screen = device->GetScreenImage();
        ASSERT_NE(screen, nullptr);
        screen->FillRect(Rect(0, 0, screen->GetWidth(), screen->GetHeight()), color, 0);
    }
    // A widget of the screen's size painting one colour: what the next drawn frame shows.
    void ShowBackdrop(const Color& color)
    {
        backdrop = std::make_unique<Backdrop>(color);
        backdrop->Resize(0, 0, app.mWidth, app.mHeight);
        app.mWidgetManager->AddWidget(backdrop.get());
    }
    BrioAppBase app;
    std::unique_ptr<DDInterface> device;
    std::unique_ptr<Backdrop> backdrop;
    int result = -1;
};

struct CallbackLog : TransitionCallback
{
    void TransitionShown(Transitions*) override { shown.push_back(update); }
    void TransitionEnded(Transitions*) override { ended.push_back(update); }
    int update = 0;
    std::vector<int> shown;
    std::vector<int> ended;
};

// Runs updates 1, 2, ... until the transition stops running (at most `limit`); the
// number of the update in which it stopped.
inline int RunToEnd(Transitions& t, CallbackLog& log, int limit)
{
    while (t.IsRunning() && log.update < limit) {
        ++log.update;
        t.Update();
    }
    return log.update;
}

inline std::unique_ptr<MemoryImage> SolidImage(int width, int height, uint32_t pixel)
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(width) * static_cast<size_t>(height), pixel);
    image->SetBits(bits.data(), width, height, true);
    return image;
}

} // namespace test
} // namespace Brio
