// Reading a food from its definition element.
#include "game/food/Food.h"

#include "framework/app/StringUtils.h"
#include "game/food/FoodSmoke.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <cctype>

namespace Brio {

namespace {

// Where a fault sits, for the log: element and line.
std::wstring Where(const TiXmlElement* element)
{
    return StringToWString(element->ValueStr()) + L" (line " + std::to_wstring(element->Row()) + L")";
}

constexpr float kMaxPrice = 1000000.0f;
constexpr float kMaxOffset = 10000.0f;

void ReadXY(const TiXmlElement* element, IntPoint& out)
{
    out = IntPoint();
    ReadXmlInt(element, L"x", out.mX);
    ReadXmlInt(element, L"y", out.mY);
}

} // namespace

bool Food::ReadXml(const TiXmlElement* element, ImageSource& images)
{
    mPrevLink.reset();
    mNextLink.reset();
    mHolder.reset();
    if (!element)
        return true;
    mType = StringToWString(element->ValueStr());
    mCooked = ReadXmlBool(element, L"cooked", mCooked);
    // Prices go into the day's money: a price past a million, or no number, would end
    // any day at once; an offset is on the screen or near it.
    ReadBoundedXmlNumber(element, "price", mPrice, 0.0f, kMaxPrice);
    ReadBoundedXmlNumber(element, "mouseXOffset", mMouseOffsetX, -kMaxOffset, kMaxOffset);
    ReadBoundedXmlNumber(element, "mouseYOffset", mMouseOffsetY, -kMaxOffset, kMaxOffset);
    mMode = ReadXmlBool(element, L"itDrink", false) ? MODE_DRINK : MODE_FOOD;
    if (!ReadImages(element, images))
        OutputDebugStrF(L"%s: no \"Images\" with a readable \"RawImage\"; the food has no picture\n",
            Where(element).c_str());
    ReadSmoke(element);
    ReadFoodTrayOffset(element);
    ReadExchangeGroup(element);
    ReadDoneAnimationPos(element);
    ReadPizzaShopType(element);
    ReadShopScreenDetails(element);
    return true;
}

bool Food::ReadImages(const TiXmlElement* element, ImageSource& images)
{
    ClearAnimations();
    const TiXmlElement* list = element ? element->FirstChildElement("Images") : nullptr;
    if (!list)
        return false;
    AnimationConfig working;
    if (!LoadAnimationConfig(list->FirstChildElement("RawImage"), working, images))
        return false;
    for (auto& record : mStateImages)
        record = working;
    struct Slot
    {
        const char* name;
        int state;
    };
    static const Slot kOthers[] = {{"CookedImage", STATE_COOKED}, {"DragImage", STATE_DRAG},
        {"CookedDragImage", STATE_COOKED_DRAG}, {"POvenImage", STATE_OVEN}, {"PreparingImage", STATE_PREPARING},
        {"IconImage", STATE_ICON}, {"PresentImage", STATE_PRESENT}, {"IconImageCooked", STATE_ICON_COOKED},
        {"BubblePictogram", STATE_PICTOGRAM}};
    for (const Slot& slot : kOthers) {
        const TiXmlElement* image = list->FirstChildElement(slot.name);
        const bool read = LoadAnimationConfig(image, working, images);
        if (!read && image)
            OutputDebugStrF(L"%s: image element without a known \"id\"; the raw image stands in\n",
                Where(image).c_str());
        if (read)
            mStateImages[static_cast<size_t>(slot.state)] = working;
        // The copies use the records as they stand at this point of the sequence.
        if (slot.state == STATE_COOKED_DRAG) {
            mHasCookedDragImage = read;
            if (!read)
                mStateImages[STATE_COOKED_DRAG] = mStateImages[STATE_DRAG];
        } else if (slot.state == STATE_ICON_COOKED && !read) {
            mStateImages[STATE_ICON_COOKED] = mStateImages[STATE_ICON];
        }
    }
    for (int state = 0; state < STATE_COUNT; ++state) {
        const AnimationConfig& record = mStateImages[static_cast<size_t>(state)];
        AddAnimationById(record.image, record.ox, record.oy, record.scale, state == STATE_PREPARING);
    }
    ShowStateAnimation(STATE_RAW);
    mHasTransformColor = ReadTransformColor(list->FirstChildElement("TransformColor"));
    return true;
}

bool Food::ReadTransformColor(const TiXmlElement* element)
{
    if (!element)
        return false;
    Color color(255, 255, 255, 255);
    ReadBoundedXmlNumber(element, "red", color.mRed, 0, 255);
    ReadBoundedXmlNumber(element, "green", color.mGreen, 0, 255);
    ReadBoundedXmlNumber(element, "blue", color.mBlue, 0, 255);
    ReadBoundedXmlNumber(element, "alpha", color.mAlpha, 0, 255);
    mTransformColor = color;
    return true;
}

bool Food::ReadDefOffset(const TiXmlElement* element)
{
    if (!element)
        return false;
    if (const TiXmlElement* offset = element->FirstChildElement("DefOffset")) {
        IntPoint point;
        ReadXY(offset, point);
        SetDefaultOffset(point);
    }
    return true;
}

bool Food::ReadSmoke(const TiXmlElement* element)
{
    if (!element)
        return true;
    for (const TiXmlElement* smoke = element->FirstChildElement("Smoke"); smoke;
         smoke = smoke->NextSiblingElement("Smoke")) {
        auto record = std::make_shared<FoodSmoke>();
        if (record->ReadXml(smoke))
            AddSmoke(record);
    }
    return true;
}

bool Food::ReadFoodTrayOffset(const TiXmlElement* element)
{
    const TiXmlElement* offset = element ? element->FirstChildElement("FoodTrayOffset") : nullptr;
    if (!offset)
        return false;
    ReadXY(offset, mFoodTrayOffset);
    return true;
}

bool Food::ReadExchangeGroup(const TiXmlElement* element)
{
    const TiXmlElement* group = element ? element->FirstChildElement("ExchangeGroup") : nullptr;
    if (!group)
        return false;
    mExchangeGroup.clear();
    ReadXmlWStringText(group, mExchangeGroup);
    return true;
}

bool Food::ReadDoneAnimationPos(const TiXmlElement* element)
{
    const TiXmlElement* pos = element ? element->FirstChildElement("DoneAnimationPos") : nullptr;
    if (!pos)
        return false;
    ReadXY(pos, mDoneAnimationPos);
    return true;
}

bool Food::ReadPizzaShopType(const TiXmlElement* element)
{
    const TiXmlElement* shop = element ? element->FirstChildElement("PizzaShopType") : nullptr;
    if (!shop)
        return false;
    mShopType.clear();
    ReadXmlWStringText(shop, mShopType);
    mReadyImage.clear();
    ReadXmlWString(shop, L"readyImage", mReadyImage);
    ReadXY(shop, mReadyPos);
    return true;
}

bool Food::ReadShopScreenDetails(const TiXmlElement* element)
{
    const TiXmlElement* details = element ? element->FirstChildElement("ShopScreenDetails") : nullptr;
    if (!details)
        return false;
    ReadBoundedXmlNumber(details, "unlockAfter", mUnlockAfter, -1, 1000);
    ReadBoundedXmlNumber(details, "shopPrice", mShopPrice, 0.0f, kMaxPrice);
    // Both texts belong to a valid description; a missing one reads as empty text.
    const TiXmlElement* name = details->FirstChildElement("ShopScreenName");
    const TiXmlElement* desc = details->FirstChildElement("ShopScreenDesc");
    mShopScreenName.clear();
    mShopScreenDesc.clear();
    if (name)
        ReadXmlWStringText(name, mShopScreenName);
    else
        OutputDebugStrF(L"%s: no \"ShopScreenName\"; empty text\n", Where(details).c_str());
    if (desc)
        ReadXmlWStringText(desc, mShopScreenDesc);
    else
        OutputDebugStrF(L"%s: no \"ShopScreenDesc\"; empty text\n", Where(details).c_str());
    return true;
}

} // namespace Brio
