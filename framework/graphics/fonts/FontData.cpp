#include "framework/graphics/fonts/FontData.h"

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/FontHost.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace Brio {

namespace {

// A widths file of the older form lists at most 256 characters in a few kilobytes.
constexpr size_t kMaxWidthsFileSize = 64u << 10;

const char* const kBadType = "Invalid Paramater Type";
const char* const kSizeMismatch = "List Size Mismatch";

const std::string& TextOf(const DataElement* element)
{
    return static_cast<const SingleDataElement*>(element)->mString;
}

int8_t ToSignedByte(int value) { return static_cast<int8_t>(((value & 0xFF) ^ 0x80) - 0x80); }

int ToIntTruncated(double value)
{
    if (!(value > static_cast<double>(INT_MIN)))
        return INT_MIN;
    if (!(value < static_cast<double>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(value);
}

// "%d" of the C library: blanks, an optional sign, digits.
bool ScanInt(const std::string& text, size_t& pos, int* out)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    size_t i = pos;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        if (value < INT_MAX)
            value = value * 10 + (text[i] - '0');
    if (digits == 0)
        return false;
    pos = i;
    value = std::min<long long>(value, INT_MAX);
    *out = static_cast<int>(negative ? -value : value);
    return true;
}

} // namespace

FontLayer::FontLayer(FontData* owner) : mFontData(owner) {}

FontData::FontData()
{
    for (int i = 0; i < 256; ++i)
        mCharMap[i] = static_cast<uint8_t>(i);
}

FontData::~FontData() = default;

bool FontData::TypeError() { return mCommandErrors ? false : Error(kBadType); }

bool FontData::Error(const std::string& text)
{
    ++mCommandErrors;
    std::string message = mFontErrorHeader + text;
    if (!mCurrentLine.empty())
        message += " on Line " + StrFormat("%d:\r\n\r\n", mCurrentLineNum) + mCurrentLine;
    mError = message;
    if (mApp)
        mApp->ReportFatalError(message);
    return false;
}

bool FontData::Load(FontHost* host, const std::string& fileName)
{
    if (mInitialized)
        return false;
    mApp = host;
    mCurrentLine.clear();
    mFontErrorHeader = "Font Descriptor Error in " + fileName + "\r\n";
    mSourceFile = fileName;
    mInitialized = LoadDescriptor(fileName);
    return mInitialized;
}

bool FontData::LoadLegacy(std::shared_ptr<Image> image, const std::string& widthsFileName)
{
    if (mInitialized)
        return false;
    mFontLayerList.emplace_back(this);
    FontLayer& layer = mFontLayerList.back();
    mFontLayerMap[""] = &layer;
    const int imageWidth = image ? image->GetWidth() : 0;
    const int imageHeight = image ? image->GetHeight() : 0;
    layer.mImage = std::move(image);
    layer.mAscent = imageHeight;
    layer.mDefaultHeight = imageHeight;

    std::string text;
    if (!ReadDescriptionFile(widthsFileName, kMaxWidthsFileSize, &text))
        return false;
    mSourceFile = widthsFileName;

    size_t pos = 0;
    int spaceWidth = 0, ascent = 0;
    if (!ScanInt(text, pos, &spaceWidth) || !ScanInt(text, pos, &ascent))
        return false;
    layer.mCharData[static_cast<uint8_t>(' ')].mWidth = spaceWidth;
    layer.mAscent = ascent;
    int x = 0;
    for (;;) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos >= text.size())
            break;
        const uint8_t c = static_cast<uint8_t>(text[pos++]);
        int width = 0;
        if (!ScanInt(text, pos, &width))
            break;
        // The characters lie side by side in the strip; one reaching past it is a broken file.
        if (width < 0 || width > imageWidth - x)
            return false;
        layer.mCharData[c].mImageRect = Rect(x, 0, width, imageHeight);
        layer.mCharData[c].mWidth = width;
        x += width;
    }
    for (int upper = 'A'; upper <= 'Z'; ++upper) {
        const int lower = upper - 'A' + 'a';
        if (layer.mCharData[upper].mWidth == 0 && layer.mCharData[lower].mWidth != 0)
            mCharMap[upper] = static_cast<uint8_t>(lower);
        else if (layer.mCharData[lower].mWidth == 0 && layer.mCharData[upper].mWidth != 0)
            mCharMap[lower] = static_cast<uint8_t>(upper);
    }
    mInitialized = true;
    return true;
}

