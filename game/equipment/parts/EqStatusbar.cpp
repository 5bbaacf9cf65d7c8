#include "game/equipment/parts/EqStatusbar.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <cmath>

namespace Brio {

EqStatusbar::EqStatusbar(Equipment* owner) : mOwner(owner)
{
    BindCallback();
    RefreshDuration();
}

EqStatusbar::EqStatusbar(const EqStatusbar& other)
{
    BindCallback();
    AssignFrom(other);
}

void EqStatusbar::BindCallback()
{
    mProgress.mCallback = [this] { Stop(); };
}

void EqStatusbar::AssignFrom(const EqStatusbar& other)
{
    if (this == &other)
        return;
    mImageId = other.mImageId;
    mImage = other.mImage;
    mProgress = other.mProgress;
    mFrameCount = other.mFrameCount;
    mCurrentFrame = other.mCurrentFrame;
    mPos = other.mPos;
    mProductName = other.mProductName;
    mId = other.mId;
    BindCallback();
}

void EqStatusbar::SetOwner(Equipment* owner)
{
    mOwner = owner;
    RefreshDuration();
}

void EqStatusbar::RefreshDuration()
{
    if (mOwner)
        mProgress.SetDuration(mOwner->GetWorkTime());
}

bool EqStatusbar::LoadFromXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    mId = 0;
    ReadEquipmentNumber(element, "id", mId, 0, 1000000);
    mImageId.clear();
    ReadXmlWString(element, L"imageID", mImageId);
    mPos = IntPoint(0, 0);
    ReadEquipmentXY(element, mPos);
    mProductName.clear();
    ReadXmlWString(element, L"productName", mProductName);
    if (!mImageId.empty() && !GetEquipmentImages().GetImageResource(mImageId)) {
        NoteEquipmentIssue(element, L"unknown image \"" + mImageId + L"\"; the status bar is left out");
        return false;
    }
    ReloadImage();
    return true;
}

void EqStatusbar::Start(const std::wstring& productName)
{
    if (!productName.empty() && !mProductName.empty() && WStringToLower(productName) != WStringToLower(mProductName))
        return;
    RefreshDuration();
    mProgress.mValue = 0.0f;
    mProgress.Start(Timeline::Up);
    mCurrentFrame = 0;
}

void EqStatusbar::Stop()
{
    mProgress.Stop();
    mCurrentFrame = 0;
}

void EqStatusbar::ReloadImage()
{
    SharedImageRef image = mImageId.empty() ? nullptr : GetEquipmentImages().GetImageResource(mImageId);
    mImage = image;
    if (image)
        mFrameCount = image->GetCelRows();
}

void EqStatusbar::Draw(Graphics* g)
{
    if (!mOwner || !g || !mProgress.IsRunning())
        return;
    SharedImageRef image = mImage.lock();
    if (!image)
        return;
    mCurrentFrame = CelAtValue(mFrameCount, mProgress.mValue, mProgress.mDuration);
    g->DrawImageCel(image.get(), mOwner->GetX() + mPos.mX, mOwner->GetY() + mPos.mY, mCurrentFrame);
}

} // namespace Brio
