// The check mark's file, image and drawing.
#include "game/objects/Check.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

namespace Brio {

Check::Check() : ImageObject(kDesignRect) {}

Check::Check(const Check& other) : ImageObject(kDesignRect) { Assign(other); }

void Check::Assign(const Check& other)
{
    if (this == &other)
        return;
    ImageObject::operator=(other);
    mImageId = other.mImageId;
    mImage = other.mImage;
    mPosition = other.mPosition;
    mMarkScale = other.mMarkScale;
    mVisible = other.mVisible;
    mColorMode = other.mColorMode;
    mMarkColor = other.mMarkColor;
}

bool Check::LoadXml()
{
    TiXmlDocument document;
    const std::wstring name = StringToWString(kFile);
    if (!LoadXmlDocument(name, document)) {
        OutputDebugStrF(L"%s: check mark file cannot be read\n", name.c_str());
        return false;
    }
    return ReadDocument(document.RootElement(), name);
}

bool Check::ReadDocument(const TiXmlElement* root, const std::wstring& fileName)
{
    const TiXmlElement* check = root && std::string(root->Value()) == "Check" ? root : nullptr;
    const TiXmlElement* image = check ? check->FirstChildElement("Image") : nullptr;
    if (!image) {
        OutputDebugStrF(L"%s: no element %s\n", fileName.c_str(), check ? L"Check/Image" : L"Check");
        return false;
    }
    std::wstring id;
    if (!ReadXmlWStringNarrow(image, "id", id) || id.empty()) {
        OutputDebugStrF(L"%s, line %d: Image has no \"id\"\n", fileName.c_str(), image->Row());
        return false;
    }
    mImageId = id;
    if (image->Attribute("scale"))
        ReadBoundedXmlNumber(image, "scale", mMarkScale, 0.0f, 100.0f, fileName);
    mMarkColor = Color(255, 255, 255, 150);
    if (const TiXmlElement* colour = check->FirstChildElement("AlphedColor"))
        ReadXmlColor(colour, mMarkColor, Color(255, 255, 255, 255));
    return true;
}

void Check::ReloadImage(ImageSource& images)
{
    SharedImageRef image = images.GetImageResource(mImageId);
    mImage = image;
    if (image)
        Show();
}

void Check::Draw(Graphics* g)
{
    if (!g || !mVisible)
        return;
    const bool colorize = g->GetColorizeImages();
    const Color color = g->GetColor();
    g->SetColorizeImages(true);
    if (mColorMode == 0)
        g->SetColor(Color::White);
    else if (mColorMode == 1)
        g->SetColor(mMarkColor);
    if (SharedImageRef image = mImage.lock()) {
        Transform2D t;
        t.Scale(mMarkScale, mMarkScale);
        g->DrawImageTransformWhole(image.get(), t, static_cast<float>(mPosition.first),
            static_cast<float>(mPosition.second));
    }
    g->SetColorizeImages(colorize);
    g->SetColor(color);
}

IntPoint GetObjectCenter(const ImageObject& object)
{
    return IntPoint(static_cast<int>(object.mDrawXF + object.mDrawWidthF * 0.5f),
        static_cast<int>(object.mDrawYF + object.mDrawHeightF * 0.5f));
}

} // namespace Brio
