#include "framework/widgets/ButtonWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/WidgetManager.h"

namespace Brio {

ButtonWidget::ButtonWidget(int id, ButtonListener* listener)
    : mId(id)
    , mListener(listener)
{
    static const int kColors[][4] = {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255},
        {132, 132, 132, 255}, {212, 212, 212, 255}, {255, 255, 255, 255}, {255, 255, 0, 255},
        {255, 255, 255, 255}};
    SetColorsRgba(kColors, 9);
}

void ButtonWidget::SetFont(Font* font)
{
    mFont = font ? font->Duplicate() : nullptr;
    MarkDirty();
}

bool ButtonWidget::EnsureFont()
{
    if (!mFont && !mLabel.empty())
        mFont = std::make_unique<SysFont>("Arial Unicode MS", 10);
    return mFont != nullptr;
}

void ButtonWidget::LabelPosition(int& x, int& y)
{
    x = 0;
    y = 0;
    if (!mFont)
        return;
    const int labelWidth = mFont->StringWidth(mLabel);
    if (mLabelJustify == 0)
        x = (mWidth - labelWidth) / 2;
    else if (mLabelJustify == 1)
        x = mWidth - labelWidth;
    const int ascent = mFont->GetAscent();
    y = (mHeight - ascent / 6 - 1 + ascent) / 2;
}

void ButtonWidget::Update()
{
    if (mIsDown && mIsOver)
        mListener->ButtonDownTick(mId);
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    EnsureFont();
    const bool down = IsButtonDown() != mInverted;
    int x = 0, y = 0;
    LabelPosition(x, y);
    g->SetFont(mFont.get());
    const int w = mWidth, h = mHeight;
    if (!mFrameNoDraw) {
        g->SetColor(GetColor(8));
        g->FillRect(0, 0, w, h);
        const Color& topLeft = GetColor(down ? 5 : 6);
        const Color& bottomRight = GetColor(down ? 6 : 5);
        g->SetColor(topLeft);
        g->FillRect(0, 0, w - 1, 1);
        g->FillRect(0, 0, 1, h - 1);
        g->SetColor(bottomRight);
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
    if (mFont) {
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        g->WriteString(mLabel, x + (down ? 1 : 0), y + (down ? 1 : 0));
    }
}

void ButtonWidget::MouseEnter()
{
    Widget::MouseEnter();
    MarkDirty();
    mListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    Widget::MouseLeave();
    MarkDirty();
    mListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y) { mListener->ButtonMouseMove(mId, x, y); }

void ButtonWidget::MouseDown(int x, int y, int clickCount)
{
    Widget::MouseDown(x, y, clickCount);
    mListener->ButtonPress(mId, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUp(int x, int y, int clickCount)
{
    Widget::MouseUp(x, y, clickCount);
    const bool over = x >= 0 && y >= 0 && x < mWidth && y < mHeight;
    if (over && mWidgetManager && mWidgetManager->mHasFocus)
        mListener->ButtonDepress(mId);
    MarkDirty();
}

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener)
    , mComponentImage(componentImage)
{
    static const int kColors[][4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255},
        {255, 255, 255, 255}, {132, 132, 132, 255}, {212, 212, 212, 255}};
    for (int i = 0; i < 6; ++i)
        SetColor(i, Color(kColors[i][0], kColors[i][1], kColors[i][2], kColors[i][3]));
}

void DialogButton::Draw(Graphics* g)
{
    if (!mComponentImage) {
        ButtonWidget::Draw(g);
        return;
    }
    if (mNoDraw)
        return;
    EnsureFont();
    const bool down = IsButtonDown() != mInverted;
    int x = 0, y = 0;
    LabelPosition(x, y);
    if (down)
        g->Translate(mTranslateX, mTranslateY);
    g->DrawImageBoxWhole(Rect(0, 0, mWidth, mHeight), mComponentImage);
    if (mFont) {
        g->SetFont(mFont.get());
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        g->WriteString(mLabel, x + mTextOffsetX, y + mTextOffsetY);
    }
    if (down)
        g->Translate(-mTranslateX, -mTranslateY);
}

} // namespace Brio
