#pragma once
// The settings store that stands in for the registry: keys with subkeys ("A\B\C"),
// typed values in each, all kept in one text file per product under the user's config
// folder. Every change is written through at once, atomically (temporary file, flush,
// rename), so a crash never leaves half a file and a marker written at start-up
// survives a crash. Key and value names compare without regard to ASCII case.
//
// File format, one line each:
//   [Key\Path]
//   "Name"=dword:0000002a
//   "Name"="text"            (\\, \" and \xHH escapes)
//   "Name"=hex:01,02,ff      (binary)
//   "Name"=hex(7):01,02      (any other type code)

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

enum SettingsType : uint32_t {
    kSettingsString = 1, // text bytes followed by one zero byte
    kSettingsBinary = 3,
    kSettingsNumber = 4, // four bytes, little-endian
};

class SettingsStore
{
public:
    // The store file of a product: <config folder>/<product>/settings.txt.
    static std::string PathFor(const std::string& product);

    // Loads the file. A file that does not parse is moved aside (".corrupt" is added
    // to its name), a debug line says so, and the store starts empty.
    explicit SettingsStore(std::string filePath);

    bool Read(const std::string& key, const std::string& name, uint32_t* type, std::vector<uint8_t>* data) const;
    bool Write(const std::string& key, const std::string& name, uint32_t type, const void* data, size_t size);
    bool EraseValue(const std::string& key, const std::string& name);
    bool EraseKey(const std::string& key); // the key and all its subkeys

    bool ReadNumber(const std::string& key, const std::string& name, uint32_t* value) const;
    bool WriteNumber(const std::string& key, const std::string& name, uint32_t value);
    bool ReadString(const std::string& key, const std::string& name, std::string* value) const;
    bool WriteString(const std::string& key, const std::string& name, const std::string& value);

    std::vector<std::string> SubKeys(const std::string& key) const; // direct children, by name
    std::vector<std::string> ValueNames(const std::string& key) const;

    // Holds the writes made during its life and stores them in one go at its end, so
    // a group of values is written with one file replacement.
    class Batch
    {
    public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // True when everything written in the batch was stored.
        bool Commit();

    private:
        SettingsStore& m_store;
        bool m_done = false;
    };

    const std::string& FilePath() const { return m_path; }
    // The reason the last write could not be stored (empty after a good one).
    std::string LastError() const;
    // Set when loading found a broken file and moved it aside.
    bool RecoveredFromCorruptFile() const { return m_recovered; }
    // A settings file is read only up to this size; a larger one is refused.
    static constexpr uint64_t kMaxFileBytes = uint64_t(4) << 20;

    // Parses the text of a store file; false with the line and reason when it is broken.
    struct Value
    {
        std::string name;
        uint32_t type = 0;
        std::vector<uint8_t> data;
    };
    struct Key
    {
        std::string name;
        std::vector<Value> values;
    };
    static bool Parse(const std::string& text, std::vector<Key>* keys, std::string* error);
    static std::string Format(const std::vector<Key>& keys);

private:
    Key* FindKey(const std::string& key);
    const Key* FindKey(const std::string& key) const;
    bool Save();

    std::string m_path;
    std::vector<Key> m_keys;
    mutable std::mutex m_lock;
    std::string m_lastError;
    bool m_recovered = false;
    std::string m_refusal; // why the file there could not be read; nothing is stored then
    int m_batchDepth = 0;
    bool m_batchDirty = false;
};

} // namespace platform
