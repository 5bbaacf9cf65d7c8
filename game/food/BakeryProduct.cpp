// Bakery products: configuration, composition, equality and the component rules.
#include "game/food/BakeryProduct.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/display/DDImage.h"
#include "game/food/SpecialCakeDecoration.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace Brio {

namespace {
BakeryProductComponents& Catalogue() { return GetBakeryProductComponents(); }

// Composed canvases by what went into them. The same cakes come again and again in a
// day (every order of a recipe, every tray refill), and composing one runs a filtered
// stretch per layer; a cake composed before is copied instead. A layer is its picture
// (the very object, held weakly so that a freed one never matches a new one at the
// same address, and its change count) and how it is placed.
class CompositionCache
{
public:
    struct Layer
    {
        std::weak_ptr<Image> image;
        int changes = 0;
        int rotation = 0;
        float scale = 1.0f;
        IntPoint offset;
    };
    struct Key
    {
        int width = 0, height = 0;
        bool relative = false;
        int startX = 0, startY = 0;
        std::vector<Layer> layers;
    };

    // Copies the pixels composed for the key into the canvas; false when there are none.
    bool CopyInto(const Key& key, MemoryImage& canvas)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (Entry& entry : mEntries)
            if (Same(entry.key, key)) {
                entry.used = ++mClock;
                canvas.SetBits(entry.pixels.data(), key.width, key.height, false);
                return true;
            }
        return false;
    }

    void Store(Key key, const uint32_t* pixels)
    {
        const size_t count = static_cast<size_t>(key.width) * static_cast<size_t>(key.height);
        if (!pixels || count == 0 || count > kMaxPixelsPerEntry)
            return;
        std::lock_guard<std::mutex> lock(mMutex);
        Entry* slot = nullptr;
        if (mEntries.size() < kEntries) {
            slot = &mEntries.emplace_back();
        } else {
            slot = &*std::min_element(mEntries.begin(), mEntries.end(),
                [](const Entry& a, const Entry& b) { return a.used < b.used; });
        }
        slot->key = std::move(key);
        slot->pixels.assign(pixels, pixels + count);
        slot->used = ++mClock;
    }

private:
    // At most 32 canvases of at most 256x256: a few megabytes however many cakes there are.
    static constexpr size_t kEntries = 32;
    static constexpr size_t kMaxPixelsPerEntry = 256 * 256;
    struct Entry
    {
        Key key;
        std::vector<uint32_t> pixels;
        uint64_t used = 0;
    };

    static bool Same(const Key& a, const Key& b)
    {
        if (a.width != b.width || a.height != b.height || a.relative != b.relative || a.startX != b.startX ||
            a.startY != b.startY || a.layers.size() != b.layers.size())
            return false;
        for (size_t i = 0; i < a.layers.size(); ++i) {
            const Layer& x = a.layers[i];
            const Layer& y = b.layers[i];
            if (x.image.expired() || x.image.owner_before(y.image) || y.image.owner_before(x.image) ||
                x.changes != y.changes || x.rotation != y.rotation || x.scale != y.scale || !(x.offset == y.offset))
                return false;
        }
        return true;
    }

    std::mutex mMutex;
    std::vector<Entry> mEntries;
    uint64_t mClock = 0;
};

CompositionCache& Compositions()
{
    static CompositionCache cache;
    return cache;
}

// The layout of a product not (yet) set on a configuration: no slots.
const std::shared_ptr<const BakeryProductLayout>& NoLayout()
{
    static const std::shared_ptr<const BakeryProductLayout> none =
        std::make_shared<const BakeryProductLayout>(BakeryProductConfig());
    return none;
}

std::shared_ptr<const BakeryProductLayout> CatalogueLayout(const std::wstring& id)
{
    return GetBakeryProductConfiguration().GetLayout(id);
}
} // namespace

BakeryProduct::BakeryProduct() : mLayout(NoLayout()) { ConfigureOn(CatalogueLayout(L"")); }

BakeryProduct::BakeryProduct(const BakeryProductConfig& config) : mLayout(NoLayout()) { Configure(config); }

