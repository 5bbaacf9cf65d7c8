#pragma once
// Short-lived effect widgets that flip a state on and off: a Blinker flips between
// its initial state and the other one every `period` updates, `remaining` full
// cycles long, and then takes itself out of the application's widget manager and
// finishes; its owner destroys it once IsFinished. A ButtonBlinker flashes a
// button's hover highlight that way and leaves it as it found it.
// Depends on libCore/controls (ExtendedWidget) and framework/widgets.

#include "libCore/controls/ExtendedWidget.h"

namespace Brio {

class Blinker : public ExtendedWidget
{
public:
    // Joins the application's widget manager when there is one.
    Blinker(int initialState, int remaining, int period);
    Blinker(const Blinker&) = delete;
    Blinker& operator=(const Blinker&) = delete;
    ~Blinker() override;

    void Update() override;

    virtual bool IsActive() { return true; }
    virtual void Tick() { ++mTick; }
    virtual bool PeriodReached() { return mTick >= mPeriod; }
    virtual void ResetTick() { mTick = 0; }
    // Shows the current state.
    virtual void Apply() = 0;
    // Leaves the application's manager and finishes.
    virtual void Stop();

    int GetState() const { return mState; }
    int GetRemaining() const { return mRemaining; }

protected:
    int mRemaining;
    int mPeriod;
    int mTick = 0;
    int mInitialState;
    int mState;
};

class ButtonBlinker : public Blinker
{
public:
    // The button is borrowed: it must outlive the blinker until the blinker stops.
    ButtonBlinker(Widget* button, int initialState, int remaining, int period);
    ~ButtonBlinker() override;

    // While the button is in a widget tree.
    bool IsActive() override;
    void Apply() override;
    // Gives the button back its hover flag as it was at construction, once.
    void Stop() override;

private:
    Widget* mButton; // not owned; let go of when the blinker stops
    bool mSavedOver;
};

} // namespace Brio
