// The start view's food corner played headless through the window's message queue: a
// cookie baked with a click, a cake built with clicks, a decoration painted with one
// drag; the last frame is saved and its pixels read back.
#include "game/app/FoodCorner.h"

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "game/app/GameApp.h"
#include "game/app/StartView.h"
#include "game/food/BakeryProduct.h"
#include "game/food/Food.h"
#include "game/food/FoodAnimation.h"
#include "game/food/FoodHosts.h"
#include "game/food/FoodSmoke.h"
#include "game/food/SpecialCakeDecoration.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace Brio {
namespace {

using platform::PackPoint;
using platform::WindowMessage;

// Writes 32-bit pixels as an uncompressed top-down TGA, a form the image loader reads.
bool SaveTga(const std::string& path, const uint32_t* pixels, int width, int height)
{
    std::ofstream out(path, std::ios::binary);
    const uint8_t header[18] = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8),
        uint8_t(height), uint8_t(height >> 8), 32, 8 | 0x20 };
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < width * height; ++i) {
        const uint32_t p = pixels[i] | 0xFF000000u;
        const char bgra[4] = { char(p), char(p >> 8), char(p >> 16), char(p >> 24) };
        out.write(bgra, 4);
    }
    return bool(out);
}

struct Rgb
{
    int r, g, b;
};
Rgb At(ImageLib::Image& image, int x, int y)
{
    const uint32_t p = image.GetBits()[y * image.GetWidth() + x];
    return { int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF) };
}

// Posts the scripted mouse events at their update after loading and watches the corner.
class CornerApp : public GameApp
{
public:
    std::multimap<int, WindowMessage> script; // update after loading -> message
    std::function<void(int since, FoodCorner&)> watch;
    int runFor = 0;
    std::string framePath;
    int loadedAt = -1;

    void Post(int since, unsigned message, unsigned keys, int x, int y)
    {
        script.emplace(since, WindowMessage { 0, message, keys, PackPoint(x, y) });
    }
    void Click(int since, IntPoint p)
    {
        Post(since, platform::kMsgMouseMove, 0, p.mX, p.mY);
        Post(since, platform::kMsgLButtonDown, platform::kMkLButton, p.mX, p.mY);
        Post(since, platform::kMsgLButtonUp, 0, p.mX, p.mY);
    }

    void LoadingThreadCompleted() override
    {
        GameApp::LoadingThreadCompleted();
        ShowStartView(); // the game starts on the demo menu
        loadedAt = mUpdateCount;
    }
    void UpdateFrames() override
    {
        GameApp::UpdateFrames();
        if (loadedAt < 0 || !mMainWindow || !GetStartView() || !GetStartView()->GetFoodCorner())
            return;
        const int since = mUpdateCount - loadedAt;
        watch(since, *GetStartView()->GetFoodCorner());
        auto [first, last] = script.equal_range(since);
        for (auto it = first; it != last; ++it) {
            WindowMessage message = it->second;
            message.window = mMainWindow->Id();
            platform::PostWindowMessage(message);
        }
        if (since == runFor - 1 && mDDInterface && mDDInterface->GetScreenImage()) {
            DDImage* screen = mDDInterface->GetScreenImage();
            SaveTga(framePath, screen->GetBits(), screen->GetWidth(), screen->GetHeight());
        }
        if (since == runFor)
            platform::PostWindowMessage(WindowMessage { mMainWindow->Id(), platform::kMsgClose, 0, 0 });
    }
};

