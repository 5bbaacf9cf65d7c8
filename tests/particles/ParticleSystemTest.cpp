// The particle system as its callers see it: the numbers they rely on (pool, stopped
// age, start delay, update rate, paths), a seeded run against stored positions, and
// drawing into a memory image.
#include "particles/zelParticleSystem.h"

#include "framework/graphics/Graphics.h"
#include "tests/particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Brio {
namespace {

using Zel::zelParticleSystem;
using test::MakeTemplate;
using test::StillParams;

constexpr float kPi = 3.14159265358979f;

// Each pixel of a scaled sprite as the average of its 4 x 4 samples, sampled one by one.
std::vector<uint32_t> SampledOneByOne(MemoryImage& source, const Rect& cel, int size)
{
    const uint32_t* bits = source.GetBits();
    std::vector<uint32_t> out;
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx) {
            uint32_t sumA = 0, sumR = 0, sumG = 0, sumB = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    int px = cel.mX + ((dx * 4 + sx) * 2 + 1) * cel.mWidth / (size * 8);
                    int py = cel.mY + ((dy * 4 + sy) * 2 + 1) * cel.mHeight / (size * 8);
                    uint32_t p = bits[py * source.GetWidth() + px];
                    uint32_t a = p >> 24;
                    sumA += a;
                    sumR += ((p >> 16) & 0xFF) * a;
                    sumG += ((p >> 8) & 0xFF) * a;
                    sumB += (p & 0xFF) * a;
                }
            out.push_back(sumA ? ((sumA + 8) / 16) << 24 | (sumR / sumA) << 16 | (sumG / sumA) << 8 | sumB / sumA : 0);
        }
    return out;
}

TEST(ParticleSprite, ScaledCopiesAverageTheSamplesOfEachPixel)
{
    // An odd-sized source of two cels with every alpha, so that rounding and the cel's
    // place both show.
    auto source = std::make_shared<MemoryImage>();
    std::vector<uint32_t> pixels(26 * 9);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>((i * 37) % 256) << 24 | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
    source->SetBits(pixels.data(), 26, 9);
    source->mNumCols = 2;
    ParticleSprite sprite(source);
    const Rect cel = source->GetCelRect(0);
    ASSERT_EQ(cel.mWidth, 13);
    for (int size : {1, 2, 3, 7, 9, 13, 14, 26, 51, 128, 255, 256}) {
        MemoryImage* scaled = sprite.AtSize(size);
        ASSERT_NE(scaled, nullptr) << size;
        ASSERT_EQ(scaled->GetWidth(), size);
        std::vector<uint32_t> got(scaled->GetBits(), scaled->GetBits() + size * size);
        EXPECT_EQ(got, SampledOneByOne(*source, cel, size)) << size;
        EXPECT_EQ(sprite.AtSize(size), scaled) << "made once";
    }
    EXPECT_EQ(sprite.AtSize(0), nullptr);
    EXPECT_EQ(sprite.AtSize(ParticleSprite::kMaxSize + 1), nullptr);
}

TEST(ParticleSystem, CopyOfATemplateHasAFullPoolAndIsStopped)
{
    auto templ = MakeTemplate();
    EXPECT_EQ(templ->GetPoolSize(), 0);
    zelParticleSystem copy(*templ);
    EXPECT_EQ(copy.GetPoolSize(), 500);
    EXPECT_EQ(copy.GetAge(), -2.0f);
    EXPECT_TRUE(copy.IsValid());

    // The pool caps the live particles however fast the system emits.
    ParticleParams fast = StillParams();
    fast.mEmitRate = 20000.0f;
    zelParticleSystem flood(*MakeTemplate(fast));
    flood.FireAt(0, 0);
    for (int i = 0; i < 10; ++i)
        flood.Step(0.01f);
    EXPECT_EQ(flood.GetParticleCount(), 500);
}

