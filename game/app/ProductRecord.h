#pragma once
// The game's configuration record, read once at start-up from
// "Data/Resources/Config.xml": who the product is (name, version, title, settings
// key), the version text the labels show, and where and how the game saves.
// A missing or broken file leaves the built-in values, with a debug line naming it.

#include <string>

namespace Brio {

struct ProductRecord
{
    static constexpr const char* kConfigPath = "Data/Resources/Config.xml";

    std::string productName = "Bakery";
    std::string productVersion = "1.0.0";
    std::wstring title = L"Bakery";
    // Empty: formed from the studio's name and the product name.
    std::string registryKey;
    // The "Version" entry, 8-bit as the labels widen it (the product's version without one).
    std::string version = "1.0.0";
    // "Saving": a folder under the user's data folder, the file name, the plain flag.
    std::wstring savePath = L"\\Brio\\Bakery\\";
    std::wstring saveFile = L"SaveSlots.tdv";
    bool plainSave = false;

    // Fills the record from the file; false (the record keeps what it had) when the file
    // cannot be read or its root is not "Config". A field that is missing or empty keeps
    // its value.
    bool Load(const std::string& path = kConfigPath);
};

// The program's one record.
ProductRecord& GetProductRecord();

} // namespace Brio
