#include "game/equipment/parts/POvenDoor.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqDoor.h"
#include "game/food/Food.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>

#include <cmath>

namespace Brio {

namespace {

std::deque<std::wstring> ReadIdQueue(const TiXmlElement* element)
{
    const std::vector<std::wstring> ids = ReadImageIdList(element);
    return std::deque<std::wstring>(ids.begin(), ids.end());
}

} // namespace

POvenDoor::POvenDoor(Equipment* owner) : mOwner(owner) { BindCallback(); }

POvenDoor::POvenDoor(const POvenDoor& other) : POvenDoor() { AssignFrom(other); }

void POvenDoor::BindCallback() { mCooking.mCallback = [this] { OnCookingFinished(); }; }

void POvenDoor::AssignFrom(const POvenDoor& other)
{
    if (this == &other)
        return;
    mOwner = other.mOwner;
    mCooking = other.mCooking;
    mDoor = other.mDoor;
    mDoorLastFrame = other.mDoorLastFrame;
    mDoorFrame = other.mDoorFrame;
    mFlag = other.mFlag;
    mDoorFrames = other.mDoorFrames;
    mDoorFrameIds = other.mDoorFrameIds;
    mGlassPos = other.mGlassPos;
    mFoodTypes = other.mFoodTypes;
    mFood = other.mFood;
    mBaseImage = other.mBaseImage;
    mBaseImageId = other.mBaseImageId;
    mBasePos = other.mBasePos;
    // The copied cues would still move the source's door: bind them to this part,
    // keeping which of them already fired.
    if (!mCooking.mCues.empty()) {
        const std::deque<Timeline::Cue> copied = mCooking.mCues;
        SetupCues();
        for (size_t i = 0; i < mCooking.mCues.size() && i < copied.size(); ++i)
            mCooking.mCues[i].mFired = copied[i].mFired;
    }
    BindCallback();
}

bool POvenDoor::LoadFromXml(const TiXmlElement* element)
{
    mDoorFrameIds.clear();
    mGlassPos = IntPoint(0, 0);
    if (!element)
        return false;
    float seconds = -1.0f;
    // A time that is no number of seconds is noted and the cooking time stays.
    if (ReadCheckedDuration(element, "cookingTime", seconds) && seconds >= 0.0f)
        mCooking.SetDuration(seconds);
    if (const TiXmlElement* glass = element->FirstChildElement("GlassPosition"))
        ReadXmlXY(glass, mGlassPos);
    if (const TiXmlElement* base = element->FirstChildElement("DoorBase")) {
        ReadXmlXY(base, mBasePos);
        mBaseImageId.clear();
        ReadXmlWString(base, L"baseImage", mBaseImageId);
    }
    if (const TiXmlElement* animation = element->FirstChildElement("Animation")) {
        float door = 0.0f;
        if (ReadCheckedDuration(animation, "animationTime", door))
            mDoor.SetDuration(door);
        mDoorFrameIds = ReadIdQueue(animation);
    }
    if (!LoadFoodTypes(element))
        NoteEquipmentIssue(element, L"no \"FoodTypes\"; the oven takes no food");
    ReloadImages();
    for (const auto& id : mDoorFrameIds)
        if (!GetEquipmentImages().GetImageResource(id))
            NoteEquipmentIssue(element, L"unknown door image \"" + id + L"\"; that frame stays empty");
    if (!mBaseImageId.empty() && mBaseImage.expired())
        NoteEquipmentIssue(element, L"unknown base image \"" + mBaseImageId + L"\"; it draws nothing");
    return true;
}

bool POvenDoor::LoadFoodTypes(const TiXmlElement* element)
{
    mFoodTypes.clear();
    const TiXmlElement* types = element ? element->FirstChildElement("FoodTypes") : nullptr;
    if (!types)
        return false;
    mFoodTypes = ReadIdQueue(types);
    return true;
}

void POvenDoor::ReloadImages()
{
    mDoorFrames.clear();
    for (const auto& id : mDoorFrameIds)
        mDoorFrames.push_back(FindEquipmentImage(id));
    mDoorLastFrame = mDoorFrames.empty() ? 0 : static_cast<int>(mDoorFrames.size()) - 1;
    mBaseImage = FindEquipmentImage(mBaseImageId);
}

void POvenDoor::SetupCues()
{
    mCooking.mCues.clear();
    mCooking.AddCue(0.0f)->mCallback = [this] { CloseDoor(); };
    mCooking.AddCue(mCooking.mDuration - mDoor.mDuration)->mCallback = [this] { OpenDoor(); };
}

bool POvenDoor::AcceptsFoodType(const std::wstring& name) const
{
    const std::wstring lower = WStringToLower(name);
    for (const auto& type : mFoodTypes)
        if (WStringToLower(type) == lower)
            return true;
    return false;
}

bool POvenDoor::PutFood(const std::shared_ptr<Food>& food)
{
    if (!mOwner || !food)
        return false;
    if (!AcceptsFoodType(food->GetShopTypeName()))
        return false;
    mFood = food;
    SetupCues();
    mCooking.mValue = 0.0f;
    mCooking.Start(Timeline::Up);
    mOwner->SetCookingTime(mCooking.mDuration);
    PlayEquipmentSound(L"SOUND_OVEN_WORKING");
    mOwner->StartStatusbars(food->GetShopTypeName(), -1);
    return true;
}

void POvenDoor::CloseDoor()
{
    mDoor.Start(Timeline::Up);
    PlayEquipmentSoundNoPause(L"SOUND_OVEN_CLOSED");
}

void POvenDoor::OpenDoor()
{
    UpdateFoodChainImages(mFood);
    mDoor.Start(Timeline::Down);
    StopEquipmentSound(L"SOUND_OVEN_WORKING");
    PlayEquipmentSound(L"SOUND_OVEN_OPEN");
}

void POvenDoor::OnCookingFinished()
{
    // A busy customer is served later by the station; the food stays until then.
    if (mOwner && mOwner->FinishPOven())
        mFood.reset();
}

void POvenDoor::Update()
{
    mCooking.Step();
    mDoor.Step();
    if (mOwner)
        mOwner->UpdateStatusbars();
}

void POvenDoor::DrawBase(Graphics* g)
{
    if (!g || !mOwner)
        return;
    if (SharedImageRef image = mBaseImage.lock())
        g->DrawImageAt(image.get(), mOwner->GetX() + mBasePos.mX, mOwner->GetY() + mBasePos.mY);
}

void POvenDoor::DrawGlass(Graphics* g)
{
    if (!g || !mOwner)
        return;
    // A door time of 0 shows the open door.
    const int frame =
        std::min(FrameAtValue(mDoorLastFrame, mDoor.mValue, mDoor.mDuration), std::max(mDoorLastFrame, 0));
    mDoorFrame = frame;
    if (static_cast<size_t>(frame) >= mDoorFrames.size())
        return;
    if (SharedImageRef image = mDoorFrames[static_cast<size_t>(frame)].lock())
        g->DrawImageAt(image.get(), mOwner->GetX() + mGlassPos.mX, mOwner->GetY() + mGlassPos.mY);
}

void POvenDoor::Draw(Graphics* g)
{
    if (!mOwner)
        return;
    DrawBase(g);
    DrawGlass(g);
}

} // namespace Brio
