#pragma once
// One channel of the TV: an animation played into the TV's screen rectangle over
// "timeToAnimation" seconds, kept on for "chanelTime" seconds, and a button drawn
// over the TV while the mouse is over it. Noise channels loop between channels; a
// tuning channel stands in for a broken one on a broken TV. Owned by its TV.
// Depends on Timeline and the equipment image source.

#include "framework/app/Timeline.h"
#include "framework/graphics/Image.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class Graphics;
class TV;

class TVChanel
{
public:
    explicit TVChanel(int id = -1);
    TVChanel(const TVChanel& other);
    TVChanel& operator=(const TVChanel& other) { return AssignFrom(other); }
    virtual ~TVChanel() = default;

    // Copies every field; the timelines call this copy.
    virtual TVChanel& AssignFrom(const TVChanel& other);
    // False, with the fault noted, without "ChanelAnimation", for a number that does
    // not read or for an image id that the image source does not know.
    virtual bool LoadXml(const TiXmlElement* element);
    virtual bool UpdateHover(int x, int y, bool taken);
    virtual bool MouseDown(int x, int y);
    virtual void LoadImages();
    virtual void DrawAnimation(Graphics* g);
    virtual void DrawButton(Graphics* g);
    virtual void Start(int unused = 0);
    virtual void Stop();
    virtual void OnAnimationEnd();
    virtual void OnChannelTimeEnd();
    virtual void SetOwner(TV* owner) { mOwner = owner; }
    virtual bool IsLooping() const { return mLoops; }
    virtual bool HitTestButton(int x, int y);
    virtual bool IsChannelTimeRunning() const { return mChannelTimeline.IsRunning(); }
    virtual int GetId() const { return mChanelID; }
    virtual bool IsNoise() const { return mIsNoise; }
    virtual bool IsBroken() const { return mBroken; }
    virtual bool IsTuning() const { return mIsTuning; }
    virtual void Update();

    // The frame the animation shows now: 0 while its duration is 0.
    int ComputeFrame() const;
    const Timeline& GetAnimationTimeline() const { return mAnimationTimeline; }
    const Timeline& GetChannelTimeline() const { return mChannelTimeline; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetFrameCount() const { return mFrameCount; }
    bool IsHovered() const { return mHovered; }
    TV* GetOwner() const { return mOwner; }

private:
    void BindCallbacks();

    int mChanelID = -1;
    std::weak_ptr<Image> mAnimationImage;
    std::weak_ptr<Image> mButtonImage;
    Timeline mAnimationTimeline;
    int mFrameCount = 0;
    int mCurrentFrame = 0;
    Timeline mChannelTimeline;
    bool mLoops = false;
    bool mBroken = false;
    int mButtonX = 0;
    int mButtonY = 0;
    TV* mOwner = nullptr; // not owned: the TV owns its channels
    std::wstring mAnimationID;
    std::wstring mButtonImageID;
    bool mHovered = false;
    bool mIsNoise = true;
    bool mIsTuning = true;
};

} // namespace Brio
