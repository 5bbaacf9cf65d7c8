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

class BakeryProductConfiguration
{
public:
    bool Load(const std::wstring& path);
    void Clear() { mConfigs.clear(); }
    // An empty id gives the first configuration; an unknown one a default record.
    BakeryProductConfig GetConfiguration(const std::wstring& id) const;
    size_t GetCount() const { return mConfigs.size(); }

private:
    std::map<std::wstring, BakeryProductConfig> mConfigs;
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
