#pragma once
// One decoration of the cake place's palette: an image at a position that picks its
// decoration when clicked, unless disabled. Depends on framework/graphics.

#include "framework/graphics/Point.h"

#include <deque>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Graphics;
class Image;

class CPButton
{
public:
    virtual ~CPButton() = default;

    // The tag names the decoration; attributes "x", "y", "imageID", "disabled",
    // "cursorShift" and "imageShift" ("dx dy"). False only for a null element.
    virtual bool Load(const TiXmlElement* element);
    virtual void CopyFrom(const CPButton& other) { *this = other; }
    virtual const std::wstring& GetName() const { return mName; }
    virtual Image* GetImage() const { return mImage; }
    // Both edges included; never for a disabled button or one without an image.
    virtual bool Contains(int x, int y) const;
    virtual void SetImage(Image* image) { mImage = image; }
    virtual void Draw(Graphics* g);
    // The image of the image id, when there is a resource manager to ask.
    virtual void LoadImage();
    virtual void SetDisabled(bool disabled) { mDisabled = disabled; }
    // Enabled exactly when the names hold this one, letter case aside.
    virtual void UpdateAvailability(const std::deque<std::wstring>& names);
    virtual const IntPoint& GetCursorShift() const { return mCursorShift; }
    virtual const IntPoint& GetImageShift() const { return mImageShift; }

    std::wstring mName;
    std::wstring mImageId;
    Image* mImage = nullptr; // not owned
    IntPoint mPos;
    bool mDisabled = false;
    IntPoint mCursorShift;
    IntPoint mImageShift;
};

} // namespace Brio
