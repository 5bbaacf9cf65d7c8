#include "framework/graphics/SharedImageMap.h"

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Image.h"

namespace Brio {

std::string NormalizeImagePath(const std::string& path, bool dropLeading)
{
    return NormalizePath(path, dropLeading);
}

bool NormalizePathW(std::wstring& path, bool lowerCase, bool dropTrailing, bool dropLeading)
{
    if (path.empty())
        return true;
    std::wstring out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        wchar_t c = path[i] == L'\\' ? L'/' : path[i];
        wchar_t next = i + 1 < path.size() ? (path[i + 1] == L'\\' ? L'/' : path[i + 1]) : 0;
        if (c == L'/' && next == L'/')
            ++i; // "//" is one separator; "///" leaves "//"
        out += c == L'/' ? L'\\' : c;
    }
    if (lowerCase)
        out = WStringToLower(out);
    if (dropTrailing && !out.empty() && out.back() == L'\\')
        out.pop_back();
    if (dropLeading && !out.empty() && out.front() == L'\\')
        out.erase(0, 1);
    path = out;
    return true;
}

SharedImageMap::~SharedImageMap() = default;

SharedImageRef SharedImageMap::Get(
    const std::string& path, const std::string& variant, bool* created, const Loader& load)
{
    if (path.empty())
        return SharedImageRef();
    Key key(NormalizeImagePath(path), variant);
    {
        std::lock_guard<std::mutex> guard(mLock);
        auto it = mImages.find(key);
        if (it != mImages.end())
            return it->second;
    }
    // Decoded without the lock; when two threads race for one file, the first one in
    // keeps its picture and the other's is dropped.
    SharedImageRef image(load ? load(path) : nullptr);
    SharedImageRef kept;
    bool inserted;
    {
        std::lock_guard<std::mutex> guard(mLock);
        auto [it, isNew] = mImages.emplace(key, image);
        inserted = isNew;
        kept = it->second;
    }
    if (created)
        *created = inserted;
    return kept;
}

bool SharedImageMap::Find(const std::string& key, const std::string& variant, SharedImageRef* image) const
{
    std::lock_guard<std::mutex> guard(mLock);
    auto it = mImages.find(Key(key, variant));
    if (it == mImages.end())
        return false;
    if (image)
        *image = it->second;
    return true;
}

bool SharedImageMap::Remove(const std::string& path, const std::string& variant)
{
    SharedImageRef dropped;
    std::lock_guard<std::mutex> guard(mLock);
    auto it = mImages.find(Key(NormalizeImagePath(path), variant));
    if (it == mImages.end())
        return false;
    dropped = std::move(it->second); // released after the lock, as it is declared first
    mImages.erase(it);
    return true;
}

void SharedImageMap::RemovePaths(const std::vector<std::string>& paths)
{
    std::vector<SharedImageRef> dropped;
    std::lock_guard<std::mutex> guard(mLock);
    for (const std::string& path : paths) {
        std::string key = NormalizeImagePath(path);
        for (auto it = mImages.lower_bound(Key(key, std::string())); it != mImages.end() && it->first.first == key;) {
            dropped.push_back(std::move(it->second));
            it = mImages.erase(it);
        }
    }
}

void SharedImageMap::Clear()
{
    std::map<Key, SharedImageRef> dropped;
    std::lock_guard<std::mutex> guard(mLock);
    dropped.swap(mImages);
}

size_t SharedImageMap::Size() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mImages.size();
}

void SharedImageMap::ForEach(const std::function<void(Image&)>& fn) const
{
    std::vector<SharedImageRef> images;
    {
        std::lock_guard<std::mutex> guard(mLock);
        images.reserve(mImages.size());
        for (const auto& entry : mImages)
            if (entry.second)
                images.push_back(entry.second);
    }
    for (const SharedImageRef& image : images)
        fn(*image);
}

} // namespace Brio
