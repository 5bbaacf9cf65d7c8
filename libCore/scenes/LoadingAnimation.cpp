// The loading animation's states: idle, waiting after a start, fading in, blinking,
// fading out after Finish, then the transition that reveals the new screen.
#include "libCore/scenes/LoadingAnimation.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/MersenneTwister.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/resources/CSoundManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/TextManager.h"
#include "libCore/scenes/TransitionCircleFlow.h"
#include "libCore/scenes/TransitionWarps.h"

namespace Brio {

const wchar_t* const kLoadingAnimationFile = L"Data\\Resources\\Loading\\Animation.xml";
const char* const kLoadingFontId = "FONT_LOADING";
const char* const kLoadingStarsImageId = "ID_IMAGE_BACK_STARS";
const char* const kTransitionSoundId = "SOUND_TRANSITION";

namespace {

AnimationContainerFactory& Factory()
{
    static AnimationContainerFactory factory;
    return factory;
}

// The animation waits this many updates after a start before it shows.
constexpr uint8_t kStartWait = 35;
constexpr int kBlinkPeriod = 50;
constexpr int kNoCursor = 11;

} // namespace

void SetAnimationContainerFactory(AnimationContainerFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<AnimationContainer> CreateAnimationContainer()
{
    return Factory() ? Factory()() : nullptr;
}

int LoadingTransitionKind(int draw)
{
    if (draw < 20)
        return 0;
    if (draw < 40)
        return 1;
    if (draw < 60)
        return 2;
    if (draw < 80)
        return 3;
    return 4;
}

std::unique_ptr<Transitions> CreateLoadingTransition(int type, BrioAppBase* app, TransitionCallback* callback,
    Image* image)
{
    if (type == -1)
        type = LoadingTransitionKind(static_cast<int>(GlobalRandom() % 100u));
    switch (type) {
    case 0:
        return std::make_unique<TransitionTwist>(app, callback, image);
    case 1:
        return std::make_unique<TransitionPixelate>(app, callback, image);
    case 3:
        return std::make_unique<TransitionPageSkew>(app, callback, image);
    case 4:
        return std::make_unique<TransitionPageFlip>(app, callback, image);
    default:
        return std::make_unique<TransitionScreenFade>(app, callback, image);
    }
}

LoadingAnimation::LoadingAnimation() : mAnimationFile(kLoadingAnimationFile)
{
    mBaseText = TextManager::Get().GetText(L"ID_TEXT__LOADING");
    mDisplayedText = mBaseText + L" ";
    MarkDirty();
    mRunning = false;
}

LoadingAnimation::~LoadingAnimation() = default;

void LoadingAnimation::AddedToManager(WidgetManager* manager)
{
    Transitions::AddedToManager(manager);
}

void LoadingAnimation::RemovedFromManager(WidgetManager* manager)
{
    Transitions::RemovedFromManager(manager);
    Reset();
}

// Each showing starts the animation's own sequence from the application's seed: a
// seeded run shows the same transitions, while players' runs vary.
void LoadingAnimation::SeedOwnRandom()
{
    if (mApp)
        mRandom.Seed(mApp->mRandSeed ^ 0x4C6F6164u);
}

void LoadingAnimation::Load()
{
    ScopedRandomSource own(mRandom);
    mLoaded = false;
    mAnimation = CreateAnimationContainer();
    if (!mAnimation) {
        OutputDebugStrF(L"LoadingAnimation: no animation container is registered; loading shows no animation\n");
        return;
    }
    if (!mAnimation->LoadFromFile(mAnimationFile))
        OutputDebugStrF(L"LoadingAnimation: %s could not be read\n", mAnimationFile.c_str());
    if (mAnimation->GetAnimationCount() <= 0) {
        OutputDebugStrF(L"LoadingAnimation: %s: element \"Images\" holds no image object; loading shows no "
                        L"animation\n",
            mAnimationFile.c_str());
        mAnimation.reset();
        return;
    }
    mAnimation->RestartAll(true);
    mAnimation->SetAlpha(0);
    mFont = mApp ? mApp->GetFont(kLoadingFontId) : nullptr;
    mTextRect = Rect(0, 0, mWidth, mHeight);
    Rect first;
    if (mAnimation->GetFirstObjectRect(first))
        mTextRect = first;
    mLoaded = true;
}

void LoadingAnimation::ResetTransition()
{
    mTransitionRunning = false;
    mFadedIn = false;
    mFadedOut = false;
    mStartDelay = 0;
    mTransition.reset();
    mSnapshot.reset();
}

void LoadingAnimation::BeginAnimation()
{
    mBlinking = false;
    mFinishing = false;
    mActive = false;
    mAnimation->SetAlpha(0);
    mAnimation->FadeIn();
    mAnimation->RestartAll(true);
    mActive = true;
}

void LoadingAnimation::Start(int /*ignored*/, int type, bool animationHidden)
{
    if (!mLoaded)
        return;
    mAnimationHidden = animationHidden;
    mTransitionType = type;
    ResetTransition();
    if (mApp) {
        // The picture is taken without the cursor and the mouse effect on it.
        const int cursor = mApp->GetCursor();
        mApp->SetCursor(kNoCursor);
        if (mMouseEffect)
            mMouseEffect->SetVisible(false);
        if (mApp->mWidgetManager) {
            mApp->mWidgetManager->MarkAllDirty();
            mApp->DrawDirtyStuff();
        }
        CaptureScreen();
        mApp->SetCursor(cursor);
        if (mMouseEffect)
            mMouseEffect->SetVisible(true);
        if (mApp->mWidgetManager) {
            mApp->mWidgetManager->MarkAllDirty();
            mApp->DrawDirtyStuff();
        }
    }
    // The screen above is the game's own drawing; from here on the animation's.
    SeedOwnRandom();
    ScopedRandomSource own(mRandom);
    BeginAnimation();
}

void LoadingAnimation::StartOverStars()
{
    SeedOwnRandom();
    ScopedRandomSource own(mRandom);
    if (!mLoaded)
        return;
    ResetTransition();
    if (mApp && mApp->mResourceManager) {
        if (SharedImageRef stars = mApp->mResourceManager->GetImageRef(kLoadingStarsImageId)) {
            std::unique_ptr<DDImage> copy = mApp->CopyImage(stars.get());
            mSnapshot = std::move(copy);
        }
    }
    if (!mSnapshot)
        OutputDebugStrF(L"LoadingAnimation: no image \"%s\"; the end of loading shows no transition\n",
            StringToWString(kLoadingStarsImageId).c_str());
    BeginAnimation();
}

void LoadingAnimation::Finish()
{
    ScopedRandomSource own(mRandom);
    if (!mLoaded)
        return;
    mBlinking = false;
    mFadedIn = false;
    mFadedOut = false;
    mStartDelay = 100;
    mFinishing = true;
    mAnimation->RewindAll();
    mAnimation->FadeOut();
    mTransitionRunning = true;
}

bool LoadingAnimation::IsIdle() const
{
    if (!mLoaded)
        return true;
    if (!mAnimation || mAnimation->GetAlpha() > 0 || mTransitionRunning)
        return false;
    return !mTransition;
}

void LoadingAnimation::Reset()
{
    ResetTransition();
    mBlinking = false;
    mFinishing = false;
    mActive = false;
    if (mAnimation)
        mAnimation->SetAlpha(0);
}

void LoadingAnimation::TransitionEnded(Transitions* /*transition*/)
{
    mTransitionRunning = false;
}

void LoadingAnimation::Launch()
{
    ScopedRandomSource own(mRandom);
    mFadedOut = false;
    mActive = false;
    if (!mSnapshot) {
        mTransitionRunning = false;
        return;
    }
    mTransition = CreateLoadingTransition(mTransitionType, mApp, this, mSnapshot.get());
    if (CSoundManager* sounds = CSoundManager::gSoundManager)
        sounds->PlaySound(kTransitionSoundId, false);
}

void LoadingAnimation::Update()
{
    ScopedRandomSource own(mRandom);
    if (!mTransitionRunning && mTransition) {
        mTransition.reset();
        mSnapshot.reset();
    } else if (mTransitionRunning && mTransition) {
        mTransition->Update();
    }
    if (!mLoaded || !mAnimation || !mActive)
        return;
    Transitions::Update();
    if (mStartDelay < kStartWait) {
        ++mStartDelay;
        return;
    }
    bool launch = false;
    bool display = true;
    if (mFinishing && mAnimation->GetAlpha() == 0) {
        display = false;
        if (!mFadedOut)
            mFadedOut = true;
        else
            launch = true;
    }
    if (launch) {
        Launch();
    } else if (display) {
        if (mBlinking) {
            if (mUpdateCnt % kBlinkPeriod == 0) {
                mBlinkCounter = static_cast<uint8_t>((mBlinkCounter + 1) % 4);
                mDisplayedText = mBaseText;
            }
        } else if (mFadedIn) {
            mBlinking = true;
            mFadedIn = false;
        } else if (mAnimation->GetAlpha() == 255) {
            mFadedIn = true;
        }
    }
    mAnimation->Update();
    MarkDirty();
}

void LoadingAnimation::Draw(Graphics* g)
{
    ScopedRandomSource own(mRandom);
    if (mTransition) {
        mTransition->Draw(g);
        return;
    }
    if (!mLoaded || !mAnimation)
        return;
    if (mSnapshot)
        g->DrawImageStretched(mSnapshot.get(), 0, 0, mWidth, mHeight);
    if (!mActive || mAnimationHidden)
        return;
    g->SetColorizeImages(true);
    mAnimation->Draw(g);
    if (mFont) {
        g->SetFont(mFont);
        const int a = static_cast<int>(mAnimation->GetAlpha() * 0.8);
        const int tw = mFont->StringWidth(mBaseText);
        const int x = mTextRect.mX + mTextRect.mWidth / 2 - tw / 2;
        const int y = mTextRect.mY + mTextRect.mHeight;
        const int green = mBlinkCounter == 1 || mBlinkCounter == 3 ? 180 : 138;
        g->SetColor(Color(255, 255, 255, a));
        g->DrawString(mDisplayedText, x - 31, y - 1);
        g->SetColor(Color(0, green, 255, a));
        g->DrawString(mDisplayedText, x - 30, y);
    }
    g->SetColor(Color(255, 255, 255, 255));
    g->SetColorizeImages(false);
}

} // namespace Brio
