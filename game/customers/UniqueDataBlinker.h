#pragma once
// Makes an order bubble flash between its blink colour and white while a behaviour's
// countdown runs, faster as the countdown nears its end. Timing from "BlinkData".

class TiXmlElement;

namespace Brio {

class Bubble;
class Timeline;

class UniqueDataBlinker
{
public:
    explicit UniqueDataBlinker(Bubble* owner = nullptr) : mOwner(owner) {}
    // Timing and phase are copied; owner and countdown are not.
    UniqueDataBlinker(const UniqueDataBlinker& other) { Assign(other); }
    UniqueDataBlinker& operator=(const UniqueDataBlinker&) = delete;
    virtual ~UniqueDataBlinker() = default;

    virtual void Assign(const UniqueDataBlinker& other);
    virtual void SetOwner(Bubble* owner) { mOwner = owner; }
    virtual void SetTimeline(Timeline* timeline) { mTimeline = timeline; }
    virtual void ClearTimeline() { mTimeline = nullptr; }
    virtual void Update();
    // The child "BlinkData"; false without one. Missing attributes keep the defaults.
    virtual bool Load(const TiXmlElement* element);
    virtual bool IsLit() const { return mLit; }
    virtual void ResetPhase() { mPhase = 0.0f; }

    float GetMinFreq() const { return mMinFreq; }
    float GetMaxFreq() const { return mMaxFreq; }
    float GetDev() const { return mDev; }

private:
    void SwitchOff();

    Bubble* mOwner = nullptr;     // not owned
    float mMinFreq = 1.0f;
    float mMaxFreq = 5.0f;
    Timeline* mTimeline = nullptr; // not owned: the behaviour's countdown
    bool mLit = false;
    float mPhase = 0.0f;
    float mDev = 2.0f;
};

} // namespace Brio
