#include "game/equipment/stations/Trash.h"

#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentHost.h"
#include "game/food/Product.h"

namespace Brio {

namespace {
const wchar_t* const kAcceptEvent = L"equipment_trash_accepts_product";
}

Trash::Trash(const std::wstring& name) : Equipment(name) {}

Trash::Trash(const Trash& other) : Equipment(L"Trash") { AssignFrom(other); }

Trash& Trash::AssignFrom(const Trash& other)
{
    if (this != &other)
        AssignFromTemplate(other);
    return *this;
}

bool Trash::MouseEnter(int x, int y)
{
    if (!HitTest(x, y, 0, -1))
        return false;
    SetEquipmentCursor(1);
    return true;
}

bool Trash::MouseDown(int x, int y, int, int)
{
    if (!HitTest(x, y, 0, -1))
        return false;
    SetEquipmentCursor(12);
    // Without the flag the press belongs to a play mode no screen uses.
    if (!IsProductStation())
        return false;
    SendHeroine(L"getput", L"Trash", *this);
    return true;
}

bool Trash::AcceptProduct(const std::shared_ptr<Product>& product, int)
{
    if (!IsProductStation() || !product)
        return false;
    if (!CheckEquipmentTutorialEvent(kAcceptEvent))
        return false;
    EquipmentHost* host = GetEquipmentHost();
    if (host && host->IsThirdPersonScreen())
        ExecuteEquipmentCommand(LooseMoneyCommand(product->GetPrice(), GetX() + GetImageWidth() / 2,
            GetY() + GetImageHeight() / 2));
    SetAnimation(PICTURE_WORKING);
    Rewind();
    Stop();
    Play(false, 0);
    // The caller plays it next; stopping it here lets that play start afresh.
    StopEquipmentSound(L"SOUND_TRASH");
    QueueEquipmentCommand(std::wstring(L"tutorial_notify(") + kAcceptEvent + L")");
    return true;
}

void Trash::Update()
{
    RunDeferredEquipmentCalls();
    if (GetCurrentAnimation() == PICTURE_WORKING && !IsPlaying())
        SetAnimation(PICTURE_NORMAL);
    ImageObject::Update();
}

void Trash::Draw(Graphics* g) { ImageObject::Draw(g); }

} // namespace Brio
