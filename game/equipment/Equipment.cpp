// Construction, copying and the part loaders and part lists of a station.
#include "game/equipment/Equipment.h"
#include "particles/ParticleTemplateSource.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/parts/EqDoor.h"
#include "game/equipment/parts/FlowermateDoor.h"
#include "game/equipment/parts/EqStatusbar.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/equipment/parts/OilAnimation.h"
#include "game/equipment/parts/POvenDoor.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/food/Food.h"
#include "libCore/Parsers/XmlReaders.h"
#include "particles/zelParticleSystem.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {

const std::shared_ptr<FoodTray> kNoFoodTray;

const char* const kShopPictures[] = {"ImageShop", "ImageBrokenShop", "ImageShopExchange"};
const char* const kShopImages[] = {"ImageShopSelMask", "ImageShopDS", "ImageShopTray", "ImageShopTraySelMask",
    "ImageShopTrayDS", "ImageShopIcon", "ImageShopTrayIcon"};

// A station animation from its description and its read record; "fps" (12 by
// default) is 1..1000, else named and 12.
std::shared_ptr<ImageObject::ImageConfig> MakeAnimation(const TiXmlElement* e, const AnimationConfig& record)
{
    int fps = 12, read = 0;
    bool bad = false;
    if (ReadWholeXmlNumber(e, "fps", read, bad) && read >= 1 && read <= 1000)
        fps = read;
    else if (e && e->Attribute("fps"))
        NoteEquipmentIssue(e, L"\"fps\" is not a number of frames a second from 1 to 1000; 12 kept");
    auto config = std::make_shared<ImageObject::ImageConfig>();
    config->mImage = record.image;
    config->mFrames = GetAnimationFrames(record);
    config->mFps = static_cast<int16_t>(std::clamp(fps, 1, 1000));
    config->mScale = record.scale;
    config->mOffset = IntPoint(record.ox, record.oy);
    config->mLoopStart = record.loopStart;
    config->mLoopEnd = record.loopEnd;
    return config;
}

} // namespace

// ---- TPSEquipment ----

TPSEquipment::TPSEquipment() : ImageObject(kDesignRect) { CreateRushEffect(); }

TPSEquipment::TPSEquipment(const std::wstring& name) : ImageObject(kDesignRect), mTemplateName(name)
{
    SetName(name);
    CreateRushEffect();
}

TPSEquipment::TPSEquipment(const TPSEquipment& other) : CommandHandler(other), ImageObject(other)
{
    mTemplateName = other.mTemplateName;
    AssignFrom(other);
    CreateRushEffect();
}

TPSEquipment::~TPSEquipment() = default;

void TPSEquipment::AssignFrom(const TPSEquipment& other)
{
    mProductAnimationIndex = 0;
    if (this == &other)
        return;
    mTemplateName = other.mTemplateName;
    mProductTrays = other.mProductTrays;
    mProductType = other.mProductType;
    mWorkTime = other.mWorkTime;
    mBrokenWorkTime = other.mBrokenWorkTime;
    mElementText = other.mElementText;
    mScdCreator = other.mScdCreator;
    mBroken = other.mBroken;
    mDoorItemImage = other.mDoorItemImage;
    CloneStatusbars(other);
    mWorkingAnimation = other.mWorkingAnimation ? std::make_shared<ImageObject>(*other.mWorkingAnimation) : nullptr;
    if (!other.mDoors.empty())
        CloneDoors(other);
    else
        mDoors.clear();
    mMainDoor.reset();
    if (const auto& door = other.mMainDoor) {
        if (auto* flowermate = dynamic_cast<const FlowermateDoor*>(door.get()))
            mMainDoor = std::make_shared<FlowermateDoor>(*flowermate);
        else
            mMainDoor = std::make_shared<EqDoor>(*door);
        mMainDoor->SetOwner(dynamic_cast<Equipment*>(this));
    }
}

void TPSEquipment::CloneStatusbars(const TPSEquipment& other)
{
    mStatusbars.clear();
    for (const auto& bar : other.mStatusbars)
        if (bar) {
            auto copy = std::make_shared<EqStatusbar>(*bar);
            copy->SetOwner(dynamic_cast<Equipment*>(this));
            mStatusbars.push_back(copy);
        }
}

