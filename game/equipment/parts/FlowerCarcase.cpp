#include "game/equipment/parts/FlowerCarcase.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqStatusbar.h"
#include "game/food/Product.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

int SequenceIndexAt(size_t count, float value, float duration)
{
    if (count == 0)
        return -1;
    return CelAtValue(static_cast<int>(count), value, duration);
}

void DrawCelIfValid(Graphics* g, const std::weak_ptr<Image>& image, int x, int y, int cel)
{
    SharedImageRef locked = image.lock();
    if (!g || !locked || cel < 0)
        return;
    // An image without rows, or a number past them, has nothing to show.
    if (locked->mNumRows <= 0 || cel >= locked->GetCelRows())
        return;
    g->DrawImageCel(locked.get(), x, y, cel);
}

FlowerCarcase::FlowerCarcase() { mFade.mCallback = [this] { Spoil(); }; }

FlowerCarcase::FlowerCarcase(const FlowerCarcase& other) : FlowerCarcase() { AssignFrom(other); }

void FlowerCarcase::AssignFrom(const FlowerCarcase& other)
{
    if (this == &other)
        return;
    mOffset = other.mOffset;
    mPosition = other.mPosition;
    mGrowImageId = other.mGrowImageId;
    mFadeImageId = other.mFadeImageId;
    mGrowImage = other.mGrowImage;
    mFadeImage = other.mFadeImage;
    mGrow = other.mGrow;
    mFade = other.mFade;
    mGrowSequence = other.mGrowSequence;
    mFadeSequence = other.mFadeSequence;
    mGrowOffset = other.mGrowOffset;
    mFadeOffset = other.mFadeOffset;
    mGrow.mCallback = nullptr;
    mFade.mCallback = [this] { Spoil(); };
}

void FlowerCarcase::Update()
{
    mGrow.Step();
    mFade.Step();
}

void FlowerCarcase::Start(int which)
{
    Timeline* timeline = which == Grow ? &mGrow : which == Fade ? &mFade : nullptr;
    if (!timeline)
        return;
    timeline->mValue = 0.0f;
    timeline->Start(Timeline::Up);
}

void FlowerCarcase::SetPosition(const IntPoint& point)
{
    mPosition = IntPoint(mOffset.mX + point.mX, mOffset.mY + point.mY);
}

void FlowerCarcase::Draw(Graphics* g)
{
    DrawGrow(g);
    DrawFade(g);
}

void FlowerCarcase::DrawGrow(Graphics* g) { DrawAnimation(g, mGrow, mGrowSequence, mGrowImage, mGrowOffset); }

void FlowerCarcase::DrawFade(Graphics* g) { DrawAnimation(g, mFade, mFadeSequence, mFadeImage, mFadeOffset); }

void FlowerCarcase::DrawAnimation(Graphics* g, const Timeline& timeline, const std::vector<int>& sequence,
    const std::weak_ptr<Image>& image, const IntPoint& offset)
{
    if (!timeline.IsRunning())
        return;
    const int index = SequenceIndexAt(sequence.size(), timeline.mValue, timeline.mDuration);
    if (index < 0)
        return;
    DrawCelIfValid(g, image, mPosition.mX + offset.mX, mPosition.mY + offset.mY, sequence[static_cast<size_t>(index)]);
}

void FlowerCarcase::ResolveImages()
{
    ImageSource& images = GetEquipmentImages();
    mGrowImage = mGrowImageId.empty() ? nullptr : images.GetImageResource(mGrowImageId);
    mFadeImage = mFadeImageId.empty() ? nullptr : images.GetImageResource(mFadeImageId);
}

bool FlowerCarcase::LoadAnimation(const TiXmlElement* element, Timeline& timeline, std::vector<int>& sequence,
    std::wstring& imageId, IntPoint& offset)
{
    if (!element)
        return false;
    float seconds = 1.0f;
    if (ReadCheckedDuration(element, "animationTime", seconds))
        timeline.SetDuration(seconds);
    std::wstring text;
    ReadXmlWString(element, L"sequence", text);
    sequence = ParseIntegersW(text);
    imageId.clear();
    ReadXmlWString(element, L"imageID", imageId);
    offset = IntPoint(0, 0);
    ReadXmlXY(element, offset);
    if (!imageId.empty() && !GetEquipmentImages().GetImageResource(imageId))
        NoteEquipmentIssue(element, L"unknown image \"" + imageId + L"\"; the animation draws nothing");
    return true;
}

bool FlowerCarcase::LoadFromXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    mOffset = IntPoint(0, 0);
    ReadXmlXY(element, mOffset);
    const bool fade = LoadAnimation(element->FirstChildElement("FadeAnimation"), mFade, mFadeSequence, mFadeImageId, mFadeOffset);
    const bool grow = LoadAnimation(element->FirstChildElement("GrowAnimation"), mGrow, mGrowSequence, mGrowImageId, mGrowOffset);
    if (!(fade && grow)) {
        NoteEquipmentIssue(element, L"a flower needs \"GrowAnimation\" and \"FadeAnimation\"");
        return false;
    }
    ResolveImages();
    return true;
}

void FlowerCarcase::Spoil()
{
    if (!mOwner)
        return;
    std::shared_ptr<Product> product = mOwner->TakeTrayProduct(0);
    if (!product)
        return;
    const int x = product->GetX() + product->GetImageWidth() / 2;
    const int y = product->GetY() + product->GetImageHeight() / 2;
    QueueEquipmentCommand(LooseMoneyCommand(product->GetPrice(), x, y));
}

} // namespace Brio
