// The registered screen and progress hosts of the food module.
#include "game/food/FoodHosts.h"

#include "framework/app/UnsetHost.h"

namespace Brio {

namespace {
FoodScreenHost* gScreenHost = nullptr;
FoodProgressHost* gProgressHost = nullptr;
} // namespace

void SetFoodScreenHost(FoodScreenHost* host) { gScreenHost = host; }
FoodScreenHost* GetFoodScreenHost()
{
    if (!gScreenHost)
        NoteUnsetHost("food screen host");
    return gScreenHost;
}
void SetFoodProgressHost(FoodProgressHost* host) { gProgressHost = host; }
FoodProgressHost* GetFoodProgressHost()
{
    if (!gProgressHost)
        NoteUnsetHost("food progress host");
    return gProgressHost;
}

} // namespace Brio
