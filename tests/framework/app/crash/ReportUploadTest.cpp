#include "framework/app/BrioAppBase.h"
#include "framework/app/crash/CrashHandler.h"
#include "framework/app/crash/ReportUpload.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <fstream>

namespace {

using Brio::CrashReportSubmission;

struct Part
{
    std::string disposition;
    std::vector<std::string> headers;
    std::string value;
};

struct ParsedRequest
{
    std::vector<std::string> headerLines;
    std::string boundary;
    std::string body;
    std::vector<Part> parts;
    bool closed = false;
};

// Reads the request back the way a form server would.
ParsedRequest Parse(const std::string& request)
{
    ParsedRequest p;
    size_t end = request.find("\r\n\r\n");
    std::string head = request.substr(0, end);
    p.body = request.substr(end + 4);
    for (size_t pos = 0; pos <= head.size();) {
        size_t eol = head.find("\r\n", pos);
        if (eol == std::string::npos)
            eol = head.size();
        p.headerLines.push_back(head.substr(pos, eol - pos));
        pos = eol + 2;
    }
    const std::string key = "boundary=";
    for (const auto& line : p.headerLines) {
        if (line.find(key) != std::string::npos)
            p.boundary = line.substr(line.find(key) + key.size());
    }
    std::string delimiter = "--" + p.boundary;
    size_t pos = p.body.find(delimiter);
    while (pos != std::string::npos) {
        pos += delimiter.size();
        if (p.body.compare(pos, 2, "--") == 0) {
            p.closed = p.body.compare(pos, 4, "--\r\n") == 0 && pos + 4 == p.body.size();
            break;
        }
        size_t next = p.body.find("\r\n" + delimiter, pos);
        std::string section = p.body.substr(pos + 2, next - pos - 2);
        size_t blank = section.find("\r\n\r\n");
        Part part;
        std::string lines = section.substr(0, blank);
        part.disposition = lines.substr(0, lines.find("\r\n"));
        if (lines.find("\r\n") != std::string::npos)
            part.headers.push_back(lines.substr(lines.find("\r\n") + 2));
        part.value = section.substr(blank + 4);
        p.parts.push_back(part);
        pos = next == std::string::npos ? next : next + 2;
    }
    return p;
}

CrashReportSubmission Sample()
{
    CrashReportSubmission s;
    s.form.host = "reports.example:8080";
    s.form.product = "Bakery";
    s.form.version = "1.0";
    s.form.fields = {{"zeta", "last"}, {"alpha", "first"}};
    s.userText = "It crashed\r\nwhen I clicked the oven.";
    s.title = "Exception at 0002:00001234";
    s.text = "Exception: Access Violation (code 0xc0000005)\r\nModule: bakery\r\n";
    return s;
}

TEST(ReportUpload, RequestLayout)
{
    std::string request, error;
    ASSERT_TRUE(Brio::BuildReportRequest(Sample(), &request, &error)) << error;
    ParsedRequest p = Parse(request);
    ASSERT_EQ(p.headerLines.size(), 6u);
    EXPECT_EQ(p.headerLines[0], "POST /ostrel_error.php HTTP/1.1");
    EXPECT_EQ(p.headerLines[1], "Content-Type: multipart/form-data; boundary=" + p.boundary);
    EXPECT_EQ(p.headerLines[2], "User-Agent: Mozilla/4.0 (compatible; kestin)");
    EXPECT_EQ(p.headerLines[3], "Host: reports.example:8080");
    EXPECT_EQ(p.headerLines[4], "Content-Length: " + std::to_string(p.body.size()));
    EXPECT_EQ(p.headerLines[5], "Connection: close");
    EXPECT_EQ(p.boundary.size(), 27u + 16u);
    EXPECT_EQ(p.boundary.rfind(std::string(27, '-'), 0), 0u);

    const std::pair<const char*, std::string> expected[] = {
        {"alpha", "first"},
        {"zeta", "last"},
        {"prod", "Bakery"},
        {"version", "1.0"},
        {"usertext", Sample().userText},
        {"errortitle", Sample().title},
        {"errortext", Sample().text},
    };
    ASSERT_EQ(p.parts.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(p.parts[i].disposition, std::string("Content-Disposition: form-data; name=\"") + expected[i].first + "\"");
        EXPECT_EQ(p.parts[i].value, expected[i].second);
    }
    EXPECT_TRUE(p.closed);

    // Every request draws its own boundary.
    std::string again;
    ASSERT_TRUE(Brio::BuildReportRequest(Sample(), &again, &error));
    EXPECT_NE(Parse(again).boundary, p.boundary);
}

TEST(ReportUpload, NoValueOrNameCanBringInPartsOfItsOwn)
{
    CrashReportSubmission s = Sample();
    // A value that tries to close its part with the boundary the old design used.
    s.userText = "x\r\n-----------------------------7d3e1f30eec\r\n"
                 "Content-Disposition: form-data; name=\"prod\"\r\n\r\nforged";
    s.form.fields["bad\"; name=\"prod"] = "forged";
    s.form.fields["line\r\nbreak"] = "forged";
    std::string request, error;
    ASSERT_TRUE(Brio::BuildReportRequest(s, &request, &error));
    ParsedRequest p = Parse(request);
    ASSERT_EQ(p.parts.size(), 7u);
    EXPECT_EQ(p.parts[4].value, s.userText);
    EXPECT_EQ(request.find("name=\"bad"), std::string::npos);
    EXPECT_EQ(request.find("line\r\nbreak"), std::string::npos);
}

TEST(ReportUpload, AttachedFileIsTheLastPart)
{
    std::string path = std::string(std::getenv("BRIO_TEST_ROOT")) + "/attach.bin";
    const std::string bytes("de\0mo\r\n\xff", 8);
    std::ofstream(path, std::ios::binary) << bytes;
    CrashReportSubmission s = Sample();
    s.form.attachPath = path;
    std::string request, error;
    ASSERT_TRUE(Brio::BuildReportRequest(s, &request, &error));
    ParsedRequest p = Parse(request);
    ASSERT_EQ(p.parts.size(), 8u);
    EXPECT_EQ(p.parts[7].disposition, "Content-Disposition: form-data; name=\"demofile\"; filename=\"kestin.dmo\"");
    ASSERT_EQ(p.parts[7].headers.size(), 1u);
    EXPECT_EQ(p.parts[7].headers[0], "Content-Type: application/octet-stream");
    EXPECT_EQ(p.parts[7].value, bytes);

    // A file that cannot be read is sent empty.
    s.form.attachPath = path + ".missing";
    ASSERT_TRUE(Brio::BuildReportRequest(s, &request, &error));
    p = Parse(request);
    ASSERT_EQ(p.parts.size(), 8u);
    EXPECT_EQ(p.parts[7].value, "");
}

TEST(ReportUpload, OnlyHostNamesWithAnOptionalPort)
{
    const std::pair<const char*, bool> cases[] = {
        {"reports.example.org", true},
        {"127.0.0.1:8080", true},
        {"localhost:65535", true},
        {"", false},
        {"host:", false},
        {"host:0", false},
        {"host:70000", false},
        {"host/path", false},
        {"host\r\nX-Forged: 1", false},
        {"-host", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Brio::IsValidReportHost(c.first), c.second) << c.first;
    CrashReportSubmission s = Sample();
    s.form.host = "host\r\nX: y";
    std::string request, error;
    EXPECT_FALSE(Brio::BuildReportRequest(s, &request, &error));
    EXPECT_NE(error.find("is not a host name"), std::string::npos);
}

TEST(ReportUpload, FormFileRoundTripAndDamage)
{
    std::string path = std::string(std::getenv("BRIO_TEST_ROOT")) + "/crash.form";
    Brio::CrashReportForm form;
    form.host = "reports:81";
    form.product = "Bakery\nDeluxe";
    form.version = "";
    form.attachPath = "/tmp/x y";
    form.fields = {{"level", "3\r\n4"}, {"bad name", "dropped"}};
    std::string error;
    ASSERT_TRUE(Brio::WriteCrashReportForm(path, form, &error)) << error;
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    Brio::CrashReportForm back;
    ASSERT_TRUE(Brio::ReadCrashReportForm(path, &back, &error)) << error;
    EXPECT_EQ(back.host, form.host);
    EXPECT_EQ(back.product, form.product);
    EXPECT_EQ(back.attachPath, form.attachPath);
    EXPECT_EQ(back.fields, (std::map<std::string, std::string>{{"level", "3\r\n4"}}));

    // Cut short: an error that names the file, nothing half read.
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data.substr(0, data.size() - 5);
    EXPECT_FALSE(Brio::ReadCrashReportForm(path, &back, &error));
    EXPECT_NE(error.find(path), std::string::npos);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "something else\n";
    EXPECT_FALSE(Brio::ReadCrashReportForm(path, &back, &error));
}

TEST(ReportUpload, TheServerIsASettingAndEmptyByDefault)
{
    Brio::BrioAppBase app;
    app.mRegKey = "BrioTests\\CrashHost";
    EXPECT_EQ(Brio::CrashReportHost(app), "");
    app.RegistryWriteString(Brio::kCrashReportHostValue, "reports.example:8080");
    EXPECT_EQ(Brio::CrashReportHost(app), "reports.example:8080");
    app.RegistryWriteString(Brio::kCrashReportHostValue, "reports.example\r\nX-Forged: 1");
    EXPECT_EQ(Brio::CrashReportHost(app), "");
}

} // namespace
