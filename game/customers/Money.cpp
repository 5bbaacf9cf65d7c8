// The money pile.
#include "game/customers/Money.h"

#include "framework/app/commands/CommandListener.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/objects/ImageSource.h"

namespace Brio {

Money::Money(float amount, float tip) : ImageObject(kDesignRect), mAmount(amount), mTip(tip) {}

Money::Money(const Money& other) : ImageObject(other), mAmount(other.mAmount), mTip(other.mTip) {}

void Money::Assign(const Money& other)
{
    if (this == &other)
        return;
    ImageObject::operator=(other);
    mAmount = other.mAmount;
    mTip = other.mTip;
}

void Money::SetOwner(Customer* owner)
{
    BindScreen();
    mOwner = owner;
}

bool Money::LoadImages()
{
    ClearAnimations();
    const wchar_t* normal = L"IMAGE_MONEY_2";
    const wchar_t* lit = L"IMAGE_MONEY_2_HL";
    if (mAmount <= 5.0f) {
        normal = L"IMAGE_MONEY_0";
        lit = L"IMAGE_MONEY_0_HL";
    } else if (mAmount <= 10.0f) {
        normal = L"IMAGE_MONEY_1";
        lit = L"IMAGE_MONEY_1_HL";
    }
    ImageSource& images = GetCustomerImages();
    if (!AddAnimationImage(images.GetImageResource(normal), nullptr, 0))
        return false;
    return AddAnimationImage(images.GetImageResource(lit), nullptr, 0);
}

bool Money::HitTestIfOverAllowed(int x, int y)
{
    if (HitTest(x, y, 0, -1)) {
        GetCommandListener().QueueCommandsNarrow("finger_on");
        if (GetCurrentAnimation() != 1)
            SetAnimation(1);
    } else if (GetCurrentAnimation() != 0) {
        SetAnimation(0);
    }
    return false;
}

bool Money::Click(int x, int y, int)
{
    if (!HitTest(x, y, 0, -1))
        return false;
    GetCommandListener().QueueCommandsNarrow("finger_on_press");
    if (mOwner)
        mOwner->TakeMoney();
    return true;
}

bool Money::MouseDown(int x, int y, int, int clicks) { return Click(x, y, clicks); }

} // namespace Brio
