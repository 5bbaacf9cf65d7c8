#include "framework/app/crash/CrashHandler.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/crash/CrashSupport.h"
#include "framework/app/crash/ReportText.h"
#include "framework/app/crash/ReportUpload.h"

#include "platform/crash/Fault.h"
#include "platform/paths/Paths.h"
#include "platform/system/DebugOutput.h"

#include <atomic>
#include <fstream>

namespace Brio {

const char* const kCrashReportProgramName = "brio-crash-report";
const char* const kCrashReportHostValue = "CrashReportHost";

namespace {

std::atomic<uint64_t> g_primaryThreadId{0};
// Set when the report folder is the application's, so it follows the names.
std::atomic<bool> g_folderFromApp{false};

// Runs on the handler's watcher thread after the fault part of the report is on disk:
// here the application may be asked for its texts, since this is no signal handler.
// Nothing here touches the clipboard: the player's clipboard is theirs.
void AfterFault(const platform::FaultEvent& event)
{
    BrioAppBase* app = gBrioAppBase;
    if (!app)
        return;
    std::string description = app->DescribeForCrashReport();
    if (!description.empty() && !event.reportPath.empty()) {
        std::ofstream report(event.reportPath, std::ios::binary | std::ios::app);
        report << "\r\n" << description;
    }
    CrashReportForm form;
    form.product = app->mProductName;
    form.version = app->mProductVersion;
    form.host = CrashReportHost(*app);
    app->GetCrashReportFields(form.fields);
    form.attachPath = app->GetCrashReportExtra();
    std::string error;
    if (!event.formPath.empty() && !WriteCrashReportForm(event.formPath, form, &error))
        platform::DebugOutput("The crash report form cannot be written: " + error + "\n");
    // Last, since the window system may be what broke.
    app->HideApp();
}

} // namespace

std::string CrashReportFolder(const BrioAppBase& app)
{
    std::string folder = platform::DataFolder();
    if (!app.mCompanyName.empty())
        folder += "/" + platform::SafeName(app.mCompanyName);
    folder += "/" + platform::SafeName(app.mProductName) + "/crashes";
    return folder;
}

std::string CrashReportHost(BrioAppBase& app)
{
    uint8_t data[300];
    uint32_t length = sizeof(data);
    uint32_t type = 0;
    if (!app.RegistryRead(kCrashReportHostValue, &type, data, &length) || type != REG_SZ)
        return std::string();
    std::string host(reinterpret_cast<const char*>(data), length);
    while (!host.empty() && host.back() == '\0')
        host.pop_back();
    if (host.empty())
        return host;
    if (!IsValidReportHost(host)) {
        platform::DebugOutput("The crash report server \"" + host + "\" is not a host name; no upload is offered\n");
        return std::string();
    }
    return host;
}

bool InstallCrashHandler(BrioAppBase* app) { return InstallCrashHandler(app, CrashHandlerOptions()); }

bool InstallCrashHandler(BrioAppBase* app, const CrashHandlerOptions& options)
{
    if (platform::FaultHandlersInstalled())
        return true;
    platform::FaultHandlerSetup setup;
    setup.reportFolder = options.reportFolder;
    if (setup.reportFolder.empty()) {
        if (!app) {
            platform::DebugOutput("The crash handler needs an application or a report folder\n");
            return false;
        }
        setup.reportFolder = CrashReportFolder(*app);
    }
    g_folderFromApp = options.reportFolder.empty();
    setup.reportProgram = options.reportProgram.empty()
        ? platform::ExecutableFolder() + "/" + kCrashReportProgramName
        : options.reportProgram;
    setup.writeReport = WriteFaultReport;
    setup.afterFault = AfterFault;
    setup.watcherTimeoutMs = options.watcherTimeoutMs;

    // Everything the handler will need is made now: nothing can be loaded or
    // allocated once the fault has happened.
    if (!LoadImageHelp())
        platform::DebugOutput("The stack-walk library is missing; crash reports follow frame pointers only\n");
    SetReportSystemInfo(CollectSystemInfo());
    g_primaryThreadId = platform::CurrentThreadId();

    std::string error;
    if (!platform::InstallFaultHandlers(setup, &error)) {
        platform::DebugOutput("The crash handler cannot be armed: " + error + "\n");
        return false;
    }
    return true;
}

void UninstallCrashHandler() { RestoreExceptionFilter(); }

bool UpdateCrashReportFolder(const BrioAppBase& app)
{
    if (!platform::FaultHandlersInstalled() || !g_folderFromApp)
        return true;
    std::string error;
    if (!platform::SetFaultReportFolder(CrashReportFolder(app), &error)) {
        // The folder armed before the configuration was read is nobody's: rather than
        // keep reports there, none are kept (and that folder goes again).
        platform::DebugOutput("Crash reports cannot be kept: " + error + "\n");
        UninstallCrashHandler();
        return false;
    }
    return true;
}

uint64_t CrashPrimaryThreadId() { return g_primaryThreadId.load(); }

} // namespace Brio
