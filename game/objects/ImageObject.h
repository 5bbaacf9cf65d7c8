#pragma once
// The sprite every visible game object is made of: an animated image (a list of
// animations over cel grids) with a position that moves (ObjectPosition), a scale
// with an anchor and pulses (ScaleManager) and a colour with fades (ColorManager);
// plus its drawing state (glow, overlay, canvas, transform rectangle, draw offsets),
// its mouse state (hit test, drag, hover) and its commands (object commands, the
// description's command texts and a scheduled command on a Timeline).
// Images of animations are weak references: the object never owns them, only its
// own canvas, overlay and glow copies.

#include "framework/app/Timeline.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"
#include "game/objects/ColorManager.h"
#include "game/objects/ObjectPosition.h"
#include "game/objects/ScaleManager.h"
#include "game/objects/TimerCounter.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Graphics;
class MemoryImage;

class ImageObject : public ObjectPosition, public ScaleManager, public ColorManager
{
public:
    enum DrawFlags {
        DRAW_IMAGE = 1,
        DRAW_OVERLAY = 2,
        DRAW_GLOW = 4,
        DRAW_FLOAT_POSITION = 8,
        DRAW_FLOAT_TIME = 16,
        DRAW_CANVAS = 32,
        DRAW_ADDITIVE = 128
    };

    // One animation: an image of cels, the cels to show, a loop range, the draw
    // offset while it is current, a frame rate and a scale.
    struct ImageConfig
    {
        std::weak_ptr<Image> mImage;
        std::vector<int> mFrames;
        int mLoopStart = -1;
        int mLoopEnd = -1;
        IntPoint mOffset;
        int16_t mFps = 0;
        float mScale = 1.0f;
        int mRotation = 0; // not read by the object itself
    };

    // The argument is wide enough for a pointer.
    using Callback = std::function<void(intptr_t)>;

    static const Rect kDesignRect;

    explicit ImageObject(const Rect& transformRect = kDesignRect);
    // With a canvas image of its own, width x height, cleared to transparent white.
    ImageObject(int width, int height, const Rect& transformRect = kDesignRect);
    ImageObject(const ImageObject& other);
    ImageObject& operator=(const ImageObject& other);
    ~ImageObject() override;
    // What a copy takes from its source besides the animations and the pictures of its
    // own: the settings, before the shown picture is chosen, and the state after it.
    void TakeSettingsOf(const ImageObject& source);
    void TakeStateOf(const ImageObject& source);

    virtual void Reset();
    virtual void ClearAnimations();
    virtual void SetPosition(int x, int y, bool fitToImage = false);
    virtual void SetPositionF(float x, float y, bool fitToImage = false);
    virtual void SetRectFR(const FRect& rect);
    virtual void SetRectR(const Rect& rect);
    virtual void SetRectF(float x, float y, float width, float height);
    virtual void SetRect(int x, int y, int width, int height);
    virtual void SetX(int x);
    virtual void SetXF(float x);
    virtual void SetY(int y);
    virtual void SetYF(float y);
    virtual int GetLayerY();
    virtual int GetImageWidth();
    virtual int GetImageHeight();
    virtual unsigned GetFrameCount();
    virtual unsigned GetAnimationCount();
    virtual unsigned GetFrame();
    virtual void SetFrame(unsigned frame);
    virtual unsigned GetCel();
    virtual void ShowFrame(unsigned frame);
    virtual void Play(bool keepTimer = false, int startDelayMs = 0);
    virtual int GetAnimationDuration(int index = -1);
    virtual void Rewind();
    virtual void Stop();
    virtual bool TakeFinished();
    virtual void Draw(Graphics* g);
    // Whether the next Draw paints every pixel of the area (in the drawing's own
    // coordinates) with an opaque pixel, so that nothing drawn under it shows.
    virtual bool CoversOpaquely(const Rect& area);
    virtual void DrawOverlay(Graphics* g);
    virtual void DrawGlow(Graphics* g);
    virtual void Update();
    virtual void UpdateF(float elapsed);
    virtual bool HitTest(int x, int y, unsigned char minAlpha, int frame);
    virtual bool HitTestPoint(int x, int y);
    virtual bool MouseDown(int x, int y, int button, int clickCount);
    virtual bool Drag(int x, int y);
    virtual void MouseUp(int x, int y, int button, int clickCount);
    virtual bool HitTestIfOverAllowed(int x, int y);
    virtual void SetMouseOver(bool over);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    // Runs the object commands of the text and queues every other call at the
    // command registry; true when a "draw_mode" or "animation" call was among them.
    virtual bool ExecuteCommand(const std::wstring& text);
    virtual void SetAllowClick(bool allow);
    virtual bool GetAllowClick();
    virtual void SetAllowOver(bool allow);
    virtual bool GetAllowOver();
    virtual void BeginDrag(int x, int y);
    virtual Callback& GetCallback();
    virtual void InvokeCallback(intptr_t value);
    virtual bool HasCallback();
    virtual unsigned GetCurrentAnimation();
    virtual void SetDrawOffsets(const std::deque<IntPoint>& offsets);
    virtual void SetDrawOffsetsEnabled(bool enabled);
    virtual std::deque<IntPoint>& GetDrawOffsets();
    virtual bool LoadExtra(const TiXmlElement* element);
    virtual bool ReadExtra(const TiXmlElement* element);
    virtual void SetName(const std::wstring& name);
    virtual std::wstring GetName();
    virtual bool IsMouseOver();
    virtual void SetRepeatCommand(int seconds, const std::wstring& text);
    virtual void ScheduleCommand(const std::wstring& text, int delaySeconds);
    virtual void FireScheduledCommand();

