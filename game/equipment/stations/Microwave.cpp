#include "game/equipment/stations/Microwave.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqStatusbar.h"
#include "game/equipment/parts/ProductTray.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "particles/zelParticleSystem.h"

#include <tinyxml.h>

namespace Brio {

namespace {

const wchar_t* const kPlateKeys[] = {L"Image", L"ImageShop", L"ImageShopIcon", L"ImageShopSelMask"};

} // namespace

Microwave::Microwave(const std::wstring& name) : Equipment(name) { BindCallbacks(); }

Microwave::Microwave(const Microwave& other) : Equipment(other)
{
    CopyOwnFields(other); // the station part was copied by the base
}

void Microwave::BindCallbacks()
{
    mCooking.mCallback = [this] { OnCookingDone(); };
    mDoor.mCallback = [] {};
}

void Microwave::ArmDoorCue()
{
    mCooking.mCues.clear();
    Timeline::Cue* cue = mCooking.AddCue(mCooking.mDuration - mDoorTimer);
    cue->mCallback = [this] { OpenDoor(); };
}

void Microwave::AssignFrom(const Microwave& other)
{
    if (this == &other)
        return;
    AssignFromTemplate(other);
    CopyOwnFields(other);
}

void Microwave::CopyOwnFields(const Microwave& other)
{
    mFoodDefinition = other.mFoodDefinition;
    mPlateImageKey = other.mPlateImageKey;
    mStatusbarImageId = other.mStatusbarImageId;
    mStatusbarImage = other.mStatusbarImage;
    mCooking = other.mCooking;
    mStatusbarFrames = other.mStatusbarFrames;
    mDoor = other.mDoor;
    mDoorFrames = other.mDoorFrames;
    mDoorTimer = other.mDoorTimer;
    mDoorImageId = other.mDoorImageId;
    mDoorImage = other.mDoorImage;
    mLoadedImages = other.mLoadedImages;
    mStatusbarPos = other.mStatusbarPos;
    mDoorPos = other.mDoorPos;
    mPlates = other.mPlates;
    mCurrentPlate = other.mCurrentPlate;
    mPlateImageOffset = other.mPlateImageOffset;
    BindCallbacks();
    ArmDoorCue();
}

bool Microwave::LoadSpecificXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    mPlateImageKey = L"Image";
    ReadXmlWString(element, L"productType", mProductType);
    ReadXmlWString(element, L"foodDefinition", mFoodDefinition);
    if (GetWorkTime() >= 0.0f)
        mCooking.SetDuration(GetWorkTime());
    const bool plates = LoadPlates(element);
    const bool bar = LoadStatusbar(element);
    const bool door = LoadDoors(element);
    return plates && bar && door;
}

bool Microwave::LoadStatusbar(const TiXmlElement* element)
{
    const TiXmlElement* e = element ? element->FirstChildElement("Statusbar") : nullptr;
    if (!e)
        return false;
    const bool hasImage = ReadXmlWString(e, L"imageID", mStatusbarImageId);
    mStatusbarPos = IntPoint(0, 0);
    ReadEquipmentXY(e, mStatusbarPos);
    if (!hasImage)
        NoteEquipmentIssue(e, L"no \"imageID\"; the oven shows no status bar");
    return hasImage;
}

bool Microwave::LoadDoors(const TiXmlElement* element)
{
    const TiXmlElement* e = element ? element->FirstChildElement("Door") : nullptr;
    if (!e)
        return false;
    float timer = 0.0f;
    // A door that opens after an hour or never is no door: named, and refused below.
    if (e->Attribute("doorTimer") && !ReadBoundedXmlNumber(e, "doorTimer", timer, 0.0f, 3600.0f))
        timer = -1.0f;
    if (timer >= 0.0f) {
        mDoorTimer = timer;
        mDoor.SetDuration(timer);
    } else {
        NoteEquipmentIssue(e, L"negative \"doorTimer\"; the door time stays");
    }
    // The cue goes by the stored door time, so a refused value cannot move it.
    ArmDoorCue();
    const bool hasImage = ReadXmlWString(e, L"imageID", mDoorImageId);
    mDoorPos = IntPoint(0, 0);
    ReadEquipmentXY(e, mDoorPos);
    if (!hasImage)
        NoteEquipmentIssue(e, L"no \"imageID\"; the oven door is not drawn");
    return hasImage;
}

