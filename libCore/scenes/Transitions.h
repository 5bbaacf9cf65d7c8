#pragma once
// Full-screen transitions: a widget that shows a picture of the screen being left (or
// a given image) over the new screen and animates it away, telling its owner through
// a callback when the picture covers the screen and when it is gone. This file holds
// the base and the two fades; the wipe, the dissolve and the warps have files of their
// own. Depends on framework/widgets, framework/graphics and the application object.

#include "framework/widgets/Widget.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Brio {

class BrioAppBase;
class DDImage;
class Graphics;
class Image;
class Transitions;

// A copy of the display's draw surface taken under the display lock (null, logged,
// without a display or a draw surface): 32-bit pixels with opaque alpha.
std::unique_ptr<DDImage> CaptureDisplay(BrioAppBase* app);

class TransitionCallback
{
public:
    virtual ~TransitionCallback() = default;
    // The transition's picture now covers the screen fully.
    virtual void TransitionShown(Transitions* /*transition*/) {}
    virtual void TransitionEnded(Transitions* /*transition*/) {}
};

class Transitions : public Widget
{
public:
    // On the global application (when there is one), z-order 4.
    Transitions();
    Transitions(BrioAppBase* app, TransitionCallback* callback, Image* image);
    ~Transitions() override;

    void Update() override;
    void Draw(Graphics* /*g*/) override {}

    // The given image stays the caller's: the snapshot is a copy of the widget's size.
    virtual void Init(BrioAppBase* app, TransitionCallback* callback, Image* image);
    // Copies the display's draw surface into a new snapshot under the display lock;
    // nothing when a snapshot exists or there is no application.
    virtual void CaptureScreen();

    bool IsRunning() const { return mRunning; }
    DDImage* GetSnapshot() const { return mSnapshot.get(); }
    TransitionCallback* GetCallback() const { return mCallback; }

protected:
    // Clears running and tells the callback, once: the end of the one-shot kinds.
    void EndOnce();

    BrioAppBase* mApp = nullptr;          // not owned
    TransitionCallback* mCallback = nullptr; // not owned
    bool mRunning = true;
    std::unique_ptr<DDImage> mSnapshot;
};

// Fades the captured screen (or the given image) out, 3 alpha steps per update.
class TransitionScreenFade : public Transitions
{
public:
    TransitionScreenFade(BrioAppBase* app, TransitionCallback* callback, Image* image);

    // While running the alpha falls; afterwards the callback hears of the end on every
    // update until the owner removes the transition.
    void Update() override;
    void Draw(Graphics* g) override;

    uint8_t GetAlpha() const { return mAlpha; }

protected:
    uint8_t mAlpha = 255;
    uint8_t mStep = 3;
};

struct ImageFadeEntry
{
    Image* mImage = nullptr;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

// Images faded in over a background, held, and faded out, by update ticks counted
// from the start: in until the fade-in end, held until the hold end, out until the
// fade-out end. The owner sets the application, the callback and the three ends.
class TransitionImageFade : public Transitions
{
public:
    TransitionImageFade();
    ~TransitionImageFade() override;

    void Update() override;
    void Draw(Graphics* g) override;
    virtual void DrawBackground(Graphics* g);

    // A null image is ignored. Listed images stay the caller's until ClearImages,
    // which deletes them.
    void AddImage(Image* image, int x, int y, int width, int height);
    void ClearImages();

    void SetApp(BrioAppBase* app) { mApp = app; }
    void SetCallback(TransitionCallback* callback) { mCallback = callback; }
    void SetTimes(int fadeInEnd, int holdEnd, int fadeOutEnd)
    {
        mFadeInEnd = fadeInEnd;
        mHoldEnd = holdEnd;
        mFadeOutEnd = fadeOutEnd;
    }
    int GetAlpha() const { return mAlpha; }
    int GetTick() const { return mTick; }
    const std::vector<ImageFadeEntry>& GetImages() const { return mImages; }

protected:
    int32_t mFadeInEnd = 0;
    int32_t mFadeOutEnd = 0;
    int32_t mHoldEnd = 0;
    int32_t mTick = 0;
    int32_t mAlpha = 0;
    std::vector<ImageFadeEntry> mImages;
};

} // namespace Brio
