#pragma once
// The entry point through which the game loads a level's product folder and makes and
// changes bakery products by component type and name. It owns no data of its own.

#include "game/food/BakeryProduct.h"

#include <memory>
#include <string>

namespace Brio {

class ProductManager
{
public:
    // Components.xml, Configs.xml, Templates.xml of the folder (a path ending in "/"),
    // in that order; a file that fails stops the sequence.
    bool LoadProducts(const std::wstring& folder, const ComponentFilter& filter,
        ImageSource& images = GetResourceImages());
    void Clear();
    bool HasTemplate(const std::wstring& templateId) const;
    std::shared_ptr<BakeryProduct> CreateBakeryProduct(const std::wstring& templateId);
    std::shared_ptr<BakeryProduct> CreateFromComponent(const std::wstring& type, const std::wstring& name);
    bool CreateIfAvailable(const std::wstring& type, const std::wstring& name, std::shared_ptr<Product>& slot);
    bool CheckToAdd(const std::wstring& type, const std::wstring& name, const std::shared_ptr<Product>& product);
    bool AddProductTo(const std::shared_ptr<BakeryProduct>& source, const std::shared_ptr<BakeryProduct>& target);
    bool AddReplaceProductTo(const std::shared_ptr<BakeryProduct>& source,
        const std::shared_ptr<BakeryProduct>& target);
    // "create", "add", "add_replace", "check_to_add" in any letter case.
    bool ProductOperation(const std::wstring& operation, const std::wstring& type, const std::wstring& name,
        std::shared_ptr<Product>& slot);
};

ProductManager* GetProductManager();

} // namespace Brio