TEST(ParticleSystem, StopSetsAgeMinusTwoAndDropsOnlyWhenAsked)
{
    auto templ = MakeTemplate();
    for (bool drop : {false, true}) {
        zelParticleSystem s(*templ);
        s.FireAt(10, 10);
        for (int i = 0; i < 20; ++i)
            s.Step(0.01f);
        EXPECT_NEAR(s.GetAge(), 0.2f, 1e-4f);
        int live = s.GetParticleCount();
        ASSERT_GT(live, 0);
        s.Stop(drop);
        EXPECT_EQ(s.GetAge(), -2.0f);
        EXPECT_EQ(s.GetParticleCount(), drop ? 0 : live);
        s.Step(0.01f); // stopped: no new particles
        EXPECT_EQ(s.GetParticleCount(), drop ? 0 : live);
        // Started again (a station's next rush), the kept particles do not come back:
        // the first step shows only what the new run emits.
        s.Restart(3);
        EXPECT_EQ(s.GetParticleCount(), 0);
    }
    // Fired again while it runs, the particles of the last shot fly on.
    zelParticleSystem s(*templ);
    s.FireAt(10, 10);
    for (int i = 0; i < 20; ++i)
        s.Step(0.01f);
    const int live = s.GetParticleCount();
    s.FireAt(40, 40);
    EXPECT_EQ(s.GetParticleCount(), live);
}

TEST(ParticleSystem, StartDelayHoldsDelayTimesHundredFixedUpdatesAndIsCopied)
{
    for (float delay : {0.0f, 0.05f, 1.0f, 2.5f}) {
        auto templ = MakeTemplate();
        templ->SetStartDelay(delay);
        zelParticleSystem s(*templ);
        EXPECT_EQ(s.GetStartDelay(), delay);
        s.FireAt(0, 0);
        const int held = static_cast<int>(std::lround(delay * 100));
        for (int i = 0; i < held; ++i)
            s.UpdateFixed(0.01f);
        EXPECT_EQ(s.GetParticleCount(), 0) << "delay " << delay;
        s.UpdateFixed(0.01f);
        EXPECT_EQ(s.GetParticleCount(), 1) << "delay " << delay; // 100 a second: one per update
    }
}

TEST(ParticleSystem, FixedUpdatesAdvanceInWholeIntervals)
{
    struct Case { float fps; float interval; int calls; float age; };
    const Case cases[] = {
        {20.0f, 0.05f, 4, 0.0f},  // four 10-ms updates bank 40 ms: no step yet
        {20.0f, 0.05f, 5, 0.05f}, // the fifth makes one whole interval
        {20.0f, 0.05f, 12, 0.10f},
        {0.0f, 0.0f, 7, 0.07f},   // no rate of its own: steps by what it is given
        {-3.0f, 0.0f, 3, 0.03f},
        {1e-39f, 0.0f, 3, 0.03f}, // an interval past any sense (found by fuzzing) is no rate
    };
    auto templ = MakeTemplate();
    for (const Case& c : cases) {
        zelParticleSystem s(*templ);
        s.SetFPS(c.fps);
        EXPECT_FLOAT_EQ(s.GetInterval(), c.interval);
        s.FireAt(0, 0);
        for (int i = 0; i < c.calls; ++i)
            s.UpdateFixed(0.01f);
        EXPECT_NEAR(s.GetAge(), c.age, 1e-5f) << "fps " << c.fps << ", " << c.calls << " calls";
    }
}

TEST(ParticleSystem, EmissionEndsAfterTheLifetimeAndRestartKeepsModeThree)
{
    ParticleParams p = StillParams();
    p.mLifetime = 0.5f;
    zelParticleSystem s(*MakeTemplate(p));
    s.SetMotionPath({{0, 0}, {1000, 0}}, zelParticleSystem::PATH_PINGPONG, 0.0f, 0);
    s.Restart(3);
    EXPECT_EQ(s.GetMode(), zelParticleSystem::PATH_PINGPONG);
    for (int i = 0; i < 49; ++i)
        s.Step(0.01f);
    EXPECT_TRUE(s.IsEmitting());
    s.Step(0.01f);
    EXPECT_EQ(s.GetAge(), -2.0f);
    EXPECT_EQ(s.GetParticleCount(), 50); // they live on after the emission ends
    s.Restart(1);
    EXPECT_EQ(s.GetMode(), zelParticleSystem::PATH_LOOP);
    EXPECT_EQ(s.GetAge(), 0.0f);
}

