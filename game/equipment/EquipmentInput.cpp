// A station's presses and hover, its buttons, and sending the heroine to it.
#include "game/equipment/Equipment.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/objects/Check.h"

namespace Brio {

namespace {

void ClearHeldIcon()
{
    if (EquipmentHost* host = GetEquipmentHost())
        host->ClearHighlight();
}

} // namespace

bool Equipment::MouseDown(int x, int y, int button, int clickCount)
{
    if (mIgnoreMouse || CheckListedObjects())
        return false;
    if (mProductStation) {
        if (ClickButtons(x, y, button)) {
            ClearHeldIcon();
            return true;
        }
        mPressedButton.reset();
        if (ClickProductTrays(x, y, button)) {
            ClearHeldIcon();
            mHeroineCalled = false;
            return true;
        }
        return false;
    }
    // A food station's buttons are told which button was pressed, as a product
    // station's are, not how many clicks it took.
    if (ClickButtons(x, y, button)) {
        ClearHeldIcon();
        return true;
    }
    mPressedButton.reset();
    if (!ImageObject::MouseDown(x, y, button, clickCount) && !IsOverFoodTray(x, y))
        return false;
    ClearHeldIcon();
    QueueEquipmentCommandNarrow("finger_on_press");
    bool mayServe = mCustomerIndexes.empty();
    EquipmentHost* host = GetEquipmentHost();
    for (int index : mCustomerIndexes)
        if (host && host->IsCustomerWaitingAt(index))
            mayServe = true;
    if (!mayServe)
        return false;
    if (AcceptFood(x, y))
        return true;
    GiveFoodAtPoint(x, y);
    return true;
}

bool Equipment::MouseEnter(int x, int y)
{
    if (mIgnoreMouse)
        return false;
    if (mProductStation)
        return IsOverProductTray(x, y) || HoverButtons(x, y);
    HoverButtons(x, y);
    if (mMarked && GetAnimationCount() > 1) {
        if (GetCurrentAnimation() != PICTURE_HIGHLIGHTED)
            SetAnimation(PICTURE_HIGHLIGHTED);
        if (GetEquipmentCursor() != 12)
            SetEquipmentCursor(1);
    } else if (GetCurrentAnimation() != PICTURE_NORMAL) {
        SetAnimation(PICTURE_NORMAL);
    }
    for (const auto& entry : GetFoodTrays())
        entry.second->MouseMove(x, y);
    return true;
}

bool Equipment::HoverButtons(int x, int y)
{
    if (!mProductStation) {
        for (const auto& button : mButtons)
            button->HitTestIfOverAllowed(x, y);
        return false;
    }
    for (const auto& button : mButtons) {
        button->HitTestIfOverAllowed(x, y);
        button->SetScale(1.0f);
    }
    auto free = GetFreeProductTray();
    if (!free || free->IsWorking() || mHeroineCalled)
        return false;
    for (const auto& button : mButtons)
        if (button->IsHovered()) {
            button->SetPulse(false, 250, 1.2f, 0);
            button->SetScale(GetHoverButtonScale());
            return true;
        }
    return false;
}

bool Equipment::ClickButtons(int x, int y, int button)
{
    for (const auto& b : mButtons)
        if (b->MouseDown(x, y, button)) {
            mPressedButton = b;
            mHeroineCalled = false;
            return true;
        }
    return false;
}

void Equipment::SendHeroine(const std::wstring& action, const std::wstring& item, ImageObject& target)
{
    const IntPoint point = GetObjectCenter(target);
    ExecuteEquipmentCommand(L"mira_command(equipment," + action + L"," + std::to_wstring(static_cast<unsigned>(mUniqueId)) +
        L"," + item + L"," + std::to_wstring(point.mX) + L"," + std::to_wstring(point.mY) + L"," +
        std::to_wstring(mSceneLayer) + L")");
    mHeroineCalled = true;
}

void Equipment::ShowAngryIcon(int) { ExecuteEquipmentCommand(L"icon_state(Angry)"); }

} // namespace Brio
