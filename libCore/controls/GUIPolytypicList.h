#pragma once
// A list whose lines are whole rows of controls: each line is a control container
// built from a line template, kept in a widget manager of the list's own that it
// updates, feeds with input shifted by the scroll offset and draws into its area.
// It tracks a hovered and a selected line and, while its owner drags something over
// it, a drop-target line with a pointer image. Depends on libCore/controls.

#include "framework/widgets/WidgetListeners.h"
#include "libCore/controls/GUIBase.h"
#include "libCore/controls/ListSignal.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class ControlContainer;
class Image;
class ScrollbarWidget;
class WidgetManager;

class GUIPolytypicList : public GUIBase, public ScrollListener, public ListSignal
{
public:
    explicit GUIPolytypicList(int id);
    ~GUIPolytypicList() override;

    // The notify flag is not used by the list itself.
    virtual void SetHoverLine(int index, bool notify);
    virtual void SetSelectedLine(int index);

    // A new line from the line template, or null when there is no template of that
    // name or it does not load; the list is then unchanged.
    ControlContainer* AddLine();
    ControlContainer* GetLine(int index) const;
    int IndexOf(const ControlContainer* line) const;
    int GetLineCount() const { return static_cast<int>(mLines.size()); }
    void Clear();
    // The list-relative top of a line (fractions allowed), and the line under a
    // list-relative point (-1 for none).
    int LineY(double line) const;
    int LineAt(int x, int y) const;

    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    void KeyChar(wchar_t ch) override;
    void KeyDown(int key) override;
    void KeyUp(int key) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDownClicks(int x, int y, int clickCount) override;
    void MouseUpClicks(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void ScrollPosition(int id, double position) override;

    bool mDrawOutline = false;
    std::vector<std::unique_ptr<ControlContainer>> mLines;
    int mLineHeight = -1; // -1: the first line's height
    int mHoverLine = -1;
    int mSelectedLine = -1;
    double mPosition = 0.0;
    double mPageSize = 0.0;
    ScrollbarWidget* mScrollbar = nullptr; // not owned
    std::wstring mLineTemplate;
    std::unique_ptr<WidgetManager> mLineManager;
    bool mDragging = false;
    int mDragLine = -1;
    Image* mPointerImage = nullptr; // not owned
    IntPoint mPointerPos;
    // Where the line templates are looked up: an element holding one element per
    // control type (the list's is "POLYTYPICLIST") with its "Lines". Null takes the
    // shared base template document, which nothing loads.
    const TiXmlElement* mTemplateRoot = nullptr;

private:
    // The line height in use: the fixed one, else the first line's, 0 without lines.
    int CurrentLineHeight() const;
    const TiXmlElement* FindLineTemplate() const;
};

} // namespace Brio