TEST(ParticleSystem, EmitterFollowsItsPathOnceAndStopsAtItsEnd)
{
    zelParticleSystem s(*MakeTemplate());
    // Speed 1 is 4 pixels an update: 100 pixels take 25 updates.
    s.SetMotionPath({{0, 50}, {100, 50}}, zelParticleSystem::PATH_ONCE, 1.0f, 0);
    s.Start(0);
    EXPECT_EQ(s.GetPosition(), FloatPoint(0, 50));
    for (int i = 0; i < 10; ++i)
        s.Step(0.01f);
    EXPECT_NEAR(s.GetPosition().mX, 40.0f, 0.5f);
    EXPECT_NEAR(s.GetPosition().mY, 50.0f, 0.5f);
    for (int i = 0; i < 15; ++i)
        s.Step(0.01f);
    EXPECT_EQ(s.GetAge(), -2.0f);
    EXPECT_NEAR(s.GetPosition().mX, 100.0f, 0.01f);
    // The particles lie along the way it came.
    float minX = 1e9f, maxX = -1e9f;
    for (const Zel::Particle& q : s.GetParticles()) {
        minX = std::min(minX, q.mX);
        maxX = std::max(maxX, q.mX);
    }
    EXPECT_LT(minX, 10.0f);
    EXPECT_GT(maxX, 90.0f);

    // Fewer than two points: no path, the emitter stays where it was fired.
    zelParticleSystem still(*MakeTemplate());
    still.SetMotionPath({{5, 5}}, 0, 1.0f, 0);
    EXPECT_FALSE(still.GetMotionPath().IsUsable());
    still.FireAt(30, 40);
    still.Step(0.01f);
    EXPECT_EQ(still.GetPosition(), FloatPoint(30, 40));
}

TEST(ParticleSystem, MoveToMovesLiveParticlesOnlyWhenAsked)
{
    for (bool moveParticles : {false, true}) {
        zelParticleSystem s(*MakeTemplate());
        s.FireAt(10, 10);
        for (int i = 0; i < 5; ++i)
            s.Step(0.01f);
        s.MoveTo(110, 60, moveParticles);
        EXPECT_EQ(s.GetPosition(), FloatPoint(110, 60));
        for (const Zel::Particle& q : s.GetParticles()) {
            EXPECT_FLOAT_EQ(q.mX, moveParticles ? 110.0f : 10.0f);
            EXPECT_FLOAT_EQ(q.mY, moveParticles ? 60.0f : 10.0f);
        }
    }
}

TEST(ParticleSystem, CirclePathHasTwelvePointsThirtyDegreesApartAboveRadiusThree)
{
    zelParticleSystem s(*MakeTemplate());
    s.SetCirclePath(3.0f, 100, 100, 1.0f, true);
    EXPECT_TRUE(s.GetMotionPath().Points().empty());

    s.SetCirclePath(39.0f, 139, 154, 1.0f, true);
    const auto& points = s.GetMotionPath().Points();
    ASSERT_EQ(points.size(), 12u);
    EXPECT_TRUE(s.GetMotionPath().IsClosed());
    EXPECT_EQ(s.GetMode(), zelParticleSystem::PATH_LOOP);
    for (size_t i = 0; i < points.size(); ++i) {
        float dx = points[i].mX - 139, dy = points[i].mY - 154;
        EXPECT_NEAR(std::hypot(dx, dy), 39.0f, 1e-3f);
        float angle = std::atan2(dy, dx) * 180.0f / kPi;
        float expected = float(i) * 30.0f;
        EXPECT_NEAR(std::remainder(angle - expected, 360.0f), 0.0f, 1e-3f) << "point " << i;
    }
}

TEST(ParticleSystem, ImageOutlineRaysCoverTheWholeCircle)
{
    auto disc = test::MakeDisc(41);
    auto outline = zelParticleSystem::TraceImageOutline(disc.get(), 100, 200, 2.0f);
    ASSERT_EQ(outline.size(), 32u);
    // Centre of the placed, doubled disc; every point on its rim and no wide gap.
    const float cx = 100 + 20 * 2.0f, cy = 200 + 20 * 2.0f;
    std::vector<float> angles;
    for (const FloatPoint& p : outline) {
        EXPECT_NEAR(std::hypot(p.mX - cx, p.mY - cy), 40.0f, 3.0f);
        angles.push_back(std::atan2(p.mY - cy, p.mX - cx) * 180.0f / kPi);
    }
    std::sort(angles.begin(), angles.end());
    float widest = angles.front() + 360.0f - angles.back();
    for (size_t i = 1; i < angles.size(); ++i)
        widest = std::max(widest, angles[i] - angles[i - 1]);
    EXPECT_LT(widest, 16.0f); // 11.25 degrees apart, bent a little by whole pixels

    zelParticleSystem s(*MakeTemplate());
    s.FollowImageOutline(disc.get(), 100, 200, 2.0f, zelParticleSystem::PATH_LOOP, false);
    EXPECT_EQ(s.GetMotionPath().Points().size(), 32u);
    s.Start(3);
    EXPECT_EQ(s.GetPosition(), outline.front());
}