bool FontData::GetLayer(const DataElement* element, FontLayer** layer)
{
    *layer = nullptr;
    if (!element || element->mIsList)
        return false;
    auto it = mFontLayerMap.find(StringToUpper(TextOf(element)));
    if (it == mFontLayerMap.end())
        return Error("Undefined Layer");
    *layer = it->second;
    return true;
}

bool FontData::DataToColor(const DataElement* element, Color* color)
{
    if (!element)
        return false;
    if (!element->mIsList) {
        int packed = 0;
        if (!StringToInt(TextOf(element), &packed))
            return false;
        *color = Color::ColorFromPacked(static_cast<uint32_t>(packed));
        return true;
    }
    std::vector<double> values;
    if (!DataToDoubleVector(element, &values) || values.size() != 4)
        return false;
    *color = Color(ToIntTruncated(values[0] * 255), ToIntTruncated(values[1] * 255), ToIntTruncated(values[2] * 255),
        ToIntTruncated(values[3] * 255));
    return true;
}

// Pairs a list of one-character strings with a list of values of one shape (0: an int,
// n: a list of n ints) and hands each pair on. A bad entry fails the command but the
// others still apply; lists of different lengths apply nothing.
bool FontData::SetCharValues(FontLayer* layer, const DataElement* chars, const DataElement* values, int shape,
    const char* what)
{
    std::vector<std::string> characters;
    if (!DataToStringVector(chars, &characters))
        return TypeError();
    std::vector<int> ints;
    ListDataElement entries;
    size_t count = 0;
    if (shape == 0) {
        if (!DataToIntVector(values, &ints))
            return TypeError();
        count = ints.size();
    } else {
        if (!DataToList(values, &entries))
            return TypeError();
        count = entries.size();
    }
    if (count != characters.size())
        return Error(kSizeMismatch);

    const std::string command = what;
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        const std::string& key = characters[i];
        const size_t keyLength = command == "kerning" ? 2 : 1;
        std::vector<int> shaped;
        bool good = key.size() == keyLength;
        if (good && shape != 0)
            good = DataToIntVector(entries.at(i), &shaped) && static_cast<int>(shaped.size()) == shape;
        if (!good) {
            ok = false;
            continue;
        }
        CharData& cd = layer->mCharData[static_cast<uint8_t>(key[0])];
        if (command == "widths") {
            cd.mWidth = ints[i];
        } else if (command == "orders") {
            cd.mOrder = ints[i];
        } else if (command == "kerning") {
            cd.mKerningOffsets[static_cast<uint8_t>(key[1])] = ToSignedByte(ints[i]);
        } else if (command == "offsets") {
            cd.mOffset = IntPoint(shaped[0], shaped[1]);
        } else if (command == "rects") {
            const Rect r(shaped[0], shaped[1], shaped[2], shaped[3]);
            const long long right = static_cast<long long>(r.mX) + r.mWidth;
            const long long bottom = static_cast<long long>(r.mY) + r.mHeight;
            if (r.mX < 0 || r.mY < 0 || r.mWidth < 0 || r.mHeight < 0 || right > layer->mImage->GetWidth() ||
                bottom > layer->mImage->GetHeight())
                return Error("Image rectangle out of bounds");
            cd.mImageRect = r;
        }
    }
    return ok || TypeError();
}

