#pragma once
// The three catalogues of a product folder: the components of cakes by type and name
// ("Components.xml"), the configurations that lay a cake out ("Configs.xml") and the
// ready-made recipes ("Templates.xml"). Types, component names and image keys are kept
// in lower case; configuration and template ids as written. A load reads the whole
// file into a new map and swaps it in only when every entry was good, so a broken
// file keeps the previous catalogue; each fault is logged with file, element and
// attribute.

#include "framework/graphics/Image.h"
#include "game/objects/ImageSource.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Brio {

using ComponentPair = std::pair<std::wstring, std::wstring>; // (type, name)
using ComponentList = std::vector<ComponentPair>;
// Component type -> component names that a load keeps; only keys and names are looked at.
using ComponentFilter = std::map<std::wstring, std::set<std::wstring>>;

struct BakeryProductComponent
{
    int price = 0;
    std::map<std::wstring, std::shared_ptr<Image>> images;
};

class BakeryProductComponents
{
public:
    bool Load(const std::wstring& path, const ComponentFilter& filter, ImageSource& images = GetResourceImages());
    void Clear() { mComponents.clear(); }
    // An empty name picks a random component of the type and writes its name back.
    std::shared_ptr<BakeryProductComponent> GetComponent(const std::wstring& type, std::wstring& name) const;
    std::shared_ptr<BakeryProductComponent> FindComponent(const std::wstring& type, const std::wstring& name) const;
    bool HasComponent(const ComponentPair& component) const;
    std::wstring GetRandomComponentName(const std::wstring& type) const;
    int GetComponentPrice(const std::wstring& type, const std::wstring& name) const;
    std::shared_ptr<Image> GetComponentImage(const std::wstring& type, std::wstring& name,
        const std::wstring& key) const;
    size_t GetTypeCount() const { return mComponents.size(); }

private:
    std::map<std::wstring, std::map<std::wstring, std::shared_ptr<BakeryProductComponent>>> mComponents;
};

struct ImagesOrderObject
{
    std::wstring type;
    std::wstring image;
    int xdec = 0;
    int ydec = 0;
    float scale = 1.0f;
    int rotate = 0;
};

struct BakeryProductConfig
{
    std::wstring id;
    int width = 0, height = 0;
    float scale = 1.0f;
    int rotate = 0;
    bool relativePos = false;
    int relativeStartX = 0, relativeStartY = 0;
    std::vector<ImagesOrderObject> imagesOrder;
    std::map<std::wstring, int> typesOrder;
    bool fixedOrder = false;
    std::map<std::wstring, std::map<int, std::vector<int>>> addCountOrder;
};

// A configuration with what every product laid out by it works out from it: the slots,
// each slot's type in lower case, the key lists of each type and the build stages. Made
// once when the configuration is read, and shared by the products built on it, which
// keep it however the catalogue changes later.
struct BakeryProductLayout
{
    explicit BakeryProductLayout(BakeryProductConfig from);

    BakeryProductConfig config;
    std::wstring kind;                          // the id in lower case
    std::vector<ComponentPair> slots;           // (type, image key) per slot, as written
    std::vector<std::wstring> slotTypes;        // each slot's type in lower case
    // Per lower-case type: the first image key once per instance slot (its length is the
    // type's capacity), and the first key followed by every later slot key that differs.
    std::map<std::wstring, std::vector<std::wstring>> instanceKeys;
    std::map<std::wstring, std::vector<std::wstring>> imageKeys;
    std::map<std::wstring, std::vector<std::wstring>> noNames; // every type, no name yet
    std::vector<int> stages;                    // the distinct TypesOrder values, ascending
};

class BakeryProductConfiguration
{
public:
    bool Load(const std::wstring& path);
    void Clear() { mConfigs.clear(); }
    // An empty id gives the first configuration; an unknown one a default record.
    BakeryProductConfig GetConfiguration(const std::wstring& id) const;
    // The same configuration with its layout; null for an unknown id.
    std::shared_ptr<const BakeryProductLayout> GetLayout(const std::wstring& id) const;
    size_t GetCount() const { return mConfigs.size(); }

private:
    std::map<std::wstring, std::shared_ptr<const BakeryProductLayout>> mConfigs;
};

struct BakeryProductTemplate
{
    std::wstring id;
    std::wstring definition;
    ComponentList entries;
};

class BakeryProductTemplateLoader
{
public:
    bool Load(const std::wstring& path);
    // The default template id stays.
    void Clear() { mTemplates.clear(); }
    const BakeryProductTemplate* GetTemplate(const std::wstring& id) const;
    const BakeryProductTemplate* FindTemplate(const std::wstring& componentName) const;
    const std::wstring& GetDefaultTemplate() const { return mDefaultTemplate; }
    size_t GetCount() const { return mTemplates.size(); }

private:
    std::map<std::wstring, BakeryProductTemplate> mTemplates;
    std::wstring mDefaultTemplate;
};

BakeryProductComponents& GetBakeryProductComponents();
BakeryProductConfiguration& GetBakeryProductConfiguration();
BakeryProductTemplateLoader& GetBakeryProductTemplateLoader();

} // namespace Brio
