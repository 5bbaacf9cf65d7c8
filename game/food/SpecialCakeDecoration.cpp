// Special cake decorations.
#include "game/food/SpecialCakeDecoration.h"
#include "particles/ParticleTemplateSource.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/CSoundManager.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "particles/zelParticleSystem.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace Brio {

SpecialCakeDecoration::SpecialCakeDecoration() : mImages(&GetResourceImages()) {}

SpecialCakeDecoration::SpecialCakeDecoration(const SpecialCakeDecoration& other) : mImages(other.mImages)
{
    Assign(other);
}

SpecialCakeDecoration::~SpecialCakeDecoration() = default;

void SpecialCakeDecoration::Assign(const SpecialCakeDecoration& other)
{
    if (&other == this)
        return;
    mName = other.mName;
    mSegments = other.mSegments;
    mCompletionCallback = other.mCompletionCallback;
    mOwnerPoint = other.mOwnerPoint;
    mMaxRadius = other.mMaxRadius;
    mValueMap = other.mValueMap;
    mBackground = other.mBackground;
    mBackgroundPos = other.mBackgroundPos;
    mCursorName = other.mCursorName;
    mAutoFill = other.mAutoFill;
    mProduct = other.mProduct;
    mSublevels = other.mSublevels;
    mShapes = other.mShapes;
}

bool SpecialCakeDecoration::ReadXml(const TiXmlElement* element)
{
    mValueMap.clear();
    mSegments.clear();
    if (!element)
        return false;
    mName = StringToWString(element->ValueStr());
    ReadXmlFloat(element, L"maxRadius", mMaxRadius);
    // A radius is squared below: keep it where the square fits an int.
    if (!(std::fabs(mMaxRadius) <= 40000.0f)) {
        OutputDebugStrF(L"%s, line %d: \"maxRadius\" out of range; 20 used\n", mName.c_str(), element->Row());
        mMaxRadius = 20.0f;
    }
    if (const TiXmlElement* segments = element->FirstChildElement("Segments"))
        for (const TiXmlElement* s = segments->FirstChildElement(); s; s = s->NextSiblingElement()) {
            SpecialCakeSegment segment;
            segment.name = StringToWString(s->ValueStr());
            ReadBoundedXmlNumber(s, "x", segment.x, -1000000, 1000000);
            ReadBoundedXmlNumber(s, "y", segment.y, -1000000, 1000000);
            ReadXmlWString(s, L"imageID", segment.imageID);
            segment.multi = ReadXmlBool(s, L"multySegment", false);
            mSegments.push_back(segment);
        }
    if (const TiXmlElement* defaults = element->FirstChildElement("Defaults")) {
        mCursorName.clear();
        if (const TiXmlElement* cursor = defaults->FirstChildElement("Cursor"))
            ReadXmlWStringText(cursor, mCursorName);
        else
            OutputDebugStrF(L"%s, line %d: Defaults without \"Cursor\"; empty cursor name\n", mName.c_str(),
                defaults->Row());
        if (const TiXmlElement* autoFill = defaults->FirstChildElement("AutoFill"))
            mAutoFill = ReadXmlBoolText(autoFill, false);
    }
    ReadSublevels(element);
    ReadProduct(element);
    ReadShapes(element);
    return true;
}

bool SpecialCakeDecoration::ReadProduct(const TiXmlElement* element)
{
    const TiXmlElement* product = element ? element->FirstChildElement("Product") : nullptr;
    if (!product)
        return false;
    mProduct = ComponentPair();
    ReadXmlWString(product, L"type", mProduct.first);
    ReadXmlWString(product, L"name", mProduct.second);
    return true;
}

bool SpecialCakeDecoration::ReadSublevels(const TiXmlElement* element)
{
    const TiXmlElement* sublevels = element ? element->FirstChildElement("Sublevels") : nullptr;
    if (!sublevels)
        return false;
    std::wstring text;
    ReadXmlWStringText(sublevels, text);
    mSublevels = ParseIntegersW(text);
    return true;
}

bool SpecialCakeDecoration::ReadShapes(const TiXmlElement* element)
{
    mShapes.clear();
    const TiXmlElement* shapes = element ? element->FirstChildElement("Shapes") : nullptr;
    if (!shapes)
        return false;
    for (const TiXmlElement* s = shapes->FirstChildElement(); s; s = s->NextSiblingElement())
        mShapes.push_back(WStringToLower(StringToWString(s->ValueStr())));
    return true;
}

void SpecialCakeDecoration::UnpaintAll()
{
    for (auto& s : mSegments)
        s.painted = false;
}

void SpecialCakeDecoration::PaintAll()
{
    for (auto& s : mSegments)
        s.painted = true;
}

bool SpecialCakeDecoration::IsAllPainted() const
{
    return std::all_of(mSegments.begin(), mSegments.end(), [](const SpecialCakeSegment& s) { return s.painted; });
}

Image* SpecialCakeDecoration::GetImage(const std::wstring& id)
{
    // The resource manager keeps the image alive; segments hold plain pointers.
    if (id.empty())
        return nullptr;
    SharedImageRef image = mImages->GetImageResource(id);
    return image.get();
}

