#pragma once
// A private folder the test works in (the current folder while it lives), holding a
// small tutorial: a templates file, a description with two steps and a scenario that
// the test writes itself. Tutorial paths are relative to the game's folder, so the
// test runs inside this one.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Brio {

class TutorialFiles
{
public:
    static constexpr const wchar_t* kDescription = L"Data/Tutorials/Day.xml";

    explicit TutorialFiles(const std::string& name, const std::string& scenario)
    {
        const char* root = std::getenv("BRIO_TEST_ROOT");
        path = std::filesystem::path(root ? root : "/tmp") / ("screen-tutorial-" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "Data/Tutorials");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
        Write("Data/Tutorials/Templates.xml", "<Templates><StepDlg rect=\"10 10 300 120\"/></Templates>");
        Write("Data/Tutorials/Day.xml",
            "<Tutorial Templates=\"Data\\Tutorials\\Templates.xml\" Scenario=\"Data\\Tutorials\\Scenario.xml\">"
            "<First DlgName=\"StepDlg\" ArrowName=\"StepDlg\"/><Second DlgName=\"StepDlg\"/><Third DlgName=\"StepDlg\"/></Tutorial>");
        Write("Data/Tutorials/Scenario.xml", scenario);
    }
    ~TutorialFiles()
    {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TutorialFiles(const TutorialFiles&) = delete;
    TutorialFiles& operator=(const TutorialFiles&) = delete;

    void Write(const std::string& file, const std::string& text) { std::ofstream(path / file, std::ios::binary) << text; }

    std::filesystem::path path;

private:
    std::filesystem::path previous;
};

} // namespace Brio
