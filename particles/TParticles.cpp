#include "particles/TParticles.h"

#include <algorithm>
#include <cstdio>

#include "platform/system/DebugOutput.h"

namespace Brio {
namespace TParticles {

SingleEffect::~SingleEffect() = default;

void SingleEffect::AddEmitter(std::unique_ptr<Zel::zelParticleSystem> emitter)
{
    if (emitter)
        mEmitters.push_back(std::move(emitter));
}

void SingleEffect::Start()
{
    for (auto& e : mEmitters)
        e->FireAt(float(mX), float(mY));
}

void SingleEffect::Stop(bool dropParticles)
{
    for (auto& e : mEmitters)
        e->Stop(dropParticles);
}

void SingleEffect::Update(float dt)
{
    for (auto& e : mEmitters)
        e->UpdateFixed(dt);
}

void SingleEffect::Step(float dt)
{
    for (auto& e : mEmitters)
        e->Step(dt);
}

void SingleEffect::MoveTo(int x, int y)
{
    mX = x;
    mY = y;
    for (auto& e : mEmitters)
        e->MoveTo(float(x), float(y), false);
}

void SingleEffect::Render(Graphics* g)
{
    if (mHidden)
        return;
    for (auto& e : mEmitters)
        e->Render(g);
}

int SingleEffect::GetLiveCount() const
{
    int count = 0;
    for (const auto& e : mEmitters)
        count += e->GetParticleCount();
    return count;
}

bool SingleEffect::IsFinished() const
{
    return std::none_of(mEmitters.begin(), mEmitters.end(),
        [](const std::unique_ptr<Zel::zelParticleSystem>& e) { return e->IsEmitting() || e->GetParticleCount() > 0; });
}

Zel::zelParticleSystem* SingleEffect::GetEmitter(int i) const
{
    return i >= 0 && i < GetEmitterCount() ? mEmitters[static_cast<size_t>(i)].get() : nullptr;
}

Scene::Scene(ParticleImageLookup lookup, std::string folder) : mSprites(std::move(lookup)), mFolder(std::move(folder)) {}

Scene::~Scene() = default;

int Scene::Load()
{
    mErrors.clear();
    mAttached.clear();
    mGlobal.reset();
    int loaded = 0;
    for (int index = 0; index < kMaxEffects; ++index) {
        auto& emitters = mEffects[static_cast<size_t>(index)];
        emitters.clear();
        char name[32];
        std::snprintf(name, sizeof name, "/particle%02d.psi", index);
        const std::string path = mFolder + name;
        ParticleEffectData data;
        std::string error;
        ParticleFileResult result = LoadParticleEffectFile(path, data, &error);
        if (result == ParticleFileResult::Missing)
            continue;
        std::vector<std::unique_ptr<Zel::zelParticleSystem>> built;
        for (const ParticleParams& params : data.mEmitters) {
            if (result != ParticleFileResult::Loaded)
                break;
            std::shared_ptr<ParticleSprite> sprite = mSprites.Get(params.mImageId);
            if (!sprite) {
                error = path + ": image " + params.mImageId + " is not a known resource";
                result = ParticleFileResult::Refused;
                break;
            }
            built.push_back(std::make_unique<Zel::zelParticleSystem>(params, std::move(sprite)));
        }
        if (result != ParticleFileResult::Loaded) {
            platform::DebugOutput("Particle effect refused: " + error + "\n");
            mErrors.push_back(error);
            continue;
        }
        emitters = std::move(built);
        ++loaded;
    }
    RestartGlobalEffect();
    return loaded;
}

void Scene::RestartGlobalEffect()
{
    const std::unique_ptr<SingleEffect> old = std::move(mGlobal);
    if (std::shared_ptr<SingleEffect> global = CreateEffect(kGlobalEffectIndex, 0)) {
        mGlobal = std::make_unique<SingleEffect>();
        for (int i = 0; i < global->GetEmitterCount(); ++i)
            mGlobal->AddEmitter(std::make_unique<Zel::zelParticleSystem>(*global->GetEmitter(i)));
        if (old) {
            mGlobal->MoveTo(old->GetX(), old->GetY());
            if (old->IsHidden())
                mGlobal->Hide();
        }
        mGlobal->Start();
    }
}

bool Scene::Knows(int index) const { return index >= 0 && index < kMaxEffects && !mEffects[static_cast<size_t>(index)].empty(); }

std::shared_ptr<SingleEffect> Scene::CreateEffect(int index, int attach)
{
    if (!Knows(index))
        return nullptr;
    auto effect = std::make_shared<SingleEffect>();
    for (const auto& templ : mEffects[static_cast<size_t>(index)])
        effect->AddEmitter(std::make_unique<Zel::zelParticleSystem>(*templ));
    if (attach)
        mAttached.push_back(effect);
    return effect;
}

void Scene::Update(float dt)
{
    for (const auto& effect : mAttached)
        effect->Update(dt);
    mAttached.erase(std::remove_if(mAttached.begin(), mAttached.end(),
                        [](const std::shared_ptr<SingleEffect>& e) { return e->IsFinished(); }),
        mAttached.end());
}

namespace {
std::unique_ptr<Scene>& EngineScene()
{
    static std::unique_ptr<Scene> scene;
    return scene;
}
} // namespace

bool StartEngine(ParticleImageLookup lookup, const std::string& folder)
{
    auto scene = std::make_unique<Scene>(std::move(lookup), folder);
    int loaded = scene->Load();
    EngineScene() = std::move(scene);
    return loaded > 0;
}

void StopEngine() { EngineScene().reset(); }

Scene* GetGlobalScene() { return EngineScene().get(); }

} // namespace TParticles

TParticles::SingleEffect* GetGlobalSingleEffect()
{
    TParticles::Scene* scene = TParticles::GetGlobalScene();
    return scene ? scene->GetGlobalEffect() : nullptr;
}

std::shared_ptr<TParticles::SingleEffect> CreateEffect(int index, int attach)
{
    TParticles::Scene* scene = TParticles::GetGlobalScene();
    return scene ? scene->CreateEffect(index, attach) : nullptr;
}

} // namespace Brio
