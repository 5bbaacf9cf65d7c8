#pragma once
// The check mark: one marker image drawn centred at a point, scaled, in opaque white
// or in a translucent marker colour. The template is read from
// "Data/Resources/Check/Check.xml"; tasks copy it to show queued targets.

#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"

#include <memory>
#include <string>
#include <utility>

class TiXmlElement;

namespace Brio {

class Check : public ImageObject
{
public:
    static constexpr const char* kFile = "Data/Resources/Check/Check.xml";

    Check();
    Check(const Check& other);
    Check& operator=(const Check& other) { Assign(other); return *this; }
    ~Check() override = default;

    virtual void Assign(const Check& other);
    virtual void Show() { mVisible = true; }
    virtual void Hide() { mVisible = false; }
    virtual bool IsVisible() const { return mVisible; }
    // Reads kFile; false (and logged) when it or its elements are missing.
    virtual bool LoadXml();
    virtual std::pair<int, int>& GetPosition() { return mPosition; }
    // The mark's own point, not the sprite's place (ImageObject::SetPosition, which it
    // leaves as it is): the name hides the sprite's overloads on purpose.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    virtual void SetPosition(int x, int y) { mPosition = {x, y}; }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    virtual void SetPositionPt(const IntPoint& p) { mPosition = {p.mX, p.mY}; }
    virtual float GetScale() const { return mMarkScale; }
    virtual void SetScale(float scale) { mMarkScale = scale; }
    virtual void SetColorMode(int mode)
    {
        if (mode < 2)
            mColorMode = mode;
    }
    virtual int GetColorMode() const { return mColorMode; }
    virtual void ReloadImage(ImageSource& images = GetResourceImages());
    virtual std::weak_ptr<Image>& GetImage() { return mImage; }
    void Draw(Graphics* g) override;

    // The reading half of LoadXml, on a parsed document.
    bool ReadDocument(const TiXmlElement* root, const std::wstring& fileName);

    std::wstring mImageId;
    std::weak_ptr<Image> mImage;
    std::pair<int, int> mPosition{0, 0};
    float mMarkScale = 1.0f;
    bool mVisible = false;
    int mColorMode = 0;
    Color mMarkColor{0, 0, 0, 255};
};

// The centre of an object's drawn rectangle.
IntPoint GetObjectCenter(const ImageObject& object);

} // namespace Brio
