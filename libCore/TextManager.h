#pragma once
// The table of localised texts, filled from the strings file at start-up. A lookup
// never fails: an unknown id comes back as itself. Depends on libCore/Xml.

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Brio {

using TextEntries = std::vector<std::pair<std::wstring, std::wstring>>;

class TextManager
{
public:
    static TextManager& Get();
    TextManager();
    ~TextManager();
    TextManager(const TextManager&) = delete;
    TextManager& operator=(const TextManager&) = delete;

    // False (table unchanged) when the file is missing or not well-formed XML.
    bool Load(const std::string& fileName);
    bool Load(const std::wstring& fileName);
    // The "Text" children of the root: first attribute name -> value; entries with
    // an empty id or text are dropped. False when the file cannot be read.
    static bool ReadTextsFile(const std::string& fileName, TextEntries& entries);
    static bool ReadTextsBytes(const std::string& bytes, const std::string& name, TextEntries& entries);
    void Store(const TextEntries& entries);

    // The reference stays valid until the table changes, also for an id the table
    // lacks: that id is answered from a copy kept here, never from the argument.
    const std::wstring& GetText(const std::wstring& id) const;
    std::wstring GetText(const std::string& id) const;
    void Clear();
    void Unload(const std::string& fileName);
    void Unload(const std::wstring& fileName) ;
    void RemoveText(const std::wstring& id);
    size_t Size() const { return mTexts.size(); }

private:
    void ForgetMissedIds();

    std::map<std::wstring, std::wstring> mTexts;
    // Ids looked up and not found; node-based, so earlier answers stay put as it grows.
    // A scene loading on the loading thread looks texts up beside the main thread, so
    // the one part a lookup writes has its own lock.
    mutable std::mutex mMissedLock;
    mutable std::set<std::wstring> mMissedIds;
    std::wstring mDefaultText = L" ";
};

} // namespace Brio
