#include "game/equipment/parts/Flame.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqStatusbar.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

Flame::Flame() { mTimeline.mCallback = [this] { Stop(); }; }

Flame::Flame(const Flame& other) : Flame() { AssignFrom(other); }

void Flame::AssignFrom(const Flame& other)
{
    if (this == &other)
        return;
    mImageId = other.mImageId;
    mImage = other.mImage;
    mOffset = other.mOffset;
    mTimeline = other.mTimeline;
    mCelCount = other.mCelCount;
    mCurrentCel = other.mCurrentCel;
    mTimeline.mCallback = [this] { Stop(); };
}

bool Flame::LoadFromXml(const TiXmlElement* element)
{
    if (!element)
        return true;
    ReadXmlWString(element, L"imageID", mImageId);
    ReadXmlXY(element, mOffset);
    float seconds = 2.0f;
    ReadCheckedDuration(element, "timeToFlame", seconds); // a bad time is noted; 2 s stay
    mTimeline.SetDuration(seconds);
    ResolveImages();
    return true;
}

void Flame::ResolveImages()
{
    SharedImageRef image = mImageId.empty() ? nullptr : GetEquipmentImages().GetImageResource(mImageId);
    mImage = image;
    if (image)
        mCelCount = image->GetCelRows();
}

void Flame::Start()
{
    mTimeline.mValue = 0.0f;
    mCurrentCel = 0;
    mTimeline.Start(Timeline::Up);
}

void Flame::Stop()
{
    mTimeline.Stop();
    mCurrentCel = 0;
}

void Flame::Draw(Graphics* g)
{
    if (!g || !mOwner || !mTimeline.IsRunning())
        return;
    mCurrentCel = CelAtValue(mCelCount, mTimeline.mValue, mTimeline.mDuration);
    if (SharedImageRef image = mImage.lock())
        g->DrawImageCel(image.get(), mOwner->GetX() + mOffset.mX, mOwner->GetY() + mOffset.mY, mCurrentCel);
}

} // namespace Brio
