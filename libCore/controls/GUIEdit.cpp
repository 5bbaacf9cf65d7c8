#include "libCore/controls/GUIEdit.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "libCore/controls/ControlReaders.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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

std::wstring GUIEdit::ShownString() const
{
    return mPasswordChar == 0 ? mString : std::wstring(mString.size(), mPasswordChar);
}

int GUIEdit::ShownWidth(const std::wstring& shown, int from, int to)
{
    const int size = static_cast<int>(shown.size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, from, size);
    return GetFont()->StringWidth(shown.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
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

    Font* font = GetFont();
    const std::wstring shown = ShownString();
    const std::wstring visible = shown.substr(std::min(static_cast<size_t>(std::max(mLeftPos, 0)), shown.size()));
    const int top = (mHeight - font->GetHeight()) / 2;
    const int baseline = top + font->GetAscent();

    Graphics text(*g);
    text.SetFont(font);
    text.ClipRect(4, 0, mWidth - 8, mHeight);
    text.SetColor(GetColor(2));
    text.DrawString(visible, 4, baseline);

    int c = ShownWidth(shown, 0, mCursorPos) - ShownWidth(shown, 0, mLeftPos);
    int s = HasSelection() ? ShownWidth(shown, 0, mHiliteAnchor) - ShownWidth(shown, 0, mLeftPos) : c + 2;
    if (!mShowingCursor)
        c += 2;
    const int room = std::max(mWidth - 8, 0);
    c = std::clamp(c, 0, room);
    s = std::clamp(s, 0, room);
    Graphics band(*g);
    band.SetFont(font);
    band.ClipRect(std::min(c, s) + 4, top, std::abs(s - c), font->GetHeight());
    if (mHasFocus || mDrawSelOverride) {
        band.SetColor(GetColor(3));
        band.FillRect(std::min(c, s) + 4, top, std::abs(s - c), font->GetHeight());
        band.SetColor(GetColor(4));
    } else {
        band.SetColor(GetColor(2));
    }
    band.DrawString(visible, 4, baseline);

    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Brio
