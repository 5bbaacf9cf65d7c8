// The bakery catalogues and their loaders.
#include "game/food/BakeryCatalogues.h"

#include "framework/app/StringUtils.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

namespace Brio {

namespace {

void Fault(const std::wstring& path, const TiXmlElement* element, const wchar_t* what)
{
    OutputDebugStrF(L"%s, line %d, %S: %s; catalogue kept\n", path.c_str(), element ? element->Row() : 0,
        element ? element->Value() : "", what);
}

// Loads the document and finds its root; false (logged) when either fails.
const TiXmlElement* OpenRoot(const std::wstring& path, TiXmlDocument& document, const char* rootName)
{
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"%s: cannot be read; catalogue kept\n", path.c_str());
        return nullptr;
    }
    const TiXmlElement* root = document.FirstChildElement(rootName);
    if (!root)
        OutputDebugStrF(L"%s: no element %S; catalogue kept\n", path.c_str(), rootName);
    return root;
}

std::wstring TagOf(const TiXmlElement* element) { return StringToWString(element->ValueStr()); }

} // namespace

BakeryProductComponents& GetBakeryProductComponents()
{
    static BakeryProductComponents components;
    return components;
}

BakeryProductConfiguration& GetBakeryProductConfiguration()
{
    static BakeryProductConfiguration configuration;
    return configuration;
}

BakeryProductTemplateLoader& GetBakeryProductTemplateLoader()
{
    static BakeryProductTemplateLoader templates;
    return templates;
}

bool BakeryProductComponents::Load(const std::wstring& path, const ComponentFilter& filter, ImageSource& images)
{
    TiXmlDocument document;
    const TiXmlElement* root = OpenRoot(path, document, "BakeryComponents");
    if (!root)
        return false;
    decltype(mComponents) loaded;
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const std::wstring type = WStringToLower(TagOf(entry));
        std::wstring name;
        if (!ReadXmlWString(entry, L"name", name) || name.empty()) {
            Fault(path, entry, L"attribute \"name\" missing or empty");
            return false;
        }
        name = WStringToLower(name);
        auto component = std::make_shared<BakeryProductComponent>();
        if (!entry->Attribute("price")) {
            Fault(path, entry, L"attribute \"price\" missing");
            return false;
        }
        if (!ReadBoundedXmlNumber(entry, "price", component->price, -1000000, 1000000, path))
            return false;
        if (!filter.empty()) {
            auto group = filter.find(type);
            if (group == filter.end() || !group->second.count(name))
                continue;
        }
        const TiXmlElement* list = entry->FirstChildElement("Images");
        if (!list) {
            Fault(path, entry, L"no element \"Images\"");
            return false;
        }
        for (const TiXmlElement* image = list->FirstChildElement(); image; image = image->NextSiblingElement()) {
            std::wstring id;
            if (!ReadXmlWString(image, L"id", id) || id.empty())
                continue;
            SharedImageRef picture = images.GetImageResource(id);
            if (!picture) {
                OutputDebugStrF(L"%s, line %d: image \"%s\" not found; skipped\n", path.c_str(), image->Row(),
                    id.c_str());
                continue;
            }
            component->images[WStringToLower(TagOf(image))] = picture;
        }
        if (!component->images.empty())
            loaded[type][name] = component;
    }
    mComponents.swap(loaded);
    return true;
}

std::shared_ptr<BakeryProductComponent> BakeryProductComponents::GetComponent(const std::wstring& type,
    std::wstring& name) const
{
    if (mComponents.empty() || type.empty())
        return nullptr;
    auto it = mComponents.find(WStringToLower(type));
    if (it == mComponents.end() || it->second.empty())
        return nullptr;
    const std::wstring n = WStringToLower(name);
    if (n.empty()) {
        auto pick = it->second.begin();
        std::advance(pick, static_cast<long>(static_cast<size_t>(std::rand()) % it->second.size()));
        name = pick->first;
        return pick->second;
    }
    auto found = it->second.find(n);
    return found == it->second.end() ? nullptr : found->second;
}

