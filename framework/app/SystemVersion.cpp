#include "framework/app/SystemVersion.h"

#include <atomic>

namespace Brio {

namespace {

std::atomic<bool> g_pending{true};
std::atomic<bool> g_is9x{false};
std::atomic<bool> g_v5{false};
std::atomic<bool> g_v6{false};
std::atomic<bool> g_v61{false};

} // namespace

void DetectWindowsVersion()
{
    static const SystemVersionInfo kThisPlatform{};
    DetectWindowsVersionFrom(&kThisPlatform);
}

void DetectWindowsVersionFrom(const SystemVersionInfo* report)
{
    if (!g_pending || !report)
        return;
    if (report->platformId == 1)
        g_is9x = true;
    if (report->major > 4)
        g_v5 = true;
    if (report->major > 5)
        g_v6 = true;
    // 6.1 and everything after it; a major version above 6 counts too.
    if (report->major > 6 || (report->major > 5 && report->minor != 0))
        g_v61 = true;
    g_pending = false;
}

bool IsWindows9x(bool strict) { return strict ? (g_is9x && !g_v5) : g_is9x.load(); }

bool IsWindowsVistaOrLater(bool strict) { return strict ? (g_v6 && !g_v61) : g_v6.load(); }

bool IsWindowsVersion5OrLater() { return g_v5; }

bool IsWindows7OrLater() { return g_v61; }

void ResetWindowsVersionDetection()
{
    g_pending = true;
    g_is9x = g_v5 = g_v6 = g_v61 = false;
}

} // namespace Brio
