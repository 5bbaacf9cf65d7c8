#include "libCore/controls/GUILabel.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/ButtonWidget.h"
#include "libCore/TextManager.h"
#include "libCore/ValueHelpers.h"
#include "libCore/controls/LabelEffects.h"
#include "libCore/scenes/Document.h"

#include <algorithm>

namespace Brio {

GUILabel::GUILabel(int id) : mControlId(id)
{
    const int rows[3][4] = {{128, 128, 128, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    SetColorsRgba(rows, 3);
}

GUILabel::~GUILabel()
{
    // A dialog effect may still hold the label's effect.
    if (mEffect)
        mEffect->mLabel = nullptr;
}

void GUILabel::SetTextById(const std::wstring& id)
{
    mText = TextManager::Get().GetText(id);
    mTextChanged = true;
}

void GUILabel::SetTextRect(const Rect& rect)
{
    mTextRect = rect;
    mTextChanged = true;
}

void GUILabel::SetFont(Font* font)
{
    mFont.reset();
    if (font) {
        mFont = font->Duplicate();
        mTextChanged = true;
    }
}

void GUILabel::PrepareDocument()
{
    if (!mTextChanged)
        return;
    // Without a font of its own a label writes in the system face, as buttons do.
    if (!mFont && !mText.empty())
        mFont = std::make_unique<SysFont>(SysFont::SystemFace(), 10);
    mDocument = std::make_unique<Document>(mText);
    mDocument->SetRect(mTextRect);
    if (mFont)
        mDocument->SetFont(mFont.get());
    mDocument->SetSymbolBySymbol(mSymbolBySymbol);
    mLineCount = mDocument->GetLineCount();
    mLineHeight = mDocument->GetHeight();
    SetPage(0);
    mTextChanged = false;
}

void GUILabel::PrevPage()
{
    PrepareDocument();
    if (mDocument)
        SetPage(mCurrentPage - 1);
}

void GUILabel::NextPage()
{
    PrepareDocument();
    if (mDocument)
        SetPage(mCurrentPage + 1);
}

int GUILabel::GetLastPage() const
{
    if (mHeight == 0)
        return 0;
    // In 64 bits: a long text in a tall font must not overflow the product.
    const long long height = static_cast<long long>(mLineCount) * std::max(mLineHeight, 0);
    return static_cast<int>(std::min<long long>(height / mHeight, INT32_MAX));
}

void GUILabel::SetButtonDisabled(ButtonWidget* button, bool disabled)
{
    if (button)
        button->SetDisabled(disabled);
}

void GUILabel::SetPage(int page)
{
    if (!mDocument) {
        SetButtonDisabled(mPrevButton, true);
        SetButtonDisabled(mNextButton, true);
        return;
    }
    const int last = GetLastPage();
    mCurrentPage = ClampInt(page, 0, last);
    SetButtonDisabled(mPrevButton, mCurrentPage == 0);
    SetButtonDisabled(mNextButton, mCurrentPage + 1 > last);
    mScroll = IntPoint(0, static_cast<int>(std::clamp<long long>(
                              static_cast<long long>(mCurrentPage) * mHeight, INT32_MIN, INT32_MAX)));
}

FloatPoint GUILabel::GetEffectSize(int index) const
{
    if (index < 0 || index >= static_cast<int>(mEffectSizes.size()))
        return FloatPoint(0.0f, 0.0f);
    return mEffectSizes[static_cast<size_t>(index)];
}

bool GUILabel::EffectRunning() const { return mEffect && !mEffect->IsFinished(); }

void GUILabel::ButtonDepress(int id)
{
    if (mPrevButton && mPrevButton->mId == id)
        PrevPage();
    else if (mNextButton && mNextButton->mId == id)
        NextPage();
}

void GUILabel::Draw(Graphics* g)
{
    if (!g)
        return;
    if (EffectRunning()) {
        // The effect may finish inside its draw and be replaced; hold it meanwhile.
        std::shared_ptr<LabelGraphEffect> effect = mEffect;
        effect->Draw(g);
        return;
    }
    const Color& back = GetColor(0);
    if (back.mAlpha != 0) {
        g->SetColor(back);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    PrepareDocument();
    if (mEffectPending && !mEffect)
        return;
    if (mDocument) {
        g->SetColor(GetColor(2));
        mDocument->Draw(g, IntPoint(-mScroll.mX, -mScroll.mY));
    }
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

void GUILabel::Update()
{
    if (EffectRunning()) {
        std::shared_ptr<LabelGraphEffect> effect = mEffect;
        effect->Update();
        return;
    }
    if (mEffectPending && !mEffect)
        return;
    ActionContext::Update();
    MarkDirty();
}

} // namespace Brio
