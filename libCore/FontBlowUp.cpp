// Letters bursting from a line of text.
#include "libCore/FontBlowUp.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/ValueHelpers.h"

namespace Brio {

namespace {

constexpr float kStep = 0.03f; // seconds of flight per update
constexpr float kGravity = 20.0f; // pull per second, in pixels per second

} // namespace

FontBlowUp::FontBlowUp(const std::wstring& text, const IntPoint& start, Font* font, const Color& color, Widget* parent)
    : ExtendedWidget(3)
    , mFont(font)
    , mStart(start)
    , mText(text)
    , mColor(color)
{
    const int width = mFont ? mFont->StringWidth(mText) : 0;
    float x = static_cast<float>(start.mX - width / 2);
    for (wchar_t c : mText) {
        mPositions.emplace_back(x, static_cast<float>(start.mY));
        const float vx = RandomFloatBetween(-50.0f, 50.0f);
        const float vy = RandomFloatBetween(-100.0f, 0.0f);
        mVelocities.emplace_back(vx, vy);
        if (mFont)
            x += static_cast<float>(mFont->CharWidth(c));
    }
    if (gBrioAppBase)
        Resize(0, 0, gBrioAppBase->mWidth, gBrioAppBase->mHeight);
    mWidgetFlagsMod.mRemoveFlags |= WIDGETFLAGS_ALLOW_MOUSE;
    if (parent)
        parent->AddWidget(this);
    else if (gBrioAppBase && gBrioAppBase->mWidgetManager)
        gBrioAppBase->mWidgetManager->AddWidget(this);
}

void FontBlowUp::Update()
{
    ExtendedWidget::Update();
    if (mDone)
        return;
    bool inside = false;
    for (size_t i = 0; i < mPositions.size(); ++i) {
        mPositions[i].mX += mVelocities[i].mX * kStep;
        mPositions[i].mY += mVelocities[i].mY * kStep;
        mVelocities[i].mY += kStep * kGravity;
        inside = inside || mPositions[i].mY < static_cast<float>(mHeight);
    }
    MarkDirty();
    if (inside)
        return;
    if (mParent)
        mParent->RemoveWidget(this);
    Finish();
    mDone = true;
}

void FontBlowUp::Draw(Graphics* g)
{
    if (mDone || !mFont)
        return;
    g->SetFont(mFont);
    g->SetColor(mColor);
    for (size_t i = 0; i < mPositions.size(); ++i)
        WriteString(
            g, std::wstring(1, mText[i]), static_cast<int>(mPositions[i].mX), static_cast<int>(mPositions[i].mY));
}

} // namespace Brio
