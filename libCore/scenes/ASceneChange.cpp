// The scene-change widgets: scroll, fade through white and blend.
#include "libCore/scenes/ASceneChange.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/MersenneTwister.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/scenes/AScene.h"
#include "libCore/scenes/Transitions.h"

#include <cmath>

namespace Brio {

namespace {

constexpr int kEffectKind = 3;

} // namespace

ASceneChange::ASceneChange(BrioAppBase* app, AScene* oldScene, AScene* newScene)
    : ExtendedWidget(kEffectKind), mApp(app), mOldScene(oldScene), mNewScene(newScene)
{
    if (mApp)
        Resize(0, 0, mApp->mWidth, mApp->mHeight);
    mOldPicture = CaptureDisplay(mApp);
    if (mOldScene && mNewScene) {
        mOldScene->SetEventMode(true);
        mNewScene->SetEventMode(true);
    }
}

ASceneChange::~ASceneChange()
{
    if (mBegun && !mFinished)
        Finish();
}

void ASceneChange::SetPictures(std::unique_ptr<DDImage> oldPicture, std::unique_ptr<DDImage> newPicture)
{
    mOldPicture = std::move(oldPicture);
    mNewPicture = std::move(newPicture);
}

void ASceneChange::Begin()
{
    if (mBegun)
        return;
    mBegun = true;
    if (mApp && mApp->mWidgetManager && !mNewPicture) {
        mApp->mWidgetManager->MarkAllDirty();
        mApp->DrawDirtyStuff();
        mNewPicture = CaptureDisplay(mApp);
    }
    GetCommandListener().BeginDeferring();
    if (mApp && mApp->mWidgetManager) {
        WidgetManager* manager = mApp->mWidgetManager.get();
        mPreviousFocus = manager->mFocusWidget;
        manager->AddWidget(this);
        manager->BringToFront(this);
        manager->SetFocus(this);
    }
    mVisible = true;
    mClip = true;
    MarkDirty();
}

void ASceneChange::Finish()
{
    ExtendedWidget::Finish();
    if (mOldScene && mNewScene) {
        mOldScene->SetEventMode(false);
        mNewScene->SetEventMode(false);
    }
    if (mApp && mApp->mWidgetManager) {
        WidgetManager* manager = mApp->mWidgetManager.get();
        if (manager->HasWidget(this))
            manager->RemoveWidget(this);
        if (mPreviousFocus && manager->HasWidget(mPreviousFocus))
            manager->SetFocus(mPreviousFocus);
    }
    mVisible = false;
    GetCommandListener().EndDeferring();
}

ScrollChange::ScrollChange(BrioAppBase* app, AScene* oldScene, AScene* newScene)
    : ASceneChange(app, oldScene, newScene), mNewPos(static_cast<float>(mWidth), 0.0f)
{
}

void ScrollChange::Update()
{
    ExtendedWidget::Update();
    if (mFinished)
        return;
    mOldPos.mX += mDirection.mX * mSpeed;
    mOldPos.mY += mDirection.mY * mSpeed;
    mNewPos.mX += mDirection.mX * mSpeed;
    mNewPos.mY += mDirection.mY * mSpeed;
    MarkDirty();
    if (mNewPos.mX < 0.0f)
        Finish();
}

void ScrollChange::Draw(Graphics* g)
{
    if (mOldPicture)
        g->DrawImageAt(mOldPicture.get(), static_cast<int>(mOldPos.mX), static_cast<int>(mOldPos.mY));
    if (mNewPicture)
        g->DrawImageAt(mNewPicture.get(), static_cast<int>(mNewPos.mX), static_cast<int>(mNewPos.mY));
}

FadeChange::FadeChange(BrioAppBase* app, AScene* oldScene, AScene* newScene) : ASceneChange(app, oldScene, newScene)
{
}

void FadeChange::Update()
{
    ExtendedWidget::Update();
    if (mFinished)
        return;
    mAlpha += mSpeed;
    MarkDirty();
    if (mAlpha <= 0.0f || mAlpha >= 255.0f) {
        mAlpha = mAlpha <= 0.0f ? 0.0f : 255.0f;
        if (mSpeed > 0.0f)
            mSpeed = -mSpeed; // white reached: fade back to the new scene
        else
            Finish();
    }
}

void FadeChange::Draw(Graphics* g)
{
    // The old scene under the rising white, the new one under the falling white.
    DDImage* picture = mSpeed > 0.0f ? mOldPicture.get() : mNewPicture.get();
    if (picture)
        g->DrawImageAt(picture, 0, 0);
    g->SetColor(Color(255, 255, 255, static_cast<int>(mAlpha)));
    g->FillRect(0, 0, mWidth, mHeight);
}

BlendChange::BlendChange(BrioAppBase* app, AScene* oldScene, AScene* newScene) : ASceneChange(app, oldScene, newScene)
{
}

void BlendChange::Update()
{
    ExtendedWidget::Update();
    if (mFinished)
        return;
    mBlend += mSpeed;
    MarkDirty();
    if (mBlend >= 255.0f) {
        mBlend = 255.0f;
        Finish();
    }
}

void BlendChange::Draw(Graphics* g)
{
    const int value = static_cast<int>(mBlend);
    g->SetColorizeImages(true);
    if (mOldPicture) {
        g->SetColor(Color(255, 255, 255, 255 - value));
        g->DrawImageAt(mOldPicture.get(), 0, 0);
    }
    if (mNewPicture) {
        g->SetColor(Color(255, 255, 255, value));
        g->DrawImageAt(mNewPicture.get(), 0, 0);
    }
    g->SetColor(Color(255, 255, 255, 255));
    g->SetColorizeImages(false);
}

std::unique_ptr<ASceneChange> CreateSceneChange(const std::wstring& kind, BrioAppBase* app, AScene* oldScene,
    AScene* newScene)
{
    static const wchar_t* const kKinds[] = {L"SCROLLLEFT", L"FADE", L"BLEND"};
    std::wstring name = WStringToUpper(kind);
    if (name == L"EFXRND")
        name = kKinds[GlobalRandom() % 3u];
    if (name == kKinds[0])
        return std::make_unique<ScrollChange>(app, oldScene, newScene);
    if (name == kKinds[1])
        return std::make_unique<FadeChange>(app, oldScene, newScene);
    if (name == kKinds[2])
        return std::make_unique<BlendChange>(app, oldScene, newScene);
    return nullptr;
}

} // namespace Brio
