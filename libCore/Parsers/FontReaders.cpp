#include "libCore/Parsers/FontReaders.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Font.h"

namespace Brio {

namespace {

// The application's font: the resource manager's shared one, loaded on demand.
Font* LookUpFont(const char* id)
{
    return gBrioAppBase ? gBrioAppBase->GetFont(id) : nullptr;
}

bool ReadOwnCopy(const char* id, std::unique_ptr<Font>& out)
{
    if (!id)
        return false;
    out.reset();
    if (Font* shared = LookUpFont(id))
        out = shared->Duplicate();
    return true;
}

const char* Attribute(const TiXmlElement* element, const std::string& name)
{
    return element ? element->Attribute(name.c_str()) : nullptr;
}

} // namespace

bool ReadXmlFontText(const TiXmlElement* element, std::unique_ptr<Font>& out)
{
    return ReadOwnCopy(element ? element->GetText() : nullptr, out);
}

bool ReadXmlFont(const TiXmlElement* element, const std::wstring& name, std::unique_ptr<Font>& out)
{
    return ReadOwnCopy(Attribute(element, WStringToString(name)), out);
}

bool ReadXmlFontNarrow(const TiXmlElement* element, const std::string& name, std::unique_ptr<Font>& out)
{
    return ReadOwnCopy(Attribute(element, name), out);
}

bool ReadXmlFontAttribute(const TiXmlElement* element, Font*& out)
{
    const char* id = Attribute(element, "font");
    Font* shared = id ? LookUpFont(id) : nullptr;
    if (!shared)
        return false;
    out = shared;
    return true;
}

} // namespace Brio
