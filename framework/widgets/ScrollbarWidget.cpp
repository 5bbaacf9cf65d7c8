#include "framework/widgets/ScrollbarWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Brio {

namespace {

const Color kFace(212, 212, 212, 255);
const Color kShade(132, 132, 132, 255);
const Color kTrack(232, 232, 232, 255);
const Color kTrackPaging(48, 48, 48, 255);
const Color kWhite(255, 255, 255, 255);
const Color kBlack(0, 0, 0, 255);

void Fill(Graphics* g, const Color& c, int x, int y, int w, int h)
{
    g->SetColor(c);
    g->FillRect(x, y, w, h);
}

// Repeats begin this many updates after a press.
constexpr int kRepeatDelay = 25;

} // namespace

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int type)
    : ButtonWidget(id, listener)
    , mType(type)
{
}

bool ScrollbuttonWidget::PointsBack() const
{
    if (mId == 0)
        return true;
    return IsHorizontalAxis() ? mType == 3 : mType == 1;
}

void ScrollbuttonWidget::Draw(Graphics* g)
{
    const int w = mWidth, h = mHeight;
    Fill(g, kFace, 0, 0, w, h);
    int d = 0;
    if (!(mIsDown && mIsOver && !mDisabled)) {
        Fill(g, kWhite, 1, 1, w - 2, 1);
        Fill(g, kWhite, 1, 1, 1, h - 2);
        Fill(g, kBlack, 0, h - 1, w, 1);
        Fill(g, kBlack, w - 1, 0, 1, h);
        Fill(g, kShade, 1, h - 2, w - 2, 1);
        Fill(g, kShade, w - 2, 1, 1, h - 2);
    } else {
        d = 1;
        g->SetColor(kShade);
        g->DrawRect(0, 0, w - 1, h - 1);
    }
    g->SetColor(mDisabled ? kShade : kBlack);
    const bool back = PointsBack();
    for (int i = 0; i < 4; ++i) {
        if (IsHorizontalAxis()) {
            int y = h / 2 - i + d - 1;
            int x = back ? (w - 4) / 2 + i + d : (w - 4) / 2 - i + d + 3;
            g->FillRect(x, y, 1, 2 * i + 1);
        } else {
            int x = w / 2 - i + d - 1;
            int y = back ? (h - 4) / 2 + i + d : (h - 4) / 2 - i + d + 3;
            g->FillRect(x, y, 2 * i + 1, 1);
        }
    }
}

ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener)
    : mUpButton(std::make_unique<ScrollbuttonWidget>(0, this, 0))
    , mDownButton(std::make_unique<ScrollbuttonWidget>(1, this, 0))
    , mId(id)
    , mScrollListener(listener)
{
    AddWidget(mUpButton.get());
    AddWidget(mDownButton.get());
    SetDisabled(true);
}

ScrollbarWidget::~ScrollbarWidget()
{
    RemoveWidget(mUpButton.get());
    RemoveWidget(mDownButton.get());
}

int ScrollbarWidget::Thickness() const
{
    return mHorizontal ? mHeight : mWidth;
}

int ScrollbarWidget::Length() const
{
    return mHorizontal ? mWidth : mHeight;
}

void ScrollbarWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    mUpButton->SetDisabled(disabled);
    mDownButton->SetDisabled(disabled);
}

void ScrollbarWidget::SetInvisIfNoScroll(bool invisible)
{
    mInvisIfNoScroll = invisible;
    if (invisible) {
        SetVisible(false);
        mUpButton->SetVisible(false);
        mDownButton->SetVisible(false);
    }
}

