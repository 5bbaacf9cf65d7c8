// The food catalogue and the chain helpers beside it.
#include "game/food/FoodManager.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "game/food/FoodHosts.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace Brio {

namespace {

const PointList& EmptyPoints()
{
    static const PointList empty;
    return empty;
}

void ReadPoints(const TiXmlElement* element, PointList& out)
{
    for (const TiXmlElement* point = element->FirstChildElement("Point"); point;
         point = point->NextSiblingElement("Point")) {
        IntPoint p;
        ReadBoundedXmlNumber(point, "x", p.mX, -1000000, 1000000);
        ReadBoundedXmlNumber(point, "y", p.mY, -1000000, 1000000);
        out.push_back(p);
    }
}

} // namespace

FoodManager::FoodManager() : mImages(&GetResourceImages()) {}

FoodManager::~FoodManager() = default;

FoodManager* GetFoodManager()
{
    // The registry is made first so that it outlives the catalogue, which unregisters
    // itself when it goes.
    static FoodManager* manager = [] {
        GetCommandListener();
        static FoodManager instance;
        instance.RegisterCommands();
        return &instance;
    }();
    return manager;
}

bool FoodManager::LoadFoodDefinitions(const std::wstring& path)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"%s: food definitions cannot be read; catalogue kept\n", path.c_str());
        return false;
    }
    LoadDoneAnimation();
    const TiXmlElement* root = document.FirstChildElement("FoodDefinitions");
    if (!root) {
        OutputDebugStrF(L"%s: no element FoodDefinitions; catalogue kept\n", path.c_str());
        return false;
    }
    std::shared_ptr<ImageObject> done = GetDoneAnimation();
    std::map<std::wstring, FoodPtr> foods;
    for (const TiXmlNode* node = root->FirstChild(); node; node = node->NextSibling()) {
        if (node->Type() == TiXmlNode::TINYXML_COMMENT)
            continue;
        const TiXmlElement* element = node->ToElement();
        if (!element) {
            OutputDebugStrF(L"%s, line %d: \"%S\" is not a food element; skipped\n", path.c_str(), node->Row(),
                node->Value());
            continue;
        }
        auto food = std::make_shared<Food>(std::wstring());
        if (!food->ReadXml(element, *mImages)) {
            OutputDebugStrF(L"%s, line %d: food %S cannot be read; catalogue kept\n", path.c_str(),
                element->Row(), element->Value());
            return false;
        }
        food->LoadSmokeImages(*mImages);
        food->SetDoneAnimation(done);
        foods[WStringToLower(food->GetType())] = food;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(mLock);
        mFoods.swap(foods);
    }
    RefreshRecipeDragSettings();
    RefreshRecipeFoods();
    return true;
}

bool FoodManager::LoadDefaultFoodDefinitions()
{
    return LoadFoodDefinitions(L"Data/Resources/Food/FoodDefinition.xml");
}

bool FoodManager::LoadDoneAnimation()
{
    TiXmlDocument document;
    if (!LoadXmlDocument(mDoneAnimationPath, document))
        return false;
    const TiXmlElement* root = document.FirstChildElement("DoneAnimation");
    const TiXmlElement* image = root ? root->FirstChildElement("Image") : nullptr;
    std::wstring id;
    if (!image || !ReadXmlWString(image, L"img", id)) {
        OutputDebugStrF(L"%s: no DoneAnimation/Image with \"img\"; previous animation kept\n",
            mDoneAnimationPath.c_str());
        return false;
    }
    SharedImageRef picture = mImages->GetImageResource(id);
    std::wstring frames;
    if (const TiXmlElement* sequence = image->FirstChildElement("Sequence"))
        ReadXmlWString(sequence, L"frames", frames);
    auto animation = std::make_shared<ImageObject>(ImageObject::kDesignRect);
    if (!picture)
        OutputDebugStrF(L"%s: Image \"img\" %s names no image\n", mDoneAnimationPath.c_str(), id.c_str());
    animation->AddAnimationFrames(picture, WStringToString(frames).c_str(), 0);
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mDoneAnimation = animation;
    return false;
}

std::shared_ptr<ImageObject> FoodManager::GetDoneAnimation() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mDoneAnimation;
}

void FoodManager::AddFood(const FoodPtr& food)
{
    if (!food)
        return;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mFoods[WStringToLower(food->GetType())] = food;
}

FoodPtr FoodManager::FindFood(const std::wstring& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto it = mFoods.find(WStringToLower(name));
    return it == mFoods.end() ? nullptr : it->second;
}