TEST(ParticleSystem, OutlineOfFewerThanThreePointsLeavesThePathAlone)
{
    struct Case { const char* what; std::shared_ptr<MemoryImage> image; };
    auto twoDots = test::MakeImage(9, 9, 0);
    twoDots->GetBits()[4 * 9 + 8] = 0xFFFFFFFF; // on the ray to the right
    twoDots->GetBits()[4 * 9 + 0] = 0xFFFFFFFF; // on the ray to the left
    twoDots->BitsChanged();
    const Case cases[] = {
        {"transparent", test::MakeImage(16, 16, 0x00FFFFFF)},
        {"two opaque pixels", twoDots},
        {"faint", test::MakeImage(16, 16, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        EXPECT_LT(zelParticleSystem::TraceImageOutline(c.image.get(), 0, 0, 1.0f).size(), 3u) << c.what;
        zelParticleSystem s(*MakeTemplate());
        s.SetCirclePath(10, 50, 50, 1, true);
        s.FollowImageOutline(c.image.get(), 0, 0, 1.0f, 0, false);
        s.FitToImageOutline(c.image.get(), 0, 0, 1.0f, 0, false);
        EXPECT_EQ(s.GetMotionPath().Points().size(), 12u) << c.what;
        EXPECT_TRUE(s.GetEmissionPath().Points().empty()) << c.what;
    }
    zelParticleSystem s(*MakeTemplate());
    s.FollowImageOutline(nullptr, 0, 0, 1.0f, 0, false);
    EXPECT_TRUE(s.GetMotionPath().Points().empty());
}

TEST(ParticleSystem, FittedOutlineBearsTheParticlesAndMovesWithTheEmitter)
{
    auto disc = test::MakeDisc(21);
    zelParticleSystem s(*MakeTemplate());
    s.FitToImageOutline(disc.get(), 300, 100, 1.0f, 1, true);
    s.Restart(3);
    for (int i = 0; i < 30; ++i)
        s.Step(0.01f);
    s.MoveTo(500, 100, true);
    ASSERT_EQ(s.GetParticleCount(), 30);
    for (const Zel::Particle& q : s.GetParticles())
        EXPECT_NEAR(std::hypot(q.mX - 510, q.mY - 110), 10.0f, 1.5f);
}

// A system with its own rate draws a burst's random values and moves its particles in
// the updates before its step: the particles must be the ones a plain step of the whole
// interval makes, also when something else draws from the sequence (a random start on a
// restart), the kind of draw changes (an emission outline) or the particles or the
// emitter move while work done ahead is waiting, and as particles die.
TEST(ParticleSystem, OwnRateEmitsTheParticlesOfAPlainStep)
{
    auto disc = test::MakeDisc(21);
    using Action = std::function<void(zelParticleSystem&)>;
    struct Case
    {
        const char* name;
        float rate, lifetime;
        int delayUpdates;
        Action setUp, midway; // midway: two updates into the third interval
        Action then = nullptr; // one update after midway
    };
    const Action none = [](zelParticleSystem&) {};
    const Case cases[] = {
        {"burst", 6000.0f, 0.03f, 0, none, none},
        {"steady flow", 300.0f, 0.0f, 0, none, none},
        {"after a start delay", 6000.0f, 0.03f, 3, none, none},
        {"random outline points", 900.0f, 0.0f, 0,
         [&](zelParticleSystem& s) { s.FitToImageOutline(disc.get(), 50, 60, 1.0f, 1, true); }, none},
        {"outline set midway", 900.0f, 0.0f, 0, none,
         [&](zelParticleSystem& s) { s.FitToImageOutline(disc.get(), 50, 60, 1.0f, 1, true); }},
        {"restart at a random point of the way", 900.0f, 0.0f, 0,
         [&](zelParticleSystem& s) { s.FollowImageOutline(disc.get(), 50, 60, 2.0f, 1, true); },
         [](zelParticleSystem& s) { s.Restart(3); }},
        {"particles moved midway", 300.0f, 0.0f, 0, none, [](zelParticleSystem& s) { s.MoveTo(140, 90, true); }},
        {"emitter away and back midway", 300.0f, 0.0f, 0, none, [](zelParticleSystem& s) { s.MoveTo(140, 90, false); },
         [](zelParticleSystem& s) { s.MoveTo(100, 120, false); }},
    };
    for (const Case& c : cases) {
        ParticleParams p = StillParams();
        p.mEmitRate = c.rate;
        p.mLifetime = c.lifetime;
        p.mLifeMin = 0.5f;
        p.mLifeMax = 1.5f;
        p.mSpeedMin = 10.0f;
        p.mSpeedMax = 90.0f;
        p.mSizeVariance = 0.4f;
        p.mAreaX = p.mAreaY = 6.0f;
        p.mGravityY = 40.0f;
        p.mDrag = 0.3f;
        p.mStartDelay = 0.01f * float(c.delayUpdates);
        auto templ = MakeTemplate(p);
        zelParticleSystem own(*templ), plain(*templ);
        own.SetFPS(20.0f); // one step every five 10-ms updates
        for (zelParticleSystem* s : {&own, &plain}) {
            c.setUp(*s);
            s->FireAt(100, 120);
        }
        for (int i = 0; i < c.delayUpdates; ++i) {
            own.UpdateFixed(0.01f);
            plain.Step(0.05f);
        }
        // Thirty intervals: the shortest life ends after ten.
        for (int interval = 0; interval < 30; ++interval) {
            int updates = 5;
            if (interval == 2) {
                own.UpdateFixed(0.01f);
                own.UpdateFixed(0.01f);
                c.midway(own);
                c.midway(plain);
                // A restart begins a new interval; anything else goes on with this one.
                updates = own.GetAge() == 0.0f ? 5 : 3;
            }
            for (int i = 0; i < updates; ++i) {
                own.UpdateFixed(0.01f);
                if (interval == 2 && i == 0 && c.then) {
                    c.then(own);
                    c.then(plain);
                }
            }
            plain.Step(0.05f);
            const auto& a = own.GetParticles();
            const auto& b = plain.GetParticles();
            ASSERT_EQ(a.size(), b.size()) << c.name << ", interval " << interval;
            ASSERT_FALSE(a.empty()) << c.name;
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i].mX, b[i].mX) << c.name << ", interval " << interval << ", particle " << i;
                ASSERT_EQ(a[i].mY, b[i].mY) << c.name << ", interval " << interval << ", particle " << i;
                ASSERT_EQ(a[i].mVX, b[i].mVX) << c.name;
                ASSERT_EQ(a[i].mVY, b[i].mVY) << c.name;
                ASSERT_EQ(a[i].mAge, b[i].mAge) << c.name;
                ASSERT_EQ(a[i].mLife, b[i].mLife) << c.name;
                ASSERT_EQ(a[i].mSize, b[i].mSize) << c.name;
            }
        }
    }
}

