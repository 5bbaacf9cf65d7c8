// The start view's scene.
#include "game/app/StartView.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/resources/ResourceManager.h"
#include "game/app/FoodCorner.h"
#include "game/app/GameApp.h"
#include "game/objects/CustomEffect.h"
#include "game/objects/FlyingMoneyX.h"
#include "game/objects/ImageObjectContainer.h"
#include "game/objects/ImageObjectTextBox.h"
#include "game/objects/SimpleEffect.h"
#include "game/objects/ZelEffectParticles.h"
#include "particles/zelParticleSystem.h"
#include "platform/system/DebugOutput.h"

#include <tinyxml.h>

#include <string>

namespace Brio {

namespace {

constexpr int kWalkerSize = 48;      // one cel of the strip
constexpr int kWalkerFeet = 39;      // from the cel's top to where the feet touch
constexpr int kWalkPeriodMs = 20;    // one step of the walk ...
constexpr int kWalkStep = 4;         // ... of this many pixels
constexpr int kAnnouncementRest = 400; // updates between two announcements

enum Layer { LAYER_DECORATION = 1, LAYER_GLIDER = 2, LAYER_WALKER = 3, LAYER_EFFECTS = 4, LAYER_LABELS = 5 };

// The walker shows the row of its strip that matches the way it faces, and walks
// its frames only while it moves.
class WalkingSprite : public ImageObject
{
public:
    void Update() override
    {
        ImageObject::Update();
        if (TakeFacingChanged())
            SetAnimation(static_cast<unsigned>(GetFacing()));
        if (IsMoving() && !IsPlaying())
            Play();
        else if (!IsMoving() && IsPlaying())
            Stop();
    }
};

} // namespace

StartView::StartView(GameApp& app) : mApp(app)
{
    Resize(0, 0, app.mWidth, app.mHeight);
    // The application places it over the start picture; the mouse particles stay on top.
    // It draws sprites over the picture: whatever lies below is painted again with it.
    mHasAlpha = true;
    mHasTransparencies = true;

    auto decorations = std::make_shared<ImageObjectContainer>();
    if (decorations->LoadFromFile(L"Data\\Resources\\Objects\\Images.xml")) {
        decorations->StartChildren(0);
        mScene.Add(decorations, LAYER_DECORATION);
    }
    mLabelFont = std::make_unique<SysFont>("DejaVu Sans", 20, true);
    AddGlider();
    AddWalker();
    AddAnnouncement();
    AddHint();
    mFoodCorner = std::make_unique<FoodCorner>(app, *this);
}

StartView::~StartView()
{
    // Its objects go while the view is still the host they may call.
    LeaveHosts();
    mFoodCorner.reset();
    mScene.Clear();
}

void StartView::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    // On show, the view is the scene of the objects and foods; the game's screens get
    // their host back when it leaves.
    if (GetSceneHost() != this) {
        mGameSceneHost = GetSceneHost();
        SetSceneHost(this);
    }
    if (mFoodCorner)
        mFoodCorner->Enter();
}

void StartView::RemovedFromManager(WidgetManager* manager)
{
    LeaveHosts();
    Widget::RemovedFromManager(manager);
}

void StartView::LeaveHosts()
{
    if (mFoodCorner)
        mFoodCorner->Leave();
    if (GetSceneHost() == this)
        SetSceneHost(mGameSceneHost);
    mGameSceneHost = nullptr;
}

void StartView::AddWalker()
{
    SharedImageRef strip = mApp.mResourceManager->GetImageRef("IMAGE_WALKER");
    if (!strip) {
        platform::DebugOutput("Start view: no IMAGE_WALKER\n");
        return;
    }
    auto walker = std::make_shared<WalkingSprite>();
    for (int facing = 0; facing < 8; ++facing) {
        const int first = facing * 4;
        const std::string frames = std::to_string(first) + " " + std::to_string(first + 1) + " " +
            std::to_string(first + 2) + " " + std::to_string(first + 3);
        walker->AddAnimationFrames(strip, frames.c_str(), 8);
    }
    walker->SetLoop(true);
    walker->SetAnimation(ObjectPosition::FACE_S);
    walker->SetPosition(480, 430);
    mWalker = walker;
    mScene.Add(mWalker, LAYER_WALKER);
}

