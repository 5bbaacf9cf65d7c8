// The customer managers' registered hosts.
#include "game/customers/CustomerManagerHosts.h"

namespace Brio {

namespace {
CustomerSceneHost* gSceneHost = nullptr;
CustomerSublevelHost* gSublevelHost = nullptr;
CustomerOrderHost* gOrderHost = nullptr;
} // namespace

void SetCustomerSceneHost(CustomerSceneHost* host) { gSceneHost = host; }
CustomerSceneHost* GetCustomerSceneHost() { return gSceneHost; }
void SetCustomerSublevelHost(CustomerSublevelHost* host) { gSublevelHost = host; }
CustomerSublevelHost* GetCustomerSublevelHost() { return gSublevelHost; }
void SetCustomerOrderHost(CustomerOrderHost* host) { gOrderHost = host; }
CustomerOrderHost* GetCustomerOrderHost() { return gOrderHost; }

} // namespace Brio
