#pragma once
// A host that also hands out the heroine's special decorations: by name, and a pick
// that takes the first (in name order) listing the cake, any for no cake, written
// down. The character manager draws its pick at random; a test wants to know which.
#include "game/food/SpecialCakeDecoration.h"
#include "tests/game/equipment/RecordingEquipmentHost.h"

#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio::testing_equipment {

class DecorationHost : public RecordingEquipmentHost
{
public:
    std::shared_ptr<SpecialCakeDecoration> PickSpecialDecoration(const std::wstring& cakeName) override
    {
        picks.push_back(cakeName);
        for (const auto& [name, decoration] : decorations)
            if (cakeName.empty() || decoration->HasShape(cakeName))
                return decoration;
        return nullptr;
    }
    std::shared_ptr<SpecialCakeDecoration> GetSpecialDecoration(const std::wstring& name) override
    {
        auto it = decorations.find(name);
        return it == decorations.end() ? nullptr : it->second;
    }
    // Every child of the element is one decoration; false when one does not read.
    bool AddAll(const TiXmlElement* root)
    {
        for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
            auto decoration = std::make_shared<SpecialCakeDecoration>();
            if (!decoration->ReadXml(e))
                return false;
            decorations[decoration->GetName()] = decoration;
        }
        return root != nullptr;
    }

    std::map<std::wstring, std::shared_ptr<SpecialCakeDecoration>> decorations;
    std::vector<std::wstring> picks;
};

} // namespace Brio::testing_equipment