FoodPtr FoodManager::FindMatchingFood(const FoodPtr& food) const
{
    if (!food)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (const auto& entry : mFoods)
        if (entry.second && entry.second->Matches(food))
            return entry.second;
    return nullptr;
}

void FoodManager::ClearFoods()
{
    std::map<std::wstring, FoodPtr> old;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mFoods.swap(old);
}

size_t FoodManager::GetFoodCount() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mFoods.size();
}

void FoodManager::AddRecipe(const std::wstring& name, const FoodPtr& food, int cost)
{
    if (!food)
        return;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mRecipes[name] = Recipe{food, false, cost};
}

void FoodManager::AddPrototype(const std::shared_ptr<FoodPrototype>& prototype)
{
    if (!prototype)
        return;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mPrototypes[prototype->GetName()] = prototype;
}

FoodPtr FoodManager::FindRecipe(const std::wstring& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto it = mRecipes.find(name);
    return it == mRecipes.end() ? nullptr : it->second.food;
}

FoodPtr FoodManager::FindRecipeFor(const FoodPtr& food) const
{
    if (!food)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (const auto& [name, recipe] : mRecipes)
        if (recipe.food->Matches(food.get()))
            return recipe.food;
    return nullptr;
}

void FoodManager::ClearBoughtRecipes()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (auto& [name, recipe] : mRecipes)
        recipe.bought = false;
}

bool FoodManager::MarkBoughtRecipes(const std::vector<std::wstring>& names)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (const auto& name : names) {
        auto it = mRecipes.find(name);
        if (it == mRecipes.end())
            return false;
        it->second.bought = true;
    }
    return true;
}

bool FoodManager::IsRecipeBought(const std::wstring& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto it = mRecipes.find(name);
    return it != mRecipes.end() && it->second.bought;
}

void FoodManager::GetFreeRecipes(std::vector<std::wstring>& out) const
{
    out.clear();
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (const auto& [name, recipe] : mRecipes)
        if (recipe.cost == 0)
            out.push_back(recipe.food->GetType());
}

void FoodManager::RefreshRecipeDragSettings()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (auto& [name, recipe] : mRecipes)
        for (FoodPtr f = recipe.food->GetNextLink(); f; f = f->GetNextLink())
            if (FoodPtr proto = FindFood(f->GetType()))
                f->CopyDragSettings(proto.get());
}

void FoodManager::RefreshRecipeFoods()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (auto& [name, recipe] : mRecipes)
        for (FoodPtr f = recipe.food->GetNextLink(); f; f = f->GetNextLink()) {
            FoodPtr proto = FindFood(f->GetType());
            if (!proto)
                continue;
            FoodPtr snapshot = CopyFood(f);
            const bool cooked = f->IsCooked();
            f->CopyFromPrototype(*proto);
            f->SetCookedFlag(cooked);
            f->CopyDragSettings(snapshot.get());
            f->CopyOffset(snapshot.get());
        }
}

std::vector<std::wstring> FoodManager::BoughtAndFreeNames()
{
    FoodProgressHost* host = GetFoodProgressHost();
    std::vector<std::wstring> names;
    if (host)
        names = host->GetBoughtRecipes();
    std::vector<std::wstring> free;
    GetFreeRecipes(free);
    names.insert(names.end(), free.begin(), free.end());
    if (host)
        for (const auto& name : names)
            host->AddBoughtRecipe(name);
    return names;
}

std::vector<std::wstring> FoodManager::GetAvailableFoodNames()
{
    const std::vector<std::wstring> names = BoughtAndFreeNames();
    std::set<std::wstring> available;
    for (const auto& name : names)
        if (FoodPtr recipe = FindRecipe(name))
            for (FoodPtr f = recipe->GetNextLink(); f; f = f->GetNextLink())
                available.insert(f->GetType());
    {
        std::lock_guard<std::recursive_mutex> lock(mLock);
        for (const auto& [key, food] : mFoods)
            if (food->GetShopPrice() == 0.0f)
                available.insert(food->GetType());
    }
    if (FoodProgressHost* host = GetFoodProgressHost())
        for (const auto& name : host->GetBuyedComponents(host->GetCurrentLevelId(), host->GetCurrentSublevelId()))
            available.insert(name);
    return std::vector<std::wstring>(available.begin(), available.end());
}

