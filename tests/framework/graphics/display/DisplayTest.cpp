// The whole picture path headless: the real window on the dummy video driver, a
// widget drawing a known picture through Graphics, the frame presented, and the
// pixels the window shows read back, in 32-bit and in 565.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/d3d/RenderDevice.h"
#include "platform/paths/Paths.h"
#include "platform/surface/Display.h"
#include "platform/system/Files.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace Brio {
namespace {

class Picture : public Widget
{
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(0, 0, 255, 255));
        g->FillRect(0, 0, 1024, 768);
        g->SetColor(Color(255, 0, 0, 255));
        g->FillRect(100, 100, 200, 100);
        g->SetColor(Color(0, 255, 0, 128));
        g->FillRect(600, 400, 100, 100);
    }
};

class PictureApp : public BrioAppBase
{
public:
    PictureApp()
    {
        mRegKey = "Test\\Display";
        mIsWindowed = true;
    }
    void UpdateFrames() override
    {
        BrioAppBase::UpdateFrames();
        if (mUpdateCount == 20 && mMainWindow)
            platform::PostWindowMessage(platform::WindowMessage{mMainWindow->Id(), platform::kMsgClose, 0, 0});
    }
    void LoadSettingsFromRegistry() override
    {
        BrioAppBase::LoadSettingsFromRegistry();
        mIsWindowed = true;
    }
};

TEST(Display, APictureDrawnThroughGraphicsReachesTheWindow)
{
    struct Case
    {
        const char* format;
        uint32_t red, blue, blend;
    };
    // An opaque 32-bit surface fill lands 255 as 254; the presenter widens 565
    // fields to 8 bits by repeating their top bits, so full fields show as 255.
    for (Case c : {Case{"8888", 0xFE0000, 0x0000FE, 0x007F7F}, Case{"565", 0xFF0000, 0x0000FF, 0x007D7B}}) {
        platform::SetDisplayFormatName(c.format);
        PictureApp app;
        app.InitializeApplication();
        ASSERT_TRUE(app.mInitialized);
        ASSERT_NE(app.mDDInterface, nullptr);
        EXPECT_EQ(app.mDDInterface->mRGBBits, c.format[0] == '8' ? 32u : 16u);
        Picture picture;
        picture.Resize(0, 0, 1024, 768);
        app.mWidgetManager->AddWidget(&picture);
        app.RunApplication();
        EXPECT_GE(app.mDrawCount, 1);

        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(app.mDDInterface->ReadPresentedFrame(&pixels, &w, &h));
        ASSERT_EQ(w, 1024);
        ASSERT_EQ(h, 768);
        auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
        EXPECT_EQ(at(150, 150), c.red) << c.format;
        EXPECT_EQ(at(10, 10), c.blue) << c.format;
        uint32_t blend = at(650, 450);
        EXPECT_NEAR(static_cast<int>((blend >> 8) & 0xFF), static_cast<int>((c.blend >> 8) & 0xFF), 8) << c.format;
        EXPECT_NEAR(static_cast<int>(blend & 0xFF), static_cast<int>(c.blend & 0xFF), 8) << c.format;
        app.mWidgetManager->RemoveWidget(&picture);
    }
    platform::SetDisplayFormatName("8888");
}

// Starts in a folder of the test whose video-card list names the software renderer,
// so the 3D test passes without a GPU.
class ListedCardApp : public PictureApp
{
public:
    bool ChangeDirHook(const std::string&) override
    {
        std::string folder = std::string(std::getenv("BRIO_TEST_ROOT")) + "/cards";
        platform::CreateFolder(folder);
        platform::WritePrivateFile(folder + "/vhw.dat", "software renderer\n", false);
        return platform::ChangeCurrentFolder(folder);
    }
};

TEST(Display, WithThreeDOnThePictureIsDrawnThroughTheDevice)
{
    ListedCardApp app;
    app.RegistryWriteInteger("Is3D", 1); // the player chose 3D
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    ASSERT_NE(app.mDDInterface, nullptr);
    ASSERT_TRUE(app.mDDInterface->mIs3D) << app.mDDInterface->mErrorString;
    Picture picture;
    picture.Resize(0, 0, 1024, 768);
    app.mWidgetManager->AddWidget(&picture);
    app.RunApplication();
    EXPECT_GE(app.mDrawCount, 1);
    platform::RenderTarget* target = app.mDDInterface->RenderTarget();
    ASSERT_NE(target, nullptr);
    platform::LockedSurface l;
    ASSERT_EQ(target->Lock(&l, true), platform::DeviceResult::Ok);
    auto at = [&](int x, int y) {
        uint32_t v = 0;
        std::memcpy(&v, l.bits + y * l.pitch + x * 4, 4);
        return v & 0xFFFFFF;
    };
    EXPECT_EQ(at(150, 150), 0xFF0000u);
    EXPECT_EQ(at(10, 10), 0x0000FFu);
    target->Unlock();
    app.mWidgetManager->RemoveWidget(&picture);
}

} // namespace
} // namespace Brio
