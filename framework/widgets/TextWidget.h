#pragma once
// A scrolling, read-only log of text lines: each line word-wrapped to the widget's
// width, inline colour codes, a cap on the kept lines, a mouse selection drawn as a
// highlight, and a scroll bar that can stay at the bottom as lines arrive. The owner
// gives it a font and a scroll bar (with this widget as the bar's listener).
//
// Colour code: the character U+0100 followed by three characters whose code values
// are red, green and blue. Codes are never drawn, measured or copied; a code cut
// short by the end of its text is dropped.

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetListeners.h"

#include <string>
#include <vector>

namespace Brio {

class Font;
class ScrollbarWidget;

class TextWidget : public Widget, public ScrollListener
{
public:
    static constexpr wchar_t kColorCode = 0x0100;

    TextWidget() = default;
    ~TextWidget() override;

    virtual std::vector<std::wstring> GetLines();
    // Replaces the lines only; the next Resize wraps them again.
    virtual void SetLines(const std::vector<std::wstring>& lines);
    virtual void Clear();
    virtual void DrawColorString(Graphics* g, const std::wstring& text, int x, int y, bool useColors);
    // Draws the text, then characters hiliteStart to hiliteEnd again in white on blue.
    virtual void DrawColorStringHilited(Graphics* g, const std::wstring& text, int x, int y, int hiliteStart,
        int hiliteEnd);
    // The caret position (an index into the text) nearest to x.
    virtual int GetCharIndex(const std::wstring& text, int x);
    virtual int GetStringWidth(const std::wstring& text);
    // The colour of the text's last colour code; black without one.
    virtual Color GetLastColor(const std::wstring& text);
    virtual void AddWrappedLines(int lineIndex, const std::wstring& text);
    virtual void AddLine(const std::wstring& text);
    virtual bool SelectionReversed();
    // The highlighted characters of a wrapped line, earlier selection end first.
    virtual void GetHighlightRange(int wrappedLine, int range[2]);
    // (character, wrapped line) under a point of the text area; unchanged without lines.
    virtual void GetTextIndexAt(int x, int y, IntPoint* position);
    // The highlighted text, lines joined with "\r\n", without colour codes.
    virtual std::wstring GetSelectedText();

    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    // Keys do nothing here, so Tab does not move the focus away.
    void KeyDown(int /*key*/) override { }
    void MouseDownClicks(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void ScrollPosition(int id, double position) override;

    Font* mFont = nullptr; // not owned
    ScrollbarWidget* mScrollbar = nullptr; // not owned
    std::vector<std::wstring> mLines;
    std::vector<std::wstring> mPhysicalLines;
    std::vector<int> mLineMap; // the logical line of each wrapped line
    double mPosition = 0.0;
    double mPageSize = 0.0;
    bool mStickToBottom = true;
    IntPoint mSelectionStart; // (character, wrapped line)
    IntPoint mSelectionEnd;
    int mMaxLines = 2048;

private:
    int FontHeight() const;
    int WrapWidth() const;
};

} // namespace Brio
