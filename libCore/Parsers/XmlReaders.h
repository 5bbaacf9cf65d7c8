#pragma once
// Typed readers over TinyXML elements: each reads the element's text or one named
// attribute, converts it and says whether the value was there. They never throw or
// log. Absence (null element, no text, no attribute) gives false and, unless noted,
// leaves the output as it was; text that is present but malformed is not an error and
// reads as 0, 0.0 or false, exactly as the parsers of TextParsers.h read it.
//
// Values are widened byte for byte: the two UTF-8 bytes of a letter read as two
// characters, as the stored data files expect. Attribute names are given wide, or
// narrow in the readers ending in Narrow.

#include "libCore/Parsers/TextParsers.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <tinyxml.h>

namespace Brio {

// One image reference of a control state: <image alpha="..." col="4" row="1"
// managed="false">IMAGE_ID</image>.
struct ImageStripDesc
{
    std::wstring mImageId;
    std::wstring mAlphaId;
    int32_t mColumns = 1;
    int32_t mRows = 1;
    bool mManaged = true;
};

bool ReadXmlRectText(const TiXmlElement* element, Rect& out);
bool ReadXmlRect(const TiXmlElement* element, std::wstring_view name, Rect& out);
bool ReadXmlRectNarrow(const TiXmlElement* element, std::string_view name, Rect& out);

bool ReadXmlPackedColorText(const TiXmlElement* element, Color& out);
bool ReadXmlPackedColor(const TiXmlElement* element, std::wstring_view name, Color& out);
bool ReadXmlPackedColorNarrow(const TiXmlElement* element, std::string_view name, Color& out);

// Exactly four numbers, or false with the output untouched.
bool ReadXmlColorListText(const TiXmlElement* element, Color& out);
bool ReadXmlColorList(const TiXmlElement* element, std::wstring_view name, Color& out);
bool ReadXmlColorListNarrow(const TiXmlElement* element, std::string_view name, Color& out);
bool ReadXmlFourInts(const TiXmlElement* element, std::wstring_view name, std::array<int, 4>& out);
bool ReadXmlFourIntsNarrow(const TiXmlElement* element, std::string_view name, std::array<int, 4>& out);

// The first two of the numbers; fewer than two give false.
bool ReadXmlPointText(const TiXmlElement* element, IntPoint& out);
bool ReadXmlPoint(const TiXmlElement* element, std::wstring_view name, IntPoint& out);
bool ReadXmlPointNarrow(const TiXmlElement* element, std::string_view name, IntPoint& out);
// ParsePointOr with default (0, 0); false only when the attribute is missing.
bool ParsePointAttribute(const TiXmlElement* element, std::wstring_view name, IntPoint& out);

// Attributes "x" and "y" ("x1", "y1"); a missing one reads as 0. False only for a
// null element.
bool ReadXmlXY(const TiXmlElement* element, IntPoint& out);
bool ReadXmlX1Y1(const TiXmlElement* element, IntPoint& out);
bool ReadXmlXYFloat(const TiXmlElement* element, FloatPoint& out);
// Attributes "red", "green", "blue", "alpha"; a missing one comes from the default.
// A null element gives the default and false.
bool ReadXmlColor(const TiXmlElement* element, Color& out, const Color& fallback);

// The first character; empty or missing text gives the default and false.
bool ReadXmlCharText(const TiXmlElement* element, wchar_t& out, wchar_t fallback);

bool ReadXmlIntTextOr(const TiXmlElement* element, int& out, int fallback);
bool ReadXmlIntText(const TiXmlElement* element, int& out);
bool ReadXmlInt(const TiXmlElement* element, std::wstring_view name, int& out);
bool ReadXmlIntNarrow(const TiXmlElement* element, std::string_view name, int& out);

bool ReadXmlFloatTextOr(const TiXmlElement* element, float& out, float fallback);
bool ReadXmlFloatText(const TiXmlElement* element, float& out); // missing: 0.0
bool ReadXmlFloat(const TiXmlElement* element, std::wstring_view name, float& out);
bool ReadXmlFloatNarrow(const TiXmlElement* element, std::string_view name, float& out);

// Missing text or attribute: the default and false.
bool ReadXmlDoubleText(const TiXmlElement* element, double& out, double fallback);
bool ReadXmlDouble(const TiXmlElement* element, std::wstring_view name, double& out, double fallback);
bool ReadXmlDoubleNarrow(const TiXmlElement* element, std::string_view name, double& out, double fallback);

// An element without text gives "" and true; a null element gives "" and false.
bool ReadXmlWStringText(const TiXmlElement* element, std::wstring& out);
bool ReadXmlStringText(const TiXmlElement* element, std::string& out); // bytes kept as they are
// A missing attribute gives "" and false.
bool ReadXmlWString(const TiXmlElement* element, std::wstring_view name, std::wstring& out);
bool ReadXmlWStringNarrow(const TiXmlElement* element, std::string_view name, std::wstring& out);

// The value itself: true only for "true" in any letter case; the default when missing.
bool ReadXmlBoolText(const TiXmlElement* element, bool fallback);
bool ReadXmlBool(const TiXmlElement* element, std::wstring_view name, bool fallback);
bool ReadXmlBoolNarrow(const TiXmlElement* element, std::string_view name, bool fallback);

// The first two pieces between ",", ";" and spaces. The strings are cleared first;
// a missing int is left as it was. False only for a null element.
bool ReadXmlWStringPairText(const TiXmlElement* element, std::pair<std::wstring, std::wstring>& out);
bool ReadXmlIntPairText(const TiXmlElement* element, std::pair<int, int>& out);

// Image id from the text, "alpha", "managed" (default true), "col" and "row" (left as
// the caller set them when absent, and raised to at least 1). False for a null element.
bool ReadXmlImageStrip(const TiXmlElement* element, ImageStripDesc& out);

// The same readers for a node: the node as an element (null when it is not one).
bool ReadXmlPointTextOfNode(const TiXmlNode* node, IntPoint& out);
bool ReadXmlPointOfNode(const TiXmlNode* node, std::wstring_view name, IntPoint& out);
bool ReadXmlXYOfNode(const TiXmlNode* node, IntPoint& out);
bool ReadXmlX1Y1OfNode(const TiXmlNode* node, IntPoint& out);
bool ReadXmlXYFloatOfNode(const TiXmlNode* node, FloatPoint& out);
bool ReadXmlColorOfNode(const TiXmlNode* node, Color& out, const Color& fallback);
bool ReadXmlIntTextOrOfNode(const TiXmlNode* node, int& out, int fallback);
bool ReadXmlIntTextOfNode(const TiXmlNode* node, int& out);
bool ReadXmlIntOfNode(const TiXmlNode* node, std::wstring_view name, int& out);
bool ReadXmlIntNarrowOfNode(const TiXmlNode* node, std::string_view name, int& out);
bool ReadXmlFloatTextOrOfNode(const TiXmlNode* node, float& out, float fallback);
bool ReadXmlFloatTextOfNode(const TiXmlNode* node, float& out);
bool ReadXmlFloatOfNode(const TiXmlNode* node, std::wstring_view name, float& out);
bool ReadXmlFloatNarrowOfNode(const TiXmlNode* node, std::string_view name, float& out);
bool ReadXmlDoubleTextOfNode(const TiXmlNode* node, double& out, double fallback);
bool ReadXmlDoubleOfNode(const TiXmlNode* node, std::wstring_view name, double& out, double fallback);
bool ReadXmlDoubleNarrowOfNode(const TiXmlNode* node, std::string_view name, double& out, double fallback);
bool ReadXmlWStringTextOfNode(const TiXmlNode* node, std::wstring& out);
bool ReadXmlWStringOfNode(const TiXmlNode* node, std::wstring_view name, std::wstring& out);
bool ReadXmlWStringNarrowOfNode(const TiXmlNode* node, std::string_view name, std::wstring& out);
bool ReadXmlBoolTextOfNode(const TiXmlNode* node, bool fallback);
bool ReadXmlBoolOfNode(const TiXmlNode* node, std::wstring_view name, bool fallback);
bool ReadXmlBoolNarrowOfNode(const TiXmlNode* node, std::string_view name, bool fallback);

// Node kinds, for loaders that walk children and pass over comments. False for null.
bool IsXmlElementNode(const TiXmlNode* node);
bool IsXmlCommentNode(const TiXmlNode* node);
bool IsXmlTextNode(const TiXmlNode* node);

// Bounds for numbers that data gives the layout: positions and sizes within these
// leave room for the sums the layout makes of them (a position plus a size, plus
// margins) in an int.
constexpr int kMaxLayoutCoordinate = 100000;
constexpr int kMaxLayoutSize = 100000;

// A number read from data kept within [low, high]. Unlike the readers above this one
// reports: a value outside is logged with the file, the element, its line and the
// attribute (or text) it came from, and the nearer bound is returned in its place.
int BoundXmlInt(const TiXmlElement* element, const char* attribute, int value, int low, int high);

} // namespace Brio
