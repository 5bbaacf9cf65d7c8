#pragma once
// Fatal faults: the signals of a broken program (and std::terminate) are caught on an
// alternate stack, the state of the faulting thread (registers and the program
// counters of its stack) is captured into a fixed record without allocating, and a
// report is written with async-signal-safe calls into a file opened at installation.
// Work that needs a sound process happens elsewhere: a watcher thread that the handler
// wakes looks up the frames' function names and asks the application for its texts,
// and a separate report program that the handler starts and waits for shows it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

constexpr int kMaxFaultFrames = 64;
constexpr int kMaxFaultRegisters = 32;

struct FaultFrame
{
    uintptr_t pc = 0;
    uintptr_t frame = 0;      // stack or frame pointer of the frame
    const char* module = "";  // path of the module that holds pc ("" when none)
    int segment = 0;          // 1-based loadable segment of the module, 0 when none
    uintptr_t offset = 0;     // pc as the module was linked (what the binary tools take)
    char symbol[256] = {};    // raw (mangled) symbol name, empty when unknown or not looked up
    uintptr_t displacement = 0;
};

struct FaultRegister
{
    const char* name;
    uint64_t value;
    uint8_t digits;  // hexadecimal digits to print
    bool lineEnd;    // the register ends a line of the dump
};

struct FaultRecord
{
    int signal = 0;
    int signalCode = 0;
    const char* signalName = "";
    uint32_t exceptionCode = 0;  // the code of the fault as the report names it
    uintptr_t address = 0;       // instruction that faulted
    uintptr_t faultAddress = 0;  // data address the processor reported
    bool hasFaultAddress = false;  // false for a signal that was sent rather than raised by a fault
    bool sent = false;             // sent with kill, sigqueue or tgkill (the program's own abort too)
    bool sentByOther = false;      // sent by another process
    int64_t senderPid = 0;         // the sender of a sent signal
    uint32_t senderUid = 0;
    uint64_t threadId = 0;
    bool fromTerminate = false;
    char terminateText[512] = {};  // "type: what" of the exception that ended the program

    // The unwinder's walk; when it gave nothing, the frame-pointer walk.
    FaultFrame frames[kMaxFaultFrames];
    int frameCount = 0;
    bool unwinderWalk = false;
    int walkError = 0;  // negative unwinder error that ended the walk, 0 at a normal end

    FaultRegister registers[kMaxFaultRegisters];
    int registerCount = 0;
};

// Builds the report text from the record into the buffer and the report title into its
// own buffer; returns the text's length. Runs inside the signal handler: it must not
// allocate, lock or call anything that is not async-signal-safe.
using FaultTextWriter = size_t (*)(const FaultRecord& record, char* text, size_t capacity, char* title,
    size_t titleCapacity);

struct FaultEvent
{
    const FaultRecord* record;
    std::string reportPath;  // holds the handler's text already; the watcher may append
    std::string formPath;    // for the watcher's own data, read by the report program
};

struct FaultHandlerSetup
{
    std::string reportFolder;   // created private to the user when missing
    std::string reportProgram;  // absolute path; when empty or missing the crash is only logged
    FaultTextWriter writeReport = nullptr;
    // Runs on the watcher thread after the report is on disk; the handler waits for it
    // at most watcherTimeoutMs, since a broken process may never let it finish.
    std::function<void(const FaultEvent&)> afterFault;
    uint32_t watcherTimeoutMs = 5000;
};

// Installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT and SIGTRAP and
// the terminate handler, keeping the previous ones; false with the reason otherwise.
bool InstallFaultHandlers(const FaultHandlerSetup& setup, std::string* error = nullptr);
// Puts the previous handlers back, closes the report file and stops the watcher.
void RestoreFaultHandlers();
bool FaultHandlersInstalled();
// Moves where the next report is stored, once the program knows its own folder: the
// folder is created private to the user and a report file is opened in it ahead of
// any fault. Folders made for the previous place are removed again when empty. False
// with the reason when the handlers are not installed or the folder cannot be used;
// the previous folder then stays in use.
bool SetFaultReportFolder(const std::string& folder, std::string* error = nullptr);
// The folder the next report goes to; empty when the handlers are not installed.
std::string FaultReportFolder();
// Gives the calling thread an alternate signal stack of its own, so that a stack
// overflow on it can still be reported. Installation does this for its own thread.
bool PrepareFaultStackForThisThread();

// The module that holds an address: its path, the 1-based loadable segment and the
// address as linked. False when no module holds it (heap, stack, unmapped).
bool LookupModule(uintptr_t address, const char** modulePath, int* segment, uintptr_t* offset);

// Reads memory that may not be mapped without faulting.
bool ReadMemory(uintptr_t address, void* out, size_t size);

// The walk that needs no unwind data: follows saved frame pointers from (pc, fp). Stops
// at a frame pointer that is zero, misaligned, not above the previous one or unreadable.
using MemoryReader = bool (*)(uintptr_t address, void* out, size_t size);
int WalkFramePointers(uintptr_t pc, uintptr_t fp, FaultFrame* frames, int maxFrames,
    MemoryReader read = ReadMemory);

// The unwinder library, opened at run time and kept private to the crash handler (its
// exception entry points must not replace the C++ runtime's). False when it is missing.
bool LoadStackWalker();
bool StackWalkerLoaded();
void UnloadStackWalker();

// The name of the function that holds an address and the address's distance from its
// start, from the module's symbol table through the unwinder. False without the
// unwinder or a name. Reads files and allocates: never inside the fault handler.
bool LookupFunctionName(uintptr_t address, char* name, size_t size, uintptr_t* displacement);
// Gives every frame of a record that has no name the name of its function (a return
// address is looked up inside the call before it). Not inside the fault handler.
void ResolveFrameNames(FaultRecord& record);

// The system's id of the calling thread, as the report prints it.
uint64_t CurrentThreadId();

// "Linux 6.1.0-18-amd64 #1 SMP ... x86_64", or empty when the system will not say.
std::string SystemDescription();

} // namespace platform
