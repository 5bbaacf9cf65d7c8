// The settings file on arbitrary bytes, as the program opens it: a file that parses
// writes out text that parses back to the same keys; one that does not is moved aside
// byte for byte and the store starts empty.

#include "platform/settings/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("settings-file-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        static const std::string made = path.string();
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(made, error);
        });
        return path.string();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::SettingsStore::Key> keys;
    std::string error;
    const bool parses = platform::SettingsStore::Parse(text, &keys, &error);
    if (parses) {
        const std::string once = platform::SettingsStore::Format(keys);
        std::vector<platform::SettingsStore::Key> again;
        if (!platform::SettingsStore::Parse(once, &again, &error) || platform::SettingsStore::Format(again) != once)
            abort();
    }

    const std::string file = folder + "/settings.txt";
    std::error_code removed;
    std::filesystem::remove(file, removed);
    std::filesystem::remove(file + ".corrupt", removed);
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    platform::SettingsStore store(file);
    if (!parses && Read(file + ".corrupt") != text)
        abort(); // a broken file is kept as it was
    store.WriteNumber("Fuzz", "Value", 7);
    uint32_t value = 0;
    if (!store.ReadNumber("Fuzz", "Value", &value) || value != 7)
        abort();
    return 0;
}
