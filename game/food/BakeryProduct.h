#pragma once
// The composite cake: a product built on one configuration of the bakery catalogue,
// whose layer slots take the images of the components added to it, composed back to
// front on the product's own canvas. Components are (type, name) pairs kept in lower
// case; the rules of what may be added when are CanAdd's.

#include "game/food/BakeryCatalogues.h"
#include "game/food/Product.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class BakeryProduct : public Product
{
public:
    // On the first configuration of the catalogue.
    BakeryProduct();
    explicit BakeryProduct(const BakeryProductConfig& config);
    // On a configuration of the catalogue (GetLayout), sharing its layout; none leaves
    // the product without slots, as an unknown configuration does.
    explicit BakeryProduct(std::shared_ptr<const BakeryProductLayout> layout);
    BakeryProduct(const BakeryProduct& other);
    BakeryProduct(const ComponentPair& component, const std::wstring& configId);
    BakeryProduct(const ComponentList& components, const std::wstring& configId);
    explicit BakeryProduct(const std::wstring& templateId);
    ~BakeryProduct() override = default;

    bool Configure(const BakeryProductConfig& config);
    void RedrawLayers();
    // While held, components go on without drawing the layers: whoever puts a product
    // together draws it once, when it is complete (RedrawLayers after the release).
    void HoldRedraw(bool held) { mRedrawHeld = held; }
    bool Equals(const Product& other) const override;
    bool SameComponents(const ComponentList& list) const;
    bool IsEmpty() const { return mComponents.empty(); }
    ComponentPair GetTopComponent() const;
    std::wstring GetLastComponentName(const std::wstring& type) const;
    void RemoveTopComponent();

    bool CanAdd(const std::wstring& type) const;
    bool AddComponent(const ComponentPair& component);
    bool AddProduct(const std::shared_ptr<BakeryProduct>& other);
    bool AddReplace(const ComponentPair& component);
    bool AddReplaceProduct(const std::shared_ptr<BakeryProduct>& other);
    bool Apply(SpecialCakeDecoration* decoration) override;

    bool IsIncomplete() const { return mIncomplete; }
    const ComponentList& GetComponents() const { return mComponents; }
    const BakeryProductConfig& GetConfig() const { return mLayout->config; }
    // The product's kind ("treat", "drink", "flower", ...): its configuration's id in
    // lower case, the same for a cake made at a station and for one ordered by name.
    std::wstring GetKind() const;
    int GetCurrentOrder() const { return mCurrentOrder; }
    const std::vector<ComponentPair>& GetSlots() const { return mLayout->slots; }

private:
    // True when the component fits, at once or once the top component is gone (which
    // is then taken off this product); false when it fits neither way.
    bool MakeRoomFor(const ComponentPair& component);
    BakeryProduct& operator=(const BakeryProduct&) = delete;
    // A copy that only answers whether components fit: it is never shown, so its
    // canvas is never drawn.
    struct Trial
    {
    };
    BakeryProduct(const BakeryProduct& other, Trial);
    void CopyComposition(const BakeryProduct& other);
    // Configure on a layout of the catalogue's (shared, not worked out again); false
    // and nothing changed for none or one without slots.
    bool ConfigureOn(std::shared_ptr<const BakeryProductLayout> layout);
    // Draws the layers back to front on the cleared canvas (RedrawLayers reuses what a
    // cake of the same layers was composed into before).
    void ComposeLayers();

    bool mIncomplete = false;
    // While set, RedrawLayers leaves the canvas alone: a product being put together
    // draws its layers once, when it is complete, not once per component.
    bool mRedrawHeld = false;
    // The configuration and its slots and key lists; never null (an empty default one
    // until a configuration is set).
    std::shared_ptr<const BakeryProductLayout> mLayout;
    std::map<std::wstring, std::vector<std::wstring>> mComponentNames;
    ComponentList mComponents;
    int mCurrentOrder = -1;
};

} // namespace Brio
