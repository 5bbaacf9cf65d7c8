#include "framework/app/crash/CrashDialogs.h"

#include "framework/app/StringUtils.h"
#include "framework/app/crash/HTTPTransfer.h"

#include "platform/crash/ControlWindow.h"

#include <memory>

namespace Brio {

namespace {

const char kHeaderText[] = "An unexpected error has occured!";
const char kRequestText[] = "Please help out by providing as much information as you can about this crash.";
const char kFailedText[] = "Failed to connect to server.";
constexpr size_t kMaxUserText = 8192;

const platform::ControlFont kSmallFont{"Tahoma", 8, 400};
const platform::ControlFont kLargeFont{"Tahoma", 10, 700};
const platform::ControlFont kHeaderFont{"Arial", 9, 700};
const platform::ControlFont kReportFont{"Courier New", 8, 400};

// The crash windows' state: one set, on the report program's one thread.
struct CrashDialogState
{
    bool done = false;
    std::string title;
    std::string text;
    const CrashReportForm* form = nullptr;
    std::string userText;
    std::unique_ptr<platform::ControlWindow> crashWindow;
    std::unique_ptr<platform::ControlWindow> detailsWindow;
    std::unique_ptr<platform::ControlWindow> progressWindow;
    int detailsField = -1;
    int waitField = -1;
    int seconds = 0;
    bool asking = false;
};

void StartUpload(CrashDialogState& s)
{
    CrashReportSubmission submission{*s.form, s.userText, s.title, s.text};
    if (!SubmitReportThread(submission))
        s.done = true;
}

void ShowSubmitProgressWindow(CrashDialogState& s)
{
    s.progressWindow = std::make_unique<platform::ControlWindow>("Submitting Report", 64, 64, 240, 64);
    platform::ControlWindow& w = *s.progressWindow;
    s.waitField = w.AddText(24, 10, 224, 24, "Please Wait", true, false, false, kLargeFont);
    auto stop = [] { CrashReportTransfer().Abort(); };
    w.AddButton(72, 36, 96, 22, "Abort", true, kSmallFont, stop);
    w.OnClose(stop);
    w.AddTimer(1000, [&s] {
        ++s.seconds;
        std::string text = "Please Wait";
        for (int i = 0; i < s.seconds % 10; ++i)
            text += " .";
        s.progressWindow->SetText(s.waitField, text);
    });
    w.AddTimer(20, [&s] {
        if (s.asking || s.done)
            return;
        int result = CrashReportTransfer().GetResultCode();
        if (result == HTTPTransfer::RESULT_NOT_STARTED || result == HTTPTransfer::RESULT_NOT_COMPLETED)
            return;
        if (result == HTTPTransfer::RESULT_DONE || result == HTTPTransfer::RESULT_ABORTED) {
            s.done = true;
            return;
        }
        CrashReportTransfer().Reset();
        s.asking = true;
        bool retry = platform::AskRetryCancel("Connection Failed", kFailedText);
        s.asking = false;
        if (retry)
            StartUpload(s);
        else
            s.done = true;
    });
    w.Show();
}

void ShowErrorDetailsWindow(CrashDialogState& s)
{
    s.detailsWindow = std::make_unique<platform::ControlWindow>("Error Details", 80, 80, 400, 300);
    platform::ControlWindow& w = *s.detailsWindow;
    w.AddText(8, 8, 384, 84, kRequestText, true, false, false, kHeaderFont);
    s.detailsField = w.AddText(8, 92, 384, 168, "", false, true, true, kReportFont);
    w.AddButton(8, 268, 188, 24, "Continue", s.form != nullptr, kHeaderFont, [&s] {
        s.detailsWindow->Hide();
        s.userText = s.detailsWindow->GetText(s.detailsField, kMaxUserText);
        ShowSubmitProgressWindow(s);
        StartUpload(s);
    });
    w.AddButton(204, 268, 188, 24, "Abort", true, kHeaderFont, [&s] { s.done = true; });
    w.OnClose([&s] { s.done = true; });
    w.Show();
    w.Focus(s.detailsField);
}

} // namespace

std::vector<CrashButtonLayout> CrashWindowButtons(bool serverConfigured, bool applicationPresent)
{
    if (!serverConfigured)
        return {{"Close Now", 8, 268, 384, 24, true}};
    return {{"Send Report", 8, 268, 188, 24, applicationPresent}, {"Close Now", 204, 268, 188, 24, true}};
}

void ShowCrashDialog(const std::string& title, const std::string& text, const CrashReportForm* form)
{
    CrashDialogState s;
    s.title = title;
    s.text = text;
    s.form = form;
    bool server = form && !form->host.empty();

    s.crashWindow = std::make_unique<platform::ControlWindow>("Fatal Error!", 64, 64, 400, 300);
    platform::ControlWindow& w = *s.crashWindow;
    w.AddText(8, 8, 384, 84, kHeaderText, true, false, false, kHeaderFont);
    w.AddText(8, 92, 384, 168, text, true, true, true, kReportFont);
    for (const CrashButtonLayout& b : CrashWindowButtons(server, form != nullptr)) {
        std::function<void()> press = [&s] { s.done = true; };
        if (b.label == "Send Report") {
            press = [&s] {
                s.crashWindow->Hide();
                ShowErrorDetailsWindow(s);
            };
        }
        w.AddButton(b.x, b.y, b.width, b.height, b.label, b.enabled, kHeaderFont, press);
    }
    w.OnClose([&s] { s.done = true; });
    w.Show();
    platform::RunControlLoop([&s] { return s.done; });
    // A transfer still running is stopped before the windows go.
    CrashReportTransfer().Reset();
}

} // namespace Brio
