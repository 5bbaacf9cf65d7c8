#include "framework/widgets/ListWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <numeric>
#include <type_traits>

namespace Brio {

namespace {

// Character by character as unsigned 16-bit values; a prefix comes first.
int CompareKeys(const std::wstring& a, const std::wstring& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<uint16_t>(a[i]);
        const auto cb = static_cast<uint16_t>(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : mId(id)
    , mFont(font)
    , mListener(listener)
    , mItemHeight(font ? font->GetHeight() : -1)
{
    mColors = { Color(255, 255, 255, 255), Color(255, 255, 255, 255), Color(0, 0, 0, 255), Color(0, 192, 0, 255),
        Color(0, 0, 128, 255), Color(255, 255, 255, 255) };
}

int ListWidget::LineHeight() const
{
    if (mItemHeight != -1)
        return mItemHeight;
    return mFont ? mFont->GetHeight() : 0;
}

ListWidget* ListWidget::Root()
{
    ListWidget* root = this;
    while (root->mParentList)
        root = root->mParentList;
    return root;
}

template <class F> void ListWidget::ForEachLinked(F&& f)
{
    for (ListWidget* list = Root(); list; list = list->mChildList)
        f(list);
}

std::wstring ListWidget::GetSortKey(int index)
{
    // A column shorter than the one being sorted has an empty key for its missing lines.
    std::wstring key = GetStringAt(index);
    if (static_cast<int>(key.size()) < mMaxNumericPlaces)
        key.insert(0, static_cast<size_t>(mMaxNumericPlaces) - key.size(), L'0');
    if (mChildList)
        key = mSortFromChild ? mChildList->GetSortKey(index) + key : key + mChildList->GetSortKey(index);
    return key;
}

void ListWidget::Sort(bool ascending)
{
    const size_t n = mLines.size();
    std::vector<std::wstring> keys;
    keys.reserve(n);
    for (size_t i = 0; i < n; ++i)
        keys.push_back(GetSortKey(static_cast<int>(i)));
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t { 0 });
    // Stable: equal keys keep their order, as neighbour swaps of strictly out-of-order
    // keys would leave them.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = CompareKeys(keys[a], keys[b]);
        return ascending ? c < 0 : c > 0;
    });
    ForEachLinked([&](ListWidget* list) {
        // Linked columns may differ in length: a longer one keeps its extra lines at the
        // end, a shorter one moves the lines it has.
        auto permute = [&](auto& items) {
            using Items = std::remove_reference_t<decltype(items)>;
            Items sorted;
            sorted.reserve(items.size());
            for (size_t from : order)
                if (from < items.size())
                    sorted.push_back(std::move(items[from]));
            for (size_t rest = n; rest < items.size(); ++rest)
                sorted.push_back(std::move(items[rest]));
            items = std::move(sorted);
        };
        permute(list->mLines);
        permute(list->mLineColors);
        list->MarkDirty();
    });
}

std::wstring ListWidget::GetStringAt(int index)
{
    if (index < 0 || index >= GetLineCount())
        return std::wstring();
    return mLines[static_cast<size_t>(index)];
}

int ListWidget::AddLine(const std::wstring& text, bool sorted)
{
    size_t index = mLines.size();
    if (sorted)
        for (size_t i = 0; i < mLines.size(); ++i)
            if (CompareKeys(mLines[i], text) > 0) {
                index = i;
                break;
            }
    const Color color = GetColor(2);
    ForEachLinked([&](ListWidget* list) {
        const size_t at = std::min(index, list->mLines.size());
        list->mLines.insert(list->mLines.begin() + static_cast<std::ptrdiff_t>(at), list == this ? text : L"-");
        list->mLineColors.insert(
            list->mLineColors.begin() + static_cast<std::ptrdiff_t>(std::min(at, list->mLineColors.size())), color);
        list->MarkDirty();
    });
    if (mScrollbar)
        mScrollbar->SetMaxValue(GetLineCount());
    return static_cast<int>(index);
}

void ListWidget::SetLine(int index, const std::wstring& text)
{
    if (index < 0 || index >= GetLineCount())
        return;
    mLines[static_cast<size_t>(index)] = text;
    MarkDirty();
}

int ListWidget::GetLineCount()
{
    return static_cast<int>(mLines.size());
}

int ListWidget::GetLineIdx(const std::wstring& text)
{
    auto it = std::find(mLines.begin(), mLines.end(), text);
    return it == mLines.end() ? -1 : static_cast<int>(it - mLines.begin());
}

void ListWidget::SetColorByText(const std::wstring& text, const Color& color)
{
    SetLineColor(GetLineIdx(text), color);
}

void ListWidget::SetLineColor(int index, const Color& color)
{
    if (index < 0 || index >= GetLineCount())
        return;
    ForEachLinked([&](ListWidget* list) {
        if (static_cast<size_t>(index) < list->mLineColors.size())
            list->mLineColors[static_cast<size_t>(index)] = color;
        list->MarkDirty();
    });
}

void ListWidget::RemoveLine(int index)
{
    // Out-of-range indexes are ignored, -1 (no line) among them.
    if (index >= 0 && index < GetLineCount()) {
        ForEachLinked([&](ListWidget* list) {
            const auto at = static_cast<size_t>(index);
            if (at < list->mLines.size())
                list->mLines.erase(list->mLines.begin() + static_cast<std::ptrdiff_t>(at));
            if (at < list->mLineColors.size())
                list->mLineColors.erase(list->mLineColors.begin() + static_cast<std::ptrdiff_t>(at));
            // Hover and selection past the removed line keep pointing at real lines.
            const int count = static_cast<int>(list->mLines.size());
            if (list->mHiliteIdx >= count)
                list->mHiliteIdx = -1;
            if (list->mSelectIdx >= count)
                list->mSelectIdx = -1;
            list->MarkDirty();
        });
    }
    if (mScrollbar)
        mScrollbar->SetMaxValue(GetLineCount());
}

void ListWidget::RemoveAll()
{
    ForEachLinked([](ListWidget* list) {
        list->mLines.clear();
        list->mLineColors.clear();
        list->mHiliteIdx = -1;
        list->mSelectIdx = -1;
        list->MarkDirty();
    });
    if (mScrollbar)
        mScrollbar->SetMaxValue(0);
}

int ListWidget::GetOptimalWidth()
{
    int widest = 0;
    if (mFont)
        for (const std::wstring& line : mLines)
            widest = std::max(widest, mFont->StringWidth(line));
    return widest + 16;
}

int ListWidget::GetOptimalHeight()
{
    return LineHeight() * GetLineCount() + 8;
}

void ListWidget::SetSelect(int index)
{
    ForEachLinked([&](ListWidget* list) {
        list->mSelectIdx = index;
        list->MarkDirty();
    });
}

void ListWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const int h = LineHeight();
    mPageSize = (h > 0 && h + 8 < mHeight) ? static_cast<double>((mHeight - 8) / h) : 1.0;
    if (mScrollbar)
        mScrollbar->SetPageSize(mPageSize);
}

