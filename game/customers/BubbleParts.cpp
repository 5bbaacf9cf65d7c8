// Hearts, the warning flash and the plus signs of a bubble.
#include "game/customers/BubbleParts.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/TPSBubble.h"
#include "game/objects/ImageSource.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <cmath>
#include <tinyxml.h>

namespace Brio {

namespace {

const float kStep = 0.01f;

void ReadPoint(const TiXmlElement* element, const char* x, const char* y, IntPoint& out)
{
    // An offset of a heart is near its bubble: within a million either way, else 0.
    out = IntPoint();
    ReadBoundedXmlNumber(element, x, out.mX, -1000000, 1000000);
    ReadBoundedXmlNumber(element, y, out.mY, -1000000, 1000000);
}

void ReadImageId(const TiXmlElement* element, std::wstring& id) { ReadXmlWString(element, L"imageID", id); }

} // namespace

// ---- Heart ----

Heart::Heart() { LoadImages(); }

Heart::Heart(const Heart& other) : mNormalImageId(), mAppearImageId(), mDisappearImageId() { AssignAsCopy(other); }

void Heart::AssignAsCopy(const Heart& other)
{
    Assign(other);
    // A copy shares the pictures the original already found under the same ids (every
    // bubble copies its template's hearts); only a missing one is looked up again.
    ImageSource& images = GetCustomerImages();
    for (auto [image, id] : {std::pair{&mNormalImage, &mNormalImageId}, std::pair{&mAppearImage, &mAppearImageId},
             std::pair{&mDisappearImage, &mDisappearImageId}})
        if (!*image)
            *image = images.GetImageResource(*id);
}

bool Heart::WearsLookOf(const Heart& other) const
{
    return mNormalImage && mAppearImage && mDisappearImage && mNormalImage == other.mNormalImage
        && mAppearImage == other.mAppearImage && mDisappearImage == other.mDisappearImage
        && mPosition == other.mPosition && mMirroredPosition == other.mMirroredPosition
        && mAppearTime == other.mAppearTime && mDisappearTime == other.mDisappearTime
        && mAppearOffset == other.mAppearOffset && mDisappearOffset == other.mDisappearOffset
        && mAppearMirroredOffset == other.mAppearMirroredOffset
        && mDisappearMirroredOffset == other.mDisappearMirroredOffset && mNormalImageId == other.mNormalImageId
        && mAppearImageId == other.mAppearImageId && mDisappearImageId == other.mDisappearImageId;
}

Heart& Heart::operator=(const Heart& other)
{
    Assign(other);
    return *this;
}

void Heart::Assign(const Heart& other)
{
    if (this == &other)
        return;
    mNormalImage = other.mNormalImage;
    mAppearImage = other.mAppearImage;
    mDisappearImage = other.mDisappearImage;
    mPosition = other.mPosition;
    mMirroredPosition = other.mMirroredPosition;
    mState = other.mState;
    mOwner = other.mOwner;
    mTimer = other.mTimer;
    mAppearTime = other.mAppearTime;
    mDisappearTime = other.mDisappearTime;
    mAppearOffset = other.mAppearOffset;
    mDisappearOffset = other.mDisappearOffset;
    mAppearMirroredOffset = other.mAppearMirroredOffset;
    mDisappearMirroredOffset = other.mDisappearMirroredOffset;
    mNormalImageId = other.mNormalImageId;
    mAppearImageId = other.mAppearImageId;
    mDisappearImageId = other.mDisappearImageId;
}

void Heart::CopyState(const Heart& other)
{
    mState = other.mState;
    mOwner = other.mOwner;
    mTimer = other.mTimer;
}

void Heart::ApplyReference(const Heart& reference)
{
    mAppearTime = reference.mAppearTime;
    mDisappearTime = reference.mDisappearTime;
    mAppearOffset = reference.mAppearOffset;
    mDisappearOffset = reference.mDisappearOffset;
    mAppearMirroredOffset = reference.mAppearMirroredOffset;
    mDisappearMirroredOffset = reference.mDisappearMirroredOffset;
}

void Heart::LoadImages()
{
    ImageSource& images = GetCustomerImages();
    mNormalImage = images.GetImageResource(mNormalImageId);
    mAppearImage = images.GetImageResource(mAppearImageId);
    mDisappearImage = images.GetImageResource(mDisappearImageId);
}

bool Heart::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    ReadPoint(element, "x", "y", mPosition);
    ReadPoint(element, "x1", "y1", mMirroredPosition);
    if (const TiXmlElement* normal = element->FirstChildElement("NormalHeart"))
        ReadImageId(normal, mNormalImageId);
    if (const TiXmlElement* appear = element->FirstChildElement("AppearHeart")) {
        ReadImageId(appear, mAppearImageId);
        ReadPoint(appear, "x", "y", mAppearOffset);
        ReadPoint(appear, "x1", "y1", mAppearMirroredOffset);
        ReadBoundedXmlNumber(appear, "animationTime", mAppearTime, 0.0f, 3600.0f);
    }
    if (const TiXmlElement* disappear = element->FirstChildElement("DisappearHeart")) {
        ReadImageId(disappear, mDisappearImageId);
        ReadPoint(disappear, "x", "y", mDisappearOffset);
        ReadPoint(disappear, "x1", "y1", mDisappearMirroredOffset);
        ReadBoundedXmlNumber(disappear, "animationTime", mDisappearTime, 0.0f, 3600.0f);
    }
    return true;
}

