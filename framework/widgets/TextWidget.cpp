#include "framework/widgets/TextWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollbarWidget.h"

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {

int Channel(wchar_t value) { return std::clamp(static_cast<int>(value), 0, 255); }

// Calls run(text) for each stretch of drawable characters and color(colour) for each
// complete colour code, in order. A code without its three values ends the text.
template <class Run, class Code> void ForEachPiece(const std::wstring& text, Run&& run, Code&& color)
{
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != TextWidget::kColorCode) {
            ++i;
            continue;
        }
        if (i > start)
            run(text.substr(start, i - start));
        if (i + 3 < text.size()) {
            color(Color(Channel(text[i + 1]), Channel(text[i + 2]), Channel(text[i + 3]), 255));
            i += 4;
        } else {
            i = text.size();
        }
        start = i;
    }
    if (start < text.size())
        run(text.substr(start));
}

std::wstring WithoutCodes(const std::wstring& text)
{
    std::wstring plain;
    ForEachPiece(text, [&](const std::wstring& run) { plain += run; }, [](const Color&) { });
    return plain;
}

std::wstring CodeFor(const Color& color)
{
    return std::wstring { TextWidget::kColorCode, static_cast<wchar_t>(color.mRed), static_cast<wchar_t>(color.mGreen),
        static_cast<wchar_t>(color.mBlue) };
}

} // namespace

TextWidget::~TextWidget() = default;

int TextWidget::FontHeight() const { return mFont ? mFont->GetHeight() : 0; }

int TextWidget::WrapWidth() const { return mWidth - 8; }

std::vector<std::wstring> TextWidget::GetLines() { return mLines; }

void TextWidget::SetLines(const std::vector<std::wstring>& lines) { mLines = lines; }

void TextWidget::Clear()
{
    mLines.clear();
    mPhysicalLines.clear();
    mLineMap.clear();
    mPosition = 0.0;
    // A selection of lines that are gone would point past the end.
    mSelectionStart = IntPoint(0, 0);
    mSelectionEnd = IntPoint(0, 0);
    if (mScrollbar)
        mScrollbar->SetMaxValue(0);
    MarkDirty();
}

int TextWidget::GetStringWidth(const std::wstring& text)
{
    if (!mFont)
        return 0;
    int width = 0;
    ForEachPiece(text, [&](const std::wstring& run) { width += mFont->StringWidth(run); }, [](const Color&) { });
    return width;
}

Color TextWidget::GetLastColor(const std::wstring& text)
{
    Color last(0, 0, 0, 255);
    ForEachPiece(text, [](const std::wstring&) { }, [&](const Color& color) { last = color; });
    return last;
}

int TextWidget::GetCharIndex(const std::wstring& text, int x)
{
    int index = 0;
    int before = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int after = GetStringWidth(text.substr(0, i + 1));
        if (x >= (before + after) / 2)
            index = static_cast<int>(i) + 1;
        before = after;
    }
    return index;
}

void TextWidget::DrawColorString(Graphics* g, const std::wstring& text, int x, int y, bool useColors)
{
    Font* font = g->GetFont();
    if (!font)
        return;
    if (useColors)
        g->SetColor(Color(0, 0, 0, 255));
    ForEachPiece(
        text,
        [&](const std::wstring& run) {
            g->DrawString(run, x, y);
            x += font->StringWidth(run);
        },
        [&](const Color& color) {
            if (useColors)
                g->SetColor(color);
        });
}

void TextWidget::DrawColorStringHilited(Graphics* g, const std::wstring& text, int x, int y, int hiliteStart,
    int hiliteEnd)
{
    DrawColorString(g, text, x, y, true);
    Font* font = mFont ? mFont : g->GetFont();
    if (hiliteStart >= hiliteEnd || !font)
        return;
    const int length = static_cast<int>(text.size());
    const int from = x + GetStringWidth(text.substr(0, static_cast<size_t>(std::clamp(hiliteStart, 0, length))));
    const int to = x + GetStringWidth(text.substr(0, static_cast<size_t>(std::clamp(hiliteEnd, 0, length))));
    Graphics band(*g);
    band.ClipRect(from, y - font->GetAscent(), to - from, font->GetHeight());
    band.SetColor(Color(0, 0, 128, 255));
    band.FillRect(from, y - font->GetAscent(), to - from, font->GetHeight());
    band.SetColor(Color(255, 255, 255, 255));
    DrawColorString(&band, text, x, y, false);
}