void TPSEquipment::CloneDoors(const TPSEquipment& other)
{
    mDoors.clear();
    for (const auto& door : other.mDoors)
        if (door) {
            auto copy = std::make_shared<EqDoor>(*door);
            copy->SetOwner(dynamic_cast<Equipment*>(this));
            mDoors.push_back(copy);
        }
}

void TPSEquipment::Update()
{
    UpdateProductTrays();
    UpdateStatusbars();
    UpdateDoors();
}

bool TPSEquipment::IsWorking(int trayId) const
{
    for (const auto& [id, tray] : mProductTrays)
        if ((trayId < 0 || id == trayId) && tray->IsWorking())
            return true;
    return false;
}

void TPSEquipment::CreateRushEffect()
{
    if (mRushEffect)
        return;
    if (auto system = CloneParticleTemplate(8))
        mRushEffect = std::shared_ptr<Zel::zelParticleSystem>(std::move(system));
}

void TPSEquipment::UpdateProductTrays()
{
    for (const auto& entry : mProductTrays)
        entry.second->Update();
}

void TPSEquipment::DrawProductTrays(Graphics* g)
{
    for (const auto& entry : mProductTrays)
        entry.second->Draw(g);
}

bool TPSEquipment::IsOverProductTray(int x, int y)
{
    for (const auto& entry : mProductTrays)
        if (entry.second->HitTestIfOverAllowed(x, y))
            return true;
    return false;
}

bool TPSEquipment::ClickProductTrays(int x, int y, int button)
{
    for (const auto& entry : mProductTrays)
        if (entry.second->MouseDown(x, y, button))
            return true;
    return false;
}

bool TPSEquipment::LoadStatusbars(const TiXmlElement* element)
{
    mStatusbars.clear();
    if (!element)
        return true;
    for (const TiXmlElement* list = element->FirstChildElement("Statusbars"); list;
         list = list->NextSiblingElement("Statusbars"))
        for (const TiXmlElement* e = list->FirstChildElement("Statusbar"); e; e = e->NextSiblingElement("Statusbar")) {
            auto bar = std::make_shared<EqStatusbar>();
            bar->SetOwner(dynamic_cast<Equipment*>(this));
            if (bar->LoadFromXml(e))
                mStatusbars.push_back(bar);
        }
    return true;
}

void TPSEquipment::UpdateStatusbars()
{
    for (const auto& bar : mStatusbars)
        bar->Update();
}

void TPSEquipment::DrawStatusbars(Graphics* g)
{
    for (const auto& bar : mStatusbars)
        bar->Draw(g);
}

void TPSEquipment::StartStatusbars(const std::wstring& product, int index)
{
    if (index < 0) {
        for (const auto& bar : mStatusbars)
            bar->Start(product);
    } else if (static_cast<size_t>(index) < mStatusbars.size()) {
        mStatusbars[static_cast<size_t>(index)]->Start(product);
    }
}

void TPSEquipment::StopStatusbars()
{
    for (const auto& bar : mStatusbars)
        bar->Stop();
}

bool TPSEquipment::LoadDoors(const TiXmlElement* element)
{
    mMainDoor.reset();
    mDoors.clear();
    if (!element)
        return false;
    Equipment* owner = dynamic_cast<Equipment*>(this);
    for (const TiXmlElement* list = element->FirstChildElement("Doors"); list; list = list->NextSiblingElement("Doors"))
        for (const TiXmlElement* e = list->FirstChildElement("Door"); e; e = e->NextSiblingElement("Door")) {
            auto door = std::make_shared<EqDoor>();
            door->SetOwner(owner);
            if (door->LoadFromXml(e))
                mDoors.push_back(door);
        }
    if (mDoors.empty()) {
        std::shared_ptr<EqDoor> door = std::make_shared<EqDoor>();
        door->SetOwner(owner);
        if (!door->LoadFromXml(element)) {
            door = std::make_shared<FlowermateDoor>();
            door->SetOwner(owner);
            if (!door->LoadFromXml(element))
                return false;
        }
        mMainDoor = door;
    }
    return true;
}

