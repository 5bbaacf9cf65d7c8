#pragma once
// A kitchen station: the image object that the screen places, with its flags, work
// times, customer places, pictures and parts (food and product trays, status bars,
// doors, buttons, oil animations, the glass-door oven part, top pictures and specific
// animations). Templates are built from "Equipment.xml" by the factory and never
// placed; the screen places clones (EquipmentFactory.h), steps them every 10 ms,
// draws them in layers and passes them the mouse.
// Depends on game/objects (ImageObject), game/food, particles and the command layer;
// what it needs of the customers and the screen goes through EquipmentHost.h.

#include "framework/app/commands/CommandHandler.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentInfo.h"
#include "game/objects/ImageObject.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class TiXmlNode;

namespace Brio {

namespace Zel {
class zelParticleSystem;
}

class EqButton;
class EqDoor;
class EqStatusbar;
class Food;
class FoodTray;
class OilAnimation;
class POvenDoor;
class Product;
class ProductTray;
using FoodPtr = std::shared_ptr<Food>;

class TPSEquipment : public CommandHandler, public ImageObject
{
public:
    using ProductTrayMap = std::map<int, std::shared_ptr<ProductTray>>;

    TPSEquipment();
    // The name is the template name and, until an info record says otherwise, the group.
    explicit TPSEquipment(const std::wstring& name);
    TPSEquipment(const TPSEquipment& other);
    TPSEquipment& operator=(const TPSEquipment&) = delete;
    ~TPSEquipment() override;

    void OnCommand(const std::wstring&, const std::wstring&) override {}

    // Copies the station fields (not the image part); parts become own copies.
    virtual void AssignFrom(const TPSEquipment& other);
    void AssignFromPtr(const std::shared_ptr<TPSEquipment>& other)
    {
        if (other)
            AssignFrom(*other);
    }
    virtual void CloneStatusbars(const TPSEquipment& other);
    virtual void CloneDoors(const TPSEquipment& other);

    // The product-station step: product trays, status bars, doors.
    void Update() override;

    const std::wstring& GetTemplateName() const { return mTemplateName; }
    // The group is the image part's own name.
    std::wstring GetGroup() { return GetName(); }
    void SetGroup(const std::wstring& group) { SetName(group); }

    // With -1 any product tray.
    virtual bool IsWorking(int trayId = -1) const;
    virtual bool IsAnyTrayWorking() const { return IsWorking(-1); }
    virtual float GetWorkTime() const { return mBroken ? mBrokenWorkTime : mWorkTime; }
    void SetWorkTime(float seconds) { mWorkTime = seconds; }
    void SetBrokenWorkTime(float seconds) { mBrokenWorkTime = seconds; }
    virtual const std::wstring& GetProductType() const { return mProductType; }
    void SetProductType(const std::wstring& type) { mProductType = type; }
    virtual const std::wstring& GetElementText() const { return mElementText; }
    virtual void SetElementText(const std::wstring& text) { mElementText = text; }
    virtual bool IsBroken() const { return mBroken; }
    virtual bool IsRushMode() const { return mRushMode; }
    virtual bool IsSCDCreator() const { return mScdCreator; }
    virtual void SetRushMode(bool on);
    // A copy of particle template 8 when there is none yet (none without the template).
    virtual void CreateRushEffect();
    const std::shared_ptr<Zel::zelParticleSystem>& GetRushEffect() const { return mRushEffect; }

    // Product trays, in ascending id order.
    const ProductTrayMap& GetProductTrays() const { return mProductTrays; }
    virtual void UpdateProductTrays();
    virtual void DrawProductTrays(Graphics* g);
    virtual bool IsOverProductTray(int x, int y);
    virtual bool ClickProductTrays(int x, int y, int button);
    // A station with a single tray always makes on it, whatever its id; otherwise
    // FindFreeProductTray.
    virtual std::shared_ptr<ProductTray> GetFreeProductTray() const;
    // The first tray in id order that is idle, empty and enabled; null when none.
    virtual std::shared_ptr<ProductTray> FindFreeProductTray() const;
    // The static empty pointer for an unknown id.
    virtual const std::shared_ptr<ProductTray>& GetProductTray(int trayId) const;

