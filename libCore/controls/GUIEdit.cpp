#include "libCore/controls/GUIEdit.h"

#include "framework/graphics/Graphics.h"
#include "libCore/controls/ControlReaders.h"

#include <algorithm>
#include <cstdint>

namespace Brio {

namespace {

bool Lists(const std::wstring& list, wchar_t ch)
{
    const auto unit = static_cast<uint16_t>(ch);
    return std::any_of(list.begin(), list.end(), [unit](wchar_t c) { return static_cast<uint16_t>(c) == unit; });
}

} // namespace

GUIEdit::GUIEdit(int id, EditListener* listener)
    : EditWidget(id, listener)
{
}

void GUIEdit::SetImage(const std::wstring& resourceId)
{
    mBkgImage = FindControlImage(resourceId);
    MarkDirty();
}

bool GUIEdit::IsCharAllowed(wchar_t ch) const
{
    if (Lists(mDenyChars, ch))
        return false;
    return mAllowChars.empty() || Lists(mAllowChars, ch);
}

void GUIEdit::KeyChar(wchar_t ch)
{
    if (IsCharAllowed(ch))
        EditWidget::KeyChar(ch);
}

// The edit widget's look with the background image and the optional outline; the
// text, caret and selection passes are the base's.
void GUIEdit::Draw(Graphics* g)
{
    if (mBkgImage && mBkgRect.mWidth != 0 && mBkgRect.mHeight != 0) {
        g->DrawImageBox(mBkgRect, Rect(0, 0, mWidth, mHeight), mBkgImage);
    } else {
        g->SetColor(GetColor(0));
        g->FillRect(0, 0, mWidth, mHeight);
    }

    DrawTextAndCaret(g);

    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Brio
