#pragma once
// The food catalogue: one prototype Food per food type of the current location, read
// from its definition file, plus the done animation every prototype gets, the
// recipes, food prototypes, food templates and layer offsets. Loads build a new map
// and swap it in under the catalogue's lock only when the whole file was read, so a
// broken file keeps the previous catalogue; lookups lock and hand out shared copies.
// Free functions beside it copy, link and compare food chains and keep the
// "BuyedComponents" save fragment.

#include "framework/app/commands/CommandHandler.h"
#include "framework/graphics/Point.h"
#include "game/food/Food.h"
#include "game/food/FoodPrototype.h"
#include "game/food/FoodTemplate.h"
#include "game/objects/ImageSource.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

using FoodPtr = std::shared_ptr<Food>;
using PointList = std::deque<IntPoint>;

class FoodManager : public CommandHandler
{
public:
    struct Recipe
    {
        FoodPtr food;
        bool bought = false;
        int cost = 0;
    };

    FoodManager();
    ~FoodManager() override;

    // The images of every food come from here (the resource manager by default).
    void SetImageSource(ImageSource* images) { mImages = images ? images : &GetResourceImages(); }
    // Where the done animation is read from (the game's file by default).
    void SetDoneAnimationPath(const std::wstring& path) { mDoneAnimationPath = path; }

    bool LoadFoodDefinitions(const std::wstring& path);
    bool LoadDefaultFoodDefinitions();
    // Always false, as its callers expect; a broken file keeps the previous animation.
    bool LoadDoneAnimation();
    std::shared_ptr<ImageObject> GetDoneAnimation() const;
    void AddFood(const FoodPtr& food);
    // Case-blind; null when there is no such food.
    FoodPtr FindFood(const std::wstring& name) const;
    // The first food description, in name order, that matches the food and its chain
    // (Food::Matches); null when none does.
    FoodPtr FindMatchingFood(const FoodPtr& food) const;
    void ClearFoods();
    size_t GetFoodCount() const;

    // Recipes and prototypes: nothing in the data files fills them, so each has one
    // insert operation for whoever supplies them.
    void AddRecipe(const std::wstring& name, const FoodPtr& food, int cost);
    void AddPrototype(const std::shared_ptr<FoodPrototype>& prototype);
    FoodPtr FindRecipe(const std::wstring& name) const;
    FoodPtr FindRecipeFor(const FoodPtr& food) const;
    void ClearBoughtRecipes();
    bool MarkBoughtRecipes(const std::vector<std::wstring>& names);
    bool IsRecipeBought(const std::wstring& name) const;
    void GetFreeRecipes(std::vector<std::wstring>& out) const;
    void RefreshRecipeDragSettings();
    void RefreshRecipeFoods();
    FoodPtr PickRandomRecipe(const FoodPtr& food);
    std::vector<std::wstring> GetAvailableFoodNames();
    FoodPtr FindSubstituteRecipe(const FoodPtr& wish, bool anyMode);
    std::shared_ptr<FoodPrototype> FindPrototype(const std::wstring& name) const;

    // Templates and layer offsets. A failed load leaves the earlier maps in place.
    bool LoadFoodTemplates(const std::wstring& path);
    std::shared_ptr<FoodTemplate> FindTemplate(const std::wstring& name) const;
    bool LoadLayerOffsets(const std::wstring& path);
    PointList GetLayerOffsets(const std::wstring& shopType, int layer) const;
    PointList GetExceptionOffsets(const std::wstring& shopType, const std::wstring& foodName) const;
    virtual void ApplyLayerOffsets(const FoodPtr& food);

    // "load_food_definitions", "load_ssipa_map", "load_food_templates".
    void RegisterCommands();
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

private:
    std::vector<std::wstring> BoughtAndFreeNames();

    mutable std::recursive_mutex mLock;
    ImageSource* mImages;
    std::wstring mDoneAnimationPath = L"Data/Resources/Food/DoneAnimation.xml";
    std::map<std::wstring, FoodPtr> mFoods;
    std::shared_ptr<ImageObject> mDoneAnimation;
    std::map<std::wstring, Recipe> mRecipes;
    std::map<std::wstring, std::shared_ptr<FoodPrototype>> mPrototypes;
    std::map<std::wstring, std::shared_ptr<FoodTemplate>> mTemplates;
    std::map<std::wstring, std::map<int, PointList>> mLayerOffsets;
    std::map<std::wstring, std::map<std::wstring, PointList>> mExceptionOffsets;
};

FoodManager* GetFoodManager();

FoodPtr CloneFood(const FoodPtr& source);
FoodPtr CopyFood(const FoodPtr& source);
bool LinkFoods(const FoodPtr& base, const FoodPtr& added);
FoodPtr GetFirstOfChain(const FoodPtr& food);
FoodPtr GetLastOfChain(const FoodPtr& food);
std::deque<FoodPtr> GetFoodStack(const FoodPtr& food);
bool MatchesStackStart(const FoodPtr& built, const FoodPtr& wanted);

} // namespace Brio
