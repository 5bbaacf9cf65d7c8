// Colour faders.
#include "libCore/Fader.h"

#include "framework/widgets/Widget.h"

#include <algorithm>
#include <cmath>

namespace Brio {

Fader::Fader(const FloatColor4& from, const FloatColor4& to, float speed)
    : mFrom(from)
    , mTo(to)
    , mSpeed(speed)
    , mCurrent(from)
{
}

void Fader::Finish()
{
    mCurrent = mTo;
    mDone = true;
    Apply(mCurrent);
}

void Fader::Step()
{
    if (mDone)
        return;
    FloatColor4 d;
    float sum = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        d[i] = mTo[i] - mCurrent[i];
        sum += d[i] * d[i];
    }
    const float length = std::sqrt(sum);
    if (mSpeed > 0.0f && mSpeed <= length) {
        for (size_t i = 0; i < 4; ++i)
            mCurrent[i] += d[i] / length * mSpeed;
        Apply(mCurrent);
        return;
    }
    Finish();
}

void Fader::Reset()
{
    mCurrent = mFrom;
    mDone = false;
}

FadeGUIRect::FadeGUIRect(Widget* widget, const FloatColor4& from, const FloatColor4& to, float speed)
    : Fader(from, to, speed)
    , mWidget(widget)
{
}

void FadeGUIRect::Apply(const FloatColor4& value)
{
    if (!mWidget)
        return;
    int parts[4];
    for (size_t i = 0; i < 4; ++i)
        parts[i] = RoundFloat(std::clamp(value[i], 0.0f, 255.0f));
    mWidget->SetColor(0, Color(parts[0], parts[1], parts[2], parts[3]));
}

} // namespace Brio
