#pragma once
// The break-time meter: a clickable counter of stored breaks (ProgressPoints draws
// the count as a stack of its own animation images); a click starts a break during
// which the customers' patience is held.

#include "game/objects/ImageObject.h"
#include "game/objects/TimerCounter.h"

#include <memory>

namespace Brio {

class CustomEffect;
class MemoryImage;
namespace Zel {
class zelParticleSystem;
}

class ProgressPoints : public ImageObject
{
public:
    ProgressPoints();
    ~ProgressPoints() override;
    void Reset() override { value = 0; }
    void SetValue(int newValue, bool redraw);
    void Redraw();
    int GetValue() const { return value; }

protected:
    int value = 0;
    std::shared_ptr<MemoryImage> canvas;
};

class BreakTime : public ProgressPoints
{
public:
    BreakTime();
    ~BreakTime() override;

    void Reset() override;
    void Draw(Graphics* g) override;
    void Update() override;
    bool MouseDown(int x, int y, int button, int clickCount) override;
    // The pointing finger over the meter while it shows.
    bool HitTestIfOverAllowed(int x, int y) override;

    void AddCharge();
    void StartBreak();
    bool IsEffectVisible() const;

    void SetBreakSeconds(int seconds) { breakSeconds = seconds > 0 ? seconds : 0; }
    void SetMaxCharges(int count) { maxCharges = count > 0 ? count : 0; }
    int GetCharges() const { return charges; }
    bool IsBreakActive() const { return breakActive; }
    int GetSecondsLeft() const { return secondsLeft; }
    // Sparkles round the meter while a break runs; none unless one is given.
    void SetParticles(std::unique_ptr<Zel::zelParticleSystem> system);
    // The announcement that glides over the screen as a break starts; an effect without
    // a picture shows nothing but still holds the countdown while it runs.
    void SetAnnouncement(const std::weak_ptr<Image>& image);

protected:
    // The break's end: the customers' break is switched off at the next update.
    void EndBreak();
    // The customers' break through the screen's world; a sound through the sound manager.
    virtual void SetCustomerBreak(bool on);
    virtual void PlayMeterSound(const char* name, bool stop);

    bool breakActive = false;
    int breakSeconds = 0;
    int maxCharges = 0;
    int charges = 0;
    bool breakStarted = false, breakEnded = false;
    int secondsLeft = 0;
    TimerCounter secondTimer;
    std::unique_ptr<CustomEffect> effect;
    std::unique_ptr<Zel::zelParticleSystem> particles;
};

} // namespace Brio