    // Products at the station (by tray id; an unknown id answers false, empty or nothing).
    virtual bool HasProduct() const;
    virtual bool TrayHasProduct(int trayId) const;
    virtual bool IsTrayProductApplied(int trayId) const;
    virtual std::wstring GetTrayProductName(int trayId) const;
    virtual const std::shared_ptr<Product>& GetTrayProduct(int trayId) const;
    virtual std::shared_ptr<Product> CopyTrayProduct(int trayId) const;
    virtual void ClearTrayProduct(int trayId);
    // No door or working check.
    virtual std::shared_ptr<Product> TakeTrayProduct(int trayId);
    // The products of every idle tray, in id order.
    virtual std::vector<std::shared_ptr<Product>> TakeAllProducts();
    // The heroine brings a product; false when the station does not take it.
    virtual bool AcceptProduct(const std::shared_ptr<Product>& product, int trayId);
    virtual bool CanGiveProduct(int trayId);
    virtual std::shared_ptr<Product> TakeProduct(int trayId);
    // Starts making the component on the free tray; ready tells whether the component
    // check passed (a replacing start leaves it false).
    virtual bool MakeProduct(const std::wstring& componentName, bool* ready = nullptr);
    virtual void SetProductAppearTime(float seconds);
    virtual void CloseDoor(int index);
    virtual void StartDoor(int index);
    const std::shared_ptr<ImageObject>& GetWorkingAnimation() const { return mWorkingAnimation; }

    // Status bars and doors, in list order; indexes past the end (or negative) do nothing.
    virtual bool LoadStatusbars(const TiXmlElement* element);
    virtual void UpdateStatusbars();
    virtual void DrawStatusbars(Graphics* g);
    virtual void StartStatusbars(const std::wstring& product, int index);
    virtual void StopStatusbars();
    const std::vector<std::shared_ptr<EqStatusbar>>& GetStatusbars() const { return mStatusbars; }
    virtual bool LoadDoors(const TiXmlElement* element);
    virtual bool LoadSCDCreator(const TiXmlElement* element);
    virtual void UpdateDoors();
    virtual void DrawDoors(Graphics* g);
    virtual bool DrawFlowermateDoor(Graphics* g);
    virtual const std::vector<std::shared_ptr<EqDoor>>& GetDoors() const { return mDoors; }
    virtual std::shared_ptr<EqDoor> GetDoor(int index) const;
    const std::shared_ptr<EqDoor>& GetMainDoor() const { return mMainDoor; }
    virtual void SetDoorHoldIndex(int index, int value);
    virtual void SetDoorHoldIndexQuiet(int index, int value);
    virtual bool IsDoorHolding(int index) const;
    virtual void SetDoorItemImage(const std::wstring& id) { mDoorItemImage = id; }

protected:
    std::wstring mTemplateName;
    ProductTrayMap mProductTrays;
    std::wstring mProductType;
    std::shared_ptr<ImageObject> mWorkingAnimation;
    float mWorkTime = 0.0f;
    float mBrokenWorkTime = 0.0f;
    int mProductAnimationIndex = 0;
    bool mRushMode = false;
    std::shared_ptr<Zel::zelParticleSystem> mRushEffect;
    std::vector<std::shared_ptr<EqStatusbar>> mStatusbars;
    std::vector<std::shared_ptr<EqDoor>> mDoors;
    std::shared_ptr<EqDoor> mMainDoor;
    std::wstring mElementText;
    std::wstring mDoorItemImage;
    bool mScdCreator = false;
    bool mBroken = false;
};

class Equipment : public TPSEquipment
{
public:
    using FoodTrayMap = std::map<int, std::shared_ptr<FoodTray>>;
    // The indexes of the station's own picture.
    enum Picture { PICTURE_NORMAL = 0, PICTURE_HIGHLIGHTED = 1, PICTURE_RED = 2, PICTURE_WORKING = 3, PICTURE_BROKEN = 4 };

