#include "game/equipment/stations/AutoServer.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

AutoServer::AutoServer(const std::wstring& name) : Equipment(name) {}

AutoServer::AutoServer(const AutoServer& other) : Equipment(other) { CopyOwnFields(other); }

AutoServer::~AutoServer() = default;

void AutoServer::AssignFrom(const AutoServer& other)
{
    if (this == &other)
        return;
    AssignFromTemplate(other);
    CopyOwnFields(other);
}

void AutoServer::CopyOwnFields(const AutoServer& other)
{
    mCount = other.mCount;
    mImages[0] = other.mImages[0];
    mImages[1] = other.mImages[1];
    mIcon.reset();
    if (other.mIcon) {
        mIcon = std::make_shared<AutoServerIcon>(*other.mIcon);
        mIcon->SetOwner(this);
    }
    mSound = other.mSound;
}

bool AutoServer::LoadSpecificXml(const TiXmlElement* element)
{
    mIcon.reset();
    if (!element)
        return false;
    if (const TiXmlElement* images = element->FirstChildElement("Images")) {
        ReadXmlWStringText(images->FirstChildElement("Active"), mImages[0]);
        ReadXmlWStringText(images->FirstChildElement("Inactive"), mImages[1]);
    }
    bool bad = false;
    mCount = 0;
    if (!ReadWholeXmlNumber(element, "count", mCount, bad)) {
        if (bad) {
            RefuseDescription(element, L"\"count\" is not a whole number");
            return false;
        }
        NoteEquipmentIssue(element, L"no \"count\"; the server stays inactive");
    }
    mSound.clear();
    ReadXmlWString(element, L"sound", mSound);

    const TiXmlElement* iconElement = element->FirstChildElement("Icon");
    if (!iconElement) {
        NoteEquipmentIssue(element, L"no \"Icon\"; the server serves nobody");
        return true;
    }
    std::wstring imageId;
    if (!ReadXmlWString(iconElement, L"imageID", imageId) || imageId.empty()) {
        RefuseDescription(iconElement, L"no \"imageID\"");
        return false;
    }
    if (!FindEquipmentImage(imageId).lock()) {
        RefuseDescription(iconElement, L"unknown image id \"" + imageId + L"\"");
        return false;
    }
    int number = 0;
    for (const char* name : {"x", "y", "layer"})
        ReadWholeXmlNumber(iconElement, name, number, bad);
    if (bad) {
        RefuseDescription(iconElement, L"\"x\", \"y\" or \"layer\" is not a whole number");
        return false;
    }
    auto icon = std::make_shared<AutoServerIcon>();
    if (icon->LoadExtra(iconElement)) {
        mIcon = icon;
        mIcon->SetOwner(this);
    }
    return true;
}

void AutoServer::BuildPictures()
{
    ClearAnimations();
    AddImageAnimation(FindEquipmentImage(mImages[0]), 0, 0, 1.0f, false, {});
    AddImageAnimation(FindEquipmentImage(mImages[1]), 0, 0, 1.0f, false, {});
    SetAnimation(PICTURE_ACTIVE);
    if (mIcon)
        mIcon->BuildAnimation();
}

void AutoServer::ReloadAnimationImages()
{
    BuildPictures();
    Equipment::ReloadAnimationImages();
    mFingerHint = true;
}

void AutoServer::ReloadImages()
{
    BuildPictures();
    Equipment::ReloadImages();
    mFingerHint = true;
    SetAllowClick(true);
    SetAllowOver(true);
    mAllowDrag = false;
}

void AutoServer::DrawForPicture(Graphics* g) { ImageObject::Draw(g); }

void AutoServer::Draw(Graphics* g)
{
    if (mCount != 0)
        Equipment::Draw(g);
}

bool AutoServer::MouseEnter(int x, int y) { return mCount != 0 && ImageObject::HitTestIfOverAllowed(x, y); }

bool AutoServer::MouseDown(int x, int y, int, int)
{
    EquipmentHost* host = GetEquipmentHost();
    if (!host || !host->IsCustomerManagerRunning() || host->HasTutorial())
        return false;
    if (!HitTest(x, y, 0, -1))
        return false;
    if (host->HasHeldIcon()) {
        // A click while any icon is out only takes that icon back.
        host->ClearHighlight();
        SetAnimation(PICTURE_ACTIVE);
        return true;
    }
    if (mCount == 0 || !mIcon)
        return false;
    auto icon = std::make_shared<AutoServerIcon>(*mIcon);
    icon->SetOwner(this);
    host->QueueAddObject(icon, icon->GetLayer());
    icon->SetPosition(GetX() + GetImageWidth() / 2, GetY() + GetImageHeight() / 2, true);
    icon->mAllowDrag = true;
    icon->BeginDrag(x, y);
    host->SetHeldIcon(icon);
    SetAnimation(PICTURE_INACTIVE);
    return true;
}

void AutoServer::UseOnce()
{
    if (mCount == 0)
        return;
    // A negative count never runs out (and never wraps round).
    if (mCount > 0 && --mCount == 0) {
        if (EquipmentHost* host = GetEquipmentHost()) {
            std::map<int, std::wstring> placed = host->GetScreenEquipment(-1);
            std::map<int, std::wstring> possible = host->GetPossibleEquipment(-1);
            const std::wstring name = WStringToLower(GetTemplateName());
            for (auto it = placed.begin(); it != placed.end(); ++it)
                if (WStringToLower(it->second) == name) {
                    possible[it->first] = GetTemplateName();
                    placed.erase(it);
                    host->SetScreenEquipment(placed);
                    host->SetPossibleEquipment(possible);
                    break;
                }
        }
    }
    SetAnimation(PICTURE_ACTIVE);
    if (!mSound.empty())
        PlayEquipmentSound(mSound);
}

} // namespace Brio
