#include "game/equipment/stations/AutoServerIcon.h"
#include "game/equipment/EquipmentLoadLog.h"

#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/stations/AutoServer.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

AutoServerIcon::AutoServerIcon() : ImageObject(ImageObject::kDesignRect) {}

AutoServerIcon::AutoServerIcon(const AutoServerIcon& other)
    : ImageObject(other), HeldServerIcon(), mOwner(other.mOwner), mImageId(other.mImageId), mOffset(other.mOffset),
      mLayer(other.mLayer)
{
}

AutoServerIcon::~AutoServerIcon() = default;

void AutoServerIcon::AssignFrom(const AutoServerIcon& other)
{
    if (this == &other)
        return;
    ImageObject::operator=(other);
    mOwner = other.mOwner;
    mImageId = other.mImageId;
    mOffset = other.mOffset;
    mLayer = other.mLayer;
}

bool AutoServerIcon::LoadExtra(const TiXmlElement* element)
{
    if (!element)
        return false;
    ReadXmlWString(element, L"imageID", mImageId);
    mOffset = IntPoint(0, 0);
    ReadEquipmentXY(element, mOffset);
    ReadEquipmentNumber(element, "layer", mLayer, -1000, 1000);
    return true;
}

void AutoServerIcon::BuildAnimation()
{
    ClearAnimations();
    SharedImageRef image = mImageId.empty() ? nullptr : GetEquipmentImages().GetImageResource(mImageId);
    AddAnimationById(image, mOffset.mX, mOffset.mY, 1.0f, false);
    SetAllowClick(false);
    SetAllowOver(false);
    mAllowDrag = true;
}

void AutoServerIcon::SetOwner(AutoServer* server) { mOwner = server ? server->GetHandle() : std::weak_ptr<AutoServer*>(); }

AutoServer* AutoServerIcon::GetOwner() const
{
    std::shared_ptr<AutoServer*> owner = mOwner.lock();
    return owner ? *owner : nullptr;
}

void AutoServerIcon::RemoveFromScene()
{
    if (EquipmentHost* host = GetEquipmentHost())
        host->QueueRemoveObject(this);
    mAllowDrag = false;
    mDragging = false;
}

bool AutoServerIcon::FollowMouse(int x, int y)
{
    SetPosition(x, y, true);
    SetEquipmentCursor(2);
    return false;
}

void AutoServerIcon::FireScheduledCommand()
{
    if (AutoServer* owner = GetOwner())
        owner->UseOnce();
}

} // namespace Brio
