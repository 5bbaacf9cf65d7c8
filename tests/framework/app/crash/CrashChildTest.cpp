// A program of ours crashes on purpose; the report it leaves must name the fault and
// the function. The child runs with the sanitizers' own fault handlers off, so that
// the handler under test is the one that sees the fault.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct ChildRun
{
    int status = 0;
    std::string log;          // the child's standard error
    std::vector<fs::path> files;  // what it left in its crash folder
};

ChildRun RunProbe(const std::string& kind, const fs::path& root)
{
    ChildRun run;
    fs::create_directories(root / "data");
    std::vector<std::string> env = {
        "XDG_DATA_HOME=" + (root / "data").string(),
        "XDG_CONFIG_HOME=" + (root / "config").string(),
        "HOME=" + root.string(),
        "SDL_VIDEODRIVER=dummy",
        "SDL_AUDIODRIVER=dummy",
        "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0:"
        "use_sigaltstack=0:detect_leaks=0",
    };
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("PATH=", 0) == 0 || entry.rfind("LD_LIBRARY_PATH=", 0) == 0)
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = BRIO_CRASH_PROBE;
    std::vector<char*> argv = {program.data(), const_cast<char*>(kind.c_str()), nullptr};

    fs::path logPath = root / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    waitpid(pid, &run.status, 0);
    run.log = ReadFile(logPath);
    fs::path folder = root / "data" / "BrioTests" / "CrashProbe" / "crashes";
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder))
            run.files.push_back(entry.path());
    }
    return run;
}

class CrashChildTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // No core files from the children.
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        m_root = fs::path(std::getenv("BRIO_TEST_ROOT")) / testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_root);
    }
    fs::path m_root;
};

struct Fault
{
    const char* kind;
    int signal;
    const char* exceptionLine;
    const char* function;
    const char* extra;
    const char* module;  // where the faulting instruction is
};

const Fault kFaults[] = {
    {"null", SIGSEGV, "Exception: Access Violation (code 0xc0000005) at address ", "CrashProbeWriteThroughNull(",
        "Signal: SIGSEGV (11)", "brio_crash_probe"},
    {"divide", SIGFPE, "Exception: Integer Divide by Zero (code 0xc0000094) at address ", "CrashProbeDivide(",
        "Signal: SIGFPE (8)", "brio_crash_probe"},
    {"throw", SIGABRT, "Unknown exception: (code 0x40000015) at address ", "CrashProbeThrow(",
        "Unhandled C++ exception: std::runtime_error: probe failure", "libc.so.6"},
    {"overflow", SIGSEGV, "Exception: Stack Overflow (code 0xc00000fd) at address ", "CrashProbeRecurse(",
        "Signal: SIGSEGV (11)", "brio_crash_probe"},
    // Sent with kill: named as sent, with its sender, and without a fault address.
    {"sent", SIGSEGV, "Exception: Signal sent by another process (process ", "main",
        "Signal: SIGSEGV (11), code 0\r\n", ""},
};

TEST_F(CrashChildTest, EachFaultLeavesAReportNamingTheFaultAndTheFunction)
{
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.kind);
        ChildRun run = RunProbe(fault.kind, m_root / fault.kind);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << run.log;
        EXPECT_EQ(WTERMSIG(run.status), fault.signal);

        // One report, its form already taken by the report program.
        ASSERT_EQ(run.files.size(), 1u) << run.log;
        const fs::path& report = run.files[0];
        EXPECT_EQ(report.extension(), ".txt");
        EXPECT_EQ(report.filename().string().rfind("crash-", 0), 0u);
        struct stat st;
        ASSERT_EQ(stat(report.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(stat(report.parent_path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        std::string text = ReadFile(report);
        EXPECT_EQ(text.rfind(fault.exceptionLine, 0), 0u) << text;
        EXPECT_NE(text.find(fault.function), std::string::npos) << text;
        EXPECT_NE(text.find(fault.extra), std::string::npos) << text;
        if (*fault.module) {
            EXPECT_NE(text.find(std::string("\r\nModule: ") + fault.module + "\r\nLogical Address: 000"),
                std::string::npos) << text;
        }
        EXPECT_NE(text.find("RIP:"), std::string::npos);
        EXPECT_NE(text.find("System Ver: Linux"), std::string::npos);
        // The application's own part, given after the fault on the watcher thread.
        EXPECT_NE(text.find("\r\nProduct: CrashProbe\r\nVersion: 1.2.3\r\n"), std::string::npos) << text;

        // Armed before the names were known, it wrote to the application's own folder
        // and left no folder under the base's default product name.
        EXPECT_FALSE(fs::exists(m_root / fault.kind / "data" / "Product")) << run.log;

        // The names were looked up outside the handler, which allocated nothing.
        EXPECT_EQ(run.log.find("allocated inside the fault handler"), std::string::npos) << run.log;

        // Headless, the report program only says where the report is.
        EXPECT_NE(run.log.find("Exception at 000"), std::string::npos) << run.log;
        EXPECT_NE(run.log.find(report.string()), std::string::npos) << run.log;
    }
}

TEST_F(CrashChildTest, AProgramThatEndsWellLeavesNothing)
{
    ChildRun run = RunProbe("none", m_root);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_TRUE(run.files.empty());
}

// The product's own folder cannot be made (a file stands where the company folder
// goes): reports are not kept at all, and the folder armed before the configuration
// was read, named after nobody, is gone again.
TEST_F(CrashChildTest, WithoutItsOwnFolderTheProgramKeepsNoReportsAnywhere)
{
    fs::create_directories(m_root / "data");
    std::ofstream(m_root / "data" / "BrioTests") << "a file where the folder goes";
    ChildRun run = RunProbe("none", m_root);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 4) << run.log;
    EXPECT_NE(run.log.find("Crash reports cannot be kept: "), std::string::npos) << run.log;
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(m_root / "data"))
        left.push_back(entry.path().lexically_relative(m_root / "data").string());
    EXPECT_EQ(left, std::vector<std::string>{"BrioTests"});
}

} // namespace
