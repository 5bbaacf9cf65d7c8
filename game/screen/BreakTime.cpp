// The break-time meter and its counter base.
#include "game/screen/BreakTime.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/CSoundManager.h"
#include "game/objects/CustomEffect.h"
#include "game/screen/ScreenWorld.h"
#include "particles/zelParticleSystem.h"

#include <cstring>

namespace Brio {

ProgressPoints::ProgressPoints() : ImageObject(ImageObject::kDesignRect) { mDrawFlags = DRAW_IMAGE | DRAW_CANVAS; }
ProgressPoints::~ProgressPoints() = default;

void ProgressPoints::SetValue(int newValue, bool redraw)
{
    value = newValue;
    if (redraw)
        Redraw();
}

void ProgressPoints::Redraw()
{
    const auto& animations = GetAnimations();
    if (!canvas) {
        int w = 32, h = 32;
        if (!animations.empty())
            if (auto first = animations.front()->mImage.lock()) {
                w = first->GetWidth();
                h = first->GetHeight();
            }
        canvas = std::make_shared<MemoryImage>();
        canvas->Create(w, h);
        // The counter is what the object shows and what a press hits.
        mCanvasImage = canvas;
        mCurrentImage = mCanvasImage;
    }
    canvas->Clear();
    // value n draws animations 0 to n - 1: a full meter (n equal to their number) too.
    if (value >= 0 && static_cast<size_t>(value) <= animations.size()) {
        Graphics g(canvas.get());
        g.SetColor(Color(255, 255, 255, 255));
        for (int i = 0; i < value; ++i)
            if (auto image = animations[static_cast<size_t>(i)]->mImage.lock())
                g.DrawImage(image.get(), animations[static_cast<size_t>(i)]->mOffset.mX,
                    animations[static_cast<size_t>(i)]->mOffset.mY);
    }
    canvas->CommitBits();
}

BreakTime::BreakTime() : effect(std::make_unique<CustomEffect>())
{
    secondTimer.SetPeriod(1000);
}

BreakTime::~BreakTime() = default;

void BreakTime::Reset()
{
    ProgressPoints::Reset();
    if (breakActive)
        SetPulse(false, 250, 1.2f, 0);
    breakActive = false;
}

void BreakTime::AddCharge()
{
    if (charges >= maxCharges)
        return;
    if (charges == 0)
        GetCommandListener().QueueCommands(L"activate_tutorial(TutorialFirstTimeBreakTime)", nullptr);
    PlayMeterSound("SOUND_BREAK_TIME_ADD", false);
    ++charges;
    SetValue(charges + 1, true);
    // A meter still fading out after its last break comes back with the new charge.
    if (GetAlpha() == 0 || mFadingOut)
        FadeIn();
    else
        SetPulse(true, 400, 1.05f, 1);
}

bool BreakTime::MouseDown(int x, int y, int button, int clickCount)
{
    if (secondsLeft != 0 || charges < 1 || !ImageObject::MouseDown(x, y, button, clickCount))
        return false;
    PlayMeterSound("SOUND_BREAK_TIME_CLICK", false);
    StartBreak();
    GetCommandListener().QueueCommands(L"finger_on_press", nullptr);
    return true;
}

bool BreakTime::HitTestIfOverAllowed(int x, int y)
{
    // A meter faded out after its last break keeps its picture but shows nothing.
    if (GetAlpha() == 0 || !ImageObject::HitTestIfOverAllowed(x, y))
        return false;
    GetCommandListener().QueueCommands(L"finger_on", nullptr);
    return true;
}

void BreakTime::StartBreak()
{
    if (charges <= 0)
        return;
    SetPulse(true, 400, 1.05f, 1);
    --charges;
    SetValue(charges + 1, true);
    Reset();
    secondsLeft = breakSeconds;
    breakActive = true;
    breakStarted = true;
    breakEnded = false;
    effect->Start(0, 150);
    const auto& animations = GetAnimations();
    if (particles && !animations.empty()) {
        particles->SetFPS(20.0f);
        if (auto image = animations.front()->mImage.lock())
            particles->FollowImageOutline(image.get(), static_cast<int>(GetXF()), static_cast<int>(GetYF()), 1.0f,
                Zel::zelParticleSystem::PATH_LOOP, false);
        particles->Start(3);
    }
}

void BreakTime::EndBreak()
{
    Reset();
    breakEnded = true;
    if (particles)
        particles->Stop(false);
    if (charges <= 0) {
        charges = 0;
        FadeOut(); // nothing left to take
    }
}

void BreakTime::SetParticles(std::unique_ptr<Zel::zelParticleSystem> system) { particles = std::move(system); }

void BreakTime::SetAnnouncement(const std::weak_ptr<Image>& image)
{
    effect->ClearAnimations();
    effect->AddAnimationById(image, 0, 0, 1.0f, false);
}

void BreakTime::Update()
{
    ProgressPoints::Update();
    if (breakStarted) {
        breakStarted = false;
        SetCustomerBreak(true);
        PlayMeterSound("SOUND_BREAK_TIME", false);
    }
    if (breakEnded) {
        breakEnded = false;
        SetCustomerBreak(false);
        PlayMeterSound("SOUND_BREAK_TIME", true);
    }
    if (particles)
        particles->Update(0.01f);
    effect->Update();
    if (!breakActive || effect->IsVisible())
        return;
    if (secondsLeft > 0) {
        if (secondTimer.Tick() && --secondsLeft == 0) {
            EndBreak();
            SetPulse(true, 400, 1.05f, 1);
        }
    } else {
        // A break of no length still ends the customers' break it switched on.
        EndBreak();
        SetPulse(false, 250, 1.2f, 0);
    }
}

void BreakTime::Draw(Graphics* g)
{
    if (particles)
        particles->Render(g);
    ImageObject::Draw(g);
    effect->Draw(g);
}

bool BreakTime::IsEffectVisible() const
{
    return effect && effect->IsVisible();
}

void BreakTime::SetCustomerBreak(bool on)
{
    if (ScreenWorld* world = GetScreenWorld())
        world->SetCustomerBreak(on);
}

void BreakTime::PlayMeterSound(const char* name, bool stop)
{
    CSoundManager* sound = CSoundManager::gSoundManager;
    if (!sound)
        return;
    if (stop)
        sound->StopSound(name, false);
    else
        sound->PlaySound(name, false, -1, -1);
}

} // namespace Brio