// Positions of the first particles after 100 steps of a seeded system with speed,
// spread, gravity and drag: stored once from this build; a change to the random
// draws, their order or the motion shows here.
TEST(ParticleSystem, SeededRunMatchesTheStoredResult)
{
    ParticleParams p = StillParams();
    p.mSeed = 12345;
    p.mEmitRate = 30.0f;
    p.mLifeMin = 0.8f;
    p.mLifeMax = 2.0f;
    p.mSpeedMin = 20.0f;
    p.mSpeedMax = 80.0f;
    p.mDirection = 270.0f;
    p.mSpread = 90.0f;
    p.mGravityY = 50.0f;
    p.mDrag = 0.5f;
    p.mAreaX = 3.0f;
    auto templ = MakeTemplate(p);
    auto run = [&] {
        zelParticleSystem s(*templ);
        s.FireAt(200, 300);
        for (int i = 0; i < 100; ++i)
            s.Step(0.01f);
        return s.GetParticles();
    };
    std::vector<Zel::Particle> particles = run();
    struct Stored { float x, y; };
    const Stored stored[] = {
        {174.2365f, 267.5994f},
        {187.8962f, 295.2163f},
        {223.3921f, 279.2788f},
        {210.8894f, 288.0345f},
        {201.6018f, 299.1643f},
        {182.7542f, 269.8146f},
    };
    const size_t n = sizeof stored / sizeof stored[0];
    ASSERT_EQ(particles.size(), 28u);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(particles[i].mX, stored[i].x, 1e-3f) << "particle " << i;
        EXPECT_NEAR(particles[i].mY, stored[i].y, 1e-3f) << "particle " << i;
    }
    // The same seed gives the same run.
    std::vector<Zel::Particle> again = run();
    ASSERT_EQ(again.size(), particles.size());
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].mX, particles[i].mX);
}

