#include "framework/app/crash/ReportUpload.h"

#include "framework/app/StringUtils.h"
#include "framework/app/crash/HTTPTransfer.h"

#include "platform/file/AtomicFile.h"
#include "platform/file/ReadFile.h"
#include "platform/system/DebugOutput.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace Brio {

namespace {

constexpr size_t kMaxAttachBytes = 16 * 1024 * 1024;
constexpr size_t kMaxFormFileBytes = 1024 * 1024;
const char kFormMagic[] = "brio-crash-form 1\n";

void AppendPart(std::string& body, const std::string& boundary, const std::string& name, const std::string& value)
{
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n";
    body += "\r\n";
    body += value;
    body += "\r\n";
}

std::string ReadAttachment(const std::string& path)
{
    std::string data, why;
    platform::ReadOptions options;
    options.maxBytes = kMaxAttachBytes;
    if (!platform::ReadWholeFile(path, options, &data, &why)) {
        platform::DebugOutput("The crash report's attachment cannot be sent: \"" + path + "\" " + why + "\n");
        return std::string();
    }
    return data;
}

} // namespace

bool IsValidReportHost(const std::string& host)
{
    size_t colon = host.find(':');
    std::string name = host.substr(0, colon);
    if (name.empty() || name.size() > 253 || name.front() == '-' || name.front() == '.')
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            return false;
    }
    if (colon == std::string::npos)
        return true;
    std::string port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5)
        return false;
    for (char c : port) {
        if (c < '0' || c > '9')
            return false;
    }
    int value = std::stoi(port);
    return value >= 1 && value <= 65535;
}

bool IsValidFormFieldName(const std::string& name)
{
    if (name.empty() || name.size() > 128)
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}

std::string ChooseBoundary(const std::vector<const std::string*>& texts)
{
    std::random_device device;
    std::mt19937_64 random(device());
    for (;;) {
        std::string boundary(27, '-');
        boundary += StrFormat("%016llx", static_cast<unsigned long long>(random()));
        bool clash = false;
        for (const std::string* text : texts) {
            if (text->find(boundary) != std::string::npos) {
                clash = true;
                break;
            }
        }
        if (!clash)
            return boundary;
    }
}

bool BuildReportRequest(const CrashReportSubmission& s, std::string* request, std::string* error)
{
    if (!IsValidReportHost(s.form.host)) {
        if (error)
            *error = "the crash report server \"" + s.form.host + "\" is not a host name with an optional port";
        return false;
    }
    std::vector<std::pair<std::string, const std::string*>> parts;
    for (const auto& field : s.form.fields) {
        if (!IsValidFormFieldName(field.first)) {
            platform::DebugOutput("A crash report field with the name \"" + field.first + "\" is left out\n");
            continue;
        }
        parts.emplace_back(field.first, &field.second);
    }
    parts.emplace_back("prod", &s.form.product);
    parts.emplace_back("version", &s.form.version);
    parts.emplace_back("usertext", &s.userText);
    parts.emplace_back("errortitle", &s.title);
    parts.emplace_back("errortext", &s.text);

    std::string attachment;
    bool attach = !s.form.attachPath.empty();
    if (attach)
        attachment = ReadAttachment(s.form.attachPath);

    // The boundary may appear in no value, or a value could end the part early and
    // bring in parts of its own.
    std::vector<const std::string*> texts;
    for (const auto& part : parts)
        texts.push_back(part.second);
    texts.push_back(&attachment);
    std::string boundary = ChooseBoundary(texts);

    std::string body;
    for (const auto& part : parts)
        AppendPart(body, boundary, part.first, *part.second);
    if (attach) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"demofile\"; filename=\"kestin.dmo\"\r\n";
        body += "Content-Type: application/octet-stream\r\n";
        body += "\r\n";
        body += attachment;
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";

    std::string& r = *request;
    r = "POST /ostrel_error.php HTTP/1.1\r\n";
    r += "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n";
    r += "User-Agent: Mozilla/4.0 (compatible; kestin)\r\n";
    r += "Host: " + s.form.host + "\r\n";
    r += StrFormat("Content-Length: %d\r\n", static_cast<int>(body.size()));
    r += "Connection: close\r\n";
    r += "\r\n";
    r += body;
    return true;
}

bool SubmitReportThread(const CrashReportSubmission& submission)
{
    std::string request, error;
    if (!BuildReportRequest(submission, &request, &error)) {
        platform::DebugOutput("The crash report cannot be sent: " + error + "\n");
        return false;
    }
    CrashReportTransfer().SendRequest(submission.form.host, request);
    return true;
}

bool WriteCrashReportForm(const std::string& path, const CrashReportForm& form, std::string* error)
{
    std::ostringstream out;
    out << kFormMagic;
    auto record = [&out](const std::string& key, const std::string& value) {
        out << key << ' ' << value.size() << '\n' << value << '\n';
    };
    record("host", form.host);
    record("product", form.product);
    record("version", form.version);
    record("attach", form.attachPath);
    for (const auto& field : form.fields) {
        if (IsValidFormFieldName(field.first))
            record("field:" + field.first, field.second);
    }
    // Private from its first byte: the form may carry what the player wrote.
    platform::AtomicFileWriter file;
    std::string text = out.str();
    if (!file.Open(path, error, platform::FileAccess::Private) || !file.Write(text.data(), text.size()))
        return false;
    return file.Commit(error);
}

bool ReadCrashReportForm(const std::string& path, CrashReportForm* form, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "\"" + path + "\": " + why;
        return false;
    };
    std::string data, why;
    platform::ReadOptions options;
    options.maxBytes = kMaxFormFileBytes;
    if (!platform::ReadWholeFile(path, options, &data, &why))
        return fail(why);
    if (data.compare(0, sizeof(kFormMagic) - 1, kFormMagic) != 0)
        return fail("is not a crash report form");
    *form = CrashReportForm();
    size_t pos = sizeof(kFormMagic) - 1;
    while (pos < data.size()) {
        size_t eol = data.find('\n', pos);
        if (eol == std::string::npos)
            return fail("ends inside a record header");
        std::string header = data.substr(pos, eol - pos);
        size_t space = header.rfind(' ');
        int length = -1;
        if (space == std::string::npos || !StringToInt(header.substr(space + 1), &length) || length < 0)
            return fail("has a broken record header \"" + header + "\"");
        std::string key = header.substr(0, space);
        pos = eol + 1;
        if (static_cast<size_t>(length) > data.size() - pos || data.size() - pos - length < 1 ||
            data[pos + length] != '\n')
            return fail("has a record \"" + key + "\" longer than the file");
        std::string value = data.substr(pos, static_cast<size_t>(length));
        pos += static_cast<size_t>(length) + 1;
        if (key == "host")
            form->host = value;
        else if (key == "product")
            form->product = value;
        else if (key == "version")
            form->version = value;
        else if (key == "attach")
            form->attachPath = value;
        else if (key.compare(0, 6, "field:") == 0 && IsValidFormFieldName(key.substr(6)))
            form->fields[key.substr(6)] = value;
    }
    return true;
}

} // namespace Brio