    // Animations.
    bool AddAnimation(const std::shared_ptr<ImageConfig>& config);
    bool AddAnimationFrames(const std::weak_ptr<Image>& image, const char* frames, int16_t fps);
    void AddAnimationFramesUnchecked(const std::weak_ptr<Image>& image, const char* frames, int16_t fps);
    bool AddAnimationImage(const std::shared_ptr<Image>& image, const char* frames, int16_t fps);
    bool AddAnimationFrameList(const std::weak_ptr<Image>& image, const std::vector<int>& frames, int16_t fps);
    bool AddAnimationById(const std::weak_ptr<Image>& image, int offsetX, int offsetY, float scale, bool allFrames);
    // The record AddAnimationById adds for these arguments (null for a picture no longer
    // there), and adding one so made: an object dressed again and again with the same
    // pictures keeps its records and shares them instead of building them anew.
    static std::shared_ptr<ImageConfig> MakeAnimationById(const std::weak_ptr<Image>& image, int offsetX, int offsetY,
        float scale, bool allFrames);
    bool AddAnimationMadeById(const std::shared_ptr<ImageConfig>& config);
    bool AddAnimationEx(const std::weak_ptr<Image>& image, int offsetX, int offsetY, float scale,
        std::vector<int> frames, int16_t fps);
    void SetAnimation(unsigned index);
    Image* GetAnimationImage(unsigned index);
    const std::deque<std::shared_ptr<ImageConfig>>& GetAnimations() const { return mAnimations; }
    bool IsPlaying() const { return mPlaying; }
    void SetLoop(bool loop) { mLoop = loop; }
    void SetRewindOnFinish(bool rewind) { mRewindOnFinish = rewind; }
    void SetLoopRange(int start, int end);
    void SetFps(int fps);
    bool SetFpsRatio(unsigned frames, unsigned milliseconds);
    void StepFrame();

    // Drawing.
    void SetFlip(bool flip) { mMirror = flip; }
    bool GetFlip() const { return mMirror; }
    void SetRotation(int degrees);
    void SetTransformRect(const Rect& rect);
    void ResetTransformRect();
    void UpdateTransform();
    void UpdateScaleAnchor();
    void TransformRect(Rect& r, const Rect& target) const;
    struct Bounds
    {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Bounds GetVisibleBounds();
    // Works out the visible bounds of every cel of a picture, for every object that will
    // show it, while nobody else holds the picture yet (as it is loaded): the first ask
    // for a cel then costs no scan. Kept while the picture's pixels and cel size stay.
    static void LearnBounds(const std::shared_ptr<Image>& picture);
    void UpdateVisibleBounds(bool force);
    Rect GetVisibleScreenRect();
    IntPoint GetCenter();
    void SetCenter(int x, int y, bool fitToImage = false);
    void CreateGrayOverlay(const Color& color, int x, int y);
    void SetCanvasImage(Image* image);
    void DrawOverlayIntoCanvas();
    void ShowOverlayImage();
    void ComposeLastAnimation();
    void ComposeAnimations(unsigned count);
    // Draws the current cel with the object's transform into a rectangle; the text
    // boxes draw their baked text through it.
    void DrawImageAt(Graphics* g, Image* image, float x, float y, float width, float height);
    Image* GetCurrentImage() const { return mCurrentImage; }
    Image* GetCanvasImage() const { return mCanvasImage.get(); }

    // Commands.
    void RestartScheduledCommand();
    void StopScheduledCommand();
    // A command text as the object runs it: its own commands here, the rest queued
    // at the registry.
    void RunCommandText(const std::wstring& text);

