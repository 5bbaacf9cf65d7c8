// Transitions: snapshots copied or captured, the two fades' alpha curves and callback
// timing, the circle wipe's masks and lengths, the dissolve and the replayed warps.
#include "libCore/scenes/CircleFlow.h"
#include "libCore/scenes/TransitionCircleFlow.h"
#include "libCore/scenes/TransitionWarps.h"
#include "libCore/scenes/Transitions.h"

#include "TransitionTestSupport.h"

#include "framework/app/CriticalSection.h"
#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Graphics.h"

#include "platform/paths/Paths.h"
#include "platform/system/Files.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

using namespace Brio;
using test::CallbackLog;
using test::RunToEnd;

namespace {

uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

// Every channel within 2: a blend of 255 lands as 254.
bool Near(uint32_t got, uint32_t want)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 2)
            return false;
    return true;
}

} // namespace

TEST(Transitions, InitCopiesTheImageIntoASnapshotOfTheWidgetsSize)
{
    test::SizedApp sized(64, 48);
    auto image = test::SolidImage(32, 16, 0xFF336699u);
    Transitions t(&sized.app, nullptr, image.get());
    image.reset(); // the snapshot is a copy
    ASSERT_NE(t.GetSnapshot(), nullptr);
    EXPECT_EQ(t.GetSnapshot()->GetWidth(), 64);
    EXPECT_EQ(t.GetSnapshot()->GetHeight(), 48);
    const uint32_t* bits = t.GetSnapshot()->GetBits();
    EXPECT_TRUE(Near(bits[0], 0xFF336699u));
    EXPECT_TRUE(Near(bits[15 * 64 + 31], 0xFF336699u));
    EXPECT_EQ(Alpha(bits[20 * 64 + 40]), 0u); // outside the given image
    EXPECT_TRUE(t.IsRunning());
    EXPECT_TRUE(t.mHasAlpha);
    EXPECT_EQ(t.GetRect(), Rect(0, 0, 64, 48));
}

TEST(Transitions, CaptureCopiesTheDrawSurfaceOnceAndLeavesTheDisplayIntact)
{
    test::DisplayApp display(320, 240);
    ASSERT_EQ(display.result, RESULT_OK);
    display.FillScreen(Color(10, 200, 30, 255));
    platform::Surface* drawSurface = display.device->mDrawSurface.get();

    Transitions t(&display.app, nullptr, nullptr);
    EXPECT_EQ(t.GetSnapshot(), nullptr);
    t.CaptureScreen();
    DDImage* snapshot = t.GetSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(display.device->mDrawSurface.get(), drawSurface);
    EXPECT_EQ(snapshot->mSurface, nullptr); // the pixels live in the image's own buffer
    EXPECT_TRUE(snapshot->mIsVolatile);
    EXPECT_EQ(snapshot->mD3DFlags & 8u, 8u);
    ASSERT_EQ(snapshot->GetWidth(), 320);
    const uint32_t p = snapshot->GetBits()[120 * 320 + 160];
    EXPECT_EQ(Alpha(p), 255u);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 200, 2);

    display.FillScreen(Color(0, 0, 0, 255));
    t.CaptureScreen(); // a second capture keeps the first picture
    EXPECT_EQ(t.GetSnapshot(), snapshot);
    EXPECT_NEAR(static_cast<int>((t.GetSnapshot()->GetBits()[0] >> 8) & 0xFF), 200, 2);

    // A fade given an image shows that image, not the screen.
    auto image = test::SolidImage(320, 240, 0xFFFF0000u);
    TransitionScreenFade fade(&display.app, nullptr, image.get());
    EXPECT_TRUE(Near(fade.GetSnapshot()->GetBits()[0], 0xFFFF0000u));
}

// A windowed program whose player chose 3D, started in a folder whose video-card
// list names the software renderer so the 3D test passes without a GPU; it draws
// 20 updates' worth of frames, then closes.
class ThreeDApp : public BrioAppBase
{
public:
    ThreeDApp()
    {
        mRegKey = "Test\\Capture3D";
        mIsWindowed = true;
    }
    bool ChangeDirHook(const std::string&) override
    {
        std::string folder = std::string(std::getenv("BRIO_TEST_ROOT")) + "/capture3d";
        platform::CreateFolder(folder);
        platform::WritePrivateFile(folder + "/vhw.dat", "software renderer\n", false);
        return platform::ChangeCurrentFolder(folder);
    }
    void LoadSettingsFromRegistry() override
    {
        BrioAppBase::LoadSettingsFromRegistry();
        mIsWindowed = true;
    }
    void UpdateFrames() override
    {
        BrioAppBase::UpdateFrames();
        if (mUpdateCount == 20 && mMainWindow)
            platform::PostWindowMessage(platform::WindowMessage{mMainWindow->Id(), platform::kMsgClose, 0, 0});
    }
};

