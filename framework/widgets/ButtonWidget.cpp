#include "framework/widgets/ButtonWidget.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/WidgetManager.h"

namespace Brio {

namespace {

int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener)
    : mId(id)
    , mListener(listener)
{
    mHasAlpha = true;
    static const int kColors[][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132},
        {212, 212, 212}, {255, 255, 255}, {255, 255, 0}, {255, 255, 255}};
    SetColorsRgb(kColors, 9);
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& srcRect, int x, int y)
{
    if (srcRect.mWidth == 0) {
        if (image)
            g->DrawImageAt(image, x, y);
    } else if (mButtonImage) {
        g->DrawImageSrcRect(mButtonImage, x, y, srcRect);
    }
}

void ButtonWidget::SetFont(Font* font)
{
    mFont = font ? font->Duplicate() : nullptr;
    MarkDirty();
}

bool ButtonWidget::EnsureFont(int pointSize)
{
    if (!mFont && !mLabel.empty())
        mFont = std::make_unique<SysFont>(SysFont::SystemFace(), pointSize);
    return mFont != nullptr;
}

void ButtonWidget::GetLabelPosition(int& x, int& y)
{
    x = 0;
    y = 0;
    if (!mFont)
        return;
    // Widened: a widget may be as large as an int holds, and the label's place must
    // not wrap around.
    const int64_t labelWidth = mFont->StringWidth(mLabel);
    if (mLabelJustify == 0)
        x = ClampToInt((mWidth - labelWidth) / 2);
    else if (mLabelJustify == 1)
        x = ClampToInt(mWidth - labelWidth);
    const int64_t ascent = mFont->GetAscent();
    y = ClampToInt((mHeight - ascent / 6 - 1 + ascent) / 2);
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver && mListener)
        mListener->ButtonDownTick(mId);
    if (!mIsDown && !mIsOver && mOverAlpha > 0) {
        mOverAlpha -= mOverAlphaSpeed;
        if (mOverAlphaSpeed <= 0 || mOverAlpha < 0)
            mOverAlpha = 0;
        MarkDirty();
    } else if (mIsOver && mOverAlphaFadeInSpeed > 0 && mOverAlpha < 1) {
        mOverAlpha += mOverAlphaFadeInSpeed;
        if (mOverAlpha > 1)
            mOverAlpha = 1;
        MarkDirty();
    }
}

void ButtonWidget::DrawImageLook(Graphics* g, bool down, int labelX, int labelY)
{
    if (down) {
        DrawDownImage(g);
        if (mFont) {
            g->SetColor(GetColor(1));
            WriteString(g, mLabel, labelX + 1, labelY + 1);
        }
        return;
    }
    DrawUpImage(g, mIsOver || mIsDown);
    if (mFont) {
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        WriteString(g, mLabel, labelX, labelY);
    }
}

void ButtonWidget::DrawDownImage(Graphics* g)
{
    if (HasButtonImage(mDownImage, mDownRect))
        DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
    else if (HasButtonImage(mOverImage, mOverRect))
        DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
    else
        DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
}

void ButtonWidget::DrawUpImage(Graphics* g, bool over)
{
    if (mDisabled && HasButtonImage(mDisabledImage, mDisabledRect)) {
        DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
    } else if (mOverAlpha > 0 && HasButtonImage(mOverImage, mOverRect)) {
        if (HasButtonImage(mButtonImage, mNormalRect) && mOverAlpha < 1)
            DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
        const bool colorize = g->GetColorizeImages();
        const Color saved = g->GetColor();
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
        g->SetColorizeImages(colorize);
        g->SetColor(saved);
    } else if (over && HasButtonImage(mOverImage, mOverRect)) {
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
    } else if (HasButtonImage(mButtonImage, mNormalRect)) {
        DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
    }
}

