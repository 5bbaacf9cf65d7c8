#pragma once
// The moving parts of an order bubble: a patience heart that pops in and out with a
// short strip animation, the red warning flash of the bubble body, and the plus signs
// drawn between ordered items. Depends on framework/graphics and the typed readers.

#include "framework/graphics/Point.h"
#include "framework/graphics/SharedImageMap.h"

#include <deque>
#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class Bubble;
class Graphics;

class Heart
{
public:
    enum State { FULL = 0, EMPTY = 1, APPEARING = 2, DISAPPEARING = 3 };

    Heart();
    // A copy resolves its own images from the copied ids.
    Heart(const Heart& other);
    Heart& operator=(const Heart& other);
    virtual ~Heart() = default;

    virtual void SetOwner(Bubble* owner) { mOwner = owner; }
    virtual void Assign(const Heart& other);
    // As a copy is made: Assign, then only a picture the other lacks is looked up.
    void AssignAsCopy(const Heart& other);
    // True when AssignAsCopy would leave everything but state, owner and timer as it is:
    // the same found pictures (none missing), ids, places and times.
    bool WearsLookOf(const Heart& other) const;
    // State, owner and timer only.
    virtual void CopyState(const Heart& other);
    virtual void Draw(Graphics* g);
    virtual void Update();
    // 0 to 3; other values are ignored.
    virtual void SetState(int state);
    virtual int GetState() const { return mState; }
    virtual float GetTimer() const { return mTimer; }
    virtual float GetAppearTime() const { return mAppearTime; }
    // False for a null element; the images are not resolved again.
    virtual bool Load(const TiXmlElement* element);
    virtual void Appear();
    virtual void Disappear();
    virtual void LoadImages();
    // The animation times and offsets of the reference heart.
    virtual void ApplyReference(const Heart& reference);
    virtual void DrawNormal(Graphics* g);
    virtual void DrawAppear(Graphics* g);
    virtual void DrawDisappear(Graphics* g);

    SharedImageRef mNormalImage, mAppearImage, mDisappearImage;
    IntPoint mPosition, mMirroredPosition;
    int mState = EMPTY;
    Bubble* mOwner = nullptr; // not owned
    float mTimer = 0.0f;
    float mAppearTime = 1.0f;
    float mDisappearTime = 1.0f;
    IntPoint mAppearOffset, mDisappearOffset;
    IntPoint mAppearMirroredOffset, mDisappearMirroredOffset;
    std::wstring mNormalImageId = L"IMAGE_BUBBLES_HEART";
    std::wstring mAppearImageId = L"IMAGE_BUBBLES_HEART_APPEAR";
    std::wstring mDisappearImageId = L"IMAGE_BUBBLES_HEART_DISAPPEAR";

private:
    void DrawStrip(Graphics* g, Image* strip, float time, const IntPoint& offset, const IntPoint& mirroredOffset);
};

using HeartPtr = std::shared_ptr<Heart>;

class FlashTimer
{
public:
    explicit FlashTimer(Bubble* owner = nullptr) : mOwner(owner) {}
    virtual ~FlashTimer() = default;

    virtual void Assign(const FlashTimer& other);
    virtual void Update();
    // Only a time above 0 is taken.
    virtual void SetTimeToFlashing(float seconds);
    // Only a count of 0 or more is taken; 0 flashes nothing.
    virtual void SetFlashCount(int count);
    virtual float GetTimer() const { return mTimer; }
    virtual float GetTimeToFlashing() const { return mTimeToFlashing; }
    virtual int GetFlashCount() const { return mFlashCount; }
    virtual void Start(bool repeat);
    virtual void Stop();
    virtual bool GetRepeat() const { return mRepeat; }
    virtual void SetRepeat(bool repeat) { mRepeat = repeat; }
    virtual bool IsActive() const { return mActive; }
    virtual void SetOwner(Bubble* owner) { mOwner = owner; }
    // The child "FlashTimer": true only when both of its numbers were read.
    virtual bool Load(const TiXmlElement* element);

private:
    Bubble* mOwner; // not owned
    float mTimer = 0.0f;
    float mTimeToFlashing = 2.0f;
    int mFlashCount = 3;
    bool mRepeat = false;
    bool mActive = false;
};

class BubblePlus
{
public:
    BubblePlus() = default;
    // The owner is not copied.
    BubblePlus(const BubblePlus& other) { Assign(other); }
    virtual ~BubblePlus() = default;

    virtual void Assign(const BubblePlus& other);
    // Nothing when hidden, or when asked to suppress and it skips then.
    virtual void Draw(Graphics* g, bool suppress);
    virtual void ClearPositions() { mPositions.clear(); }
    virtual void AddPosition(const IntPoint& point) { mPositions.push_back(point); }
    virtual void SetPositions(const std::deque<IntPoint>& positions) { mPositions = positions; }
    virtual void SetBigShift(const IntPoint& shift) { mBigShift = shift; }
    virtual const std::deque<IntPoint>& GetPositions() const { return mPositions; }
    virtual void SetImage(const SharedImageRef& image) { mImage = image; }
    // The "Position" children; false for a null element.
    virtual bool Load(const TiXmlElement* element);
    virtual void SetVisible(bool visible, bool big)
    {
        mVisible = visible;
        mBig = big;
    }
    virtual bool IsVisible() const { return mVisible; }
    virtual void SetOwner(Bubble* owner) { mOwner = owner; }
    virtual void SetSkipWhenAsked(bool skip) { mSkipWhenAsked = skip; }
    virtual void SetBigImage(const SharedImageRef& image) { mBigImage = image; }

private:
    SharedImageRef mImage;
    std::deque<IntPoint> mPositions;
    bool mVisible = true;
    Bubble* mOwner = nullptr; // not owned
    bool mSkipWhenAsked = false;
    bool mBig = false;
    SharedImageRef mBigImage;
    IntPoint mBigShift;
};

} // namespace Brio