BakeryProduct::BakeryProduct(std::shared_ptr<const BakeryProductLayout> layout) : mLayout(NoLayout())
{
    ConfigureOn(std::move(layout));
}

BakeryProduct::BakeryProduct(const BakeryProduct& other) : Product(other), mLayout(NoLayout())
{
    CopyComposition(other);
    RedrawLayers();
}

BakeryProduct::BakeryProduct(const BakeryProduct& other, Trial) : Product(other), mLayout(NoLayout())
{
    mRedrawHeld = true;
    CopyComposition(other);
}

void BakeryProduct::CopyComposition(const BakeryProduct& other)
{
    ConfigureOn(other.mLayout);
    mPrice = other.mPrice;
    for (size_t i = 0; i < mAnimations.size() && i < other.mAnimations.size(); ++i)
        mAnimations[i]->mImage = other.mAnimations[i]->mImage;
    mComponentNames = other.mComponentNames;
    mComponents = other.mComponents;
    mCurrentOrder = other.mCurrentOrder;
    mIncomplete = other.mIncomplete;
}

BakeryProduct::BakeryProduct(const ComponentPair& component, const std::wstring& configId) : mLayout(NoLayout())
{
    ConfigureOn(CatalogueLayout(configId));
    mRedrawHeld = true;
    if (!AddComponent(component))
        mIncomplete = true;
    mRedrawHeld = false;
    RedrawLayers();
}

BakeryProduct::BakeryProduct(const ComponentList& components, const std::wstring& configId) : mLayout(NoLayout())
{
    ConfigureOn(CatalogueLayout(configId));
    mRedrawHeld = true;
    ComponentList remaining = components;
    const std::shared_ptr<const BakeryProductLayout> layout = mLayout;
    for (const std::wstring& type : layout->slotTypes) {
        auto it = std::find_if(remaining.begin(), remaining.end(),
            [&](const ComponentPair& c) { return WStringToLower(c.first) == type; });
        if (it == remaining.end())
            continue;
        if (!AddComponent(*it))
            mIncomplete = true;
        remaining.erase(it);
    }
    mRedrawHeld = false;
    RedrawLayers();
}

BakeryProduct::BakeryProduct(const std::wstring& templateId) : mLayout(NoLayout())
{
    const BakeryProductTemplate* recipe = GetBakeryProductTemplateLoader().GetTemplate(templateId);
    if (recipe) {
        ConfigureOn(CatalogueLayout(recipe->definition));
        mRedrawHeld = true;
        for (const auto& entry : recipe->entries)
            if (!AddComponent(entry))
                mIncomplete = true;
        mRedrawHeld = false;
    } else {
        ConfigureOn(CatalogueLayout(L""));
    }
    RedrawLayers();
}

bool BakeryProduct::Configure(const BakeryProductConfig& config)
{
    if (config.imagesOrder.empty())
        return false;
    return ConfigureOn(std::make_shared<const BakeryProductLayout>(config));
}

bool BakeryProduct::ConfigureOn(std::shared_ptr<const BakeryProductLayout> layout)
{
    if (!layout || layout->config.imagesOrder.empty())
        return false;
    ClearAnimations();
    mPrice = 0.0f;
    mLayout = std::move(layout);
    const BakeryProductConfig& config = mLayout->config;
    auto canvas = std::make_shared<DDImage>();
    // Left without pixels: they come cleared (fully transparent) when first asked for, or
    // straight from the composition cache, so a new cake never writes its canvas twice.
    canvas->Create(std::max(config.width, 0), std::max(config.height, 0));
    mCanvasImage = canvas;
    mCurrentImage = canvas;
    mDrawFlags = DRAW_IMAGE | DRAW_CANVAS;
    mLayerOffset = config.height / 2;
    mComponentNames = mLayout->noNames;
    mComponents.clear();
    for (const ImagesOrderObject& o : config.imagesOrder) {
        auto layer = std::make_shared<ImageConfig>();
        layer->mOffset = IntPoint(o.xdec, o.ydec);
        layer->mScale = o.scale;
        layer->mRotation = o.rotate;
        layer->mFps = 12;
        mAnimations.push_back(layer);
    }
    if (!mLayout->stages.empty())
        mCurrentOrder = mLayout->stages.front();
    return true;
}

