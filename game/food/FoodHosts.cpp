// The registered screen and progress hosts of the food module.
#include "game/food/FoodHosts.h"

namespace Brio {

namespace {
FoodScreenHost* gScreenHost = nullptr;
FoodProgressHost* gProgressHost = nullptr;
FoodParticleHost* gParticleHost = nullptr;
} // namespace

void SetFoodScreenHost(FoodScreenHost* host) { gScreenHost = host; }
FoodScreenHost* GetFoodScreenHost() { return gScreenHost; }
void SetFoodProgressHost(FoodProgressHost* host) { gProgressHost = host; }
FoodProgressHost* GetFoodProgressHost() { return gProgressHost; }
void SetFoodParticleHost(FoodParticleHost* host) { gParticleHost = host; }
FoodParticleHost* GetFoodParticleHost() { return gParticleHost; }

} // namespace Brio