bool TPSEquipment::LoadSCDCreator(const TiXmlElement* element)
{
    mScdCreator = false;
    if (!element)
        return false;
    mScdCreator = element->FirstChildElement("SCDCreator") != nullptr;
    return mScdCreator;
}

void TPSEquipment::UpdateDoors()
{
    for (const auto& door : mDoors)
        door->Update();
    if (mMainDoor)
        mMainDoor->Update();
}

void TPSEquipment::DrawDoors(Graphics* g)
{
    for (const auto& door : mDoors)
        door->Draw(g);
    if (mMainDoor)
        mMainDoor->Draw(g);
}

bool TPSEquipment::DrawFlowermateDoor(Graphics* g)
{
    if (!dynamic_cast<FlowermateDoor*>(mMainDoor.get()))
        return false;
    mMainDoor->Draw(g);
    return true;
}

std::shared_ptr<EqDoor> TPSEquipment::GetDoor(int index) const
{
    return static_cast<unsigned>(index) < mDoors.size() ? mDoors[static_cast<size_t>(index)] : nullptr;
}

void TPSEquipment::SetDoorHoldIndex(int index, int value)
{
    if (auto door = GetDoor(index))
        door->SetHoldIndex(value);
}

void TPSEquipment::SetDoorHoldIndexQuiet(int index, int value)
{
    if (auto door = GetDoor(index))
        door->SetHoldIndexQuiet(value);
}

bool TPSEquipment::IsDoorHolding(int index) const
{
    auto door = GetDoor(index);
    return door && door->IsHolding();
}

// ---- Equipment: construction and copies ----

Equipment::Equipment() = default;

Equipment::Equipment(const std::wstring& name) : TPSEquipment(name) {}

Equipment::Equipment(const Equipment& other) : TPSEquipment(other) { CopyStationFields(other); }

Equipment::~Equipment() = default;

std::wstring Equipment::WStringToLowerCopy(const std::wstring& text) { return WStringToLower(text); }

void Equipment::AssignFromTemplate(const Equipment& other)
{
    if (this == &other)
        return;
    ImageObject::operator=(other);
    TPSEquipment::AssignFrom(other);
    CopyStationFields(other);
}

void Equipment::CopyStationFields(const Equipment& other)
{
    // The station part was copied before this object was a station: bind its parts now.
    for (const auto& bar : mStatusbars)
        bar->SetOwner(this);
    for (const auto& door : mDoors)
        door->SetOwner(this);
    if (mMainDoor)
        mMainDoor->SetOwner(this);
    mFoodTrays.clear();
    for (const auto& entry : other.mFoodTrays)
        AddFoodTray(std::make_shared<FoodTray>(*entry.second));
    mProductStation = other.mProductStation;
    if (mProductStation) {
        mProductType = other.mProductType;
        // Before the trays, which share the station's working animation.
        mWorkingAnimation =
            other.mWorkingAnimation ? std::make_shared<ImageObject>(*other.mWorkingAnimation) : nullptr;
        CloneProductTrays(other.mProductTrays);
    } else {
        // Without the flag the trays were never read; a clone shares nothing with its template.
        mProductType.clear();
        mProductTrays.clear();
    }
    mImages.clear();
    for (const auto& image : other.mImages)
        mImages.push_back(std::make_shared<ImageObject>(*image));
    mOilAnimations.clear();
    for (const auto& oil : other.mOilAnimations) {
        auto copy = std::make_shared<OilAnimation>(*oil);
        copy->SetOwner(this);
        mOilAnimations.push_back(copy);
    }
    CloneSpecificAnimations(other);
    CloneButtons(other.mButtons);
    mPOvenDoor.reset();
    if (other.mPOvenDoor) {
        mPOvenDoor = std::make_shared<POvenDoor>(*other.mPOvenDoor);
        mPOvenDoor->SetOwner(this);
    }
    mShopPicture = other.mShopPicture;
    mExchangePicture = other.mExchangePicture;
    mShopPictureIds = other.mShopPictureIds;
    mShopImageIds = other.mShopImageIds;
    mCompulsory = other.mCompulsory;
    mCooker = other.mCooker;
    mStore = other.mStore;
    mBlender = other.mBlender;
    mCustomerIndexes = other.mCustomerIndexes;
    mMarked = other.mMarked;
    mWorkSpot = other.mWorkSpot;
    mBookName = other.mBookName;
    mFlowerMachine = other.mFlowerMachine;
    mIgnoreMouse = other.mIgnoreMouse;
    mSingleUse = other.mSingleUse;
    mMultyEquipment = other.mMultyEquipment;
    mTray = other.mTray;
    mTutorialFirstTime = other.mTutorialFirstTime;
    mInfo = other.mInfo;
    mUniqueId = 0;
    mHeroineCalled = false;
}

