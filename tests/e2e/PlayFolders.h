#pragma once
// A fresh folder for one run of the game (its settings, data and runtime folders),
// inside the test program's own temporary root.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Brio {

struct PlayFolders
{
    explicit PlayFolders(const std::string& name)
    {
        const char* base = std::getenv("BRIO_TEST_ROOT");
        root = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / ("play-" + name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    std::string Home() const { return root.string(); }
    // The first file of that name under the folders; empty when there is none.
    std::string Find(const std::string& fileName) const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().filename() == fileName)
                return entry.path().string();
        return std::string();
    }
    // Files whose name starts with that text.
    std::vector<std::string> FindPrefix(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().filename().string().rfind(prefix, 0) == 0)
                out.push_back(entry.path().string());
        return out;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::filesystem::path root;
};

} // namespace Brio
