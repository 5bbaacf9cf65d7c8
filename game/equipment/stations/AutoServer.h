#pragma once
// The automatic server: a bought station that serves customers by itself a limited
// number of times ("count"; a negative count never runs out). A click puts a copy of
// its icon out for the player to drag to a customer; each use shows the ready picture
// again and plays its sound. After the last use it is no longer drawn nor reacts to
// the mouse, and the player's placed equipment gives its work spot back to the shop.
// Depends on Equipment, AutoServerIcon and what EquipmentHost.h offers of the customer
// manager, the play screen and the player's equipment maps.

#include "game/equipment/Equipment.h"
#include "game/equipment/stations/AutoServerIcon.h"

#include <memory>
#include <string>

namespace Brio {

class AutoServer : public Equipment
{
public:
    enum Picture { PICTURE_ACTIVE = 0, PICTURE_INACTIVE = 1 };

    explicit AutoServer(const std::wstring& name);
    AutoServer(const AutoServer& other);
    ~AutoServer() override;

    // Without "count" the server stays inactive (logged); a faulty "count" or "Icon"
    // leaves the station out with a message; without "Icon" clicks do nothing.
    bool LoadSpecificXml(const TiXmlElement* element) override;
    void ReloadImages() override;
    void ReloadAnimationImages() override;
    void DrawForPicture(Graphics* g) override;
    void Draw(Graphics* g) override;
    bool MouseDown(int x, int y, int button, int clickCount) override;
    bool MouseEnter(int x, int y) override;
    void FireScheduledCommand() override { UseOnce(); }

    using TPSEquipment::AssignFrom;
    virtual void AssignFrom(const AutoServer& other);
    virtual void ShowReadyImage() { SetAnimation(PICTURE_ACTIVE); }
    virtual void UseOnce();

    int GetCount() const { return mCount; }
    const std::wstring& GetImageId(int index) const { return mImages[index == 0 ? 0 : 1]; }
    const std::wstring& GetSound() const { return mSound; }
    const std::shared_ptr<AutoServerIcon>& GetIcon() const { return mIcon; }
    // What the server's icons hold on to: it expires with the server.
    std::weak_ptr<AutoServer*> GetHandle() const { return mHandle; }

private:
    void CopyOwnFields(const AutoServer& other);
    void BuildPictures();

    int mCount = 0;
    std::wstring mImages[2];
    std::wstring mSound;
    std::shared_ptr<AutoServerIcon> mIcon;
    // Each server has its own, never copied.
    std::shared_ptr<AutoServer*> mHandle = std::make_shared<AutoServer*>(this);
};

} // namespace Brio
