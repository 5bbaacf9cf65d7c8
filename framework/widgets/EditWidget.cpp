#include "framework/widgets/EditWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/window/Window.h"

#include <algorithm>

namespace Brio {

namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyControl = 17;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyDelete = 46;

constexpr wchar_t kCharCopy = 3; // Ctrl+C
constexpr wchar_t kCharPaste = 22; // Ctrl+V
constexpr wchar_t kCharCut = 24; // Ctrl+X
constexpr wchar_t kCharUndo = 26; // Ctrl+Z

} // namespace

EditWidget::EditWidget(int id, EditListener* listener)
    : mId(id)
    , mListener(listener)
{
    mColors = { Color(255, 255, 255, 255), Color(0, 0, 0, 255), Color(0, 0, 0, 255), Color(0, 0, 0, 255),
        Color(255, 255, 255, 255) };
    // A click into the field gives it the keyboard.
    mWantsFocus = true;
}

EditWidget::~EditWidget() = default;

Font* EditWidget::GetFont()
{
    if (!mFont)
        mFont = std::make_unique<SysFont>(SysFont::SystemFace(), 10);
    return mFont.get();
}

bool EditWidget::ShiftHeld() const
{
    return mWidgetManager && mWidgetManager->mKeyDown[kKeyShift];
}

bool EditWidget::CtrlHeld() const
{
    return mWidgetManager && mWidgetManager->mKeyDown[kKeyControl];
}

const std::wstring& EditWidget::ShownText()
{
    if (mPasswordChar == 0)
        return mString;
    if (mPasswordDisplayString.size() != mString.size())
        mPasswordDisplayString.assign(mString.size(), mPasswordChar);
    return mPasswordDisplayString;
}

