#pragma once
// A button on a station that chooses what the station makes: a picture with its
// highlighted form, the heroine's actions for a left and a right press, the item it
// names, and a few extra pictures by key. Depends on game/objects and the station.

#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/objects/ImageObject.h"

#include <map>
#include <string>

class TiXmlNode;

namespace Brio {

class Equipment;

class EqButton : public ImageObject
{
public:
    EqButton() : ImageObject(kDesignRect) {}
    ~EqButton() override = default;

    // The hover test: highlights a selected button under the point; always false.
    bool HitTestIfOverAllowed(int x, int y) override;

    // Ignored for null; otherwise the button sits at the owner's position plus its own.
    virtual void SetOwner(Equipment* owner);
    virtual Equipment* GetOwner() const { return mOwner; }
    using ImageObject::MouseDown;
    virtual bool MouseDown(int x, int y, int button);
    virtual EqButton& AssignFrom(const EqButton& other);
    // False (the station drops the button) without "id", "foodDefinition" or pictures,
    // or with an action or item that would break the heroine's command.
    virtual bool LoadFromXml(const TiXmlNode* node);
    virtual int GetId() const { return mId; }
    virtual const std::wstring& GetLeftClickCommand() const { return mLeftClickCommand; }
    virtual const std::wstring& GetRightClickCommand() const { return mRightClickCommand; }
    virtual const std::wstring& GetFoodDefinition() const { return mFoodDefinition; }
    virtual void SetSelected(bool selected) { mSelected = selected; }
    virtual bool IsSelected() const { return mSelected; }
    virtual bool IsForSale() const { return mSell; }
    virtual SharedImageRef GetImageByKey(const std::wstring& key);
    // Empty for an empty or unknown key.
    virtual const std::wstring& GetImageIdByKey(const std::wstring& key);
    virtual bool LoadImages(const TiXmlNode* node);
    bool IsHovered() const { return mHovered; }

private:
    bool HitsPicture(int x, int y);

    Equipment* mOwner = nullptr; // not owned
    std::wstring mLeftClickCommand;
    std::wstring mRightClickCommand;
    std::wstring mFoodDefinition;
    std::wstring mImageIdText;
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mId = 0;
    bool mHovered = false;
    bool mSelected = true;
    bool mSell = false;
    std::map<std::wstring, NamedAnimationConfig> mImages;
};

} // namespace Brio
