#include "platform/settings/SettingsStore.h"

#include "platform/file/AtomicFile.h"
#include "platform/file/ReadFile.h"
#include "platform/paths/Paths.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/Files.h"
#include "platform/system/TextFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Keys are kept with "\" separators, no leading, trailing or doubled ones.
std::string CanonicalKey(const std::string& key)
{
    std::string out;
    for (char c : key) {
        if (c == '/')
            c = '\\';
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

bool IsUnder(const std::string& key, const std::string& parent)
{
    return key.size() > parent.size() && key[parent.size()] == '\\' && SameName(key.substr(0, parent.size()), parent);
}

void AppendQuoted(std::string& out, const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
bool ReadQuoted(const std::string& s, size_t& pos, std::string* out)
{
    if (pos >= s.size() || s[pos] != '"')
        return false;
    ++pos;
    out->clear();
    while (pos < s.size()) {
        char c = s[pos++];
        if (c == '"')
            return true;
        if (c != '\\') {
            *out += c;
            continue;
        }
        if (pos >= s.size())
            return false;
        char e = s[pos++];
        if (e == '\\' || e == '"') {
            *out += e;
        } else if (e == 'x' && pos + 1 < s.size() && HexDigit(s[pos]) >= 0 && HexDigit(s[pos + 1]) >= 0) {
            *out += static_cast<char>(HexDigit(s[pos]) * 16 + HexDigit(s[pos + 1]));
            pos += 2;
        } else {
            return false;
        }
    }
    return false;
}

bool ReadHexBytes(const std::string& s, size_t pos, std::vector<uint8_t>* out)
{
    out->clear();
    if (pos == s.size())
        return true;
    for (;;) {
        if (pos + 2 > s.size())
            return false;
        int hi = HexDigit(s[pos]), lo = HexDigit(s[pos + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out->push_back(static_cast<uint8_t>(hi * 16 + lo));
        pos += 2;
        if (pos == s.size())
            return true;
        if (s[pos] != ',')
            return false;
        ++pos;
    }
}

} // namespace

std::string SettingsStore::PathFor(const std::string& product)
{
    return ConfigFolder() + "/" + SafeName(product) + "/settings.txt";
}

bool SettingsStore::Parse(const std::string& text, std::vector<Key>* keys, std::string* error)
{
    keys->clear();
    Key* current = nullptr;
    size_t lineStart = ByteOrderMarkLength(text);
    int lineNumber = 0;
    auto fail = [&](const char* reason) {
        if (error)
            *error = "line " + std::to_string(lineNumber) + ": " + reason;
        return false;
    };
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[') {
            if (line.back() != ']')
                return fail("key line without closing ']'");
            std::string name = CanonicalKey(line.substr(1, line.size() - 2));
            keys->push_back(Key{name, {}});
            current = &keys->back();
            continue;
        }
        if (!current)
            return fail("value before any key");
        size_t pos = 0;
        Value value;
        if (!ReadQuoted(line, pos, &value.name))
            return fail("value name is not a quoted text");
        if (pos >= line.size() || line[pos] != '=')
            return fail("missing '=' after the value name");
        ++pos;
        std::string rest = line.substr(pos);
        if (rest.compare(0, 6, "dword:") == 0) {
            if (rest.size() != 14)
                return fail("a number needs eight hex digits");
            uint32_t v = 0;
            for (size_t i = 6; i < 14; ++i) {
                int d = HexDigit(rest[i]);
                if (d < 0)
                    return fail("bad hex digit in a number");
                v = (v << 4) | static_cast<uint32_t>(d);
            }
            value.type = kSettingsNumber;
            value.data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                static_cast<uint8_t>(v >> 24)};
        } else if (!rest.empty() && rest[0] == '"') {
            size_t p = 0;
            std::string textValue;
            if (!ReadQuoted(rest, p, &textValue) || p != rest.size())
                return fail("broken quoted text");
            value.type = kSettingsString;
            value.data.assign(textValue.begin(), textValue.end());
            value.data.push_back(0);
        } else if (rest.compare(0, 4, "hex:") == 0) {
            value.type = kSettingsBinary;
            if (!ReadHexBytes(rest, 4, &value.data))
                return fail("broken hex bytes");
        } else if (rest.compare(0, 4, "hex(") == 0) {
            size_t close = rest.find("):");
            if (close == std::string::npos || close == 4)
                return fail("broken typed hex value");
            uint32_t type = 0;
            for (size_t i = 4; i < close; ++i) {
                int d = HexDigit(rest[i]);
                if (d < 0 || i - 4 >= 8)
                    return fail("bad type code");
                type = (type << 4) | static_cast<uint32_t>(d);
            }
            value.type = type;
            if (!ReadHexBytes(rest, close + 2, &value.data))
                return fail("broken hex bytes");
        } else {
            return fail("unknown value kind");
        }
        current->values.push_back(std::move(value));
    }
    return true;
}

std::string SettingsStore::Format(const std::vector<Key>& keys)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "# Settings written by the program; edit only while it is not running.\n";
    for (const Key& key : keys) {
        out += "[" + key.name + "]\n";
        for (const Value& value : key.values) {
            AppendQuoted(out, value.name);
            out += '=';
            if (value.type == kSettingsNumber && value.data.size() == 4) {
                uint32_t v = static_cast<uint32_t>(value.data[0]) | (static_cast<uint32_t>(value.data[1]) << 8) |
                    (static_cast<uint32_t>(value.data[2]) << 16) | (static_cast<uint32_t>(value.data[3]) << 24);
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "dword:%08x", v);
                out += buffer;
            } else if (value.type == kSettingsString && !value.data.empty() && value.data.back() == 0 &&
                std::find(value.data.begin(), value.data.end() - 1, 0) == value.data.end() - 1) {
                AppendQuoted(out, std::string(value.data.begin(), value.data.end() - 1));
            } else {
                if (value.type == kSettingsBinary) {
                    out += "hex:";
                } else {
                    char buffer[24];
                    std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
                    out += buffer;
                }
                for (size_t i = 0; i < value.data.size(); ++i) {
                    if (i)
                        out += ',';
                    out += hex[value.data[i] >> 4];
                    out += hex[value.data[i] & 15];
                }
            }
            out += '\n';
        }
    }
    return out;
}

