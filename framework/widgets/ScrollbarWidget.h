#pragma once
// The drawn scroll bar of lists and consoles: two arrow buttons, a track and a thumb
// over a range of units. The value is the first visible unit, kept between 0 and
// maximum - page size; every change is reported to the scroll listener.

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetListeners.h"

#include <memory>

namespace Brio {

// The arrow button at either end of a scroll bar. Id 0 points up (or left), any
// other id down (or right). It tells its listener of the press and, while held
// over it, of every update.
class ScrollbuttonWidget : public ButtonWidget
{
public:
    ScrollbuttonWidget(int id, ButtonListener* listener, int type);

    void Draw(Graphics* g) override;

    bool PointsBack() const; // up or left
    bool IsHorizontalAxis() const { return mType == 3 || mType == 4 || mHorizontal; }

    bool mHorizontal = false;
    int mType; // 1 up, 2 down, 3 left, 4 right, 0 the axis of the horizontal flag
};

class ScrollbarWidget : public Widget, public ButtonListener
{
public:
    ScrollbarWidget(int id, ScrollListener* listener);
    ~ScrollbarWidget() override;

    virtual void SetInvisIfNoScroll(bool invisible);
    virtual void SetMaxValue(double value);
    virtual void SetPageSize(double size);
    virtual void SetValue(double value);
    virtual void SetHorizontal(bool horizontal);
    // Places the bar and its buttons, squares of the bar's thickness at its ends.
    virtual void ResizeScrollbar(int x, int y, int width, int height);
    virtual bool AtBottom();
    virtual void GoToBottom();
    virtual void DrawThumb(Graphics* g, int x, int y, int width, int height);
    virtual int GetTrackSize();
    virtual int GetThumbSize();
    virtual int GetThumbPosition();
    virtual void ClampValue();
    virtual void SetThumbPosition(int position);
    // -1 before the thumb, 1 after it, 0 on it.
    virtual int ThumbCompare(int x, int y);

    void ButtonPress(int id) override;
    void ButtonDownTick(int id) override;

    void SetDisabled(bool disabled) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void Update() override;
    void Draw(Graphics* g) override;

    std::unique_ptr<ScrollbuttonWidget> mUpButton;
    std::unique_ptr<ScrollbuttonWidget> mDownButton;
    bool mInvisIfNoScroll = false;
    int mId;
    double mValue = 0.0;
    double mMaxValue = 0.0;
    double mPageSize = 0.0;
    bool mHorizontal = false;
    bool mPressedOnThumb = false;
    int mMouseDownThumbPos = 0;
    int mMouseDownX = 0;
    int mMouseDownY = 0;
    int mUpdateMode = 0; // paging: 0 none, 1 before the thumb, 2 after it
    int mUpdateAcc = 0;
    int mButtonAcc = 0;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    ScrollListener* mScrollListener; // not owned

private:
    int Thickness() const;
    int Length() const;
};

} // namespace Brio