void Equipment::CloneSpecificAnimations(const Equipment& other)
{
    mSpecificAnimations.clear();
    for (const auto& [name, animation] : other.mSpecificAnimations) {
        auto copy = std::make_shared<ImageObject>(*animation);
        copy->SetPositionF(animation->GetXF(), animation->GetYF());
        mSpecificAnimations[name] = copy;
    }
}

void Equipment::CloneProductTrays(const ProductTrayMap& trays)
{
    mProductTrays.clear();
    for (const auto& entry : trays)
        AddProductTray(std::make_shared<ProductTray>(*entry.second));
}

void Equipment::CloneButtons(const std::vector<std::shared_ptr<EqButton>>& buttons)
{
    mButtons.clear();
    for (const auto& button : buttons) {
        auto copy = std::make_shared<EqButton>();
        copy->AssignFrom(*button);
        copy->SetOwner(this);
        mButtons.push_back(copy);
    }
}

void Equipment::AddCustomerIndex(int index)
{
    mCustomerIndexes.push_back(index);
    NormalizeCustomerIndexes();
}

void Equipment::AddCustomerIndexes(const std::vector<int>& indexes)
{
    mCustomerIndexes.insert(mCustomerIndexes.end(), indexes.begin(), indexes.end());
    NormalizeCustomerIndexes();
}

void Equipment::NormalizeCustomerIndexes()
{
    std::sort(mCustomerIndexes.begin(), mCustomerIndexes.end());
    mCustomerIndexes.erase(std::unique(mCustomerIndexes.begin(), mCustomerIndexes.end()), mCustomerIndexes.end());
}

// ---- loaders ----

bool Equipment::LoadImages(const TiXmlElement* images)
{
    if (!images)
        return false;
    mShopPictureIds.clear();
    mShopImageIds.clear();
    for (const char* key : kShopPictures) {
        NamedAnimationConfig record;
        if (LoadNamedAnimationConfig(images->FirstChildElement(key), record))
            mShopPictureIds[StringToWString(key)] = record;
    }
    for (const char* key : kShopImages) {
        NamedAnimationConfig record;
        if (LoadNamedAnimationConfig(images->FirstChildElement(key), record))
            mShopImageIds[StringToWString(key)] = record;
    }
    AnimationConfig pictures[5];
    const char* const names[5] = {"Image", "ImageHL", "ImageRedHL", "Animation", "ImageBroken"};
    for (int i = 0; i < 5; ++i)
        ReadEquipmentAnimation(images->FirstChildElement(names[i]), pictures[i]);
    SetImageAnimations(pictures[0], pictures[1], pictures[2], pictures[3], pictures[4]);
    return true;
}

bool Equipment::LoadTopImages(const TiXmlElement* topImages)
{
    if (!topImages)
        return false;
    for (const TiXmlElement* e = topImages->FirstChildElement("Image"); e; e = e->NextSiblingElement("Image")) {
        AnimationConfig record;
        if (!ReadEquipmentAnimation(e, record))
            continue;
        auto image = std::make_shared<ImageObject>(kDesignRect);
        image->AddAnimationById(record.image, record.ox, record.oy, record.scale, false);
        mImages.push_back(image);
    }
    return true;
}

bool Equipment::LoadSpecificAnimations(const TiXmlElement* element)
{
    mSpecificAnimations.clear();
    const TiXmlElement* list = element ? element->FirstChildElement("SpecificAnimations") : nullptr;
    if (!list)
        return false;
    for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
        AnimationConfig record;
        if (!ReadEquipmentAnimation(e, record)) {
            NoteEquipmentIssue(e, L"specific animation does not read; the rest are skipped");
            return false;
        }
        auto animation = std::make_shared<ImageObject>(kDesignRect);
        animation->SetRewindOnFinish(true);
        animation->AddAnimation(MakeAnimation(e, record));
        mSpecificAnimations[StringToWString(e->ValueStr())] = animation;
    }
    return true;
}

