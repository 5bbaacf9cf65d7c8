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

bool Widget::Contains(int x, int y) const { return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight; }

} // namespace Brio
