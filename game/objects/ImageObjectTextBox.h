#pragma once
// Text boxes: word-wrapped text inside a filled rectangle or over a background image
// (an animated strip, or a stretchable box), with margins, a text colour, a one-pixel
// shadow and centred or left-aligned layout. A hint read from a screen description
// ("TextHint") bakes itself into its own image and then fades like any sprite; the
// animated hint ("TextHintAni") draws its animation and text live and shows its text
// only within a frame range.

#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"

#include <memory>
#include <string>

namespace Brio {

class Font;

class ImageObjectTextBox : public ImageObject
{
public:
    // A hint is baked into a picture of its box's size, at each load: no side larger
    // than the screen's (1024 by 768), so that baking stays cheap.
    static constexpr int kMaxHintSide = 1024;

    ImageObjectTextBox();
    ImageObjectTextBox(const std::wstring& text, Font* font, int width, int height);
    ~ImageObjectTextBox() override = default;

    virtual void SetFont(Font* font) { mFont = font; }
    // Alignment tags are removed; the box does not act on them.
    virtual void SetText(const std::wstring& text);
    virtual void SetTextColor(const Color& color) { mTextColor = color; }
    virtual void SetMargins(int x, int y)
    {
        mMarginX = x;
        mMarginY = y;
    }
    virtual void SetCentered(bool centered) { mCentered = centered; }
    virtual void RenderToImage();
    virtual void GrowToText();
    virtual void DrawText(Graphics* g);
    virtual void Layout();
    virtual const std::wstring& GetText() const { return mText; }

    int GetImageWidth() override { return mBoxWidth; }
    int GetImageHeight() override { return mBoxHeight; }
    void Draw(Graphics* g) override;
    bool ReadExtra(const TiXmlElement* element) override;
    void FireScheduledCommand() override;
    void SetColor(const Color& color) override;
    void SetRGB(uint8_t red, uint8_t green, uint8_t blue) override;
    void SetRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) override;

    // ReadExtra with the image source given (the application's resource manager in
    // the game).
    bool ReadXml(const TiXmlElement* element, ImageSource& images);
    bool HasBakedImage() const { return mCanvasImage != nullptr; }

    std::weak_ptr<Image> mBackground;
    Font* mFont = nullptr; // not owned
    std::wstring mText;
    std::wstring mFrameText;
    int mFps = 12;
    Color mTextColor{0, 0, 0, 255};
    Color mShadowColor{0, 0, 0, 255};
    Color mColorCopy{0, 0, 0, 255};
    int mMarginX = 8, mMarginY = 8;
    bool mCentered = false;
    bool mBoxMode = false;
    int mLineOffset = 0;
    int mBoxWidth = 0, mBoxHeight = 0;
    int mTextHeight = 0;
    bool mLoopCommand = false;
    // Where ReadExtra finds background images.
    ImageSource* mImages = &GetResourceImages();

protected:
    int MeasureText();
    void BindTimeline();
};

class ImageObjectAnimatedTextBox : public ImageObjectTextBox
{
public:
    ImageObjectAnimatedTextBox() = default;

    void Update() override;
    bool LoadExtra(const TiXmlElement* element) override;
    void RenderToImage() override;
    void DrawText(Graphics* g) override;
    void FadeIn() override;
    void FadeOut() override;

    int mFirstTextFrame = 0, mLastTextFrame = 0;
    Rect mTextRect;
};

// The text with "^Align:Center^", "^Align:Left^" and "^Align:Right^" removed.
std::wstring StripAlignTags(const std::wstring& text);

} // namespace Brio
