// The fault handler. Inside the signal handler only async-signal-safe calls are made
// and nothing is allocated: the record, the text and the paths live in static storage
// prepared at installation, the report file is opened in advance, and the report
// program is started with a raw fork and execve. The stack is walked for its program
// counters only; the watcher thread looks their function names up while the handler
// waits, and a watcher that does not answer in time leaves frames without names.
#include "platform/crash/FaultInternal.h"
#include "platform/paths/Paths.h"
#include "platform/thread/Thread.h"

#include <cxxabi.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kAltStackSize = 256 * 1024;
constexpr size_t kPathSize = 4096;

struct sigaction g_previous[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;
std::atomic<bool> g_installed{false};

// Where the report goes: the folder and the file opened in it in advance. The
// application may name its folder after installation, so there are two slots: the
// new one is prepared while the handler may still read the other, then published.
struct ReportSlot
{
    char folder[kPathSize];
    char pendingPath[kPathSize];  // the named file when the folder cannot hold unnamed ones
    bool pendingIsNamed = false;
    int fd = -1;
};
ReportSlot g_slots[2];
std::atomic<int> g_slot{0};
// Folders made for a slot, deepest last; removed again when they are left empty.
// Never read by the handler.
std::vector<std::string> g_madeFolders[2];
std::mutex g_slotLock;

// Everything else the handler reads, copied out of the setup at installation.
char g_program[kPathSize];
char g_reportPath[kPathSize];
char g_formPath[kPathSize];
FaultTextWriter g_writer = nullptr;
uint32_t g_watcherTimeoutMs = 5000;

FaultRecord g_record;
// The watcher's copy of the record's frames, named; read back only once it answers.
FaultRecord g_named;
char g_text[128 * 1024];
char g_title[256];

// The watcher thread sleeps on one pipe and answers on the other, a byte per task.
int g_wakePipe[2] = {-1, -1};
int g_donePipe[2] = {-1, -1};
constexpr char kWatcherQuit = 0;
constexpr char kWatcherNameFrames = 1;
constexpr char kWatcherAfterFault = 2;
// The handlers are taken back when the program's statics go, even when nobody asks:
// a watcher thread still joinable at exit would itself end the program.
struct Watcher
{
    std::thread thread;
    std::function<void(const FaultEvent&)> afterFault;
    ~Watcher() { RestoreFaultHandlers(); }
} g_watcher;

std::atomic<uint64_t> g_faultingThread{0};
// A fault on the watcher itself (or a signal sent to the process that lands there)
// cannot wait for the watcher.
std::atomic<uint64_t> g_watcherThread{0};

// --- small text helpers that allocate nothing --------------------------------------

size_t Length(const char* s) { return std::strlen(s); }

void Append(char* out, size_t capacity, const char* text)
{
    size_t used = Length(out);
    size_t n = Length(text);
    if (used + 1 >= capacity)
        return;
    if (n > capacity - 1 - used)
        n = capacity - 1 - used;
    std::memcpy(out + used, text, n);
    out[used + n] = '\0';
}

void AppendNumber(char* out, size_t capacity, uint64_t value, int width)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 20);
    while (n < width && n < 20)
        digits[n++] = '0';
    char text[24];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    Append(out, capacity, text);
}

void WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

uint32_t NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

// "crash-YYYYMMDD-HHMMSS-<pid>" in UTC, by the civil-from-days algorithm: the C
// library's time conversions are not safe in a signal handler.
void ReportBaseName(char* out, size_t capacity)
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    int64_t secs = ts.tv_sec;
    int64_t days = secs / 86400;
    int64_t rest = secs % 86400;
    int64_t z = days + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
    out[0] = '\0';
    Append(out, capacity, "crash-");
    AppendNumber(out, capacity, static_cast<uint64_t>(y), 4);
    AppendNumber(out, capacity, static_cast<uint64_t>(m), 2);
    AppendNumber(out, capacity, static_cast<uint64_t>(d), 2);
    Append(out, capacity, "-");
    AppendNumber(out, capacity, static_cast<uint64_t>(rest / 3600), 2);
    AppendNumber(out, capacity, static_cast<uint64_t>(rest / 60 % 60), 2);
    AppendNumber(out, capacity, static_cast<uint64_t>(rest % 60), 2);
    Append(out, capacity, "-");
    AppendNumber(out, capacity, static_cast<uint64_t>(getpid()), 1);
}