void TextWidget::AddWrappedLines(int lineIndex, const std::wstring& text)
{
    const int room = WrapWidth();
    auto store = [&](const std::wstring& line) {
        mPhysicalLines.push_back(line);
        mLineMap.push_back(lineIndex);
    };
    if (GetStringWidth(text) <= room) {
        store(text);
        return;
    }
    // Cut at spaces: the spaces before a word stay on the line it joins; a word that
    // starts a new line drops them, and carries the colour the previous line ended in.
    std::wstring current;
    size_t p = 0;
    while (p < text.size()) {
        size_t wordStart = text.find_first_not_of(L' ', p);
        if (wordStart == std::wstring::npos)
            wordStart = text.size();
        size_t wordEnd = text.find(L' ', wordStart);
        if (wordEnd == std::wstring::npos)
            wordEnd = text.size();
        std::wstring candidate = current + text.substr(p, wordEnd - p);
        if (GetStringWidth(candidate) <= room) {
            current = std::move(candidate);
        } else {
            store(current);
            current = CodeFor(GetLastColor(current)) + text.substr(wordStart, wordEnd - wordStart);
        }
        p = wordEnd;
    }
    if (!current.empty() || text.empty())
        store(current);
}

void TextWidget::AddLine(const std::wstring& text)
{
    // A blank line keeps its height.
    const std::wstring line = text.empty() ? std::wstring(L" ") : text;
    const bool atBottom = mScrollbar && mScrollbar->AtBottom();
    mLines.push_back(line);
    if (static_cast<long long>(mLines.size()) > mMaxLines) {
        // Dropped in batches, ten beyond the excess; the new line always stays.
        size_t excess = static_cast<size_t>(static_cast<long long>(mLines.size()) - mMaxLines + 10);
        excess = std::min(excess, mLines.size() - 1);
        mLines.erase(mLines.begin(), mLines.begin() + static_cast<std::ptrdiff_t>(excess));
        const auto firstKept = std::find_if(mLineMap.begin(), mLineMap.end(),
            [&](int logical) { return logical >= static_cast<int>(excess); });
        const auto dropped = firstKept - mLineMap.begin();
        mLineMap.erase(mLineMap.begin(), firstKept);
        mPhysicalLines.erase(mPhysicalLines.begin(), mPhysicalLines.begin() + dropped);
        for (int& logical : mLineMap)
            logical -= static_cast<int>(excess);
        // The view and the selection move by the wrapped lines that went, so they stay
        // on the same text.
        for (IntPoint* end : { &mSelectionStart, &mSelectionEnd }) {
            end->mY -= static_cast<int>(dropped);
            if (end->mY < 0)
                *end = IntPoint(0, 0);
        }
        if (mScrollbar)
            mScrollbar->SetValue(mScrollbar->mValue - static_cast<double>(dropped));
    }
    AddWrappedLines(static_cast<int>(mLines.size()) - 1, line);
    if (mScrollbar) {
        mScrollbar->SetMaxValue(static_cast<double>(mPhysicalLines.size()));
        if (atBottom)
            mScrollbar->GoToBottom();
    }
    MarkDirty();
}

bool TextWidget::SelectionReversed()
{
    return mSelectionEnd.mY < mSelectionStart.mY ||
        (mSelectionEnd.mY == mSelectionStart.mY && mSelectionEnd.mX < mSelectionStart.mX);
}

void TextWidget::GetHighlightRange(int wrappedLine, int range[2])
{
    const int length = wrappedLine >= 0 && wrappedLine < static_cast<int>(mPhysicalLines.size())
        ? static_cast<int>(mPhysicalLines[static_cast<size_t>(wrappedLine)].size())
        : 0;
    auto at = [&](const IntPoint& end) {
        if (end.mY < wrappedLine)
            return 0;
        if (end.mY > wrappedLine)
            return length;
        return std::clamp(end.mX, 0, length);
    };
    const bool reversed = SelectionReversed();
    range[0] = at(reversed ? mSelectionEnd : mSelectionStart);
    range[1] = at(reversed ? mSelectionStart : mSelectionEnd);
}