void ButtonWidget::DrawBevel(Graphics* g, bool down)
{
    const int w = mWidth, h = mHeight;
    g->SetColor(GetColor(8));
    g->FillRect(0, 0, w, h);
    g->SetColor(GetColor(down ? 5 : 6));
    g->FillRect(0, 0, w - 1, 1);
    g->FillRect(0, 0, 1, h - 1);
    g->SetColor(GetColor(down ? 6 : 5));
    g->FillRect(0, h - 1, w, 1);
    g->FillRect(w - 1, 0, 1, h);
    g->SetColor(GetColor(7));
    if (down) {
        g->FillRect(1, 1, w - 3, 1);
        g->FillRect(1, 1, 1, h - 3);
    } else {
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
    }
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    EnsureFont(10);
    const bool down = IsButtonDown() != mInverted;
    int x = 0, y = 0;
    GetLabelPosition(x, y);
    g->SetFont(mFont.get());
    if (mButtonImage || mDownImage) {
        DrawImageLook(g, down, x, y);
        return;
    }
    if (!mFrameNoDraw)
        DrawBevel(g, down);
    if (mFont) {
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        WriteString(g, mLabel, x + (down ? 1 : 0), y + (down ? 1 : 0));
    }
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    if (mDisabledImage || mDisabledRect.mWidth != 0)
        MarkDirty();
}

void ButtonWidget::RepaintForHover()
{
    const Color& text = GetColor(0);
    const Color& hilite = GetColor(1);
    const bool sameColors = text.mRed == hilite.mRed && text.mGreen == hilite.mGreen && text.mBlue == hilite.mBlue &&
        text.mAlpha == hilite.mAlpha;
    if (mIsDown || HasButtonImage(mOverImage, mOverRect) || !sameColors)
        MarkDirty();
}

void ButtonWidget::MouseEnter()
{
    if (mOverAlphaFadeInSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    RepaintForHover();
    if (mListener)
        mListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    if (mOverAlphaSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    else if (mOverAlphaSpeed > 0 && mOverAlpha == 0)
        mOverAlpha = 1; // the fade-out starts from the full over look
    RepaintForHover();
    if (mListener)
        mListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y)
{
    if (mListener)
        mListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDown(int /*x*/, int /*y*/, int /*button*/, int clickCount)
{
    if (mListener)
        mListener->ButtonPress(mId, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    if (mIsOver && mListener && mWidgetManager && mWidgetManager->mHasFocus)
        mListener->ButtonDepress(mId);
    MarkDirty();
}

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener)
    , mComponentImage(componentImage)
{
    mDoFinger = true;
    static const int kColors[][3] = {
        {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
    for (int i = 0; i < 6; ++i)
        SetColor(i, Color(kColors[i][0], kColors[i][1], kColors[i][2], 255));
}

void DialogButton::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    if (!mComponentImage) {
        ButtonWidget::Draw(g);
        return;
    }
    if (!mFont && !mLabel.empty())
        mFont = std::make_unique<SysFont>(SysFont::SystemFace(), 12);
    const bool down = IsButtonDown();
    const Rect box(0, 0, mWidth, mHeight);
    if (mNormalRect.mWidth == 0) {
        if (down)
            g->Translate(mTranslateX, mTranslateY);
        g->DrawImageBoxWhole(box, mComponentImage);
    } else {
        if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0) {
            g->DrawImageBox(mDisabledRect, box, mComponentImage);
        } else if (down) {
            g->DrawImageBox(mDownRect, box, mComponentImage);
        } else if (mOverAlpha <= 0) {
            g->DrawImageBox(mIsOver ? mOverRect : mNormalRect, box, mComponentImage);
        } else {
            if (mOverAlpha < 1)
                g->DrawImageBox(mNormalRect, box, mComponentImage);
            const bool colorize = g->GetColorizeImages();
            const Color saved = g->GetColor();
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
            g->DrawImageBox(mOverRect, box, mComponentImage);
            g->SetColorizeImages(colorize);
            g->SetColor(saved);
        }
        if (down)
            g->Translate(mTranslateX, mTranslateY);
    }
    if (mFont) {
        g->SetFont(mFont.get());
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        const int64_t ascent = mFont->GetAscent();
        const int x = ClampToInt(mTextOffsetX + (int64_t(mWidth) - mFont->StringWidth(mLabel)) / 2);
        const int y =
            ClampToInt(mTextOffsetY + (ascent + mHeight - ascent / 6 - mFont->GetAscentPadding() - 1) / 2);
        WriteString(g, mLabel, x, y);
    }
    if (down)
        g->Translate(-mTranslateX, -mTranslateY);
}

} // namespace Brio
