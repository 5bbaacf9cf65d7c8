// The countdown blink of a bubble.
#include "game/customers/UniqueDataBlinker.h"

#include "framework/app/Timeline.h"
#include "game/customers/Bubble.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <cmath>
#include <tinyxml.h>

namespace Brio {

namespace {
const Color kWhite{255, 255, 255, 255};
}

void UniqueDataBlinker::Assign(const UniqueDataBlinker& other)
{
    if (this == &other)
        return;
    mMinFreq = other.mMinFreq;
    mMaxFreq = other.mMaxFreq;
    mLit = other.mLit;
    mPhase = other.mPhase;
    mDev = other.mDev;
}

bool UniqueDataBlinker::Load(const TiXmlElement* element)
{
    const TiXmlElement* data = element ? element->FirstChildElement("BlinkData") : nullptr;
    if (!data)
        return false;
    ReadBoundedXmlNumber(data, "minFreq", mMinFreq, 0.0f, 3600.0f);
    ReadBoundedXmlNumber(data, "maxFreq", mMaxFreq, 0.0f, 3600.0f);
    ReadBoundedXmlNumber(data, "dev", mDev, 0.0f, 3600.0f);
    return true;
}

void UniqueDataBlinker::SwitchOff()
{
    mLit = false;
    mOwner->SetColor(kWhite);
}

void UniqueDataBlinker::Update()
{
    if (!mTimeline || !mOwner)
        return;
    if (!mTimeline->IsRunning() && !mLit) {
        SwitchOff();
        return;
    }
    if (!(mDev > 0.0f))
        return;
    const float value = mTimeline->mValue, duration = mTimeline->mDuration;
    if (value == duration && !mLit) {
        SwitchOff();
        return;
    }
    const float progress = duration != 0.0f ? value / duration : 1.0f;
    mPhase += ((mMaxFreq - mMinFreq) * progress + mMinFreq) * 0.01f;
    float rest = 0.0f;
    if (mPhase > 0.0f)
        rest = (mPhase / mDev - std::floor(mPhase / mDev)) * mDev;
    const bool lit = rest < mDev * 0.5f;
    if (lit != mLit) {
        mLit = lit;
        mOwner->SetColor(lit ? mOwner->GetBlinkColor() : kWhite);
    }
}

} // namespace Brio