void TextWidget::GetTextIndexAt(int x, int y, IntPoint* position)
{
    if (y < 0) {
        *position = IntPoint(0, 0);
        return;
    }
    const int h = FontHeight();
    if (mPhysicalLines.empty() || h <= 0)
        return;
    const double top = mScrollbar ? mScrollbar->mValue : mPosition;
    const int line = static_cast<int>(static_cast<double>(y) / h + top);
    const int last = static_cast<int>(mPhysicalLines.size()) - 1;
    if (line <= last)
        *position = IntPoint(GetCharIndex(mPhysicalLines[static_cast<size_t>(line)], x), line);
    else
        *position = IntPoint(static_cast<int>(mPhysicalLines.back().size()), last);
}

std::wstring TextWidget::GetSelectedText()
{
    const bool reversed = SelectionReversed();
    const IntPoint& first = reversed ? mSelectionEnd : mSelectionStart;
    const IntPoint& last = reversed ? mSelectionStart : mSelectionEnd;
    std::wstring text;
    for (int line = std::max(first.mY, 0); line <= last.mY && line < static_cast<int>(mPhysicalLines.size()); ++line) {
        if (line > first.mY)
            text += L"\r\n";
        int range[2];
        GetHighlightRange(line, range);
        const std::wstring& shown = mPhysicalLines[static_cast<size_t>(line)];
        text += WithoutCodes(shown.substr(static_cast<size_t>(range[0]), static_cast<size_t>(range[1] - range[0])));
    }
    return text;
}

void TextWidget::Draw(Graphics* g)
{
    g->SetColor(Color(255, 255, 255, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    if (!mFont || mPhysicalLines.empty())
        return;
    Graphics text(*g);
    text.ClipRect(4, 4, mWidth - 8, mHeight - 8);
    text.SetColor(Color(0, 0, 0, 255));
    text.SetFont(mFont);
    const int first = std::max(static_cast<int>(mPosition), 0);
    const int last = std::min(first + static_cast<int>(mPageSize) + 1, static_cast<int>(mPhysicalLines.size()) - 1);
    for (int i = first; i <= last; ++i) {
        int range[2];
        GetHighlightRange(i, range);
        DrawColorStringHilited(&text, mPhysicalLines[static_cast<size_t>(i)], 4,
            mFont->GetAscent() + mFont->GetHeight() * (i - first) + 4, range[0], range[1]);
    }
}

void TextWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const int h = FontHeight();
    const double pageSize = h > 0 && h + 16 < mHeight ? static_cast<double>(mHeight - 8) / h : 1.0;
    // The logical line at the top stays at the top through the new wrapping.
    int topLine = 0;
    if (!mLineMap.empty()) {
        const double value = mScrollbar ? mScrollbar->mValue : mPosition;
        const long wrapped = std::lrint(std::max(value, 0.0)); // halves to even
        topLine = mLineMap[static_cast<size_t>(std::min<long>(wrapped, static_cast<long>(mLineMap.size()) - 1))];
    }
    mLineMap.clear();
    mPhysicalLines.clear();
    size_t top = 0;
    bool topFound = false;
    for (size_t i = 0; i < mLines.size(); ++i) {
        if (static_cast<int>(i) == topLine) {
            top = mPhysicalLines.size();
            topFound = true;
        }
        AddWrappedLines(static_cast<int>(i), mLines[i]);
    }
    if (!topFound)
        top = mPhysicalLines.size();
    mPageSize = pageSize;
    if (!mScrollbar) {
        mPosition = static_cast<double>(top);
        MarkDirty();
        return;
    }
    const bool atBottom = mScrollbar->AtBottom();
    mScrollbar->SetMaxValue(static_cast<double>(mPhysicalLines.size()));
    mScrollbar->SetPageSize(std::trunc(pageSize));
    mScrollbar->SetValue(static_cast<double>(top));
    if (mStickToBottom && atBottom)
        mScrollbar->GoToBottom();
    MarkDirty();
}

void TextWidget::MouseDownClicks(int x, int y, int clickCount)
{
    Widget::MouseDownClicks(x, y, clickCount);
    IntPoint at = mSelectionStart;
    GetTextIndexAt(x - 4, y - 4, &at);
    mSelectionStart = at;
    mSelectionEnd = at;
    MarkDirty();
}

void TextWidget::MouseDrag(int x, int y)
{
    GetTextIndexAt(x - 4, y - 4, &mSelectionEnd);
    MarkDirty();
}

void TextWidget::ScrollPosition(int /*id*/, double position)
{
    mPosition = position;
    MarkDirty();
}

} // namespace Brio
