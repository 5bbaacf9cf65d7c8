#include "libCore/scenes/CinemaFactory.h"

#include "libCore/scenes/Cinema.h"

#include "platform/system/DebugOutput.h"

#include <tinyxml.h>

#include <string>

#include <strings.h>

namespace Brio {

namespace {

struct CinemaKind
{
    const char* name;
    int kind;
};

// Built once, on the first lookup; C++ makes that thread-safe.
const CinemaKind* KindTable()
{
    static const CinemaKind table[] = {{"ANIOBJ", 1}, {"LABELOBJ", 3}, {"SCRIPTOBJ", 4}, {"", 0}};
    return table;
}

} // namespace

int CinemaObjectKind(const char* tag)
{
    if (!tag || !*tag)
        return 0;
    for (const CinemaKind* k = KindTable(); k->name[0]; ++k)
        if (strcasecmp(k->name, tag) == 0)
            return k->kind;
    return 0;
}

std::unique_ptr<ACinema> CinemaFactory::Create(const TiXmlElement* element)
{
    if (!element)
        return nullptr;
    switch (CinemaObjectKind(element->Value())) {
    case 1: return CreateAni(element);
    case 3: return CreateLabel(element);
    case 4: return CreateScript(element);
    default: return nullptr;
    }
}

std::unique_ptr<ACinema> CinemaFactory::CreateAni(const TiXmlElement* element)
{
    if (!element)
        return nullptr;
    auto object = std::make_unique<AniCinema>(element);
    if (!object->IsReadable()) {
        // The reader has said what was missing; this says what became of the object.
        platform::DebugOutput("Cut scene: <" + std::string(element->Value()) + "> on line " +
            std::to_string(element->Row()) + " is left out: its animated image could not be read\n");
        return nullptr;
    }
    return object;
}

std::unique_ptr<ACinema> CinemaFactory::CreateLabel(const TiXmlElement* element)
{
    return element ? std::make_unique<LabelCinema>(element) : nullptr;
}

std::unique_ptr<ACinema> CinemaFactory::CreateScript(const TiXmlElement* element)
{
    return element ? std::make_unique<ScriptCinema>(element) : nullptr;
}

CinemaFactory& GetCinemaFactory()
{
    return CinemaFactory::GetInstance();
}

} // namespace Brio
