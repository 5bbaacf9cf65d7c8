#pragma once
// One trophy of the catalogue as player progress sees it: its id, the name the game
// looks it up by, its announcement picture and the commands that show and hide its
// announcement. The trophy room reads the rest of the element for its display.

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace Brio {

class Trophy
{
public:
    Trophy() = default;
    virtual ~Trophy() = default;

    // False when the node is not an element or has no "id".
    virtual bool Load(const TiXmlNode* node);

    int32_t id = 0;
    std::wstring awarded_for;
    std::string image_icon;
    std::wstring showFormat; // "Appearance"/"show", empty when absent
    std::wstring hideFormat; // "Appearance"/"hide"
};

} // namespace Brio
