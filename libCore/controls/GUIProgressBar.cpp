#include "libCore/controls/GUIProgressBar.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "libCore/controls/ControlReaders.h"

#include <algorithm>

namespace Brio {

GUIProgressBar::GUIProgressBar(int id, ButtonListener* listener)
    : GUIBase(id)
    , mListener(listener)
{
    static const int kColors[][3] = {{128, 128, 128}, {255, 0, 0}, {255, 255, 255}, {0, 0, 0}};
    SetColorsRgb(kColors, 4);
}

void GUIProgressBar::SetMinimum(double value)
{
    if (value <= mMaximum)
        mMinimum = value;
}

void GUIProgressBar::SetMaximum(double value)
{
    if (value >= mMinimum)
        mMaximum = value;
}

void GUIProgressBar::SetValue(double value)
{
    mValue = std::clamp(value, mMinimum, mMaximum);
    MarkDirty();
}

int GUIProgressBar::GetPercent() const
{
    const double range = mMaximum - mMinimum;
    return range == 0 ? 0 : static_cast<int>(100 / range * (mValue - mMinimum));
}

int GUIProgressBar::FillLength(int length) const
{
    const double range = mMaximum - mMinimum;
    return range == 0 ? 0 : static_cast<int>((mValue - mMinimum) * length / range);
}

void GUIProgressBar::Draw(Graphics* g)
{
    if (!mBackImage) {
        g->SetColor(GetColor(0));
        g->FillRect(0, 0, mWidth, mHeight);
    } else if (mRenderMode == 2) {
        DrawThreePatch(g, mBackImage, mWidth, mHeight, Rect(0, 0, mBackImage->GetWidth(), mBackImage->GetHeight()),
            mHorizontal);
    } else {
        g->DrawImageAt(mBackImage, 0, 0);
    }
    int w = mWidth, h = mHeight;
    if (mBarImage && mRenderMode != 2) {
        w = mBarImage->GetWidth();
        h = mBarImage->GetHeight();
    }
    const int f = FillLength(mHorizontal ? w : h);
    if (f > 0) {
        const Rect filled = mHorizontal ? Rect(0, 0, f, h) : Rect(0, h - f, w, f);
        if (!mBarImage) {
            g->SetColor(GetColor(1));
            g->FillRect(filled);
        } else if (mRenderMode == 2) {
            g->PushState();
            g->ClipRect(filled);
            DrawThreePatch(g, mBarImage, mWidth, mHeight, Rect(0, 0, mBarImage->GetWidth(), mBarImage->GetHeight()),
                mHorizontal);
            g->PopState();
        } else {
            g->DrawImageSrcRect(mBarImage, filled.mX, filled.mY, filled);
        }
    }
    if (mDrawOutline) {
        g->SetColor(GetColor(2));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

void GUIProgressBar::MouseEnter()
{
    if (mListener)
        mListener->ButtonMouseEnter(mId);
}

void GUIProgressBar::MouseLeave()
{
    if (mListener)
        mListener->ButtonMouseLeave(mId);
}

} // namespace Brio
