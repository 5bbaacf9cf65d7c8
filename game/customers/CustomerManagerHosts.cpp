// The customer managers' registered hosts.
#include "game/customers/CustomerManagerHosts.h"

#include <algorithm>

namespace Brio {

namespace {
CustomerSceneHost* gSceneHost = nullptr;
CustomerSublevelHost* gSublevelHost = nullptr;
CustomerOrderHost* gOrderHost = nullptr;
} // namespace

bool WorkSpot::IsAllowed(const std::wstring& name) const
{
    return std::find(allowed.begin(), allowed.end(), name) != allowed.end();
}

void SetCustomerSceneHost(CustomerSceneHost* host) { gSceneHost = host; }
CustomerSceneHost* GetCustomerSceneHost() { return gSceneHost; }
void SetCustomerSublevelHost(CustomerSublevelHost* host) { gSublevelHost = host; }
CustomerSublevelHost* GetCustomerSublevelHost() { return gSublevelHost; }
void SetCustomerOrderHost(CustomerOrderHost* host) { gOrderHost = host; }
CustomerOrderHost* GetCustomerOrderHost() { return gOrderHost; }

} // namespace Brio
