#pragma once
// The crash handler of the game. Once installed, a fatal fault on any thread (or an
// exception that nothing catches) leaves a plain-text report in the player's data
// folder, and a small report program of our own shows it (or, without a display, only
// logs where it is). The broken process opens no window itself. The report is sent to
// a report server only when one is configured and the player agrees.

#include <cstdint>
#include <string>

namespace Brio {

class BrioAppBase;

// The name of the report program, looked for beside the game's executable.
extern const char* const kCrashReportProgramName;
// The setting that names the report server (empty by default: no upload is offered).
extern const char* const kCrashReportHostValue;

struct CrashHandlerOptions
{
    std::string reportFolder;   // empty: CrashReportFolder of the application
    std::string reportProgram;  // empty: the report program beside the executable
    uint32_t watcherTimeoutMs = 5000;
};

// Arms the handler for the whole process; call it once, early, on the main thread.
// False with a debug line when it cannot be armed (the game runs on without it).
bool InstallCrashHandler(BrioAppBase* app);
bool InstallCrashHandler(BrioAppBase* app, const CrashHandlerOptions& options);
// Disarms it; done by itself at exit.
void UninstallCrashHandler();
// The handler is armed before the application has read its configuration, so its
// report folder is only a first guess: the application calls this once its company
// and product names are set, and reports go to its own folder from then on. Does
// nothing when the handler was given a folder of its own or is not armed.
bool UpdateCrashReportFolder(const BrioAppBase& app);

// <data folder>/<company>/<product>/crashes, private to the user.
std::string CrashReportFolder(const BrioAppBase& app);
// The report server from the application's settings; empty when unset or not a valid
// host name with an optional port.
std::string CrashReportHost(BrioAppBase& app);

// The system id of the thread that installed the handler (the application's main
// thread), as the report's exception line prints thread ids.
uint64_t CrashPrimaryThreadId();

} // namespace Brio
