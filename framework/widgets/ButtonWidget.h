#pragma once
// The push button and the button of the framework dialog. A button reports every
// press, and a release over itself, to its listener with the id it was made with.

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
    // The listener is not owned and must not be null: every mouse event reaches it.
    ButtonWidget(int id, ButtonListener* listener);

    // Keeps a copy of the font; the caller keeps its own.
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown() const { return mIsDown && mIsOver && !mDisabled; }

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;

    int mId;
    std::wstring mLabel;
    int mLabelJustify = 0; // 0 centred, 1 right-aligned, other values flush left
    std::unique_ptr<Font> mFont;
    bool mInverted = false;
    bool mNoDraw = false;
    bool mFrameNoDraw = false;
    ButtonListener* mListener;

protected:
    // Creates the label font on first use; false when there is nothing to write.
    bool EnsureFont();
    // The label's baseline position inside the button.
    void LabelPosition(int& x, int& y);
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
