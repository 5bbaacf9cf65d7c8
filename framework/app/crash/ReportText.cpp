#include "framework/app/crash/ReportText.h"

#include "framework/app/crash/CrashSupport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>

namespace Brio {

namespace {

struct ExceptionEntry
{
    uint32_t code;
    const char* name;
};

const ExceptionEntry kExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

// Written once before any fault; read by the handler.
char g_systemInfo[1024];

constexpr int kAddressDigits = 2 * static_cast<int>(sizeof(uintptr_t));

} // namespace

ReportBuffer::ReportBuffer(char* data, size_t capacity) : m_data(data), m_capacity(capacity)
{
    if (m_capacity > 0)
        m_data[0] = '\0';
}

ReportBuffer& ReportBuffer::Append(const char* text, size_t length)
{
    if (m_capacity == 0)
        return *this;
    size_t room = m_capacity - 1 - m_length;
    if (length > room)
        length = room;
    std::memcpy(m_data + m_length, text, length);
    m_length += length;
    m_data[m_length] = '\0';
    return *this;
}

ReportBuffer& ReportBuffer::Append(const char* text) { return Append(text, std::strlen(text)); }

ReportBuffer& ReportBuffer::Hex(uint64_t value, int minDigits, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[17];
    int n = 0;
    do {
        text[16 - n++] = digits[value & 0xF];
        value >>= 4;
    } while (value && n < 16);
    while (n < minDigits && n < 16)
        text[16 - n++] = '0';
    return Append(text + 17 - n, static_cast<size_t>(n));
}

ReportBuffer& ReportBuffer::Decimal(int64_t value)
{
    char text[24];
    int n = 0;
    bool negative = value < 0;
    uint64_t v = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        text[23 - n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        text[23 - n++] = '-';
    return Append(text + 24 - n, static_cast<size_t>(n));
}

const char* ExceptionName(uint32_t code)
{
    for (const auto& entry : kExceptionNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

const char* GetFileName(const char* path)
{
    const char* last = nullptr;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            last = p;
    }
    return last ? last + 1 : path;
}

std::string GetFileName(const std::string& path) { return GetFileName(path.c_str()); }

void StackWalkImageHlp(const platform::FaultRecord& record, int skip, ReportBuffer& out)
{
    for (int i = 0; i < record.frameCount; ++i) {
        const platform::FaultFrame& f = record.frames[i];
        if (f.pc == 0 || f.frame == 0)
            break;
        if (skip > 0) {
            --skip;
            continue;
        }
        out.Hex(f.frame, kAddressDigits).Append(" ").Hex(f.pc, kAddressDigits).Append(" ");
        if (f.symbol[0]) {
            out.Append(f.symbol).Append("+").Hex(f.displacement, 1);
        } else {
            out.Hex(static_cast<uint64_t>(f.segment), 4).Append(":").Hex(f.offset, 8).Append(" ");
            out.Append(GetFileName(f.module));
        }
        out.Append("\r\n");
    }
    if (record.walkError < 0)
        out.Append("StackWalk failed (error ").Decimal(record.walkError).Append(")\r\n");
}

void StackWalkFramePointers(const platform::FaultRecord& record, ReportBuffer& out)
{
    for (int i = 0; i < record.frameCount; ++i) {
        const platform::FaultFrame& f = record.frames[i];
        out.Hex(f.pc, kAddressDigits).Append("  ").Hex(f.frame, kAddressDigits).Append("  ");
        out.Hex(static_cast<uint64_t>(f.segment), 4).Append(":").Hex(f.offset, 8).Append(" ");
        out.Append(GetFileName(f.module)).Append("\r\n");
    }
}

std::string CollectSystemInfo()
{
    std::string system = platform::SystemDescription();
    return "System Ver: " + (system.empty() ? std::string("unknown") : system) + "\r\n";
}

void SetReportSystemInfo(const std::string& text)
{
    size_t n = text.size() < sizeof(g_systemInfo) - 1 ? text.size() : sizeof(g_systemInfo) - 1;
    std::memcpy(g_systemInfo, text.data(), n);
    g_systemInfo[n] = '\0';
}

size_t WriteFaultReport(const platform::FaultRecord& record, char* text, size_t capacity, char* title,
    size_t titleCapacity)
{
    ReportBuffer out(text, capacity);
    const char* name = ExceptionName(record.exceptionCode);
    // A signal that was sent is no fault of the program's: the line names its sender.
    if (record.sent && record.exceptionCode == 0) {
        if (record.sentByOther) {
            out.Append("Exception: Signal sent by another process (process ").Decimal(record.senderPid);
            out.Append(", user ").Decimal(record.senderUid).Append(")");
        } else {
            out.Append("Exception: Signal sent by the program itself");
        }
    } else if (name) {
        out.Append("Exception: ").Append(name).Append(" (code 0x").Hex(record.exceptionCode, 1, false).Append(")");
    } else {
        out.Append("Unknown exception: (code 0x").Hex(record.exceptionCode, 1, false).Append(")");
    }
    out.Append(" at address ").Hex(record.address, kAddressDigits);
    out.Append(" in thread ").Hex(record.threadId, 1).Append("\r\n");
    out.Append("Signal: ").Append(record.signalName).Append(" (").Decimal(record.signal).Append("), code ");
    out.Decimal(record.signalCode);
    if (record.hasFaultAddress)
        out.Append(", fault address ").Hex(record.faultAddress, kAddressDigits);
    out.Append("\r\n");
    if (record.fromTerminate)
        out.Append("Unhandled C++ exception: ").Append(record.terminateText).Append("\r\n");

    char module[1024];
    int section = 0;
    uintptr_t offset = 0;
    if (!GetLogicalAddress(record.address, module, sizeof(module), &section, &offset)) {
        section = 0;
        offset = 0;
    }
    out.Append("Module: ").Append(GetFileName(module)).Append("\r\n");
    out.Append("Logical Address: ").Hex(static_cast<uint64_t>(section), 4).Append(":").Hex(offset, 8);
    out.Append("\r\n\r\n");

    ReportBuffer heading(title, titleCapacity);
    heading.Append("Exception at ").Hex(static_cast<uint64_t>(section), 4).Append(":").Hex(offset, 8);

    if (record.unwinderWalk)
        StackWalkImageHlp(record, 0, out);
    else
        StackWalkFramePointers(record, out);
    out.Append("\r\n");

    for (int i = 0; i < record.registerCount; ++i) {
        const platform::FaultRegister& r = record.registers[i];
        out.Append(r.name).Append(":").Hex(r.value, r.digits);
        out.Append(r.lineEnd ? "\r\n" : " ");
    }
    out.Append("\r\n");
    out.Append(g_systemInfo);
    return out.Length();
}

void UndecorateReportSymbols(std::string& text)
{
    auto isNameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
            c == '$';
    };
    size_t pos = 0;
    while ((pos = text.find("_Z", pos)) != std::string::npos) {
        if (pos > 0 && isNameChar(text[pos - 1])) {
            pos += 2;
            continue;
        }
        size_t end = pos;
        while (end < text.size() && isNameChar(text[end]))
            ++end;
        std::string mangled = text.substr(pos, end - pos);
        int status = -1;
        char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        if (status == 0 && readable) {
            text.replace(pos, end - pos, readable);
            pos += std::strlen(readable);
        } else {
            pos = end;
        }
        std::free(readable);
    }
}

} // namespace Brio
