#include "game/equipment/Equipment.h"

#include <algorithm>

namespace Brio {

TPSEquipment::TPSEquipment(const std::wstring& name) : mTemplateName(name)
{
    SetName(name);
}

TPSEquipment::TPSEquipment(const TPSEquipment& other)
    : CommandHandler(other), ImageObject(other), mTemplateName(other.mTemplateName),
      mProductType(other.mProductType), mWorkTime(other.mWorkTime), mBrokenWorkTime(other.mBrokenWorkTime),
      mRushMode(other.mRushMode), mElementText(other.mElementText), mBroken(other.mBroken)
{
}

TPSEquipment& TPSEquipment::operator=(const TPSEquipment& other)
{
    if (this == &other)
        return *this;
    ImageObject::operator=(other);
    mTemplateName = other.mTemplateName;
    mProductType = other.mProductType;
    mWorkTime = other.mWorkTime;
    mBrokenWorkTime = other.mBrokenWorkTime;
    mProductAnimationIndex = 0;
    mRushMode = other.mRushMode;
    mElementText = other.mElementText;
    mBroken = other.mBroken;
    return *this;
}

TPSEquipment::~TPSEquipment() = default;

Equipment::Equipment(const std::wstring& name) : TPSEquipment(name) {}

Equipment::Equipment(const Equipment& other) : TPSEquipment(other)
{
    AssignFromTemplate(other);
}

Equipment::~Equipment() = default;

void Equipment::AssignFromTemplate(const Equipment& other)
{
    if (this == &other)
        return;
    TPSEquipment::operator=(other);
    if (!other.mProductStation)
        mProductType.clear();
    mProductStation = other.mProductStation;
    mCompulsory = other.mCompulsory;
    mCooker = other.mCooker;
    mStore = other.mStore;
    mBlender = other.mBlender;
    mCustomerIndexes = other.mCustomerIndexes;
    mShopPicture = other.mShopPicture;
    mExchangePicture = other.mExchangePicture;
    mBookName = other.mBookName;
    mFlowerMachine = other.mFlowerMachine;
    mIgnoreMouse = other.mIgnoreMouse;
    mSingleUse = other.mSingleUse;
    mMultyEquipment = other.mMultyEquipment;
    mTray = other.mTray;
    mTutorialFirstTime = other.mTutorialFirstTime;
    mUniqueId = 0;
    mHeroineCalled = false;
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

} // namespace Brio
