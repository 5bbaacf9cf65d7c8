#pragma once
// A font of the system, chosen by face, point size and style, drawn anti-aliased.
// Text is rendered once into a memory image holding its coverage and drawn as an
// image tinted in the text colour; the last few strings stay rendered, so drawing the
// same text again costs one blit.

#include "framework/graphics/Font.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace platform {
class SystemFont;
}

namespace Brio {

class MemoryImage;

class SysFont : public Font
{
public:
    // Sizes are in points at 96 pixels per inch.
    // The free face the platform resolves for the system font: widgets without a font
    // of their own use it.
    static std::string SystemFace();
    SysFont(const std::string& face, int pointSize, bool bold = false, bool italic = false, bool underline = false,
        bool useDevCaps = false);
    SysFont(const SysFont& other); // the same face and metrics; switches off
    SysFont& operator=(const SysFont&) = delete;
    ~SysFont() override;

    int StringWidth(const std::wstring& text) override;
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
        const Rect& clipRect) override;
    std::unique_ptr<Font> Duplicate() override;

    virtual void DrawStringInternal(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
        const Rect& clipRect);
    virtual void DrawStringViaImage(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
        const Rect& clipRect);
    // Fills the image (its size set by the caller) with the text in the colour over
    // transparent pixels, the drop shadow and simulated bold included; x and y unused.
    virtual void RenderGlyphs(MemoryImage* image, int x, int y, const std::wstring& text, const Color& color);

    // False when no face could be found at all; such a font measures 0 and draws nothing.
    bool IsValid() const { return mFont != nullptr; }
    const platform::SystemFont* GetSystemFont() const { return mFont.get(); }

    bool mDropShadow = false;   // a black copy one pixel to the right, under the text
    bool mSimulateBold = false; // the text drawn twice, one pixel apart

private:
    struct CachedText
    {
        std::wstring text;
        bool dropShadow;
        bool simulateBold;
        std::unique_ptr<MemoryImage> image;
    };
    MemoryImage* RenderedText(const std::wstring& text);

    std::unique_ptr<platform::SystemFont> mFont;
    std::list<CachedText> mCache; // most recent first
    std::unique_ptr<MemoryImage> mUncached;
};

} // namespace Brio
