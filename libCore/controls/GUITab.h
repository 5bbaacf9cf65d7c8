#pragma once
// A tab strip: its controls are the tab buttons; the selected tab is disabled and
// marked by a pointer image with a line image either side of it.

#include "libCore/controls/ControlContainer.h"

namespace Brio {

class Image;

class GUITab : public ControlContainer
{
public:
    explicit GUITab(int id) : ControlContainer(5), mId(id) {}

    void SelectTab(int widgetId);
    void SelectTabByName(const std::wstring& name);
    // The control named "Default", else the first one.
    void SelectDefaultTab();

    void Draw(Graphics* g) override;
    void ButtonDepress(int id) override;

    int mId;
    Image* mLineImage = nullptr;
    Rect mLineRect;
    Image* mPointerImage = nullptr;
    Rect mPointerRect;
    Rect mLeftLine;
    Rect mRightLine;
    Rect mPointerPlace;
};

} // namespace Brio