void SpecialCakeDecoration::LoadImages()
{
    for (auto& s : mSegments)
        s.image = GetImage(s.imageID);
    if (mAutoFill)
        PaintAll();
}

void SpecialCakeDecoration::Paint(int x, int y, const std::wstring& decoration, const IntPoint& offset,
    Image* cursorImage)
{
    if (!cursorImage)
        return;
    const int64_t radius = static_cast<int64_t>(mMaxRadius);
    bool painted = false;
    for (auto& s : mSegments) {
        const int64_t dx = static_cast<int64_t>(s.x) - x, dy = static_cast<int64_t>(s.y) - y;
        if (s.painted || dx * dx + dy * dy > radius * radius || !(s.multi || s.name == decoration))
            continue;
        s.painted = true;
        if (s.defaultPaintImage) {
            s.image = s.defaultPaintImage;
            s.paintOffsetX = s.defaultPaintOffsetX;
            s.paintOffsetY = s.defaultPaintOffsetY;
        } else {
            s.image = cursorImage;
            s.paintOffsetX = offset.mX;
            s.paintOffsetY = offset.mY;
        }
        painted = true;
        break;
    }
    if (!painted)
        return;
    if (!mSoundName.empty())
        if (CSoundManager* sound = CSoundManager::gSoundManager)
            sound->PlaySoundW(mSoundName, true, -1, -1);
    if (!mCompletionCallback || !IsAllPainted())
        return;
    mProduct.second = decoration;
    StartParticles();
    Callback callback = mCompletionCallback; // the owner may replace it inside
    callback(this);
}

void SpecialCakeDecoration::Draw(Graphics* g)
{
    if (!g)
        return;
    if (mBackground)
        g->DrawImageAt(mBackground, mBackgroundPos.mX, mBackgroundPos.mY);
    for (const auto& s : mSegments) {
        const int px = s.x + s.offsetX + s.paintOffsetX, py = s.y + s.offsetY + s.paintOffsetY;
        if (s.painted) {
            if (s.image)
                g->DrawImageAt(s.image, px, py);
        } else if (s.multi) {
            if (s.markerImage) {
                g->DrawImageAt(s.markerImage, px, py);
            } else {
                g->SetColor(Color(0, 0, 0, 255));
                g->FillRect(px - 5, py - 5, 10, 10);
            }
        } else if (s.image) {
            g->SetColorizeImages(true);
            g->DrawImageAt(s.image, px, py);
        }
        g->SetColor(Color(255, 255, 255, 255));
    }
    DrawParticles(g);
}

void SpecialCakeDecoration::SetValueMap(const std::map<std::wstring, int>& values)
{
    if (&values != &mValueMap)
        mValueMap = values;
}

void SpecialCakeDecoration::SetBackground(Image* image, const IntPoint& position)
{
    mBackground = image;
    mBackgroundPos = position;
}

void SpecialCakeDecoration::GetBackgroundSize(int* width, int* height) const
{
    if (!mBackground)
        return;
    if (width)
        *width = mBackground->GetWidth();
    if (height)
        *height = mBackground->GetHeight();
}

bool SpecialCakeDecoration::HasShape(const std::wstring& shape) const
{
    const std::wstring lower = WStringToLower(shape);
    for (const auto& s : mShapes)
        if (s == lower)
            return true;
    return false;
}

void SpecialCakeDecoration::StartParticles()
{
    if (!mBackground)
        return;
    std::unique_ptr<Zel::zelParticleSystem> system = CloneParticleTemplate(12);
    if (!system)
        return;
    mParticles = std::move(system);
    mParticles->FollowImageOutline(mBackground, mBackgroundPos.mX, mBackgroundPos.mY, 1.0f, 0, false);
    mParticles->Restart(0);
}

void SpecialCakeDecoration::UpdateParticles()
{
    if (!mParticles)
        return;
    mParticles->Step(0.01f);
    if (mParticles->GetAge() == -2.0f && mParticles->GetParticleCount() == 0)
        mParticles.reset();
}

void SpecialCakeDecoration::DrawParticles(Graphics* g)
{
    if (mParticles && g)
        mParticles->Render(g);
}

void SpecialCakeDecoration::SetAllImages(Image* image, const IntPoint& offset)
{
    for (auto& s : mSegments) {
        s.image = image;
        s.paintOffsetX = offset.mX;
        s.paintOffsetY = offset.mY;
    }
}

void SpecialCakeDecoration::SetAllDefaultPaintImages(Image* image, const IntPoint& offset)
{
    for (auto& s : mSegments) {
        s.defaultPaintImage = image;
        s.defaultPaintOffsetX = offset.mX;
        s.defaultPaintOffsetY = offset.mY;
    }
}

void SpecialCakeDecoration::SetAllMarkerImages(Image* image, const IntPoint& offset)
{
    for (auto& s : mSegments) {
        s.markerImage = image;
        s.paintOffsetX = offset.mX;
        s.paintOffsetY = offset.mY;
    }
}

} // namespace Brio
