#pragma once
// Fixtures for the pak and XML tests: a private scratch folder per test, a guard that
// makes it the current folder, and a capture of the debug output.

#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Brio {
namespace testing_support {

inline std::filesystem::path ScratchFolder()
{
    const char* root = std::getenv("BRIO_TEST_ROOT");
    std::filesystem::path base = root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = base / "scratch" / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CurrentFolder
{
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

class DebugCapture
{
public:
    DebugCapture()
    {
        m_previous = platform::SetDebugSink([this](const std::string& line) { m_text += line; });
    }
    ~DebugCapture() { platform::SetDebugSink(m_previous); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    platform::DebugSink m_previous;
};

} // namespace testing_support
} // namespace Brio
