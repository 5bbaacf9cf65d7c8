#pragma once
// The game's colour fader: a FadeGUIRect on the "fade_rect" control of the
// "GameFader" dialog, shown while dark. It fades from clear to dark and back at 5
// colour units per update, counts nested fade requests and queues a command when a
// fade completes. Every screen owns one, steps it every update and asks it whether it
// is running.

#include "game/objects/FaderDialogHost.h"
#include "libCore/Fader.h"

#include <string>

namespace Brio {

class GameFader : public FadeGUIRect
{
public:
    explicit GameFader(const std::wstring& dialogName);

    // Fader's finish, then the dialog hidden after a fade-out, the rest value set and
    // the stored command queued.
    void Finish() override;
    // The dialog's fade rectangle is looked up at each value: the dialogs manager may
    // read its dialogs again while the fader lives.
    void Apply(const FloatColor4& value) override;
    // One Fader step.
    virtual void Update();
    virtual void FadeIn(const std::wstring& command, bool runNow);
    virtual void FadeOut(const std::wstring& command, bool unused);

    bool IsRunning() const { return mRunning; }
    int GetRequestCount() const { return mRequests; }
    FaderDialog* GetDialog() const { return mDialog; }

    static constexpr float kSpeed = 5.0f;

private:
    GameFader(FaderDialog* dialog);
    void Begin(const FloatColor4& target, bool fadeIn);

    std::wstring mCommand;
    FaderDialog* mDialog = nullptr; // the dialog host's
    bool mDirection = false;        // true after a fade-in request
    FloatColor4 mClear{0, 0, 0, 0};
    FloatColor4 mDark{0, 0, 0, 100};
    bool mRunning = false;
    int mRequests = 0;
};

} // namespace Brio
