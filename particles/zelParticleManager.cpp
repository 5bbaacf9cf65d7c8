#include "particles/zelParticleManager.h"

#include <algorithm>

#include "framework/app/MersenneTwister.h"

namespace Brio {
namespace Zel {

zelParticleManager::zelParticleManager(float fps) : mFps(fps) {}

zelParticleManager::~zelParticleManager() = default;

void zelParticleManager::SetDrawOffset(float x, float y) { mOffset = FloatPoint(x, y); }

std::shared_ptr<zelParticleSystem> zelParticleManager::MakeCopy(const zelParticleSystem* templ)
{
    if (!templ || !templ->IsValid() || GetSystemCount() >= kMaxSystems)
        return nullptr;
    auto system = std::make_shared<zelParticleSystem>(*templ);
    if (mFps > 0.0f)
        system->SetFPS(mFps);
    return system;
}

zelParticleHandle zelParticleManager::SpawnAt(const zelParticleSystem* templ, float x, float y)
{
    std::shared_ptr<zelParticleSystem> system = MakeCopy(templ);
    if (!system)
        return {};
    system->FireAt(x + mOffset.mX, y + mOffset.mY);
    mSystems.push_back(system);
    return system;
}

zelParticleHandle zelParticleManager::SpawnAtVariant(const zelParticleSystem* templ, const std::vector<IntPoint>& points,
    bool loop, bool randomStart, float speed, int startPoint)
{
    if (points.size() < 2)
        return {};
    std::shared_ptr<zelParticleSystem> system = MakeCopy(templ);
    if (!system)
        return {};
    std::vector<IntPoint> moved(points);
    IntPoint offset(static_cast<int32_t>(mOffset.mX), static_cast<int32_t>(mOffset.mY));
    for (IntPoint& p : moved)
        p = p + offset;
    // A random start is a random control point, drawn from the global generator so
    // that copies of one template begin apart.
    int start = randomStart ? static_cast<int>(GlobalRandom() % static_cast<unsigned int>(moved.size())) : startPoint;
    system->SetMotionPath(moved, loop ? zelParticleSystem::PATH_LOOP : zelParticleSystem::PATH_ONCE, speed, start);
    system->Start(zelParticleSystem::PATH_KEEP);
    mSystems.push_back(system);
    return system;
}

void zelParticleManager::Update(float dt)
{
    for (const auto& system : mSystems)
        system->UpdateFixed(dt);
    mSystems.erase(std::remove_if(mSystems.begin(), mSystems.end(),
                       [](const std::shared_ptr<zelParticleSystem>& s) {
                           return !s->IsEmitting() && s->GetParticleCount() == 0;
                       }),
        mSystems.end());
}

void zelParticleManager::Render(Graphics* g)
{
    for (const auto& system : mSystems)
        system->Render(g);
}

} // namespace Zel
} // namespace Brio
