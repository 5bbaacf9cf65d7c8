#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"

namespace Brio {

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mListener(listener)
    , mId(id)
    , mUncheckedImage(uncheckedImage)
    , mCheckedImage(checkedImage)
    , mDisabledUncheckedImage(uncheckedImage)
    , mDisabledCheckedImage(checkedImage)
{
    mDoFinger = true;
}

void Checkbox::SetChecked(bool checked, bool notify)
{
    mChecked = checked;
    if (notify && mListener)
        mListener->CheckboxChecked(mId, checked);
    MarkDirty();
}

void Checkbox::MouseDown(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    mChecked = !mChecked;
    if (mListener)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

void Checkbox::Draw(Graphics* g)
{
    Image* image;
    const Rect* rect;
    if (mDisabled) {
        image = mChecked ? mDisabledCheckedImage : mDisabledUncheckedImage;
        rect = mChecked ? &mDisabledCheckedRect : &mDisabledUncheckedRect;
    } else {
        image = mChecked ? mCheckedImage : mUncheckedImage;
        rect = mChecked ? &mCheckedRect : &mUncheckedRect;
    }
    if (image) {
        if (rect->mWidth == 0)
            g->DrawImageAt(image, 0, 0);
        else
            g->DrawImageSrcRect(image, 0, 0, *rect);
        return;
    }
    const int w = mWidth, h = mHeight;
    g->SetColor(mOutlineColor);
    g->FillRect(0, 0, w, h);
    g->SetColor(mBkgColor);
    g->FillRect(1, 1, w - 2, h - 2);
    if (mChecked) {
        g->SetColor(mCheckColor);
        g->DrawLine(1, 1, w - 2, h - 2);
        g->DrawLine(w - 1, 1, 1, h - 2);
    }
}

} // namespace Brio
