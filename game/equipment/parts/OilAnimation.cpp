#include "game/equipment/parts/OilAnimation.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/objects/ImageObject.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {

bool ReadPicture(const TiXmlElement* element, OilAnimation::Picture& picture)
{
    if (!element || !ReadXmlWString(element, L"id", picture.id))
        return false;
    ReadEquipmentNumber(element, "ox", picture.ox, -kEquipmentPlace, kEquipmentPlace);
    ReadEquipmentNumber(element, "oy", picture.oy, -kEquipmentPlace, kEquipmentPlace);
    ReadEquipmentNumber(element, "scale", picture.scale, 0.0f, 100.0f);
    return true;
}

} // namespace

OilAnimation::OilAnimation() : mAnimation(std::make_shared<ImageObject>(ImageObject::kDesignRect)) {}

OilAnimation::OilAnimation(const OilAnimation& other) { AssignFrom(other); }

OilAnimation::~OilAnimation() = default;

void OilAnimation::AssignFrom(const OilAnimation& other)
{
    if (this == &other)
        return;
    mAnimation = other.mAnimation ? std::make_shared<ImageObject>(*other.mAnimation) : nullptr;
    mTrayIds = other.mTrayIds;
    mOffset = other.mOffset;
    mNormal = other.mNormal;
    mCooking = other.mCooking;
}

bool OilAnimation::LoadFromXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    const TiXmlElement* normal = element->FirstChildElement("NormalImage");
    const TiXmlElement* cooking = element->FirstChildElement("CookingImage");
    mTrayIds.clear();
    std::wstring ids;
    if (ReadXmlWString(element, L"trayIDs", ids))
        mTrayIds = ParseIntegersW(ids);
    mOffset = IntPoint(0, 0);
    ReadEquipmentXY(element, mOffset);
    if (!ReadPicture(cooking, mCooking) || !ReadPicture(normal, mNormal)) {
        NoteEquipmentIssue(element, L"needs \"NormalImage\" and \"CookingImage\" with an \"id\"; left out");
        return false;
    }
    for (const Picture* picture : {&mNormal, &mCooking})
        if (!GetEquipmentImages().GetImageResource(picture->id)) {
            NoteEquipmentIssue(element, L"unknown image \"" + picture->id + L"\"; left out");
            return false;
        }
    ReloadImages();
    return true;
}

void OilAnimation::ReloadImages()
{
    const std::shared_ptr<ImageObject> previous = mAnimation;
    mAnimation = std::make_shared<ImageObject>(ImageObject::kDesignRect);
    for (const Picture* picture : {&mNormal, &mCooking})
        mAnimation->AddAnimationById(GetEquipmentImages().GetImageResource(picture->id), picture->ox, picture->oy,
            picture->scale, true);
    mAnimation->SetRewindOnFinish(true);
    // The new pictures stand where the old ones stood: a placed station re-resolves its
    // parts' images after it was moved to its spot, and its oil stays over it.
    if (previous)
        mAnimation->SetPositionF(previous->GetXF(), previous->GetYF(), true);
}

void OilAnimation::Draw(Graphics* g)
{
    if (!mAnimation)
        return;
    // A blender's medium shows only while it blends.
    if (mOwner && mOwner->IsBlender() && !mAnimation->IsPlaying())
        return;
    mAnimation->Draw(g);
}

void OilAnimation::Update()
{
    if (!mAnimation)
        return;
    mAnimation->Update();
    // The cooking animation runs over and over until Stop or Reset selects the normal picture.
    if (!mAnimation->IsPlaying() && mAnimation->GetCurrentAnimation() == 1) {
        mAnimation->Rewind();
        mAnimation->Play(false, 0);
    }
}

void OilAnimation::Start(int trayId)
{
    if (!mAnimation || mAnimation->IsPlaying())
        return;
    if (!mTrayIds.empty() && std::find(mTrayIds.begin(), mTrayIds.end(), trayId) == mTrayIds.end())
        return;
    mAnimation->Rewind();
    mAnimation->SetAnimation(1);
    mAnimation->Play(false, 0);
}

void OilAnimation::Stop(int trayId)
{
    if (!mAnimation)
        return;
    if (mOwner)
        for (const auto& [id, tray] : mOwner->GetFoodTrays()) {
            if (!mTrayIds.empty() &&
                (id == trayId || std::find(mTrayIds.begin(), mTrayIds.end(), id) == mTrayIds.end()))
                continue;
            if (tray->IsFoodCooking())
                return;
        }
    mAnimation->SetAnimation(0);
}

void OilAnimation::Reset()
{
    if (!mAnimation)
        return;
    mAnimation->Rewind();
    mAnimation->Stop();
    mAnimation->SetAnimation(0);
}

void OilAnimation::SetPosition(float x, float y)
{
    if (mAnimation)
        mAnimation->SetPositionF(x + static_cast<float>(mOffset.mX), y + static_cast<float>(mOffset.mY), true);
}

void OilAnimation::SetX(float x)
{
    if (!mAnimation)
        return;
    mAnimation->SetXF(x + static_cast<float>(mOffset.mX));
    mAnimation->StepMoving();
}

void OilAnimation::SetY(float y)
{
    if (!mAnimation)
        return;
    mAnimation->SetYF(y + static_cast<float>(mOffset.mY));
    mAnimation->StepMoving();
}

void OilAnimation::SetAnimationFrom(const std::shared_ptr<ImageObject>& animation)
{
    if (animation)
        SetAnimationCopy(*animation);
}

void OilAnimation::SetAnimationCopy(const ImageObject& animation)
{
    mAnimation = std::make_shared<ImageObject>(animation);
}

int OilAnimation::GetCurrentAnimation() const
{
    return mAnimation ? static_cast<int>(mAnimation->GetCurrentAnimation()) : 2;
}

} // namespace Brio