    Equipment();
    explicit Equipment(const std::wstring& name);
    // A clone of the template: see AssignFromTemplate.
    Equipment(const Equipment& other);
    Equipment& operator=(const Equipment&) = delete;
    ~Equipment() override;

    // Copies what a clone takes from its template: own copies of every part but the
    // shop pictures, which are shared; the unique id and the heroine-called flag start
    // afresh. Nothing happens for itself.
    virtual void AssignFromTemplate(const Equipment& other);
    void AssignFromTemplatePtr(const std::shared_ptr<Equipment>& other)
    {
        if (other)
            AssignFromTemplate(*other);
    }
    // The kinds read their own elements here; the plain station has none.
    virtual bool LoadSpecificXml(const TiXmlElement*) { return true; }
    // Set when a kind refused its own elements; the factory then leaves the station out.
    const std::wstring& GetDescriptionFault() const { return mDescriptionFault; }

    // Image part: the parts follow the station.
    void SetPosition(int x, int y, bool fitToImage = false) override;
    void SetPositionF(float x, float y, bool fitToImage = false) override;
    void SetXF(float x) override;
    void SetYF(float y) override;
    void Update() override;
    void Draw(Graphics* g) override;
    bool MouseDown(int x, int y, int button, int clickCount) override;
    // The station's hover: the scene's hover test of the image part is the station's
    // MouseEnter, which the kinds replace.
    bool HitTestIfOverAllowed(int x, int y) final { return MouseEnter(x, y); }
    virtual bool MouseEnter(int x, int y);

    // Update, drawing and sounds.
    virtual void DrawForPicture(Graphics* g);
    virtual void DrawOilAnimations(Graphics* g);
    virtual void DrawPOvenDoor(Graphics* g);
    virtual void DrawSpecificAnimations(Graphics* g);
    virtual void UpdateSpecificAnimations();
    virtual void StopSpecificAnimations(bool letFinish);
    virtual void PlaySpecificAnimation(const std::wstring& name);
    virtual void StartOilAnimations(int trayId);
    virtual void StopOilAnimations(int trayId);
    virtual void StopBlender();
    void SetRushMode(bool on) override;
    virtual void ReloadImages();
    virtual void ReloadAnimationImages();
    virtual void AddImageAnimation(const std::weak_ptr<Image>& image, int offsetX, int offsetY, float scale,
        bool allFrames, const std::vector<int>& frames);
    virtual void SetImageAnimations(const AnimationConfig& normal, const AnimationConfig& highlighted,
        const AnimationConfig& red, const AnimationConfig& working, const AnimationConfig& broken);
    // Null for an empty or unknown key.
    virtual SharedImageRef GetImageByKey(const std::wstring& key);
    // Empty for an empty or unknown key.
    virtual const std::wstring& GetImageIdByKey(const std::wstring& key);
    // The blender's mix on tray 0 becomes the drink of its recipe on tray 1.
    virtual bool FinishBlending();
    // The heroine arrived to make a product: the button of that name, the tutorial
    // gate, the product step, then the report, the sounds and the animation.
    bool MakeProduct(const std::wstring& name, bool* ready = nullptr) override;
    const std::shared_ptr<ProductTray>& GetProductTrayEntry(int id) const { return GetProductTray(id); }
    void EnableProductTray(int id);
    virtual void PlayLooseAnimation() {}
    // The smoke over a broken station at one mark point (kind 4; `value` from 0.4 to 0.8
    // varies its puffs); null for any other kind (SmokeMark.cpp).
    virtual std::shared_ptr<ImageObject> CreateMarkEffect(int kind, int x, int y, float value);

    // Loaders of the template element.
    virtual bool LoadImages(const TiXmlElement* images);
    virtual bool LoadTopImages(const TiXmlElement* topImages);
    virtual bool LoadSpecificAnimations(const TiXmlElement* element);
    virtual void CloneSpecificAnimations(const Equipment& other);
    virtual bool LoadOilAnimation(const TiXmlElement* element);
    virtual void LoadFoodTrays(const TiXmlElement* element);
    virtual void LoadProductTrays(const TiXmlElement* element);
    virtual bool LoadWorkingAnimation(const TiXmlElement* element);
    virtual bool LoadPOvenDoor(const TiXmlElement* element);
    virtual bool LoadBookName(const TiXmlElement* element);
    virtual void CloneProductTrays(const ProductTrayMap& trays);
    virtual void CloneButtons(const std::vector<std::shared_ptr<EqButton>>& buttons);
    void SetButtons(const std::vector<std::shared_ptr<EqButton>>& buttons) { mButtons = buttons; }

