#pragma once
// The heroine's small icon: an animated sprite with named moods ("angry", "happy"),
// each an animation, a time, a scale and an optional particle effect. A mood with a
// time falls back to its animation at scale 1 when the time runs out.

#include "game/objects/ImageObject.h"
#include "game/objects/TimerCounter.h"

#include <map>
#include <memory>
#include <string>

namespace Brio {

namespace Zel {
class zelParticleSystem;
}

class IconCharacter : public ImageObject
{
public:
    struct State
    {
        unsigned animation = 0;
        uint32_t timeMs = 0;
        float scale = 1.0f;
        std::shared_ptr<Zel::zelParticleSystem> effect;
    };

    IconCharacter();
    ~IconCharacter() override;

    void AddState(const std::wstring& name, const State& state);
    // Looks the lower-cased name up; unknown names change nothing.
    void SetState(const std::wstring& name);
    void Update() override;
    void Draw(Graphics* g) override;
    void Reset() override;
    const std::wstring& GetTimedState() const { return timedState; }

private:
    std::map<std::wstring, State> states;
    std::wstring timedState;
    TimerCounter stateTimer;
    std::shared_ptr<Zel::zelParticleSystem> effect;
};

} // namespace Brio
