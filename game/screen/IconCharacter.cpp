// The heroine's mood icon.
#include "game/screen/IconCharacter.h"

#include "framework/app/StringUtils.h"
#include "framework/resources/ResourceManager.h"
#include "framework/app/BrioAppBase.h"
#include "particles/zelParticleSystem.h"

namespace Brio {

IconCharacter::IconCharacter() : ImageObject(kDesignRect) {}

IconCharacter::~IconCharacter() = default;

void IconCharacter::AddState(const std::wstring& name, const State& state) { states[WStringToLower(name)] = state; }

void IconCharacter::SetState(const std::wstring& name)
{
    const std::wstring key = WStringToLower(name);
    const auto it = states.find(key);
    if (it == states.end())
        return;
    SetAnimation(it->second.animation);
    SetScale(it->second.scale);
    if (it->second.effect) {
        effect = it->second.effect;
        effect->Stop(true);
        effect->FireAt(GetXF(), GetYF());
    }
    if (it->second.timeMs > 0) {
        stateTimer.SetPeriod(it->second.timeMs);
        timedState = key;
    }
}

void IconCharacter::Update()
{
    ImageObject::Update();
    if (!timedState.empty() && stateTimer.Tick()) {
        const auto it = states.find(timedState);
        if (it != states.end()) {
            SetAnimation(it->second.animation);
            SetScale(1.0f);
        }
        timedState.clear();
    }
    if (effect) {
        effect->UpdateFixed(0.01f);
        if (!effect->IsEmitting() && effect->GetLiveCount() == 0)
            effect.reset();
    }
}

void IconCharacter::Draw(Graphics* g)
{
    ImageObject::Draw(g);
    if (effect)
        effect->Render(g);
}

void IconCharacter::Reset()
{
    ClearAnimations();
    effect.reset();
    states.clear();
    timedState.clear();
    if (gBrioAppBase && gBrioAppBase->mResourceManager)
        gBrioAppBase->mResourceManager->DeleteResources("Character");
}

} // namespace Brio
