// Food prototypes.
#include "game/food/FoodPrototype.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

void FoodPrototype::Assign(const FoodPrototype& other)
{
    if (&other == this)
        return;
    mName = other.mName;
    mImageID = other.mImageID;
    mImage = other.mImage;
}

bool FoodPrototype::ReadXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    mName = StringToWString(element->ValueStr());
    mImageID.clear();
    return ReadXmlWString(element, L"imageID", mImageID);
}

void FoodPrototype::LoadImage(ImageSource& images) { mImage = images.GetImageResource(mImageID); }

void FoodPrototype::Draw(Graphics* g, int x, int y)
{
    std::shared_ptr<Image> image = mImage.lock();
    if (!g || !image)
        return;
    g->DrawImageAt(image.get(), x - image->GetWidth() / 2, y - image->GetHeight());
}

} // namespace Brio