bool Equipment::LoadOilAnimation(const TiXmlElement* element)
{
    mOilAnimations.clear();
    if (!element)
        return true;
    for (const TiXmlElement* e = element->FirstChildElement("OilAnimation"); e;
         e = e->NextSiblingElement("OilAnimation")) {
        auto oil = std::make_shared<OilAnimation>();
        if (oil->LoadFromXml(e)) {
            oil->SetOwner(this);
            mOilAnimations.push_back(oil);
        }
    }
    return true;
}

void Equipment::LoadFoodTrays(const TiXmlElement* element)
{
    if (!element)
        return;
    for (const TiXmlElement* list = element->FirstChildElement("FoodTrays"); list;
         list = list->NextSiblingElement("FoodTrays"))
        for (const TiXmlElement* e = list->FirstChildElement("FoodTray"); e; e = e->NextSiblingElement("FoodTray")) {
            auto tray = std::make_shared<FoodTray>(this);
            tray->LoadFromXml(e);
            AddFoodTray(tray);
        }
}

void Equipment::LoadProductTrays(const TiXmlElement* element)
{
    if (!element)
        return;
    for (const TiXmlElement* list = element->FirstChildElement("ProductTrays"); list;
         list = list->NextSiblingElement("ProductTrays"))
        for (const TiXmlElement* e = list->FirstChildElement("ProductTray"); e;
             e = e->NextSiblingElement("ProductTray")) {
            auto tray = std::make_shared<ProductTray>(this);
            tray->LoadFromXml(e);
            if (!tray->IsForSale())
                tray->SetEnabled(true);
            AddProductTray(tray);
        }
}

bool Equipment::LoadWorkingAnimation(const TiXmlElement* element)
{
    mWorkingAnimation.reset();
    if (!element)
        return true;
    for (const TiXmlElement* e = element->FirstChildElement("WorkingAnimation"); e;
         e = e->NextSiblingElement("WorkingAnimation")) {
        AnimationConfig record;
        if (!ReadEquipmentAnimation(e, record))
            return false;
        if (!mWorkingAnimation) {
            mWorkingAnimation = std::make_shared<ImageObject>(kDesignRect);
            mWorkingAnimation->SetRewindOnFinish(true);
        }
        mWorkingAnimation->AddAnimation(MakeAnimation(e, record));
    }
    return true;
}

bool Equipment::LoadPOvenDoor(const TiXmlElement* element)
{
    mPOvenDoor.reset();
    const TiXmlElement* child = element ? element->FirstChildElement("POvenDoor") : nullptr;
    if (!child)
        return false;
    auto door = std::make_shared<POvenDoor>();
    door->SetOwner(this);
    if (!door->LoadFromXml(child))
        return false;
    mPOvenDoor = door;
    return true;
}

bool Equipment::LoadBookName(const TiXmlElement* element)
{
    if (!element)
        return false;
    return ReadXmlWString(element, L"bookName", mBookName);
}

// ---- food trays ----

bool Equipment::TrayHasFood(int id) const
{
    auto it = mFoodTrays.find(id);
    return it != mFoodTrays.end() && it->second->HasFood();
}

bool Equipment::HasFood() const
{
    return std::any_of(mFoodTrays.begin(), mFoodTrays.end(), [](const auto& e) { return e.second->HasFood(); });
}

bool Equipment::IsAnyFoodCooking() const
{
    return std::any_of(mFoodTrays.begin(), mFoodTrays.end(), [](const auto& e) { return e.second->IsFoodCooking(); });
}

const std::shared_ptr<FoodTray>& Equipment::FindTrayForFood(const FoodPtr& food) const
{
    for (const auto& entry : mFoodTrays)
        if (entry.second->CanAcceptFood(food))
            return entry.second;
    return kNoFoodTray;
}

