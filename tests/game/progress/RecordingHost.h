#pragma once
// A ProgressHost that records what progress asked of it, with fixed answers, and a
// temporary folder that the test works in.

#include "game/progress/ProgressHost.h"

#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace Brio {

class CustomerPrototype
{
public:
    std::string name;
};

class RecordingHost : public ProgressHost
{
public:
    RecordingHost() { SetProgressHost(this); }
    ~RecordingHost() override { SetProgressHost(nullptr); }

    std::wstring GetText(const std::wstring& id) override
    {
        auto found = texts.find(id);
        return found == texts.end() ? id : found->second;
    }
    bool IsDialogVisible(const std::wstring& dialog) override { return visible.count(dialog) != 0; }
    bool FocusDialogEdit(const std::wstring& dialog, const std::wstring& control) override
    {
        focused.push_back(dialog + L"/" + control);
        return true;
    }
    void ClearBoughtRecipes() override { marked.clear(); }
    void MarkBoughtRecipes(const std::vector<std::wstring>& recipes) override { marked = recipes; }
    bool HasActiveScreen() override { return activeScreen; }
    std::shared_ptr<CustomerPrototype> ParseCustomerPrototype(const TiXmlElement& customer) override
    {
        const char* name = customer.Attribute("name");
        if (!name)
            return nullptr;
        auto prototype = std::make_shared<CustomerPrototype>();
        prototype->name = name;
        return prototype;
    }
    bool OpenDocument(const std::string& path) override
    {
        opened.push_back(path);
        return true;
    }

    std::map<std::wstring, std::wstring> texts;
    std::map<std::wstring, bool> visible;
    std::vector<std::wstring> focused;
    std::vector<std::wstring> marked;
    bool activeScreen = true;
    std::vector<std::string> opened;
};

// A fresh folder under the test root that the test also works in.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& name)
    {
        const char* root = getenv("BRIO_TEST_ROOT");
        path = std::filesystem::path(root ? root : "/tmp") / ("scratch-" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~ScratchFolder() { std::filesystem::current_path(previous); }

    std::filesystem::path path;

private:
    std::filesystem::path previous;
};

} // namespace Brio
