#include "libCore/controls/GUIImage.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"

#include <algorithm>
#include <cmath>

namespace Brio {

GUIImage::GUIImage(int id, ButtonListener* listener)
    : GUIBase(id)
    , mListener(listener)
{
    static const int kColors[][3] = {{255, 255, 255}, {255, 255, 255}};
    SetColorsRgb(kColors, 2);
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
    if (mRenderMode == 2) {
        g->DrawImageBoxWhole(Rect(0, 0, mWidth, mHeight), image);
    } else if (mRenderMode == 1) {
        g->DrawImageStretched(image, 0, 0, static_cast<int>(image->GetWidth() * mStretch.mX),
            static_cast<int>(image->GetHeight() * mStretch.mY));
    } else {
        if (mHover && mHoverImage && mHoverImage->GetWidth() > 0 && mHoverImage->GetHeight() > 0)
            g->DrawImageAt(mHoverImage, (image->GetWidth() - mHoverImage->GetWidth()) / 2,
                (image->GetHeight() - mHoverImage->GetHeight()) / 2);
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
    const int newX = std::clamp(mX + x - mGrabPoint.mX, -8, std::max(-8, parentW - mWidth + 8));
    const int newY = std::clamp(mY + y - mGrabPoint.mY, -8, std::max(-8, parentH - mHeight + 8));
    mGrabPoint = IntPoint(std::clamp(mX + x - newX, 8, std::max(8, mWidth - 9)),
        std::clamp(mY + y - newY, 8, std::max(8, mHeight - 9)));
    Move(newX, newY);
}

} // namespace Brio
