#pragma once
// What the mouse-move effect needs of the particle subsystem, the game application
// and the active screen, which are built later: the application's particles-enabled
// flag (GameApp::SetParticlesEnabled), the one global particle effect
// (GetGlobalSingleEffect and its TParticles::SingleEffect MoveTo, Update, Render,
// Show, Hide), the active screen's own cursor (Screen::DrawCursor) and whether the
// display's cursor thread draws the cursor itself. The game application registers
// its implementation with SetMouseEffectHost; without one the effect does nothing.

namespace Brio {

class Graphics;

class MouseEffectHost
{
public:
    virtual ~MouseEffectHost() = default;
    virtual bool ParticlesEnabled() = 0;
    virtual bool HasGlobalEffect() = 0;
    virtual void MoveGlobalEffect(int x, int y) = 0;
    virtual void UpdateGlobalEffect(float dt) = 0;
    virtual void RenderGlobalEffect(Graphics* g) = 0;
    virtual void ShowGlobalEffect(bool show) = 0;
    // Nothing without an active screen.
    virtual void DrawScreenCursor(Graphics* g) = 0;
    virtual bool DisplayDrawsCursor() = 0;
};

MouseEffectHost* GetMouseEffectHost();
void SetMouseEffectHost(MouseEffectHost* host);

} // namespace Brio
