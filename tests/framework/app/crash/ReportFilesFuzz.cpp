// The two files the report program reads from disk, on arbitrary bytes: the bytes as the
// crash report form the crashed program left (read, written back and read again, then
// made into the request that would be sent) and as the report text whose encoded
// symbol names are made readable.
#include "framework/app/crash/ReportText.h"
#include "framework/app/crash/ReportUpload.h"
#include "platform/system/DebugOutput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

bool SameForm(const Brio::CrashReportForm& a, const Brio::CrashReportForm& b)
{
    return a.host == b.host && a.product == b.product && a.version == b.version && a.attachPath == b.attachPath &&
        a.fields == b.fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        platform::SetDebugSink([](const std::string&) {});
        char name[] = "/tmp/brio_report_files_fuzz_XXXXXX";
        Check(mkdtemp(name) != nullptr);
        return std::string(name);
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string formPath = folder + "/form", copyPath = folder + "/copy";

    std::FILE* out = std::fopen(formPath.c_str(), "wb");
    Check(out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size());
    std::fclose(out);
    Brio::CrashReportForm form;
    std::string error;
    if (Brio::ReadCrashReportForm(formPath, &form, &error)) {
        // What was read is written and read back unchanged.
        Brio::CrashReportForm again;
        Check(Brio::WriteCrashReportForm(copyPath, form, &error));
        Check(Brio::ReadCrashReportForm(copyPath, &again, &error) && SameForm(form, again));

        // The request is built for a valid server only. The file to attach is not read:
        // the form may name any file on this machine.
        Brio::CrashReportSubmission submission;
        submission.form = form;
        submission.form.attachPath.clear();
        submission.userText = "it stopped";
        submission.title = "Exception at 0001:00000000";
        submission.text = bytes;
        std::string request;
        bool built = Brio::BuildReportRequest(submission, &request, &error);
        Check(built == Brio::IsValidReportHost(form.host));
        Check(built ? request.compare(0, 5, "POST ") == 0 : !error.empty());
    } else {
        Check(!error.empty());
    }

    // The report text.
    std::string text = bytes;
    Brio::UndecorateReportSymbols(text);
    return 0;
}
