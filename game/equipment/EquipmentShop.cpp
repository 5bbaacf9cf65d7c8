// How a station shows in the shop (its own pictures, built on demand and shared with
// the copies of its template), the selection of one button by index, and the
// off-screen picture whose opaque outline the sugar-rush particles follow.
// Depends on the equipment manager (a fresh copy by name), the display image and the
// particle system.
#include "game/equipment/Equipment.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDImage.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/EqButton.h"
#include "particles/zelParticleSystem.h"

namespace Brio {

namespace {

SharedImageRef ResolveShopImage(const std::map<std::wstring, NamedAnimationConfig>& records, const wchar_t* key)
{
    auto it = records.find(key);
    if (it == records.end() || it->second.id.empty())
        return nullptr;
    return GetEquipmentImages().GetImageResource(it->second.id);
}

// One picture object with the record's image, offset and scale; the slot stays
// empty without a record or its image.
void BuildShopPicture(std::shared_ptr<ImageObject>& slot, const std::map<std::wstring, NamedAnimationConfig>& records,
    const wchar_t* key)
{
    auto it = records.find(key);
    if (it == records.end())
        return;
    SharedImageRef image = it->second.id.empty() ? nullptr : GetEquipmentImages().GetImageResource(it->second.id);
    if (!image)
        return;
    AnimationConfig record = it->second.config;
    record.image = image;
    auto picture = std::make_shared<ImageObject>(ImageObject::kDesignRect);
    picture->AddAnimationById(record.image, record.ox, record.oy, record.scale, false);
    slot = picture;
}

} // namespace

void Equipment::RefuseDescription(const TiXmlElement* element, const std::wstring& cause)
{
    NoteEquipmentIssue(element, cause);
    NoteDescriptionFault(cause);
}

bool Equipment::RefuseDescription(const TiXmlElement* element, const std::wstring& cause, const std::wstring& unread)
{
    if (cause.empty())
        NoteDescriptionFault(unread);
    else
        RefuseDescription(element, cause);
    return false;
}

void Equipment::NoteDescriptionFault(const std::wstring& fault)
{
    if (mDescriptionFault.empty())
        mDescriptionFault = fault;
}

SharedImageRef Equipment::GetShopImage(bool broken)
{
    SharedImageRef image;
    if (!mShopPicture)
        image = ResolveShopImage(mShopPictureIds, broken ? L"ImageBrokenShop" : L"ImageShop");
    if (!image && !mExchangePicture)
        image = ResolveShopImage(mShopPictureIds, broken ? L"ImageBrokenShop" : L"ImageShopExchange");
    return image;
}

const std::shared_ptr<ImageObject>& Equipment::LoadShopImage(bool broken)
{
    if (!mShopPicture)
        BuildShopPicture(mShopPicture, mShopPictureIds, broken ? L"ImageBrokenShop" : L"ImageShop");
    return mShopPicture;
}

const std::shared_ptr<ImageObject>& Equipment::LoadShopExchangeImage(bool broken)
{
    if (!mExchangePicture)
        BuildShopPicture(mExchangePicture, mShopPictureIds, broken ? L"ImageBrokenShop" : L"ImageShopExchange");
    return mExchangePicture;
}

void Equipment::SetButtonSelected(int index, bool selected)
{
    if (index >= 0 && static_cast<size_t>(index) < mButtons.size() && mButtons[static_cast<size_t>(index)])
        mButtons[static_cast<size_t>(index)]->SetSelected(selected);
}

void Equipment::RenderPicture()
{
    TPSEquipment::CreateRushEffect();
    if (!mRushEffect)
        return;
    EquipmentPtr copy = GetEquipmentManager().CreateEquipmentByName(GetTemplateName());
    if (!copy)
        return;
    // The copy is drawn as the shop would show it, at the image's corner; it is never
    // placed, so it keeps unique id 0 and registers nothing.
    copy->AttachButtons();
    copy->ReloadAnimationImages();
    copy->ReloadImages();
    copy->Update();
    copy->SetPosition(0, 0, false);
    copy->mXDec = 0;
    copy->mYDec = 0;
    copy->SetPosition(0, 0, false);
    copy->Update();

    // Sized to this station's picture, which the outline is placed over.
    const int width = GetImageWidth();
    const int height = GetImageHeight();
    if (width <= 0 || height <= 0)
        return;
    auto picture = std::make_shared<DDImage>();
    picture->Create(width, height);
    Graphics g(picture.get());
    g.ClearRect(0, 0, width, height);
    copy->DrawForPicture(&g);
    picture->CommitBits();
    mRushEffect->FitToImageOutline(picture.get(), GetX(), GetY(), 1.0f, 1, true);
}

} // namespace Brio
