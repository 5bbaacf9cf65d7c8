#include "libCore/controls/GUIHint.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "libCore/TextManager.h"

namespace Brio {

GUIHint::GUIHint(int id) : mId(id)
{
    const int rows[3][4] = {{128, 128, 128, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    SetColorsRgba(rows, 3);
    SetVisible(false);
}

GUIHint::~GUIHint() = default;

void GUIHint::SetTextById(const std::wstring& id)
{
    mText = TextManager::Get().GetText(id);
    mLayoutDirty = true;
}

void GUIHint::SetBackgroundRect(const Rect& rect)
{
    mBackgroundRect = rect;
    mLayoutDirty = true;
}

void GUIHint::SetFont(Font* font)
{
    mFont.reset();
    if (font) {
        mFont = font->Duplicate();
        mLayoutDirty = true;
    }
}

void GUIHint::Update()
{
    ActionContext::Update();
    MarkDirty();
}

void GUIHint::Layout()
{
    if (!mLayoutDirty)
        return;
    if (!mFont)
        mFont = std::make_unique<SysFont>(SysFont::SystemFace(), 10);
    if (!mText.empty()) {
        mTextX = mFont->GetAscent();
        mTextY = mFont->GetAscent() + 4;
    }
    mLayoutDirty = false;
}

void GUIHint::Draw(Graphics* g)
{
    if (!g)
        return;
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    if (mBackground) {
        if (mBackgroundRect.mWidth != 0 && mBackgroundRect.mHeight != 0)
            g->DrawImageBoxWhole(mBackgroundRect, mBackground);
        else
            g->DrawImage(mBackground, 0, 0);
    }
    Layout();
    if (!mText.empty()) {
        g->SetFont(mFont.get());
        g->SetColor(GetColor(2));
        g->WriteWordWrappedAt(mText, mTextX, mTextY, mWidth - 2 * mTextX, mFont->GetLineSpacing(), -1);
    }
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Brio
