#pragma once
// The bitmap font: every glyph is a rectangle of a layer image, and a font is a stack
// of layers (fill, outline, shadow, ...) from a font description. For its point size,
// scale and tags a font picks its active layers, scales their glyphs when it must,
// and measures and draws strings layer by layer. Characters are 8-bit: a wide
// character counts as its low 8 bits, mapped through the description's character map.

#include "framework/graphics/Font.h"
#include "framework/graphics/Rect.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class FontData;
class FontHost;
class FontLayer;
class Image;

class ActiveFontLayer
{
public:
    virtual ~ActiveFontLayer() = default;

    FontLayer* mBaseFontLayer = nullptr; // owned by the description
    // The layer's own image, or one scaled for this font's size; copies of the font
    // share it, as nothing changes it once built.
    std::shared_ptr<Image> mScaledImage;
    bool mOwnsImage = false; // scaled for this font rather than the layer's own
    Rect mScaledCharImageRects[256];
};

class ImageFont : public Font
{
public:
    // Loads the description; a description that fails leaves a font that measures 0
    // and draws nothing (IsLoaded tells).
    ImageFont(FontHost* host, const std::string& fontDescFileName);
    // The older form: one layer from a strip image and a text of character widths. It
    // needs no host: the image comes loaded and the widths name no other file.
    static std::unique_ptr<ImageFont> ImageFontFromImage(
        std::shared_ptr<Image> fontImage, const std::string& widthsFileName);
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    // The metrics are those of the layers for the current size, scale and tags.
    int GetAscent() override;
    int GetAscentPadding() override;
    int GetDescent() override;
    int GetHeight() override;
    int GetLineSpacingOffset() override;
    int GetLineSpacing() override;
    int StringWidth(const std::wstring& text) override;
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
        const Rect& clipRect) override;
    std::unique_ptr<Font> Duplicate() override;

    virtual void GenerateActiveFontLayers();
    // Draws at the baseline (x, y); drawnAreas (optional) receives each glyph's
    // rectangle, width (optional) the advance of the whole string.
    virtual void DrawStringEx(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
        const Rect& clipRect, std::vector<Rect>* drawnAreas, int* width);
    virtual int CharWidthNarrow(uint8_t c);
    virtual int CharWidthKernNarrow(uint8_t c, uint8_t previous);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize();
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize();
    // Tags are kept and compared in upper case. AddTag is false when the tag is there.
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    // The text of the description's defined value of that name; empty when undefined.
    virtual std::string GetDefine(const std::string& name);
    // Rebuilds the active layers when a size, scale or tag change made them stale.
    virtual void Prepare();

    bool IsLoaded() const;

private:
    ImageFont(std::shared_ptr<Image> fontImage, const std::string& widthsFileName);

public:

    std::shared_ptr<FontData> mFontData;
    int mPointSize = 0;
    std::vector<std::string> mTagVector; // upper case
    bool mActiveListValid = false;
    std::list<ActiveFontLayer> mActiveLayerList;
    double mScale = 1.0;
    bool mForceScaledImagesWhite = false; // scaled glyphs keep only their alpha
};

} // namespace Brio
