#pragma once
// The icon of an automatic server: a copy of the server's prototype appears over the
// server when it is clicked, follows the mouse while the customer manager holds it
// and stands for one use of its server when a customer is served with it. Its link
// to the server is weak: a server that is gone is simply not used.
// Depends on ImageObject and HeldServerIcon.h (the customer manager's view of it).

#include "game/equipment/HeldServerIcon.h"
#include "game/objects/ImageObject.h"

#include <memory>
#include <string>

namespace Brio {

class AutoServer;

class AutoServerIcon : public ImageObject, public HeldServerIcon
{
public:
    AutoServerIcon();
    AutoServerIcon(const AutoServerIcon& other);
    AutoServerIcon& operator=(const AutoServerIcon&) = delete;
    ~AutoServerIcon() override;

    // Takes no click of its own: the screen hands presses on to what lies under it.
    bool MouseDown(int, int, int, int) override { return false; }
    void MouseUp(int, int, int, int) override {}
    bool HitTestIfOverAllowed(int x, int y) override { return FollowMouse(x, y); }
    // "imageID", "x", "y" and "layer"; false for a null element.
    bool LoadExtra(const TiXmlElement* element) override;
    // One use of the server, when it is still there.
    void FireScheduledCommand() override;

    void RemoveFromScreen() override { RemoveFromScene(); }
    void NotifyUsed() override { FireScheduledCommand(); }

    virtual void AssignFrom(const AutoServerIcon& other);
    virtual void BuildAnimation();
    virtual void SetOwner(AutoServer* server);
    virtual int GetLayer() const { return mLayer; }
    virtual void RemoveFromScene();
    // Each test against the mouse moves the icon there and shows cursor 2.
    virtual bool FollowMouse(int x, int y);

    // Null once the server is gone.
    AutoServer* GetOwner() const;
    const std::wstring& GetImageId() const { return mImageId; }
    IntPoint GetOffset() const { return mOffset; }

private:
    std::weak_ptr<AutoServer*> mOwner;
    std::wstring mImageId;
    IntPoint mOffset;
    int mLayer = -1;
};

} // namespace Brio