bool Microwave::LoadPlates(const TiXmlElement* element)
{
    const TiXmlElement* plates = element ? element->FirstChildElement("Plates") : nullptr;
    if (!plates)
        return false;
    mCurrentPlate = 0;
    for (const TiXmlElement* plate = plates->FirstChildElement(); plate; plate = plate->NextSiblingElement()) {
        int id = 0;
        if (!ReadXmlInt(plate, L"id", id)) {
            NoteEquipmentIssue(plate, L"a plate without \"id\" is left out");
            continue;
        }
        IntPoint offset;
        ReadEquipmentXY(plate, offset);
        const TiXmlElement* images = plate->FirstChildElement("Images");
        if (!images || !images->FirstChildElement("Image")) {
            NoteEquipmentIssue(plate, L"a plate needs \"Images\" with an \"Image\"; left out");
            continue;
        }
        Plate entries;
        for (const wchar_t* key : kPlateKeys) {
            const std::string narrow(key, key + wcslen(key));
            const TiXmlElement* image = images->FirstChildElement(narrow.c_str());
            PlateImage entry;
            if (!image || !ReadXmlWString(image, L"id", entry.id))
                continue;
            int ox = 0, oy = 0;
            ReadEquipmentNumber(image, "ox", ox, -kEquipmentPlace, kEquipmentPlace);
            ReadEquipmentNumber(image, "oy", oy, -kEquipmentPlace, kEquipmentPlace);
            entry.x = ox + offset.mX;
            entry.y = oy + offset.mY;
            entries[key] = entry;
        }
        mPlates[id] = entries;
    }
    return true;
}

void Microwave::ResolvePlateImages(int plateId)
{
    auto it = mPlates.find(plateId);
    if (it == mPlates.end())
        return;
    for (const auto& [key, entry] : it->second)
        mLoadedImages[key] = FindEquipmentImage(entry.id);
}

void Microwave::ReloadAnimationImages()
{
    SharedImageRef bar = mStatusbarImageId.empty() ? nullptr : GetEquipmentImages().GetImageResource(mStatusbarImageId);
    mStatusbarImage = bar;
    if (bar)
        mStatusbarFrames = bar->GetCelRows();
    SharedImageRef door = mDoorImageId.empty() ? nullptr : GetEquipmentImages().GetImageResource(mDoorImageId);
    mDoorImage = door;
    if (door)
        mDoorFrames = door->GetCelRows();
    auto plate = mPlates.find(mCurrentPlate);
    if (plate != mPlates.end()) {
        auto entry = plate->second.find(mPlateImageKey);
        if (entry != plate->second.end()) {
            ResolvePlateImages(mCurrentPlate);
            mPlateImageOffset = IntPoint(entry->second.x, entry->second.y);
        }
    }
}

void Microwave::ReloadImages()
{
    ReloadAnimationImages();
    StartCooking();
}

void Microwave::StartCooking()
{
    if (IsCooking() || HasFood() || HasProduct())
        return;
    CloseDoorNow();
    // The work time may have come from an info record after the description was read.
    if (GetWorkTime() >= 0.0f && mCooking.mDuration != GetWorkTime()) {
        mCooking.SetDuration(GetWorkTime());
        ArmDoorCue();
    }
    mCooking.RearmCues();
    mCooking.mValue = 0.0f;
    mCooking.Start(Timeline::Up);
    mStatusbarFrame = 0;
    mRunSoundDelay = 0;
    if (IsRushMode()) {
        OpenDoorQuiet();
        OnCookingDone();
        mCooking.Stop();
    } else {
        mRunSoundDelay = 30;
    }
}

void Microwave::OnCookingDone()
{
    FinishBatch();
    mRunSoundDelay = 0;
    StopEquipmentSound(L"SOUND_COOKIEOVENRUN");
    PlayEquipmentSoundOnce(L"SOUND_COOKIEREADY");
}

void Microwave::MakeCookies()
{
    for (const auto& [id, tray] : GetProductTrays())
        if (id != 0 && tray->IsEnabled()) {
            tray->SetComponent(mProductType, mFoodDefinition);
            tray->PutProduct(std::wstring());
        }
}

void Microwave::OpenDoorQuiet()
{
    mDoor.Stop();
    mDoor.mValue = mDoor.mDuration;
    mDoor.Start(Timeline::Down);
}

void Microwave::OpenDoor()
{
    OpenDoorQuiet();
    PlayEquipmentSoundOnce(L"SOUND_COOKIEDOOROPEN");
}

void Microwave::CloseDoorNow()
{
    mDoor.mValue = 0.0f;
    mDoorFrame = 0;
    mDoor.Start(Timeline::Up);
}

