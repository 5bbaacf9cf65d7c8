#pragma once
// What the slider, the check box, the scroll bar, the list and the edit field tell the object that listens to
// them. Every call carries the id the widget was built with, so one listener can
// serve many widgets.

#include <string>

namespace Brio {

class SliderListener
{
public:
    virtual ~SliderListener() = default;
    // value: 0.0 to 1.0.
    virtual void SliderVal(int /*id*/, double /*value*/) { }
};

class CheckboxListener
{
public:
    virtual ~CheckboxListener() = default;
    virtual void CheckboxChecked(int /*id*/, bool /*checked*/) { }
};

class ScrollListener
{
public:
    virtual ~ScrollListener() = default;
    // position: the first visible unit.
    virtual void ScrollPosition(int /*id*/, double /*position*/) { }
};

class ListListener
{
public:
    virtual ~ListListener() = default;
    virtual void ListClicked(int /*id*/, int /*index*/, int /*clickCount*/) { }
    virtual void ListClosed(int /*id*/) { }
    virtual void ListHiliteChanged(int /*id*/, int /*oldIndex*/, int /*newIndex*/) { }
};

class EditListener
{
public:
    virtual ~EditListener() = default;
    // Enter was pressed with this text.
    virtual void EditWidgetText(int /*id*/, const std::wstring& /*text*/) { }
    // Filters: false refuses the key, the character, or the text a key produced.
    virtual bool AllowKey(int /*id*/, int /*key*/) { return true; }
    virtual bool AllowChar(int /*id*/, wchar_t /*ch*/) { return true; }
    virtual bool AllowText(int /*id*/, const std::wstring& /*text*/) { return true; }
};

} // namespace Brio
