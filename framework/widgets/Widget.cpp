#include "framework/widgets/Widget.h"

#include "framework/widgets/WidgetManager.h"

namespace Brio {

Widget::~Widget()
{
    if (mParent)
        mParent->RemoveWidget(this);
}

void Widget::Resize(int x, int y, int width, int height)
{
    if (mX == x && mY == y && mWidth == width && mHeight == height)
        return;
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
}

void Widget::SetVisible(bool visible)
{
    if (mVisible == visible)
        return;
    mVisible = visible;
    if (!visible && mWidgetManager)
        mWidgetManager->DisableWidget(this);
    MarkDirty();
}

void Widget::SetDisabled(bool disabled)
{
    if (mDisabled == disabled)
        return;
    mDisabled = disabled;
    // A disabled widget keeps neither the press nor the hover.
    if (disabled && mWidgetManager) {
        if (mWidgetManager->mLastDownWidget == this)
            mWidgetManager->mLastDownWidget = nullptr;
        mIsDown = false;
    }
    MarkDirty();
}

void Widget::SetColors(const std::vector<Color>& colors)
{
    mColors = colors;
    MarkDirty();
}

void Widget::SetColorsRgba(const int (*rows)[4], int rowCount)
{
    mColors.clear();
    for (int i = 0; rows && i < rowCount; ++i)
        mColors.emplace_back(rows[i][0], rows[i][1], rows[i][2], rows[i][3]);
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= mColors.size())
        mColors.resize(static_cast<size_t>(index) + 1, Color(0, 0, 0, 255));
    mColors[static_cast<size_t>(index)] = color;
    MarkDirty();
}

const Color& Widget::GetColor(int index) const
{
    static const Color black(0, 0, 0, 255);
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return black;
    return mColors[static_cast<size_t>(index)];
}

void Widget::GetAbsPos(int& x, int& y) const
{
    x = 0;
    y = 0;
    for (const WidgetContainer* c = this; c && c != mWidgetManager; c = c->mParent) {
        x += c->mX;
        y += c->mY;
    }
}

bool Widget::Contains(int x, int y) const
{
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

} // namespace Brio
