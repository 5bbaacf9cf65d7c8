#pragma once
// A widget that waits: it counts update steps from its start and, after its
// duration, takes itself out of the application's widget manager and finishes. The
// command text it carries runs when its owner destroys it.
// Depends on libCore/controls (ExtendedWidget) and the command registry.

#include "libCore/controls/ExtendedWidget.h"

#include <string>

namespace Brio {

class Timer : public ExtendedWidget
{
public:
    // Started at once, in the application's widget manager when there is one; the
    // duration is counted in 10-ms updates (95 ms is 9 of them).
    Timer(int milliseconds, const std::wstring& command);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    // Runs the command.
    ~Timer() override;

    void Update() override;

    virtual bool IsRunning() { return mRunning; }
    virtual void Start();
    virtual void Pause() { mRunning = false; }
    virtual void Resume() { mRunning = true; }
    virtual void Reset();
    virtual void Stop();

    int GetDuration() const { return mDuration; }
    int GetElapsed() const { return mElapsed; }
    const std::wstring& GetCommand() const { return mCommand; }

private:
    int mDuration;
    int mElapsed = 0;
    bool mRunning = false;
    std::wstring mCommand;
};

} // namespace Brio