TEST(Transitions, CaptureInThreeDTakesTheLastFramePresentedByTheDevice)
{
    // The app starts in a folder of its own; the later tests read files relative to
    // the test's folder.
    const std::filesystem::path folder = std::filesystem::current_path();
    struct Back
    {
        const std::filesystem::path& to;
        ~Back() { std::filesystem::current_path(to); }
    } back{folder};
    ThreeDApp app;
    app.RegistryWriteInteger("Is3D", 1);
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    ASSERT_TRUE(app.mDDInterface && app.mDDInterface->mIs3D) << app.mDDInterface->mErrorString;
    test::Backdrop backdrop(Color(10, 200, 30, 255));
    backdrop.Resize(0, 0, app.mWidth, app.mHeight);
    app.mWidgetManager->AddWidget(&backdrop);
    app.RunApplication();
    ASSERT_GE(app.mDrawCount.load(), 1);

    Transitions t(&app, nullptr, nullptr);
    t.CaptureScreen();
    DDImage* snapshot = t.GetSnapshot();
    ASSERT_NE(snapshot, nullptr);
    ASSERT_EQ(snapshot->GetWidth(), app.mWidth);
    ASSERT_EQ(snapshot->GetHeight(), app.mHeight);
    EXPECT_EQ(snapshot->mSurface, nullptr);
    for (int at : {0, (app.mHeight / 2) * app.mWidth + app.mWidth / 2, app.mWidth * app.mHeight - 1})
        EXPECT_TRUE(Near(snapshot->GetBits()[at], 0xFF0AC81Eu)) << std::hex << snapshot->GetBits()[at];
    app.mWidgetManager->RemoveWidget(&backdrop);
}

TEST(TransitionScreenFade, FadesToThreeIn84UpdatesThenReportsTheEndEveryUpdate)
{
    test::SizedApp sized(16, 16);
    auto image = test::SolidImage(16, 16, 0xFFFFFFFFu);
    CallbackLog log;
    TransitionScreenFade fade(&sized.app, &log, image.get());
    std::vector<int> alphas;
    for (log.update = 1; log.update <= 88; ++log.update) {
        fade.Update();
        alphas.push_back(fade.GetAlpha());
    }
    EXPECT_EQ(alphas[0], 252);
    EXPECT_EQ(alphas[83], 3);
    EXPECT_EQ(alphas[87], 3);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(log.ended, (std::vector<int>{85, 86, 87, 88}));

    // Drawn at its alpha over what lies beneath.
    auto screen = test::SolidImage(16, 16, 0xFF000000u);
    Graphics g(screen.get());
    fade.Draw(&g);
    EXPECT_NEAR(static_cast<int>(screen->GetBits()[0] & 0xFF), 3, 1);
}

TEST(TransitionImageFade, FadesInHoldsAndFadesOutByTicks)
{
    struct Case
    {
        int in, hold, out;
        std::vector<int> alphas; // after updates 1, 2, ...
        std::vector<int> shown, ended;
    };
    const Case cases[] = {
        {3, 5, 8, {85, 170, 255, 255, 255, 170, 85, 0, 0, 0}, {3}, {9}},
        // No fade-in: full alpha at once and never "shown"; no fade-out and no division.
        {0, 2, 2, {255, 255, 255, 255}, {}, {3}},
    };
    for (const Case& c : cases) {
        test::SizedApp sized(8, 8);
        CallbackLog log;
        TransitionImageFade fade;
        fade.SetApp(&sized.app);
        fade.SetCallback(&log);
        fade.SetTimes(c.in, c.hold, c.out);
        std::vector<int> alphas;
        for (size_t i = 0; i < c.alphas.size(); ++i) {
            ++log.update;
            fade.Update();
            alphas.push_back(fade.GetAlpha());
        }
        EXPECT_EQ(alphas, c.alphas) << c.in << "/" << c.hold << "/" << c.out;
        EXPECT_EQ(log.shown, c.shown);
        EXPECT_EQ(log.ended, c.ended);
    }
}

