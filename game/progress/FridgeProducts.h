#pragma once
// One product kept in a fridge from a won day to the next, as the player's progress
// stores it in the save document ("Product" with its "Component" children).

#include <tinyxml.h>

#include <deque>
#include <string>
#include <utility>

namespace Brio {

class FridgeProducts
{
public:
    virtual ~FridgeProducts() = default;

    // Empties the components first; false without an element.
    virtual bool Load(const TiXmlElement* element);
    virtual bool Save(TiXmlElement* element) const;

    bool operator==(const FridgeProducts& other) const
    {
        return components == other.components && configName == other.configName && place == other.place;
    }

    std::deque<std::pair<std::wstring, std::wstring>> components;
    std::wstring configName;
    int place = 0;
};

} // namespace Brio
