#pragma once
// The button sparkles over the game's particle templates (the one template source) and systems.

#include "libCore/controls/SparkleSource.h"

namespace Brio {

class GameSparkleSource : public SparkleSource
{
public:
    Zel::zelParticleSystem* GetParticleTemplate(int n) override;
    std::shared_ptr<Zel::zelParticleSystem> CopyConstruct(Zel::zelParticleSystem* templ) override;
    void SetStartDelay(Zel::zelParticleSystem& system, float seconds) override;
    void FireAt(Zel::zelParticleSystem& system, float x, float y) override;
    void SetFPS(Zel::zelParticleSystem& system, float fps) override;
    void UpdateFixed(Zel::zelParticleSystem& system, float seconds) override;
    void Render(Zel::zelParticleSystem& system, Graphics* g) override;
    int GetLiveCount(Zel::zelParticleSystem& system) override;
    float GetAge(Zel::zelParticleSystem& system) override;
    void SetMotionPath(Zel::zelParticleSystem& system, const std::vector<IntPoint>& points, float speed) override;
    void Start(Zel::zelParticleSystem& system, int mode) override;
};

} // namespace Brio