// --- what the fault was -------------------------------------------------------------

struct SignalMeaning
{
    const char* name;
    uint32_t code;
};

// Faults are given the codes under which the report names them. A signal that was
// sent (kill, sigqueue, tgkill) rather than raised by the processor is no fault and
// has no code.
SignalMeaning Classify(int sig, int code, bool sent, uintptr_t faultAddress, uintptr_t sp)
{
    if (sent) {
        switch (sig) {
        case SIGSEGV: return {"SIGSEGV", 0};
        case SIGBUS: return {"SIGBUS", 0};
        case SIGILL: return {"SIGILL", 0};
        case SIGFPE: return {"SIGFPE", 0};
        case SIGTRAP: return {"SIGTRAP", 0};
        case SIGABRT: return {"SIGABRT", 0};
        default: return {"SIGNAL", 0};
        }
    }
    switch (sig) {
    case SIGSEGV:
        // A fault just below the stack pointer is the stack running out.
        if (faultAddress != 0 && faultAddress < sp + 4096 && faultAddress + 65536 > sp)
            return {"SIGSEGV", 0xC00000FD};
        return {"SIGSEGV", 0xC0000005};
    case SIGBUS:
        return {"SIGBUS", code == BUS_ADRALN ? 0x80000002u : 0xC0000006u};
    case SIGILL:
        return {"SIGILL", (code == ILL_PRVOPC || code == ILL_PRVREG) ? 0xC0000096u : 0xC000001Du};
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return {"SIGFPE", 0xC0000094};
        case FPE_INTOVF: return {"SIGFPE", 0xC0000095};
        case FPE_FLTDIV: return {"SIGFPE", 0xC000008E};
        case FPE_FLTOVF: return {"SIGFPE", 0xC0000091};
        case FPE_FLTUND: return {"SIGFPE", 0xC0000093};
        case FPE_FLTRES: return {"SIGFPE", 0xC000008F};
        case FPE_FLTSUB: return {"SIGFPE", 0xC000008C};
        default: return {"SIGFPE", 0xC0000090};
        }
    case SIGTRAP:
        return {"SIGTRAP", code == TRAP_TRACE ? 0x80000004u : 0x80000003u};
    case SIGABRT:
        // The program ended itself; no fault code names that.
        return {"SIGABRT", 0x40000015};
    default:
        return {"SIGNAL", 0};
    }
}

void AddRegister(FaultRecord& r, const char* name, uint64_t value, uint8_t digits, bool lineEnd)
{
    if (r.registerCount < kMaxFaultRegisters)
        r.registers[r.registerCount++] = FaultRegister{name, value, digits, lineEnd};
}