int EditWidget::TextWidth(int from, int to)
{
    const std::wstring& shown = ShownText();
    from = std::clamp(from, 0, static_cast<int>(shown.size()));
    to = std::clamp(to, from, static_cast<int>(shown.size()));
    return GetFont()->StringWidth(shown.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

void EditWidget::SetFont(Font* font, Font* widthCheckFont)
{
    mFont = font ? font->Duplicate() : nullptr;
    mWidthCheckList.clear();
    if (widthCheckFont)
        mWidthCheckList.emplace_back(widthCheckFont->Duplicate(), -1);
    MarkDirty();
}

void EditWidget::SetText(const std::wstring& text, bool leftPosToZero)
{
    mString = text;
    mCursorPos = static_cast<int>(mString.size());
    mHiliteAnchor = 0;
    if (leftPosToZero)
        mLeftPos = 0;
    else
        FocusCursor(true);
    MarkDirty();
}

bool EditWidget::IsPartOfWord(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9')
        || (ch >= 0x0410 && ch <= 0x044F) || ch == L'_';
}

int EditWidget::GetCharAt(int x, int /*y*/)
{
    // A point left of the first shown character is the first shown position, so a
    // click in a scrolled field does not throw the caret to the start of the text.
    int position = mLeftPos;
    const int count = static_cast<int>(ShownText().size());
    for (int i = mLeftPos; i < count; ++i) {
        const int centre = (TextWidth(mLeftPos, i) + TextWidth(mLeftPos, i + 1)) / 2 + 5;
        if (x >= centre)
            position = i + 1;
    }
    return position;
}

void EditWidget::HiliteWord()
{
    const int count = static_cast<int>(mString.size());
    if (mCursorPos < mLeftPos || mCursorPos >= count)
        return;
    mHiliteAnchor = mCursorPos;
    while (mHiliteAnchor > 0 && IsPartOfWord(mString[static_cast<size_t>(mHiliteAnchor - 1)]))
        --mHiliteAnchor;
    while (mCursorPos < count - 1 && IsPartOfWord(mString[static_cast<size_t>(mCursorPos + 1)]))
        ++mCursorPos;
    if (mCursorPos < count)
        ++mCursorPos;
}

void EditWidget::FocusCursor(bool bigJump)
{
    const int step = bigJump ? 10 : 1;
    while (mCursorPos < mLeftPos) {
        mLeftPos = std::max(mLeftPos - step, 0);
        MarkDirty();
    }
    const int room = mWidth - 8;
    if (room <= 0)
        return;
    const int last = std::max(static_cast<int>(mString.size()) - 1, 0);
    while (mLeftPos < last && TextWidth(0, mCursorPos) - TextWidth(0, mLeftPos) >= room) {
        mLeftPos = std::min(mLeftPos + step, last);
        MarkDirty();
    }
}

void EditWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    FocusCursor(false);
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    if (platform::IsTabletPC()) {
        platform::CreateSystemCaret(0, 0);
        platform::ShowSystemCaret();
        MoveSystemCaret();
    }
    mShowingCursor = true;
    mBlinkAcc = 0;
    MarkDirty();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    if (platform::IsTabletPC()) {
        platform::HideSystemCaret();
        platform::DestroySystemCaret();
    }
    mShowingCursor = false;
    MarkDirty();
}

void EditWidget::KeyDown(int key)
{
    // Letter keys arrive as characters (Ctrl with C, X, V and Z as control
    // characters); only the other keys are handled here.
    if ((key < 'A' || key > 'Y') && (!mListener || mListener->AllowKey(mId, key)))
        ProcessKey(key, 0);
    // Tab moves the focus even when the listener refused the key.
    if (key == kKeyTab && mWidgetManager) {
        Widget* next = ShiftHeld() ? mTabPrev : mTabNext;
        if (next)
            mWidgetManager->SetFocus(next);
    }
}

void EditWidget::KeyChar(wchar_t ch)
{
    ProcessKey(0, ch);
}

void EditWidget::RemoveSelection()
{
    const int from = std::min(mHiliteAnchor, mCursorPos);
    const int to = std::max(mHiliteAnchor, mCursorPos);
    mString.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    mCursorPos = from;
    mHiliteAnchor = -1;
}

void EditWidget::ApplyLimits()
{
    if (mMaxChars >= 0 && static_cast<int>(mString.size()) > mMaxChars)
        mString.resize(static_cast<size_t>(mMaxChars));
    if (!mWidthCheckList.empty()) {
        for (auto& [font, maxWidth] : mWidthCheckList) {
            const int limit = maxWidth != -1 ? maxWidth : mMaxPixels;
            if (limit == -1)
                continue;
            while (!mString.empty() && font->StringWidth(mString) > limit)
                mString.pop_back();
        }
    } else if (mMaxPixels >= 1) {
        while (!mString.empty() && GetFont()->StringWidth(mString) > mMaxPixels)
            mString.pop_back();
    }
    const size_t firstKept = mString.find_first_not_of(L' ');
    mString.erase(0, firstKept == std::wstring::npos ? mString.size() : firstKept);
}

void EditWidget::ProcessKey(int key, wchar_t ch)
{
    if (key == kKeyShift || key == kKeyControl)
        return;
    const bool shift = ShiftHeld();
    const bool ctrl = CtrlHeld();
    if (shift && mHiliteAnchor == -1)
        mHiliteAnchor = mCursorPos;
    const std::wstring oldString = mString;
    const int oldCursor = mCursorPos;
    const int oldAnchor = mHiliteAnchor;
    bool changed = false;
    bool dropAnchor = !shift;
    const int count = static_cast<int>(mString.size());

    if (ch == kCharCopy || ch == kCharCut) {
        if (HasSelection()) {
            const int from = std::min(mHiliteAnchor, mCursorPos);
            const int to = std::max(mHiliteAnchor, mCursorPos);
            const std::wstring& shown = ShownText();
            if (mWidgetManager)
                mWidgetManager->CopyTextToClipboard(
                    shown.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
            if (ch == kCharCut) {
                RemoveSelection();
                changed = true;
            } else {
                dropAnchor = false; // a copied selection stays selected
            }
        }
    } else if (ch == kCharPaste) {
        std::wstring pasted = mWidgetManager ? mWidgetManager->GetClipboardText() : std::wstring();
        pasted = pasted.substr(0, pasted.find_first_of(L"\r\n"));
        std::wstring taken;
        for (wchar_t c : pasted)
            if (GetFont()->CharWidth(c) != 0 && (!mListener || mListener->AllowChar(mId, c)))
                taken += c;
        if (!taken.empty()) {
            if (HasSelection())
                RemoveSelection();
            mCursorPos = std::clamp(mCursorPos, 0, static_cast<int>(mString.size()));
            mString.insert(static_cast<size_t>(mCursorPos), taken);
            mCursorPos += static_cast<int>(taken.size());
            changed = true;
        }
    } else if (ch == kCharUndo) {
        std::swap(mString, mUndoString);
        std::swap(mCursorPos, mUndoCursor);
        std::swap(mHiliteAnchor, mUndoHiliteAnchor);
        mLastModifyIdx = -1;
        dropAnchor = false;
    } else if (key == kKeyLeft) {
        if (ctrl) {
            while (mCursorPos > 0 && !IsPartOfWord(mString[static_cast<size_t>(mCursorPos - 1)]))
                --mCursorPos;
            while (mCursorPos > 0 && IsPartOfWord(mString[static_cast<size_t>(mCursorPos - 1)]))
                --mCursorPos;
        } else if (HasSelection() && !shift) {
            mCursorPos = std::min(mCursorPos, mHiliteAnchor);
        } else {
            --mCursorPos;
        }
    } else if (key == kKeyRight) {
        if (ctrl) {
            while (mCursorPos < count - 1 && IsPartOfWord(mString[static_cast<size_t>(mCursorPos + 1)]))
                ++mCursorPos;
            while (mCursorPos < count - 1 && !IsPartOfWord(mString[static_cast<size_t>(mCursorPos + 1)]))
                ++mCursorPos;
        }
        if (HasSelection() && !shift)
            mCursorPos = std::max(mCursorPos, mHiliteAnchor);
        else
            ++mCursorPos;
    } else if (key == kKeyBackspace) {
        if (count > 0) {
            if (HasSelection()) {
                RemoveSelection();
                changed = true;
            } else {
                if (mCursorPos > 0 && mCursorPos <= count)
                    mString.erase(static_cast<size_t>(mCursorPos - 1), 1);
                mCursorPos = std::max(mCursorPos - 1, 0);
                mHiliteAnchor = -1;
                changed = mCursorPos != mLastModifyIdx;
                mLastModifyIdx = mCursorPos - 1;
            }
        }
    } else if (key == kKeyDelete) {
        if (count > 0) {
            if (HasSelection()) {
                RemoveSelection();
                changed = true;
            } else {
                if (mCursorPos >= 0 && mCursorPos < count)
                    mString.erase(static_cast<size_t>(mCursorPos), 1);
                changed = mCursorPos != mLastModifyIdx;
                mLastModifyIdx = mCursorPos;
            }
        }
    } else if (key == kKeyHome) {
        mCursorPos = 0;
    } else if (key == kKeyEnd) {
        mCursorPos = count;
    } else if (key == kKeyEnter) {
        if (mListener)
            mListener->EditWidgetText(mId, mString);
    } else {
        const bool accepted = ch >= 32 && ch <= 255 && GetFont()->StringWidth(std::wstring(1, ch)) >= 1
            && (!mListener || mListener->AllowChar(mId, ch));
        if (accepted) {
            if (HasSelection()) {
                RemoveSelection();
                changed = true;
                // The rest of a word typed over a selection joins this undo step, so
                // one undo brings the replaced text back.
                mLastModifyIdx = mCursorPos;
            } else {
                changed = mCursorPos != mLastModifyIdx + 1;
                mLastModifyIdx = mCursorPos;
            }
            mCursorPos = std::clamp(mCursorPos, 0, static_cast<int>(mString.size()));
            mString.insert(static_cast<size_t>(mCursorPos), 1, ch);
            ++mCursorPos;
            mHiliteAnchor = -1;
            FocusCursor(false);
        } else {
            dropAnchor = false;
        }
    }

    ApplyLimits();
    mCursorPos = std::clamp(mCursorPos, 0, static_cast<int>(mString.size()));
    if (mCursorPos != oldCursor) {
        mBlinkAcc = 0;
        mShowingCursor = true;
    }
    FocusCursor(true);
    if (dropAnchor || mHiliteAnchor == mCursorPos)
        mHiliteAnchor = -1;
    if (mHiliteAnchor > static_cast<int>(mString.size()))
        mHiliteAnchor = static_cast<int>(mString.size());
    if (mListener && !mListener->AllowText(mId, mString)) {
        mString = oldString;
        mCursorPos = oldCursor;
        mHiliteAnchor = oldAnchor;
    } else if (changed) {
        mUndoString = oldString;
        mUndoCursor = oldCursor;
        mUndoHiliteAnchor = oldAnchor;
    }
    MarkDirty();
}

void EditWidget::MouseDown(int x, int y, int /*button*/, int clickCount)
{
    mHiliteAnchor = -1;
    mCursorPos = GetCharAt(x, y);
    if (clickCount > 1) {
        mHadDoubleClick = true;
        HiliteWord();
    }
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseDrag(int x, int y)
{
    if (mHiliteAnchor == -1)
        mHiliteAnchor = mCursorPos;
    mCursorPos = GetCharAt(x, y);
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseUp(int x, int y, int /*button*/, int /*clickCount*/)
{
    if (mHiliteAnchor == mCursorPos)
        mHiliteAnchor = -1;
    if (mHadDoubleClick) {
        mHiliteAnchor = -1;
        mCursorPos = GetCharAt(x, y);
        mHadDoubleClick = false;
        HiliteWord();
    }
    MarkDirty();
}

void EditWidget::MarkDirty()
{
    // A see-through background needs what lies under the field painted again too.
    if (!mParent)
        mDirty = true;
    else if (GetColor(0).mAlpha == 255)
        mParent->MarkChildDirty(this);
    else
        mParent->MarkChildDirtyFull(this);
}

void EditWidget::SetCursor(int cursor)
{
    if (mWidgetManager && mWidgetManager->mHost)
        mWidgetManager->mHost->SetCursor(cursor);
}

void EditWidget::MouseEnter()
{
    SetCursor(3);
}

void EditWidget::MouseLeave()
{
    SetCursor(0);
}

void EditWidget::MoveSystemCaret()
{
    // A pen tablet's handwriting panel follows the system caret to the focused field.
    if (!mWidgetManager)
        return;
    const IntPoint at = GetAbsPos();
    platform::SetSystemCaretPos(std::clamp(at.mX, 10, std::max(mWidgetManager->mWidth - 10, 10)),
        std::clamp(at.mY, 10, std::max(mWidgetManager->mHeight - 10, 10)));
}

void EditWidget::Update()
{
    Widget::Update();
    if (!mHasFocus)
        return;
    if (platform::IsTabletPC())
        MoveSystemCaret();
    if (++mBlinkAcc > mBlinkDelay) {
        MarkDirty();
        mBlinkAcc = 0;
        mShowingCursor = !mShowingCursor;
    }
}

void EditWidget::Draw(Graphics* g)
{
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    DrawTextAndCaret(g);
    g->SetColor(GetColor(1));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

void EditWidget::DrawTextAndCaret(Graphics* g)
{
    Font* font = GetFont();
    const std::wstring& shown = ShownText();
    const std::wstring visible = shown.substr(std::min(static_cast<size_t>(std::max(mLeftPos, 0)), shown.size()));
    const int top = (mHeight - font->GetHeight()) / 2;
    const int baseline = top + font->GetAscent();

    std::unique_ptr<Graphics> text = g->Create();
    text->SetFont(font);
    text->ClipRect(4, 0, mWidth - 8, mHeight);
    text->SetColor(GetColor(2));
    text->DrawString(visible, 4, baseline);

    int c = TextWidth(0, mCursorPos) - TextWidth(0, mLeftPos);
    int s = HasSelection() ? TextWidth(0, mHiliteAnchor) - TextWidth(0, mLeftPos) : c + 2;
    if (!mShowingCursor)
        c += 2;
    const int room = std::max(mWidth - 8, 0);
    c = std::clamp(c, 0, room);
    s = std::clamp(s, 0, room);
    std::unique_ptr<Graphics> band = g->Create();
    band->SetFont(font);
    band->ClipRect(std::min(c, s) + 4, top, std::abs(s - c), font->GetHeight());
    if (mHasFocus || mDrawSelOverride) {
        band->SetColor(GetColor(3));
        band->FillRect(std::min(c, s) + 4, top, std::abs(s - c), font->GetHeight());
        band->SetColor(GetColor(4));
    } else {
        band->SetColor(GetColor(2));
    }
    band->DrawString(visible, 4, baseline);
}

} // namespace Brio
