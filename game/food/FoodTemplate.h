#pragma once
// A template of a composite food made of layers, each a list of possible foods; the
// catalogue builds random composite foods from it, also limited to what the player
// bought.

#include <deque>
#include <map>
#include <string>

class TiXmlElement;

namespace Brio {

struct FoodLayerEntry
{
    std::wstring name;
    bool cooked = false;
    bool operator<(const FoodLayerEntry& o) const { return name < o.name || (name == o.name && cooked < o.cooked); }
    bool operator==(const FoodLayerEntry& o) const { return name == o.name && cooked == o.cooked; }
};

using FoodLayer = std::deque<FoodLayerEntry>;

// Sorts the entries and drops duplicates.
void SortUniqueDeque(FoodLayer& entries);

class FoodTemplate
{
public:
    FoodTemplate() = default;
    FoodTemplate(const FoodTemplate& other) { Assign(other); }
    virtual ~FoodTemplate() = default;

    virtual void Assign(const FoodTemplate& other);
    // False for a null element. A "Layer" without "id" takes the id of the layer read
    // before it (0 for the first), and is logged.
    virtual bool ReadXml(const TiXmlElement* element);
    virtual const FoodLayer& GetLayer(int id) const;
    virtual const FoodLayerEntry& PickRandomEntry(const FoodLayer& entries) const;
    virtual const FoodLayerEntry& PickRandomFromLayer(int id) const;
    virtual const std::wstring& GetName() const { return mName; }
    // One entry per layer in ascending id: a random bought food of the layer, or the
    // empty entry.
    virtual FoodLayer BuildFromBoughtComponents() const;
    virtual const std::wstring& GetExchangeImageID() const { return mExchangeImageID; }
    virtual int GetCategory() const { return mCategory; }
    virtual const std::wstring& GetFindBy() const { return mFindBy; }

    const std::map<int, FoodLayer>& GetLayers() const { return mLayers; }

private:
    FoodTemplate& operator=(const FoodTemplate&) = delete;

    std::wstring mName;
    std::map<int, FoodLayer> mLayers;
    std::wstring mExchangeImageID;
    int mCategory = 0;
    std::wstring mFindBy;
};

} // namespace Brio
