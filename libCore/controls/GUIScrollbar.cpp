#include "libCore/controls/GUIScrollbar.h"

#include "framework/graphics/Graphics.h"

#include <algorithm>

namespace Brio {

GUIScrollbutton::GUIScrollbutton(int id, ButtonListener* listener, int type)
    : ScrollbuttonWidget(id, listener, type)
{
}

void GUIScrollbutton::Draw(Graphics* g)
{
    if (mButtonImage)
        ButtonWidget::Draw(g);
    else
        ScrollbuttonWidget::Draw(g);
}

GUIScrollbar::GUIScrollbar(int id, ScrollListener* listener)
    : ScrollbarWidget(id, listener)
{
    // Arrow buttons that can show images take the place of the drawn ones.
    for (auto* button : {&mUpButton, &mDownButton}) {
        RemoveWidget(button->get());
        const int buttonId = button == &mUpButton ? 0 : 1;
        *button = std::make_unique<GUIScrollbutton>(buttonId, this, 0);
        (*button)->SetDisabled(true);
        AddWidget(button->get());
    }
}

int GUIScrollbar::GetThumbSize()
{
    const int size = ScrollbarWidget::GetThumbSize();
    if (size == 0 || !mThumbImage)
        return size;
    return mHorizontal ? mThumbRect.mWidth : mThumbRect.mHeight;
}

void GUIScrollbar::MouseDown(int x, int y, int button, int clickCount)
{
    if (!mThumbDisable)
        ScrollbarWidget::MouseDown(x, y, button, clickCount);
}

void GUIScrollbar::Draw(Graphics* g)
{
    if (mThumbDisable)
        return;
    if (!mThumbImage) {
        ScrollbarWidget::Draw(g);
        return;
    }
    const int size = GetThumbSize();
    const int position = GetThumbPosition();
    if (mTrackImage) {
        Rect track;
        if (mHorizontal) {
            track.mHeight = std::min(mHeight, mTrackRect.mHeight);
            track.mY = track.mHeight < mHeight ? (mHeight - track.mHeight) / 2 : 0;
            track.mX = mHeight;
            track.mWidth = mWidth - 2 * mHeight;
        } else {
            track.mWidth = std::min(mWidth, mTrackRect.mWidth);
            track.mX = track.mWidth < mWidth ? (mWidth - track.mWidth) / 2 : 0;
            track.mY = mWidth;
            track.mHeight = mHeight - 2 * mWidth;
        }
        g->DrawImageBox(mTrackRect, track, mTrackImage);
    }
    if (size != 0) {
        const Rect thumb = mHorizontal ? Rect(position, 0, size, mHeight) : Rect(0, position, mWidth, size);
        g->DrawImageBox(mThumbRect, thumb, mThumbImage);
    }
}

} // namespace Brio
