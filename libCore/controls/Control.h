#pragma once
// The record of one XML-built control: its name, type, id, widget (owned), the
// command and sound texts of its events, extra records a type makes for it, and the
// widget's offset from its container. Depends on framework/widgets.

#include "framework/graphics/Point.h"
#include "framework/widgets/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class WidgetManager;

using EventTextMap = std::map<std::wstring, std::wstring>;

class Control
{
public:
    Control() = default;
    // The widget's position becomes the offset.
    Control(const std::wstring& name, int typeCode, int id, Widget* widget);
    // Name, type and id, and a plain widget copying the other's widget; no maps or
    // child records.
    Control(const Control& other);
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    void AddToManager(WidgetManager* manager);
    void RemoveFromManager(WidgetManager* manager);
    void Reposition(int x, int y, int width, int height);
    void Offset(const IntPoint& delta);
    void SetVisible(bool visible);
    Widget* GetTopWidget();
    Widget* PutInFrontOf(Widget* reference);
    void SetOffset(const IntPoint& offset) { mOffset = offset; }

    std::wstring mName;
    int mTypeCode = 0;
    int mId = -1;
    std::wstring mHint;
    bool mCenterPending = false;
    EventTextMap mCmdMap;
    EventTextMap mSndMap;
    std::unique_ptr<Widget> mWidget;
    std::vector<std::unique_ptr<Control>> mChildren;
    std::wstring mAllowedChars;
    IntPoint mOffset;
};

} // namespace Brio