SettingsStore::SettingsStore(std::string filePath) : m_path(std::move(filePath))
{
    // Left by a run that stopped in the middle of a save.
    AtomicFileWriter::RemoveStaleTemporaries(m_path);
    std::string text;
    std::string error;
    ReadOptions options;
    options.maxBytes = kMaxFileBytes;
    ReadFailure failure = ReadFailure::None;
    if (!ReadWholeFile(m_path, options, &text, &error, &failure)) {
        if (failure == ReadFailure::Missing)
            return;
        // Something is there that cannot be read as settings (a FIFO, a device, a file
        // far too large, one without permission): it is left as it is, so nothing the
        // user kept there is replaced by a store that started empty.
        m_refusal = "the settings file \"" + m_path + "\" " + error;
        DebugOutput("Not reading " + m_refusal + "; it is left as it is, defaults are used and this run stores no "
            "settings\n");
        return;
    }
    if (Parse(text, &m_keys, &error))
        return;
    m_keys.clear();
    m_recovered = true;
    std::string aside = m_path + ".corrupt";
    bool moved = std::rename(m_path.c_str(), aside.c_str()) == 0;
    DebugOutput("Settings file \"" + m_path + "\" is damaged (" + error + "); " +
        (moved ? "kept it as \"" + aside + "\" and " : "") + "using defaults\n");
}

SettingsStore::Key* SettingsStore::FindKey(const std::string& key)
{
    for (Key& k : m_keys)
        if (SameName(k.name, key))
            return &k;
    return nullptr;
}

const SettingsStore::Key* SettingsStore::FindKey(const std::string& key) const
{
    return const_cast<SettingsStore*>(this)->FindKey(key);
}

bool SettingsStore::Read(const std::string& key, const std::string& name, uint32_t* type, std::vector<uint8_t>* data) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const Key* k = FindKey(CanonicalKey(key));
    if (!k)
        return false;
    for (const Value& v : k->values) {
        if (SameName(v.name, name)) {
            if (type)
                *type = v.type;
            if (data)
                *data = v.data;
            return true;
        }
    }
    return false;
}