class ParticleRender : public ::testing::Test
{
protected:
    static constexpr uint32_t kBackground = 0xFF202020;
    std::shared_ptr<MemoryImage> frame = test::MakeImage(64, 64, kBackground);

    uint32_t At(int x, int y) { return frame->GetBits()[y * 64 + x]; }
    // Pixels that changed, and whether all of them lie in the box.
    int Changed(int x0, int y0, int x1, int y1, bool* allInside)
    {
        int changed = 0;
        *allInside = true;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (At(x, y) != kBackground) {
                    ++changed;
                    *allInside = *allInside && x >= x0 && x <= x1 && y >= y0 && y <= y1;
                }
        return changed;
    }
};

TEST_F(ParticleRender, DrawsOnlyUnderTheEmitterInEitherBlend)
{
    struct Case { int blend; Color tint; uint32_t centre; };
    const Case cases[] = {
        {ParticleParams::BLEND_ADDITIVE, Color(100, 50, 0, 255), 0xFF845220},
        {ParticleParams::BLEND_NORMAL, Color(100, 50, 0, 255), 0xFF643200},
    };
    for (const Case& c : cases) {
        frame = test::MakeImage(64, 64, kBackground);
        ParticleParams p = StillParams();
        p.mBlend = c.blend;
        p.mStartRed = p.mEndRed = float(c.tint.mRed);
        p.mStartGreen = p.mEndGreen = float(c.tint.mGreen);
        p.mStartBlue = p.mEndBlue = float(c.tint.mBlue);
        p.mSizeStart = p.mSizeEnd = 6.0f;
        zelParticleSystem s(*MakeTemplate(p));
        s.FireAt(20, 40);
        s.Step(0.01f);
        ASSERT_EQ(s.GetParticleCount(), 1);
        Graphics g(frame.get());
        s.Render(&g);
        bool inside = false;
        EXPECT_GT(Changed(17, 37, 22, 42, &inside), 12);
        EXPECT_TRUE(inside) << "blend " << c.blend;
        for (int shift : {0, 8, 16, 24}) // the blitters' tint rounds to within a step or two
            EXPECT_NEAR(int((At(20, 40) >> shift) & 0xFF), int((c.centre >> shift) & 0xFF), 2) << "blend " << c.blend;
        // The context is left as it was found.
        EXPECT_EQ(g.GetDrawMode(), Graphics::DRAWMODE_NORMAL);
        EXPECT_FALSE(g.GetColorizeImages());
    }
}

TEST_F(ParticleRender, SizeAndAlphaFollowTheParticlesLife)
{
    ParticleParams p = StillParams();
    p.mLifeMin = p.mLifeMax = 1.0f;
    p.mSizeStart = 2.0f;
    p.mSizeEnd = 22.0f;
    p.mStartAlpha = 255.0f;
    p.mEndAlpha = 0.0f;
    p.mBlend = ParticleParams::BLEND_ADDITIVE;
    zelParticleSystem s(*MakeTemplate(p));
    s.FireAt(32, 32);
    s.Step(0.01f);
    s.Stop(false);
    for (int i = 0; i < 49; ++i)
        s.Step(0.01f); // half its life: about 12 pixels across, alpha near 128
    Graphics g(frame.get());
    s.Render(&g);
    bool inside = false;
    int changed = Changed(26, 26, 38, 38, &inside);
    EXPECT_TRUE(inside);
    EXPECT_GT(changed, 80);
    uint32_t centre = At(32, 32);
    EXPECT_NEAR(int((centre >> 16) & 0xFF), 0x20 + 128, 3);
    // A dead particle draws nothing.
    for (int i = 0; i < 60; ++i)
        s.Step(0.01f);
    EXPECT_EQ(s.GetParticleCount(), 0);
}

} // namespace
} // namespace Brio
