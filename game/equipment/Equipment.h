#pragma once
// A kitchen station: the image object that the screen places, with its flags, work
// times, customer places and pictures. Templates are built from "Equipment.xml" by the
// factory and never placed; the screen places clones (EquipmentFactory.h).
// Depends on game/objects (ImageObject) and the command layer.

#include "framework/app/commands/CommandHandler.h"
#include "game/objects/ImageObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class TiXmlNode;

namespace Brio {

class TPSEquipment : public CommandHandler, public ImageObject
{
public:
    TPSEquipment() = default;
    // The name is the template name and, until an info record says otherwise, the group.
    explicit TPSEquipment(const std::wstring& name);
    TPSEquipment(const TPSEquipment& other);
    TPSEquipment& operator=(const TPSEquipment& other);
    ~TPSEquipment() override;

    void OnCommand(const std::wstring&, const std::wstring&) override {}

    const std::wstring& GetTemplateName() const { return mTemplateName; }
    // The group is the image part's own name.
    std::wstring GetGroup() { return GetName(); }
    void SetGroup(const std::wstring& group) { SetName(group); }

    float GetWorkTime() const { return mBroken ? mBrokenWorkTime : mWorkTime; }
    void SetWorkTime(float seconds) { mWorkTime = seconds; }
    const std::wstring& GetProductType() const { return mProductType; }
    void SetProductType(const std::wstring& type) { mProductType = type; }
    const std::wstring& GetElementText() const { return mElementText; }
    void SetElementText(const std::wstring& text) { mElementText = text; }
    bool IsBroken() const { return mBroken; }
    bool IsRushMode() const { return mRushMode; }

protected:
    std::wstring mTemplateName;
    std::wstring mProductType;
    float mWorkTime = 0.0f;
    float mBrokenWorkTime = 0.0f;
    int mProductAnimationIndex = 0;
    bool mRushMode = false;
    std::wstring mElementText;
    bool mBroken = false;
};

class Equipment : public TPSEquipment
{
public:
    Equipment() = default;
    explicit Equipment(const std::wstring& name);
    // A clone of the template: see AssignFromTemplate.
    Equipment(const Equipment& other);
    Equipment& operator=(const Equipment&) = delete;
    ~Equipment() override;

    // Copies what a clone takes from its template; the unique id and the heroine-called
    // flag start afresh, the shop pictures are shared. Nothing happens for itself.
    virtual void AssignFromTemplate(const Equipment& other);
    // The kinds read their own elements here; the plain station has none.
    virtual void LoadSpecificXml(const TiXmlElement*) {}
    virtual void SetRushMode(bool on) { mRushMode = on; }
    virtual void MouseEnter(int, int) {}

    void SetUniqId(int id) { mUniqueId = id; }
    int GetUniqId() const { return mUniqueId; }
    void SetHasProductTrays(bool on) { mProductStation = on; }
    bool IsProductStation() const { return mProductStation; }
    bool IsHeroineCalled() const { return mHeroineCalled; }
    void SetHeroineCalled(bool on) { mHeroineCalled = on; }

    bool IsCompulsory() const { return mCompulsory; }
    bool IsCooker() const { return mCooker; }
    bool IsStore() const { return mStore; }
    bool IsBlender() const { return mBlender; }
    bool IsSingleUse() const { return mSingleUse; }
    bool IsMultyEquipment() const { return mMultyEquipment; }
    bool IsTray() const { return mTray; }
    bool IsIgnoreMouse() const { return mIgnoreMouse; }
    bool IsFlowerMachine() const { return mFlowerMachine; }
    const std::wstring& GetTutorialFirstTime() const { return mTutorialFirstTime; }

    void AddCustomerIndex(int index);
    void AddCustomerIndexes(const std::vector<int>& indexes);
    const std::vector<int>& GetCustomerIndexes() const { return mCustomerIndexes; }

    const std::shared_ptr<ImageObject>& GetShopPicture() const { return mShopPicture; }
    const std::shared_ptr<ImageObject>& GetExchangePicture() const { return mExchangePicture; }
    void SetShopPictures(const std::shared_ptr<ImageObject>& shop, const std::shared_ptr<ImageObject>& exchange)
    {
        mShopPicture = shop;
        mExchangePicture = exchange;
    }

private:
    friend std::shared_ptr<Equipment> CreateEquipmentFromXml(const TiXmlNode* node, bool thirdPerson,
        std::wstring* error);
    void NormalizeCustomerIndexes();

    int mWorkingSoundChannel = -1;
    int mCookingSoundChannel = -1;
    bool mProductStation = false;
    bool mHeroineCalled = false;
    bool mCompulsory = false;
    bool mCooker = false;
    bool mStore = false;
    std::vector<int> mCustomerIndexes;
    bool mBlender = false;
    int mUniqueId = 0;
    std::shared_ptr<ImageObject> mShopPicture;
    std::shared_ptr<ImageObject> mExchangePicture;
    std::wstring mBookName;
    bool mFlowerMachine = false;
    bool mIgnoreMouse = false;
    bool mSingleUse = false;
    bool mMultyEquipment = false;
    bool mTray = false;
    std::wstring mTutorialFirstTime;
};

using EquipmentPtr = std::shared_ptr<Equipment>;

} // namespace Brio
