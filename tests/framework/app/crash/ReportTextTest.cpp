#include "framework/app/crash/CrashDialogs.h"
#include "framework/app/crash/CrashSupport.h"
#include "framework/app/crash/ReportText.h"

#include "platform/crash/Fault.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using platform::FaultFrame;
using platform::FaultRecord;

__attribute__((noinline)) int ReportTextProbeFunction(int x) { return x * 3 + 1; }

TEST(ReportText, FileNameIsTheTextAfterTheLastSeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\games/bakery\\bakery.exe", "bakery.exe"},
        {"/usr/lib/libfoo.so.1", "libfoo.so.1"},
        {"dir\\sub/", ""},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Brio::GetFileName(std::string(c.first)), c.second) << c.first;
}

TEST(ReportText, FaultCodesHaveTheirNames)
{
    EXPECT_STREQ(Brio::ExceptionName(0xC0000005), "Access Violation");
    EXPECT_STREQ(Brio::ExceptionName(0xC00000FD), "Stack Overflow");
    EXPECT_STREQ(Brio::ExceptionName(0x00000000), "Wait 0");
    EXPECT_STREQ(Brio::ExceptionName(0xC000013A), "Ctrl+C Exit");
    EXPECT_EQ(Brio::ExceptionName(0x12345678), nullptr);
}

TEST(ReportText, LogicalAddressNamesTheModuleAndSegment)
{
    char module[512];
    int section = -1;
    uintptr_t offset = 0;
    uintptr_t code = reinterpret_cast<uintptr_t>(&ReportTextProbeFunction);
    ASSERT_TRUE(Brio::GetLogicalAddress(code, module, sizeof(module), &section, &offset));
    EXPECT_STREQ(Brio::GetFileName(module), "brio_crash_tests");
    EXPECT_GE(section, 1);
    EXPECT_LT(offset, code);  // the address as linked, not as loaded

    // Heap memory is in no module.
    auto heap = std::make_unique<int[]>(64);
    EXPECT_FALSE(Brio::GetLogicalAddress(reinterpret_cast<uintptr_t>(heap.get()), module, sizeof(module), &section,
        &offset));
    EXPECT_STREQ(module, "");
    EXPECT_EQ(section, 0);
    EXPECT_EQ(offset, 0u);
}

