// The report program: started by the crash handler of a broken game with the path of
// the report it left. It finishes the report (readable function names), then shows it
// in the crash windows, or only logs where it is when there is no display.
#include "framework/app/PathUtils.h"
#include "framework/app/crash/CrashDialogs.h"
#include "framework/app/crash/ReportText.h"
#include "framework/app/crash/ReportUpload.h"

#include "platform/crash/ControlWindow.h"
#include "platform/file/AtomicFile.h"
#include "platform/file/ReadFile.h"
#include "platform/system/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t kMaxReportBytes = 4 * 1024 * 1024;

bool Headless()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0)
        return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland))
        return true;
    return !platform::ControlWindow::Available();
}

// Only the handler's own report files are rewritten.
bool IsReportFileName(const std::string& path)
{
    std::string name = Brio::ExtractFileName(path);
    return name.size() > 10 && name.compare(0, 6, "crash-") == 0 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

bool ReadReport(const std::string& path, std::string* text)
{
    platform::ReadableFile opened;
    std::string why;
    if (!opened.Open(path, {}, &why)) {
        if (opened.Failure() != platform::ReadFailure::Missing)
            platform::DebugOutput("Cannot read the crash report \"" + path + "\": it " + why + "\n");
        return false;
    }
    std::FILE* file = opened.ReleaseToStream("rb");
    if (!file)
        return false;
    // A report longer than any the handler writes is shown cut.
    text->resize(kMaxReportBytes);
    text->resize(std::fread(&(*text)[0], 1, kMaxReportBytes, file));
    std::fclose(file);
    return true;
}

// Reports stay readable by their owner alone, as the handler made them.
void RewriteReport(const std::string& path, const std::string& text)
{
    platform::AtomicFileWriter file;
    if (file.Open(path, nullptr, platform::FileAccess::Private) && file.Write(text.data(), text.size()))
        file.Commit();
}

int Usage()
{
    platform::DebugOutput("usage: brio-crash-report --report <crash-*.txt> [--title <text>] [--form <file>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string reportPath, title, formPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage();
        if (arg == "--report")
            reportPath = argv[++i];
        else if (arg == "--title")
            title = argv[++i];
        else if (arg == "--form")
            formPath = argv[++i];
        else
            return Usage();
    }
    if (reportPath.empty() || !IsReportFileName(reportPath))
        return Usage();

    std::string text;
    if (!ReadReport(reportPath, &text)) {
        platform::DebugOutput("The crash report \"" + reportPath + "\" cannot be read\n");
        return 1;
    }
    std::string finished = text;
    Brio::UndecorateReportSymbols(finished);
    if (finished != text)
        RewriteReport(reportPath, finished);

    Brio::CrashReportForm form;
    bool haveForm = false;
    if (!formPath.empty()) {
        std::string error;
        haveForm = Brio::ReadCrashReportForm(formPath, &form, &error);
        if (!haveForm)
            platform::DebugOutput("The crash report form is not used: " + error + "\n");
        std::remove(formPath.c_str());
    }

    if (Headless()) {
        platform::DebugOutput((title.empty() ? std::string("A crash") : title) + ": the report is in \"" + reportPath +
            "\"\n");
        return 0;
    }
    Brio::ShowCrashDialog(title, finished, haveForm ? &form : nullptr);
    return 0;
}