void Capture(int sig, siginfo_t* info, void* context)
{
    FaultRecord& r = g_record;
    auto* uc = static_cast<ucontext_t*>(context);
    uintptr_t pc = 0, sp = 0, fp = 0;
#if defined(__x86_64__)
    const greg_t* g = uc->uc_mcontext.gregs;
    pc = static_cast<uintptr_t>(g[REG_RIP]);
    sp = static_cast<uintptr_t>(g[REG_RSP]);
    fp = static_cast<uintptr_t>(g[REG_RBP]);
    AddRegister(r, "RAX", g[REG_RAX], 16, false);
    AddRegister(r, "RBX", g[REG_RBX], 16, false);
    AddRegister(r, "RCX", g[REG_RCX], 16, false);
    AddRegister(r, "RDX", g[REG_RDX], 16, true);
    AddRegister(r, "RSI", g[REG_RSI], 16, false);
    AddRegister(r, "RDI", g[REG_RDI], 16, false);
    AddRegister(r, "R8", g[REG_R8], 16, false);
    AddRegister(r, "R9", g[REG_R9], 16, true);
    AddRegister(r, "R10", g[REG_R10], 16, false);
    AddRegister(r, "R11", g[REG_R11], 16, false);
    AddRegister(r, "R12", g[REG_R12], 16, false);
    AddRegister(r, "R13", g[REG_R13], 16, true);
    AddRegister(r, "R14", g[REG_R14], 16, false);
    AddRegister(r, "R15", g[REG_R15], 16, true);
    AddRegister(r, "RIP", g[REG_RIP], 16, false);
    AddRegister(r, "RSP", g[REG_RSP], 16, false);
    AddRegister(r, "RBP", g[REG_RBP], 16, true);
    uint64_t segments = static_cast<uint64_t>(g[REG_CSGSFS]);
    AddRegister(r, "CS", segments & 0xFFFF, 4, false);
    AddRegister(r, "GS", (segments >> 16) & 0xFFFF, 4, false);
    AddRegister(r, "FS", (segments >> 32) & 0xFFFF, 4, true);
    AddRegister(r, "Flags", g[REG_EFL], 8, true);
#elif defined(__aarch64__)
    static const char* const kNames[31] = {"X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9", "X10",
        "X11", "X12", "X13", "X14", "X15", "X16", "X17", "X18", "X19", "X20", "X21", "X22", "X23", "X24", "X25",
        "X26", "X27", "X28", "FP", "LR"};
    pc = uc->uc_mcontext.pc;
    sp = uc->uc_mcontext.sp;
    fp = uc->uc_mcontext.regs[29];
    for (int i = 0; i < 29; ++i)
        AddRegister(r, kNames[i], uc->uc_mcontext.regs[i], 16, i % 4 == 3 || i == 28);
    AddRegister(r, "PC", pc, 16, false);
    AddRegister(r, "SP", sp, 16, false);
    AddRegister(r, kNames[29], uc->uc_mcontext.regs[29], 16, false);
    AddRegister(r, kNames[30], uc->uc_mcontext.regs[30], 16, true);
    AddRegister(r, "Flags", uc->uc_mcontext.pstate, 8, true);
#else
#error "the fault handler needs the register layout of this processor"
#endif
    r.signal = sig;
    r.signalCode = info ? info->si_code : 0;
    // Codes at or below zero (SI_USER, SI_QUEUE, SI_TKILL, ...) mark a sent signal.
    r.sent = !info || info->si_code <= 0;
    r.senderPid = info && r.sent ? static_cast<int64_t>(info->si_pid) : 0;
    r.senderUid = info && r.sent ? static_cast<uint32_t>(info->si_uid) : 0;
    r.sentByOther = r.sent && info && info->si_pid != getpid();
    r.hasFaultAddress = !r.sent && sig != SIGABRT && sig != SIGTRAP;
    r.faultAddress = r.hasFaultAddress ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    r.address = pc;
    r.threadId = CurrentThreadId();
    // abort() sends SIGABRT to its own thread: that is the program's own end.
    bool ownAbort = sig == SIGABRT && !r.sentByOther;
    SignalMeaning meaning = Classify(sig, r.signalCode, r.sent && !ownAbort, r.faultAddress, sp);
    r.signalName = meaning.name;
    r.exceptionCode = meaning.code;

    r.frameCount = UnwindSignalContext(context, r.frames, kMaxFaultFrames, &r.walkError);
    r.unwinderWalk = r.frameCount > 0;
    if (r.frameCount == 0)
        r.frameCount = WalkFramePointers(pc, fp, r.frames, kMaxFaultFrames);
}

// --- after the text is written --------------------------------------------------------

void PlaceReportFile(const ReportSlot& slot)
{
    char base[128];
    ReportBaseName(base, sizeof(base));
    g_reportPath[0] = g_formPath[0] = '\0';
    Append(g_reportPath, sizeof(g_reportPath), slot.folder);
    Append(g_reportPath, sizeof(g_reportPath), "/");
    Append(g_reportPath, sizeof(g_reportPath), base);
    Append(g_formPath, sizeof(g_formPath), g_reportPath);
    Append(g_reportPath, sizeof(g_reportPath), ".txt");
    Append(g_formPath, sizeof(g_formPath), ".form");
    if (slot.pendingIsNamed) {
        if (rename(slot.pendingPath, g_reportPath) != 0)
            std::memcpy(g_reportPath, slot.pendingPath, sizeof(g_reportPath));
        return;
    }
    char fdPath[64] = "/proc/self/fd/";
    AppendNumber(fdPath, sizeof(fdPath), static_cast<uint64_t>(slot.fd), 1);
    if (linkat(AT_FDCWD, fdPath, AT_FDCWD, g_reportPath, AT_SYMLINK_FOLLOW) != 0)
        g_reportPath[0] = '\0';
}

