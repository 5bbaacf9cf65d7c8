#include "game/equipment/parts/EqButton.h"

#include "framework/app/StringUtils.h"
#include "framework/resources/CSoundManager.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

namespace {
const wchar_t* const kExtraPictures[] = {L"ImageShopSelMask", L"ImageShopDS", L"ImageShopIcon", L"ImageWorkingIcon"};
} // namespace

bool EqButton::HitsPicture(int x, int y)
{
    return HitTest(x, y, 0, -1);
}

bool EqButton::HitTestIfOverAllowed(int x, int y)
{
    if (mSelected && HitsPicture(x, y)) {
        if (GetCurrentAnimation() != 1)
            SetAnimation(1);
        SetEquipmentCursor(1);
        if (!mHovered)
            if (CSoundManager* sound = CSoundManager::gSoundManager) {
                sound->StopSound("SOUND_MOUSOVER_INGAME", true);
                sound->PlaySoundNoPause("SOUND_MOUSOVER_INGAME", true, -1, -1);
            }
        mHovered = true;
    } else {
        if (GetCurrentAnimation() != 0)
            SetAnimation(0);
        mHovered = false;
    }
    return false;
}

void EqButton::SetOwner(Equipment* owner)
{
    if (!owner)
        return;
    mOwner = owner;
    SetPosition(owner->GetX() + mOffsetX, owner->GetY() + mOffsetY, true);
}

bool EqButton::MouseDown(int x, int y, int button)
{
    if (!mSelected || !HitsPicture(x, y))
        return false;
    SetEquipmentCursor(12);
    if (!mOwner)
        return true;
    if (button == 0)
        mOwner->SendHeroine(mLeftClickCommand, mFoodDefinition, *this);
    else if (button == 1)
        mOwner->SendHeroine(mRightClickCommand, mFoodDefinition, *this);
    return true;
}

EqButton& EqButton::AssignFrom(const EqButton& other)
{
    if (this == &other)
        return *this;
    ImageObject::operator=(other);
    mLeftClickCommand = other.mLeftClickCommand;
    mRightClickCommand = other.mRightClickCommand;
    mFoodDefinition = other.mFoodDefinition;
    mId = other.mId;
    mOffsetX = other.mOffsetX;
    mOffsetY = other.mOffsetY;
    mSelected = other.mSelected;
    mSell = other.mSell;
    mImages = other.mImages;
    return *this;
}

bool EqButton::LoadFromXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
        return false;
    if (!ReadXmlInt(element, L"id", mId) || !ReadXmlWString(element, L"foodDefinition", mFoodDefinition)) {
        NoteEquipmentIssue(element, L"no \"id\" or no \"foodDefinition\"; button dropped");
        return false;
    }
    mSell = ReadXmlBool(element, L"sell", false);
    ReadXmlWStringText(element->FirstChildElement("LeftClickCommand"), mLeftClickCommand);
    ReadXmlWStringText(element->FirstChildElement("RightClickCommand"), mRightClickCommand);
    // All three go into the heroine's command as arguments.
    for (const std::wstring* text : {&mFoodDefinition, &mLeftClickCommand, &mRightClickCommand})
        if (!IsCommandSafeText(*text)) {
            NoteEquipmentIssue(element, L"\"" + *text + L"\" holds one of \",;()\"; button dropped");
            return false;
        }
    mOffsetX = mOffsetY = 0;
    ReadEquipmentNumber(element, "x", mOffsetX, -kEquipmentPlace, kEquipmentPlace);
    ReadEquipmentNumber(element, "y", mOffsetY, -kEquipmentPlace, kEquipmentPlace);
    return LoadImages(node);
}

bool EqButton::LoadImages(const TiXmlNode* node)
{
    mImages.clear();
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    const TiXmlElement* images = element ? element->FirstChildElement("Images") : nullptr;
    if (!images) {
        NoteEquipmentIssue(element, L"no \"Images\"; button dropped");
        return false;
    }
    AnimationConfig button, hilite;
    if (!ReadEquipmentAnimation(images->FirstChildElement("ButtonImage"), button) ||
        !ReadEquipmentAnimation(images->FirstChildElement("HiliteImage"), hilite)) {
        NoteEquipmentIssue(images, L"\"ButtonImage\" or \"HiliteImage\" does not read; button dropped");
        return false;
    }
    for (const wchar_t* key : kExtraPictures) {
        NamedAnimationConfig record;
        if (LoadNamedAnimationConfig(images->FirstChildElement(WStringToString(key).c_str()), record))
            mImages[key] = record;
    }
    ClearAnimations();
    AddAnimationById(button.image, button.ox, button.oy, button.scale, false);
    AddAnimationById(hilite.image, hilite.ox, hilite.oy, hilite.scale, false);
    return true;
}

const std::wstring& EqButton::GetImageIdByKey(const std::wstring& key)
{
    mImageIdText.clear();
    auto it = key.empty() ? mImages.end() : mImages.find(key);
    if (it != mImages.end())
        mImageIdText = it->second.id;
    return mImageIdText;
}

SharedImageRef EqButton::GetImageByKey(const std::wstring& key)
{
    auto it = key.empty() ? mImages.end() : mImages.find(key);
    if (it == mImages.end())
        return nullptr;
    return GetEquipmentImages().GetImageResource(it->second.id);
}

} // namespace Brio
