#include "game/equipment/parts/EqDoor.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/Flame.h"
#include "game/food/Product.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>

#include <cmath>

namespace Brio {

namespace {

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

} // namespace

std::vector<std::wstring> ReadImageIdList(const TiXmlElement* element)
{
    std::vector<std::wstring> ids;
    if (!element)
        return ids;
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling()) {
        const int type = node->Type();
        if (type != TiXmlNode::TINYXML_ELEMENT && type != TiXmlNode::TINYXML_TEXT)
            continue;
        const std::string value = node->ValueStr();
        if (IsBlank(value))
            continue;
        ids.push_back(StringToWString(value));
    }
    return ids;
}

EqDoor::EqDoor() { BindCallback(); }

EqDoor::EqDoor(Equipment* owner) : mOwner(owner) { BindCallback(); }

EqDoor::EqDoor(const EqDoor& other) : EqDoor() { AssignFrom(other); }

EqDoor::~EqDoor() = default;

void EqDoor::BindCallback() { mDoor.mCallback = [this] { OnDoorMoveEnd(); }; }

void EqDoor::AssignFrom(const EqDoor& other)
{
    if (this == &other)
        return;
    mWork = other.mWork;
    mDoor = other.mDoor;
    mLastFrame = other.mLastFrame;
    mCurrentFrame = other.mCurrentFrame;
    mImageIds = other.mImageIds;
    mImages = other.mImages;
    mHoldImageIds = other.mHoldImageIds;
    mHoldImages = other.mHoldImages;
    mOffset = other.mOffset;
    mHoldOffset = other.mHoldOffset;
    mClosed = other.mClosed;
    mBurnPending = other.mBurnPending;
    mTrayId = other.mTrayId;
    mHoldIndex = other.mHoldIndex;
    mItemImage = other.mItemImage;
    mFlame = other.mFlame ? std::make_shared<Flame>(*other.mFlame) : nullptr;
    if (mFlame)
        mFlame->SetOwner(mOwner);
    // The copied cues still call the source: a copy runs its cycle after its own start.
    mWork.mCues.clear();
    BindCallback();
}

void EqDoor::SetOwner(Equipment* owner)
{
    mOwner = owner;
    if (mFlame)
        mFlame->SetOwner(owner);
}

void EqDoor::Update()
{
    mWork.Step();
    mDoor.Step();
    if (mFlame)
        mFlame->Update();
}

std::wstring EqDoor::OwnerGroup() const { return mOwner ? WStringToLower(mOwner->GetName()) : std::wstring(); }

void EqDoor::PlayOpenSound(bool noPause)
{
    const std::wstring group = OwnerGroup();
    const wchar_t* id = group == L"oven" ? L"SOUND_CAKEOVENOPEN" : group == L"flowermate" ? L"SOUND_FLOWERMATEOPEN" : nullptr;
    if (!id)
        return;
    if (noPause)
        PlayEquipmentSoundNoPause(id);
    else
        PlayEquipmentSound(id);
}

void EqDoor::Close()
{
    if (mClosed || mDoor.IsRunning())
        return;
    mDoor.mValue = 0.0f;
    mCurrentFrame = 0;
    mDoor.Start(Timeline::Up);
}

void EqDoor::Open()
{
    mDoor.mValue = mDoor.mDuration;
    mCurrentFrame = 0;
    mDoor.Start(Timeline::Down);
    PlayOpenSound(true);
}

void EqDoor::OpenAtOnce()
{
    mDoor.Stop();
    mCurrentFrame = 0;
    PlayOpenSound(false);
}

void EqDoor::SetHoldIndex(int index)
{
    mHoldIndex = index;
    if (index == -1)
        OpenAtOnce();
    else
        Close();
}

void EqDoor::SetHoldIndexQuiet(int index)
{
    mHoldIndex = index;
    if (index == -1) {
        mDoor.Stop();
        mCurrentFrame = 0;
    } else {
        Close();
    }
}

void EqDoor::OnDoorMoveEnd()
{
    if (mDoor.mValue == 0.0f)
        mClosed = false;
    else if (mDoor.mValue == mDoor.mDuration)
        mClosed = true;
}

void EqDoor::Reset()
{
    mWork.Stop();
    mDoor.Stop();
    mCurrentFrame = 0;
    if (mFlame)
        mFlame->Stop();
    mItemImage.reset();
}

Timeline::Cue* EqDoor::AddWorkCue(float time, void (EqDoor::*action)())
{
    Timeline::Cue* cue = mWork.AddCue(time);
    cue->mCallback = [this, action] { (this->*action)(); };
    return cue;
}

void EqDoor::StartWork()
{
    if (!mOwner)
        return;
    const float work = mOwner->GetWorkTime();
    const float door = mDoor.mDuration;
    // Kept as the ovens always did: what was left in an oven goes without charge.
    if (OwnerGroup() == L"oven")
        mOwner->TakeTrayProduct(mTrayId);
    mOwner->SetProductAppearTime(work - door);
    mWork.SetDuration(work);
    mWork.mCues.clear();
    mWork.mValue = 0.0f;
    mWork.Start(Timeline::Up);
    mCurrentFrame = 0;
    AddWorkCue(work - door, &EqDoor::Open);
    if (!mOwner->TrayHasProduct(mTrayId)) {
        Close();
        return;
    }
    const float flame = mFlame ? mFlame->GetFlameTime() : 0.0f;
    AddWorkCue(work - 2.0f * door, &EqDoor::CloseAfterBurn);
    AddWorkCue(work - 2.0f * door - flame, &EqDoor::BurnProduct);
    mBurnPending = true;
}

