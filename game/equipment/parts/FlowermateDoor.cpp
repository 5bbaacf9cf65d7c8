#include "game/equipment/parts/FlowermateDoor.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/FlowerCarcase.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>

#include <cmath>

namespace Brio {

namespace {

// frame = last x value / duration, kept within 0..last.
int FrameOf(int last, float value, float duration) { return std::min(FrameAtValue(last, value, duration), std::max(last, 0)); }

void StopAtZero(Timeline& timeline)
{
    timeline.Stop();
    timeline.mCues.clear();
}

} // namespace

FlowermateDoor::FlowermateDoor() { mSpecial.mCallback = [this] { StartSpecialAnimation(); }; }

FlowermateDoor::FlowermateDoor(Equipment* owner) : FlowermateDoor() { mOwner = owner; }

FlowermateDoor::FlowermateDoor(const FlowermateDoor& other) : FlowermateDoor() { AssignFrom(other); }

FlowermateDoor::~FlowermateDoor() = default;

void FlowermateDoor::AssignFrom(const FlowermateDoor& other)
{
    if (this == &other)
        return;
    EqDoor::AssignFrom(other);
    mFlower = other.mFlower ? std::make_shared<FlowerCarcase>(*other.mFlower) : nullptr;
    if (mFlower)
        mFlower->SetOwner(mOwner);
    mEmptyCycle = other.mEmptyCycle;
    mOldFlowerCycle = other.mOldFlowerCycle;
    // Copied cues would still call the source; a copy's cycle starts with its own work.
    mEmptyCycle.mCues.clear();
    mOldFlowerCycle.mCues.clear();
    mBackWall = other.mBackWall;
    mDoorStuff = other.mDoorStuff;
    mLeftDoor = other.mLeftDoor;
    mRightDoor = other.mRightDoor;
    mBase = other.mBase;
    mSpecial = other.mSpecial;
    mSpecialLastFrame = other.mSpecialLastFrame;
    mSpecialFrame = other.mSpecialFrame;
    mSpecialAnimation = other.mSpecialAnimation;
    mSpecial.mCallback = [this] { StartSpecialAnimation(); };
}

void FlowermateDoor::UpdateBase()
{
    mBase = mOwner ? IntPoint(mOwner->GetX() + mOffset.mX, mOwner->GetY() + mOffset.mY) : mOffset;
}

void FlowermateDoor::SetOwner(Equipment* owner)
{
    EqDoor::SetOwner(owner);
    UpdateBase();
    if (mFlower) {
        mFlower->SetPosition(mBase);
        mFlower->SetOwner(owner);
    }
}

void FlowermateDoor::Update()
{
    EqDoor::Update();
    mEmptyCycle.Step();
    mOldFlowerCycle.Step();
    if (mFlower)
        mFlower->Update();
    mSpecial.Step();
}

float FlowermateDoor::FlowerGrowTime() const { return mFlower ? mFlower->GetGrowTime() : 0.0f; }

float FlowermateDoor::FlowerFadeTime() const { return mFlower ? mFlower->GetFadeTime() : 0.0f; }

void FlowermateDoor::AddCue(Timeline& timeline, float time, void (FlowermateDoor::*action)())
{
    timeline.AddCue(time)->mCallback = [this, action] { (this->*action)(); };
}

void FlowermateDoor::ResetCycles()
{
    StopAtZero(mEmptyCycle);
    StopAtZero(mOldFlowerCycle);
    if (mOwner && mOwner->GetWorkTime() >= 0.0f) {
        mEmptyCycle.SetDuration(mOwner->GetWorkTime());
        mOldFlowerCycle.SetDuration(mOwner->GetWorkTime());
    }
}

void FlowermateDoor::StartWork()
{
    if (!mOwner)
        return;
    if (mOwner->TrayHasProduct(0))
        StartCycleWithOldFlower();
    else
        StartEmptyCycle();
    UpdateBase();
    if (mFlower)
        mFlower->SetPosition(IntPoint(mBase.mX + mOffset.mX, mBase.mY + mOffset.mY));
}

void FlowermateDoor::StartEmptyCycle()
{
    ResetCycles();
    if (!mOwner)
        return;
    const float w = mOwner->GetWorkTime();
    const float g = FlowerGrowTime();
    AddCue(mEmptyCycle, 0.0f, &FlowermateDoor::Close);
    AddCue(mEmptyCycle, w - GetDoorTime() - g, &FlowermateDoor::Open);
    AddCue(mEmptyCycle, w - g, &FlowermateDoor::StartFlowerGrowth);
    mEmptyCycle.mValue = 0.0f;
    mEmptyCycle.Start(Timeline::Up);
}

void FlowermateDoor::StartCycleWithOldFlower()
{
    ResetCycles();
    if (!mOwner)
        return;
    const float w = mOwner->GetWorkTime();
    const float g = FlowerGrowTime();
    AddCue(mOldFlowerCycle, w - FlowerFadeTime() - g, &FlowermateDoor::StartFlowerFade);
    AddCue(mOldFlowerCycle, w - g, &FlowermateDoor::StartFlowerGrowth);
    mOldFlowerCycle.mValue = 0.0f;
    mOldFlowerCycle.Start(Timeline::Up);
}

bool FlowermateDoor::TakeOldFlower()
{
    if (!mOldFlowerCycle.IsRunning() || !mOwner)
        return false;
    const float w = mOwner->GetWorkTime();
    const float g = FlowerGrowTime();
    if (mOldFlowerCycle.mValue > w - FlowerFadeTime() - g)
        return false;
    Close();
    mOldFlowerCycle.mCues.clear();
    AddCue(mOldFlowerCycle, w - GetDoorTime() - g, &FlowermateDoor::Open);
    AddCue(mOldFlowerCycle, w - g, &FlowermateDoor::StartFlowerGrowth);
    return true;
}

void FlowermateDoor::StartFlowerGrowth()
{
    if (mFlower)
        mFlower->Start(FlowerCarcase::Grow);
}

void FlowermateDoor::StartFlowerFade()
{
    if (mOwner && mFlower && mOwner->TrayHasProduct(0))
        mFlower->Start(FlowerCarcase::Fade);
}

void FlowermateDoor::Open()
{
    EqDoor::Open();
    StopSpecialAnimation();
}

void FlowermateDoor::OnDoorMoveEnd()
{
    EqDoor::OnDoorMoveEnd();
    if (IsClosed())
        StartSpecialAnimation();
}

void FlowermateDoor::StartSpecialAnimation()
{
    mSpecial.mValue = 0.0f;
    mSpecialFrame = 0;
    mSpecial.Start(Timeline::Up);
}

void FlowermateDoor::StopSpecialAnimation()
{
    mSpecial.Stop();
    mSpecialFrame = 0;
}

void FlowermateDoor::FireOutstanding(Timeline& timeline)
{
    if (!timeline.IsRunning())
        return;
    // By index: a cue may refill the list.
    for (size_t i = 0; i < timeline.mCues.size(); ++i) {
        if (timeline.mCues[i].mFired)
            continue;
        timeline.mCues[i].mFired = true;
        if (std::function<void()> callback = timeline.mCues[i].mCallback)
            callback();
    }
    if (std::function<void()> callback = timeline.mCallback)
        callback();
    // Ended, so that a later take does not restart a cycle whose cues are spent.
    timeline.Stop();
}

void FlowermateDoor::FinishWork()
{
    FireOutstanding(mEmptyCycle);
    FireOutstanding(mOldFlowerCycle);
}

void FlowermateDoor::ResolveImages()
{
    for (Picture* picture : {&mBackWall, &mDoorStuff, &mLeftDoor, &mRightDoor, &mSpecialAnimation})
        picture->image = FindEquipmentImage(picture->id);
    if (!mLeftDoor.sequence.empty())
        mLastFrame = static_cast<int>(mLeftDoor.sequence.size()) - 1;
    if (mFlower)
        mFlower->ResolveImages();
}

bool FlowermateDoor::LoadLeaf(const TiXmlElement* element, Picture& leaf)
{
    if (!element)
        return false;
    leaf = Picture();
    ReadXmlWString(element, L"imageID", leaf.id);
    std::wstring sequence;
    ReadXmlWString(element, L"sequence", sequence);
    leaf.sequence = ParseIntegersW(sequence);
    ReadXmlXY(element, leaf.offset);
    if (!leaf.id.empty() && !GetEquipmentImages().GetImageResource(leaf.id))
        NoteEquipmentIssue(element, L"unknown image \"" + leaf.id + L"\"; it draws nothing");
    return true;
}

bool FlowermateDoor::LoadBackWall(const TiXmlElement* element)
{
    const TiXmlElement* wall = element->FirstChildElement("BackWall");
    const TiXmlElement* stuff = element->FirstChildElement("DoorStuff");
    if (wall)
        LoadLeaf(wall, mBackWall);
    if (stuff)
        LoadLeaf(stuff, mDoorStuff);
    if (const TiXmlElement* special = element->FirstChildElement("SpecialAnimation")) {
        LoadLeaf(special, mSpecialAnimation);
        float seconds = 1.0f;
        if (ReadCheckedDuration(special, "animationTime", seconds))
            mSpecial.SetDuration(seconds);
        if (!mSpecialAnimation.sequence.empty())
            mSpecialLastFrame = static_cast<int>(mSpecialAnimation.sequence.size()) - 1;
    }
    return wall && stuff;
}

bool FlowermateDoor::LoadFlower(const TiXmlElement* element)
{
    mFlower.reset();
    const TiXmlElement* e = element->FirstChildElement("FlowerCarcase");
    if (!e)
        return false;
    auto flower = std::make_shared<FlowerCarcase>();
    if (!flower->LoadFromXml(e))
        return false;
    flower->SetOwner(mOwner);
    mFlower = flower;
    return true;
}

bool FlowermateDoor::LoadFromXml(const TiXmlElement* element)
{
    const TiXmlElement* door = element ? element->FirstChildElement("FlowermateDoor") : nullptr;
    if (!door)
        return false;
    float seconds = 1.0f;
    if (ReadCheckedDuration(door, "doorTime", seconds))
        mDoor.SetDuration(seconds);
    mOffset = IntPoint(0, 0);
    ReadXmlXY(door, mOffset);
    const bool flower = LoadFlower(door);
    const bool wall = LoadBackWall(door);
    const bool right = LoadLeaf(door->FirstChildElement("RightDoor"), mRightDoor);
    const bool left = LoadLeaf(door->FirstChildElement("LeftDoor"), mLeftDoor);
    if (!(flower && wall && right && left)) {
        NoteEquipmentIssue(door, L"a flower machine door needs \"FlowerCarcase\", \"BackWall\", \"DoorStuff\", "
                                 L"\"RightDoor\" and \"LeftDoor\"; the door is left out");
        return false;
    }
    ResolveImages();
    UpdateBase();
    if (mFlower)
        mFlower->SetPosition(mBase);
    return true;
}

void FlowermateDoor::DrawPicture(Graphics* g, const Picture& picture)
{
    if (SharedImageRef image = picture.image.lock())
        g->DrawImageAt(image.get(), mBase.mX + picture.offset.mX, mBase.mY + picture.offset.mY);
}

void FlowermateDoor::DrawLeaf(Graphics* g, const Picture& leaf, int frame)
{
    if (frame < 0 || static_cast<size_t>(frame) >= leaf.sequence.size())
        return;
    DrawCelIfValid(g, leaf.image, mBase.mX + leaf.offset.mX, mBase.mY + leaf.offset.mY,
        leaf.sequence[static_cast<size_t>(frame)]);
}

void FlowermateDoor::DrawSpecialAnimation(Graphics* g)
{
    if (!mSpecial.IsRunning())
        return;
    mSpecialFrame = FrameOf(mSpecialLastFrame, mSpecial.mValue, mSpecial.mDuration);
    if (static_cast<size_t>(mSpecialFrame) >= mSpecialAnimation.sequence.size())
        return;
    DrawCelIfValid(g, mSpecialAnimation.image, mBase.mX + mSpecialAnimation.offset.mX,
        mBase.mY + mSpecialAnimation.offset.mY, mSpecialAnimation.sequence[static_cast<size_t>(mSpecialFrame)]);
}

void FlowermateDoor::Draw(Graphics* g)
{
    if (!mOwner || !g)
        return;
    UpdateBase();
    DrawPicture(g, mBackWall);
    const bool fading = mFlower && mFlower->IsFading();
    if (mFlower && !fading)
        mFlower->Draw(g);
    // An open, idle machine shows no leaves.
    if (mDoor.IsRunning() || mOwner->IsWorking(-1)) {
        mLeafFrame = FrameOf(mLastFrame, mDoor.mValue, mDoor.mDuration);
        mCurrentFrame = mLeafFrame;
        DrawLeaf(g, mRightDoor, mLeafFrame);
        DrawLeaf(g, mLeftDoor, mLeafFrame);
    }
    DrawSpecialAnimation(g);
    DrawPicture(g, mDoorStuff);
    if (fading)
        mFlower->Draw(g);
}

} // namespace Brio