void BakeryProduct::RedrawLayers()
{
    if (!mCanvasImage || mRedrawHeld)
        return;
    // Only pictures held in memory have a change count to tell that they are unchanged;
    // a cake with any other layer is composed every time.
    auto* canvas = dynamic_cast<MemoryImage*>(mCanvasImage.get());
    CompositionCache::Key key;
    key.width = mCanvasImage->GetWidth();
    key.height = mCanvasImage->GetHeight();
    key.relative = mLayout->config.relativePos;
    key.startX = mLayout->config.relativeStartX;
    key.startY = mLayout->config.relativeStartY;
    for (const auto& layer : mAnimations) {
        std::shared_ptr<Image> image = layer->mImage.lock();
        if (!image)
            continue;
        auto* memory = dynamic_cast<MemoryImage*>(image.get());
        if (!memory) {
            canvas = nullptr;
            break;
        }
        key.layers.push_back({image, memory->mBitsChangedCount, layer->mRotation, layer->mScale, layer->mOffset});
    }
    if (canvas && Compositions().CopyInto(key, *canvas))
        return;
    ComposeLayers();
    if (canvas)
        Compositions().Store(std::move(key), canvas->GetBits());
}

void BakeryProduct::ComposeLayers()
{
    Graphics g(mCanvasImage.get());
    g.ClearRect(0, 0, mCanvasImage->GetWidth(), mCanvasImage->GetHeight());
    float x = 0.0f, y = 0.0f;
    if (mLayout->config.relativePos) {
        x = static_cast<float>(mLayout->config.relativeStartX);
        y = static_cast<float>(mLayout->config.relativeStartY);
    }
    for (const auto& layer : mAnimations) {
        std::shared_ptr<Image> image = layer->mImage.lock();
        if (!image)
            continue;
        Transform2D transform;
        if (layer->mRotation != 0)
            transform.RotateDeg(static_cast<float>(layer->mRotation));
        if (layer->mScale != 1.0f)
            transform.Scale(layer->mScale, layer->mScale);
        if (mLayout->config.relativePos) {
            x += static_cast<float>(layer->mOffset.mX);
            y += static_cast<float>(layer->mOffset.mY);
        } else {
            x = static_cast<float>(image->GetWidth()) * layer->mScale * 0.5f + static_cast<float>(layer->mOffset.mX);
            y = static_cast<float>(image->GetHeight()) * layer->mScale * 0.5f + static_cast<float>(layer->mOffset.mY);
        }
        g.DrawImageTransformWhole(image.get(), transform, x, y);
    }
}

bool BakeryProduct::Equals(const Product& other) const
{
    const auto* product = dynamic_cast<const BakeryProduct*>(&other);
    return product && product->SameComponents(mComponents);
}

bool BakeryProduct::SameComponents(const ComponentList& list) const
{
    if (list.size() != mComponents.size())
        return false;
    ComponentList rest = list;
    for (const auto& own : mComponents) {
        const std::wstring t = WStringToLower(own.first), n = WStringToLower(own.second);
        auto it = std::find_if(rest.begin(), rest.end(), [&](const ComponentPair& c) {
            return WStringToLower(c.first) == t && WStringToLower(c.second) == n;
        });
        if (it == rest.end())
            return false;
        rest.erase(it);
    }
    return true;
}

ComponentPair BakeryProduct::GetTopComponent() const
{
    return mComponents.empty() ? ComponentPair() : mComponents.back();
}

std::wstring BakeryProduct::GetLastComponentName(const std::wstring& type) const
{
    const std::wstring t = WStringToLower(type);
    for (auto it = mComponents.rbegin(); it != mComponents.rend(); ++it)
        if (WStringToLower(it->first) == t)
            return it->second;
    return std::wstring();
}

