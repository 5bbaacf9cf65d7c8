// The application's own part of a crash report. Compiled into the application base;
// the crash handler asks for it after a fault.
#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/crash/CrashHandler.h"

#include <atomic>

namespace Brio {

namespace {

std::atomic<uint64_t> g_primaryThreadId{0};

} // namespace

uint64_t CrashPrimaryThreadId() { return g_primaryThreadId.load(); }

void SetCrashPrimaryThreadId(uint64_t id) { g_primaryThreadId = id; }

std::string BrioAppBase::DescribeForCrashReport()
{
    uint32_t seconds = (MultimediaTime() - mTimeLoaded) / 1000;
    std::string text;
    text += "Product: " + mProductName + "\r\n";
    text += "Version: " + mProductVersion + "\r\n";
    text += StrFormat("Time Loaded: %02u:%02u:%02u\r\n", seconds / 3600, seconds / 60 % 60, seconds % 60);
    text += std::string("Fullscreen: ") + (mIsWindowed ? "No" : "Yes") + "\r\n";
    text += StrFormat("Primary ThreadId: %llX\r\n", static_cast<unsigned long long>(CrashPrimaryThreadId()));
    return text;
}

} // namespace Brio
