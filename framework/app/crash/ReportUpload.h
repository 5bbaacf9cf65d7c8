#pragma once
// The crash report as an HTTP/1.1 multipart form posted to the report server, and
// the small file through which the crashed program hands the report program what only
// it knows (product, version, server, extra form fields, a file to attach).

#include <map>
#include <string>
#include <vector>

namespace Brio {

struct CrashReportForm
{
    std::string host;        // report server: a host name, optionally ":" and a port
    std::string product;
    std::string version;
    std::string attachPath;  // empty: nothing is attached
    std::map<std::string, std::string> fields;  // extra form fields, in name order
};

struct CrashReportSubmission
{
    CrashReportForm form;
    std::string userText;
    std::string title;
    std::string text;
};

// A host name or dotted address, optionally followed by ":" and a port in range.
bool IsValidReportHost(const std::string& host);
// A field name that can stand between the quotes of a form part.
bool IsValidFormFieldName(const std::string& name);

// A random boundary that occurs in none of the texts.
std::string ChooseBoundary(const std::vector<const std::string*>& texts);

// The whole request. Fields whose names cannot be sent are left out with a log line.
// A file to attach that cannot be read is sent empty. False with the reason when the
// host is not valid.
bool BuildReportRequest(const CrashReportSubmission& submission, std::string* request, std::string* error);

// Builds the request and hands it to the report's transfer, which sends it on its own
// thread; returns at once. False (nothing sent) when the request cannot be built.
bool SubmitReportThread(const CrashReportSubmission& submission);

bool WriteCrashReportForm(const std::string& path, const CrashReportForm& form, std::string* error);
bool ReadCrashReportForm(const std::string& path, CrashReportForm* form, std::string* error);

} // namespace Brio