void ListWidget::ScrollPosition(int id, double position)
{
    if (mChildList)
        mChildList->ScrollPosition(id, position);
    mPosition = position;
    MarkDirty();
}

void ListWidget::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mListener)
        mListener->ListClosed(mId);
}

void ListWidget::SetHilite(int index)
{
    ForEachLinked([&](ListWidget* list) {
        const int old = list->mHiliteIdx;
        if (old == index)
            return;
        list->mHiliteIdx = index;
        if (list->mListener)
            list->mListener->ListHiliteChanged(list->mId, old, index);
        list->MarkDirty();
    });
}

void ListWidget::SetCursor(int cursor)
{
    if (mWidgetManager && mWidgetManager->mHost)
        mWidgetManager->mHost->SetCursor(cursor);
}

void ListWidget::MouseMove(int /*x*/, int y)
{
    const int h = LineHeight();
    int line = h > 0 ? static_cast<int>(static_cast<double>(y - 4) / h + mPosition) : -1;
    if (line < 0 || line >= GetLineCount())
        line = -1;
    if (line == mHiliteIdx)
        return;
    SetHilite(line);
    SetCursor(line != -1 && mDoFingerWhenHilited ? 1 : 0);
}

void ListWidget::MouseLeave()
{
    Widget::MouseLeave();
    SetHilite(-1);
    SetCursor(0);
}

void ListWidget::MouseDown(int /*x*/, int /*y*/, int /*button*/, int clickCount)
{
    // Any button: the count is the press's own, 1 for a single right or middle press.
    if (mHiliteIdx >= 0 && mHiliteIdx < GetLineCount() && mListener)
        mListener->ListClicked(mId, mHiliteIdx, clickCount);
}

void ListWidget::OrderInManagerChanged()
{
    // The next column and the scroll bar are drawn over this one, wherever it moves.
    if (!mParent)
        return;
    if (mChildList)
        mParent->PutInFront(mChildList, this);
    if (mScrollbar)
        mParent->PutInFront(mScrollbar, this);
}

void ListWidget::MouseWheel(int delta)
{
    if (!mScrollbar || delta == 0)
        return;
    mScrollbar->SetValue(mScrollbar->mValue + (delta > 0 ? -5.0 : 5.0));
}

void ListWidget::Draw(Graphics* g)
{
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    const int h = LineHeight();
    if (mFont && h > 0 && !mLines.empty()) {
        Graphics text(*g);
        text.ClipRect(4, 4, mWidth - 8, mHeight - 8);
        text.SetFont(mFont);
        Graphics band(*g);
        band.ClipRect(0, 4, mWidth, mHeight - 8);
        const int offset = mItemHeight != -1 ? (mItemHeight - mFont->GetHeight()) / 2 : 0;
        const int first = std::max(static_cast<int>(mPosition), 0);
        const int last = std::min(first + static_cast<int>(mPageSize) + 1, GetLineCount() - 1);
        for (int i = first; i <= last; ++i) {
            const int y = static_cast<int>((i - mPosition) * h) + 4;
            if (i == mSelectIdx || (i == mHiliteIdx && mDrawSelectWhenHilited)) {
                band.SetColor(GetColor(4));
                band.FillRect(0, y, mWidth, h);
            }
            if (i == mHiliteIdx)
                text.SetColor(GetColor(3));
            else if (i == mSelectIdx)
                text.SetColor(GetColor(5));
            else
                text.SetColor(
                    static_cast<size_t>(i) < mLineColors.size() ? mLineColors[static_cast<size_t>(i)] : GetColor(2));
            const std::wstring& line = mLines[static_cast<size_t>(i)];
            int x = 4;
            if (mJustify == 1)
                x = (mWidth - mFont->StringWidth(line)) / 2;
            else if (mJustify != 0)
                x = mWidth - mFont->StringWidth(line) - 4;
            text.DrawString(line, x, y + offset + mFont->GetAscent());
        }
    }
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Brio
