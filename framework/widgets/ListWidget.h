#pragma once
// A list box of text lines in one font: a hover highlight, a selected line, a colour
// per line, optional sorted insertion and an optional scroll bar. Lists linked side by
// side (parent and child) act as the columns of one list: lines are added, removed,
// coloured, selected, sorted and scrolled in every column together.

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetListeners.h"

#include <string>
#include <vector>

namespace Brio {

class Font;
class ScrollbarWidget;

class ListWidget : public Widget, public ScrollListener
{
public:
    ListWidget(int id, Font* font, ListListener* listener);

    virtual std::wstring GetSortKey(int index);
    virtual void Sort(bool ascending);
    virtual std::wstring GetStringAt(int index);
    // Returns the new line's index. Sorted, the line goes before the first greater one.
    virtual int AddLine(const std::wstring& text, bool sorted);
    virtual void SetLine(int index, const std::wstring& text);
    virtual int GetLineCount();
    virtual int GetLineIdx(const std::wstring& text);
    virtual void SetColorByText(const std::wstring& text, const Color& color);
    virtual void SetLineColor(int index, const Color& color);
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    virtual void SetSelect(int index);

    void Resize(int x, int y, int width, int height) override;
    void OrderInManagerChanged() override;
    void ScrollPosition(int id, double position) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void MouseMove(int x, int y) override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseWheel(int delta) override;
    void Draw(Graphics* g) override;

    int mId;
    Font* mFont; // not owned
    ScrollbarWidget* mScrollbar = nullptr; // not owned
    int mJustify = 0; // 0 left, 1 centred, other right
    std::vector<std::wstring> mLines;
    std::vector<Color> mLineColors;
    double mPosition = 0.0;
    double mPageSize = 0.0;
    int mHiliteIdx = -1;
    int mSelectIdx = -1;
    ListListener* mListener; // not owned; may be null
    ListWidget* mParentList = nullptr;
    ListWidget* mChildList = nullptr;
    bool mSortFromChild = false;
    bool mDrawOutline = true;
    int mMaxNumericPlaces = 0;
    int mItemHeight; // -1: the font's height at each use
    bool mDrawSelectWhenHilited = false;
    bool mDoFingerWhenHilited = true;

private:
    int LineHeight() const;
    ListWidget* Root();
    template <class F> void ForEachLinked(F&& f);
    void SetHilite(int index);
    void SetCursor(int cursor);
};

} // namespace Brio
