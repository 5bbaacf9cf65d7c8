#pragma once
// A light record of a food type (its name and one image) kept by the food catalogue
// for order pictograms.

#include "framework/graphics/Image.h"
#include "game/objects/ImageSource.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class Graphics;

class FoodPrototype
{
public:
    FoodPrototype() = default;
    FoodPrototype(const FoodPrototype& other) { Assign(other); }
    virtual ~FoodPrototype() = default;

    virtual void Assign(const FoodPrototype& other);
    // Name = the tag name; true when "imageID" was there.
    virtual bool ReadXml(const TiXmlElement* element);
    virtual const std::wstring& GetName() const { return mName; }
    virtual const std::wstring& GetImageID() const { return mImageID; }
    virtual void LoadImage(ImageSource& images = GetResourceImages());
    // The image stands with its bottom centre on (x, y).
    virtual void Draw(Graphics* g, int x, int y);

private:
    FoodPrototype& operator=(const FoodPrototype&) = delete;

    std::wstring mName;
    std::wstring mImageID;
    std::weak_ptr<Image> mImage;
};

} // namespace Brio
