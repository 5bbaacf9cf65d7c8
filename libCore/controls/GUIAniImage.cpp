#include "libCore/controls/GUIAniImage.h"

#include "framework/graphics/Graphics.h"
#include "libCore/controls/ControlReaders.h"
#include "libCore/controls/SprAni.h"

#include <climits>
#include <cmath>

namespace Brio {

namespace {

int Sign(float v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; }

// sign(v) x round(|v|) with the given rounding, kept inside the int range.
int Place(float v, double (*round)(double))
{
    const double r = Sign(v) * round(std::fabs(static_cast<double>(v)));
    if (!(r == r))
        return 0;
    return static_cast<int>(std::fmax(std::fmin(r, INT_MAX), INT_MIN));
}

} // namespace

GUIAniImage::GUIAniImage(int id) : mId(id)
{
    const int rows[2][4] = {{255, 255, 255, 255}, {255, 255, 255, 255}};
    SetColorsRgba(rows, 2);
}

GUIAniImage::~GUIAniImage() = default;

void GUIAniImage::SetAnimation(std::unique_ptr<SprAni> animation) { mAnimation = std::move(animation); }

void GUIAniImage::Draw(Graphics* g)
{
    if (!g || !mImage)
        return;
    Graphics copy(*g);
    copy.SetColorizeImages(true);
    copy.SetColor(GetColor(0));
    const double ticks = std::trunc(static_cast<double>(mTickCounter));
    const int timeMs = static_cast<int>(std::fmax(std::fmin(ticks, INT_MAX), 0.0));
    const FloatPoint o = mContentOffset;
    if (o.mX != 0.0f || o.mY != 0.0f) {
        const FloatPoint p(o.mX - Sign(o.mX) * mWidth, o.mY - Sign(o.mY) * mHeight);
        if (p != o)
            DrawAnimCel(&copy, mImage, Rect(Place(p.mX, std::floor), Place(p.mY, std::floor), mWidth, mHeight),
                mAnimation.get(), timeMs);
    }
    DrawAnimCel(&copy, mImage, Rect(Place(o.mX, std::ceil), Place(o.mY, std::ceil), mWidth, mHeight), mAnimation.get(),
        timeMs);
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Brio