// Hands the watcher a task and waits, at most the watcher's time, for its answer to
// that task (an answer to an earlier task it was too late for is passed over).
bool RunWatcher(char task)
{
    if (g_wakePipe[1] < 0)
        return false;
    if (write(g_wakePipe[1], &task, 1) != 1)
        return false;
    uint32_t start = NowMs();
    for (;;) {
        uint32_t elapsed = NowMs() - start;
        if (elapsed >= g_watcherTimeoutMs)
            return false;
        pollfd p{g_donePipe[0], POLLIN, 0};
        int n = poll(&p, 1, static_cast<int>(g_watcherTimeoutMs - elapsed));
        if (n < 0 && errno != EINTR)
            return false;
        if (n <= 0)
            continue;
        char answer = 0;
        ssize_t got = read(g_donePipe[0], &answer, 1);
        if (got == 1 && answer == task)
            return true;
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            return false;
    }
}

void TakeFrameNames()
{
    for (int i = 0; i < g_record.frameCount && i < kMaxFaultFrames; ++i) {
        std::memcpy(g_record.frames[i].symbol, g_named.frames[i].symbol, sizeof(g_record.frames[i].symbol));
        g_record.frames[i].displacement = g_named.frames[i].displacement;
    }
}

void StartReportProgram()
{
    if (!g_program[0] || !g_reportPath[0] || access(g_program, X_OK) != 0)
        return;
    static char argReport[] = "--report";
    static char argTitle[] = "--title";
    static char argForm[] = "--form";
    char* argv[] = {g_program, argReport, g_reportPath, argTitle, g_title, argForm, g_formPath, nullptr};
    // A raw fork: the C library's fork runs handlers that take locks a broken
    // process may hold. The child only clears its signal mask and runs the program.
    long pid = syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
    if (pid == 0) {
        uint64_t none = 0;
        syscall(SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, sizeof(none));
        syscall(SYS_execve, g_program, argv, environ);
        syscall(SYS_exit_group, 127);
    }
    if (pid < 0)
        return;
    int status = 0;
    while (waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
    }
}

void LogToStandardError()
{
    static const char kLead[] = "Crash report: ";
    WriteAll(2, kLead, sizeof(kLead) - 1);
    const char* where = g_reportPath[0] ? g_reportPath : "(could not be stored)";
    WriteAll(2, where, Length(where));
    WriteAll(2, "\n", 1);
}

void HandBack(int sig, siginfo_t* info)
{
    // The previous handlers (or the system's default) get the fault: a fault
    // returns to the instruction and happens again, a sent signal is sent again.
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    if (sig == SIGTRAP || !info || info->si_code <= 0)
        raise(sig);
}

void OnFault(int sig, siginfo_t* info, void* context)
{
    int savedErrno = errno;
    uint64_t self = CurrentThreadId();
    uint64_t expected = 0;
    if (!g_faultingThread.compare_exchange_strong(expected, self)) {
        if (expected == self) {
            // A fault while reporting: give up on the report.
            HandBack(sig, info);
            return;
        }
        // Another thread is reporting; this one waits for the end of the process.
        for (;;)
            pause();
    }

    // Read after this thread has claimed the fault: a folder change that publishes a
    // new slot then sees the claim and leaves the old slot's file open.
    const ReportSlot& slot = g_slots[g_slot.load()];
    Capture(sig, info, context);
    const bool watcher = g_watcherThread.load() != self;
    if (watcher && g_record.unwinderWalk && RunWatcher(kWatcherNameFrames))
        TakeFrameNames();
    size_t length = g_writer ? g_writer(g_record, g_text, sizeof(g_text), g_title, sizeof(g_title)) : 0;
    if (slot.fd >= 0) {
        WriteAll(slot.fd, g_text, length);
        fsync(slot.fd);
        PlaceReportFile(slot);
    }
    LogToStandardError();
    if (watcher && g_watcher.afterFault)
        RunWatcher(kWatcherAfterFault);
    StartReportProgram();
    errno = savedErrno;
    HandBack(sig, info);
}

