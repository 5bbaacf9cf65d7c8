#pragma once
// The widget shown while a screen loads: it freezes a picture of the screen, fades
// an animation and a blinking loading text in over it, and once told to finish fades
// them out and hands the picture to a transition that reveals the new screen. Depends
// on Transitions, the transition kinds, AnimationContainer, texts and sounds.

#include "framework/app/MersenneTwister.h"
#include "libCore/scenes/AnimationContainer.h"
#include "libCore/scenes/Transitions.h"

#include <memory>
#include <string>

namespace Brio {

class Font;

// Where the animation is read from, and the ids it uses.
extern const wchar_t* const kLoadingAnimationFile; // "Data\Resources\Loading\Animation.xml"
extern const char* const kLoadingFontId;
extern const char* const kLoadingStarsImageId;
extern const char* const kTransitionSoundId;

// The transition the end of loading starts: type 0 twist, 1 dissolve, 2 screen fade,
// 3 page skew, 4 page flip, any other the screen fade; -1 draws a number 0..99 from
// the global generator and picks by the thresholds 20, 40, 60 and 80 in that order.
std::unique_ptr<Transitions> CreateLoadingTransition(int type, BrioAppBase* app, TransitionCallback* callback,
    Image* image);
// The kind number a draw of 0..99 picks for type -1.
int LoadingTransitionKind(int draw);

class LoadingAnimation : public Transitions, public TransitionCallback
{
public:
    LoadingAnimation();
    ~LoadingAnimation() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;

    // Reads the animation file; the animation stays unloaded (and Start does nothing)
    // when the file gives no image objects.
    virtual void Load();
    virtual void Start(int ignored, int type, bool animationHidden);
    virtual void StartOverStars();
    // A no-op while unloaded, so that a missing animation never holds up a screen change.
    virtual void Finish();
    // True while unloaded; otherwise once the animation has faded out and the
    // transition it started is over and gone.
    bool IsIdle() const;
    void Reset();

    void TransitionEnded(Transitions* transition) override;

    // The application's widget following the mouse, hidden while the screen is captured.
    void SetMouseEffect(Widget* effect) { mMouseEffect = effect; }
    // The file Load reads; the game's file unless a caller names another.
    void SetAnimationFile(const std::wstring& file) { mAnimationFile = file; }

    bool IsLoaded() const { return mLoaded; }
    bool IsActive() const { return mActive; }
    bool IsBlinking() const { return mBlinking; }
    bool IsTransitionRunning() const { return mTransitionRunning; }
    Transitions* GetTransition() const { return mTransition.get(); }
    AnimationContainer* GetAnimation() const { return mAnimation.get(); }
    const std::wstring& GetDisplayedText() const { return mDisplayedText; }
    int GetBlinkCounter() const { return mBlinkCounter; }
    const Rect& GetTextRect() const { return mTextRect; }

protected:
    // Start's first step: the transition and the snapshot go, the animation stays.
    void ResetTransition();
    // Step 3 of a start: the animation fades in from nothing.
    void BeginAnimation();
    void Launch();

    Rect mTextRect;
    std::unique_ptr<AnimationContainer> mAnimation;
    // What the animation and its transitions draw at random: they run for as long as
    // loading takes, so the game's seeded source is not theirs.
    MersenneTwister mRandom;
    void SeedOwnRandom();
    bool mBlinking = false;
    bool mFinishing = false;
    bool mActive = false;
    std::wstring mBaseText;
    std::wstring mDisplayedText;
    uint8_t mBlinkCounter = 0;
    Font* mFont = nullptr; // the application's
    uint8_t mStartDelay = 0;
    bool mLoaded = false;
    std::unique_ptr<Transitions> mTransition;
    bool mTransitionRunning = false;
    bool mFadedIn = false;
    bool mFadedOut = false;
    int32_t mTransitionType = -1;
    bool mAnimationHidden = false;
    Widget* mMouseEffect = nullptr; // not owned
    std::wstring mAnimationFile;
};

} // namespace Brio
