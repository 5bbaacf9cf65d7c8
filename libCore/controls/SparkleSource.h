#pragma once
// What a button's sparkle burst needs of the particle systems, which live above the
// controls: the application installs an implementation backed by its particle
// templates; without one a burst shows nothing.

#include "framework/graphics/Point.h"

#include <memory>
#include <vector>

namespace Brio {

class Graphics;
namespace Zel {
class zelParticleSystem;
}

class SparkleSource
{
public:
    virtual ~SparkleSource() = default;
    // The preloaded template n, or null when there is none.
    virtual Zel::zelParticleSystem* GetParticleTemplate(int n) = 0;
    // A new system with all the template's parameters.
    virtual std::shared_ptr<Zel::zelParticleSystem> CopyConstruct(Zel::zelParticleSystem* templ) = 0;
    virtual void SetStartDelay(Zel::zelParticleSystem& system, float seconds) = 0;
    virtual void FireAt(Zel::zelParticleSystem& system, float x, float y) = 0;
    virtual void SetFPS(Zel::zelParticleSystem& system, float fps) = 0;
    virtual void UpdateFixed(Zel::zelParticleSystem& system, float seconds) = 0;
    virtual void Render(Zel::zelParticleSystem& system, Graphics* g) = 0;
    virtual int GetLiveCount(Zel::zelParticleSystem& system) = 0;
    // -2.0 once the system has stopped emitting.
    virtual float GetAge(Zel::zelParticleSystem& system) = 0;
    // Dialog border sparkles: the system follows the points at the speed once started.
    virtual void SetMotionPath(Zel::zelParticleSystem& system, const std::vector<IntPoint>& points,
        float speed) = 0;
    virtual void Start(Zel::zelParticleSystem& system, int mode) = 0;

    // Not owned; null uninstalls.
    static void Install(SparkleSource* source);
    static SparkleSource* Installed();
};

} // namespace Brio
