#include "game/app/GameSparkleSource.h"

#include "particles/ParticleTemplateSource.h"
#include "particles/zelParticleSystem.h"

namespace Brio {

Zel::zelParticleSystem* GameSparkleSource::GetParticleTemplate(int n) { return FindParticleTemplate(n); }

std::shared_ptr<Zel::zelParticleSystem> GameSparkleSource::CopyConstruct(Zel::zelParticleSystem* templ)
{
    return templ ? std::make_shared<Zel::zelParticleSystem>(*templ) : nullptr;
}

void GameSparkleSource::SetStartDelay(Zel::zelParticleSystem& system, float seconds) { system.SetStartDelay(seconds); }
void GameSparkleSource::FireAt(Zel::zelParticleSystem& system, float x, float y) { system.FireAt(x, y); }
void GameSparkleSource::SetFPS(Zel::zelParticleSystem& system, float fps) { system.SetFPS(fps); }
void GameSparkleSource::UpdateFixed(Zel::zelParticleSystem& system, float seconds) { system.UpdateFixed(seconds); }
void GameSparkleSource::Render(Zel::zelParticleSystem& system, Graphics* g) { system.Render(g); }
int GameSparkleSource::GetLiveCount(Zel::zelParticleSystem& system) { return system.GetLiveCount(); }
float GameSparkleSource::GetAge(Zel::zelParticleSystem& system) { return system.GetAge(); }

void GameSparkleSource::SetMotionPath(Zel::zelParticleSystem& system, const std::vector<IntPoint>& points,
    float speed)
{
    system.SetMotionPath(points, 0, speed, 0); // from the first point; Start sets the path mode
}

void GameSparkleSource::Start(Zel::zelParticleSystem& system, int mode) { system.Start(mode); }

} // namespace Brio