void OnTerminate()
{
    // Not a signal handler yet: what the exception was is noted here, and the abort
    // that follows is reported as any other fault.
    FaultRecord& r = g_record;
    r.fromTerminate = true;
    char* text = r.terminateText;
    size_t capacity = sizeof(r.terminateText);
    text[0] = '\0';
    if (std::type_info* type = abi::__cxa_current_exception_type()) {
        int status = -1;
        char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        Append(text, capacity, status == 0 && readable ? readable : type->name());
        std::free(readable);
        try {
            throw;
        } catch (const std::exception& e) {
            Append(text, capacity, ": ");
            Append(text, capacity, e.what());
        } catch (...) {
        }
    } else {
        Append(text, capacity, "std::terminate without an exception");
    }
    if (g_previousTerminate && g_previousTerminate != OnTerminate)
        g_previousTerminate();
    std::abort();
}

void Answer(char task) { WriteAll(g_donePipe[1], &task, 1); }

void WatcherMain()
{
    g_watcherThread = CurrentThreadId();
    for (;;) {
        char task = kWatcherQuit;
        ssize_t n = read(g_wakePipe[0], &task, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || task == kWatcherQuit)
            return;  // closed or asked to end
        if (task == kWatcherNameFrames) {
            // The faulting thread waits in its handler: its stack and the record stay put.
            g_named = g_record;
            ResolveFrameNames(g_named);
            Answer(task);
            continue;
        }
        if (g_watcher.afterFault) {
            FaultEvent event{&g_record, g_reportPath, g_formPath};
            try {
                g_watcher.afterFault(event);
            } catch (...) {
            }
        }
        Answer(task);
        return;
    }
}

