#include "framework/graphics/fonts/ImageFont.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/FontData.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

namespace Brio {

namespace {

// Scaled sizes beyond any picture's are refused before they reach an int.
int Scaled(double value)
{
    if (!(value > -1e9 && value < 1e9))
        return value > 0 ? 1000000000 : (value < 0 ? -1000000000 : 0);
    return static_cast<int>(value); // truncation toward zero
}

int Clamp32(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// One glyph of one layer waiting to be drawn in its order bucket.
struct RenderCommand
{
    Image* image;
    int x, y;
    Rect src;
    int drawMode;
    Color color;
    int next; // in the same bucket, -1 at its end
};

// Every image font draws through one set of buckets; the lock makes the set one
// string's at a time. The pool keeps its capacity between strings, so drawing
// allocates only when a string is longer than any before it.
struct RenderQueue
{
    std::mutex lock;
    std::vector<RenderCommand> pool;
    int head[256];
    int tail[256];

    void Clear()
    {
        pool.clear();
        std::fill(std::begin(head), std::end(head), -1);
        std::fill(std::begin(tail), std::end(tail), -1);
    }
    void Add(int bucket, const RenderCommand& command)
    {
        const int index = static_cast<int>(pool.size());
        pool.push_back(command);
        pool.back().next = -1;
        if (tail[bucket] < 0)
            head[bucket] = index;
        else
            pool[static_cast<size_t>(tail[bucket])].next = index;
        tail[bucket] = index;
    }
};

RenderQueue& Queue()
{
    static RenderQueue queue;
    return queue;
}

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

ImageFont::ImageFont(FontHost* host, const std::string& fontDescFileName) : mFontData(std::make_shared<FontData>())
{
    mFontData->Load(host, fontDescFileName);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
    mActiveListValid = true;
}

ImageFont::ImageFont(std::shared_ptr<Image> fontImage, const std::string& widthsFileName)
    : mFontData(std::make_shared<FontData>())
{
    mFontData->LoadLegacy(std::move(fontImage), widthsFileName);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
    mActiveListValid = true;
}

std::unique_ptr<ImageFont> ImageFont::ImageFontFromImage(
    std::shared_ptr<Image> fontImage, const std::string& widthsFileName)
{
    return std::unique_ptr<ImageFont>(new ImageFont(std::move(fontImage), widthsFileName));
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTagVector(other.mTagVector),
      mActiveListValid(other.mActiveListValid), mScale(other.mScale),
      mForceScaledImagesWhite(other.mForceScaledImagesWhite)
{
    if (mActiveListValid)
        mActiveLayerList = other.mActiveLayerList;
}

ImageFont::~ImageFont() = default;

bool ImageFont::IsLoaded() const { return mFontData && mFontData->mInitialized; }

int ImageFont::GetAscent()
{
    Prepare();
    return mAscent;
}

int ImageFont::GetAscentPadding()
{
    Prepare();
    return mAscentPadding;
}

int ImageFont::GetDescent()
{
    Prepare();
    return mHeight - mAscent;
}

int ImageFont::GetHeight()
{
    Prepare();
    return mHeight;
}

int ImageFont::GetLineSpacingOffset()
{
    Prepare();
    return mLineSpacingOffset;
}

int ImageFont::GetLineSpacing()
{
    Prepare();
    return mHeight + mLineSpacingOffset;
}

std::unique_ptr<Font> ImageFont::Duplicate() { return std::make_unique<ImageFont>(*this); }

void ImageFont::GenerateActiveFontLayers()
{
    if (!IsLoaded())
        return;
    mActiveLayerList.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
    bool first = true;
    for (FontLayer& layer : mFontData->mFontLayerList) {
        if (mPointSize < layer.mMinPointSize || (layer.mMaxPointSize != -1 && mPointSize > layer.mMaxPointSize))
            continue;
        bool wanted = true;
        for (const std::string& tag : layer.mRequiredTags)
            wanted = wanted && Contains(mTagVector, tag);
        for (const std::string& tag : mTagVector)
            wanted = wanted && !Contains(layer.mExcludedTags, tag);
        if (!wanted)
            continue;

        mActiveLayerList.emplace_back();
        ActiveFontLayer& active = mActiveLayerList.back();
        active.mBaseFontLayer = &layer;
        double k = 1.0;
        if (mScale == 1.0 && (layer.mPointSize == 0 || layer.mPointSize == mPointSize)) {
            active.mScaledImage = layer.mImage;
            for (int i = 0; i < 256; ++i)
                active.mScaledCharImageRects[i] = layer.mCharData[i].mImageRect;
        } else {
            k = layer.mPointSize != 0 ? mPointSize * mScale / layer.mPointSize : mScale;
            // All 256 glyphs in one row, in character order, each scaled by k.
            long long x = 0;
            int tallest = 0;
            for (int i = 0; i < 256; ++i) {
                const Rect& r = layer.mCharData[i].mImageRect;
                const int w = std::max(0, Scaled(r.mWidth * k)), h = std::max(0, Scaled(r.mHeight * k));
                active.mScaledCharImageRects[i] = Rect(static_cast<int>(std::min<long long>(x, INT_MAX)), 0, w, h);
                x += w;
                tallest = std::max(tallest, h);
            }
            // The scaled glyphs belong to the application the layer's own image was made for.
            MemoryImage* source = layer.mImage ? layer.mImage->AsMemoryImage() : nullptr;
            std::shared_ptr<MemoryImage> image = source ? MemoryImage::MemoryImageForApp(source->GetApp())
                                                        : std::make_shared<MemoryImage>();
            if (x > 0 && tallest > 0 && !ImageLib::IsSizeAllowed(x, tallest)) {
                platform::DebugOutput("Font glyphs at point size " + std::to_string(mPointSize) +
                                      " are too large to draw\n");
                for (Rect& r : active.mScaledCharImageRects)
                    r = Rect();
            } else if (x > 0 && tallest > 0) {
                image->Create(static_cast<int>(x), tallest);
                if (layer.mImage) {
                    Graphics g(image.get());
                    for (int i = 0; i < 256; ++i) {
                        const Rect& dest = active.mScaledCharImageRects[i];
                        const Rect& src = layer.mCharData[i].mImageRect;
                        if (dest.mWidth > 0 && dest.mHeight > 0 && src.mWidth > 0 && src.mHeight > 0)
                            g.DrawImageRect(layer.mImage.get(), dest, src);
                    }
                }
                if (mForceScaledImagesWhite) {
                    uint32_t* bits = image->GetBits();
                    const size_t n = static_cast<size_t>(x) * static_cast<size_t>(tallest);
                    for (size_t i = 0; i < n; ++i)
                        bits[i] |= 0x00FFFFFFu;
                    image->BitsChanged();
                }
                image->Palettize();
            }
            active.mScaledImage = std::move(image);
            active.mOwnsImage = true;
        }

        const int ascent = Scaled(layer.mAscent * k);
        const int height = Scaled((layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight) * k);
        const int padding = Scaled(layer.mAscentPadding * k);
        const int lineSpacing = Scaled(layer.mLineSpacingOffset * k);
        mAscent = std::max(mAscent, ascent);
        mHeight = std::max(mHeight, height);
        if (first || padding < mAscentPadding)
            mAscentPadding = padding;
        if (first || lineSpacing > mLineSpacingOffset)
            mLineSpacingOffset = lineSpacing;
        first = false;
    }
}

void ImageFont::Prepare()
{
    if (mActiveListValid)
        return;
    GenerateActiveFontLayers();
    mActiveListValid = true;
}

int ImageFont::CharWidthNarrow(uint8_t c) { return CharWidthKernNarrow(c, 0); }

int ImageFont::CharWidthKernNarrow(uint8_t c, uint8_t previous)
{
    Prepare();
    if (!IsLoaded())
        return 0;
    const uint8_t* map = mFontData->mCharMap;
    const uint8_t mc = map[c];
    const uint8_t mp = previous != 0 ? map[previous] : 0;
    int widest = 0;
    bool any = false;
    for (const ActiveFontLayer& active : mActiveLayerList) {
        const FontLayer& layer = *active.mBaseFontLayer;
        const double pair = mp != 0 ? static_cast<double>(layer.mCharData[mp].mKerningOffsets[mc]) + layer.mSpacing : 0;
        int w = 0, k = 0;
        if (layer.mPointSize != 0) {
            const double s = mPointSize * mScale;
            w = Scaled(layer.mCharData[mc].mWidth * s / layer.mPointSize);
            if (w == 0)
                w = Scaled(active.mScaledCharImageRects[mc].mWidth * s / layer.mPointSize);
            if (mp != 0)
                k = Scaled(s * pair / layer.mPointSize);
        } else {
            w = Scaled(layer.mCharData[mc].mWidth * mScale);
            if (mp != 0)
                k = Scaled(pair * mScale);
        }
        const int total = Clamp32(static_cast<long long>(w) + k);
        if (!any || total > widest)
            widest = total;
        any = true;
    }
    return widest;
}

int ImageFont::StringWidth(const std::wstring& text)
{
    long long width = 0;
    uint8_t previous = 0;
    for (wchar_t wc : text) {
        const uint8_t c = static_cast<uint8_t>(static_cast<uint32_t>(wc) & 0xFF);
        width += CharWidthKernNarrow(c, previous);
        previous = c;
    }
    return Clamp32(width);
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
    const Rect& clipRect)
{
    DrawStringEx(g, x, y, text, color, clipRect, nullptr, nullptr);
}

void ImageFont::DrawStringEx(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
    const Rect&, std::vector<Rect>* drawnAreas, int* width)
{
    RenderQueue& queue = Queue();
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.Clear();
    if (drawnAreas)
        drawnAreas->clear();
    if (!IsLoaded() || !g) {
        if (width)
            *width = 0;
        return;
    }
    Prepare();
    const bool oldColorize = g->GetColorizeImages();
    g->SetColorizeImages(true);

    const uint8_t* map = mFontData->mCharMap;
    int curX = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t c = map[static_cast<uint32_t>(text[i]) & 0xFF];
        const uint8_t n = i + 1 < text.size() ? map[static_cast<uint32_t>(text[i + 1]) & 0xFF] : 0;
        int furthest = curX;
        for (const ActiveFontLayer& active : mActiveLayerList) {
            const FontLayer& layer = *active.mBaseFontLayer;
            const CharData& cd = layer.mCharData[c];
            const Rect& src = active.mScaledCharImageRects[c];
            const double k = layer.mPointSize != 0 ? mScale * mPointSize / layer.mPointSize : mScale;
            int dx, dy, advance, kern = 0;
            const long long pair = n != 0 ? static_cast<long long>(cd.mKerningOffsets[n]) + layer.mSpacing : 0;
            if (k == 1.0) {
                dx = Clamp32(static_cast<long long>(cd.mOffset.mX) + layer.mOffset.mX + curX);
                dy = Clamp32(static_cast<long long>(cd.mOffset.mY) - layer.mAscent + layer.mOffset.mY + y);
                advance = cd.mWidth != 0 ? cd.mWidth : src.mWidth;
                kern = Clamp32(pair);
            } else {
                dx = Clamp32(static_cast<long long>(
                         Scaled((static_cast<double>(cd.mOffset.mX) + layer.mOffset.mX) * k)) + curX);
                dy = Clamp32(y - static_cast<long long>(Scaled(
                         (static_cast<double>(layer.mAscent) - cd.mOffset.mY - layer.mOffset.mY) * k)));
                advance = Scaled(cd.mWidth * k);
                if (advance == 0)
                    advance = Scaled(src.mWidth * k);
                kern = Scaled(static_cast<double>(pair) * k);
            }
            Color drawColor;
            auto channel = [](int mult, int value, int add) {
                return static_cast<int>(std::clamp<long long>(static_cast<long long>(mult) * value / 255 + add, 0, 255));
            };
            drawColor.mRed = channel(layer.mColorMult.mRed, color.mRed, layer.mColorAdd.mRed);
            drawColor.mGreen = channel(layer.mColorMult.mGreen, color.mGreen, layer.mColorAdd.mGreen);
            drawColor.mBlue = channel(layer.mColorMult.mBlue, color.mBlue, layer.mColorAdd.mBlue);
            drawColor.mAlpha = channel(layer.mColorMult.mAlpha, color.mAlpha, layer.mColorAdd.mAlpha);
            if (src.mWidth > 0 && src.mHeight > 0 && active.mScaledImage) {
                const long long order = static_cast<long long>(cd.mOrder) + layer.mBaseOrder + 128;
                const int bucket = static_cast<int>(std::clamp<long long>(order, 0, 255));
                queue.Add(bucket, RenderCommand{active.mScaledImage.get(), dx, dy, src, layer.mDrawMode, drawColor, -1});
            }
            if (drawnAreas)
                drawnAreas->push_back(Rect(dx, dy, src.mWidth, src.mHeight));
            furthest = std::max(furthest, Clamp32(static_cast<long long>(curX) + advance + kern));
        }
        curX = furthest;
    }
    if (width)
        *width = curX - x;

    const Color oldColor = g->GetColor();
    for (int bucket = 0; bucket < 256; ++bucket) {
        for (int at = queue.head[bucket]; at >= 0; at = queue.pool[static_cast<size_t>(at)].next) {
            const RenderCommand& command = queue.pool[static_cast<size_t>(at)];
            const int oldMode = g->GetDrawMode();
            if (command.drawMode != -1)
                g->SetDrawMode(command.drawMode);
            g->SetColor(command.color);
            g->DrawImageSrcRect(command.image, command.x, command.y, command.src);
            g->SetDrawMode(oldMode);
        }
    }
    g->SetColor(oldColor);
    g->SetColorizeImages(oldColorize);
}

void ImageFont::SetPointSize(int pointSize)
{
    mPointSize = pointSize;
    mActiveListValid = false;
}

int ImageFont::GetPointSize() { return mPointSize; }

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mActiveListValid = false;
}

int ImageFont::GetDefaultPointSize() { return mFontData ? mFontData->mDefaultPointSize : 0; }

bool ImageFont::AddTag(const std::string& tag)
{
    const std::string upper = StringToUpper(tag);
    if (Contains(mTagVector, upper))
        return false;
    mTagVector.push_back(upper);
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    auto it = std::find(mTagVector.begin(), mTagVector.end(), StringToUpper(tag));
    if (it == mTagVector.end())
        return false;
    mTagVector.erase(it);
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) { return Contains(mTagVector, StringToUpper(tag)); }

std::string ImageFont::GetDefine(const std::string& name)
{
    std::string text;
    if (!mFontData)
        return text;
    if (DataElement* value = mFontData->FindDefine(name))
        mFontData->DataToString(value, &text);
    return text;
}

} // namespace Brio