void Heart::SetState(int state)
{
    if (state < 0 || state > 3)
        return;
    mState = state;
    mTimer = 0.0f;
}

void Heart::Appear()
{
    if (mState != FULL && mState != APPEARING)
        SetState(APPEARING);
}

void Heart::Disappear()
{
    if (mState != EMPTY && mState != DISAPPEARING)
        SetState(DISAPPEARING);
}

void Heart::Update()
{
    if (mState == APPEARING) {
        mTimer += kStep;
        if (mTimer >= mAppearTime) {
            mTimer = 0.0f;
            SetState(FULL);
        }
    } else if (mState == DISAPPEARING) {
        mTimer += kStep;
        if (mTimer >= mDisappearTime) {
            mTimer = 0.0f;
            SetState(EMPTY);
        }
    }
}

void Heart::Draw(Graphics* g)
{
    switch (mState) {
    case FULL:
        DrawNormal(g);
        break;
    case APPEARING:
        DrawAppear(g);
        break;
    case DISAPPEARING:
        DrawDisappear(g);
        break;
    default:
        break;
    }
}

void Heart::DrawNormal(Graphics* g)
{
    if (!mNormalImage || !g)
        return;
    const bool mirrored = mOwner && mOwner->GetFlip();
    const IntPoint& at = mirrored ? mMirroredPosition : mPosition;
    const int ox = mOwner ? mOwner->GetX() : 0, oy = mOwner ? mOwner->GetY() : 0;
    g->DrawImageAt(mNormalImage.get(), ox + at.mX, oy + at.mY);
}

void Heart::DrawStrip(Graphics* g, Image* strip, float time, const IntPoint& offset, const IntPoint& mirroredOffset)
{
    if (!strip || !g || !(time > 0.0f))
        return;
    const bool mirrored = mOwner && mOwner->GetFlip();
    const IntPoint& at = mirrored ? mMirroredPosition : mPosition;
    const IntPoint& shift = mirrored ? mirroredOffset : offset;
    const int ox = mOwner ? mOwner->GetX() : 0, oy = mOwner ? mOwner->GetY() : 0;
    const double cel = std::floor(static_cast<double>(strip->GetCelRows()) * mTimer / time);
    const int n = cel < 0.0 ? 0 : (cel > 1e6 ? 1000000 : static_cast<int>(cel));
    g->DrawImageCel(strip, ox + at.mX + shift.mX, oy + at.mY + shift.mY, n);
}

void Heart::DrawAppear(Graphics* g)
{
    DrawStrip(g, mAppearImage.get(), mAppearTime, mAppearOffset, mAppearMirroredOffset);
}

