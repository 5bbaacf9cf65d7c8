#include "game/equipment/stations/TVChanel.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/stations/TV.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <cmath>

namespace Brio {

namespace {

// An id that is given must name an image.
bool KnownImage(const TiXmlElement* element, const char* name, std::wstring& id)
{
    id.clear();
    ReadXmlWString(element, StringToWString(name), id);
    if (id.empty() || GetEquipmentImages().GetImageResource(id))
        return true;
    NoteEquipmentIssue(element, L"unknown image id \"" + id + L"\"");
    return false;
}

} // namespace

TVChanel::TVChanel(int id) : mChanelID(id) { BindCallbacks(); }

TVChanel::TVChanel(const TVChanel& other) { AssignFrom(other); }

TVChanel& TVChanel::AssignFrom(const TVChanel& other)
{
    if (this == &other)
        return *this;
    mChanelID = other.mChanelID;
    mAnimationImage = other.mAnimationImage;
    mButtonImage = other.mButtonImage;
    mAnimationTimeline = other.mAnimationTimeline;
    mFrameCount = other.mFrameCount;
    mCurrentFrame = other.mCurrentFrame;
    mChannelTimeline = other.mChannelTimeline;
    mLoops = other.mLoops;
    mBroken = other.mBroken;
    mButtonX = other.mButtonX;
    mButtonY = other.mButtonY;
    mOwner = other.mOwner;
    mAnimationID = other.mAnimationID;
    mButtonImageID = other.mButtonImageID;
    mHovered = other.mHovered;
    mIsNoise = other.mIsNoise;
    mIsTuning = other.mIsTuning;
    BindCallbacks();
    return *this;
}

void TVChanel::BindCallbacks()
{
    mAnimationTimeline.mCallback = [this] { OnAnimationEnd(); };
    mChannelTimeline.mCallback = [this] { OnChannelTimeEnd(); };
}

bool TVChanel::LoadXml(const TiXmlElement* element)
{
    const TiXmlElement* animation = element ? element->FirstChildElement("ChanelAnimation") : nullptr;
    if (!animation) {
        NoteEquipmentIssue(element, L"no \"ChanelAnimation\"");
        return false;
    }
    bool ok = ReadCheckedInt(element, "chanelID", mChanelID);
    mIsNoise = ReadXmlBool(element, L"isNoise", false);
    if (mIsNoise)
        mLoops = true;
    mBroken = ReadXmlBool(element, L"broken", false);
    mIsTuning = ReadXmlBool(element, L"isTuning", false);
    ok = KnownImage(animation, "animationID", mAnimationID) && ok;
    float seconds = mAnimationTimeline.mDuration;
    if (ReadCheckedDuration(animation, "timeToAnimation", seconds))
        mAnimationTimeline.SetDuration(seconds);
    else
        ok = false;
    seconds = mChannelTimeline.mDuration;
    if (ReadCheckedDuration(element, "chanelTime", seconds))
        mChannelTimeline.SetDuration(seconds);
    else
        ok = false;
    if (const TiXmlElement* button = element->FirstChildElement("Button")) {
        ok = KnownImage(button, "buttonImageID", mButtonImageID) && ok;
        IntPoint at;
        ReadXmlXY(button, at);
        mButtonX = at.mX;
        mButtonY = at.mY;
    }
    return ok;
}

void TVChanel::LoadImages()
{
    ImageSource& images = GetEquipmentImages();
    SharedImageRef animation = mAnimationID.empty() ? nullptr : images.GetImageResource(mAnimationID);
    SharedImageRef button = mButtonImageID.empty() ? nullptr : images.GetImageResource(mButtonImageID);
    mAnimationImage = animation;
    mButtonImage = button;
    if (animation)
        mFrameCount = animation->GetCelRows();
}

int TVChanel::ComputeFrame() const
{
    // A frame past the cels shows the first.
    const int frame = FrameAtValue(mFrameCount, mAnimationTimeline.mValue, mAnimationTimeline.mDuration);
    return frame < mFrameCount ? frame : 0;
}

void TVChanel::DrawAnimation(Graphics* g)
{
    SharedImageRef image = mAnimationImage.lock();
    if (!mOwner || !image)
        return;
    mCurrentFrame = ComputeFrame();
    const int rows = image->GetCelRows();
    const int columns = image->GetCelColumns();
    if (mCurrentFrame >= rows * columns)
        mCurrentFrame = 0;
    const int celWidth = image->GetWidth() / columns;
    const int celHeight = image->GetHeight() / rows;
    if (celWidth <= 0 || celHeight <= 0)
        return;
    const Rect& rect = mOwner->GetAnimationRect();
    g->DrawImageRect(image.get(), Rect(mOwner->GetX() + rect.mX, mOwner->GetY() + rect.mY, rect.mWidth, rect.mHeight),
        Rect(0, mCurrentFrame * celHeight, celWidth, celHeight));
}

void TVChanel::DrawButton(Graphics* g)
{
    SharedImageRef image = mButtonImage.lock();
    if (!mHovered || !mOwner || !image)
        return;
    g->DrawImageAt(image.get(), mOwner->GetX() + mButtonX, mOwner->GetY() + mButtonY);
}

bool TVChanel::HitTestButton(int x, int y)
{
    SharedImageRef image = mButtonImage.lock();
    if (!mOwner || !image)
        return false;
    const int left = mOwner->GetX() + mButtonX;
    const int top = mOwner->GetY() + mButtonY;
    return left <= x && x <= left + image->GetWidth() && top <= y && y <= top + image->GetHeight();
}

bool TVChanel::UpdateHover(int x, int y, bool taken)
{
    mHovered = false;
    if (taken)
        return true;
    if (!HitTestButton(x, y))
        return false;
    mHovered = true;
    SetEquipmentCursor(1);
    return true;
}

bool TVChanel::MouseDown(int x, int y)
{
    if (!HitTestButton(x, y))
        return false;
    SetEquipmentCursor(12);
    mOwner->OnChannelButton(mChanelID);
    return true;
}

void TVChanel::Start(int)
{
    if (!mOwner)
        return;
    if (!mAnimationTimeline.IsRunning())
        mAnimationTimeline.Start(Timeline::Up);
    if (!mChannelTimeline.IsRunning())
        mChannelTimeline.Start(Timeline::Up);
}

void TVChanel::Stop()
{
    if (!mOwner)
        return;
    mAnimationTimeline.Stop();
    mCurrentFrame = 0;
    StopEquipmentSound(L"SOUND_TV_" + std::to_wstring(mChanelID));
}

void TVChanel::OnAnimationEnd()
{
    if (!mOwner || !mLoops)
        return;
    mAnimationTimeline.Stop();
    mAnimationTimeline.Start(Timeline::Up);
}

void TVChanel::OnChannelTimeEnd()
{
    mAnimationTimeline.Stop();
    mChannelTimeline.Stop();
    mCurrentFrame = 0;
    if (mOwner)
        mOwner->ShowNoise();
}

void TVChanel::Update()
{
    if (!mOwner)
        return;
    mAnimationTimeline.Step();
    mChannelTimeline.Step();
}

} // namespace Brio