std::shared_ptr<BakeryProductComponent> BakeryProductComponents::FindComponent(const std::wstring& type,
    const std::wstring& name) const
{
    std::wstring copy = name;
    return GetComponent(type, copy);
}

bool BakeryProductComponents::HasComponent(const ComponentPair& component) const
{
    return FindComponent(component.first, component.second) != nullptr;
}

std::wstring BakeryProductComponents::GetRandomComponentName(const std::wstring& type) const
{
    std::wstring name;
    GetComponent(type, name);
    return name;
}

int BakeryProductComponents::GetComponentPrice(const std::wstring& type, const std::wstring& name) const
{
    if (type.empty() || name.empty())
        return -1;
    auto component = FindComponent(type, name);
    return component ? component->price : -1;
}

std::shared_ptr<Image> BakeryProductComponents::GetComponentImage(const std::wstring& type, std::wstring& name,
    const std::wstring& key) const
{
    auto component = GetComponent(type, name);
    if (!component)
        return nullptr;
    if (key.empty())
        return component->images.begin()->second;
    auto it = component->images.find(WStringToLower(key));
    return it == component->images.end() ? nullptr : it->second;
}

bool BakeryProductConfiguration::Load(const std::wstring& path)
{
    TiXmlDocument document;
    const TiXmlElement* root = OpenRoot(path, document, "BakeryConfigs");
    if (!root)
        return false;
    decltype(mConfigs) loaded;
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        BakeryProductConfig config;
        if (!ReadXmlWString(entry, L"id", config.id) || config.id.empty()) {
            Fault(path, entry, L"attribute \"id\" missing or empty");
            return false;
        }
        if (!ReadXmlInt(entry, L"width", config.width) || !ReadXmlInt(entry, L"height", config.height)) {
            Fault(path, entry, L"attribute \"width\" or \"height\" missing");
            return false;
        }
        // Canvas sizes from data are bounded before anything is allocated for them.
        if (config.width < 0 || config.height < 0 || config.width > 4096 || config.height > 4096) {
            Fault(path, entry, L"\"width\"/\"height\" outside 0..4096");
            return false;
        }
        if (!ReadBoundedXmlNumber(entry, "scale", config.scale, 0.0f, 100.0f, path) ||
            !ReadBoundedXmlNumber(entry, "rotate", config.rotate, -3600, 3600, path))
            return false;
        config.relativePos = ReadXmlBool(entry, L"relative_pos", false);
        IntPoint start;
        if (ReadXmlPoint(entry, L"relative_start", start)) {
            config.relativeStartX = start.mX;
            config.relativeStartY = start.mY;
        }
        if (const TiXmlElement* order = entry->FirstChildElement("ImagesOrder")) {
            if (!order->FirstChildElement("Object")) {
                Fault(path, order, L"no element \"Object\"");
                return false;
            }
            for (const TiXmlElement* o = order->FirstChildElement(); o; o = o->NextSiblingElement()) {
                ImagesOrderObject slot;
                ReadXmlWString(o, L"type", slot.type);
                ReadXmlWString(o, L"image", slot.image);
                ReadBoundedXmlNumber(o, "xdec", slot.xdec, -1000000, 1000000, path);
                ReadBoundedXmlNumber(o, "ydec", slot.ydec, -1000000, 1000000, path);
                ReadBoundedXmlNumber(o, "scale", slot.scale, 0.0f, 100.0f, path);
                ReadBoundedXmlNumber(o, "rotate", slot.rotate, -3600, 3600, path);
                config.imagesOrder.push_back(slot);
            }
        }
        if (const TiXmlElement* types = entry->FirstChildElement("TypesOrder")) {
            config.fixedOrder = ReadXmlBool(types, L"fixed", false);
            for (const TiXmlElement* t = types->FirstChildElement(); t; t = t->NextSiblingElement()) {
                int order = -1;
                const std::wstring name = TagOf(t);
                if (ReadBoundedXmlNumber(t, "order", order, 0, 1000, path) && order >= 0 && !name.empty())
                    config.typesOrder[WStringToLower(name)] = order;
            }
        }
        if (const TiXmlElement* counts = entry->FirstChildElement("AddCountOrder")) {
            for (const TiXmlElement* c = counts->FirstChildElement(); c; c = c->NextSiblingElement()) {
                int count = -1;
                ReadBoundedXmlNumber(c, "count", count, -1, 1000, path);
                std::wstring text;
                ReadXmlWString(c, L"indexes", text);
                std::vector<int> indexes = ParseIntegersW(text);
                const std::wstring name = TagOf(c);
                if (!indexes.empty() && !name.empty())
                    config.addCountOrder[WStringToLower(name)][count] = indexes;
            }
        }
        if (!config.imagesOrder.empty()) {
            const std::wstring id = config.id;
            loaded[id] = std::make_shared<const BakeryProductLayout>(std::move(config));
        }
    }
    mConfigs.swap(loaded);
    return true;
}