TEST(TransitionImageFade, DrawsEntriesStretchedOrAtTheirPositionAtTheFadeAlpha)
{
    test::SizedApp sized(40, 20);
    TransitionImageFade fade;
    fade.SetApp(&sized.app);
    fade.SetTimes(1, 5, 6);
    auto stretched = test::SolidImage(2, 2, 0xFFFF0000u);
    auto unscaled = test::SolidImage(4, 4, 0xFF0000FFu);
    fade.AddImage(nullptr, 0, 0, 0, 0);
    fade.AddImage(stretched.get(), 0, 0, 10, 10);
    fade.AddImage(unscaled.get(), 20, 5, 0, 9);
    EXPECT_EQ(fade.GetImages().size(), 2u);
    fade.Update(); // alpha 255

    auto screen = test::SolidImage(40, 20, 0xFF000000u);
    Graphics g(screen.get());
    fade.Draw(&g);
    const uint32_t* bits = screen->GetBits();
    EXPECT_TRUE(Near(bits[9 * 40 + 9], 0xFFFF0000u));
    EXPECT_TRUE(Near(bits[5 * 40 + 23], 0xFF0000FFu));
    EXPECT_EQ(bits[9 * 40 + 23] & 0xFFFFFF, 0u); // the zero height drew it at its own size
    EXPECT_FALSE(g.GetColorizeImages());
    // The images stay the caller's until ClearImages.
    fade.ClearImages();
    (void)stretched.release();
    (void)unscaled.release();
    EXPECT_TRUE(fade.GetImages().empty());
}

TEST(CircleFlow, RingWalkMatchesTheFullScanOnSeededSizes)
{
    std::mt19937 random(20261229);
    struct Size { int w, h, r0, step; };
    std::vector<Size> sizes = {{1024, 768, 5, 5}, {1024, 768, 10, 5}, {7, 5, 1, 1}, {1, 1, 1, 1}, {60, 200, 3, 7}};
    for (int i = 0; i < 12; ++i)
        sizes.push_back({static_cast<int>(random() % 90) + 1, static_cast<int>(random() % 90) + 1,
            static_cast<int>(random() % 12) - 2, static_cast<int>(random() % 6) + 1});
    for (const Size& s : sizes) {
        auto image = test::SolidImage(s.w, s.h, 0xFFFFFFFFu);
        CircleFlow flow(image.get());
        flow.BuildByRadius(s.r0, s.step);
        std::vector<PixelList> frames;
        std::vector<int32_t> radii;
        BuildRingsByFullScan(s.w, s.h, s.r0, s.step, frames, radii);
        EXPECT_EQ(flow.GetRadii(), radii) << s.w << "x" << s.h << " r0 " << s.r0 << " step " << s.step;
        EXPECT_TRUE(flow.GetFrames() == frames) << s.w << "x" << s.h << " r0 " << s.r0 << " step " << s.step;
    }
}

TEST(CircleFlow, FrameCountsFollowTheHeight)
{
    auto screen = test::SolidImage(1024, 768, 0xFFFFFFFFu);
    CircleFlow flow(screen.get());
    flow.BuildByRadius(5, 5);
    EXPECT_EQ(flow.GetFrames().size(), 154u);
    flow.BuildByRadius(10, 5);
    EXPECT_EQ(flow.GetFrames().size(), 153u);
    // Every pixel of the centre disc and the rings lies inside the image.
    for (const PixelList& frame : flow.GetFrames())
        for (uint32_t index : frame)
            ASSERT_LT(index, 1024u * 768u);

    // An empty image or a first radius past the height: one frame.
    MemoryImage empty;
    CircleFlow none(&empty);
    none.BuildByRadius(5, 5);
    EXPECT_EQ(none.GetFrames().size(), 1u);
    flow.BuildByRadius(800, 5);
    EXPECT_EQ(flow.GetFrames().size(), 1u);
    flow.BuildByArea(2000, 0);
    EXPECT_EQ(flow.GetRadii().front(), static_cast<int>(std::sqrt(2000.0f) / 3.14159265358979));
    EXPECT_GE(flow.GetRadii().back(), 768);
}