std::shared_ptr<Product> Microwave::TakeProduct(int)
{
    if (EquipmentHost* host = GetEquipmentHost())
        if (host->HasTutorial())
            return nullptr;
    std::shared_ptr<Product> taken;
    for (const auto& [id, tray] : GetProductTrays()) {
        if (!tray->HasProduct())
            continue;
        if (taken)
            return taken; // another cookie still waits
        taken = tray->TakeProduct();
    }
    if (taken)
        StartCooking();
    return taken;
}

void Microwave::Update()
{
    mCooking.Step();
    mDoor.Step();
    Equipment::Update();
    if (mRunSoundDelay > 0 && --mRunSoundDelay == 0)
        PlayEquipmentSoundOnce(L"SOUND_COOKIEOVENRUN");
}

bool Microwave::MouseDown(int x, int y, int button, int)
{
    if (IsCooking())
        return false;
    const bool taken = ClickProductTrays(x, y, button);
    StartCooking();
    return taken;
}

void Microwave::Draw(Graphics* g)
{
    if (IsRushMode() && GetRushEffect())
        GetRushEffect()->Render(g);
    ImageObject::Draw(g);
    DrawDoors(g);
    DrawPlate(g);
    DrawProductTrays(g);
    DrawStatusbar(g);
}

void Microwave::DrawForPicture(Graphics* g)
{
    ImageObject::Draw(g);
    DrawDoors(g);
    DrawPlate(g);
}

void Microwave::DrawDoors(Graphics* g)
{
    SharedImageRef image = mDoorImage.lock();
    if (!image || !g)
        return;
    mDoorFrame = CelAtValue(mDoorFrames, mDoor.mValue, mDoorTimer);
    g->DrawImageCel(image.get(), GetX() + mDoorPos.mX, GetY() + mDoorPos.mY, mDoorFrame);
}

void Microwave::DrawStatusbar(Graphics* g)
{
    if (!IsCooking() || !g)
        return;
    SharedImageRef image = mStatusbarImage.lock();
    if (!image)
        return;
    mStatusbarFrame = CelAtValue(mStatusbarFrames, mCooking.mValue, mCooking.mDuration);
    g->DrawImageCel(image.get(), GetX() + mStatusbarPos.mX, GetY() + mStatusbarPos.mY, mStatusbarFrame);
}

void Microwave::DrawPlate(Graphics* g)
{
    SharedImageRef image = GetLoadedImage(mPlateImageKey);
    if (image && g)
        g->DrawImageAt(image.get(), GetX() + mPlateImageOffset.mX, GetY() + mPlateImageOffset.mY);
}

IntPoint Microwave::GetPlateImageOffset(const std::wstring& key, int plateId) const
{
    auto plate = mPlates.find(plateId);
    if (plate == mPlates.end())
        return IntPoint(0, 0);
    auto entry = plate->second.find(key);
    return entry == plate->second.end() ? IntPoint(0, 0) : IntPoint(entry->second.x, entry->second.y);
}

std::wstring Microwave::GetPlateImageId(const std::wstring& key, int plateId) const
{
    auto plate = mPlates.find(plateId);
    if (plate == mPlates.end())
        return std::wstring();
    auto entry = plate->second.find(key);
    return entry == plate->second.end() ? std::wstring() : entry->second.id;
}

void Microwave::SetPlate(int plateId)
{
    auto plate = mPlates.find(plateId);
    if (plate == mPlates.end())
        return;
    auto entry = plate->second.find(mPlateImageKey);
    if (entry == plate->second.end())
        return;
    mCurrentPlate = plateId;
    ResolvePlateImages(plateId);
    mPlateImageOffset = IntPoint(entry->second.x, entry->second.y);
}

SharedImageRef Microwave::GetLoadedImage(const std::wstring& key) const
{
    auto it = mLoadedImages.find(key);
    return it == mLoadedImages.end() ? nullptr : it->second.lock();
}

int Microwave::GetPlateImageWidth() const
{
    SharedImageRef image = GetLoadedImage(mPlateImageKey);
    return image ? image->GetWidth() : 0;
}

int Microwave::GetPlateImageHeight() const
{
    SharedImageRef image = GetLoadedImage(mPlateImageKey);
    return image ? image->GetHeight() : 0;
}

Rect Microwave::GetPlateImageRect() const
{
    return Rect(mPlateImageOffset.mX, mPlateImageOffset.mY, GetPlateImageWidth(), GetPlateImageHeight());
}

} // namespace Brio