std::shared_ptr<const BakeryProductLayout> BakeryProductConfiguration::GetLayout(const std::wstring& id) const
{
    if (id.empty())
        return mConfigs.empty() ? nullptr : mConfigs.begin()->second;
    auto it = mConfigs.find(id);
    return it == mConfigs.end() ? nullptr : it->second;
}

BakeryProductConfig BakeryProductConfiguration::GetConfiguration(const std::wstring& id) const
{
    const std::shared_ptr<const BakeryProductLayout> layout = GetLayout(id);
    return layout ? layout->config : BakeryProductConfig();
}

BakeryProductLayout::BakeryProductLayout(BakeryProductConfig from) : config(std::move(from)), kind(WStringToLower(config.id))
{
    for (const ImagesOrderObject& o : config.imagesOrder) {
        const std::wstring t = WStringToLower(o.type), k = WStringToLower(o.image);
        auto keys = instanceKeys.find(t);
        if (keys == instanceKeys.end()) {
            instanceKeys[t] = {k};
            imageKeys[t] = {k};
            noNames[t] = {};
        } else if (k == keys->second.front()) {
            keys->second.push_back(k);
        } else {
            imageKeys[t].push_back(k);
        }
        slots.emplace_back(o.type, o.image);
        slotTypes.push_back(t);
    }
    for (const auto& [type, order] : config.typesOrder)
        stages.push_back(order);
    std::sort(stages.begin(), stages.end());
    stages.erase(std::unique(stages.begin(), stages.end()), stages.end());
}

bool BakeryProductTemplateLoader::Load(const std::wstring& path)
{
    TiXmlDocument document;
    const TiXmlElement* root = OpenRoot(path, document, "BakeryTemplates");
    if (!root)
        return false;
    decltype(mTemplates) loaded;
    std::wstring defaultTemplate;
    ReadXmlWString(root, L"default", defaultTemplate);
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        BakeryProductTemplate recipe;
        if (!ReadXmlWString(entry, L"id", recipe.id) || recipe.id.empty() ||
            !ReadXmlWString(entry, L"definition", recipe.definition) || recipe.definition.empty()) {
            Fault(path, entry, L"attribute \"id\" or \"definition\" missing or empty");
            return false;
        }
        for (const TiXmlElement* c = entry->FirstChildElement(); c; c = c->NextSiblingElement()) {
            std::wstring name;
            ReadXmlWString(c, L"name", name);
            recipe.entries.emplace_back(TagOf(c), name);
        }
        loaded[recipe.id] = recipe;
    }
    mTemplates.swap(loaded);
    mDefaultTemplate = defaultTemplate;
    return true;
}

const BakeryProductTemplate* BakeryProductTemplateLoader::GetTemplate(const std::wstring& id) const
{
    auto it = mTemplates.find(id);
    return it == mTemplates.end() ? nullptr : &it->second;
}

const BakeryProductTemplate* BakeryProductTemplateLoader::FindTemplate(const std::wstring& componentName) const
{
    const std::wstring n = WStringToLower(componentName);
    for (const auto& [id, recipe] : mTemplates)
        for (const auto& entry : recipe.entries)
            if (WStringToLower(entry.second) == n)
                return &recipe;
    return nullptr;
}

} // namespace Brio
