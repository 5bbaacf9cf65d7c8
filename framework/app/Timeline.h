#pragma once
// A linear timer stepped once per game update: each step moves the value by 0.01
// (one update is 10 ms, so values are seconds), up to the duration or down to 0.
// Cue points fire once when the value passes them; the completion callback runs when
// the end is reached. Owners set the callbacks, paused flag and cue list directly.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

namespace Brio {

class Timeline
{
public:
    enum Direction : int32_t { Up = 0, Down = 1, Stopped = 2 };

    class Cue
    {
    public:
        std::function<void()> mCallback;
        bool mFired = false;
        float mTime = 0.0f;
        Timeline* mOwner = nullptr; // not owned

        Cue(float time, Timeline* owner) : mTime(time), mOwner(owner) {}

        void Check()
        {
            if (mFired || !mOwner)
                return;
            bool due = (mOwner->mDirection == Up && mTime <= mOwner->mValue)
                || (mOwner->mDirection == Down && mTime >= mOwner->mValue);
            if (!due)
                return;
            // Marked first and called from a copy: the callback may clear or refill
            // the cue list, destroying this cue.
            mFired = true;
            if (mCallback) {
                std::function<void()> callback = mCallback;
                callback();
            }
        }
    };

    std::function<void()> mCallback; // called when a run reaches its end
    float mValue = 0.0f;
    float mDuration = 0.0f;
    bool mRunning = false;
    bool mPaused = false;
    int32_t mDirection = Up;
    std::deque<Cue> mCues;

    Timeline() = default;
    // Copied cues keep their callbacks but belong to the copy: they fire as the copy
    // runs and never look at the source, which may be gone. Callbacks still call what
    // they were bound to; an owner copying from a template binds its own.
    Timeline(const Timeline& other) { *this = other; }
    Timeline& operator=(const Timeline& other)
    {
        if (this == &other)
            return *this;
        mCallback = other.mCallback;
        mValue = other.mValue;
        mDuration = other.mDuration;
        mRunning = other.mRunning;
        mPaused = other.mPaused;
        mDirection = other.mDirection;
        mCues = other.mCues;
        for (Cue& cue : mCues)
            cue.mOwner = this;
        return *this;
    }

    // A negative duration is refused and leaves the old one.
    void SetDuration(const float& duration)
    {
        if (duration >= 0.0f)
            mDuration = duration;
    }

    void Start(int32_t direction)
    {
        mRunning = true;
        mPaused = false;
        mDirection = direction;
    }

    void Stop()
    {
        mValue = 0.0f;
        mRunning = false;
        mPaused = false;
        mDirection = Stopped;
    }

    bool IsRunning() const { return mRunning; }

    // The pointer stays valid while cues are only appended.
    Cue* AddCue(const float& time)
    {
        mCues.emplace_back(time, this);
        return &mCues.back();
    }

    // Every cue may fire again on the next run; nothing else changes.
    void RearmCues()
    {
        for (Cue& cue : mCues)
            cue.mFired = false;
    }

    // By index, since a cue's callback may add cues (checked in the same pass) or
    // clear the list.
    void StepCues()
    {
        for (size_t i = 0; i < mCues.size(); ++i)
            mCues[i].Check();
    }

    void Step()
    {
        if (mPaused || !mRunning)
            return;
        StepCues();
        // The step is the float 0.01 added in double precision, then rounded back.
        const double step = static_cast<double>(0.01f);
        if (mDirection == Up) {
            mValue = static_cast<float>(static_cast<double>(mValue) + step);
            if (mValue < mDuration)
                return;
            mValue = mDuration;
        } else if (mDirection == Down) {
            mValue = static_cast<float>(static_cast<double>(mValue) - step);
            if (mValue >= 0.0f)
                return;
            mValue = 0.0f;
        } else {
            return;
        }
        mRunning = false;
        if (mCallback) {
            std::function<void()> callback = mCallback; // the owner may rebind it inside
            callback();
        }
    }
};

} // namespace Brio
