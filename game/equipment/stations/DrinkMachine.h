#pragma once
// The drink machine: the command "create_drink(drinkName)" starts one preparation of a
// fixed length at a time; a status bar counts it down, the drink's own animation plays
// through its last part, and at the end the drink is built as a bakery product and
// kept beside the machine. Only a placed machine registers the command (a copy made
// for a picture never does), and a placed machine that found the name taken takes it
// over once it is free.
// Depends on Equipment, Timeline, the command registry and the product manager.

#include "framework/app/Timeline.h"
#include "game/equipment/Equipment.h"

#include <map>
#include <memory>
#include <string>

namespace Brio {

class DrinkMachine : public Equipment
{
public:
    explicit DrinkMachine(const std::wstring& name);
    DrinkMachine(const DrinkMachine& other);
    ~DrinkMachine() override;

    void OnCommand(const std::wstring& name, const std::wstring& args) override;
    // Missing "preparingTime", "imageID" or "DrinkList", and a faulty drink entry, leave
    // the machine out with a message; a missing "Statusbar" only shows no bar.
    bool LoadSpecificXml(const TiXmlElement* element) override;
    void ReloadImages() override;
    void ReloadAnimationImages() override;
    void Draw(Graphics* g) override;
    void Update() override;

    using TPSEquipment::AssignFrom;
    virtual void AssignFrom(const DrinkMachine& other);
    virtual void DrawStatusbar(Graphics* g);
    virtual void DrawDrinkAnimation(Graphics* g);
    virtual void RegisterCommands();
    virtual void UnregisterCommands();
    virtual void MakeDrink(const std::wstring& name);
    virtual void BindTimelineCallbacks();
    virtual void OnPreparingEnd();
    virtual void OnDrinkAnimationEnd() {}
    virtual void StartDrinkAnimation();
    virtual bool LoadStatusbar(const TiXmlElement* element);
    virtual bool LoadDrinkList(const TiXmlElement* element);

    bool IsPreparing() const { return mPreparing.IsRunning(); }
    bool IsCommandRegistered() const { return mRegistered; }
    const std::shared_ptr<Product>& GetDrink() const { return mDrink; }
    const std::wstring& GetCurrentDrink() const { return mCurrentDrink; }
    const Timeline& GetPreparingTimeline() const { return mPreparing; }
    const Timeline& GetAnimationTimeline() const { return mAnimation; }
    const std::map<std::wstring, std::wstring>& GetDrinkList() const { return mDrinkList; }
    IntPoint GetDrinkPosition() const { return mDrinkPos; }
    int GetStatusbarFrame() const { return mStatusbarFrame; }
    int GetAnimationFrame() const { return mAnimationFrame; }

private:
    void CopyOwnFields(const DrinkMachine& other);
    bool RefuseDrink(const TiXmlElement* element, const std::wstring& cause);

    std::shared_ptr<Product> mDrink;
    Timeline mPreparing;
    Timeline mAnimation;
    int mStatusbarFrameCount = 0;
    int mStatusbarFrame = 0;
    int mAnimationFrameCount = 0;
    int mAnimationFrame = 0;
    IntPoint mStatusbarPos;
    IntPoint mProductOffset;
    IntPoint mDrinkPos;
    std::wstring mImageId;
    std::wstring mStatusbarImageId;
    std::map<std::wstring, std::wstring> mDrinkList;
    std::map<std::wstring, std::weak_ptr<Image>> mDrinkImages;
    std::weak_ptr<Image> mStatusbarImage;
    std::wstring mCurrentDrink;
    std::wstring mDrinkConfiguration;
    std::weak_ptr<Image> mDrinkAnimationImage;
    // Placed (not a picture copy): the command belongs to this machine when free.
    bool mWantsCommand = false;
    bool mRegistered = false;
};

} // namespace Brio
