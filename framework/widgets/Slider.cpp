#include "framework/widgets/Slider.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Brio {

namespace {

constexpr int kCursorPointer = 0;
constexpr int kCursorDragging = 2;

int ImageWidth(Image* image) { return image ? image->GetWidth() : 0; }
int ImageHeight(Image* image) { return image ? image->GetHeight() : 0; }

} // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener)
    , mId(id)
    , mTrackImage(trackImage)
    , mThumbImage(thumbImage)
{
}

void Slider::SetValue(double value)
{
    // NaN compares false both ways: it would pass a clamp and poison the thumb.
    mVal = value != value ? 0.0 : std::clamp(value, 0.0, 1.0);
    MarkDirtyFull();
}

int Slider::ThumbX() const
{
    const int room = mWidth - ImageWidth(mThumbImage);
    return mHorizontal ? static_cast<int>(room * mVal) : room / 2;
}

int Slider::ThumbY() const
{
    const int room = mHeight - ImageHeight(mThumbImage);
    return mHorizontal ? room / 2 : static_cast<int>(room * mVal);
}

bool Slider::OnThumb(int x, int y) const
{
    if (mHorizontal)
        return x >= ThumbX() && x < ThumbX() + ImageWidth(mThumbImage);
    return y >= ThumbY() && y < ThumbY() + ImageHeight(mThumbImage);
}

void Slider::SetCursor(int cursor)
{
    if (mWidgetManager && mWidgetManager->mHost)
        mWidgetManager->mHost->SetCursor(cursor);
}

void Slider::MouseMove(int x, int y)
{
    if (mThumbImage)
        SetCursor(OnThumb(x, y) ? kCursorDragging : kCursorPointer);
}

void Slider::MouseDownClicks(int x, int y, int /*clickCount*/)
{
    if (mThumbImage && OnThumb(x, y)) {
        SetCursor(kCursorDragging);
        mRelX = x - ThumbX();
        mRelY = y - ThumbY();
        mDragging = true;
        return;
    }
    // A slider without length has no fraction to jump to.
    const int length = mHorizontal ? mWidth : mHeight;
    if (length > 0)
        SetValue(static_cast<double>(mHorizontal ? x : y) / length);
}

void Slider::MouseDrag(int x, int y)
{
    if (!mDragging || !mThumbImage)
        return;
    // A thumb as long as the slider has nowhere to travel.
    const int travel = mHorizontal ? mWidth - mThumbImage->GetWidth() : mHeight - mThumbImage->GetHeight();
    if (travel <= 0)
        return;
    const double before = mVal;
    const int along = mHorizontal ? x - mRelX : y - mRelY;
    mVal = std::clamp(static_cast<double>(along) / travel, 0.0, 1.0);
    if (mVal != before) {
        if (mListener)
            mListener->SliderVal(mId, mVal);
        MarkDirtyFull();
    }
}

void Slider::MouseUpAt(int /*x*/, int /*y*/)
{
    mDragging = false;
    SetCursor(kCursorPointer);
    if (mListener)
        mListener->SliderVal(mId, mVal);
}

void Slider::MouseLeave()
{
    if (!mDragging)
        SetCursor(kCursorPointer);
}

void Slider::Draw(Graphics* g)
{
    if (mTrackImage) {
        // A strip under three pixels long has no pieces to draw.
        const int pw = mHorizontal ? mTrackImage->GetWidth() / 3 : mTrackImage->GetWidth();
        const int ph = mHorizontal ? mTrackImage->GetHeight() : mTrackImage->GetHeight() / 3;
        if (pw > 0 && ph > 0) {
            if (mHorizontal) {
                const int y0 = (mHeight - ph) / 2;
                g->DrawImageSrcRect(mTrackImage, 0, y0, Rect(0, 0, pw, ph));
                Graphics middle(*g);
                middle.ClipRect(pw, y0, mWidth - 2 * pw, ph);
                const int tiles = (mWidth - pw - 1) / pw;
                for (int i = 1; i <= tiles; ++i)
                    middle.DrawImageSrcRect(mTrackImage, i * pw, y0, Rect(pw, 0, pw, ph));
                g->DrawImageSrcRect(mTrackImage, mWidth - pw, y0, Rect(2 * pw, 0, pw, ph));
            } else {
                g->DrawImageSrcRect(mTrackImage, 0, 0, Rect(0, 0, pw, ph));
                Graphics middle(*g);
                middle.ClipRect(0, ph, pw, mHeight - 2 * ph);
                const int tiles = (mHeight - ph - 1) / ph;
                for (int i = 1; i <= tiles; ++i)
                    middle.DrawImageSrcRect(mTrackImage, 0, i * ph, Rect(0, ph, pw, ph));
                g->DrawImageSrcRect(mTrackImage, 0, mHeight - ph, Rect(0, 2 * ph, pw, ph));
            }
        }
    }
    if (mThumbImage)
        g->DrawImageAt(mThumbImage, ThumbX(), ThumbY());
}

} // namespace Brio