    // Fields, in the order the object keeps them.
    TimerCounter mStartDelayTimer;
    bool mStartDelay = false;
    TimerCounter mFrameTimer;
    bool mTrackBounds = false;
    struct VisibleRecord
    {
        int left = 0, top = 0, right = 0, bottom = 0, screenX = 0, screenY = 0, width = 0, height = 0;
    } mVisible;
    bool mMouseOver = false;
    Callback mCallback;
    int mDrawFlags = DRAW_IMAGE;
    unsigned mFrameIndex = 0;
    int mLayerOffset = 0;
    unsigned mFramePeriod = 100;
    unsigned mSpeedDivisor = 1;
    bool mPlaying = false;
    bool mFinished = false;
    bool mLoop = false;
    unsigned mLoopStart = 0;
    unsigned mLoopEnd = 0;
    bool mRewindOnFinish = false;
    bool mAllowDrag = false;
    bool mDragging = false;
    int mGrabX = 0, mGrabY = 0;
    bool mAllowClick = false;
    bool mAllowOver = false;
    Rect mTransformRect;
    Rect mDesignRect = kDesignRect;
    bool mTransformOn = false;
    double mTransformScaleX = 1.0, mTransformScaleY = 1.0;
    unsigned mCurrentAnimation = 0;
    unsigned mCel = 0;
    std::vector<int> mFrames;
    int mXDec = 0, mYDec = 0;
    std::deque<std::shared_ptr<ImageConfig>> mAnimations;
    // The image drawn now, held weakly as the animation and the resource manager hold
    // it: an image let go under a live object (its group unloaded) reads as none.
    class CurrentImage
    {
    public:
        CurrentImage& operator=(const std::shared_ptr<Image>& image)
        {
            mImage = image;
            mPointer = image.get();
            return *this;
        }
        CurrentImage& operator=(std::nullptr_t)
        {
            mImage.reset();
            mPointer = nullptr;
            return *this;
        }
        // The pointer the weak reference holds, while its image lives: asked for on every
        // size and position query, it takes no reference (a lock and a release each).
        Image* get() const { return mImage.expired() ? nullptr : mPointer; }
        operator Image*() const { return get(); }
        Image* operator->() const { return get(); }
        const std::weak_ptr<Image>& Ref() const { return mImage; }
        // The same image as the one `other` refers to (by ownership, so an image made
        // where a freed one stood is another image).
        bool Is(const std::weak_ptr<Image>& other) const
        {
            return !mImage.owner_before(other) && !other.owner_before(mImage);
        }

    private:
        std::weak_ptr<Image> mImage;
        Image* mPointer = nullptr;
    };
    CurrentImage mCurrentImage;
    // The scans of the picture's cels for their visible pixels, each kept at its cel's
    // index, and what they were made from: the picture, the cel size and the picture's
    // count of pixel changes. An animation's cels are each scanned once.
    struct BoundsScan
    {
        static constexpr unsigned kMaxCels = 256;
        std::weak_ptr<Image> image;
        int changes = 0, width = 0, height = 0;
        std::vector<std::optional<Bounds>> cels;
        // Empties the scans unless they were made from this picture (by ownership), count
        // and cel size, and notes those.
        void MadeFrom(const std::weak_ptr<Image>& picture, int pixelChanges, int celWidth, int celHeight);
        const Bounds* Of(unsigned cel) const { return cel < cels.size() && cels[cel] ? &*cels[cel] : nullptr; }
        void Keep(unsigned cel, const Bounds& b);
    } mBoundsScan;
    // The scans every object showing a picture shares, keyed by the picture.
    struct SharedBoundsScans;
    static SharedBoundsScans& SharedScans();
    // The bounds of the pixels with alpha in one cel, or nothing while the picture has
    // no pixels to read.
    static std::optional<Bounds> ScanCel(MemoryImage* memory, unsigned cel, int width, int height);
    std::shared_ptr<Image> mCanvasImage;
    std::shared_ptr<Image> mOverlayImage;
    std::shared_ptr<Image> mGlowImage;
    std::shared_ptr<Image> mSpareImage; // always empty
    Color mGlowColor{255, 255, 255, 200};
    Color mOverlayColor{255, 255, 255, 200};
    int mGlowCopies = 4;
    int mGlowLeft = 0, mGlowTop = 0, mGlowRight = 0, mGlowBottom = 0;
    bool mSingleGlow = false;
    bool mGlowUsesObjectRect = false;
    int mRotationDeg = 0;
    double mRotationRad = 0.0;
    bool mUseTransform = false;
    std::deque<IntPoint> mDrawOffsets;
    bool mDrawOffsetsOn = false;
    bool mMirror = false;
    std::wstring mDoubleClickCommand, mClickCommand, mMouseEnterCommand, mMouseLeaveCommand;
    bool mFingerHint = false;
    std::wstring mId;
    bool mCycle = false;
    int mCommandDelay = 0;
    int mPause = 0;
    bool mPauseDraw = true;
    std::string mStartSound, mLoopSound, mEndSound;
    int mSceneLayer = -1;
    int mAutoLayer = 0;
    std::wstring mStrings[8]; // [2] is the name
    int mState1 = -1, mState2 = -1;
    int mExtra[4] = {0, 0, 0, 0};
    Timeline mTimeline;
    std::wstring mScheduledCommand;

private:
    void Construct(const Rect& transformRect);
    bool HitCelPixel(MemoryImage* image, const Rect& cel, int localX, int localY, unsigned char minAlpha);
    void DrawCel(Graphics* g, Image* image, float x, float y, float w, float h);
    void DrawCelCopies(Graphics* g, Image* image, const Rect& cel, float x, float y, float w, float h);
    void AfterAdding(bool hadAnimation, const std::vector<int>& frames);
    void AddAnimationFramesUncheckedList(const std::weak_ptr<Image>& image, const std::vector<int>& frames,
        int16_t fps);
    std::shared_ptr<ImageConfig> MakeConfig(const std::weak_ptr<Image>& image, const std::vector<int>& frames,
        int16_t fps);
};

} // namespace Brio