    // Food trays, in ascending id order.
    size_t GetFoodTrayCount() const { return mFoodTrays.size(); }
    const FoodTrayMap& GetFoodTrays() const { return mFoodTrays; }
    virtual bool HasFoodTray(int id) const { return mFoodTrays.count(id) != 0; }
    virtual bool TrayHasFood(int id) const;
    virtual bool HasFood() const;
    virtual bool IsAnyFoodCooking() const;
    virtual const std::shared_ptr<FoodTray>& FindTrayForFood(const FoodPtr& food) const;
    virtual bool CanAcceptFood(const std::wstring& type, bool cooked) const;
    virtual bool CanAcceptFoodItem(const FoodPtr& food) const;
    virtual bool IsOverFoodTray(int x, int y) const;
    virtual const std::shared_ptr<FoodTray>& GetFirstFoodTrayAt(int x, int y) const;
    virtual void GiveFoodAtPoint(int x, int y);
    virtual void UpdateFoodTrays();
    virtual void DrawFoodTraysBehind(Graphics* g);
    virtual void DrawFoodTraysInFront(Graphics* g);
    virtual void ClearFoodTrays();
    virtual void RemoveAllFoodTrays() { mFoodTrays.clear(); }
    virtual const std::shared_ptr<FoodTray>& GetFoodTrayRef(int id) const;
    virtual void AddFoodTray(const std::shared_ptr<FoodTray>& tray);
    virtual void AddProductTray(const std::shared_ptr<ProductTray>& tray);
    virtual bool AllTraysHaveFood() const;

    // Food hand-over.
    virtual bool AcceptFood(int x, int y);
    virtual bool PutFoodOnTray(FoodPtr& food, bool& taken, int trayId);
    virtual FoodPtr GiveFood(int trayId);
    virtual void ServeFoodToCustomer(int customerIndex, int trayId, int unused);
    virtual bool FinishPOven();
    virtual void ServePOvenCustomer(const EquipmentCustomerPtr& customer);
    void FinishPOvenServe(const EquipmentCustomerPtr& customer);
    virtual bool PutIntoPOven(const FoodPtr& food);
    virtual bool IsBlenderMixUnwanted() const;
    virtual void UpdateCustomerOrders();
    virtual void RecheckTrayOrders();
    virtual void GiveFirstFood();
    virtual bool OfferFoodToCustomer(const FoodPtr& food);
    virtual void NotifyCustomer(int customerIndex, const IntPoint& value);
    virtual void NotifyBlenderCustomers(const IntPoint& value);
    int GetServedTrayId() const { return mServedTrayId; }
    const EquipmentCustomerPtr& GetServedCustomer() const { return mServedCustomer; }

    // Buttons, pictures, clicks and the heroine.
    const std::vector<std::shared_ptr<EqButton>>& GetButtons() const { return mButtons; }
    const std::shared_ptr<EqButton>& GetPressedButton() const { return mPressedButton; }
    virtual void AttachButtons();
    virtual void UpdateButtons();
    virtual void StopButtonPulses();
    virtual void DrawButtons(Graphics* g);
    virtual void PlaceImages();
    virtual void DrawImages(Graphics* g);
    virtual bool HoverButtons(int x, int y);
    // How far a hovered button of a product station grows.
    virtual float GetHoverButtonScale() const { return 1.35f; }
    virtual bool ClickButtons(int x, int y, int button);
    // Runs "mira_command(equipment,<action>,<id>,<item>,<x>,<y>,<layer>)" at once.
    virtual void SendHeroine(const std::wstring& action, const std::wstring& item, ImageObject& target);
    virtual void ShowAngryIcon(int trayId);
    // The order bubbles of a play mode this game has no screen for: never any.
    virtual bool CheckListedObjects() const { return false; }