bool CopyPath(char* out, const std::string& text)
{
    if (text.size() >= kPathSize)
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool OpenReportFile(ReportSlot& slot, std::string* error)
{
    slot.pendingIsNamed = false;
    // An unnamed file gets its name only when there is a crash, so a run that ends
    // well leaves nothing behind.
    slot.fd = open(slot.folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (slot.fd >= 0)
        return true;
    slot.pendingPath[0] = '\0';
    Append(slot.pendingPath, sizeof(slot.pendingPath), slot.folder);
    Append(slot.pendingPath, sizeof(slot.pendingPath), "/crash-pending-");
    AppendNumber(slot.pendingPath, sizeof(slot.pendingPath), static_cast<uint64_t>(getpid()), 1);
    Append(slot.pendingPath, sizeof(slot.pendingPath), ".txt");
    slot.fd = open(slot.pendingPath, O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (slot.fd < 0) {
        if (error)
            *error = std::string("cannot open a crash report file in \"") + slot.folder + "\": " + std::strerror(errno);
        return false;
    }
    slot.pendingIsNamed = true;
    return true;
}

void CloseReportFile(ReportSlot& slot)
{
    if (slot.fd >= 0)
        close(slot.fd);
    slot.fd = -1;
    if (slot.pendingIsNamed)
        unlink(slot.pendingPath);
    slot.pendingIsNamed = false;
}

// Makes the folder private to the user, noting which of its parts did not exist.
bool MakeReportFolder(const std::string& folder, std::vector<std::string>* made, std::string* error)
{
    made->clear();
    for (size_t pos = folder.find('/', 1);; pos = folder.find('/', pos + 1)) {
        std::string part = folder.substr(0, pos);
        struct stat st;
        if (!part.empty() && lstat(part.c_str(), &st) != 0 && errno == ENOENT)
            made->push_back(part);
        if (pos == std::string::npos)
            break;
    }
    return platform::CreateFolder(folder, error);
}

// Takes away the folders made for a slot when nothing was put in them.
void RemoveMadeFolders(std::vector<std::string>& made)
{
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (rmdir(it->c_str()) != 0)
            break;
    }
    made.clear();
}

bool PrepareSlot(ReportSlot& slot, std::vector<std::string>& made, const std::string& folder, std::string* error)
{
    if (folder.empty() || folder[0] != '/' || !CopyPath(slot.folder, folder)) {
        if (error)
            *error = "the crash report folder must be an absolute path of reasonable length";
        return false;
    }
    if (!MakeReportFolder(folder, &made, error))
        return false;
    if (!OpenReportFile(slot, error)) {
        RemoveMadeFolders(made);
        return false;
    }
    return true;
}

void StopWatcher()
{
    if (g_watcher.thread.joinable()) {
        char quit = 0;
        WriteAll(g_wakePipe[1], &quit, 1);
        g_watcher.thread.join();
        g_watcherThread = 0;
    }
}

void ClosePipes()
{
    for (int* p : {g_wakePipe, g_donePipe}) {
        for (int i = 0; i < 2; ++i) {
            if (p[i] >= 0)
                close(p[i]);
            p[i] = -1;
        }
    }
}

} // namespace

struct ThreadAltStack
{
    void* memory = nullptr;
    ~ThreadAltStack()
    {
        if (!memory)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(memory, kAltStackSize);
    }
};

bool PrepareFaultStackForThisThread()
{
    thread_local ThreadAltStack stack;
    if (stack.memory)
        return true;
    void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    stack_t ss{};
    ss.ss_sp = memory;
    ss.ss_size = kAltStackSize;
    if (sigaltstack(&ss, nullptr) != 0) {
        munmap(memory, kAltStackSize);
        return false;
    }
    stack.memory = memory;
    return true;
}

bool InstallFaultHandlers(const FaultHandlerSetup& setup, std::string* error)
{
    if (g_installed) {
        if (error)
            *error = "the fault handlers are installed already";
        return false;
    }
    if (!CopyPath(g_program, setup.reportProgram)) {
        if (error)
            *error = "the crash report program's path is too long";
        return false;
    }
    std::lock_guard<std::mutex> guard(g_slotLock);
    int current = g_slot.load();
    if (!PrepareSlot(g_slots[current], g_madeFolders[current], setup.reportFolder, error))
        return false;
    RememberProgramPath();
    g_writer = setup.writeReport;
    g_watcherTimeoutMs = setup.watcherTimeoutMs;
    g_watcher.afterFault = setup.afterFault;
    g_record = FaultRecord();
    g_faultingThread = 0;
    PrepareFaultStackForThisThread();
    // Threads started later get their own fault stack, so a stack overflow on the
    // loading thread is reported too.
    Thread::SetStartHook([] { PrepareFaultStackForThisThread(); });

    // Without the watcher the report still comes, with its frames unnamed.
    if (pipe2(g_wakePipe, O_CLOEXEC) != 0 || pipe2(g_donePipe, O_CLOEXEC) != 0) {
        ClosePipes();
    } else {
        try {
            g_watcher.thread = std::thread(WatcherMain);
        } catch (...) {
            ClosePipes();
        }
    }

    struct sigaction action{};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        sigaddset(&action.sa_mask, sig);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
    g_previousTerminate = std::set_terminate(OnTerminate);
    g_installed = true;
    return true;
}

void RestoreFaultHandlers()
{
    if (!g_installed.exchange(false))
        return;
    Thread::SetStartHook(nullptr);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    std::set_terminate(g_previousTerminate);
    StopWatcher();
    ClosePipes();
    g_watcher.afterFault = nullptr;
    std::lock_guard<std::mutex> guard(g_slotLock);
    int current = g_slot.load();
    CloseReportFile(g_slots[current]);
    RemoveMadeFolders(g_madeFolders[current]);
}

bool FaultHandlersInstalled() { return g_installed; }

bool SetFaultReportFolder(const std::string& folder, std::string* error)
{
    std::lock_guard<std::mutex> guard(g_slotLock);
    if (!g_installed) {
        if (error)
            *error = "the fault handlers are not installed";
        return false;
    }
    if (g_faultingThread.load() != 0) {
        if (error)
            *error = "a fault is being reported";
        return false;
    }
    int current = g_slot.load();
    if (folder == g_slots[current].folder)
        return true;
    int next = 1 - current;
    if (!PrepareSlot(g_slots[next], g_madeFolders[next], folder, error))
        return false;
    g_slot.store(next);
    // A handler that began before the switch may be writing the old file: it is left
    // open then, as the process is about to end anyway.
    if (g_faultingThread.load() != 0)
        return true;
    CloseReportFile(g_slots[current]);
    RemoveMadeFolders(g_madeFolders[current]);
    return true;
}

std::string FaultReportFolder()
{
    std::lock_guard<std::mutex> guard(g_slotLock);
    return g_installed ? std::string(g_slots[g_slot.load()].folder) : std::string();
}

std::string SystemDescription()
{
    utsname name{};
    if (uname(&name) != 0)
        return std::string();
    return std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine;
}

} // namespace platform