void StartView::AddGlider()
{
    SharedImageRef sparkle = mApp.mResourceManager->GetImageRef("ID_MONEY_UP_ANIM");
    if (!sparkle)
        return;
    mSparkle = std::make_shared<ImageObject>();
    mSparkle->AddAnimationFrames(sparkle, "0 1 2 3 4 5", 14);

    mGlider = std::make_shared<ImageObject>();
    mGlider->AddAnimationFrames(sparkle, "0 1 2 3 4 5", 10);
    mGlider->SetLoop(true);
    mGlider->Play();
    // Round the title, over the start picture's open middle.
    mGliderPath = {{180, 250}, {500, 170}, {820, 250}, {760, 470}, {500, 400}, {240, 470}};
    mGlider->StartSplinePath(mGliderPath, 20, 3, true);
    mScene.Add(mGlider, LAYER_GLIDER);
}

void StartView::AddHint()
{
    // The hint as a description file would give it.
    TiXmlElement hint("TextHint");
    hint.SetAttribute("id", "START_HINT");
    hint.SetAttribute("text", "Click anywhere and the baker walks there");
    hint.SetAttribute("font", "FONT_MAINMENU");
    hint.SetAttribute("font_color", "80 40 20");
    hint.SetAttribute("image", "IMAGE_HINT_BG");
    hint.SetAttribute("box_mode", "true");
    hint.SetAttribute("dimensions", "420 70");
    hint.SetAttribute("center", "true");
    mHint = std::make_shared<ImageObjectTextBox>();
    if (!mHint->ReadXml(&hint, GetResourceImages())) {
        mHint.reset();
        return;
    }
    mHint->SetPosition((mWidth - mHint->GetImageWidth()) / 2, mHeight - mHint->GetImageHeight() - 24);
    mHint->FadeIn();
    mScene.Add(mHint, SceneObjectList::kFixedLayers);
}

void StartView::AddAnnouncement()
{
    SharedImageRef sign = mApp.mResourceManager->GetImageRef("IMAGE_SIGN");
    if (!sign)
        return;
    mAnnouncement = std::make_shared<CustomEffect>();
    mAnnouncement->AddAnimationFrames(sign, nullptr, 10);
    mAnnouncementParticles = ZelEffectParticles::Wrap(mApp.CloneParticleTemplate(10));
    mAnnouncement->mParticles = mAnnouncementParticles.get();
    mAnnouncement->Start(0, -150);
    mScene.Add(mAnnouncement, LAYER_EFFECTS);
}

void StartView::AddMoneyLabel(int x, int y)
{
    ++mClicks;
    auto label = std::make_shared<FlyingMoneyX>();
    label->SetText(L"+$" + std::to_wstring(5 * mClicks));
    label->SetFont(mLabelFont.get());
    label->SetPosition(x, y);
    label->SetColor(Color(40, 140, 40, 255)); // the label takes it as its text colour
    mScene.Add(label, LAYER_LABELS);
    label->Start();
    if (mSparkle) {
        auto sparkle = std::make_shared<SimpleEffect>(mSparkle);
        sparkle->SetPosition(x - sparkle->GetImageWidth() / 2, y - sparkle->GetImageHeight());
        mScene.Add(sparkle, LAYER_EFFECTS);
    }
}

void StartView::QueueRemoveFromActiveScene(ImageObject* object)
{
    if (object)
        mLeaving.push_back(object);
}

IntPoint StartView::WalkerFeet() const
{
    if (!mWalker)
        return IntPoint(-1, -1);
    return IntPoint(mWalker->GetX() + kWalkerSize / 2, mWalker->GetY() + kWalkerFeet);
}

void StartView::Update()
{
    mScene.Update();
    for (ImageObject* object : mLeaving)
        mScene.RemoveByPointer(object);
    mLeaving.clear();
    // The closed curve is walked once per start: the glider goes round again.
    if (mGlider && !mGlider->IsMoving())
        mGlider->StartSplinePath(mGliderPath, 20, 3, true);
    if (mAnnouncement && !mAnnouncement->IsVisible() && ++mQuietUpdates >= kAnnouncementRest) {
        mQuietUpdates = 0;
        mAnnouncement->Start(0, -150);
    }
    MarkDirty();
}

void StartView::MouseDrag(int x, int y)
{
    if (mFoodCorner)
        mFoodCorner->MouseDrag(x, y);
}

void StartView::Draw(Graphics* g) { mScene.Draw(g); }

void StartView::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    if (mFoodCorner && mFoodCorner->MouseDown(x, y))
        return;
    if (mWalker) {
        mWalker->StopMoving();
        mWalker->MoveTo(x, y, kWalkerSize, 2 * kWalkerFeet, kWalkPeriodMs, kWalkStep);
    }
    AddMoneyLabel(x, y);
}

} // namespace Brio
