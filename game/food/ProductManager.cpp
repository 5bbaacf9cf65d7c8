// The product manager.
#include "game/food/ProductManager.h"

#include "framework/app/StringUtils.h"

namespace Brio {

ProductManager* GetProductManager()
{
    static ProductManager manager;
    return &manager;
}

bool ProductManager::LoadProducts(const std::wstring& folder, const ComponentFilter& filter, ImageSource& images)
{
    if (!GetBakeryProductComponents().Load(folder + L"Components.xml", filter, images))
        return false;
    if (!GetBakeryProductConfiguration().Load(folder + L"Configs.xml"))
        return false;
    return GetBakeryProductTemplateLoader().Load(folder + L"Templates.xml");
}

void ProductManager::Clear()
{
    GetBakeryProductTemplateLoader().Clear();
    GetBakeryProductConfiguration().Clear();
    GetBakeryProductComponents().Clear();
}

bool ProductManager::HasTemplate(const std::wstring& templateId) const
{
    return GetBakeryProductTemplateLoader().GetTemplate(templateId) != nullptr;
}

std::shared_ptr<BakeryProduct> ProductManager::CreateBakeryProduct(const std::wstring& templateId)
{
    return std::make_shared<BakeryProduct>(templateId);
}

std::shared_ptr<BakeryProduct> ProductManager::CreateFromComponent(const std::wstring& type, const std::wstring& name)
{
    return std::make_shared<BakeryProduct>(ComponentPair(type, name), std::wstring());
}

bool ProductManager::CreateIfAvailable(const std::wstring& type, const std::wstring& name,
    std::shared_ptr<Product>& slot)
{
    if (!GetBakeryProductComponents().HasComponent({type, name}))
        return false;
    slot = CreateFromComponent(type, name);
    return true;
}

bool ProductManager::CheckToAdd(const std::wstring& type, const std::wstring& name,
    const std::shared_ptr<Product>& product)
{
    std::shared_ptr<BakeryProduct> cake = std::dynamic_pointer_cast<BakeryProduct>(product);
    if (product && !cake)
        return false;
    if (!cake)
        cake = std::make_shared<BakeryProduct>();
    if (!GetBakeryProductComponents().HasComponent({type, name}))
        return false;
    return cake->CanAdd(type);
}

bool ProductManager::AddProductTo(const std::shared_ptr<BakeryProduct>& source,
    const std::shared_ptr<BakeryProduct>& target)
{
    return source && target && target->AddProduct(source);
}

bool ProductManager::AddReplaceProductTo(const std::shared_ptr<BakeryProduct>& source,
    const std::shared_ptr<BakeryProduct>& target)
{
    return source && target && target->AddReplaceProduct(source);
}

bool ProductManager::ProductOperation(const std::wstring& operation, const std::wstring& type,
    const std::wstring& name, std::shared_ptr<Product>& slot)
{
    const std::wstring op = WStringToLower(operation);
    const bool available = GetBakeryProductComponents().HasComponent({type, name});
    if (op == L"create") {
        if (!available)
            return false;
        slot = CreateFromComponent(type, name);
        return true;
    }
    if (op == L"add" || op == L"add_replace") {
        auto cake = std::dynamic_pointer_cast<BakeryProduct>(slot);
        if (!cake || !available)
            return false;
        return op == L"add" ? cake->AddComponent({type, name}) : cake->AddReplace({type, name});
    }
    if (op == L"check_to_add")
        return CheckToAdd(type, name, slot);
    return false;
}

} // namespace Brio
