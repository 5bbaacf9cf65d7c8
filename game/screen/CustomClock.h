#pragma once
// The HUD clock of a day: it slides in when the working day starts, turns its hand
// once around in the day's time (or, on a daily-special day, shows one of six pie
// sectors), plays its cuckoo shortly before the end and slides away at closing.
// Counted in 10-ms updates; its animations are the back, the hand and the sectors.

#include "game/objects/ImageObject.h"
#include "game/objects/TimerCounter.h"

#include <cstdint>
#include <memory>

namespace Brio {

namespace Zel {
class zelParticleSystem;
}

class CustomClock : public ImageObject
{
public:
    enum Phase : uint8_t { Hidden = 0, SlidingIn = 1, OnPlace = 2, SlidingOut = 3 };

    CustomClock();
    // The cuckoo burst is a copy of the template (its own update interval off).
    explicit CustomClock(const Zel::zelParticleSystem* cuckooTemplate);
    ~CustomClock() override;

    void Reset() override;
    // Remembers (x, y) as home and waits one image height above it; nothing while the
    // clock has no image height.
    void SetPosition(int x, int y, bool fitToImage = false) override;
    void Update() override;
    void Draw(Graphics* g) override;
    virtual void DrawContent(Graphics* g);

    // A day of `seconds` (nothing shown for 0 or less); slide away.
    void Start(int seconds);
    void Stop() override;
    void PlayCuckooEffect();
    void SetDailySpecial(bool on) { dailySpecialFace = on; }

    bool IsStarted() const { return started; }
    bool IsRunning() const { return running; }
    bool IsCuckooPlaying() const { return cuckoo; }
    bool IsDailySpecial() const { return dailySpecialFace; }
    Phase GetPhase() const { return phase; }
    float GetHandAngle() const { return handAngle; }
    int GetStepsLeft() const { return stepsLeft; }
    float GetDegreesPerStep() const { return degreesPerStep; }
    // The daily-special sector on show, 0..5.
    int GetSector() const;
    Zel::zelParticleSystem* GetParticles() const { return particles.get(); }

private:
    TimerCounter tickTimer;
    float degreesPerStep = 0.0f;
    int stepsLeft = 0;
    bool running = false;
    float handAngle = 0.0f;
    Phase phase = Hidden;
    int homeX = 0, homeY = 0;
    bool dailySpecialFace = false;
    bool started = false;
    bool cuckoo = false;
    std::unique_ptr<Zel::zelParticleSystem> particles;
};

} // namespace Brio
