#include "game/progress/ProgressHost.h"

#include <atomic>

namespace Brio {
namespace {
std::atomic<ProgressHost*> gHost{nullptr};
}

void SetProgressHost(ProgressHost* host) { gHost = host; }
ProgressHost* GetProgressHost() { return gHost; }

std::wstring GetProgressText(const std::wstring& id)
{
    ProgressHost* host = gHost;
    return host ? host->GetText(id) : id;
}

} // namespace Brio
