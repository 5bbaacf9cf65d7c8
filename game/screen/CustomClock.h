#pragma once
// The HUD clock of a day: started with the day's length, it runs its hand (or its
// daily-special sectors) from opening to closing time and plays its cuckoo shortly
// before the end. Counted in 10-ms updates.

namespace Brio {

class CustomClock
{
public:
    void Start(int seconds)
    {
        mTotal = seconds > 0 ? seconds * 100 : 0;
        mElapsed = 0;
        mStarted = true;
        mRunning = true;
    }
    void Stop() { mRunning = false; }
    void Update()
    {
        if (mRunning && mElapsed < mTotal)
            ++mElapsed;
    }
    void StartCuckoo() { mCuckoo = true; }
    void SetDailySpecial(bool on) { mDailySpecial = on; }

    bool IsStarted() const { return mStarted; }
    bool IsMoving() const { return mRunning && mElapsed < mTotal; }
    bool IsCuckooPlaying() const { return mCuckoo; }
    bool IsDailySpecial() const { return mDailySpecial; }
    // 0 at opening, 1 at closing time.
    float GetProgress() const { return mTotal > 0 ? static_cast<float>(mElapsed) / static_cast<float>(mTotal) : 0.0f; }

private:
    int mTotal = 0;
    int mElapsed = 0;
    bool mStarted = false;
    bool mRunning = false;
    bool mCuckoo = false;
    bool mDailySpecial = false;
};

} // namespace Brio
