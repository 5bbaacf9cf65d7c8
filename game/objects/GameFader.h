#pragma once
// The game's colour fader: shows the "GameFader" dialog and moves the colour of its
// fade rectangle from clear to dark and back by a fixed distance per update,
// counting nested fade requests and queueing a command when a fade completes. Every
// screen owns one and asks it whether it is running.

#include "framework/graphics/Rect.h"
#include "game/objects/FaderDialogHost.h"

#include <string>

namespace Brio {

class GameFader
{
public:
    explicit GameFader(const std::wstring& dialogName);
    virtual ~GameFader() = default;

    virtual void Finish();
    virtual void Update();
    virtual void FadeIn(const std::wstring& command, bool runNow);
    virtual void FadeOut(const std::wstring& command, bool unused);

    bool IsRunning() const { return mRunning; }
    bool IsFinished() const { return mFinished; }
    int GetRequestCount() const { return mRequests; }
    const FRect& GetCurrent() const { return mCurrent; }

    std::wstring mCommand;
    FaderDialog* mDialog = nullptr; // the dialog host's
    bool mDirection = false;        // true after a fade-in request
    FRect mClear{0, 0, 0, 0};
    FRect mDark{0, 0, 0, 100};
    bool mRunning = false;
    int mRequests = 0;

    FRect mStart{0, 0, 0, 0};
    FRect mTarget{0, 0, 0, 100};
    FRect mCurrent{0, 0, 0, 0};
    float mSpeed = 5.0f;
    bool mFinished = true;

private:
    void Apply();
    void QueueCommand(const std::wstring& command);
};

} // namespace Brio
