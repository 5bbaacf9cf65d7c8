// The bar's canvas: back picture, then the clipped fill picture or colour.
#include "game/screen/ProgressBar.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDImage.h"

#include <algorithm>

namespace Brio {

ProgressBar::ProgressBar()
    : ImageObject(ImageObject::kDesignRect)
{
    mDrawFlags = DRAW_IMAGE | DRAW_CANVAS;
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::Reset()
{
    fraction = 0.0f;
}

void ProgressBar::SetFraction(float value)
{
    // NaN from a broken configuration reads as empty.
    fraction = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    Redraw();
}

void ProgressBar::Redraw()
{
    int width = kDefaultWidth, height = kDefaultHeight;
    int fillX = kDefaultFillX, fillY = kDefaultFillY, fillWidth = kDefaultFillWidth, fillHeight = kDefaultFillHeight;
    std::shared_ptr<Image> back = mAnimations.empty() ? nullptr : mAnimations[0]->mImage.lock();
    std::shared_ptr<Image> fill = mAnimations.size() < 2 ? nullptr : mAnimations[1]->mImage.lock();
    if (back) {
        width = back->GetWidth();
        height = back->GetHeight();
    }
    if (fill) {
        fillX = mAnimations[1]->mOffset.mX;
        fillY = mAnimations[1]->mOffset.mY;
        fillWidth = fill->GetWidth();
        fillHeight = fill->GetHeight();
    }
    if (!mCanvasImage) {
        auto canvas = std::make_shared<DDImage>();
        canvas->Create(std::max(1, width), std::max(1, height));
        mCanvasImage = canvas;
    }
    mCurrentImage = mCanvasImage;
    Graphics g(mCanvasImage.get());
    g.ClearRect(0, 0, mCanvasImage->GetWidth(), mCanvasImage->GetHeight());
    g.SetColor(Color(255, 255, 255, 255));
    if (back) {
        g.DrawImageAt(back.get(), 0, 0);
    } else {
        g.FillRect(0, 0, width, height);
    }
    g.ClipRect(fillX, fillY, static_cast<int>(fraction * static_cast<float>(fillWidth)), fillHeight);
    if (fill) {
        g.SetColorizeImages(true);
        if (barColor == Color(0, 0, 255, 255))
            g.SetColor(Color(230, 230, 230, 255));
        g.DrawImageAt(fill.get(), fillX, fillY);
        g.SetColorizeImages(false);
    } else {
        g.SetColor(barColor);
        g.FillRect(fillX, fillY, fillWidth, fillHeight);
    }
    // Each draw above has told the canvas of its change. A further notice would be
    // wrong for a display image: it draws into its surface alone, and the notice drops
    // that surface, and the bar with it, for bits that never held it.
    UpdateScaleAnchor();
}

void ProgressBar::Draw(Graphics* g)
{
    // The frame stepper may have pointed the object at a picture source; the canvas
    // is what the bar shows.
    if (!mCanvasImage)
        return;
    if (mCurrentImage != mCanvasImage.get() || mXDec != 0 || mYDec != 0) {
        mCurrentImage = mCanvasImage;
        mXDec = mYDec = 0;
        mCel = 0;
        UpdateScaleAnchor();
    }
    ImageObject::Draw(g);
}

} // namespace Brio
