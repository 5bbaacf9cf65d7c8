// The mouse-move particle widget.
#include "game/objects/MouseMoveEffect.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/objects/MouseEffectHost.h"
#include "game/objects/SceneHost.h"

namespace Brio {

namespace {
MouseEffectHost* gMouseEffectHost = nullptr;

bool Active(MouseEffectHost* host) { return gBrioAppBase && host && host->ParticlesEnabled(); }
} // namespace

MouseEffectHost* GetMouseEffectHost() { return gMouseEffectHost; }

void SetMouseEffectHost(MouseEffectHost* host) { gMouseEffectHost = host; }

MouseMoveEffect::MouseMoveEffect(const Zel::zelParticleSystem*)
{
    if (Active(gMouseEffectHost)) {
        Resize(0, 0, AppWidth(), AppHeight());
        // Never takes the mouse or the focus.
        mMouseVisible = false;
    }
    // Particles over everything: what lies below is painted again with it.
    mHasAlpha = true;
    mHasTransparencies = true;
    mZOrder = 7;
}

void MouseMoveEffect::Enable()
{
    mEnabled = true;
    if (gMouseEffectHost && gMouseEffectHost->HasGlobalEffect())
        gMouseEffectHost->ShowGlobalEffect(true);
}

void MouseMoveEffect::Disable()
{
    mMoving = false;
    mEnabled = false;
    if (gMouseEffectHost && gMouseEffectHost->HasGlobalEffect())
        gMouseEffectHost->ShowGlobalEffect(false);
}

void MouseMoveEffect::Update()
{
    MouseEffectHost* host = gMouseEffectHost;
    if (!mEnabled || !Active(host))
        return;
    if (gBrioAppBase->GetCursor() == kHiddenCursor) {
        mMoving = false;
    } else if (mWidgetManager) {
        const int x = mWidgetManager->mLastMouseX, y = mWidgetManager->mLastMouseY;
        if (x == mLastX && y == mLastY) {
            mMoving = false;
        } else {
            mLastX = x;
            mLastY = y;
            if (host->HasGlobalEffect())
                host->MoveGlobalEffect(x + 40, y + 40);
            mMoving = true;
        }
    }
    if (host->HasGlobalEffect())
        host->UpdateGlobalEffect(0.01f);
}

void MouseMoveEffect::Draw(Graphics* g)
{
    MouseEffectHost* host = gMouseEffectHost;
    if (!g || !Active(host) || gBrioAppBase->GetCursor() == kHiddenCursor)
        return;
    if (host->HasGlobalEffect())
        host->RenderGlobalEffect(g);
    host->DrawScreenCursor(g);
    DDInterface* display = gBrioAppBase->mDDInterface;
    if (!host->DisplayDrawsCursor() && display && display->mCursorImage && mWidgetManager)
        g->DrawImageAt(display->mCursorImage, mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

} // namespace Brio
