#pragma once
// Readers and drawing helpers shared by the control types: event maps, image
// references, render modes, the common widget keys, fonts by id, and the three-patch
// and animated-cel drawing. Depends on libCore/Parsers, framework/resources.

#include "framework/graphics/Rect.h"
#include "libCore/controls/Control.h"

#include <string>

class TiXmlElement;

namespace Brio {

class AnimInfo;
class Font;
class Graphics;
class Image;

// Every child element adds tag -> text (widened byte by byte); later tags win.
void ReadTagTextMap(const TiXmlElement* element, EventTextMap& map);
// An image reference: the image by its id (null when unknown) and the "rect"
// attribute, else the whole image, else (0, 0, 0, 0). True when an image was found.
bool ReadXmlImageRect(const TiXmlElement* element, Image*& image, Rect& rect);
// The image of a wide resource id; null without an application, a resource manager
// or an image of that id.
Image* FindControlImage(const std::wstring& id);
// "NORMAL" 0, "STRETCH" 1, "BOX" 2; other text keeps the mode. False without text.
bool ParseRenderMode(const TiXmlElement* element, int& mode);
void SizeWidgetToImage(Widget* widget, Image* image, const Rect& rect);
// "DoFinger", "AllowMouse", "visible", "clip". False when either is null.
bool ReadWidgetAttributes(const TiXmlElement* element, Widget* widget);
// The application's font of the element's text, or null.
Font* FindApplicationFont(const TiXmlElement* element);
// The child's text as an int; false (value kept) when missing.
bool ReadChildInt(const TiXmlElement* element, const char* name, int& out);
// The same for a width or a height: kept within 0 to kMaxLayoutSize, a value outside
// logged with the file and the element.
bool ReadChildSize(const TiXmlElement* element, const char* name, int& out);
bool ReadChildBool(const TiXmlElement* element, const char* name, bool& out);
// Two end caps and a tiled middle from a strip of three equal cells; nothing for a
// strip too small to hold three cells or an area narrower than the two caps.
void DrawThreePatch(Graphics* g, Image* image, int areaWidth, int areaHeight, const Rect& source, bool horizontal);
void DrawAnimCel(Graphics* g, Image* image, const Rect& dest, const AnimInfo* animation, int timeMs);
// Notes a description problem with its file and element.
void ReportControlProblem(const TiXmlElement* element, const std::string& problem);

} // namespace Brio
