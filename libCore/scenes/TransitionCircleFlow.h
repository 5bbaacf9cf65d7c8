#pragma once
// The circle wipe: the snapshot turns transparent ring by ring (inwards from the
// centre out, or outwards from the rim in) along a precomputed CircleFlow mask,
// optionally under a decoration image scaled to the current ring. Depends on
// Transitions and CircleFlow.

#include "libCore/scenes/CircleFlow.h"
#include "libCore/scenes/Transitions.h"

#include <memory>

namespace Brio {

class TransitionCircleFlow : public Transitions
{
public:
    TransitionCircleFlow(BrioAppBase* app, TransitionCallback* callback, Image* image, bool inward);
    ~TransitionCircleFlow() override;

    // Without a snapshot the wipe ends at its first update, telling the callback once.
    void Update() override;
    void Draw(Graphics* g) override;

    void SetDecoration(Image* image, float scale = 1.0f)
    {
        mDecoration = image;
        mDecorationScale = scale;
    }
    uint32_t GetFrameCount() const { return mFrameCount; }
    uint32_t GetCurrentFrame() const { return mCurrentFrame; }
    int GetDecorationCel() const { return mDecorationCel; }
    const CircleFlow* GetMask() const { return mMask.get(); }

protected:
    Image* mDecoration = nullptr; // not owned
    std::unique_ptr<CircleFlow> mMask;
    uint32_t mFrameCount = 0;
    uint32_t mCurrentFrame = 0;
    int32_t mDecorationCel = 0;
    float mDecorationScale = 1.0f;
    bool mInward = false;
};

class TransitionCircleFlowIn : public TransitionCircleFlow
{
public:
    TransitionCircleFlowIn(BrioAppBase* app, TransitionCallback* callback, Image* image)
        : TransitionCircleFlow(app, callback, image, true)
    {
    }
};

class TransitionCircleFlowOut : public TransitionCircleFlow
{
public:
    TransitionCircleFlowOut(BrioAppBase* app, TransitionCallback* callback, Image* image)
        : TransitionCircleFlow(app, callback, image, false)
    {
    }
};

// The dissolve: 6000 pixels of the snapshot, in a shuffled order, turn transparent
// per update; it ends after 60 updates whatever the picture's size.
class TransitionPixelate : public Transitions
{
public:
    static constexpr uint32_t kPixelsPerUpdate = 6000;
    static constexpr uint32_t kUpdates = 60;

    // Shuffles with the framework's global generator; tells the callback that the
    // picture is shown before it returns.
    TransitionPixelate(BrioAppBase* app, TransitionCallback* callback, Image* image);

    void Update() override;
    void Draw(Graphics* g) override;

    uint32_t GetStep() const { return mStep; }
    const std::vector<uint32_t>& GetOrder() const { return mOrder; }

protected:
    uint32_t mStep = 0;
    std::vector<uint32_t> mOrder;
};

// Fisher-Yates over 0 .. n-1 drawing 15-bit values from the global generator and
// widening the draw 15 bits at a time until it covers the index range.
void ShuffleIndices(std::vector<uint32_t>& order);

} // namespace Brio
