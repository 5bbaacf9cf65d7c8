// pakwriter: packs files and folders into a pak archive.
//
//   pakwriter -o ARCHIVE [-C FOLDER] PATH...
//
// Each PATH (a file or a folder, taken relative to FOLDER, the current folder by
// default) is added with its path relative to FOLDER as the member name, so
// "pakwriter -C game -o main.pak data" stores game/data/images/a.png as
// "data\images\a.png". With no PATH the archive holds no member.
#include "tools/pakwriter/PakWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: pakwriter -o ARCHIVE [-C FOLDER] PATH...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string output, base = ".";
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "-o" || arg == "-C") && i + 1 < argc)
            (arg == "-o" ? output : base) = argv[++i];
        else if (arg == "-h" || arg == "--help")
            return Usage();
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else
            paths.push_back(arg);
    }
    if (output.empty())
        return Usage();

    Brio::PakWriter writer;
    std::string error;
    for (const std::string& path : paths) {
        std::filesystem::path full = std::filesystem::path(base) / path;
        std::error_code ec;
        bool ok;
        if (std::filesystem::is_directory(full, ec))
            ok = writer.AddFolder(base, path, &error);
        else
            ok = writer.AddFile(full.lexically_relative(base).generic_string(), full.string(), &error);
        if (!ok) {
            std::fprintf(stderr, "pakwriter: %s\n", error.c_str());
            return 1;
        }
    }
    if (!writer.WriteTo(output, &error)) {
        std::fprintf(stderr, "pakwriter: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