void BakeryProduct::RemoveTopComponent()
{
    if (mComponents.empty())
        return;
    const ComponentPair top = mComponents.back();
    auto names = mComponentNames.find(WStringToLower(top.first));
    if (names == mComponentNames.end() || names->second.empty())
        return;
    const int price = Catalogue().GetComponentPrice(top.first, top.second);
    if (price > 0)
        mPrice = std::max(0.0f, mPrice - static_cast<float>(price));
    names->second.pop_back();
    mComponents.pop_back();
}

bool BakeryProduct::CanAdd(const std::wstring& type) const
{
    const std::wstring t = WStringToLower(type);
    const int n = static_cast<int>(mComponents.size());
    auto keys = mLayout->instanceKeys.find(t);
    if (keys == mLayout->instanceKeys.end() || keys->second.empty())
        return false;
    auto names = mComponentNames.find(t);
    if (names == mComponentNames.end() || names->second.size() + 1 > keys->second.size())
        return false;
    // The stage after the current one, when the current one is a stage and not the last.
    const std::vector<int>& stages = mLayout->stages;
    int next = mCurrentOrder;
    auto at = std::lower_bound(stages.begin(), stages.end(), mCurrentOrder);
    if (at != stages.end() && *at == mCurrentOrder && std::next(at) != stages.end())
        next = *std::next(at);
    auto own = mLayout->config.typesOrder.find(t);
    if (own != mLayout->config.typesOrder.end() && own->second > next)
        return false;
    auto counts = mLayout->config.addCountOrder.find(t);
    if (counts != mLayout->config.addCountOrder.end() && !counts->second.count(n))
        return false;
    if (!mLayout->config.fixedOrder)
        return true;
    // A type the fixed order does not list has no stage limit.
    if (own != mLayout->config.typesOrder.end() && own->second < mCurrentOrder)
        return false;
    if (n == 0 || mLayout->slots.empty())
        return true;
    if (static_cast<size_t>(n) > mLayout->slots.size())
        return false;
    const std::wstring& prev = mLayout->slotTypes[static_cast<size_t>(n) - 1];
    if (prev.empty())
        return false;
    for (size_t j = static_cast<size_t>(n); j < mLayout->slots.size(); ++j)
        if (mLayout->slotTypes[j] == t)
            return mLayout->slotTypes[j - 1] == prev;
    return false;
}

