#pragma once
// Images shared by path: one picture per normalised file path (and variant name), so
// that a file used by many resources is decoded once. The map holds one reference per
// entry; an image lives while the map or any caller holds it. A file that could not be
// read is remembered as an empty entry, so it is not tried again until it is removed.
//
// Safe to use from several threads: the map is locked only while it is looked at, never
// while a picture is decoded or destroyed.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Brio {

class Image;

using SharedImageRef = std::shared_ptr<Image>;

// The key of a path: "\" becomes "/", each "//" one "/" (one pass), ASCII letters
// lower case, one trailing separator removed, and with dropLeading one leading one.
std::string NormalizeImagePath(const std::string& path, bool dropLeading = false);

// The wide form the configuration reader uses: separators end as "\", "//" collapsed,
// optionally lower case and without a trailing or leading "\". Always true.
bool NormalizePathW(std::wstring& path, bool lowerCase, bool dropTrailing, bool dropLeading);

class SharedImageMap
{
public:
    // Makes the picture of a path (as the caller wrote it); null when it cannot.
    using Loader = std::function<std::unique_ptr<Image>(const std::string& path)>;

    SharedImageMap() = default;
    SharedImageMap(const SharedImageMap&) = delete;
    SharedImageMap& operator=(const SharedImageMap&) = delete;
    ~SharedImageMap();

    // The entry of (path, variant), made with load on first use; *created tells whether
    // this call made it. An empty path gives an empty reference and makes nothing.
    SharedImageRef Get(const std::string& path, const std::string& variant, bool* created, const Loader& load);
    // The entry under an already normalised key, without loading; false when none.
    bool Find(const std::string& key, const std::string& variant, SharedImageRef* image) const;
    // Forgets one entry (its image goes with its last reference); false when absent.
    bool Remove(const std::string& path, const std::string& variant);
    // Forgets every variant of each listed path.
    void RemovePaths(const std::vector<std::string>& paths);
    void Clear();
    size_t Size() const;
    // Calls fn on every image held, in key order, with the map unlocked.
    void ForEach(const std::function<void(Image&)>& fn) const;

private:
    using Key = std::pair<std::string, std::string>; // normalised path, variant
    mutable std::mutex mLock;
    std::map<Key, SharedImageRef> mImages;
};

} // namespace Brio
