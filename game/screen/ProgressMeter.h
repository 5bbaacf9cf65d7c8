#pragma once
// The two-phase meter of a power-up. Named actions are reported one at a time; an
// unbroken run of `actionsAmount` reports of one action completes a chain, each chain
// adds `pointsPlus` charge points, and at `pointsToStart` the meter works: its work
// points start at `pointsToWork`, drain by `pointsMinus` a second and are refilled by
// chains until they run out. Read from a "PowerUp" file; built on ProgressBar.

#include "game/objects/TimerCounter.h"
#include "game/screen/ProgressBar.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class CustomEffect;
class EffectParticles;
class ImageSource;

class ProgressMeter : public ProgressBar
{
public:
    enum State : uint8_t { STATE_NONE = 0, STATE_CHARGING = 1, STATE_WORKING = 2 };

    ProgressMeter();
    ~ProgressMeter() override;

    // False, with GetLastError naming the file, the element and the fault, when the
    // file does not load, lacks the "PowerUp" root or its "ProgressMeter" child, holds
    // a number that does not read, or gives a zero or negative points_to_start,
    // points_to_work or points_plus (they divide) or a negative points_minus. The
    // meter is left as it was then.
    virtual bool LoadFromXml(const std::string& path);
    // The same from a parsed root element; `path` names the file in messages.
    bool LoadFromElement(const TiXmlElement* root, const std::string& path);
    const std::string& GetLastError() const { return lastError; }
    // Where the meter's pictures come from (the resource manager unless set).
    void SetImageSource(ImageSource* images) { imageSource = images; }

    void Reset() override;
    virtual void Clear();
    void Update() override;
    void Draw(Graphics* g) override;

    void AddAction(const std::wstring& name, bool active, bool resets);
    void OnActionByName(const std::wstring& name);
    virtual void OnAction(int index);
    virtual void AddPoints();
    virtual void StartWork();
    void ClearAllChains();
    void ResetChains() { ClearAllChains(); }
    // The divisors are held at 1 or more.
    void SetParams(int toStart, int toWork, int plus, int minus, int amount);
    void SetActionActive(int index, bool active);
    void SetActionResets(int index, bool resets);
    void SetDenomination(int stepIndex, int value);
    int GetDenomination(int stepIndex) const;

    void Show();
    void Hide();
    bool IsLogoVisible() const;
    bool IsWorking() const { return state == STATE_WORKING; }
    uint8_t GetState() const { return state; }
    int GetChainsCompleted() const { return chainsCompleted; }
    int CurrentChainLength() const;
    bool NoChainInProgress() const;
    int GetPoints() const { return points; }
    int GetWork() const { return work; }
    int GetPointsToStart() const { return pointsToStart; }
    int GetPointsToWork() const { return pointsToWork; }
    int GetPointsPlus() const { return pointsPlus; }
    int GetPointsMinus() const { return pointsMinus; }
    int GetActionsAmount() const { return actionsAmount; }
    float GetTimeLimit() const { return timeLimit; }
    int GetRushCount() const { return rushCount; }
    size_t GetActionCount() const { return actionChains.size(); }
    const std::map<int, int>& GetDenominations() const { return denominations; }
    const std::wstring& GetCommand() const { return command; }
    const std::wstring& GetStartSound() const { return startSound; }
    const std::wstring& GetEndSound() const { return endSound; }
    const std::vector<std::wstring>& GetStepSounds() const { return stepSounds; }
    CustomEffect* GetLogo() const { return logo.get(); }

    bool TakeChainCompleted();
    bool TakeWorkStarted();
    bool TakeFinished() override;

protected:
    ImageSource& Images();

    std::vector<std::vector<uint8_t>> actionChains;
    std::vector<bool> actionActive;
    std::vector<bool> actionResets;
    uint8_t state = STATE_NONE;
    bool workStarted = false;
    bool workStartedPending = false;
    bool finishedPending = false;
    int points = 0;
    int work = 0;
    TimerCounter secondTimer;
    std::unique_ptr<CustomEffect> logo;
    std::unique_ptr<EffectParticles> logoParticles;
    int pointsToStart = 10;
    int pointsPlus = 1;
    int pointsMinus = 1;
    int pointsToWork = 20;
    int actionsAmount = 3;
    float timeLimit = 0.0f;
    int chainsCompleted = 0;
    bool chainCompletedPending = false;
    std::map<std::wstring, int> actionIndexByName;
    std::map<int, std::wstring> actionNameByIndex;
    std::map<int, int> denominations;
    std::wstring command;
    std::wstring startSound, endSound;
    std::vector<std::wstring> stepSounds;
    int rushCount = 0;
    ImageSource* imageSource = nullptr; // not owned
    std::string lastError;
};

} // namespace Brio
