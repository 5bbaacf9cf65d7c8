#pragma once
// Colour faders: a Fader moves an RGBA colour (four floats on the 0..255 scale) in a
// straight line from its start to its end value, a fixed distance per step, and
// hands every value to Apply; the step that finds less than one speed left finishes
// on the end value exactly. A FadeGUIRect applies the value to a widget's first
// colour. Depends on framework/widgets and libCore's colour helpers.

#include "libCore/ValueHelpers.h"

namespace Brio {

class Widget;

class Fader
{
public:
    // A speed that is not above 0 would never arrive: such a fader finishes at its
    // first step.
    Fader(const FloatColor4& from, const FloatColor4& to, float speed);
    virtual ~Fader() = default;

    // The end value, done, and Apply of it.
    virtual void Finish();
    virtual void Apply(const FloatColor4& value) = 0;

    // One step; the owner calls it once per update. Nothing once done.
    void Step();
    bool IsDone() const { return mDone; }
    // Back to the start value, not done.
    void Reset();
    const FloatColor4& GetCurrent() const { return mCurrent; }

protected:
    FloatColor4 mFrom;
    FloatColor4 mTo;
    float mSpeed;
    FloatColor4 mCurrent;
    bool mDone = false;
};

class FadeGUIRect : public Fader
{
public:
    // The widget is borrowed and may be null (then the fade shows nowhere).
    FadeGUIRect(Widget* widget, const FloatColor4& from, const FloatColor4& to, float speed);

    // Colour 0 of the widget, each part clamped to 0..255 and rounded.
    void Apply(const FloatColor4& value) override;

    Widget* GetWidget() const { return mWidget; }
    // Borrowed; null fades silently.
    void SetWidget(Widget* widget) { mWidget = widget; }

private:
    Widget* mWidget; // not owned
};

} // namespace Brio
