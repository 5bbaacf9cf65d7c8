#pragma once
// Full-screen faders: ScreenFader darkens the screen by itself while the application
// is inactive or while its screen asks it to stay dark; ScreenFaderCustom fades on
// request and then queues a command (the title screen's fade to the main menu).
// Both are widgets of the framework.

#include "framework/graphics/Color.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Brio {

class ScreenFader : public Widget
{
public:
    enum Direction { FADE_IN = 0, FADE_OUT = 1 };

    explicit ScreenFader(Widget* owner);
    ~ScreenFader() override = default;

    virtual void SetDuration(float seconds)
    {
        if (seconds > 0.0f)
            mDuration = seconds;
    }
    virtual float GetDuration() const { return mDuration; }
    // Reverses from where the fade stands; directions above 1 are ignored.
    virtual void StartFade(int direction);
    virtual void SetPaused(bool paused) { mPaused = paused; }
    virtual void Clear()
    {
        mDone = true;
        mTime = 0.0f;
    }
    virtual bool IsPaused() const { return mPaused; }
    virtual bool IsDone() const { return mDone; }
    virtual bool IsShowing() const { return mColor.mAlpha > 0 || mDirection == FADE_IN; }
    // Itself to the front of its parent; the container's own, for a child, stays.
    using Widget::BringToFront;
    virtual void BringToFront();
    virtual void SendToBack();

    void AddedToManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;

    Color mColor{0, 0, 0, 125};
    bool mKeepDark = false;
    // Set once the player answered the exit dialog: the window losing the focus on the
    // way out no longer darkens the screen.
    bool mExit = false;
    Widget* mOwner; // not owned
    float mTime = 0.0f;
    float mDuration = 0.8f;
    bool mPaused = false;
    bool mDone = true;
    int mDirection = FADE_IN;
    bool mLastActive = true;
    bool mLastKeepDark = false;

protected:
    // One step of the running fade; true when it ended in this step.
    bool StepFade(float step, bool sendBackWhenClear);
};

class ScreenFaderCustom : public ScreenFader
{
public:
    ScreenFaderCustom();
    ~ScreenFaderCustom() override;

    virtual void FadeInWithCommand(const std::wstring& command);
    virtual void FadeOutWithCommand(const std::wstring& command);
    void AddedToManager(WidgetManager* manager) override;
    void Update() override;

    std::wstring mCommand;
};

// Whether the application has the focus (true while no application runs).
bool IsAppActive();

} // namespace Brio
