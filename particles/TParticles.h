#pragma once
// The particle engine of the binary effect files: effects of one or more emitters read
// from "<folder>/particleNN.psi" (NN 00 to 99), the engine's global scene, and its one
// global effect (effect 00, the mouse effect), which exists from the engine's start
// to its stop.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "particles/ParticleFiles.h"
#include "particles/ParticleSprite.h"
#include "particles/zelParticleSystem.h"

namespace Brio {

class Graphics;

namespace TParticles {

class SingleEffect
{
public:
    SingleEffect() = default;
    virtual ~SingleEffect();

    void AddEmitter(std::unique_ptr<Zel::zelParticleSystem> emitter);

    // Every emitter fires at the effect's position.
    void Start();
    void Stop(bool dropParticles);
    void Update(float dt);
    void Step(float dt);
    // The emitters move; their live particles stay where they are.
    void MoveTo(int x, int y);
    void SetPosition(int x, int y) { MoveTo(x, y); }
    // Draws unless hidden.
    void Render(Graphics* g);
    void Hide() { mHidden = true; }
    void Show() { mHidden = false; }
    bool IsHidden() const { return mHidden; }
    int GetX() const { return mX; }
    int GetY() const { return mY; }

    int GetLiveCount() const;
    // No emitter emits and no particle is left.
    bool IsFinished() const;
    int GetEmitterCount() const { return static_cast<int>(mEmitters.size()); }
    Zel::zelParticleSystem* GetEmitter(int i) const;

private:
    std::vector<std::unique_ptr<Zel::zelParticleSystem>> mEmitters;
    int mX = 0, mY = 0;
    bool mHidden = false;
};

class Scene
{
public:
    static constexpr int kMaxEffects = 100;
    static constexpr int kGlobalEffectIndex = 0;

    Scene(ParticleImageLookup lookup, std::string folder);
    ~Scene();

    // Reads every effect file there is and builds the global effect; returns the number
    // of effects read. Refused files are named in a debug line and in Errors().
    int Load();
    const std::vector<std::string>& Errors() const { return mErrors; }

    bool Knows(int index) const;
    // A new, stopped effect for the index; null when the index names no effect. With
    // attach the scene also keeps it and steps it in Update until it has finished.
    std::shared_ptr<SingleEffect> CreateEffect(int index, int attach);
    SingleEffect* GetGlobalEffect() const { return mGlobal.get(); }
    // The global effect made anew from its template, its emitters seeded from the
    // global random source as it is now (Load does this once); it keeps the old one's
    // place and whether it was hidden.
    void RestartGlobalEffect();

    void Update(float dt);

private:
    ParticleSpriteCache mSprites;
    std::string mFolder;
    std::array<std::vector<std::unique_ptr<Zel::zelParticleSystem>>, kMaxEffects> mEffects; // emitter templates
    std::unique_ptr<SingleEffect> mGlobal;
    std::vector<std::shared_ptr<SingleEffect>> mAttached;
    std::vector<std::string> mErrors;
};

// Starts the engine over the files of folder (again: a fresh start); false when no
// effect could be read. The global scene and effect exist from here.
bool StartEngine(ParticleImageLookup lookup, const std::string& folder = "Data/Particles");
void StopEngine();
Scene* GetGlobalScene();

} // namespace TParticles

// The global effect; null before the engine has started and after it stopped.
TParticles::SingleEffect* GetGlobalSingleEffect();
// An effect of the running engine; null without one or for an unknown index.
std::shared_ptr<TParticles::SingleEffect> CreateEffect(int index, int attach);

} // namespace Brio
