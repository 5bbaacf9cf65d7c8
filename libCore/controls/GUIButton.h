#pragma once
// The studio's push button: a caption from a text id, state images drawn cut,
// stretched or as a box, press and release cool-downs, auto-repeat while held, show
// and hide effects with an animated image and a sparkle burst. GUIBtnSelect adds a
// selected state flipped by each click. Depends on framework/widgets, libCore.

#include "framework/widgets/ButtonWidget.h"
#include "libCore/UpdateCounter.h"
#include "libCore/controls/SprAni.h"

#include <deque>
#include <memory>
#include <string>

namespace Brio {

namespace Zel {
class zelParticleSystem;
}

// Passes captions on to the buttons; the text stays as it is.
class TextParser
{
public:
    static TextParser& Get();
    virtual ~TextParser() = default;
    std::wstring Parse(const std::wstring& text) const { return text; }
};

namespace gui {
// Marks the studio's own buttons among the framework's: no data, no operations.
class ButtonSignal
{
};
} // namespace gui

class GUIButton : public ButtonWidget, public gui::ButtonSignal
{
public:
    GUIButton(int id, ButtonListener* listener);
    ~GUIButton() override;

    void SetTextById(const std::wstring& id);
    void SetDownTickDelay(int updates);
    void SetDownTime(int updates);
    void SetUpTime(int updates);
    // State 0 normal, 1 over, 2 down, 3 disabled, 4 all four.
    void SetStateImage(int state, const std::wstring& imageId);
    void ShowWithEffect(int delay);
    void HideWithEffect(int delay);

    virtual void DrawParticles();
    virtual void DrawParticles(Graphics* g);
    virtual void UpdateParticles();
    virtual void StartSparkleBurst();
    virtual void SetUnderline(bool underline) { mUnderline = underline; }
    virtual void DrawUnderline(Graphics* g, const std::wstring& text, Font* font, int x, int y);
    virtual void SetUnderlineThickness(int thickness)
    {
        if (thickness >= 0)
            mUnderlineThickness = thickness;
    }

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void DrawButtonImage(Graphics* g, Image* image, const Rect& srcRect, int x, int y) override;

    int mRenderMode = 0; // 0 cut, 1 stretched, 2 nine-slice box
    Image* mShowImage = nullptr;
    Image* mHideImage = nullptr;
    std::shared_ptr<SprAni> mShowAnim;
    std::shared_ptr<SprAni> mHideAnim;
    std::deque<std::shared_ptr<Zel::zelParticleSystem>> mParticleSystems;
    std::wstring mCaptionText;
    bool mCaptionChanged = false;
    UpdateCounter mRepeatCounter{0};
    UpdateCounter mDownCoolDown{70};
    UpdateCounter mUpCoolDown{70};
    int mEffectState = 0; // 0 none, 1 show, 2 hide
    UpdateCounter mEffectDelay{0};
    int mEffectTime = 0;
    bool mUnderline = false;
    int mUnderlineThickness = 3;
    bool mEntered = false;
    bool mReleaseDepressed = false; // the last release was reported as a click

protected:
    void UpdateCaption();
    void DrawEffect(Graphics* g);
    void DrawLabel(Graphics* g, int colorIndex, int x, int y);
};

class GUIBtnSelect : public GUIButton
{
public:
    GUIBtnSelect(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    void MouseUp(int x, int y, int button, int clickCount) override;

    bool mSelected = false;
    Image* mSelectImage = nullptr;
    Rect mSelectRect;
};

} // namespace Brio