TEST(TransitionCircleFlow, WipesEndAfter154InwardAnd152OutwardUpdates)
{
    test::SizedApp sized(1024, 768);
    auto image = test::SolidImage(1024, 768, 0xFF808080u);
    struct Case { bool inward; int updates; };
    for (Case c : {Case{true, 154}, Case{false, 152}}) {
        CallbackLog log;
        std::unique_ptr<TransitionCircleFlow> wipe;
        if (c.inward)
            wipe = std::make_unique<TransitionCircleFlowIn>(&sized.app, &log, image.get());
        else
            wipe = std::make_unique<TransitionCircleFlowOut>(&sized.app, &log, image.get());
        const uint32_t* bits = wipe->GetSnapshot()->GetBits();
        wipe->Update();
        log.update = 1;
        // Inward clears the centre first, outward the outermost ring.
        EXPECT_EQ(Alpha(bits[384 * 1024 + 512]), c.inward ? 0u : 255u);
        EXPECT_EQ(RunToEnd(*wipe, log, 400), c.updates);
        EXPECT_EQ(log.ended, std::vector<int>{c.updates});
        EXPECT_EQ(Alpha(bits[0]), 0u);
        // The outward wipe never clears its centre disc; drawing stops with the end.
        EXPECT_EQ(Alpha(bits[384 * 1024 + 512]), c.inward ? 0u : 255u);
        wipe->Update();
        auto screen = test::SolidImage(8, 8, 0xFF000000u);
        Graphics g(screen.get());
        wipe->Draw(&g);
        EXPECT_EQ(screen->GetBits()[0], 0xFF000000u);
        EXPECT_EQ(log.ended.size(), 1u);
    }
}

TEST(TransitionCircleFlow, WithoutAPictureTheWipeEndsInItsFirstUpdate)
{
    test::SizedApp sized(64, 48); // no display: nothing to capture
    CallbackLog log;
    TransitionCircleFlowOut wipe(&sized.app, &log, nullptr);
    EXPECT_EQ(wipe.GetSnapshot(), nullptr);
    EXPECT_EQ(RunToEnd(wipe, log, 50), 1);
    wipe.Update();
    EXPECT_EQ(log.ended, std::vector<int>{1});
}

TEST(TransitionCircleFlow, DecorationCyclesItsCelsEveryOtherUpdate)
{
    test::SizedApp sized(64, 64);
    auto image = test::SolidImage(64, 64, 0xFF808080u);
    auto decoration = test::SolidImage(8, 4, 0xFFFFFFFFu);
    decoration->mNumCols = 2; // two cels
    TransitionCircleFlowIn wipe(&sized.app, nullptr, image.get());
    wipe.SetDecoration(decoration.get());
    std::vector<int> cels;
    for (int i = 0; i < 5; ++i) {
        wipe.Update();
        cels.push_back(wipe.GetDecorationCel());
    }
    EXPECT_EQ(cels, (std::vector<int>{0, 1, 1, 0, 0}));
}

TEST(TransitionPixelate, ClearsSixThousandShuffledPixelsPerUpdateForSixtyUpdates)
{
    test::SizedApp sized(200, 100); // 20,000 pixels: cleared by update 4
    auto image = test::SolidImage(200, 100, 0xFF404040u);
    SeedGlobalRandom(7);
    CallbackLog log;
    TransitionPixelate dissolve(&sized.app, &log, image.get());
    EXPECT_EQ(log.shown, std::vector<int>{0}); // before the first update
    const std::vector<uint32_t>& order = dissolve.GetOrder();
    ASSERT_EQ(order.size(), 20000u);
    EXPECT_EQ(std::set<uint32_t>(order.begin(), order.end()).size(), 20000u);
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));

    auto transparent = [&] {
        const uint32_t* bits = dissolve.GetSnapshot()->GetBits();
        return std::count_if(bits, bits + 20000, [](uint32_t p) { return Alpha(p) == 0; });
    };
    log.update = 1;
    dissolve.Update();
    EXPECT_EQ(transparent(), 6000);
    EXPECT_EQ(RunToEnd(dissolve, log, 100), 60);
    EXPECT_EQ(transparent(), 20000);
    EXPECT_EQ(log.ended, std::vector<int>{60});

    // The same seed shuffles the same way.
    SeedGlobalRandom(7);
    TransitionPixelate again(&sized.app, nullptr, image.get());
    EXPECT_EQ(again.GetOrder(), order);
}