    // The food definitions of the selected buttons, in button order.
    virtual std::vector<std::wstring> GetSelectedButtonFoods() const;
    // The shop's record of this station, as the template copied it.
    const EquipmentInfo& GetInfo() const { return mInfo; }
    const std::wstring& GetNextEquipment() const { return mInfo.next; }
    const std::wstring& GetDesc() const { return mInfo.desc; }
    const std::wstring& GetText() const { return mInfo.text; }
    int GetPrice() const { return mInfo.price; }
    int GetSellPrice() const { return mInfo.sellPrice; }
    int GetRepairPrice() const { return mInfo.repairPrice; }
    int GetSellBrokenPrice() const { return mInfo.sellBrokenPrice; }
    // Group, work times, prices and texts from the record.
    void ApplyInfo(const EquipmentInfo& info);

    void SetUniqId(int id) { mUniqueId = id; }
    int GetUniqId() const { return mUniqueId; }
    void SetHasProductTrays(bool on) { mProductStation = on; }
    bool IsProductStation() const { return mProductStation; }
    bool IsHeroineCalled() const { return mHeroineCalled; }
    void SetHeroineCalled(bool on) { mHeroineCalled = on; }
    void SetMarked(bool on) { mMarked = on; }
    bool IsMarked() const { return mMarked; }
    void SetBroken(bool broken)
    {
        mBroken = broken;
        mBrokenAnimationPending = true;
    }
    void SetCookingTime(float seconds) { mWorkTime = seconds; }
    void SetWorkSpot(const WorkSpot& spot) { mWorkSpot = spot; }
    const WorkSpot& GetWorkSpot() const { return mWorkSpot; }

    virtual bool IsCompulsory() const { return mCompulsory; }
    bool IsCooker() const { return mCooker; }
    bool IsStore() const { return mStore; }
    bool IsBlender() const { return mBlender; }
    bool IsSingleUse() const { return mSingleUse; }
    bool IsMultyEquipment() const { return mMultyEquipment; }
    bool IsTray() const { return mTray; }
    bool IsIgnoreMouse() const { return mIgnoreMouse; }
    bool IsFlowerMachine() const { return mFlowerMachine; }
    bool HasPOvenDoor() const { return mPOvenDoor != nullptr; }
    const std::shared_ptr<POvenDoor>& GetPOvenDoor() const { return mPOvenDoor; }
    const std::wstring& GetBookName() const { return mBookName; }
    const std::wstring& GetTutorialFirstTime() const { return mTutorialFirstTime; }

    void AddCustomerIndex(int index);
    void AddCustomerIndexes(const std::vector<int>& indexes);
    void ClearCustomerIndexes() { mCustomerIndexes.clear(); }
    const std::vector<int>& GetCustomerIndexes() const { return mCustomerIndexes; }

