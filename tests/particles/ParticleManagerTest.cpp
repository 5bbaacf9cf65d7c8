// The manager's spawning rules and the lifetime of the systems it holds.
#include "particles/zelParticleManager.h"

#include "framework/graphics/Graphics.h"
#include "tests/particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

using Zel::zelParticleManager;
using Zel::zelParticleSystem;

TEST(ParticleManager, RefusesNullInvalidShortPathsAndAFullManager)
{
    zelParticleManager manager(20.0f);
    auto templ = test::MakeTemplate();
    zelParticleSystem noImage(test::StillParams(), nullptr);
    ParticleParams broken = test::StillParams();
    broken.mLifeMin = 5.0f;
    broken.mLifeMax = 1.0f;
    auto badParams = test::MakeTemplate(broken);

    EXPECT_TRUE(manager.SpawnAt(nullptr, 0, 0).expired());
    EXPECT_TRUE(manager.SpawnAt(&noImage, 0, 0).expired());
    EXPECT_TRUE(manager.SpawnAt(badParams.get(), 0, 0).expired());
    EXPECT_TRUE(manager.SpawnAtVariant(templ.get(), {}, false, false, 1.0f, 0).expired());
    EXPECT_TRUE(manager.SpawnAtVariant(templ.get(), {{1, 1}}, false, false, 1.0f, 0).expired());
    EXPECT_TRUE(manager.SpawnAtVariant(nullptr, {{1, 1}, {2, 2}}, false, false, 1.0f, 0).expired());
    EXPECT_EQ(manager.GetSystemCount(), 0);

    for (int i = 0; i < 99; ++i)
        ASSERT_FALSE(manager.SpawnAt(templ.get(), float(i), 0).expired());
    EXPECT_FALSE(manager.SpawnAtVariant(templ.get(), {{0, 0}, {50, 0}}, false, false, 1.0f, 0).expired());
    EXPECT_EQ(manager.GetSystemCount(), 100);
    EXPECT_TRUE(manager.SpawnAt(templ.get(), 0, 0).expired());
    EXPECT_TRUE(manager.SpawnAtVariant(templ.get(), {{0, 0}, {50, 0}}, false, false, 1.0f, 0).expired());
    EXPECT_EQ(manager.GetSystemCount(), 100);
}

TEST(ParticleManager, SpawnsStartedCopiesAtTheOffsetWithItsRate)
{
    zelParticleManager manager(20.0f);
    manager.SetDrawOffset(5, -3);
    auto templ = test::MakeTemplate();
    templ->SetStartDelay(0.5f); // as a screen writes it into the template before spawning
    auto handle = manager.SpawnAt(templ.get(), 100, 200);
    std::shared_ptr<zelParticleSystem> system = handle.lock();
    ASSERT_TRUE(system);
    EXPECT_NE(system.get(), templ.get());
    EXPECT_EQ(system->GetPosition(), FloatPoint(105, 197));
    EXPECT_FLOAT_EQ(system->GetInterval(), 0.05f);
    EXPECT_EQ(system->GetStartDelay(), 0.5f);
    EXPECT_EQ(system->GetAge(), 0.0f);

    auto moving = manager.SpawnAtVariant(templ.get(), {{0, 0}, {40, 0}, {40, 40}}, true, false, 0.9f, 1).lock();
    ASSERT_TRUE(moving);
    EXPECT_EQ(moving->GetMode(), zelParticleSystem::PATH_LOOP);
    EXPECT_EQ(moving->GetPosition(), FloatPoint(45, -3)); // starts at point 1, offset
}

TEST(ParticleManager, LetsGoOfStoppedSystemsOnceTheirParticlesHaveGone)
{
    ParticleParams p = test::StillParams();
    p.mLifeMin = p.mLifeMax = 0.1f;
    p.mLifetime = 0.05f;
    auto templ = test::MakeTemplate(p);
    zelParticleManager manager;
    auto brief = manager.SpawnAt(templ.get(), 10, 10);
    auto endless = manager.SpawnAt(test::MakeTemplate().get(), 20, 20);
    for (int i = 0; i < 10; ++i)
        manager.Update(0.01f);
    EXPECT_EQ(manager.GetSystemCount(), 2); // stopped emitting, particles still alive
    ASSERT_FALSE(brief.expired());
    EXPECT_EQ(brief.lock()->GetAge(), -2.0f);
    for (int i = 0; i < 10; ++i)
        manager.Update(0.01f);
    EXPECT_EQ(manager.GetSystemCount(), 1);
    EXPECT_TRUE(brief.expired());
    EXPECT_FALSE(endless.expired());

    auto frame = test::MakeImage(40, 40, 0xFF000000);
    Graphics g(frame.get());
    manager.Render(&g);
    EXPECT_NE(frame->GetBits()[20 * 40 + 20], 0xFF000000u);
    EXPECT_EQ(frame->GetBits()[10 * 40 + 10], 0xFF000000u);
}

} // namespace
} // namespace Brio
