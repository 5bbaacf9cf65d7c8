#pragma once
// Scene-change effect widgets of the scene switcher: a picture of the old scene and
// one of the new scene, scrolled, faded through white or blended while both scenes
// run only their "always" commands. Depends on AScene and the display capture.

#include "libCore/controls/ExtendedWidget.h"

#include "framework/graphics/Point.h"

#include <memory>
#include <string>

namespace Brio {

class AScene;
class BrioAppBase;
class DDImage;

class ASceneChange : public ExtendedWidget
{
public:
    // Captures the screen as the old picture; with both scenes, puts them in event mode.
    ASceneChange(BrioAppBase* app, AScene* oldScene, AScene* newScene);
    ~ASceneChange() override;

    // Captures the new picture, joins the widget manager on top, takes the focus and
    // covers the screen; the command registry defers executed commands meanwhile.
    virtual void Begin();
    // Leaves the manager, gives the focus back, hides, ends the deferring.
    void Finish() override;

    void SetPictures(std::unique_ptr<DDImage> oldPicture, std::unique_ptr<DDImage> newPicture);

protected:
    BrioAppBase* mApp;
    AScene* mOldScene;
    AScene* mNewScene;
    std::unique_ptr<DDImage> mOldPicture;
    std::unique_ptr<DDImage> mNewPicture;
    Widget* mPreviousFocus = nullptr;
    bool mBegun = false;
};

class ScrollChange : public ASceneChange
{
public:
    ScrollChange(BrioAppBase* app, AScene* oldScene, AScene* newScene);
    void Update() override;
    void Draw(Graphics* g) override;
    const FloatPoint& GetNewPosition() const { return mNewPos; }

private:
    FloatPoint mOldPos;
    FloatPoint mNewPos;
    FloatPoint mDirection{-1.0f, 0.0f};
    float mSpeed = 16.0f;
};

class FadeChange : public ASceneChange
{
public:
    FadeChange(BrioAppBase* app, AScene* oldScene, AScene* newScene);
    void Update() override;
    void Draw(Graphics* g) override;
    float GetAlpha() const { return mAlpha; }

private:
    float mAlpha = 0.0f;
    float mSpeed = 1.5f;
};

class BlendChange : public ASceneChange
{
public:
    BlendChange(BrioAppBase* app, AScene* oldScene, AScene* newScene);
    void Update() override;
    void Draw(Graphics* g) override;
    float GetBlend() const { return mBlend; }

private:
    float mBlend = 0.0f;
    float mSpeed = 1.5f;
};

// "SCROLLLEFT", "FADE" and "BLEND" in any letter case; "EFXRND" one of the three at
// random; null for other names.
std::unique_ptr<ASceneChange> CreateSceneChange(const std::wstring& kind, BrioAppBase* app, AScene* oldScene,
    AScene* newScene);

} // namespace Brio