TEST(ReportText, FramePointerWalkStopsAtTheFirstBadFrame)
{
    // Two pages: frames in the first, the second unmapped.
    long page = sysconf(_SC_PAGESIZE);
    void* memory = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* words = static_cast<uintptr_t*>(memory);
    uintptr_t base = reinterpret_cast<uintptr_t>(memory);
    uintptr_t unmapped = base + static_cast<uintptr_t>(page);
    munmap(reinterpret_cast<void*>(unmapped), static_cast<size_t>(page));

    struct Case
    {
        const char* name;
        uintptr_t lastSaved;
    };
    const Case cases[] = {
        {"zero", 0},
        {"misaligned", base + 8 * 16 + 3},
        {"not increasing", base},
        {"unreadable", unmapped + 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frame A at word 0 -> B at word 8 -> C at word 16 -> the bad one.
        words[0] = base + 8 * 8;
        words[1] = 0x1111;
        words[8] = base + 16 * 8;
        words[9] = 0x2222;
        words[16] = c.lastSaved;
        words[17] = 0x3333;
        FaultFrame frames[8];
        int n = platform::WalkFramePointers(0x1000, base, frames, 8);
        ASSERT_EQ(n, 3);
        EXPECT_EQ(frames[0].pc, 0x1000u);
        EXPECT_EQ(frames[1].pc, 0x1111u);
        EXPECT_EQ(frames[2].pc, 0x2222u);
        EXPECT_EQ(frames[2].frame, base + 16 * 8);
    }
    munmap(memory, static_cast<size_t>(page));
}

TEST(ReportText, FaultReportLinesAndTitle)
{
    Brio::SetReportSystemInfo("System Ver: Test 1.0\r\n");
    auto record = std::make_unique<FaultRecord>();
    record->exceptionCode = 0xC0000005;
    record->signal = 11;
    record->signalName = "SIGSEGV";
    record->signalCode = 1;
    record->hasFaultAddress = true;
    record->address = reinterpret_cast<uintptr_t>(&ReportTextProbeFunction);
    record->threadId = 0x2A;
    record->unwinderWalk = true;
    record->frameCount = 2;
    record->frames[0].pc = 0x401000;
    record->frames[0].frame = 0x7ff0;
    std::strcpy(record->frames[0].symbol, "_Z4Drawv");
    record->frames[0].displacement = 0x1F;
    record->frames[1].pc = 0x402000;
    record->frames[1].frame = 0x7ff8;
    record->frames[1].segment = 2;
    record->frames[1].offset = 0x1234;
    record->frames[1].module = "/opt/game/libgame.so";
    record->walkError = -3;
    record->registers[0] = {"RAX", 1, 16, false};
    record->registers[1] = {"Flags", 0x246, 8, true};
    record->registerCount = 2;

    char text[8192];
    char title[128];
    size_t length = Brio::WriteFaultReport(*record, text, sizeof(text), title, sizeof(title));
    std::string report(text, length);
    EXPECT_EQ(report.rfind("Exception: Access Violation (code 0xc0000005) at address ", 0), 0u) << report;
    EXPECT_NE(report.find(" in thread 2A\r\nSignal: SIGSEGV (11), code 1, fault address "), std::string::npos);
    EXPECT_NE(report.find("\r\nModule: brio_crash_tests\r\nLogical Address: 000"), std::string::npos) << report;
    EXPECT_NE(report.find("0000000000007FF0 0000000000401000 _Z4Drawv+1F\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("0000000000007FF8 0000000000402000 0002:00001234 libgame.so\r\n"), std::string::npos);
    EXPECT_NE(report.find("StackWalk failed (error -3)\r\n\r\nRAX:0000000000000001 Flags:00000246\r\n\r\n"
                          "System Ver: Test 1.0\r\n"),
        std::string::npos)
        << report;
    std::string heading = title;
    EXPECT_EQ(heading.rfind("Exception at 000", 0), 0u);
    EXPECT_EQ(heading.size(), std::strlen("Exception at 0001:00000000"));
    EXPECT_NE(report.find("Logical Address: " + heading.substr(13) + "\r\n"), std::string::npos);

    // A code not in the table, and a buffer far too small: cut, never overrun.
    record->exceptionCode = 0x12345678;
    char small[24];
    std::memset(small, 'Z', sizeof(small));
    length = Brio::WriteFaultReport(*record, small, 20, title, sizeof(title));
    EXPECT_EQ(length, 19u);
    EXPECT_EQ(std::string(small), "Unknown exception: ");
    EXPECT_EQ(small[21], 'Z');

    // A sent signal has no fault code: its line names who sent it.
    record->exceptionCode = 0;
    record->hasFaultAddress = false;
    record->signalCode = 0;
    record->sent = true;
    record->sentByOther = true;
    record->senderPid = 4321;
    record->senderUid = 1000;
    report.assign(text, Brio::WriteFaultReport(*record, text, sizeof(text), title, sizeof(title)));
    EXPECT_EQ(report.rfind("Exception: Signal sent by another process (process 4321, user 1000) at address ", 0), 0u)
        << report;
    EXPECT_NE(report.find(" in thread 2A\r\nSignal: SIGSEGV (11), code 0\r\n"), std::string::npos) << report;
    record->sentByOther = false;
    report.assign(text, Brio::WriteFaultReport(*record, text, sizeof(text), title, sizeof(title)));
    EXPECT_EQ(report.rfind("Exception: Signal sent by the program itself at address ", 0), 0u) << report;
}

TEST(ReportText, EncodedNamesBecomeReadable)
{
    std::string text = "0001 0002 _ZN4Brio9BakeryApp4DrawEv+1A\r\nx_ZN4Brio3FooEv _Zebra (_Z3fooi)\r\n";
    Brio::UndecorateReportSymbols(text);
    EXPECT_EQ(text, "0001 0002 Brio::BakeryApp::Draw()+1A\r\nx_ZN4Brio3FooEv _Zebra (foo(int))\r\n");
}

TEST(CrashDialogs, SendReportOnlyWithAServer)
{
    auto one = Brio::CrashWindowButtons(false, true);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].label, "Close Now");
    EXPECT_EQ(one[0].x, 8);
    EXPECT_EQ(one[0].width, 384);

    auto two = Brio::CrashWindowButtons(true, true);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].label, "Send Report");
    EXPECT_TRUE(two[0].enabled);
    EXPECT_EQ(two[0].width, 188);
    EXPECT_EQ(two[1].x, 204);
    EXPECT_FALSE(Brio::CrashWindowButtons(true, false)[0].enabled);
}

} // namespace
