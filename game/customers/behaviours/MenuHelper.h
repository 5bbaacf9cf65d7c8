#pragma once
// A customer who hands out menus: on entry it turns left and, after "leftTimer"
// seconds, gives a menu to everyone on its left without one; then the same to its
// right after "rightTimer"; finally it takes its own. Depends on the behaviour base.

#include "framework/app/Timeline.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

#include <vector>

namespace Brio {

class MenuHelper : public UniqueData, public UDDummy<MenuHelper>
{
public:
    MenuHelper();
    MenuHelper(const MenuHelper& other);
    using UniqueData::Assign;
    virtual void Assign(const MenuHelper& other);
    virtual void GiveMenusLeft();
    virtual void GiveMenusRight();
    virtual std::vector<std::shared_ptr<Customer>> GetLeftCustomers() const;
    virtual std::vector<std::shared_ptr<Customer>> GetRightCustomers() const;

    void OnTimer() override;
    bool Load(const TiXmlElement* element) override;
    bool OnUpdate() override;
    bool OnEnter() override;
    bool OnStatusEnded(int) override;

    bool IsLeftDone() const { return mLeftDone; }
    bool IsRightDone() const { return mRightDone; }

private:
    void Bind();
    std::vector<std::shared_ptr<Customer>> GetSide(bool left) const;

    bool mLeftDone = false;
    bool mRightDone = false;
    Timeline mLeft;
    Timeline mRight;
};

} // namespace Brio
