#pragma once
// Readers that let a data file name a font by its resource id ("FONT_DEFAULT"). They
// go through the application's font lookup (the resource manager, which may load the
// font on the calling thread), so they live apart from the plain value readers.
//
// The copying readers hand the caller a font of its own: the output is an owning
// pointer, so the font a reader frees before it stores the new one can only be a font
// the caller owned, never a shared one.

#include <memory>
#include <string>

#include <tinyxml.h>

namespace Brio {

class Font;

// The element's text (or the named attribute) is a font id. Absence gives false and
// leaves `out` alone. Otherwise the font `out` held is freed and `out` receives a copy
// of the named font, or null for an unknown id; both are true, since an unknown id is
// not a fault of the file.
bool ReadXmlFontText(const TiXmlElement* element, std::unique_ptr<Font>& out);
bool ReadXmlFont(const TiXmlElement* element, const std::wstring& name, std::unique_ptr<Font>& out);
bool ReadXmlFontNarrow(const TiXmlElement* element, const std::string& name, std::unique_ptr<Font>& out);

// The attribute "font" names a shared font, handed out as it is (borrowed from the
// resource manager, not to be freed). False, with `out` left alone, when the attribute
// is missing or the id is unknown.
bool ReadXmlFontAttribute(const TiXmlElement* element, Font*& out);

} // namespace Brio
