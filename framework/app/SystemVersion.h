#pragma once
// The system version questions the framework asks (wide window functions, the user's
// application-data folder, thumbnails). On this platform the services behave like
// those of the newest system family the game knows, so detection reports that one;
// the detector itself takes any reported version so each answer can be checked.

#include <cstdint>

namespace Brio {

struct SystemVersionInfo
{
    uint32_t platformId = 2; // 1: the old 9x family, 2: the NT family
    uint32_t major = 6;
    uint32_t minor = 1;
};

// Detection from the given report (false: the query failed and detection stays
// pending). The plain form asks the platform.
void DetectWindowsVersion();
void DetectWindowsVersionFrom(const SystemVersionInfo* report);
bool IsWindows9x(bool strict = false);
bool IsWindowsVistaOrLater(bool strict = false);
bool IsWindowsVersion5OrLater();
bool IsWindows7OrLater();
// Forgets what was detected; for tests.
void ResetWindowsVersionDetection();

} // namespace Brio