bool SettingsStore::Write(const std::string& key, const std::string& name, uint32_t type, const void* data, size_t size)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::string canonical = CanonicalKey(key);
    Key* k = FindKey(canonical);
    if (!k) {
        m_keys.push_back(Key{canonical, {}});
        k = &m_keys.back();
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> copy(bytes, bytes + size);
    for (Value& v : k->values) {
        if (SameName(v.name, name)) {
            v.type = type;
            v.data = std::move(copy);
            return Save();
        }
    }
    k->values.push_back(Value{name, type, std::move(copy)});
    return Save();
}

bool SettingsStore::EraseValue(const std::string& key, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Key* k = FindKey(CanonicalKey(key));
    if (!k)
        return false;
    for (auto it = k->values.begin(); it != k->values.end(); ++it) {
        if (SameName(it->name, name)) {
            k->values.erase(it);
            return Save();
        }
    }
    return false;
}

bool SettingsStore::EraseKey(const std::string& key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::string canonical = CanonicalKey(key);
    size_t before = m_keys.size();
    m_keys.erase(std::remove_if(m_keys.begin(), m_keys.end(),
                     [&](const Key& k) { return SameName(k.name, canonical) || IsUnder(k.name, canonical); }),
        m_keys.end());
    return m_keys.size() != before && Save();
}

bool SettingsStore::ReadNumber(const std::string& key, const std::string& name, uint32_t* value) const
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!Read(key, name, &type, &data) || type != kSettingsNumber || data.size() != 4)
        return false;
    *value = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
        (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
    return true;
}

bool SettingsStore::WriteNumber(const std::string& key, const std::string& name, uint32_t value)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
        static_cast<uint8_t>(value >> 24)};
    return Write(key, name, kSettingsNumber, bytes, 4);
}

bool SettingsStore::ReadString(const std::string& key, const std::string& name, std::string* value) const
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!Read(key, name, &type, &data) || type != kSettingsString)
        return false;
    auto end = std::find(data.begin(), data.end(), 0);
    value->assign(data.begin(), end);
    return true;
}

bool SettingsStore::WriteString(const std::string& key, const std::string& name, const std::string& value)
{
    std::string bytes = value;
    bytes.push_back('\0');
    return Write(key, name, kSettingsString, bytes.data(), bytes.size());
}

std::vector<std::string> SettingsStore::SubKeys(const std::string& key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::string canonical = CanonicalKey(key);
    std::vector<std::string> names;
    for (const Key& k : m_keys) {
        if (!IsUnder(k.name, canonical))
            continue;
        std::string child = k.name.substr(canonical.size() + 1);
        child = child.substr(0, child.find('\\'));
        bool known = false;
        for (const auto& n : names)
            known = known || SameName(n, child);
        if (!known)
            names.push_back(child);
    }
    return names;
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> names;
    if (const Key* k = FindKey(CanonicalKey(key)))
        for (const Value& v : k->values)
            names.push_back(v.name);
    return names;
}

std::string SettingsStore::LastError() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastError;
}

SettingsStore::Batch::Batch(SettingsStore& store) : m_store(store)
{
    std::lock_guard<std::mutex> guard(m_store.m_lock);
    ++m_store.m_batchDepth;
}

SettingsStore::Batch::~Batch() { Commit(); }

bool SettingsStore::Batch::Commit()
{
    if (m_done)
        return m_store.m_lastError.empty();
    m_done = true;
    std::lock_guard<std::mutex> guard(m_store.m_lock);
    if (--m_store.m_batchDepth > 0 || !m_store.m_batchDirty)
        return m_store.m_lastError.empty();
    m_store.m_batchDirty = false;
    return m_store.Save();
}

bool SettingsStore::Save()
{
    if (m_batchDepth > 0) {
        m_batchDirty = true;
        return true;
    }
    if (!m_refusal.empty()) {
        m_lastError = "Not stored: " + m_refusal + ", and it is left as it is";
        return false;
    }
    size_t slash = m_path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : m_path.substr(0, slash);
    std::string error;
    if (!CreateFolder(folder, &error)) {
        m_lastError = error;
        return false;
    }
    AtomicFileWriter file;
    std::string text = Format(m_keys);
    bool ok = file.Open(m_path, &error, FileAccess::Private);
    if (ok) {
        file.Write(text.data(), text.size());
        ok = file.Commit(&error); // names a failed write too
    }
    if (!ok) {
        m_lastError = error;
        return false;
    }
    m_lastError.clear();
    return true;
}

} // namespace platform