FoodPtr FoodManager::FindSubstituteRecipe(const FoodPtr& wish, bool anyMode)
{
    if (!wish)
        return nullptr;
    const std::vector<std::wstring> names = BoughtAndFreeNames();
    for (const auto& name : names)
        if (name == wish->GetType())
            return wish;
    const float price = wish->GetTotalPrice();
    FoodPtr best;
    float bestDiff = 0.0f;
    for (const auto& name : names) {
        FoodPtr recipe = FindRecipe(name);
        if (!recipe || recipe->GetChainLength() >= 7)
            continue;
        if (!anyMode && recipe->GetChainMode() != wish->GetChainMode())
            continue;
        const float diff = std::fabs(recipe->GetTotalPrice() - price);
        if (!best || diff < bestDiff) {
            best = recipe;
            bestDiff = diff;
        }
    }
    return best;
}

FoodPtr FoodManager::PickRandomRecipe(const FoodPtr& food)
{
    if (!food)
        return food;
    const int mode = food->GetChainMode();
    std::vector<FoodPtr> candidates;
    if (FoodProgressHost* host = GetFoodProgressHost())
        for (const auto& name : host->GetBoughtRecipes()) {
            FoodPtr recipe = FindRecipe(name);
            if (recipe && recipe->GetChainMode() == mode && recipe->GetChainLength() < 7)
                candidates.push_back(CloneFood(recipe));
        }
    if (candidates.empty())
        return food;
    return candidates[static_cast<size_t>(std::rand()) % candidates.size()];
}

std::shared_ptr<FoodPrototype> FoodManager::FindPrototype(const std::wstring& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto it = mPrototypes.find(name);
    return it == mPrototypes.end() ? nullptr : it->second;
}

bool FoodManager::LoadFoodTemplates(const std::wstring& path)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"%s: food templates cannot be read; templates kept\n", path.c_str());
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root) {
        OutputDebugStrF(L"%s: no root element; templates kept\n", path.c_str());
        return false;
    }
    std::map<std::wstring, std::shared_ptr<FoodTemplate>> templates;
    for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        auto entry = std::make_shared<FoodTemplate>();
        if (entry->ReadXml(element))
            templates[entry->GetName()] = entry;
    }
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mTemplates.swap(templates);
    return true;
}

std::shared_ptr<FoodTemplate> FoodManager::FindTemplate(const std::wstring& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto it = mTemplates.find(name);
    return it == mTemplates.end() ? nullptr : it->second;
}

bool FoodManager::LoadLayerOffsets(const std::wstring& path)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"%s: layer offsets cannot be read; offsets kept\n", path.c_str());
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root) {
        OutputDebugStrF(L"%s: no root element; offsets kept\n", path.c_str());
        return false;
    }
    std::map<std::wstring, std::map<int, PointList>> layers;
    std::map<std::wstring, std::map<std::wstring, PointList>> exceptions;
    for (const TiXmlElement* shop = root->FirstChildElement(); shop; shop = shop->NextSiblingElement()) {
        const std::wstring key = StringToWString(shop->ValueStr());
        int id = 0; // a Layer without "id" takes the one before it
        for (const TiXmlElement* layer = shop->FirstChildElement("Layer"); layer;
             layer = layer->NextSiblingElement("Layer")) {
            if (!ReadXmlInt(layer, L"id", id))
                OutputDebugStrF(L"%s, line %d: Layer without \"id\"; takes %d\n", path.c_str(), layer->Row(), id);
            ReadPoints(layer, layers[key][id]);
        }
        for (const TiXmlElement* exception = shop->FirstChildElement("Exception"); exception;
             exception = exception->NextSiblingElement("Exception")) {
            std::wstring name;
            ReadXmlWString(exception, L"foodName", name);
            ReadPoints(exception, exceptions[key][WStringToLower(name)]);
        }
    }
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mLayerOffsets.swap(layers);
    mExceptionOffsets.swap(exceptions);
    return true;
}

PointList FoodManager::GetLayerOffsets(const std::wstring& shopType, int layer) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto shop = mLayerOffsets.find(shopType);
    if (shop == mLayerOffsets.end())
        return EmptyPoints();
    auto it = shop->second.find(layer);
    return it == shop->second.end() ? EmptyPoints() : it->second;
}

PointList FoodManager::GetExceptionOffsets(const std::wstring& shopType, const std::wstring& foodName) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto shop = mExceptionOffsets.find(shopType);
    if (shop == mExceptionOffsets.end())
        return EmptyPoints();
    auto it = shop->second.find(foodName);
    return it == shop->second.end() ? EmptyPoints() : it->second;
}

