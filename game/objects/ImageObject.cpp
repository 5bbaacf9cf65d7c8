// ImageObject: construction, assignment, reset, the position setters, the per-update
// step, and the animations with their frame stepping.
#include "game/objects/ImageObject.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDImage.h"

#include <algorithm>
#include <cstring>

namespace Brio {

const Rect ImageObject::kDesignRect(0, 0, 1024, 768);

namespace {

// A copy of an image the object will own, as the application makes them.
std::shared_ptr<Image> CopyOwnImage(Image* image)
{
    if (!image)
        return nullptr;
    if (gBrioAppBase)
        return std::shared_ptr<Image>(gBrioAppBase->CopyImage(image));
    auto copy = std::make_shared<DDImage>();
    copy->Create(image->GetWidth(), image->GetHeight());
    Graphics g(copy.get());
    g.DrawImageAt(image, 0, 0);
    copy->CopyAttributes(*image);
    return copy;
}

} // namespace

ImageObject::ImageObject(const Rect& transformRect) { Construct(transformRect); }

ImageObject::ImageObject(int width, int height, const Rect& transformRect)
{
    Construct(transformRect);
    auto canvas = std::make_shared<DDImage>();
    canvas->Create(width, height);
    canvas->FillRect(Rect(0, 0, width, height), Color(255, 255, 255, 0), Graphics::DRAWMODE_NORMAL);
    mCanvasImage = canvas;
    mCurrentImage = canvas;
    mLayerOffset = height / 2;
}

ImageObject::ImageObject(const ImageObject& other)
    : ObjectPosition(), ScaleManager(), ColorManager()
{
    Construct(other.mTransformRect);
    *this = other;
    UpdateTransform();
    UpdateScaleAnchor();
}

ImageObject::~ImageObject() = default;

void ImageObject::Construct(const Rect& transformRect)
{
    mTransformRect = transformRect;
    ImageObject::ClearAnimations();
    ImageObject::Reset();
    UpdateTransform();
    mRotationDeg = 0;
    mRotationRad = 0.0;
    mTrackBounds = false;
    mFingerHint = false;
    mSingleGlow = false;
    mGlowUsesObjectRect = false;
    mMoveTime = 0;
    mMoveStep = 0;
    mMirror = false;
    mUseTransform = false;
    mCycle = false;
    mCommandDelay = 0;
    mPause = 0;
    mPauseDraw = true;
    mSceneLayer = -1;
    mAutoLayer = 0;
    mState1 = mState2 = -1;
    for (int& v : mExtra)
        v = 0;
    mDrawOffsetsOn = false;
    mStartDelay = false;
    UpdateScaleAnchor();
}

ImageObject& ImageObject::operator=(const ImageObject& source)
{
    if (this == &source)
        return *this;
    ClearAnimations();
    Reset();
    TakeSettingsOf(source);

    mAnimations = source.mAnimations;
    mCurrentAnimation = source.mCurrentAnimation;
    mCel = source.mCel;
    mFrames = source.mFrames;
    mCanvasImage = CopyOwnImage(source.mCanvasImage.get());
    mOverlayImage = CopyOwnImage(source.mOverlayImage.get());
    mGlowImage = CopyOwnImage(source.mGlowImage.get());

    if ((mDrawFlags & DRAW_CANVAS) && mCanvasImage)
        mCurrentImage = mCanvasImage;
    else if (mCurrentAnimation < mAnimations.size())
        mCurrentImage = mAnimations[mCurrentAnimation]->mImage.lock();
    else
        SetAnimation(0);

    TakeStateOf(source);
    return *this;
}

void ImageObject::TakeSettingsOf(const ImageObject& source)
{
    mVisible = source.mVisible;
    mTrackBounds = source.mTrackBounds;
    mTransformRect = source.mTransformRect;
    mDrawFlags = source.mDrawFlags;
    UpdateTransform();

    mSingleGlow = source.mSingleGlow;
    mGlowUsesObjectRect = source.mGlowUsesObjectRect;
    mExtra[2] = source.mExtra[2];
    mExtra[3] = source.mExtra[3];
    mRotationDeg = source.mRotationDeg;
    mRotationRad = source.mRotationRad;
    mMirror = source.mMirror;
    mUseTransform = source.mUseTransform;

    mScale = source.mScale;
    mAnchorMode = source.mAnchorMode;
    mScaleAnimStart = source.mScaleAnimStart;
    mScaleAnimStop = source.mScaleAnimStop;
    mScaleAnimStep = source.mScaleAnimStep;

    CopyMovementFrom(source);

    mColor = source.mColor;
    mFrameIndex = source.mFrameIndex;
    mLayerOffset = source.mLayerOffset;
    mFramePeriod = source.mFramePeriod;
    mSpeedDivisor = source.mSpeedDivisor;

    mXDec = source.mXDec;
    mYDec = source.mYDec;
    mDrawOffsets = source.mDrawOffsets;
    mDrawOffsetsOn = source.mDrawOffsetsOn;
    mFingerHint = source.mFingerHint;
    mDoubleClickCommand = source.mDoubleClickCommand;
    mClickCommand = source.mClickCommand;
    mMouseEnterCommand = source.mMouseEnterCommand;
    mMouseLeaveCommand = source.mMouseLeaveCommand;
    mStartDelay = source.mStartDelay;
    mSpareImage.reset();
}

void ImageObject::TakeStateOf(const ImageObject& source)
{
    mGlowColor = source.mGlowColor;
    mOverlayColor = source.mOverlayColor;
    mGlowCopies = source.mGlowCopies;
    mGlowLeft = source.mGlowLeft;
    mGlowTop = source.mGlowTop;
    mGlowRight = source.mGlowRight;
    mGlowBottom = source.mGlowBottom;
    mAllowClick = source.mAllowClick;
    mAllowOver = source.mAllowOver;
    mState1 = source.mState1;
    for (int i = 0; i < 4; ++i)
        mStrings[i] = source.mStrings[i];
    mState2 = source.mState2;
    mExtra[0] = source.mExtra[0];
    mExtra[1] = source.mExtra[1];
    mStrings[4] = source.mStrings[4];
    mStrings[6] = source.mStrings[6];
    mStrings[7] = source.mStrings[7];
    mTargetAlpha = source.mTargetAlpha;
    mCycle = false;
    mCommandDelay = source.mCommandDelay;
    mPause = source.mPause;
    mPauseDraw = source.mPauseDraw;
    mSceneLayer = source.mSceneLayer;
    mAutoLayer = source.mAutoLayer;
    mLoopStart = source.mLoopStart;
    mLoopEnd = source.mLoopEnd;

    if (mFramePeriod != 0 && mSpeedDivisor != 0)
        mFrameTimer.SetPeriod(mFramePeriod / mSpeedDivisor);
    UpdateScaleAnchor();
}

void ImageObject::Reset()
{
    mX = mY = 0.0f;
    mFrameIndex = 0;
    mLoop = false;
    mLoopStart = mLoopEnd = 0;
    mRewindOnFinish = false;
    mPlaying = false;
    mFramePeriod = 100;
    mSpeedDivisor = 1;
    mFrameTimer.mPeriod = 10;
    mFrameTimer.mCounter = 0;
    mLayerOffset = 0;
    mAllowClick = mAllowOver = mAllowDrag = mDragging = false;
    mGrabX = mGrabY = 0;
    mFinished = false;
    mMouseOver = false;
    mQueue.clear();
    mArrived = false;
    mGlowColor = Color(255, 255, 255, 200);
    mOverlayColor = Color(255, 255, 255, 200);
    mCurrentAnimation = 0;
    mGlowCopies = 4;
}

void ImageObject::ClearAnimations()
{
    mCurrentAnimation = 0;
    mCel = 0;
    mFrames.clear();
    mAnimations.clear();
    if ((mDrawFlags & DRAW_CANVAS) && mCanvasImage) {
        Graphics g(mCanvasImage.get());
        g.ClearRect(0, 0, mCanvasImage->GetWidth(), mCanvasImage->GetHeight());
        mCurrentImage = mCanvasImage;
    } else {
        mCurrentImage = nullptr;
    }
}

void ImageObject::SetPosition(int x, int y, bool fitToImage)
{
    mX = static_cast<float>(x);
    mY = static_cast<float>(y);
    mDrawX = x + mXDec;
    mDrawY = y + mYDec;
    mDrawXF = static_cast<float>(mDrawX);
    mDrawYF = static_cast<float>(mDrawY);
    if (fitToImage)
        SetRectF(mX, mY, static_cast<float>(GetImageWidth()), static_cast<float>(GetImageHeight()));
}

void ImageObject::SetPositionF(float x, float y, bool fitToImage)
{
    mX = x;
    mY = y;
    mDrawX = TruncateToInt(x) + mXDec;
    mDrawY = TruncateToInt(y) + mYDec;
    mDrawXF = x + static_cast<float>(mXDec);
    mDrawYF = y + static_cast<float>(mYDec);
    if (fitToImage)
        SetRectF(mX, mY, static_cast<float>(GetImageWidth()), static_cast<float>(GetImageHeight()));
}

void ImageObject::SetRectFR(const FRect& rect) { SetRectF(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void ImageObject::SetRectR(const Rect& rect) { SetRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void ImageObject::SetRectF(float x, float y, float width, float height)
{
    SetPositionF(x, y, false);
    mDrawWidthF = width;
    mDrawHeightF = height;
    mDrawWidth = TruncateToInt(width);
    mDrawHeight = TruncateToInt(height);
}

void ImageObject::SetRect(int x, int y, int width, int height)
{
    SetPosition(x, y, false);
    mDrawWidth = width;
    mDrawHeight = height;
    mDrawWidthF = static_cast<float>(width);
    mDrawHeightF = static_cast<float>(height);
}

void ImageObject::SetX(int x) { SetXF(static_cast<float>(x)); }

void ImageObject::SetXF(float x)
{
    mX = x;
    mDrawXF = x;
    mDrawX = TruncateToInt(x);
}

void ImageObject::SetY(int y) { SetYF(static_cast<float>(y)); }

void ImageObject::SetYF(float y)
{
    mY = y;
    mDrawYF = y;
    mDrawY = TruncateToInt(y);
}

int ImageObject::GetLayerY() { return GetY() + mLayerOffset; }

int ImageObject::GetImageWidth() { return mCurrentImage ? mCurrentImage->GetCelWidth() : 0; }

int ImageObject::GetImageHeight() { return mCurrentImage ? mCurrentImage->GetCelHeight() : 0; }

void ImageObject::SetName(const std::wstring& name) { mStrings[2] = name; }

std::wstring ImageObject::GetName() { return mStrings[2]; }

bool ImageObject::LoadExtra(const TiXmlElement* element) { return ReadExtra(element); }

bool ImageObject::ReadExtra(const TiXmlElement*) { return false; }

void ImageObject::Update()
{
    if (!(mDrawFlags & DRAW_FLOAT_TIME))
        StepMoving();
    ScaleManager::Update();
    ColorManager::Update();
    UpdateScaleAnchor();
    UpdateVisibleBounds(false);
    StepFrame();
    mTimeline.Step();
}

void ImageObject::UpdateF(float elapsed)
{
    if (mDrawFlags & DRAW_FLOAT_TIME)
        StepMovingF(elapsed);
}

// ---- animations ----

unsigned ImageObject::GetFrameCount()
{
    if (!mFrames.empty())
        return static_cast<unsigned>(mFrames.size());
    if (!mCurrentImage)
        return 0;
    return static_cast<unsigned>(mCurrentImage->GetCelRows() * mCurrentImage->GetCelColumns());
}

unsigned ImageObject::GetAnimationCount() { return static_cast<unsigned>(mAnimations.size()); }

unsigned ImageObject::GetCurrentAnimation() { return mCurrentAnimation; }

unsigned ImageObject::GetFrame() { return mFrameIndex; }

unsigned ImageObject::GetCel() { return mCel; }

void ImageObject::SetFrame(unsigned frame)
{
    if (frame < GetFrameCount())
        mFrameIndex = frame;
}

void ImageObject::ShowFrame(unsigned frame)
{
    if (frame == mCel || frame >= GetFrameCount())
        return;
    mCel = mFrames.empty() ? frame : static_cast<unsigned>(mFrames[frame]);
}

Image* ImageObject::GetAnimationImage(unsigned index)
{
    if (index >= mAnimations.size())
        return nullptr;
    return mAnimations[index]->mImage.lock().get();
}

int ImageObject::GetAnimationDuration(int index)
{
    const int i = index < 0 ? static_cast<int>(mCurrentAnimation) : index;
    if (i < 0 || static_cast<size_t>(i) >= mAnimations.size())
        return 0;
    const ImageConfig& config = *mAnimations[static_cast<size_t>(i)];
    if (config.mFrames.empty())
        return 0;
    const int frameTime = config.mFps > 0 ? 1000 / config.mFps : static_cast<int>(mFrameTimer.mPeriod) * 10;
    return static_cast<int>(config.mFrames.size()) * frameTime;
}

std::shared_ptr<ImageObject::ImageConfig> ImageObject::MakeConfig(const std::weak_ptr<Image>& image,
    const std::vector<int>& frames, int16_t fps)
{
    auto config = std::make_shared<ImageConfig>();
    config->mImage = image;
    config->mFrames = frames;
    config->mFps = fps;
    return config;
}

void ImageObject::AfterAdding(bool hadAnimation, const std::vector<int>& frames)
{
    if (!hadAnimation && !frames.empty())
        mFrameIndex = static_cast<unsigned>(frames.front());
}

bool ImageObject::AddAnimation(const std::shared_ptr<ImageConfig>& config)
{
    if (!config)
        return false;
    mAnimations.push_back(config);
    if (mAnimations.size() == 1)
        SetAnimation(0);
    mLayerOffset = GetImageHeight() / 2;
    return true;
}

bool ImageObject::AddAnimationFrameList(const std::weak_ptr<Image>& image, const std::vector<int>& frames, int16_t fps)
{
    if (image.expired())
        return false;
    AddAnimationFramesUncheckedList(image, frames, fps);
    return true;
}

void ImageObject::AddAnimationFramesUnchecked(const std::weak_ptr<Image>& image, const char* frames, int16_t fps)
{
    AddAnimationFramesUncheckedList(image, frames ? ParseIntegersCStr(frames) : std::vector<int>(), fps);
}

void ImageObject::AddAnimationFramesUncheckedList(const std::weak_ptr<Image>& image, const std::vector<int>& frames,
    int16_t fps)
{
    Rewind();
    const bool had = !mAnimations.empty();
    AfterAdding(had, frames);
    mAnimations.push_back(MakeConfig(image, frames, fps));
    if (mAnimations.size() == 1 && !(mDrawFlags & DRAW_CANVAS))
        SetAnimation(0);
    mLayerOffset = GetImageHeight() / 2;
}

bool ImageObject::AddAnimationFrames(const std::weak_ptr<Image>& image, const char* frames, int16_t fps)
{
    if (image.expired())
        return false;
    AddAnimationFramesUnchecked(image, frames, fps);
    return true;
}

bool ImageObject::AddAnimationImage(const std::shared_ptr<Image>& image, const char* frames, int16_t fps)
{
    return AddAnimationFrames(std::weak_ptr<Image>(image), frames, fps);
}

std::shared_ptr<ImageObject::ImageConfig> ImageObject::MakeAnimationById(const std::weak_ptr<Image>& image,
    int offsetX, int offsetY, float scale, bool allFrames)
{
    std::shared_ptr<Image> locked = image.lock();
    if (!locked)
        return nullptr;
    auto config = std::make_shared<ImageConfig>();
    config->mImage = image;
    if (allFrames) {
        config->mFrames.resize(static_cast<size_t>(std::max(0, locked->GetCelRows())));
        for (size_t i = 0; i < config->mFrames.size(); ++i)
            config->mFrames[i] = static_cast<int>(i);
    }
    config->mFps = allFrames ? 12 : 0;
    config->mOffset = IntPoint(offsetX, offsetY);
    config->mScale = scale;
    return config;
}

bool ImageObject::AddAnimationById(const std::weak_ptr<Image>& image, int offsetX, int offsetY, float scale,
    bool allFrames)
{
    return AddAnimationMadeById(MakeAnimationById(image, offsetX, offsetY, scale, allFrames));
}

bool ImageObject::AddAnimationMadeById(const std::shared_ptr<ImageConfig>& config)
{
    if (!config || config->mImage.expired())
        return false;
    // The record gets its offset and scale before it is selected.
    Rewind();
    AfterAdding(!mAnimations.empty(), config->mFrames);
    mAnimations.push_back(config);
    if (mAnimations.size() == 1 && !(mDrawFlags & DRAW_CANVAS))
        SetAnimation(0);
    ComposeLastAnimation();
    Rewind();
    mLayerOffset = GetImageHeight() / 2;
    return true;
}

bool ImageObject::AddAnimationEx(const std::weak_ptr<Image>& image, int offsetX, int offsetY, float scale,
    std::vector<int> frames, int16_t fps)
{
    std::shared_ptr<Image> locked = image.lock();
    if (!locked)
        return false;
    if (frames.empty())
        for (int i = 0; i < locked->GetCelRows(); ++i)
            frames.push_back(i);
    Rewind();
    AfterAdding(!mAnimations.empty(), frames);
    auto config = MakeConfig(image, frames, fps);
    config->mOffset = IntPoint(offsetX, offsetY);
    config->mScale = scale;
    mAnimations.push_back(config);
    if (mAnimations.size() == 1)
        SetAnimation(0);
    ComposeLastAnimation();
    mLayerOffset = GetImageHeight() / 2;
    return true;
}

void ImageObject::SetAnimation(unsigned index)
{
    if ((index != 0 && index == mCurrentAnimation) || index >= mAnimations.size())
        return;
    Rewind();
    mCurrentAnimation = index;
    mCel = 0;
    const ImageConfig& config = *mAnimations[index];
    if (!config.mFrames.empty())
        mFrames = config.mFrames;
    if (!mFrames.empty())
        mCel = static_cast<unsigned>(mFrames.front());
    mXDec = config.mOffset.mX;
    mYDec = config.mOffset.mY;
    mCurrentImage = config.mImage.lock();
    if (mPulse)
        StopPulse();
    mScale = config.mScale;
    Apply();
    const int fps = config.mFps < 1 ? 12 : config.mFps;
    if (fps <= 100)
        mFramePeriod = static_cast<unsigned>(1000 / fps);
    if (config.mLoopStart >= 0 || config.mLoopEnd >= 0)
        mPause = 0;
    SetLoopRange(config.mLoopStart, config.mLoopEnd);
    UpdateScaleAnchor();
    UpdateVisibleBounds(true);
}

void ImageObject::SetLoopRange(int start, int end)
{
    const int count = static_cast<int>(GetFrameCount());
    if (start != -1 && end != -1) {
        int s = start, e = end;
        if (s < 0 || s >= count)
            s = 0;
        if (e < 0 || e >= count || e <= start)
            e = count - 1;
        mLoopStart = static_cast<unsigned>(s);
        mLoopEnd = static_cast<unsigned>(e < 0 ? 0 : e);
    } else {
        mLoopStart = 0;
        mLoopEnd = count > 0 ? static_cast<unsigned>(count - 1) : 0;
    }
}

void ImageObject::SetFps(int fps)
{
    if (fps < 1)
        mFramePeriod = 83;
    else if (fps <= 100)
        mFramePeriod = static_cast<unsigned>(1000 / fps);
}

bool ImageObject::SetFpsRatio(unsigned frames, unsigned milliseconds)
{
    if (frames == 0 || milliseconds == 0)
        return false;
    const float ratio = static_cast<float>(frames) / static_cast<float>(milliseconds) * 1000.0f;
    const int fps = ratio < 2147483647.0f ? static_cast<int>(ratio) : 2147483647;
    if (fps <= 0)
        mFramePeriod = 1000 / 12;
    else if (fps <= 100)
        mFramePeriod = static_cast<unsigned>(1000 / fps);
    // The divisor is guarded: a zero would divide by zero below.
    if (mSpeedDivisor == 0)
        mSpeedDivisor = 1;
    if (mFramePeriod / mSpeedDivisor >= 10) {
        mSpeedDivisor = 1;
        mFrameTimer.SetPeriod(mFramePeriod);
    }
    return true;
}

void ImageObject::Play(bool keepTimer, int startDelayMs)
{
    const unsigned count = GetFrameCount();
    if (count < 2)
        return;
    mFinished = false;
    if (mFrameIndex > count - 1)
        mFrameIndex = 0;
    mCel = mFrameIndex;
    if (!mFrames.empty())
        mCel = static_cast<unsigned>(mFrames.front());
    if (!keepTimer || !mPlaying) {
        mFrameTimer.mCounter = 0;
        if (mSpeedDivisor != 0 && mFramePeriod / mSpeedDivisor >= 10)
            mFrameTimer.SetPeriod(mFramePeriod / mSpeedDivisor);
    }
    mPlaying = true;
    if (startDelayMs >= 1) {
        mStartDelayTimer.SetPeriod(static_cast<uint32_t>(startDelayMs));
        mStartDelay = true;
    }
}

void ImageObject::Rewind()
{
    mPlaying = false;
    mFrameIndex = 0;
    mFrameTimer.mCounter = 0;
    mCel = mFrames.empty() ? 0 : static_cast<unsigned>(mFrames.front());
}

void ImageObject::Stop()
{
    mPlaying = false;
    mFinished = false;
    mFrameTimer.mCounter = 0;
}

bool ImageObject::TakeFinished()
{
    const bool finished = mFinished;
    mFinished = false;
    return finished;
}

void ImageObject::StepFrame()
{
    if (!mPlaying)
        return;
    if (mStartDelay) {
        if (!mStartDelayTimer.Tick())
            return;
        mStartDelay = false;
    }
    if (!mFrameTimer.Tick())
        return;
    ++mFrameIndex;
    const unsigned count = GetFrameCount();
    if (mLoop) {
        if (mLoopStart >= count || mLoopEnd >= count || mLoopEnd <= mLoopStart)
            mFrameIndex = 0;
        else if (mFrameIndex > mLoopEnd)
            mFrameIndex = mLoopStart;
    } else if (mFrameIndex >= count) {
        mFrameIndex = mRewindOnFinish || count == 0 ? 0 : count - 1;
        mPlaying = false;
        mFrameTimer.mCounter = 0;
        mFinished = true;
    }
    mCel = mFrameIndex;
    if (mFrameIndex < mFrames.size())
        mCel = static_cast<unsigned>(mFrames[mFrameIndex]);
}

} // namespace Brio