void Heart::DrawDisappear(Graphics* g)
{
    DrawStrip(g, mDisappearImage.get(), mDisappearTime, mDisappearOffset, mDisappearMirroredOffset);
}

// ---- FlashTimer ----

void FlashTimer::Assign(const FlashTimer& other)
{
    mOwner = other.mOwner;
    mTimer = other.mTimer;
    mTimeToFlashing = other.mTimeToFlashing;
    mFlashCount = other.mFlashCount;
    mRepeat = other.mRepeat;
    mActive = other.mActive;
}

void FlashTimer::SetTimeToFlashing(float seconds)
{
    if (seconds > 0.0f)
        mTimeToFlashing = seconds;
}

void FlashTimer::SetFlashCount(int count)
{
    if (count >= 0)
        mFlashCount = count;
}

void FlashTimer::Start(bool repeat)
{
    mTimer = 0.0f;
    mActive = true;
    mRepeat = repeat;
}

void FlashTimer::Stop()
{
    mActive = false;
    if (mOwner && mOwner->GetCurrentAnimation() != 0)
        mOwner->SetAnimation(0);
}

void FlashTimer::Update()
{
    if (!mOwner || !mActive)
        return;
    mTimer += kStep;
    if (mTimer < mTimeToFlashing) {
        bool red = false;
        // Without flashes the run keeps the normal look throughout.
        if (mFlashCount > 0) {
            const float period = mTimeToFlashing / static_cast<float>(mFlashCount);
            const float phase = (mTimer - std::floor(mTimer / period) * period) / period;
            red = phase <= 0.5f;
        }
        const unsigned look = red ? 2u : (mOwner->IsHovered() ? 1u : 0u);
        if (mOwner->GetCurrentAnimation() != look)
            mOwner->SetAnimation(look);
        return;
    }
    if (auto customer = mOwner->GetCustomer()) {
        mRepeat = customer->GetHearts() < 2;
        if (mRepeat)
            Start(true);
        else
            Stop();
    } else if (mRepeat && dynamic_cast<PhoneBubble*>(mOwner)) {
        // A phone order at its last heart keeps warning until it is answered or lost.
        GetCustomerSounds().PlaySound("SOUND_ANGRY");
        Start(true);
    }
}

bool FlashTimer::Load(const TiXmlElement* element)
{
    const TiXmlElement* child = element ? element->FirstChildElement("FlashTimer") : nullptr;
    if (!child || !child->Attribute("timeToFlashing") || !child->Attribute("flashCount"))
        return false;
    return ReadBoundedXmlNumber(child, "timeToFlashing", mTimeToFlashing, 0.0f, 86400.0f) &&
           ReadBoundedXmlNumber(child, "flashCount", mFlashCount, 0, 1000);
}

// ---- BubblePlus ----

void BubblePlus::Assign(const BubblePlus& other)
{
    if (this == &other)
        return;
    mImage = other.mImage;
    mPositions = other.mPositions;
    mVisible = other.mVisible;
    mSkipWhenAsked = other.mSkipWhenAsked;
    mBig = other.mBig;
    mBigImage = other.mBigImage;
    mBigShift = other.mBigShift;
}

bool BubblePlus::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    mPositions.clear();
    for (const TiXmlElement* position = element->FirstChildElement("Position"); position;
         position = position->NextSiblingElement("Position")) {
        IntPoint point;
        ReadPoint(position, "x", "y", point);
        mPositions.push_back(point);
    }
    return true;
}

void BubblePlus::Draw(Graphics* g, bool suppress)
{
    if (!g || !mVisible || (mSkipWhenAsked && suppress))
        return;
    const int bx = mOwner ? mOwner->GetX() : 0, by = mOwner ? mOwner->GetY() : 0;
    Image* image = mBig ? mBigImage.get() : mImage.get();
    const IntPoint shift = mBig ? mBigShift : IntPoint();
    if (!image)
        return;
    for (const IntPoint& at : mPositions)
        g->DrawImageAt(image, bx + shift.mX + at.mX, by + shift.mY + at.mY);
}

} // namespace Brio
