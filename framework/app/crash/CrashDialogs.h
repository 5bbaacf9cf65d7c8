#pragma once
// The report program's windows: the crash window with the report, "Error Details"
// where the player may say what happened, and the progress window of the upload.
// They are plain control windows, never the game's widgets.

#include "framework/app/crash/ReportUpload.h"

#include <string>
#include <vector>

namespace Brio {

struct CrashButtonLayout
{
    std::string label;
    int x, y, width, height;
    bool enabled;
};

// The crash window's buttons: "Send Report" only with a report server (and usable only
// when the application gave its data), then "Close Now".
std::vector<CrashButtonLayout> CrashWindowButtons(bool serverConfigured, bool applicationPresent);

// Shows the report and runs the windows until the player is done with them. The
// report is sent only from "Error Details", after the player pressed "Send Report".
// form is null when the crashed program could not give its data.
void ShowCrashDialog(const std::string& title, const std::string& text, const CrashReportForm* form);

} // namespace Brio
