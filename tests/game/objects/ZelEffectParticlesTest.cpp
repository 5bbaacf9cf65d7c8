// The effects' particles over a real particle system: what the effects drive shows
// up in the frame.
#include "game/objects/ZelEffectParticles.h"
#include "game/objects/CustomEffect.h"
#include "game/objects/SimpleEffect.h"

#include "framework/graphics/Graphics.h"
#include "tests/game/objects/ObjectTestSupport.h"
#include "tests/game/objects/RecordingHosts.h"
#include "tests/particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

constexpr uint32_t kBackground = 0xFF102030;

std::unique_ptr<ZelEffectParticles> StillParticles(float life = 10.0f, float emitting = 0.0f)
{
    ParticleParams params = test::StillParams();
    params.mLifeMin = params.mLifeMax = life;
    params.mLifetime = emitting;
    auto templ = test::MakeTemplate(params);
    return ZelEffectParticles::Wrap(std::make_unique<Zel::zelParticleSystem>(*templ));
}

// Pixels of the frame that are no longer the background within radius r of (x, y),
// and outside it.
struct Changes
{
    int near = 0, far = 0;
};

Changes Count(MemoryImage& frame, int cx, int cy, int r)
{
    Changes c;
    for (int y = 0; y < frame.GetHeight(); ++y)
        for (int x = 0; x < frame.GetWidth(); ++x)
            if (testing_objects::PixelAt(frame, x, y) != kBackground)
                (std::abs(x - cx) <= r && std::abs(y - cy) <= r ? c.near : c.far)++;
    return c;
}

TEST(ZelEffectParticlesTest, NoSystemGivesNoWrapper)
{
    EXPECT_EQ(ZelEffectParticles::Wrap(nullptr), nullptr);
}

TEST(ZelEffectParticlesTest, ACustomEffectsParticlesAreDrawnUnderIt)
{
    std::unique_ptr<ZelEffectParticles> particles = StillParticles();
    CustomEffect effect;
    effect.mParticles = particles.get();
    auto frame = test::MakeImage(1024, 768, kBackground);
    Graphics g(frame.get());
    effect.Draw(&g);
    EXPECT_EQ(Count(*frame, 0, 0, 0).far, 0); // dormant: nothing drawn

    effect.Start(0, 0);
    for (int i = 0; i < 40; ++i)
        effect.Update();
    ASSERT_EQ(effect.mPhase, CustomEffect::PHASE_TRAVEL);
    EXPECT_GT(particles->GetParticleCount(), 0);
    effect.Draw(&g);
    // The emitter follows the figure, a step (about 20 pixels) behind the effect.
    EXPECT_GT(Count(*frame, effect.GetX(), effect.GetY(), 30).near, 10);

    // A reset drops them: the next draw of a dormant effect leaves the frame alone.
    effect.Reset();
    EXPECT_EQ(particles->GetParticleCount(), 0);
}

TEST(ZelEffectParticlesTest, ASimpleEffectFiresAtItsPointAndWaitsForItsParticles)
{
    testing_objects::RecordingSceneHost host;
    auto strip = testing_objects::SolidImage(4, 4, 0x00000000, 2, 1); // the sparkle itself is clear
    auto sparkle = std::make_shared<ImageObject>();
    sparkle->AddAnimationImage(strip, "0 1", 100);
    SimpleEffect::RunningCount() = 0;
    SimpleEffect effect(sparkle);
    effect.mParticles = StillParticles(0.3f, 0.05f);
    effect.mFirePoint = IntPoint(300, 200);
    effect.Start(L"");
    for (int i = 0; i < 5; ++i)
        effect.Update();
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(effect.IsFinished()); // its particles still live

    auto frame = test::MakeImage(1024, 768, kBackground);
    Graphics g(frame.get());
    effect.Draw(&g);
    const Changes drawn = Count(*frame, 300, 200, 6);
    EXPECT_GT(drawn.near, 10);
    EXPECT_EQ(drawn.far, 0);

    int updates = 0;
    while (!effect.IsFinished() && updates < 1000) {
        effect.Update();
        ++updates;
    }
    EXPECT_TRUE(effect.IsFinished());
    EXPECT_GT(updates, 10);
    effect.Update(); // the removal stops the system and drops what is left
    EXPECT_EQ(effect.mParticles->GetParticleCount(), 0);
    EXPECT_EQ(host.removed.size(), 1u);
}

} // namespace
} // namespace Brio
