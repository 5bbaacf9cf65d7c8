#include "libCore/controls/GUIImage.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Math2D.h"
#include "framework/resources/ResourceManager.h"
#include "libCore/ValueHelpers.h"

#include <algorithm>
#include <cmath>

namespace Brio {

GUIImage::GUIImage(int id, ButtonListener* listener)
    : GUIBase(id)
    , mListener(listener)
{
    static const int kColors[][3] = {{255, 255, 255}, {255, 255, 255}};
    SetColorsRgb(kColors, 2);
    mDelayTimeline.mCallback = [this] { OnEffectDelayEnd(); };
}

namespace {

float Length(const FloatPoint& p) { return std::sqrt(p.mX * p.mX + p.mY * p.mY); }

} // namespace

void GUIImage::StartEffect()
{
    if (mDelay == 0.0f)
        mDelay = 0.5f;
    mDelayTimeline.SetDuration(mDelay);
    if (mEffect && (mEffectKind & 1)) {
        const float lf = Length(mFromSize), lt = Length(mToSize);
        // Nothing to grow towards, or no speed to grow with: a scale effect is over at
        // once; a flight keeps the image's own size.
        if (mSpeed <= 0.0f || mToSize.mX == 0.0f || mToSize.mY == 0.0f) {
            if (!(mEffectKind & 2)) {
                mEffect = false;
                return;
            }
        } else {
            mCurScale = FloatPoint(mFromSize.mX / mToSize.mX, mFromSize.mY / mToSize.mY);
            if (mRotate) {
                const float half = std::max(lf, lt) / 2.0f;
                mHalfSize = FloatPoint(half, half);
                Resize(static_cast<int>(mX - half), static_cast<int>(mY - half), static_cast<int>(lf),
                    static_cast<int>(lf));
            } else {
                mHalfSize = lt <= lf ? FloatPoint(mFromSize.mX / 2, mFromSize.mY / 2)
                                     : FloatPoint(mToSize.mX / 2, mToSize.mY / 2);
                Resize(static_cast<int>(mX - mHalfSize.mX), static_cast<int>(mY - mHalfSize.mY),
                    static_cast<int>(2 * mHalfSize.mX), static_cast<int>(2 * mHalfSize.mY));
            }
            mAngleStep = lf == lt ? 0.0f : std::fabs(360.0f / ((lf - lt) / mSpeed));
        }
        mAngle = 0.0f;
    }
    if (mEffect && (mEffectKind & 2)) {
        mPath.clear();
        mPath.emplace_back(static_cast<int>(mX - mHalfSize.mX), static_cast<int>(mY - mHalfSize.mY));
        BuildEllipsePath();
        mAngleStep = 0.0f;
        mPathStep = mReverse ? -1 : 1;
        mPathIndex = mReverse ? static_cast<int>(mPath.size()) - 1 : 0;
    }
    if (!mDelayTimeline.IsRunning())
        mDelayTimeline.Start(Timeline::Up);
}

void GUIImage::OnEffectDelayEnd()
{
    mDelayTimeline.Stop();
    if (mEffect)
        mRunning = true;
}

void GUIImage::BuildEllipsePath()
{
    const IntPoint centre = mPath.empty() ? IntPoint(mX, mY) : mPath.front();
    mPath.clear();
    if (mNumSteps <= 0)
        return;
    const double kRad = 3.14159265358979323846 / 180.0;
    const float step = 360.0f / static_cast<float>(mNumSteps);
    float angle = static_cast<float>(mBeginAngle);
    for (int i = 0; i < mNumSteps && angle <= mEndAngle; ++i, angle += step) {
        int x = static_cast<int>(std::cos(angle * kRad) * mAxisA + centre.mX);
        int y = static_cast<int>(std::sin(angle * kRad) * mAxisB + centre.mY);
        if (mRotateAngle > 0) {
            const double r = mRotateAngle * kRad;
            const double dx = x - centre.mX, dy = y - centre.mY;
            x = static_cast<int>(std::cos(r) * dx - std::sin(r) * dy + centre.mX);
            y = static_cast<int>(std::sin(r) * dx + std::cos(r) * dy + centre.mY);
        }
        mPath.emplace_back(x, y);
    }
}

void GUIImage::Update()
{
    mDelayTimeline.Step();
    if (mEffect && mRunning) {
        mAngle += mAngleStep;
        if (mAngle >= 360.0f)
            mAngle = 0.0f;
        const bool arrived = mSpeed <= 0.0f || MoveTowards(mFromSize, mToSize, mSpeed);
        if (!arrived) {
            if (mToSize.mX != 0.0f && mToSize.mY != 0.0f)
                mCurScale = FloatPoint(mFromSize.mX / mToSize.mX, mFromSize.mY / mToSize.mY);
        } else if (mEffectKind & 2) {
            if (mPathIndex >= static_cast<int>(mPath.size()) || mPathIndex < 0) {
                mEffect = false;
                GetCommandListener().QueueCommands(L"play_sound_no_pause(SOUND_END_SUPERSTAR,iterate)");
            }
        } else if (mAngle == 0.0f) {
            mEffect = false;
        }
        MarkDirty();
    }
    GUIBase::Update();
}

void GUIImage::SetImage(int kind, const std::wstring& imageId)
{
    Image* image = nullptr;
    if (gAppBase && gAppBase->mResourceManager)
        image = gAppBase->mResourceManager->GetImageRefW(imageId).get();
    if (kind == 0 || kind == 4)
        mNormalImage = image;
    if (kind == 1 || kind == 4)
        mHoverImage = image;
    if (kind == 3 || kind == 4)
        mDisabledImage = image;
    MarkDirty();
}

void GUIImage::Draw(Graphics* g)
{
    Image* image = mDisabled ? mDisabledImage : mNormalImage;
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0) {
        mNoImage = true;
        return;
    }
    mNoImage = false;
    const bool colorize = g->GetColorizeImages();
    g->SetColorizeImages(true);
    g->SetColor(GetColor(0));
    const double radians = mRotation * 3.14159265358979323846 / 180.0;
    if (mEffect) {
        if (mRunning) {
            Transform2D transform;
            transform.RotateDeg(mAngle);
            transform.Scale(mCurScale.mX, mCurScale.mY);
            if ((mEffectKind & 2) && mPathIndex >= 0 && mPathIndex < static_cast<int>(mPath.size())) {
                const IntPoint& at = mPath[static_cast<size_t>(mPathIndex)];
                Resize(at.mX, at.mY, 2 * static_cast<int>(mHalfSize.mX), 2 * static_cast<int>(mHalfSize.mY));
                mPathIndex += mPathStep;
            }
            g->DrawImageMatrix(image, transform.GetMatrix(), Rect(0, 0, image->GetWidth(), image->GetHeight()),
                mHalfSize.mX, mHalfSize.mY);
        }
    } else if (mRunning) {
        g->DrawImageRotatedCenter(image, static_cast<int>(mHalfSize.mX - image->GetWidth() / 2),
            static_cast<int>(mHalfSize.mY - image->GetHeight() / 2), radians, static_cast<int>(mHalfSize.mX),
            static_cast<int>(mHalfSize.mY));
    } else if (mRenderMode == 2) {
        g->DrawImageBoxWhole(Rect(0, 0, mWidth, mHeight), image);
    } else if (mRenderMode == 1) {
        // The transform centres the image on the point; both may reach past the control.
        Transform2D stretch;
        stretch.Scale(mStretch.mX, mStretch.mY);
        const float w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
        Graphics unclipped(*g);
        unclipped.ClearClipRect();
        unclipped.DrawImageTransformWhole(image, stretch, std::fabs(2.0f * (w - w * mStretch.mX)),
            std::fabs(2.0f * (h - h * mStretch.mY)));
    } else {
        if (mHover && mHoverImage && mHoverImage->GetWidth() > 0 && mHoverImage->GetHeight() > 0) {
            // A hover glow larger than the image shows in full around it.
            Graphics unclipped(*g);
            unclipped.ClearClipRect();
            unclipped.DrawImageAt(mHoverImage, (image->GetWidth() - mHoverImage->GetWidth()) / 2,
                (image->GetHeight() - mHoverImage->GetHeight()) / 2);
        }
        if (mRotation == 0)
            g->DrawImageAt(image, 0, 0);
        else
            g->DrawImageRotatedCenter(image, 0, 0, radians, mRotCenter.mX, mRotCenter.mY);
    }
    g->SetColorizeImages(colorize);
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

void GUIImage::MouseEnter()
{
    if (!mHover && !mNoImage && mListener)
        mListener->ButtonMouseEnter(mId);
    mHover = true;
    GetCommandListener().QueueCommands(L"finger_on");
}

void GUIImage::MouseLeave()
{
    if (mHover && !mNoImage && mListener)
        mListener->ButtonMouseLeave(mId);
    mHover = false;
    GetCommandListener().QueueCommands(L"finger_off");
}

void GUIImage::MouseDown(int x, int y, int /*button*/, int clickCount)
{
    if (clickCount == 1 && !mDragLock) {
        mDragging = true;
        mGrabPoint = IntPoint(x, y);
    } else if (!mNoImage && mListener) {
        mListener->ButtonPress(mId, clickCount);
    }
    GetCommandListener().QueueCommands(L"finger_on_press");
    MarkDirty();
}

void GUIImage::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    mDragging = false;
    if (!mNoImage && mListener)
        mListener->ButtonDepress(mId);
    GetCommandListener().QueueCommands(L"finger_on");
    MarkDirty();
}

void GUIImage::MouseDrag(int x, int y)
{
    if (!mDragging)
        return;
    const int parentW = mParent ? mParent->mWidth : 0, parentH = mParent ? mParent->mHeight : 0;
    const int newX = ClampInt(mX + x - mGrabPoint.mX, -8, parentW - mWidth + 8);
    const int newY = ClampInt(mY + y - mGrabPoint.mY, -8, parentH - mHeight + 8);
    mGrabPoint = IntPoint(ClampInt(mX + x - newX, 8, mWidth - 9), ClampInt(mY + y - newY, 8, mHeight - 9));
    Move(newX, newY);
}

} // namespace Brio
