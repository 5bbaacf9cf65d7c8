#pragma once
// What the program shows over the start picture until its screens exist: a scene of
// game objects with a walker that goes where the player clicks, a sparkle gliding
// round a closed curve, the decorations of the "Images" list, a hint, an
// announcement with its particle trail, money labels where the player clicks, and the
// food corner.
// While it shows, the view is the active scene objects take themselves out of.

#include "framework/widgets/Widget.h"
#include "game/objects/SceneHost.h"
#include "game/objects/SceneObjectList.h"

#include <memory>
#include <vector>

namespace Brio {

class CustomEffect;
class FoodCorner;
class Font;
class GameApp;
class ImageObject;
class ImageObjectTextBox;
class ZelEffectParticles;

class StartView : public Widget, public SceneHost
{
public:
    // Needs the "Objects" group loaded; what it cannot find it leaves out.
    explicit StartView(GameApp& app);
    ~StartView() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;

    void QueueRemoveFromActiveScene(ImageObject* object) override;
    bool HasActiveScreen() override { return false; }
    void InvalidateGoalLabels() override {}
    void RefreshGoalLabels() override {}

    // Where the walker's feet stand; (-1, -1) without a walker.
    IntPoint WalkerFeet() const;
    ImageObject* Walker() const { return mWalker.get(); }
    SceneObjectList& Scene() { return mScene; }
    CustomEffect* Announcement() const { return mAnnouncement.get(); }
    FoodCorner* GetFoodCorner() const { return mFoodCorner.get(); }

private:
    void LeaveHosts();
    SceneHost* mGameSceneHost = nullptr; // put back when the view leaves the tree
    void AddWalker();
    void AddGlider();
    void AddHint();
    void AddAnnouncement();
    void AddMoneyLabel(int x, int y);

    GameApp& mApp;
    SceneObjectList mScene;
    std::shared_ptr<ImageObject> mWalker;
    std::shared_ptr<ImageObject> mGlider;
    std::vector<FloatPoint> mGliderPath;
    std::shared_ptr<ImageObjectTextBox> mHint;
    // Declared first so that it outlives the effect that drives it.
    std::unique_ptr<ZelEffectParticles> mAnnouncementParticles;
    std::shared_ptr<CustomEffect> mAnnouncement;
    std::shared_ptr<ImageObject> mSparkle; // the template of the money sparkles
    // The demo's bitmap font has no "+" or "$": the labels use a system face.
    std::unique_ptr<Font> mLabelFont;
    std::vector<ImageObject*> mLeaving;
    int mQuietUpdates = 0;
    int mClicks = 0;
    std::unique_ptr<FoodCorner> mFoodCorner;
};

} // namespace Brio
