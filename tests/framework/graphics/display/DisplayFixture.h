#pragma once
// A display device without a window in the chosen pixel format, and reading a pixel
// of an image's surface: what the surface tests share.

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"

#include "platform/surface/Display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

namespace Brio {
namespace test {

class Display
{
public:
    explicit Display(const char* format)
    {
        app.mMainThreadId = std::this_thread::get_id();
        platform::SetDisplayFormatName(format);
        device = std::make_unique<DDInterface>(&app);
        result = device->InitDisplay(nullptr, true);
        platform::SetDisplayFormatName("8888");
    }
    BrioAppBase app;
    std::unique_ptr<DDInterface> device;
    int result;
};

inline uint32_t SurfacePixel(DDImage& image, int x, int y)
{
    EXPECT_TRUE(image.LockSurface());
    const platform::LockedSurface& l = image.mLockedSurfaceDesc;
    uint32_t v = 0;
    std::memcpy(&v, l.bits + y * l.pitch + x * static_cast<int>(l.format.BytesPerPixel()), l.format.BytesPerPixel());
    image.UnlockSurface();
    return v;
}

} // namespace test
} // namespace Brio
