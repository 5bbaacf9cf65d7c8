// The MenuHelper.
#include "game/customers/behaviours/MenuHelper.h"

#include "game/customers/Customer.h"
#include "game/customers/behaviours/BehaviourHelpers.h"

namespace Brio {

MenuHelper::MenuHelper() : UniqueData(L"MenuHelper") { Bind(); }

MenuHelper::MenuHelper(const MenuHelper& other) : UniqueData(), UDDummy<MenuHelper>() { Assign(other); }

void MenuHelper::Bind()
{
    mLeft.mCallback = [this] { GiveMenusLeft(); };
    mRight.mCallback = [this] { GiveMenusRight(); };
}

void MenuHelper::Assign(const MenuHelper& other)
{
    if (this == &other)
        return;
    UniqueData::Assign(other);
    mLeft = other.mLeft;
    mRight = other.mRight;
    mLeftDone = other.mLeftDone;
    mRightDone = other.mRightDone;
    Bind();
}

bool MenuHelper::Load(const TiXmlElement* element)
{
    ReadTimelineDuration(element, L"leftTimer", mLeft);
    ReadTimelineDuration(element, L"rightTimer", mRight);
    return true;
}

bool MenuHelper::OnUpdate()
{
    mLeft.Step();
    mRight.Step();
    return true;
}

bool MenuHelper::OnEnter()
{
    OnTimer();
    return true;
}

bool MenuHelper::OnStatusEnded(int)
{
    OnTimer();
    return true;
}

std::vector<std::shared_ptr<Customer>> MenuHelper::GetSide(bool left) const
{
    std::vector<std::shared_ptr<Customer>> side;
    if (!mOwner)
        return side;
    const int x = mOwner->GetX();
    for (const auto& c : ManagerCustomers()) {
        if (!c || c.get() == mOwner || c->HasMenu())
            continue;
        if ((c->GetX() < x) == left)
            side.push_back(c);
    }
    return side;
}

std::vector<std::shared_ptr<Customer>> MenuHelper::GetLeftCustomers() const { return GetSide(true); }

std::vector<std::shared_ptr<Customer>> MenuHelper::GetRightCustomers() const { return GetSide(false); }

void MenuHelper::GiveMenusLeft()
{
    for (const auto& c : GetLeftCustomers())
        c->GiveMenu();
}

void MenuHelper::GiveMenusRight()
{
    for (const auto& c : GetRightCustomers())
        c->GiveMenu();
}

void MenuHelper::OnTimer()
{
    if (!mOwner)
        return;
    if (!mLeftDone) {
        mLeftDone = true;
        if (!GetLeftCustomers().empty()) {
            mOwner->SetState(11, true);
            mLeft.Start(Timeline::Up);
            return;
        }
    }
    if (!mRightDone) {
        mRightDone = true;
        if (!GetRightCustomers().empty()) {
            mOwner->SetState(12, true);
            mRight.Start(Timeline::Up);
            return;
        }
    }
    if (!mOwner->HasMenu()) {
        mOwner->SetState(8, false);
        mOwner->GiveMenu();
    }
}

} // namespace Brio
