#pragma once
// The texts of a crash report: the exception line, module and logical address, the
// two stack walks, the registers and the system information. Lines end with "\r\n",
// as the report server receives them. The parts written right after a fault are
// built in fixed buffers without allocating, so they can run inside the fault handler.

#include "platform/crash/Fault.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Brio {

// Appends to a caller's fixed buffer, cutting what does not fit; never allocates.
class ReportBuffer
{
public:
    ReportBuffer(char* data, size_t capacity);
    ReportBuffer& Append(const char* text);
    ReportBuffer& Append(const char* text, size_t length);
    ReportBuffer& Hex(uint64_t value, int minDigits, bool upper = true);
    ReportBuffer& Decimal(int64_t value);
    size_t Length() const { return m_length; }
    const char* Text() const { return m_data; }

private:
    char* m_data;
    size_t m_capacity;
    size_t m_length = 0;
};

// The name under which a fault code is reported, or null for a code not in the table.
const char* ExceptionName(uint32_t code);

// The part of a path after its last "/" or "\" (the whole path when it has neither).
std::string GetFileName(const std::string& path);
const char* GetFileName(const char* path);

// The unwinder's walk: one line per frame, "frame pc symbol+displacement" when the
// frame's function is known, "frame pc segment:offset module" otherwise.
void StackWalkImageHlp(const platform::FaultRecord& record, int skip, ReportBuffer& out);
// The frame-pointer walk: "pc  frame  segment:offset module" per frame.
void StackWalkFramePointers(const platform::FaultRecord& record, ReportBuffer& out);

// "System Ver: ..." for the report; computed once, before any fault.
std::string CollectSystemInfo();

// Writes the report of a fault and its title ("Exception at 0002:00001234"). The
// system text is the one handed to SetReportSystemInfo. Safe inside the fault handler.
size_t WriteFaultReport(const platform::FaultRecord& record, char* text, size_t capacity, char* title,
    size_t titleCapacity);
void SetReportSystemInfo(const std::string& text);

// Replaces the linker's encoded C++ names in a report with readable ones. Done after
// the fault, by the report program, since reading them needs memory.
void UndecorateReportSymbols(std::string& text);

} // namespace Brio
