#include "framework/graphics/fonts/SysFont.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/gdifont/SystemFont.h"

#include <cmath>

namespace Brio {

namespace {

// Strings kept rendered per font, and the largest one worth keeping.
constexpr size_t kCachedStrings = 8;
constexpr int64_t kMaxCachedPixels = 1 << 20;

// point size * 96 / 72, rounded half away from zero.
int PixelHeight(int pointSize)
{
    const long long scaled = static_cast<long long>(pointSize) * 96;
    const long long rounded = scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72);
    return static_cast<int>(std::abs(rounded));
}

} // namespace

std::string SysFont::SystemFace()
{
    static const std::string face = platform::SystemFontFamily();
    return face;
}

SysFont::SysFont(const std::string& face, int pointSize, bool bold, bool italic, bool underline, bool)
{
    platform::FontRequest request;
    request.face = face;
    request.pixelHeight = PixelHeight(pointSize);
    request.weight = bold ? platform::kFontWeightBold : platform::kFontWeightNormal;
    request.italic = italic;
    request.underline = underline;
    mFont = platform::SystemFont::Create(request);
    if (mFont) {
        mAscent = mFont->Ascent();
        mHeight = mFont->Height();
    }
}

SysFont::SysFont(const SysFont& other) : Font()
{
    if (other.mFont)
        mFont = other.mFont->Clone();
    mAscent = other.mAscent;
    mHeight = other.mHeight;
}

SysFont::~SysFont() = default;

std::unique_ptr<Font> SysFont::Duplicate() { return std::make_unique<SysFont>(*this); }

int SysFont::StringWidth(const std::wstring& text) { return mFont ? mFont->TextWidth(text) : 0; }

void SysFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
    const Rect& clipRect)
{
    DrawStringInternal(g, x, y, text, color, clipRect);
}

void SysFont::DrawStringInternal(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
    const Rect& clipRect)
{
    // Drawing into nothing renders nothing.
    if (!g || g->mDestImage == Graphics::SharedEmptyImage())
        return;
    DrawStringViaImage(g, x, y, text, color, clipRect);
}

void SysFont::DrawStringViaImage(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
    const Rect&)
{
    MemoryImage* image = RenderedText(text);
    if (!image)
        return;
    // The glyphs are rendered white, so the tint gives exactly the text colour and its alpha.
    const Color oldColor = g->GetColor();
    const bool oldColorize = g->GetColorizeImages();
    g->SetColor(color);
    g->SetColorizeImages(true);
    g->DrawImageAt(image, x, y - mAscent);
    g->SetColor(oldColor);
    g->SetColorizeImages(oldColorize);
}

MemoryImage* SysFont::RenderedText(const std::wstring& text)
{
    if (!mFont)
        return nullptr;
    for (auto it = mCache.begin(); it != mCache.end(); ++it) {
        if (it->text == text && it->dropShadow == mDropShadow && it->simulateBold == mSimulateBold) {
            mCache.splice(mCache.begin(), mCache, it);
            return mCache.front().image.get();
        }
    }
    // The shadow and the second bold pass reach a pixel further right each.
    const int width = StringWidth(text) + (mDropShadow ? 1 : 0) + (mSimulateBold ? 1 : 0);
    const int height = mHeight + 1;
    if (width <= 0 || height <= 0)
        return nullptr;
    auto image = std::make_unique<MemoryImage>();
    image->Create(width, height);
    image->SetImageMode(true, true);
    RenderGlyphs(image.get(), 0, 0, text, Color::White);
    if (static_cast<int64_t>(width) * height > kMaxCachedPixels) {
        mUncached = std::move(image); // drawn now, not worth keeping
        return mUncached.get();
    }
    mCache.push_front(CachedText{text, mDropShadow, mSimulateBold, std::move(image)});
    while (mCache.size() > kCachedStrings)
        mCache.pop_back();
    return mCache.front().image.get();
}

void SysFont::RenderGlyphs(MemoryImage* image, int, int, const std::wstring& text, const Color& color)
{
    if (!image || !mFont)
        return;
    const int w = image->GetWidth(), h = image->GetHeight();
    if (w <= 0 || h <= 0)
        return;
    uint32_t* bits = image->GetBits();
    if (!bits)
        return;
    std::fill(bits, bits + static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
    platform::PixelTarget target{bits, w, h, w};
    const uint32_t rgb = (static_cast<uint32_t>(color.mRed & 0xFF) << 16) |
                         (static_cast<uint32_t>(color.mGreen & 0xFF) << 8) | static_cast<uint32_t>(color.mBlue & 0xFF);
    if (mDropShadow) {
        mFont->DrawText(target, 1, 1, text, 0x000000);
        if (mSimulateBold)
            mFont->DrawText(target, 2, 1, text, 0x000000);
    }
    mFont->DrawText(target, 0, 1, text, rgb);
    if (mSimulateBold)
        mFont->DrawText(target, 1, 1, text, rgb);
    image->BitsChanged();
    image->CommitBits();
}

} // namespace Brio
