// A placed station's 10 ms step, its layered drawing, the sugar rush, the specific and
// oil animations, the blender's end of work, image reloads and position overrides.
#include "game/equipment/Equipment.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/parts/EqDoor.h"
#include "game/equipment/parts/EqStatusbar.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/equipment/parts/OilAnimation.h"
#include "game/equipment/parts/POvenDoor.h"
#include "game/equipment/parts/ProductTray.h"
#include "particles/zelParticleSystem.h"

namespace Brio {

void Equipment::Update()
{
    RunDeferredEquipmentCalls();
    if (mRushMode && mRushEffect)
        mRushEffect->UpdateFixed(0.01f);
    const bool wasWorking = IsWorking(-1);
    if (mBrokenAnimationPending) {
        SetAnimation(IsBroken() ? PICTURE_BROKEN : PICTURE_NORMAL);
        mBrokenAnimationPending = false;
    }
    UpdateFoodTrays();
    ImageObject::Update();
    for (const auto& oil : mOilAnimations)
        oil->Update();
    UpdateButtons();
    PlaceImages();
    if (mProductStation)
        TPSEquipment::Update();
    if (wasWorking && !IsWorking(-1)) {
        StopButtonPulses();
        StopSpecificAnimations(true);
    }
    UpdateSpecificAnimations();
    if (mPOvenDoor)
        mPOvenDoor->Update();
}

void Equipment::DrawLayers(Graphics* g, bool forPicture)
{
    if (!forPicture && mRushMode && mRushEffect)
        mRushEffect->Render(g);
    if (!mProductStation)
        DrawFoodTraysBehind(g);
    ImageObject::Draw(g);
    const bool flowermateDoorDrawn = DrawFlowermateDoor(g);
    if (mPOvenDoor)
        mPOvenDoor->DrawBase(g);
    if (!mProductStation)
        DrawFoodTraysInFront(g);
    else
        DrawProductTrays(g);
    if (!forPicture)
        DrawOilAnimations(g);
    if (mFlowerMachine)
        DrawImages(g);
    if (mPOvenDoor)
        mPOvenDoor->DrawGlass(g);
    if (!forPicture)
        DrawStatusbars(g);
    DrawButtons(g);
    if (!flowermateDoorDrawn)
        DrawDoors(g);
    if (!mFlowerMachine)
        DrawImages(g);
    if (!forPicture)
        DrawSpecificAnimations(g);
}

void Equipment::Draw(Graphics* g) { DrawLayers(g, false); }

void Equipment::DrawForPicture(Graphics* g) { DrawLayers(g, true); }

void Equipment::DrawOilAnimations(Graphics* g)
{
    for (const auto& oil : mOilAnimations)
        oil->Draw(g);
}

void Equipment::DrawPOvenDoor(Graphics* g)
{
    if (!mPOvenDoor)
        return;
    mPOvenDoor->DrawBase(g);
    mPOvenDoor->DrawGlass(g);
}

void Equipment::DrawSpecificAnimations(Graphics* g)
{
    for (const auto& entry : mSpecificAnimations)
        if (entry.second->IsPlaying())
            entry.second->Draw(g);
}

void Equipment::UpdateSpecificAnimations()
{
    for (const auto& entry : mSpecificAnimations)
        entry.second->Update();
}

void Equipment::StopSpecificAnimations(bool letFinish)
{
    for (const auto& entry : mSpecificAnimations) {
        if (letFinish) {
            entry.second->SetLoop(false);
        } else {
            entry.second->Rewind();
            entry.second->Stop();
        }
    }
}

void Equipment::PlaySpecificAnimation(const std::wstring& name)
{
    if (mRushMode)
        return;
    auto it = mSpecificAnimations.find(name);
    if (it == mSpecificAnimations.end())
        return;
    ImageObject& animation = *it->second;
    animation.Rewind();
    animation.Stop();
    if (animation.mPause == 0)
        animation.SetLoop(true);
    animation.Play(false, 0);
}

void Equipment::StartOilAnimations(int trayId)
{
    for (const auto& oil : mOilAnimations) {
        oil->Start(trayId);
        oil->SetPosition(GetXF(), GetYF());
    }
}

void Equipment::StopOilAnimations(int trayId)
{
    for (const auto& oil : mOilAnimations)
        oil->Stop(trayId);
}

void Equipment::StopBlender()
{
    if (!mBlender)
        return;
    for (const auto& oil : mOilAnimations)
        oil->StopAll();
    const std::wstring group = WStringToUpper(GetName());
    PlayEquipmentSound(L"SOUND_" + group + L"_DONE");
    if (mCookingSoundChannel >= 0) {
        StopEquipmentChannel(mCookingSoundChannel);
        mCookingSoundChannel = -1;
    } else {
        StopEquipmentSound(L"SOUND_" + group + L"_WORKING");
    }
}

void Equipment::SetRushMode(bool on)
{
    if (on)
        StopSpecificAnimations(false);
    const std::wstring group = GetName();
    if (group == L"trash" || group == L"tv" || group == L"displaystand" || group == L"phone")
        return;
    TPSEquipment::SetRushMode(on);
}

void Equipment::ReloadImages()
{
    Update();
    for (const auto& bar : mStatusbars)
        bar->ReloadImages();
    if (mMainDoor)
        mMainDoor->ReloadImages();
    for (const auto& door : mDoors)
        door->ReloadImages();
    for (const auto& oil : mOilAnimations)
        oil->ReloadImages();
}

void Equipment::ReloadAnimationImages()
{
    for (const auto& oil : mOilAnimations)
        oil->ReloadImages();
    if (mPOvenDoor)
        mPOvenDoor->ReloadImages();
}

void Equipment::AddImageAnimation(const std::weak_ptr<Image>& image, int offsetX, int offsetY, float scale,
    bool allFrames, const std::vector<int>& frames)
{
    if (!frames.empty())
        AddAnimationEx(image, offsetX, offsetY, scale, frames, 12);
    else
        AddAnimationById(image, offsetX, offsetY, scale, allFrames);
}

void Equipment::SetImageAnimations(const AnimationConfig& normal, const AnimationConfig& highlighted,
    const AnimationConfig& red, const AnimationConfig& working, const AnimationConfig& broken)
{
    ClearAnimations();
    AddImageAnimation(normal.image, normal.ox, normal.oy, normal.scale, false, {});
    // An absent picture keeps its place with an empty animation, so the indexes hold.
    const AnimationConfig* rest[] = {&highlighted, &red, &working, &broken};
    for (const AnimationConfig* record : rest) {
        if (record->image.lock()) {
            std::vector<int> frames;
            if (record == &working)
                frames = GetAnimationFrames(*record);
            AddImageAnimation(record->image, record->ox, record->oy, record->scale, false, frames);
        } else {
            AddAnimation(std::make_shared<ImageObject::ImageConfig>());
        }
    }
    SetAnimation(PICTURE_NORMAL);
}

SharedImageRef Equipment::GetImageByKey(const std::wstring& key)
{
    auto it = key.empty() ? mShopImageIds.end() : mShopImageIds.find(key);
    if (it == mShopImageIds.end())
        return nullptr;
    return GetEquipmentImages().GetImageResource(it->second.id);
}

const std::wstring& Equipment::GetImageIdByKey(const std::wstring& key)
{
    // An absent key answers empty, not whatever the previous lookup found.
    mScratchText.clear();
    auto it = key.empty() ? mShopImageIds.end() : mShopImageIds.find(key);
    if (it != mShopImageIds.end())
        mScratchText = it->second.id;
    return mScratchText;
}

void Equipment::MovePartsTo(float x, float y)
{
    for (const auto& oil : mOilAnimations)
        oil->SetPosition(x, y);
    // Specific animations play over the station, wherever it stands.
    for (const auto& entry : mSpecificAnimations)
        entry.second->SetPositionF(x, y);
    // Buttons sit at their offset from the station wherever it is placed.
    AttachButtons();
}

void Equipment::SetPosition(int x, int y, bool fitToImage)
{
    ImageObject::SetPosition(x, y, fitToImage);
    for (const auto& image : mImages)
        image->SetPosition(x, y, fitToImage);
    MovePartsTo(static_cast<float>(x), static_cast<float>(y));
}

void Equipment::SetPositionF(float x, float y, bool fitToImage)
{
    ImageObject::SetPositionF(x, y, fitToImage);
    for (const auto& image : mImages)
        image->SetPositionF(x, y, fitToImage);
    MovePartsTo(x, y);
}

void Equipment::SetXF(float x)
{
    ImageObject::SetXF(x);
    for (const auto& oil : mOilAnimations)
        oil->SetX(x);
    for (const auto& image : mImages)
        image->SetPositionF(x, GetYF(), true);
    for (const auto& entry : mSpecificAnimations)
        entry.second->SetPositionF(x, GetYF());
    AttachButtons();
}

void Equipment::SetYF(float y)
{
    ImageObject::SetYF(y);
    for (const auto& oil : mOilAnimations)
        oil->SetY(y);
    for (const auto& image : mImages)
        image->SetPositionF(GetXF(), y, true);
    for (const auto& entry : mSpecificAnimations)
        entry.second->SetPositionF(GetXF(), y);
    AttachButtons();
}

} // namespace Brio