void FoodManager::ApplyLayerOffsets(const FoodPtr& food)
{
    if (!food)
        return;
    FoodPtr holder = food->GetHolder();
    if (!holder)
        return;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto shop = mLayerOffsets.find(holder->GetShopTypeName());
    if (shop == mLayerOffsets.end())
        return;
    auto it = shop->second.find(food->GetChainLength());
    if (it == shop->second.end())
        return;
    food->SetDrawOffsets(it->second);
}

void FoodManager::RegisterCommands()
{
    CommandListener& listener = GetCommandListener();
    listener.RegisterCommand(L"load_food_definitions", this,
        L"load_food_definitions([path]): read a food definition file (the default one without a path)");
    listener.RegisterCommand(L"load_ssipa_map", this, L"load_ssipa_map(path): read the layer offsets of foods");
    listener.RegisterCommand(L"load_food_templates", this, L"load_food_templates(path): read the food templates");
}

void FoodManager::OnCommand(const std::wstring& name, const std::wstring& argumentText)
{
    CommandArgs args(name, argumentText);
    if (name == L"load_food_definitions") {
        if (args.HasNoArgs())
            LoadDefaultFoodDefinitions();
        else
            LoadFoodDefinitions(args.GetArg(0));
    } else if (name == L"load_ssipa_map") {
        if (!args.HasNoArgs())
            LoadLayerOffsets(args.GetArg(0));
    } else if (name == L"load_food_templates") {
        if (!args.HasNoArgs())
            LoadFoodTemplates(args.GetArg(0));
    }
}

FoodPtr CopyFood(const FoodPtr& source)
{
    return source ? std::make_shared<Food>(*source) : nullptr;
}

FoodPtr CloneFood(const FoodPtr& source)
{
    if (!source)
        return nullptr;
    FoodPtr copy = CopyFood(source);
    // The next side first: copies of the foods after the source.
    FoodPtr c = copy;
    for (FoodPtr s = source; ; ) {
        c->ClearNextLink();
        FoodPtr next = s->GetNextLink();
        if (!next)
            break;
        c->SetNextLink(CopyFood(next));
        LinkFoods(c, c->GetNextLink());
        c = c->GetNextLink();
        s = next;
    }
    // Then the previous side. Previous links are weak, so each earlier copy is owned
    // by the copy before it through its next link, and the first copy by `head`.
    FoodPtr head = copy;
    c = copy;
    for (FoodPtr s = source; ; ) {
        c->ClearPrevLink();
        FoodPtr prev = s->GetPrevLink();
        if (!prev)
            break;
        FoodPtr p = CopyFood(prev);
        c->SetPrevLink(p);
        LinkFoods(p, c);
        head = p;
        c = p;
        s = prev;
    }
    // Every copy names the first copy as holder, so the chain holds one invariant.
    for (FoodPtr f = head; f; f = f->GetNextLink())
        f->SetHolder(head);
    // The caller holds the source's copy; it keeps the copies before it alive until its
    // previous link is cleared.
    if (head != copy)
        copy->KeepChainStart(head);
    return copy;
}

bool LinkFoods(const FoodPtr& base, const FoodPtr& added)
{
    if (!base || !added)
        return false;
    base->SetNextLink(added);
    added->SetPrevLink(base);
    FoodPtr head = GetFirstOfChain(base);
    base->SetHolder(head);
    added->SetHolder(head);
    return true;
}

FoodPtr GetFirstOfChain(const FoodPtr& food)
{
    FoodPtr f = food;
    while (f) {
        FoodPtr prev = f->GetPrevLink();
        if (!prev)
            break;
        f = prev;
    }
    return f;
}

FoodPtr GetLastOfChain(const FoodPtr& food)
{
    FoodPtr f = food;
    while (f && f->GetNextLink())
        f = f->GetNextLink();
    return f;
}

std::deque<FoodPtr> GetFoodStack(const FoodPtr& food)
{
    if (!food)
        return {};
    std::deque<FoodPtr> stack = food->GetAdditions();
    stack.push_front(food);
    return stack;
}

bool MatchesStackStart(const FoodPtr& built, const FoodPtr& wanted)
{
    if (!wanted)
        return true;
    if (!built || !built->GetNextLink())
        return false;
    const std::deque<FoodPtr> a = built->GetAdditions();
    const std::deque<FoodPtr> b = GetFoodStack(wanted);
    for (size_t i = 0;; ++i) {
        if (i >= b.size())
            return true;
        if (i >= a.size())
            return false;
        if (!a[i]->IsSameFood(b[i].get()))
            return false;
    }
}

} // namespace Brio