TEST(FoodCorner, BakesBuildsAndPaintsOnTheStartViewThroughTheMessageQueue)
{
    CornerApp app;
    app.SetCommandLine(std::string("bakery --start=DemoMenu --data=") + BRIO_SOURCE_DIR);
    app.framePath = std::string(FRAME_DIR) + "/food_corner.tga";
    std::remove(app.framePath.c_str());
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);

    // Where the pieces lie; checked against the corner once it exists.
    const IntPoint cookie(118, 320), cake(118, 488);
    const IntPoint spots[] = { { 898, 324 }, { 946, 324 }, { 922, 364 } }; // the decoration's three segments
    // A busy machine may hand several updates' messages over in one frame: the steps
    // lie far enough apart that each is seen on its own.
    app.Click(5, cookie);
    for (int since : { 15, 25, 35 })
        app.Click(since, cake);
    // One drag over the three spots, through a point between them that paints nothing.
    app.Post(50, platform::kMsgMouseMove, 0, spots[0].mX, spots[0].mY);
    app.Post(50, platform::kMsgLButtonDown, platform::kMkLButton, spots[0].mX, spots[0].mY);
    app.Post(60, platform::kMsgMouseMove, platform::kMkLButton, 922, 300);
    app.Post(70, platform::kMsgMouseMove, platform::kMkLButton, spots[1].mX, spots[1].mY);
    app.Post(80, platform::kMsgMouseMove, platform::kMkLButton, spots[2].mX, spots[2].mY);
    app.Post(90, platform::kMsgLButtonUp, 0, spots[2].mX, spots[2].mY);
    app.runFor = 440; // past the three seconds of baking and the done sparkle

    IntPoint walkerAtStart(-1, -1), walkerAtEnd(-1, -1);
    bool placed = false, bakingHalfway = false, particles = false, hostsRegistered = false;
    int smokeAlpha = 0, cookingFrom = -1, doneAnimationFrom = -1, doneAnimationTo = -1;
    std::set<size_t> cakeSizes, paintedCounts;
    app.watch = [&](int since, FoodCorner& corner) {
        StartView& view = *app.GetStartView();
        if (since == 1) {
            walkerAtStart = view.WalkerFeet();
            placed = corner.CookieRect().Contains(cookie.mX, cookie.mY) && corner.CakeRect().Contains(cake.mX, cake.mY)
                && corner.DecorationRect().Contains(spots[0].mX, spots[0].mY);
            hostsRegistered = GetFoodScreenHost() == &corner && GetSceneHost() == &view;
        }
        walkerAtEnd = view.WalkerFeet();
        cakeSizes.insert(corner.Cake()->GetComponents().size());
        size_t painted = 0;
        for (const auto& s : corner.Decoration()->GetSegments())
            painted += s.painted;
        paintedCounts.insert(painted);
        particles = particles || corner.Decoration()->HasParticles();
        if (corner.Cookie()->IsCooking() && cookingFrom < 0)
            cookingFrom = since;
        if (cookingFrom >= 0 && since == cookingFrom + 150)
            bakingHalfway = corner.Cookie()->IsCooking() && !corner.Cookie()->IsCooked();
        for (const auto& smoke : corner.Cookie()->GetSmokes())
            smokeAlpha = std::max(smokeAlpha, smoke->GetCurrentAlpha());
        bool animating = false;
        for (ImageObject* object : view.Scene().GetObjects())
            animating = animating || dynamic_cast<FoodAnimation*>(object);
        if (animating && doneAnimationFrom < 0)
            doneAnimationFrom = since;
        if (!animating && doneAnimationFrom >= 0 && doneAnimationTo < 0)
            doneAnimationTo = since;
    };
    app.RunApplication();

    ASSERT_NE(app.GetStartView(), nullptr);
    ASSERT_TRUE(placed);
    EXPECT_TRUE(hostsRegistered);
    FoodCorner* corner = app.GetStartView()->GetFoodCorner();
    ASSERT_NE(corner, nullptr);

    // The cookie baked for three seconds under its steam and ended in the done sparkle,
    // which played on the view and left it.
    EXPECT_TRUE(bakingHalfway);
    EXPECT_GT(smokeAlpha, 100);
    EXPECT_TRUE(corner->Cookie()->IsCooked());
    EXPECT_FALSE(corner->Cookie()->IsCooking());
    ASSERT_GE(cookingFrom, 0);
    EXPECT_EQ(doneAnimationFrom - cookingFrom, 300);
    EXPECT_GT(doneAnimationTo, doneAnimationFrom);

    // A component per click, in the order a cake is built; the frosting takes the
    // colour of the layer below it.
    EXPECT_EQ(cakeSizes, (std::set<size_t> { 0, 1, 2, 3 }));
    const ComponentList built = { { L"cake", L"vanilla" }, { L"cake", L"chocolate" }, { L"frosting", L"pink" } };
    EXPECT_EQ(corner->Cake()->GetComponents(), built);

    // The press paints the spot under it, the drag the other two; the last one finishes
    // the decoration and starts its particles.
    EXPECT_EQ(paintedCounts, (std::set<size_t> { 0, 1, 2, 3 }));
    for (const auto& s : corner->Decoration()->GetSegments())
        EXPECT_TRUE(s.painted) << s.x << "," << s.y;
    EXPECT_EQ(corner->DecorationsDone(), 1);
    EXPECT_TRUE(particles);

    // Presses on the foods are the corner's: the walker stayed where it was.
    EXPECT_EQ(walkerAtEnd, walkerAtStart);

    // The saved frame shows the baked cookie, the dark frosting and the roses.
    std::unique_ptr<ImageLib::Image> frame = ImageLib::GetImage(app.framePath);
    ASSERT_NE(frame, nullptr) << app.framePath;
    ASSERT_EQ(frame->GetWidth(), 1024);
    const Rgb baked = At(*frame, 110, 330), frosting = At(*frame, 118, 468);
    EXPECT_TRUE(baked.r > baked.g && baked.g > baked.b && baked.r < 225) << baked.r << " " << baked.g << " " << baked.b;
    EXPECT_TRUE(frosting.r < 90 && frosting.g < 50 && frosting.b < 40) << frosting.r << " " << frosting.g;
    for (const IntPoint& spot : spots) {
        const Rgb rose = At(*frame, spot.mX, spot.mY);
        EXPECT_TRUE(rose.r > 140 && rose.g < 80 && rose.b > 60 && rose.b < 110) << spot.mX << "," << spot.mY;
    }
}

} // namespace
} // namespace Brio
