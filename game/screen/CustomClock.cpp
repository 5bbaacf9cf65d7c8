// The level clock's phases, hand steps and faces.
#include "game/screen/CustomClock.h"

#include "framework/graphics/Graphics.h"
#include "particles/zelParticleSystem.h"

#include <cmath>
#include <cstdlib>

namespace Brio {

CustomClock::CustomClock() : ImageObject(ImageObject::kDesignRect)
{
    tickTimer.SetPeriod(100);
}

CustomClock::CustomClock(const Zel::zelParticleSystem* cuckooTemplate) : CustomClock()
{
    if (cuckooTemplate) {
        particles = std::make_unique<Zel::zelParticleSystem>(*cuckooTemplate);
        particles->SetFPS(0.0f);
    }
}

CustomClock::~CustomClock() = default;

void CustomClock::PlayCuckooEffect()
{
    cuckoo = true;
    if (!particles)
        return;
    particles->SetCirclePath(39.0f, GetXF() + 39.0f, GetYF() + 54.0f, 1.0f, true);
    particles->Start(3);
}

void CustomClock::Reset()
{
    handAngle = 0.0f;
    running = false;
    degreesPerStep = 0.0f;
    stepsLeft = 0;
    tickTimer.SetPeriod(100);
}

void CustomClock::SetPosition(int x, int y, bool fitToImage)
{
    const int h = GetImageHeight();
    if (h <= 0)
        return;
    homeX = x;
    homeY = y;
    ImageObject::SetPosition(x, y - h, fitToImage);
}

void CustomClock::Start(int seconds)
{
    Reset();
    if (seconds <= 0)
        return;
    // One step more than a turn, so the hand reaches -360 and is put back before the reset.
    stepsLeft = seconds * 10 + 1;
    degreesPerStep = 360.0f / static_cast<float>(seconds * 10);
    running = true;
    started = true;
    phase = SlidingIn;
    StopMoving();
    MoveTo(homeX, homeY, 0, 0, 50, 6);
}

void CustomClock::Stop()
{
    if (!running)
        return;
    if (particles)
        particles->Stop(false);
    phase = SlidingOut;
    StopMoving();
    const int h = GetImageHeight();
    MoveTo(homeX, homeY - h - h / 2, 0, 0, 30, 4);
}

void CustomClock::Update()
{
    if (particles)
        particles->Update(0.01f);
    if (phase == Hidden)
        return;
    ImageObject::Update();
    if (!running)
        return;
    switch (phase) {
    case SlidingIn:
        if (!IsMoving())
            phase = OnPlace;
        break;
    case SlidingOut:
        if (!IsMoving()) {
            phase = Hidden;
            Reset();
        }
        break;
    case OnPlace:
        if (tickTimer.Tick()) {
            --stepsLeft;
            if (degreesPerStep > 0.0f) {
                handAngle -= degreesPerStep;
                if (handAngle <= -360.0f)
                    handAngle = 0.0f;
            }
            if (stepsLeft <= 0 || degreesPerStep <= 0.0f)
                Reset();
        }
        break;
    default:
        break;
    }
}

int CustomClock::GetSector() const
{
    const int t = static_cast<int>(handAngle);
    return std::abs(t % 360) / 60;
}

void CustomClock::Draw(Graphics* g)
{
    if (phase == Hidden || !g)
        return;
    const float x = GetXF(), y = GetYF();
    g->Translate(static_cast<int>(x), static_cast<int>(y));
    DrawContent(g);
    g->Translate(-static_cast<int>(x), -static_cast<int>(y));
    if (particles)
        particles->Render(g); // in screen coordinates
}

void CustomClock::DrawContent(Graphics* g)
{
    const auto& animations = GetAnimations();
    if (animations.empty())
        return;
    if (auto back = animations[0]->mImage.lock())
        g->DrawImage(back.get(), animations[0]->mOffset.mX, animations[0]->mOffset.mY);
    if (dailySpecialFace && animations.size() >= 10) {
        const auto& sector = animations[static_cast<size_t>(GetSector() + 2)];
        if (auto image = sector->mImage.lock())
            g->DrawImage(image.get(), 14, 29);
    } else if (animations.size() >= 2) {
        const auto& hand = animations[1];
        if (auto image = hand->mImage.lock()) {
            const float radians = handAngle * 3.1415927f / 180.0f;
            g->DrawImageRotatedCenterF(image.get(), static_cast<float>(hand->mOffset.mX),
                static_cast<float>(hand->mOffset.mY), radians, static_cast<float>(image->GetWidth()) / 2.0f,
                static_cast<float>(image->GetHeight()));
        }
    }
}

} // namespace Brio
