#include "libCore/controls/GUIList.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "libCore/scenes/Document.h"

#include <algorithm>

namespace Brio {

GUIList::GUIList(int id, Font* font, ListListener* listener)
    : ListWidget(id, font, listener)
    , mDocumentsFont(font)
{
}

GUIList::~GUIList()
{
    mDocuments.clear();
}

std::unique_ptr<Document> GUIList::MakeDocument(const std::wstring& text)
{
    auto document = std::make_unique<Document>(text);
    document->SetFont(mFont);
    document->SetRect(Rect(0, 0, -1, -1)); // no width or height limit
    return document;
}

int GUIList::AddLine(const std::wstring& text, bool sorted)
{
    SyncDocuments(0, -1);
    const int index = ListWidget::AddLine(text, sorted);
    if (index == -1)
        return index;
    const size_t at = std::min(static_cast<size_t>(index), mDocuments.size());
    mDocuments.insert(mDocuments.begin() + static_cast<std::ptrdiff_t>(at), MakeDocument(text));
    return index;
}

void GUIList::SetLine(int index, const std::wstring& text)
{
    ListWidget::SetLine(index, text);
    if (index >= 0 && static_cast<size_t>(index) < mDocuments.size() && index < GetLineCount())
        mDocuments[static_cast<size_t>(index)]->SetText(mLines[static_cast<size_t>(index)]);
}

void GUIList::RemoveLine(int index)
{
    const int before = GetLineCount();
    ListWidget::RemoveLine(index);
    if (GetLineCount() == before - 1 && index >= 0 && static_cast<size_t>(index) < mDocuments.size())
        mDocuments.erase(mDocuments.begin() + index);
}

void GUIList::RemoveAll()
{
    mDocuments.clear();
    ListWidget::RemoveAll();
}

void GUIList::Sort(bool ascending)
{
    ListWidget::Sort(ascending);
    // The base reorders lines only; documents of equal text are interchangeable, so
    // each line takes a document of its own text.
    std::vector<std::unique_ptr<Document>> sorted;
    sorted.reserve(mLines.size());
    for (const std::wstring& line : mLines) {
        auto it = std::find_if(mDocuments.begin(), mDocuments.end(),
            [&line](const std::unique_ptr<Document>& d) { return d && d->GetText() == line; });
        if (it != mDocuments.end())
            sorted.push_back(std::move(*it));
        else
            sorted.push_back(MakeDocument(line));
    }
    mDocuments = std::move(sorted);
}

void GUIList::SyncDocuments(int first, int last)
{
    if (mDocuments.size() != mLines.size() || mDocumentsFont != mFont) {
        mDocuments.clear();
        mDocumentsFont = mFont;
        for (const std::wstring& line : mLines)
            mDocuments.push_back(MakeDocument(line));
        return;
    }
    for (int i = std::max(first, 0); i <= last && static_cast<size_t>(i) < mLines.size(); ++i)
        if (mDocuments[static_cast<size_t>(i)]->GetText() != mLines[static_cast<size_t>(i)])
            mDocuments[static_cast<size_t>(i)]->SetText(mLines[static_cast<size_t>(i)]);
}

void GUIList::ScrollToEnd()
{
    if (mScrollbar) {
        mScrollbar->GoToBottom();
        return;
    }
    const int count = GetLineCount();
    const double end = count == 0 ? 0.0 : count - mPageSize;
    mPosition = std::clamp(end, 0.0, std::max(count - 1.0, 0.0));
    MarkDirty();
}

void GUIList::Draw(Graphics* g)
{
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    const int first = std::max(static_cast<int>(mPosition), 0);
    const int last = std::min(GetLineCount() - 1, first + 1 + static_cast<int>(mPageSize));
    SyncDocuments(first, last);
    const int fontHeight = mFont ? mFont->GetHeight() : 0;
    const int h = mItemHeight != -1 ? mItemHeight : fontHeight;
    // Without a font there is nothing to lay the lines out with.
    if (mFont && h > 0) {
        Graphics text(*g);
        text.ClipRect(4, 4, mWidth - 8, mHeight - 8);
        text.SetFont(mFont);
        Graphics band(*g);
        band.ClipRect(0, 4, mWidth, mHeight - 8);
        const int offset = mItemHeight != -1 ? (mItemHeight - fontHeight) / 2 : 0;
        for (int i = first; i <= last; ++i) {
            const int top = 4 + static_cast<int>((i - mPosition) * h);
            // Rows past the bottom of the text clip would draw nothing.
            if (top >= mHeight - 4)
                break;
            if (i == mSelectIdx || (i == mHiliteIdx && mDrawSelectWhenHilited)) {
                band.SetColor(GetColor(4));
                band.FillRect(0, top, mWidth, h);
            }
            const auto at = static_cast<size_t>(i);
            text.SetColor(at < mLineColors.size() ? mLineColors[at] : GetColor(2));
            mDocuments[at]->Draw(&text, IntPoint(4, top + mFont->GetAscent() + offset));
        }
    }
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Brio