void ScrollbarWidget::SetMaxValue(double value)
{
    mMaxValue = value;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(double size)
{
    mPageSize = size;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetValue(double value)
{
    mValue = value;
    ClampValue();
    if (mScrollListener)
        mScrollListener->ScrollPosition(mId, mValue);
    MarkDirty();
}

void ScrollbarWidget::SetHorizontal(bool horizontal)
{
    mHorizontal = horizontal;
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

void ScrollbarWidget::ResizeScrollbar(int x, int y, int width, int height)
{
    Resize(x, y, width, height);
    if (mHorizontal) {
        mUpButton->Resize(0, 0, height, height);
        mDownButton->Resize(width - height, 0, height, height);
    } else {
        mUpButton->Resize(0, 0, width, width);
        mDownButton->Resize(0, height - width, width, width);
    }
}

bool ScrollbarWidget::AtBottom()
{
    return mMaxValue - mPageSize - mValue <= 1.0;
}

void ScrollbarWidget::GoToBottom()
{
    mValue = mMaxValue - mPageSize;
    ClampValue();
    SetValue(mValue);
}

void ScrollbarWidget::DrawThumb(Graphics* g, int x, int y, int width, int height)
{
    Fill(g, kFace, x, y, width, height);
    Fill(g, kWhite, x + 1, y + 1, width - 2, 1);
    Fill(g, kWhite, x + 1, y + 1, 1, height - 2);
    Fill(g, kBlack, x, y + height - 1, width, 1);
    Fill(g, kBlack, x + width - 1, y, 1, height);
    Fill(g, kShade, x + 1, y + height - 2, width - 2, 1);
    Fill(g, kShade, x + width - 2, y + 1, 1, height - 2);
}

int ScrollbarWidget::GetTrackSize()
{
    return Length() - 2 * mUpButton->mWidth;
}

int ScrollbarWidget::GetThumbSize()
{
    if (mMaxValue < mPageSize || GetTrackSize() <= 0)
        return 0;
    // An empty range (a bar not yet given one) shows the thumb over the whole track,
    // as a bar with nothing to scroll does.
    if (mMaxValue <= 0.0)
        return std::max(GetTrackSize(), 0);
    int size = static_cast<int>(GetTrackSize() * mPageSize / mMaxValue + 0.5);
    return std::max(size, 8);
}

int ScrollbarWidget::GetThumbPosition()
{
    if (mMaxValue - mPageSize <= 0.0)
        return Thickness();
    return static_cast<int>((GetTrackSize() - GetThumbSize()) * mValue / (mMaxValue - mPageSize) + 0.5) + Thickness();
}

void ScrollbarWidget::SetThumbPosition(int position)
{
    const int travel = GetTrackSize() - GetThumbSize();
    // A thumb that fills its track cannot move.
    if (travel <= 0)
        return;
    SetValue((position - Thickness()) * (mMaxValue - mPageSize) / travel);
}

int ScrollbarWidget::ThumbCompare(int x, int y)
{
    const int c = mHorizontal ? x : y;
    const int position = GetThumbPosition();
    if (c < position)
        return -1;
    if (c >= position + GetThumbSize())
        return 1;
    return 0;
}

void ScrollbarWidget::ClampValue()
{
    const double before = mValue;
    mValue = std::min(mValue, mMaxValue - mPageSize);
    mValue = std::max(mValue, 0.0);
    const bool canScroll = mMaxValue > mPageSize;
    SetDisabled(!canScroll);
    if (mInvisIfNoScroll) {
        SetVisible(canScroll);
        mUpButton->SetVisible(canScroll);
        mDownButton->SetVisible(canScroll);
    }
    if (mValue != before && mScrollListener)
        mScrollListener->ScrollPosition(mId, mValue);
}

void ScrollbarWidget::ButtonPress(int id)
{
    mButtonAcc = 0;
    SetValue(id == 0 ? mValue - 1.0 : mValue + 1.0);
}

void ScrollbarWidget::ButtonDownTick(int id)
{
    if (++mButtonAcc >= kRepeatDelay) {
        SetValue(id == 0 ? mValue - 1.0 : mValue + 1.0);
        mButtonAcc = kRepeatDelay - 1;
    }
}

void ScrollbarWidget::MouseDown(int x, int y, int /*button*/, int /*clickCount*/)
{
    if (!mDisabled) {
        switch (ThumbCompare(x, y)) {
        case -1:
            SetValue(mValue - mPageSize);
            mUpdateMode = 1;
            mUpdateAcc = 0;
            break;
        case 0:
            mPressedOnThumb = true;
            mMouseDownThumbPos = GetThumbPosition();
            mMouseDownX = x;
            mMouseDownY = y;
            break;
        default:
            SetValue(mValue + mPageSize);
            mUpdateMode = 2;
            mUpdateAcc = 0;
            break;
        }
    }
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseDrag(int x, int y)
{
    if (mPressedOnThumb)
        SetThumbPosition(mMouseDownThumbPos + (mHorizontal ? x - mMouseDownX : y - mMouseDownY));
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    mUpdateMode = 0;
    mPressedOnThumb = false;
    MarkDirty();
}

void ScrollbarWidget::Update()
{
    Widget::Update();
    if (mUpdateMode == 0)
        return;
    const int towards = mUpdateMode == 1 ? -1 : 1;
    if (ThumbCompare(mLastMouseX, mLastMouseY) != towards) {
        // The thumb has reached the mouse.
        mUpdateMode = 0;
        MarkDirty();
        return;
    }
    if (++mUpdateAcc >= kRepeatDelay) {
        SetValue(mValue + towards * mPageSize);
        mUpdateAcc = kRepeatDelay - 5;
    }
}

void ScrollbarWidget::Draw(Graphics* g)
{
    const int position = GetThumbPosition();
    const int size = GetThumbSize();
    const Color& before = mUpdateMode == 1 ? kTrackPaging : kTrack;
    const Color& after = mUpdateMode == 2 ? kTrackPaging : kTrack;
    if (mHorizontal) {
        Fill(g, before, 0, 0, position, mHeight);
        if (size > 0)
            DrawThumb(g, position, 0, size, mHeight);
        Fill(g, after, position + size, 0, mWidth - position - size, mHeight);
    } else {
        Fill(g, before, 0, 0, mWidth, position);
        if (size > 0)
            DrawThumb(g, 0, position, mWidth, size);
        Fill(g, after, 0, position + size, mWidth, mHeight - position - size);
    }
}

} // namespace Brio
