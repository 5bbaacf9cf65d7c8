#pragma once
// The push button and the button of the framework dialog. A button reports every
// press, and a release over itself, to its listener with the id it was made with;
// its looks follow the pressed, hovered and disabled state the manager keeps, with
// an optional fade of the over look. Depends on framework/graphics (fonts, images).

#include "framework/graphics/Font.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <memory>
#include <string>

namespace Brio {

class Image;

class ButtonWidget : public Widget
{
public:
    // The listener is not owned; a null listener is told nothing.
    ButtonWidget(int id, ButtonListener* listener);

    virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& srcRect, int x, int y);
    // Keeps a copy of the font; the caller keeps its own.
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown() const { return mIsDown && mIsOver && !mDisabled; }
    bool HasButtonImage(Image* image, const Rect& rect) const { return image || rect.mWidth != 0; }

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;

    int mId;
    std::wstring mLabel;
    int mLabelJustify = 0; // 0 centred, 1 right-aligned, other values flush left
    std::unique_ptr<Font> mFont;
    Image* mButtonImage = nullptr; // none of the images is owned
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    bool mInverted = false;
    bool mNoDraw = false;
    bool mFrameNoDraw = false;
    ButtonListener* mListener;
    double mOverAlpha = 0.0;
    double mOverAlphaSpeed = 0.0;       // taken per update while neither hovered nor pressed
    double mOverAlphaFadeInSpeed = 0.0; // added per update while hovered

protected:
    // Creates the label font on first use; false when there is nothing to write.
    bool EnsureFont(int pointSize);
    // The label's baseline position inside the button.
    void GetLabelPosition(int& x, int& y);
    // Repaints on hover changes unless nothing drawn depends on the hover.
    void RepaintForHover();
    void DrawImageLook(Graphics* g, bool down, int labelX, int labelY);
    // The pressed-down picture: the down image, else the over or normal one moved by a pixel.
    void DrawDownImage(Graphics* g);
    // The up picture: disabled, the over image fading in, over (when over), else normal.
    void DrawUpImage(Graphics* g, bool over);
    // The drawn face without images: background and the bevel, raised or sunk.
    void DrawBevel(Graphics* g, bool down);
};

// The dialog's button: a stretched nine-piece box image when it has one, the plain
// button look otherwise; image and label shift while held down.
class DialogButton : public ButtonWidget
{
public:
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    Image* mComponentImage; // not owned; null draws the plain look
    int mTranslateX = 1;
    int mTranslateY = 1;
    int mTextOffsetX = 0;
    int mTextOffsetY = 0;
};

} // namespace Brio