bool Equipment::CanAcceptFood(const std::wstring& type, bool cooked) const
{
    if (IsCompulsory())
        return false;
    for (const auto& entry : mFoodTrays)
        if (entry.second->IsFoodTypeAllowed(type, cooked))
            return true;
    return false;
}

bool Equipment::CanAcceptFoodItem(const FoodPtr& food) const
{
    return food && CanAcceptFood(food->GetType(), food->IsCooked());
}

bool Equipment::IsOverFoodTray(int x, int y) const
{
    return std::any_of(mFoodTrays.begin(), mFoodTrays.end(), [x, y](const auto& e) { return e.second->Contains(x, y); });
}

const std::shared_ptr<FoodTray>& Equipment::GetFirstFoodTrayAt(int x, int y) const
{
    if (!mFoodTrays.empty() && mFoodTrays.begin()->second->Contains(x, y))
        return mFoodTrays.begin()->second;
    return kNoFoodTray;
}

void Equipment::GiveFoodAtPoint(int x, int y)
{
    for (const auto& entry : mFoodTrays)
        if (entry.second->Contains(x, y)) {
            entry.second->GiveFoodAt(x, y, 0);
            return;
        }
}

void Equipment::UpdateFoodTrays()
{
    for (const auto& entry : mFoodTrays)
        entry.second->Update();
}

void Equipment::DrawFoodTraysBehind(Graphics* g)
{
    for (const auto& entry : mFoodTrays)
        if (entry.second->IsUnderEquipment())
            entry.second->Draw(g);
}

void Equipment::DrawFoodTraysInFront(Graphics* g)
{
    for (const auto& entry : mFoodTrays)
        if (!entry.second->IsUnderEquipment())
            entry.second->Draw(g);
}

void Equipment::ClearFoodTrays()
{
    for (const auto& entry : mFoodTrays)
        entry.second->ClearFood();
    mHeroineCalled = false;
}

const std::shared_ptr<FoodTray>& Equipment::GetFoodTrayRef(int id) const
{
    auto it = mFoodTrays.find(id);
    return it == mFoodTrays.end() ? kNoFoodTray : it->second;
}

void Equipment::AddFoodTray(const std::shared_ptr<FoodTray>& tray)
{
    if (!tray)
        return;
    mFoodTrays[tray->GetId()] = tray;
    tray->SetOwner(this);
    tray->LoadMistakeAnimation();
}

void Equipment::AddProductTray(const std::shared_ptr<ProductTray>& tray)
{
    if (!tray)
        return;
    mProductTrays[tray->GetId()] = tray;
    tray->SetOwner(this);
}

bool Equipment::AllTraysHaveFood() const
{
    return std::all_of(mFoodTrays.begin(), mFoodTrays.end(), [](const auto& e) { return e.second->HasFood(); });
}

// ---- buttons and pictures ----

void Equipment::AttachButtons()
{
    for (const auto& button : mButtons)
        button->SetOwner(this);
}

void Equipment::UpdateButtons()
{
    for (const auto& button : mButtons)
        button->ImageObject::Update();
}

void Equipment::StopButtonPulses()
{
    for (const auto& button : mButtons) {
        button->SetScale(1.0f);
        button->SetPulse(false, 250, 1.2f, false);
    }
}

void Equipment::DrawButtons(Graphics* g)
{
    std::shared_ptr<EqButton> top;
    for (const auto& button : mButtons) {
        if (!button->IsSelected())
            continue;
        button->Draw(g);
        if (button->IsPulsing() || button->GetScale() > 1.0f)
            top = button;
    }
    // The enlarged button lies over its neighbours.
    if (top && top->IsSelected())
        top->Draw(g);
}

void Equipment::PlaceImages()
{
    const int x = GetX() + mXDec;
    const int y = GetY() + mYDec;
    for (const auto& image : mImages) {
        // Fitting a picture to its place is the costly part of the step: only when it moved.
        if (image->GetX() != x || image->GetY() != y || image->mDrawWidthF <= 0.0f)
            image->SetPosition(x, y, true);
        image->Update();
    }
}

void Equipment::DrawImages(Graphics* g)
{
    for (const auto& image : mImages)
        image->Draw(g);
}

} // namespace Brio
