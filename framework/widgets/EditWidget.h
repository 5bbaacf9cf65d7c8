#pragma once
// A single-line text entry: a blinking caret, a selection made with Shift, the mouse
// or a double-click, a one-step undo, limits by characters and by pixels, an optional
// password character, and filters its listener is asked for every key, character and
// resulting text. Enter hands the text to the listener.

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetListeners.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brio {

class Font;

class EditWidget : public Widget
{
public:
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    virtual void ProcessKey(int key, wchar_t ch);
    virtual void HiliteWord();
    // Keeps copies of the fonts; the caller keeps its own.
    virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
    // Replaces the text, selecting all of it with the caret at its end; the filters
    // are not asked.
    virtual void SetText(const std::wstring& text, bool leftPosToZero = true);
    virtual bool IsPartOfWord(wchar_t ch);
    virtual int GetCharAt(int x, int y);
    virtual void FocusCursor(bool bigJump);

    void MarkDirty() override;
    void Resize(int x, int y, int width, int height) override;
    bool WantsFocus() override { return true; }
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(wchar_t ch) override;
    void KeyDown(int key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void Update() override;
    void Draw(Graphics* g) override;

    // The font used to measure and draw, made on first use when none was given.
    Font* GetFont();
    bool HasSelection() const { return mHiliteAnchor != -1 && mHiliteAnchor != mCursorPos; }

    int mId;
    std::wstring mString;
    std::wstring mPasswordDisplayString;
    std::unique_ptr<Font> mFont;
    std::vector<std::pair<std::unique_ptr<Font>, int>> mWidthCheckList;
    EditListener* mListener; // not owned
    bool mShowingCursor = false;
    bool mDrawSelOverride = false;
    bool mHadDoubleClick = false;
    int mCursorPos = 0;
    int mHiliteAnchor = -1;
    int mBlinkAcc = 0;
    int mBlinkDelay = 40;
    int mLeftPos = 0;
    int mMaxChars = -1;
    int mMaxPixels = -1;
    wchar_t mPasswordChar = 0;
    std::wstring mUndoString;
    int mUndoCursor = 0;
    int mUndoHiliteAnchor = 0;
    int mLastModifyIdx = 0;

protected:
    // The text as drawn: the password character in place of each letter.
    const std::wstring& ShownText();
    // The pixel width of characters from to to of the shown text, both clamped to it.
    int TextWidth(int from, int to);
    // The text from the left position, then the caret or the selection band over it;
    // what lies under and around them is the look's own.
    void DrawTextAndCaret(Graphics* g);

private:
    void RemoveSelection();
    void ApplyLimits();
    bool ShiftHeld() const;
    bool CtrlHeld() const;
    void SetCursor(int cursor);
    void MoveSystemCaret();
};

} // namespace Brio
