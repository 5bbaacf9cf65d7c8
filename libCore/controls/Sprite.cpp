#include "libCore/controls/Sprite.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/ValueHelpers.h"
#include "libCore/controls/ControlReaders.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {

std::vector<std::wstring> TwoPieces(const TiXmlElement* element)
{
    std::wstring text;
    std::vector<std::wstring> pieces;
    if (element && ReadXmlWStringText(element, text))
        SplitWStringTokens(pieces, text, L" ,");
    return pieces;
}

float ParseOr(const std::wstring& text, float fallback) { return ParseFloatWithDefault(text, fallback); }

} // namespace

void Sprite::SetImage(const std::wstring& resourceId)
{
    mImage = nullptr;
    if (gAppBase && gAppBase->mResourceManager)
        mImage = gAppBase->mResourceManager->GetImageRefW(resourceId).get();
}

int Sprite::CelWidth() const { return mImage ? mImage->GetWidth() / mImage->GetCelColumns() : 0; }
int Sprite::CelHeight() const { return mImage ? mImage->GetHeight() / mImage->GetCelRows() : 0; }

void Sprite::SetReferencePoint(const IntPoint& point)
{
    mReferencePoint = IntPoint(point.mX - (static_cast<int>(mOrigin.mX) - CelWidth() / 2),
        point.mY + (CelHeight() / 2 - static_cast<int>(mOrigin.mY)));
}

bool Sprite::Load(const TiXmlElement* element, Sprite& sprite)
{
    const TiXmlElement* imageElement = element ? element->FirstChildElement("Image") : nullptr;
    ImageStripDesc desc;
    if (!imageElement || !ReadXmlImageStrip(imageElement, desc))
        return false;
    sprite.SetImage(desc.mImageId);
    if (!sprite.mImage) {
        ReportControlProblem(imageElement, "no image \"" + WStringToString(desc.mImageId) + "\"");
        return false;
    }
    Color color(255, 255, 255, 255);
    if (const TiXmlElement* c = element->FirstChildElement("Color"); c && c->GetText())
        ReadXmlPackedColorText(c, color);
    sprite.mColor = color;
    auto scale = TwoPieces(element->FirstChildElement("Scale"));
    if (scale.size() >= 2)
        sprite.mScale = FloatPoint(ParseOr(scale[0], 1.0f), ParseOr(scale[1], 1.0f));
    std::wstring text;
    FlipPair flips(false, false);
    if (const TiXmlElement* f = element->FirstChildElement("Flip"); f && ReadXmlWStringText(f, text))
        ParseFlip(text, flips);
    sprite.SetFlips(flips);
    sprite.mLinear = ReadXmlBoolText(element->FirstChildElement("Liner"), true);
    const float halfW = sprite.CelWidth() / 2.0f, halfH = sprite.CelHeight() / 2.0f;
    sprite.mOrigin = FloatPoint();
    auto origin = TwoPieces(element->FirstChildElement("Origin"));
    if (origin.size() >= 2) {
        const std::wstring ox = WStringToUpper(origin[0]), oy = WStringToUpper(origin[1]);
        sprite.mOrigin.mX = ox == L"LEFT" ? halfW : ox == L"RIGHT" ? -halfW : ParseOr(origin[0], 0.0f);
        sprite.mOrigin.mY = oy == L"TOP" ? halfH : oy == L"BOTTOM" ? -halfH : ParseOr(origin[1], 0.0f);
    }
    IntPoint reference;
    auto ref = TwoPieces(element->FirstChildElement("ReferencePoint"));
    if (ref.size() >= 2) {
        const std::wstring rx = WStringToUpper(ref[0]), ry = WStringToUpper(ref[1]);
        reference.mX = rx == L"LEFT" ? 0 : rx == L"RIGHT" ? sprite.CelWidth() : rx == L"CENTER" ? sprite.CelWidth() / 2
                                                                                              : ParseIntWithDefault(ref[0], 0);
        reference.mY = ry == L"TOP" ? 0 : ry == L"BOTTOM" ? sprite.CelHeight() : ry == L"CENTER" ? sprite.CelHeight() / 2
                                                                                               : ParseIntWithDefault(ref[1], 0);
    }
    sprite.SetReferencePoint(reference);
    float rotation = 0.0f;
    ReadXmlFloatText(element->FirstChildElement("Rotation"), rotation);
    sprite.mRotation = rotation;
    if (const TiXmlElement* ani = element->FirstChildElement("Ani")) {
        auto animation = std::make_shared<SprAni>();
        ReadSpriteAnimation(ani, animation.get());
        sprite.mAnimation = animation;
    }
    return true;
}

void Sprite::Draw(Graphics* g, const FloatPoint& position, int timeMs, float rotation, const Color& color,
    const FloatPoint& scale, const FloatPoint& origin)
{
    if (!g || !mImage)
        return;
    const int columns = mImage->GetCelColumns(), cels = columns * mImage->GetCelRows();
    const int cel = mAnimation ? std::clamp(mAnimation->GetCel(timeMs), 0, cels - 1) : 0;
    const int w = CelWidth(), h = CelHeight();
    const Rect source((cel % columns) * w, (cel / columns) * h, w, h);
    FlipPair flips = mAnimation ? mAnimation->GetFlip(timeMs) : FlipPair(false, false);
    flips.first = flips.first != mFlipH;
    flips.second = flips.second != mFlipV;
    FloatPoint o = origin, s = scale;
    if (flips.first) {
        o.mX -= w;
        s.mX = -s.mX;
    }
    if (flips.second) {
        o.mY -= h;
        s.mY = -s.mY;
    }
    mTransform.Reset();
    mTransform.Translate(o.mX, o.mY);
    mTransform.RotateDeg(rotation);
    mTransform.Scale(s.mX, s.mY);
    Graphics copy(*g);
    copy.SetColor(color);
    copy.SetColorizeImages(true);
    copy.SetLinearBlend(mLinear);
    copy.DrawImageMatrix(mImage, mTransform.GetMatrix(), source, position.mX + mReferencePoint.mX * scale.mX,
        position.mY + mReferencePoint.mY * scale.mY);
}

} // namespace Brio
