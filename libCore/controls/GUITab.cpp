#include "libCore/controls/GUITab.h"

#include "framework/graphics/Graphics.h"

namespace Brio {

void GUITab::SelectTab(int widgetId)
{
    Control* control = GetControlById(widgetId);
    if (!control)
        return;
    const int tabWidth = control->mWidget ? control->mWidget->mWidth : 0;
    const int tabX = control->mWidget ? control->mWidget->mX - mX : control->mOffset.mX; // in this strip's coordinates
    const Rect tab(tabX, mHeight - mPointerRect.mHeight, tabWidth, mPointerRect.mHeight);
    if (mLineImage || mPointerImage) {
        mPointerPlace = tab;
        if (mPointerRect.mWidth < tab.mWidth) {
            mPointerPlace.mX += (tab.mWidth - mPointerRect.mWidth) / 2;
            mPointerPlace.mWidth = mPointerRect.mWidth;
        }
        mLeftLine = Rect(0, mPointerPlace.mY, mPointerPlace.mX - 2, mLineRect.mHeight);
        const int rightX = mPointerPlace.mX + mPointerPlace.mWidth + 2;
        mRightLine = Rect(rightX, mPointerPlace.mY, mWidth - rightX, mLineRect.mHeight);
    }
    for (auto& c : mControls)
        if (c->mWidget)
            c->mWidget->mDisabled = false;
    if (control->mWidget)
        control->mWidget->mDisabled = true;
    MarkDirty();
}

void GUITab::SelectTabByName(const std::wstring& name)
{
    if (Control* control = GetControlByName(name))
        SelectTab(control->mId);
}

void GUITab::SelectDefaultTab()
{
    if (mControls.empty())
        return;
    Control* control = GetControlByName(L"Default");
    SelectTab(control ? control->mId : mControls.front()->mId);
}

void GUITab::Draw(Graphics* g)
{
    if (mLineImage) {
        g->DrawImageBox(mLineRect, mLeftLine, mLineImage);
        g->DrawImageBox(mLineRect, mRightLine, mLineImage);
    }
    if (mPointerImage)
        g->DrawImageRect(mPointerImage, mPointerPlace, mPointerRect);
}

void GUITab::ButtonDepress(int id)
{
    ControlContainer::ButtonDepress(id);
    SelectTab(id);
}

} // namespace Brio
