// Food templates.
#include "game/food/FoodTemplate.h"

#include "framework/app/PseudoRandGenerator.h"
#include "framework/app/StringUtils.h"
#include "game/food/FoodHosts.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {
const FoodLayerEntry& EmptyEntry()
{
    static const FoodLayerEntry empty;
    return empty;
}
} // namespace

void SortUniqueDeque(FoodLayer& entries)
{
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
}

void FoodTemplate::Assign(const FoodTemplate& other)
{
    if (&other == this)
        return;
    mName = other.mName;
    mLayers = other.mLayers;
    mExchangeImageID = other.mExchangeImageID;
    mCategory = other.mCategory;
    mFindBy = other.mFindBy;
}

bool FoodTemplate::ReadXml(const TiXmlElement* element)
{
    mLayers.clear();
    if (!element)
        return false;
    mName = StringToWString(element->ValueStr());
    mExchangeImageID.clear();
    ReadXmlWString(element, L"exchangeImageID", mExchangeImageID);
    ReadBoundedXmlNumber(element, "cat", mCategory, 0, 1000);
    mFindBy.clear();
    ReadXmlWString(element, L"findBy", mFindBy);
    int id = 0;
    for (const TiXmlElement* layer = element->FirstChildElement("Layer"); layer;
         layer = layer->NextSiblingElement("Layer")) {
        if (!ReadXmlInt(layer, L"id", id))
            OutputDebugStrF(L"%s, line %d: Layer without \"id\"; takes %d\n", mName.c_str(), layer->Row(), id);
        FoodLayer entries;
        for (const TiXmlElement* food = layer->FirstChildElement(); food; food = food->NextSiblingElement())
            entries.push_back({StringToWString(food->ValueStr()), ReadXmlBoolNarrow(food, "cooked", false)});
        mLayers[id] = std::move(entries);
    }
    return true;
}

const FoodLayer& FoodTemplate::GetLayer(int id) const
{
    static const FoodLayer empty;
    auto it = mLayers.find(id);
    return it == mLayers.end() ? empty : it->second;
}

const FoodLayerEntry& FoodTemplate::PickRandomEntry(const FoodLayer& entries) const
{
    if (entries.empty())
        return EmptyEntry();
    const auto size = static_cast<uint32_t>(entries.size());
    uint32_t r = RandomGenerators::Random(2, 0, size);
    if (r >= size)
        r = size - 1;
    return entries[r];
}

const FoodLayerEntry& FoodTemplate::PickRandomFromLayer(int id) const { return PickRandomEntry(GetLayer(id)); }

FoodLayer FoodTemplate::BuildFromBoughtComponents() const
{
    std::deque<std::wstring> bought;
    if (FoodProgressHost* host = GetFoodProgressHost())
        bought = host->GetBuyedComponents(host->GetCurrentLevelId(), host->GetCurrentSublevelId());
    FoodLayer result;
    for (const auto& [id, entries] : mLayers) {
        FoodLayer candidates;
        for (const auto& entry : entries)
            if (std::find(bought.begin(), bought.end(), entry.name) != bought.end())
                candidates.push_back(entry);
        SortUniqueDeque(candidates);
        result.push_back(PickRandomEntry(candidates));
    }
    return result;
}

} // namespace Brio
