#pragma once
// The studio's text field: the framework edit widget with a nine-slice background
// image, an outline only on request, and characters refused or allowed by list.
// Depends on framework/widgets.

#include "framework/widgets/EditWidget.h"

#include <string>

namespace Brio {

class Image;

class GUIEdit : public EditWidget
{
public:
    GUIEdit(int id, EditListener* listener);

    // The background image; its source rectangle stays as it was.
    void SetImage(const std::wstring& resourceId);
    // Refused when listed in the deny characters, or missing from a non-empty allow
    // list; compared as 16-bit units, so case matters.
    virtual bool IsCharAllowed(wchar_t ch) const;

    void KeyChar(wchar_t ch) override;
    void Draw(Graphics* g) override;

    Image* mBkgImage = nullptr; // not owned
    Rect mBkgRect;
    bool mDrawOutline = false;
    std::wstring mDenyChars;
    std::wstring mAllowChars;
};

} // namespace Brio
