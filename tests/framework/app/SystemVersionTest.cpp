#include "framework/app/SystemVersion.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(SystemVersion, AnswersFollowTheReportedVersion)
{
    struct Case
    {
        SystemVersionInfo report;
        bool v5, vista, vistaStrict, nine;
    };
    const Case cases[] = {
        {{2, 5, 1}, true, false, false, false},  // XP
        {{2, 6, 0}, true, true, true, false},    // Vista
        {{2, 6, 1}, true, true, false, false},   // 7
        {{2, 6, 2}, true, true, false, false},   // later ones count as 7 or later
        {{2, 10, 0}, true, true, false, false},
        {{1, 4, 10}, false, false, false, true}, // the old family
    };
    for (const Case& c : cases) {
        ResetWindowsVersionDetection();
        DetectWindowsVersionFrom(&c.report);
        EXPECT_EQ(IsWindowsVersion5OrLater(), c.v5);
        EXPECT_EQ(IsWindowsVistaOrLater(false), c.vista);
        EXPECT_EQ(IsWindowsVistaOrLater(true), c.vistaStrict);
        EXPECT_EQ(IsWindows9x(false), c.nine);
    }
}

TEST(SystemVersion, DetectionHappensOnceAndAFailedQueryKeepsItPending)
{
    ResetWindowsVersionDetection();
    EXPECT_FALSE(IsWindowsVistaOrLater());
    DetectWindowsVersionFrom(nullptr);
    SystemVersionInfo xp{2, 5, 1}, seven{2, 6, 1};
    DetectWindowsVersionFrom(&xp);
    DetectWindowsVersionFrom(&seven);
    EXPECT_FALSE(IsWindowsVistaOrLater());
    ResetWindowsVersionDetection();
    DetectWindowsVersion();
    EXPECT_TRUE(IsWindows7OrLater());
    EXPECT_FALSE(IsWindows9x());
}

} // namespace
} // namespace Brio