void EqDoor::BurnProduct()
{
    if (!mOwner || !mOwner->TrayHasProduct(mTrayId)) {
        mBurnPending = false;
        return;
    }
    const std::wstring group = OwnerGroup();
    if (group == L"oven" || group == L"flowermate")
        PlayEquipmentSound(L"SOUND_FIREOVEN");
    if (mFlame)
        mFlame->Start();
    std::shared_ptr<Product> product = mOwner->TakeTrayProduct(mTrayId);
    if (product) {
        const int x = product->GetX() + product->GetImageWidth() / 2;
        const int y = product->GetY() + product->GetImageHeight() / 2;
        QueueEquipmentCommand(LooseMoneyCommand(product->GetPrice(), x, y));
    }
}

void EqDoor::CloseAfterBurn()
{
    if (mBurnPending)
        Close();
}

void EqDoor::FinishWork()
{
    // By index: a cue may start another cycle and refill the list.
    for (size_t i = 0; i < mWork.mCues.size(); ++i) {
        Timeline::Cue& cue = mWork.mCues[i];
        if (cue.mFired)
            continue;
        cue.mFired = true;
        if (cue.mCallback) {
            std::function<void()> callback = cue.mCallback;
            callback();
        }
    }
    if (mWork.mCallback) {
        std::function<void()> callback = mWork.mCallback;
        callback();
    }
    mWork.Stop();
}

void EqDoor::SetItemImage(const std::wstring& id) { mItemImage = FindEquipmentImage(id); }

bool EqDoor::LoadFromXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    const TiXmlElement* door = element->FirstChildElement("Door");
    if (!door && element->ValueStr() == "Door")
        door = element;
    if (!door)
        return false;
    mTrayId = 0;
    ReadXmlInt(door, L"id", mTrayId);
    mOffset = IntPoint(0, 0);
    ReadXmlXY(door, mOffset);
    const bool flame = LoadFlame(door);
    const bool images = LoadImages(door);
    const bool hold = LoadHoldImages(door);
    if (!(flame && images && hold)) {
        NoteEquipmentIssue(door, L"a door needs \"Flame\", \"Images\" and \"ImagesHold\"; the door is left out");
        return false;
    }
    ResolveImages();
    for (size_t i = 0; i < mImageIds.size(); ++i)
        if (mImages[i].expired())
            NoteEquipmentIssue(door, L"unknown door image \"" + mImageIds[i] + L"\"; that frame stays empty");
    return true;
}

bool EqDoor::LoadFlame(const TiXmlElement* element)
{
    mFlame.reset();
    const TiXmlElement* e = element ? element->FirstChildElement("Flame") : nullptr;
    if (!e)
        return false;
    auto flame = std::make_shared<Flame>();
    if (!flame->LoadFromXml(e))
        return false;
    flame->SetOwner(mOwner);
    mFlame = flame;
    return true;
}

bool EqDoor::LoadImages(const TiXmlElement* element)
{
    mImageIds.clear();
    const TiXmlElement* e = element ? element->FirstChildElement("Images") : nullptr;
    if (!e)
        return false;
    float seconds = 0.5f;
    if (ReadCheckedDuration(e, "doorTime", seconds))
        mDoor.SetDuration(seconds);
    mImageIds = ReadImageIdList(e);
    return true;
}

bool EqDoor::LoadHoldImages(const TiXmlElement* element)
{
    mHoldImageIds.clear();
    const TiXmlElement* e = element ? element->FirstChildElement("ImagesHold") : nullptr;
    if (!e)
        return false;
    mHoldOffset = IntPoint(0, 0);
    ReadXmlXY(e, mHoldOffset);
    mHoldImageIds = ReadImageIdList(e);
    return true;
}

void EqDoor::ResolveImages()
{
    mImages.clear();
    for (const auto& id : mImageIds)
        mImages.push_back(FindEquipmentImage(id));
    mHoldImages.clear();
    for (const auto& id : mHoldImageIds)
        mHoldImages.push_back(FindEquipmentImage(id));
    if (!mImages.empty())
        mLastFrame = static_cast<int>(mImages.size()) - 1;
    if (mFlame)
        mFlame->ResolveImages();
}

void EqDoor::Draw(Graphics* g)
{
    if (!mOwner || !g)
        return;
    if (mFlame)
        mFlame->Draw(g);
    const int ox = mOwner->GetX();
    const int oy = mOwner->GetY();
    if (mHoldIndex == -1) {
        // A door time of 0 shows the open frame.
        const int frame = std::min(FrameAtValue(mLastFrame, mDoor.mValue, mDoor.mDuration), std::max(mLastFrame, 0));
        mCurrentFrame = frame;
        if (frame < 0 || static_cast<size_t>(frame) >= mImages.size())
            return;
        SharedImageRef image = mImages[static_cast<size_t>(frame)].lock();
        if (!image)
            return;
        const int x = ox + mOffset.mX;
        const int y = oy + mOffset.mY;
        g->DrawImageAt(image.get(), x, y);
        SharedImageRef item = mItemImage.lock();
        if (item && frame >= mLastFrame - 1)
            g->DrawImageAt(item.get(), x + image->GetWidth() / 2 - item->GetWidth() / 2,
                y + image->GetHeight() / 2 - item->GetHeight() / 2);
        return;
    }
    if (mHoldIndex < 0 || static_cast<size_t>(mHoldIndex) >= mHoldImages.size())
        return;
    if (SharedImageRef image = mHoldImages[static_cast<size_t>(mHoldIndex)].lock())
        g->DrawImageAt(image.get(), ox + mHoldOffset.mX, oy + mHoldOffset.mY);
}

} // namespace Brio
