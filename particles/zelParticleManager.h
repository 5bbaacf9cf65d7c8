#pragma once
// The particle systems of one owner (a screen): copies of templates spawned at a
// point or along a path, updated and drawn together, and let go once they have
// stopped and their last particle has gone. Callers keep weak handles.

#include <memory>
#include <vector>

#include "framework/graphics/Point.h"
#include "particles/zelParticleSystem.h"

namespace Brio {
namespace Zel {

using zelParticleHandle = std::weak_ptr<zelParticleSystem>;

class zelParticleManager
{
public:
    static constexpr int kMaxSystems = 100;

    // fps: the update rate every spawned system gets (0 or less: each keeps its own).
    explicit zelParticleManager(float fps = 0.0f);
    virtual ~zelParticleManager();

    // Added to every spawn position and path point, for an owner that draws in
    // coordinates other than those it spawns in.
    void SetDrawOffset(float x, float y);
    FloatPoint GetDrawOffset() const { return mOffset; }

    // A started copy of the template at (x, y); none for a null or invalid template or
    // a manager that holds kMaxSystems systems.
    zelParticleHandle SpawnAt(const zelParticleSystem* templ, float x, float y);
    // A copy that moves along the points at speed, closed into a loop or once along
    // them, from a random point or from startPoint; none also for fewer than 2 points.
    zelParticleHandle SpawnAtVariant(const zelParticleSystem* templ, const std::vector<IntPoint>& points, bool loop,
        bool randomStart, float speed, int startPoint);

    void Update(float dt);
    void Render(Graphics* g);
    void Clear() { mSystems.clear(); }
    int GetSystemCount() const { return static_cast<int>(mSystems.size()); }

private:
    std::shared_ptr<zelParticleSystem> MakeCopy(const zelParticleSystem* templ);

    float mFps;
    FloatPoint mOffset;
    std::vector<std::shared_ptr<zelParticleSystem>> mSystems;
};

} // namespace Zel
} // namespace Brio