TEST(MeshWarps, PrecomputedListsHaveTheirLengthsForTheScreen)
{
    PrecomputeTwistFrames(1024, 768);
    PrecomputePageFlipFrames(1024, 768);
    PrecomputePageSkewFrames(1024, 768);
    EXPECT_EQ(TwistFrames().size(), 86u);
    EXPECT_NEAR(static_cast<int>(PageFlipFrames().size()), 46, 4);
    EXPECT_NEAR(static_cast<int>(PageSkewFrames().size()), 125, 10);
    // Frame 0 of the twist is the untouched grid; every frame is a whole grid.
    const MeshFrame& rest = TwistFrames().front();
    ASSERT_EQ(rest.mPoints.size(), static_cast<size_t>(kWarpColumns * kWarpRows));
    EXPECT_FLOAT_EQ(rest.mPoints.back().x, 1024.0f);
    EXPECT_FLOAT_EQ(rest.mPoints.back().y, 768.0f);
    // Page points only ever move to the right.
    const MeshFrame& last = PageFlipFrames().back();
    for (int k = 0; k < kWarpColumns * kWarpRows; ++k)
        ASSERT_GE(last.mPoints[static_cast<size_t>(k)].x + 0.01f, rest.mPoints[static_cast<size_t>(k)].x);
    // On a small screen the grid's right column never leaves the fixed test box: the
    // passes stop at their cap.
    PrecomputePageFlipFrames(100, 100);
    EXPECT_EQ(PageFlipFrames().size(), static_cast<size_t>(kMaxPagePasses));
    PageFlipFrames() = MeshFrameList();
    // A second run starts its list afresh.
    PrecomputeTwistFrames(1024, 768);
    EXPECT_EQ(TwistFrames().size(), 86u);
}

TEST(MeshWarps, ReplayEndsOneEighthShortAndWithoutAPictureAtOnce)
{
    test::SizedApp sized(1024, 768);
    auto image = test::SolidImage(1024, 768, 0xFF00FF00u);
    PrecomputeTwistFrames(1024, 768);
    CallbackLog log;
    TransitionTwist twist(&sized.app, &log, image.get());
    ASSERT_EQ(twist.GetFrameCount(), 86);
    EXPECT_EQ(RunToEnd(twist, log, 200), 76);
    EXPECT_EQ(log.ended, std::vector<int>{76});
    // The mesh holds frame 75's grid.
    float x = 0, y = 0;
    twist.GetMesh()->GetPoint(0, 0, x, y, 1);
    EXPECT_FLOAT_EQ(x, TwistFrames()[75].mPoints[0].x);
    EXPECT_FLOAT_EQ(y, TwistFrames()[75].mPoints[0].y);

    // Fewer than 8 frames are all shown.
    MeshFrameList& flips = PageFlipFrames();
    flips.assign(TwistFrames().begin(), TwistFrames().begin() + 5);
    CallbackLog flipLog;
    TransitionPageFlip flip(&sized.app, &flipLog, image.get());
    EXPECT_EQ(RunToEnd(flip, flipLog, 50), 5);

    // No picture: the warp ends in its first update, telling the callback once.
    CallbackLog bare;
    TransitionPageSkew skew(&sized.app, &bare, nullptr);
    EXPECT_EQ(RunToEnd(skew, bare, 50), 1);
    skew.Update();
    EXPECT_EQ(bare.ended, std::vector<int>{1});
}

TEST(MeshWarps, TwistWithoutFramesShrinksLiveUntilTooSmall)
{
    test::SizedApp sized(120, 90);
    auto image = test::SolidImage(120, 90, 0xFF00FF00u);
    TwistFrames().clear();
    CallbackLog log;
    TransitionTwist twist(&sized.app, &log, image.get());
    // 120 x 90 shrinks by 12 x 9 per update: below 32 high after 7 updates.
    EXPECT_EQ(RunToEnd(twist, log, 100), 7);
    EXPECT_EQ(log.ended, std::vector<int>{7});
    // A page kind without frames has nothing to play and ends at once.
    PageSkewFrames().clear();
    CallbackLog pageLog;
    TransitionPageSkew skew(&sized.app, &pageLog, image.get());
    EXPECT_EQ(RunToEnd(skew, pageLog, 100), 1);

    // Drawn, the twist's picture lands on the screen.
    auto screen = test::SolidImage(120, 90, 0xFF000000u);
    Graphics g(screen.get());
    twist.Draw(&g);
    const uint32_t* bits = screen->GetBits();
    EXPECT_GT(std::count_if(bits, bits + 120 * 90, [](uint32_t p) { return (p & 0xFF00) > 0x8000; }), 0);
}

TEST(Transitions, CaptureWaitsForTheDisplayLock)
{
    test::DisplayApp display(64, 48);
    ASSERT_EQ(display.result, RESULT_OK);
    Transitions t(&display.app, nullptr, nullptr);
    std::thread capture;
    {
        // Held here as the cursor thread holds it while it draws.
        ScopedCriticalSection held(display.device->mCritSect);
        capture = std::thread([&t] { t.CaptureScreen(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(t.GetSnapshot(), nullptr);
    }
    capture.join();
    EXPECT_NE(t.GetSnapshot(), nullptr);
}