bool BakeryProduct::AddComponent(const ComponentPair& component)
{
    if (!CanAdd(component.first) || !Catalogue().FindComponent(component.first, component.second))
        return false;
    const std::wstring t = WStringToLower(component.first);
    if (t.empty())
        return false;
    std::wstring nm = WStringToLower(component.second);
    if (nm.empty())
        nm = Catalogue().GetRandomComponentName(t);
    if (nm.empty())
        return false;
    auto imageKeys = mLayout->imageKeys.find(t);
    if (imageKeys == mLayout->imageKeys.end() || imageKeys->second.empty())
        return false;
    const size_t k = imageKeys->second.size();
    std::vector<std::wstring>& ownNames = mComponentNames[t];

    if (!mLayout->config.fixedOrder) {
        std::vector<std::wstring> old;
        for (size_t r = 0; r < k; ++r)
            old.insert(old.end(), ownNames.begin(), ownNames.end());
        std::vector<std::wstring> names = old;
        names.insert(names.end(), k, nm);
        std::sort(names.begin(), names.end());
        std::vector<int> z;
        for (size_t i = 0; i < mLayout->slots.size(); ++i)
            if (mLayout->slotTypes[i] == t)
                z.push_back(static_cast<int>(i));
        if (z.empty())
            return false;
        std::vector<int> positions;
        auto counts = mLayout->config.addCountOrder.find(t);
        if (counts != mLayout->config.addCountOrder.end()) {
            auto list = counts->second.find(static_cast<int>(names.size()));
            if (list != counts->second.end() && !list->second.empty() &&
                std::all_of(list->second.begin(), list->second.end(),
                    [&](int i) { return std::find(z.begin(), z.end(), i) != z.end(); }))
                positions = list->second;
        }
        if (positions.empty())
            positions.assign(z.begin(), z.begin() + static_cast<long>(std::min(z.size(), names.size())));
        // Surplus positions get no name: there is one name per placed image.
        if (positions.size() > names.size())
            positions.resize(names.size());
        for (const auto& name : old) {
            const int p = Catalogue().GetComponentPrice(t, name);
            if (p > 0)
                mPrice = std::max(0.0f, mPrice - static_cast<float>(p));
        }
        for (int i : z)
            mAnimations[static_cast<size_t>(i)]->mImage.reset();
        for (size_t i = 0; i < positions.size(); ++i) {
            const ComponentPair& slot = mLayout->slots[static_cast<size_t>(positions[i])];
            std::wstring name = names[i];
            if (auto image = Catalogue().GetComponentImage(slot.first, name, slot.second))
                mAnimations[static_cast<size_t>(positions[i])]->mImage = image;
            const int p = Catalogue().GetComponentPrice(slot.first, names[i]);
            if (p > 0)
                mPrice += static_cast<float>(p);
        }
        auto order = mLayout->config.typesOrder.find(t);
        if (order != mLayout->config.typesOrder.end())
            mCurrentOrder = std::max(mCurrentOrder, order->second);
        ownNames.push_back(nm);
        std::sort(ownNames.begin(), ownNames.end());
        mComponents.clear();
        for (const auto& [type, list] : mComponentNames)
            for (const auto& name : list)
                mComponents.emplace_back(type, name);
        RedrawLayers();
        return true;
    }

    const size_t n = mComponents.size();
    size_t j = n;
    while (j < mLayout->slots.size() && mLayout->slotTypes[j] != t)
        ++j;
    if (j >= mLayout->slots.size())
        return false;
    std::wstring key = mLayout->slots[j].second;
    if (n > 0 && key == L"_CREATE_FROM_PREVIOUS_NAME_")
        key = WStringToLower(mComponents.back().second);
    std::wstring name = nm;
    if (auto image = Catalogue().GetComponentImage(mLayout->slots[j].first, name, key))
        mAnimations[j]->mImage = image;
    const int p = Catalogue().GetComponentPrice(mLayout->slots[j].first, nm);
    if (p > 0)
        mPrice += static_cast<float>(p);
    auto order = mLayout->config.typesOrder.find(t);
    if (order != mLayout->config.typesOrder.end())
        mCurrentOrder = std::max(mCurrentOrder, order->second);
    ownNames.push_back(nm);
    mComponents.emplace_back(mLayout->slotTypes[j], nm);
    RedrawLayers();
    return true;
}

bool BakeryProduct::AddProduct(const std::shared_ptr<BakeryProduct>& other)
{
    if (!other)
        return false;
    BakeryProduct trial(*this, Trial{});
    for (const auto& c : other->mComponents)
        if (!trial.AddComponent(c))
            return false;
    for (const auto& c : other->mComponents)
        if (!AddComponent(c))
            RedrawLayers();
    return true;
}

bool BakeryProduct::MakeRoomFor(const ComponentPair& component)
{
    BakeryProduct trial(*this, Trial{});
    if (trial.AddComponent(component))
        return true;
    trial.RemoveTopComponent();
    if (!trial.AddComponent(component))
        return false;
    RemoveTopComponent();
    return true;
}

bool BakeryProduct::AddReplace(const ComponentPair& component)
{
    if (!MakeRoomFor(component))
        return false;
    if (!AddComponent(component))
        return false;
    RedrawLayers();
    return true;
}

bool BakeryProduct::AddReplaceProduct(const std::shared_ptr<BakeryProduct>& other)
{
    if (!other)
        return false;
    if (other->mComponents.size() != 1)
        return AddProduct(other);
    const ComponentPair c = other->mComponents.front();
    if (!MakeRoomFor(c))
        return false;
    if (!AddComponent(c))
        RedrawLayers();
    return true;
}

std::wstring BakeryProduct::GetKind() const { return mLayout->kind; }

bool BakeryProduct::Apply(SpecialCakeDecoration* decoration)
{
    if (!decoration || !Product::Apply(decoration))
        return false;
    return AddComponent(decoration->GetProduct());
}

} // namespace Brio
