#pragma once
// What foods need of the subsystems built after them: the active screen (to play a
// done animation on it) and the current player's progress (bought recipes and
// components, the current level). The game application registers the real ones at
// start-up; without a host the operations that need one do nothing (or see empty
// lists). Particle templates come from particles/ParticleTemplateSource.h.

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class ImageObject;

class FoodScreenHost
{
public:
    virtual ~FoodScreenHost() = default;
    // CSceneManager::GetActiveScreen is not null.
    virtual bool HasActiveScreen() = 0;
    // Screen::QueueAddObject on the active screen.
    virtual void QueueAddObject(const std::shared_ptr<ImageObject>& object, int layer) = 0;
    // Screen::QueueRemoveObject on the active screen.
    virtual void QueueRemoveObject(ImageObject* object) = 0;
};

class FoodProgressHost
{
public:
    virtual ~FoodProgressHost() = default;
    // LevelManager::GetCurrentLevelId / GetCurrentSublevelId: -1 without one.
    virtual int GetCurrentLevelId() = 0;
    virtual int GetCurrentSublevelId() = 0;
    // PlayerManager::GetBuyedComponents (level, sublevel): empty without a player.
    virtual std::deque<std::wstring> GetBuyedComponents(int levelId, int sublevelId) = 0;
    // PlayerManager::GetBoughtRecipes: empty without a player.
    virtual std::vector<std::wstring> GetBoughtRecipes() = 0;
    // PlayerManager::AddBoughtRecipe: appends unless present; nothing without a player.
    virtual void AddBoughtRecipe(const std::wstring& name) = 0;
};

// Borrowed: the owner hands over null before it goes.
void SetFoodScreenHost(FoodScreenHost* host);
FoodScreenHost* GetFoodScreenHost();
void SetFoodProgressHost(FoodProgressHost* host);
FoodProgressHost* GetFoodProgressHost();

} // namespace Brio