bool FontData::HandleCommand(const ListDataElement& params)
{
    mCommandErrors = 0;
    const std::string command = StringToUpper(TextOf(params.at(0)));
    struct Shape
    {
        const char* name;
        size_t elements;
    };
    static const Shape shapes[] = {
        {"DEFINE", 3}, {"CREATEHORZSPANRECTLIST", 4}, {"SETDEFAULTPOINTSIZE", 2}, {"SETCHARMAP", 3},
        {"CREATELAYER", 2}, {"CREATELAYERFROM", 3}, {"LAYERREQUIRETAGS", 3}, {"LAYEREXCLUDETAGS", 3},
        {"LAYERPOINTRANGE", 4}, {"LAYERSETPOINTSIZE", 3}, {"LAYERSETHEIGHT", 3}, {"LAYERSETIMAGE", 3},
        {"LAYERSETDRAWMODE", 3}, {"LAYERSETCOLORMULT", 3}, {"LAYERSETCOLORADD", 3}, {"LAYERSETASCENT", 3},
        {"LAYERSETASCENTPADDING", 3}, {"LAYERSETLINESPACINGOFFSET", 3}, {"LAYERSETOFFSET", 3},
        {"LAYERSETCHARWIDTHS", 4}, {"LAYERSETSPACING", 3}, {"LAYERSETIMAGEMAP", 4}, {"LAYERSETCHAROFFSETS", 4},
        {"LAYERSETKERNINGPAIRS", 4}, {"LAYERSETBASEORDER", 3}, {"LAYERSETCHARORDERS", 4},
    };
    const Shape* shape = nullptr;
    for (const Shape& s : shapes)
        if (command == s.name)
            shape = &s;
    if (!shape)
        return Error("Unknown Command");
    if (params.size() != shape->elements)
        return Error("Invalid Number of Parameters");

    const DataElement* p1 = params.at(1);
    const DataElement* p2 = params.size() > 2 ? params.at(2) : nullptr;
    const DataElement* p3 = params.size() > 3 ? params.at(3) : nullptr;
    auto name = [&](const DataElement* e, std::string* out) {
        if (e->mIsList)
            return false;
        *out = StringToUpper(TextOf(e));
        return true;
    };
    auto integer = [&](const DataElement* e, int* out) { return !e->mIsList && StringToInt(TextOf(e), out); };
    // The layer named by the first parameter; a list there is a type error, an unknown
    // name has been reported already.
    FontLayer* layer = nullptr;
    auto needLayer = [&]() {
        if (GetLayer(p1, &layer))
            return true;
        return p1->mIsList ? TypeError() : false;
    };
    auto setInt = [&](int FontLayer::*field) {
        if (!needLayer())
            return false;
        int value = 0;
        if (!integer(p2, &value))
            return TypeError();
        layer->*field = value;
        return true;
    };
    auto addLayer = [&](const std::string& layerName, const FontLayer& from) {
        mFontLayerList.push_back(from);
        FontLayer* added = &mFontLayerList.back();
        added->mFontData = this;
        // A name in use keeps its first layer; the new one is drawn but cannot be named.
        if (mFontLayerMap.count(layerName)) {
            Error("Layer Already Exists");
            return true;
        }
        mFontLayerMap[layerName] = added;
        return true;
    };

    if (command == "DEFINE") {
        std::string key;
        if (!name(p1, &key) || IsLiteralToken(key))
            return TypeError();
        std::unique_ptr<DataElement> value;
        if (p2->mIsList) {
            auto list = std::make_unique<ListDataElement>();
            if (!GetValues(static_cast<const ListDataElement&>(*p2), *list))
                return false;
            value = std::move(list);
        } else if (const DataElement* named = FindDefine(TextOf(p2))) {
            value = named->Duplicate();
        } else {
            value = std::make_unique<SingleDataElement>(TextOf(p2));
        }
        SetDefine(key, std::move(value));
        return true;
    }
    if (command == "CREATEHORZSPANRECTLIST") {
        std::string key;
        std::vector<int> rect, widths;
        if (!name(p1, &key) || !DataToIntVector(p2, &rect) || rect.size() != 4 || !DataToIntVector(p3, &widths))
            return TypeError();
        auto list = std::make_unique<ListDataElement>();
        long long x = rect[0];
        for (int width : widths) {
            if (x < INT_MIN || x > INT_MAX)
                return TypeError();
            auto entry = std::make_unique<ListDataElement>();
            for (long long v : {x, static_cast<long long>(rect[1]), static_cast<long long>(width),
                     static_cast<long long>(rect[3])})
                entry->push_back(std::make_unique<SingleDataElement>(std::to_string(v)));
            list->push_back(std::move(entry));
            x += width;
        }
        SetDefine(key, std::move(list));
        return true;
    }
    if (command == "SETDEFAULTPOINTSIZE") {
        if (!integer(p1, &mDefaultPointSize))
            return TypeError();
        return true;
    }
    if (command == "SETCHARMAP") {
        std::vector<std::string> from, to;
        if (!DataToStringVector(p1, &from) || !DataToStringVector(p2, &to))
            return TypeError();
        if (from.size() != to.size())
            return Error(kSizeMismatch);
        bool ok = true;
        for (size_t i = 0; i < from.size(); ++i) {
            if (from[i].size() != 1 || to[i].size() != 1) {
                ok = false;
                continue;
            }
            mCharMap[static_cast<uint8_t>(from[i][0])] = static_cast<uint8_t>(to[i][0]);
        }
        return ok || TypeError();
    }
    if (command == "CREATELAYER") {
        std::string key;
        if (!name(p1, &key))
            return TypeError();
        return addLayer(key, FontLayer(this));
    }
    if (command == "CREATELAYERFROM") {
        std::string key;
        if (!name(p1, &key))
            return TypeError();
        FontLayer* source = nullptr;
        if (!GetLayer(p2, &source))
            return p2->mIsList ? TypeError() : false;
        return addLayer(key, *source);
    }
    if (command == "LAYERREQUIRETAGS" || command == "LAYEREXCLUDETAGS") {
        if (!needLayer())
            return false;
        std::vector<std::string> tags;
        if (!DataToStringVector(p2, &tags))
            return TypeError();
        auto& target = command == "LAYERREQUIRETAGS" ? layer->mRequiredTags : layer->mExcludedTags;
        for (const std::string& tag : tags)
            target.push_back(StringToUpper(tag));
        return true;
    }
    if (command == "LAYERPOINTRANGE") {
        if (!needLayer())
            return false;
        int minimum = 0, maximum = 0;
        if (!integer(p2, &minimum) || !integer(p3, &maximum))
            return TypeError();
        layer->mMinPointSize = minimum;
        layer->mMaxPointSize = maximum;
        return true;
    }
    if (command == "LAYERSETPOINTSIZE")
        return setInt(&FontLayer::mPointSize);
    if (command == "LAYERSETHEIGHT")
        return setInt(&FontLayer::mHeight);
    if (command == "LAYERSETASCENT")
        return setInt(&FontLayer::mAscent);
    if (command == "LAYERSETASCENTPADDING")
        return setInt(&FontLayer::mAscentPadding);
    if (command == "LAYERSETLINESPACINGOFFSET")
        return setInt(&FontLayer::mLineSpacingOffset);
    if (command == "LAYERSETSPACING")
        return setInt(&FontLayer::mSpacing);
    if (command == "LAYERSETBASEORDER")
        return setInt(&FontLayer::mBaseOrder);
    if (command == "LAYERSETIMAGE") {
        if (!needLayer())
            return false;
        std::string file;
        if (!DataToString(p2, &file))
            return TypeError();
        // The picture is named relative to the description and may not leave it.
        const std::string safe = NormaliseDataPath(file);
        if (safe.empty())
            return Error("Failed to Load Image");
        const std::string path = GetPathFrom(safe, GetFileDir(mSourceFile));
        bool created = false;
        std::shared_ptr<Image> image =
            mApp ? mApp->GetSharedImage(path, &created) : LoadSharedFontImage(path, &created);
        if (!image)
            return Error("Failed to Load Image");
        if (created)
            if (auto* memory = dynamic_cast<MemoryImage*>(image.get()))
                memory->Palettize();
        layer->mImage = std::move(image);
        return true;
    }
    if (command == "LAYERSETDRAWMODE") {
        if (!needLayer())
            return false;
        int mode = 0;
        if (!integer(p2, &mode) || (mode != 0 && mode != 1))
            return TypeError();
        layer->mDrawMode = mode;
        return true;
    }
    if (command == "LAYERSETCOLORMULT" || command == "LAYERSETCOLORADD") {
        if (!needLayer())
            return false;
        Color color;
        if (!DataToColor(p2, &color))
            return TypeError();
        (command == "LAYERSETCOLORMULT" ? layer->mColorMult : layer->mColorAdd) = color;
        return true;
    }
    if (command == "LAYERSETOFFSET") {
        if (!needLayer())
            return false;
        std::vector<int> offset;
        if (!DataToIntVector(p2, &offset) || offset.size() != 2)
            return TypeError();
        layer->mOffset = IntPoint(offset[0], offset[1]);
        return true;
    }
    if (command == "LAYERSETCHARWIDTHS")
        return needLayer() && SetCharValues(layer, p2, p3, 0, "widths");
    if (command == "LAYERSETCHARORDERS")
        return needLayer() && SetCharValues(layer, p2, p3, 0, "orders");
    if (command == "LAYERSETKERNINGPAIRS")
        return needLayer() && SetCharValues(layer, p2, p3, 0, "kerning");
    if (command == "LAYERSETCHAROFFSETS")
        return needLayer() && SetCharValues(layer, p2, p3, 2, "offsets");
    if (command == "LAYERSETIMAGEMAP") {
        if (!needLayer())
            return false;
        if (!layer->mImage)
            return Error("Layer image not set");
        bool ok = SetCharValues(layer, p2, p3, 4, "rects");
        long long tallest = 0;
        for (const CharData& cd : layer->mCharData)
            tallest = std::max(tallest, static_cast<long long>(cd.mImageRect.mHeight) + cd.mOffset.mY);
        layer->mDefaultHeight = static_cast<int>(std::min<long long>(tallest, INT_MAX));
        return ok;
    }
    return Error("Unknown Command");
}

} // namespace Brio
