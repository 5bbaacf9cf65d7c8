#pragma once
// Makes a cut-scene object from a cinema layer's child element by its tag
// ("ANIOBJ", "LABELOBJ", "SCRIPTOBJ", any case).

#include "framework/app/commands/Singleton.h"

#include <memory>

class TiXmlElement;

namespace Brio {

class ACinema;

// 0 for an empty or unknown tag; 2 is not used.
int CinemaObjectKind(const char* tag);

class ACinemaFactory
{
public:
    virtual ~ACinemaFactory() = default;
    virtual std::unique_ptr<ACinema> CreateAni(const TiXmlElement*) { return nullptr; }
    virtual std::unique_ptr<ACinema> CreateLabel(const TiXmlElement*) { return nullptr; }
    virtual std::unique_ptr<ACinema> CreateScript(const TiXmlElement*) { return nullptr; }
};

class CinemaFactory : public ACinemaFactory, public singleton<CinemaFactory>
{
public:
    // Null for a null element or a tag of no known kind.
    std::unique_ptr<ACinema> Create(const TiXmlElement* element);

    std::unique_ptr<ACinema> CreateAni(const TiXmlElement* element) override;
    std::unique_ptr<ACinema> CreateLabel(const TiXmlElement* element) override;
    std::unique_ptr<ACinema> CreateScript(const TiXmlElement* element) override;

private:
    friend class singleton<CinemaFactory>;
    CinemaFactory() = default;
};

CinemaFactory& GetCinemaFactory();

} // namespace Brio
