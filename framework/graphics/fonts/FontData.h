#pragma once
// The interpreted description of an image font: its layers, each a strip image with a
// rectangle, offset, width, kerning and drawing order per character, plus layer-wide
// colours, draw mode, metrics and the point sizes and tags that switch it on. Image
// fonts share one description and build their ready-to-draw layers from it.

#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/fonts/DescParser.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class FontData;
class FontHost;
class Image;

struct CharData
{
    Rect mImageRect;           // in the layer image
    IntPoint mOffset{0, 0};    // added to the character's position
    int8_t mKerningOffsets[256] = {}; // by the glyph index of the next character
    int mWidth = 0;            // the advance; 0 takes the rectangle's width
    int mOrder = 0;            // drawing order within the layer
};

class FontLayer
{
public:
    explicit FontLayer(FontData* owner);
    FontLayer(const FontLayer& other) = default; // shares the image

    FontData* mFontData;
    std::vector<std::string> mRequiredTags; // upper case
    std::vector<std::string> mExcludedTags; // upper case
    CharData mCharData[256];
    Color mColorMult{255, 255, 255, 255};
    Color mColorAdd{0, 0, 0, 0};
    std::shared_ptr<Image> mImage;
    int mDrawMode = -1; // -1 keeps the drawing context's mode
    IntPoint mOffset{0, 0};
    int mSpacing = 0;
    int mMinPointSize = -1;
    int mMaxPointSize = -1; // -1: no upper bound
    int mPointSize = 0;     // 0: used unscaled at every size
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mDefaultHeight = 0; // the tallest rectangle with its vertical offset
    int mLineSpacingOffset = 0;
    int mBaseOrder = 0;
};

class FontData : public DescParser
{
public:
    FontData();
    ~FontData() override;

    // Shows the error with the file, line and command through the host.
    bool Error(const std::string& text) override;
    bool HandleCommand(const ListDataElement& params) override;

    // Reads a description file; true when every command of it succeeded (the
    // initialised flag). A description loads once.
    bool Load(FontHost* host, const std::string& fileName);
    // The older one-layer form: a strip image and a text of character widths.
    bool LoadLegacy(std::shared_ptr<Image> image, const std::string& widthsFileName);

    // The layer a name value names (any case); reports "Undefined Layer".
    bool GetLayer(const DataElement* element, FontLayer** layer);
    // A packed 0xAARRGGBB number (alpha 0 meaning opaque) or four fractions.
    bool DataToColor(const DataElement* element, Color* color);

    bool mInitialized = false;
    FontHost* mApp = nullptr;
    int mDefaultPointSize = 0;
    uint8_t mCharMap[256];
    std::list<FontLayer> mFontLayerList; // addresses stay put while the description lives
    std::map<std::string, FontLayer*> mFontLayerMap;
    std::string mSourceFile;
    std::string mFontErrorHeader;

private:
    int mCommandErrors = 0; // errors reported by the command being run

    // "Invalid Paramater Type", unless the command has already reported what was wrong.
    bool TypeError();
    bool SetCharValues(FontLayer* layer, const DataElement* chars, const DataElement* values, int shape,
        const char* what);
};

} // namespace Brio