    const std::vector<std::shared_ptr<ImageObject>>& GetTopImages() const { return mImages; }
    const std::vector<std::shared_ptr<OilAnimation>>& GetOilAnimations() const { return mOilAnimations; }
    const std::map<std::wstring, std::shared_ptr<ImageObject>>& GetSpecificAnimations() const
    {
        return mSpecificAnimations;
    }
    const std::map<std::wstring, NamedAnimationConfig>& GetShopPictureIds() const { return mShopPictureIds; }
    const std::map<std::wstring, NamedAnimationConfig>& GetShopImageIds() const { return mShopImageIds; }
    // Shop pictures and the rush outline (EquipmentShop.cpp).
    // The image of "ImageShop" ("ImageBrokenShop" when broken) while the shop picture
    // is not built, else that of "ImageShopExchange" while the exchange picture is
    // not built; null otherwise.
    virtual SharedImageRef GetShopImage(bool broken);
    // Built once from its record, shared with the copies made afterwards; later calls
    // give the first picture whatever `broken` says.
    virtual const std::shared_ptr<ImageObject>& LoadShopImage(bool broken);
    virtual const std::shared_ptr<ImageObject>& LoadShopExchangeImage(bool broken);
    // Renders a fresh copy of the station off screen and gives its opaque outline to
    // the rush effect; the rush calls it in place of CreateRushEffect.
    virtual void RenderPicture();
    void CreateRushEffect() override { RenderPicture(); }
    // Nothing for an index past the buttons.
    virtual void SetButtonSelected(int index, bool selected);
    const std::shared_ptr<ImageObject>& GetShopPicture() const { return mShopPicture; }
    const std::shared_ptr<ImageObject>& GetExchangePicture() const { return mExchangePicture; }
    void SetShopPictures(const std::shared_ptr<ImageObject>& shop, const std::shared_ptr<ImageObject>& exchange)
    {
        mShopPicture = shop;
        mExchangePicture = exchange;
    }
    int GetWorkingSoundChannel() const { return mWorkingSoundChannel; }
    void SetWorkingSoundChannel(int channel) { mWorkingSoundChannel = channel; }
    int GetCookingSoundChannel() const { return mCookingSoundChannel; }
    void SetCookingSoundChannel(int channel) { mCookingSoundChannel = channel; }

protected:
    // Logs the fault with its element and keeps the first one for the factory.
    void RefuseDescription(const TiXmlElement* element, const std::wstring& cause);
    // Keeps the fault for the factory without logging it (its reader already did).
    void NoteDescriptionFault(const std::wstring& fault);
    // Either of the two: an empty cause means a number reader logged the fault already,
    // and `unread` tells the factory. False, for a loader to return.
    bool RefuseDescription(const TiXmlElement* element, const std::wstring& cause, const std::wstring& unread);

private:
    friend std::shared_ptr<Equipment> CreateEquipmentFromXml(const TiXmlNode* node, bool thirdPerson,
        std::wstring* error);
    void CopyStationFields(const Equipment& other);
    void NormalizeCustomerIndexes();
    void DrawLayers(Graphics* g, bool forPicture);
    void MovePartsTo(float x, float y);
    std::wstring LowerGroup() { return WStringToLowerCopy(GetName()); }
    static std::wstring WStringToLowerCopy(const std::wstring& text);

    int mWorkingSoundChannel = -1;
    int mCookingSoundChannel = -1;
    bool mProductStation = false;
    bool mHeroineCalled = false;
    FoodTrayMap mFoodTrays;
    bool mCompulsory = false;
    bool mCooker = false;
    bool mStore = false;
    std::vector<int> mCustomerIndexes;
    bool mMarked = false;
    bool mBlender = false;
    int mUniqueId = 0;
    std::vector<std::shared_ptr<EqButton>> mButtons;
    std::shared_ptr<EqButton> mPressedButton;
    WorkSpot mWorkSpot;
    std::vector<std::shared_ptr<ImageObject>> mImages;
    std::shared_ptr<ImageObject> mShopPicture;
    std::shared_ptr<ImageObject> mExchangePicture;
    std::vector<std::shared_ptr<OilAnimation>> mOilAnimations;
    std::wstring mBookName;
    std::wstring mScratchText;
    bool mFlowerMachine = false;
    std::map<std::wstring, std::shared_ptr<ImageObject>> mSpecificAnimations;
    bool mIgnoreMouse = false;
    std::shared_ptr<POvenDoor> mPOvenDoor;
    bool mTray = false;
    int mServedTrayId = -1;
    EquipmentCustomerPtr mServedCustomer;
    bool mSingleUse = false;
    bool mMultyEquipment = false;
    bool mBrokenAnimationPending = false;
    std::map<std::wstring, NamedAnimationConfig> mShopPictureIds;
    std::map<std::wstring, NamedAnimationConfig> mShopImageIds;
    std::wstring mTutorialFirstTime;
    EquipmentInfo mInfo;
    std::wstring mDescriptionFault;
};

using EquipmentPtr = std::shared_ptr<Equipment>;

// The served look of a pizza-shop food: its ready picture, the chain's pictures cleared.
void UpdateFoodChainImages(const FoodPtr& food);

} // namespace Brio
